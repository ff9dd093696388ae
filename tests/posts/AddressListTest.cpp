// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The address list of --urls: which lines are addresses, how they are trimmed, and the one
// line that names what is wrong with a list that cannot be read.
#include "posts/AddressList.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Addresses = std::vector<std::string>;

// A case's description as a test name: letters and digits, the rest "_".
template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& info) {
    // GoogleTest accepts only such characters in a parameter's name and needs the names in a suite
    // to be unique. "CR LF" becomes CR_LF, so two descriptions that differ only in punctuation
    // would clash.
    std::string name;
    // The cast matters because std::isalnum() is undefined for negative values, which a plain char
    // can hold.
    for (const char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

struct Read {
    const char* what;
    std::string text;
    Addresses addresses;
};

// The case's name stands for it in test names and messages, so that they stay the same
// from one build to the next.
void PrintTo(const Read& c, std::ostream* os) {
    *os << c.what;
}

class AddressListReads : public testing::TestWithParam<Read> {};

TEST_P(AddressListReads, KeepsTheAddressesInOrder) {
    EXPECT_EQ(posts::readAddressList(GetParam().text), GetParam().addresses);
}

// Blank lines and comments leave no entry, and white space goes only from a line's ends: the space
// before the last letter of the non-ASCII case stays. "not an address" is kept, so the reader does
// not judge the form of an address.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressListReads,
    testing::Values(
        Read{"empty", "", {}},
        Read{"one without a line end", "http://b.example/a/", {"http://b.example/a/"}},
        Read{"LF", "http://b/1\nhttp://b/2\n", {"http://b/1", "http://b/2"}},
        Read{"CR LF", "http://b/1\r\nhttp://b/2\r\n", {"http://b/1", "http://b/2"}},
        Read{"blank and white lines", "\n   \n\t\r\nhttp://b/1\n\n", {"http://b/1"}},
        Read{"comments, indented too",
             "# my posts\n  # old ones\nhttp://b/1\n\t#http://b/2\n",
             {"http://b/1"}},
        Read{"trimmed", "  http://b/1 \t\r\n\thttp://b/2  ", {"http://b/1", "http://b/2"}},
        Read{"a # inside an address is its fragment",
             "http://b/1#comments",
             {"http://b/1#comments"}},
        Read{"byte order mark at the start", "\xEF\xBB\xBFhttp://b/1\n", {"http://b/1"}},
        Read{"letters outside ASCII",
             "http://b/m\xC3\xBChlen/ \xE6\x97\xA5\n",
             {"http://b/m\xC3\xBChlen/ \xE6\x97\xA5"}},
        Read{"kept as given, duplicates too",
             "not an address\nhttp://b/1\nhttp://b/1\n",
             {"not an address", "http://b/1", "http://b/1"}}),
    caseName<Read>);

struct Refused {
    const char* what;
    // A std::string, because the NUL cases need their full length: with the s suffix the literal
    // keeps what follows \0, where a plain C string would end there.
    std::string text;
    posts::AddressListBounds bounds;
    std::string error;
};

// The case's name stands for it in test names and messages, so that they stay the same
// from one build to the next.
void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.what;
}

class AddressListRefuses : public testing::TestWithParam<Refused> {};

TEST_P(AddressListRefuses, WithOneLineNamingTheLine) {
    try {
        posts::readAddressList(GetParam().text, GetParam().bounds);
        // Reached only if nothing was thrown; without it, a list read by mistake would pass.
        FAIL() << "read a list that should be refused";
    } catch (const posts::PostsError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().error);
    }
}

const posts::AddressListBounds kDefault;

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressListRefuses,
    testing::Values(
        Refused{"NUL", "http://b/1\nhttp://b/\0x\n"s, kDefault, "line 2: holds a NUL character"},
        Refused{"NUL in a comment", "# a\0\nhttp://b/1\n"s, kDefault,
                "line 1: holds a NUL character"},
        Refused{"NUL after CR LF lines", "a\r\n\r\nb\0\r\n"s, kDefault,
                "line 3: holds a NUL character"},
        Refused{"Latin-1 byte", "http://b/1\nhttp://b/m\xFChlen\n", kDefault,
                "line 2: not UTF-8 text"},
        Refused{"overlong slash", "http://b/\xC0\xAF", kDefault, "line 1: not UTF-8 text"},
        Refused{"surrogate", "x\n\nhttp://b/\xED\xA0\x80", kDefault, "line 3: not UTF-8 text"},
        Refused{"cut short", "http://b/\xE2\x82\n", kDefault, "line 1: not UTF-8 text"},
        Refused{"above U+10FFFF", "http://b/\xF4\x90\x80\x80", kDefault, "line 1: not UTF-8 text"},
        Refused{"line too long",
                "http://b/1\n" + std::string(17, 'x') + "\n",
                {50, 16},
                "line 2: longer than 16 bytes"},
        Refused{"too many addresses",
                "a\n# b\nc\n\nd\ne\n",
                {3, 100},
                "line 6: more than 3 addresses"}),
    caseName<Refused>);

// No bounds are passed, so this tests the defaults. The text is built from kMaxAddresses but
// compared with a literal 50'000, so a changed constant fails here.
TEST(AddressListBound, TakesSitemapsOrgsLimitAndNoMore) {
    std::string text;
    for (int i = 0; i < posts::kMaxAddresses; ++i)
        text += "http://b.example/?p=" + std::to_string(i) + "\r\n";
    EXPECT_EQ(posts::readAddressList(text).size(), 50'000u);

    text += "# one more\r\nhttp://b.example/?p=last\r\n";
    // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
    // exception and checks its type.
    EXPECT_THROW(
        {
            try {
                posts::readAddressList(text);
            } catch (const posts::PostsError& error) {
                EXPECT_STREQ(error.what(), "line 50002: more than 50000 addresses");
                throw;
            }
        },
        posts::PostsError);
}

} // namespace
