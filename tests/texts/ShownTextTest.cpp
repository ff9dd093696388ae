// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Outside text in messages: one line, read as it holds, no terminal control, no password;
// and the wording of bounds.
#include "texts/ShownText.h"
#include "texts/TimeSpan.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

struct Shown {
    const char* what;
    std::string text;
    std::string shown;
};

// The case's name stands for it in test names and messages, so that they stay the same
// from one build to the next.
void PrintTo(const Shown& c, std::ostream* os) {
    *os << c.what;
}

class ShownTextTest : public testing::TestWithParam<Shown> {};

TEST_P(ShownTextTest, EscapesWhatCouldMislead) {
    EXPECT_EQ(lintwick::shownText(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShownTextTest,
    testing::Values(Shown{"plain", "text/html; charset=utf-8", "text/html; charset=utf-8"},
                    Shown{"printable outside ASCII",
                          "b\xc3\xbc"
                          "cher \xe6\x97\xa5",
                          "b\xc3\xbc"
                          "cher \xe6\x97\xa5"},
                    Shown{"terminal title", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
                    Shown{"clear screen", "\x1b[2J", "\\x1b[2J"},
                    Shown{"line ends", "a\r\nb", "a\\x0d\\x0ab"},
                    Shown{"NUL", std::string("a\0b", 3), "a\\x00b"},
                    Shown{"DEL", "a\x7f", "a\\x7f"},
                    Shown{"C1 control (CSI)",
                          "a\xc2\x9b"
                          "2J",
                          "a\\x9b2J"},
                    Shown{"backslash is ours alone", "C:\\x1b", "C:\\\\x1b"},
                    Shown{"right-to-left override", "x\xe2\x80\xaey", "x\\u202ey"},
                    Shown{"left-to-right mark", "\xe2\x80\x8e", "\\u200e"},
                    Shown{"Arabic letter mark", "\xd8\x9c", "\\u061c"},
                    Shown{"isolate", "\xe2\x81\xa6", "\\u2066"},
                    Shown{"line separator",
                          "a\xe2\x80\xa8"
                          "b",
                          "a\\u2028b"},
                    Shown{"paragraph separator",
                          "a\xe2\x80\xa9"
                          "b",
                          "a\\u2029b"},
                    Shown{"zero-width space",
                          "a\xe2\x80\x8b"
                          "b",
                          "a\\u200bb"},
                    Shown{"byte order mark", "\xef\xbb\xbfx", "\\ufeffx"},
                    Shown{"soft hyphen",
                          "a\xc2\xad"
                          "b",
                          "a\\u00adb"},
                    Shown{"tag character", "\xf3\xa0\x80\x81", "\\U000e0001"},
                    Shown{"stray byte",
                          "a\xff"
                          "b",
                          "a\\xffb"},
                    Shown{"cut sequence", "a\xe2\x80", "a\\xe2\\x80"},
                    Shown{"overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
                    Shown{"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
                    Shown{"non-breaking space stays",
                          "a\xc2\xa0"
                          "b",
                          "a\xc2\xa0"
                          "b"}),
    [](const testing::TestParamInfo<Shown>& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ShownAddress, LeavesOutUserInformation) {
    EXPECT_EQ(lintwick::shownAddress("http://user:s3cret@blog.example/p/"),
              "http://blog.example/p/");
    EXPECT_EQ(lintwick::shownAddress("https://a@b@blog.example:8080/p?x=@y#@z"),
              "https://blog.example:8080/p?x=@y#@z");
    // An "@" after the authority is no user information.
    EXPECT_EQ(lintwick::shownAddress("http://blog.example/@me/?to=a@b"),
              "http://blog.example/@me/?to=a@b");
    EXPECT_EQ(lintwick::shownAddress("mailto:me@example.org"), "mailto:me@example.org");
    EXPECT_EQ(lintwick::shownAddress("blog.example/post"), "blog.example/post");
}

TEST(ShownAddress, EscapesWhatRemains) {
    EXPECT_EQ(lintwick::shownAddress("http://pw:\x1b[2J@host/\x07"), "http://host/\\x07");
    EXPECT_EQ(lintwick::shownAddress("http://host/\xe2\x80\xae"), "http://host/\\u202e");
}

TEST(TimeSpan, WholeSecondsAsSeconds) {
    EXPECT_EQ(lintwick::timeSpan(std::chrono::seconds(60)), "60 seconds");
    EXPECT_EQ(lintwick::timeSpan(std::chrono::seconds(1)), "1 second");
    EXPECT_EQ(lintwick::timeSpan(std::chrono::milliseconds(1500)), "1500 milliseconds");
    EXPECT_EQ(lintwick::timeSpan(std::chrono::milliseconds(1)), "1 millisecond");
    EXPECT_EQ(lintwick::timeSpan(std::chrono::milliseconds(2147483000)), "2147483 seconds");
}

} // namespace
