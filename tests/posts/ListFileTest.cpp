// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The bytes of an address list read from a descriptor within the list's bounds: a pipe
// read to its end, one whose writer never ends it given up at the deadline with the
// bound's own message, and a list over the byte bound.
#include "posts/ListFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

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

} // namespace
