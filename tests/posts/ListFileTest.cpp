// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of an address list read from a descriptor within the list's bounds: a pipe
// read to its end, one whose writer never ends it given up at the deadline with the
// bound's own message, and a list over the byte bound. And a list read as its lines come:
// each line given once its end has come, whatever the reads cut it into, with the line
// numbers and the bounds of the whole list.
#include "posts/ListFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

struct Pipe {
    int ends[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(ends), 0); }
    ~Pipe() {
        for (const int end : ends)
            if (end >= 0)
                ::close(end);
    }
    void write(const std::string& bytes) {
        ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), ssize_t(bytes.size()));
    }
    void closeWriter() {
        ::close(ends[1]);
        ends[1] = -1;
    }
};

TEST(ListFile, ReadsAPipeToItsEnd) {
    Pipe pipe;
    pipe.write("http://b.example/a/\nhttp://b.example/b/\n");
    pipe.closeWriter();
    EXPECT_EQ(
        posts::readListFile(pipe.ends[0], {.deadline = std::chrono::steady_clock::now() + 10s}),
        "http://b.example/a/\nhttp://b.example/b/\n");
}

// A writer that keeps the pipe open without writing more holds the run up no longer than
// the list's deadline.
TEST(ListFile, AListThatNeverEndsStopsAtTheDeadline) {
    Pipe pipe;
    pipe.write("http://b.example/a/\n");
    try {
        posts::readListFile(pipe.ends[0], {.deadline = std::chrono::steady_clock::now() + 300ms,
                                           .listTimeout = 300ms});
        FAIL() << "read a list that never ends";
    } catch (const posts::ListTimeoutError& error) {
        EXPECT_STREQ(error.what(), "the list of posts was not read within 300 milliseconds, "
                                   "the bound of --urls and --sitemap together");
    }
}

TEST(ListFile, AListOverTheByteBound) {
    Pipe pipe;
    pipe.write(std::string(4096, 'a'));
    pipe.closeWriter();
    try {
        posts::readListFile(pipe.ends[0], {.maxBytes = 4095});
        FAIL() << "read a list over its bound";
    } catch (const posts::ListTimeoutError&) {
        FAIL() << "a list over its byte bound taken for one past its deadline";
    } catch (const posts::PostsError& error) {
        EXPECT_STREQ(error.what(), "it holds over 4095 bytes");
    }
}

using Addresses = std::vector<std::string>;

// Each piece written, then read at once: a line is given by the read that brings its end,
// or by the list's end; a byte order mark is dropped before the first line only, even when
// it comes alone.
TEST(ListStream, EachLineOnceItsEndComes) {
    Pipe pipe;
    posts::ListStream stream(pipe.ends[0]);
    const auto readAfter = [&](const std::string& piece) {
        pipe.write(piece);
        return stream.read();
    };
    EXPECT_EQ(readAfter("\xEF\xBB\xBF"), Addresses{});
    EXPECT_EQ(readAfter("http://b.example/a/\nhttp://b.ex"), Addresses{"http://b.example/a/"});
    EXPECT_EQ(readAfter("ample/b/\r"), Addresses{});
    EXPECT_EQ(readAfter("\n# a comment\n\n  http://b.example/c/ \n"),
              (Addresses{"http://b.example/b/", "http://b.example/c/"}));
    EXPECT_EQ(readAfter("\xEF\xBB\xBFhttp://b.example/d/\n"),
              Addresses{"\xEF\xBB\xBFhttp://b.example/d/"});
    EXPECT_EQ(readAfter("http://b.example/e/"), Addresses{});
    EXPECT_FALSE(stream.ended());
    pipe.closeWriter();
    EXPECT_EQ(stream.read(), Addresses{"http://b.example/e/"});
    EXPECT_TRUE(stream.ended());
    EXPECT_EQ(stream.read(), Addresses{});
}

struct BrokenStream {
    const char* name;
    std::vector<std::string> pieces; // each written, then read; the last read throws
    std::string message;
    bool lineError; // a line's fault, not the list's
};

void PrintTo(const BrokenStream& broken, std::ostream* out) {
    *out << broken.name;
}

class ListStreamFaults : public testing::TestWithParam<BrokenStream> {};

// The read that meets a fault gives nothing, not even its good lines before it; the line
// it names is counted over the whole list.
TEST_P(ListStreamFaults, NameTheLineOfTheWholeList) {
    const BrokenStream& broken = GetParam();
    Pipe pipe;
    posts::ListStream stream(pipe.ends[0], 64, {.maxAddresses = 3, .maxLineBytes = 16});
    for (std::size_t i = 0; i + 1 < broken.pieces.size(); ++i) {
        pipe.write(broken.pieces[i]);
        stream.read();
    }
    pipe.write(broken.pieces.back());
    try {
        const Addresses given = stream.read();
        FAIL() << "read past the fault: " << given.size() << " addresses";
    } catch (const posts::ListLineError& error) {
        EXPECT_TRUE(broken.lineError) << error.what();
        EXPECT_EQ(error.what(), broken.message);
    } catch (const posts::PostsError& error) {
        EXPECT_FALSE(broken.lineError) << error.what();
        EXPECT_EQ(error.what(), broken.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ListStreamFaults,
    testing::Values(BrokenStream{"NulInALaterRead",
                                 {"http://a/\n", "http://b/\n\0\n"s},
                                 "line 3: holds a NUL character",
                                 true},
                    BrokenStream{"NotUtf8AfterAPartLine",
                                 {"http://a", "/\n\xFF\n"},
                                 "line 2: not UTF-8 text",
                                 true},
                    // Refused before its end comes: a writer that never ends it holds nothing up.
                    BrokenStream{"LineOverItsBoundWithoutItsEnd",
                                 {"http://a/\n", std::string(18, 'x')},
                                 "line 2: longer than 16 bytes",
                                 true},
                    BrokenStream{"MoreAddressesOverSeveralReads",
                                 {"a\nb\n", "# c\nd\n", "e\n"},
                                 "line 5: more than 3 addresses",
                                 true},
                    BrokenStream{"MoreBytesThanTheList",
                                 {std::string(40, '\n'), std::string(25, '\n')},
                                 "it holds over 64 bytes",
                                 false}),
    [](const testing::TestParamInfo<BrokenStream>& info) { return std::string(info.param.name); });

} // namespace
