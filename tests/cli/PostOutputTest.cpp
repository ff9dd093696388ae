// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a batch writes for each post, without the engine: JSON strings that any parser reads
// back as the text they hold and that cannot drive a terminal (invalid UTF-8 as U+FFFD),
// the --json line of a post gathered, dropped or failed, and the section header of a post.
#include "cli/PostOutput.h"
#include "cli/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct JsonCase {
    const char* name;
    std::string text;
    std::string json;
};

void PrintTo(const JsonCase& c, std::ostream* os) {
    *os << c.name;
}

class JsonStringOf : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonStringOf, EscapesWhatMustBe) {
    EXPECT_EQ(cli::jsonString(GetParam().text), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonStringOf,
    ::testing::Values(
        JsonCase{"Empty", "", R"("")"},
        JsonCase{"Plain", "http://a.example/p?x=1&y=2", R"("http://a.example/p?x=1&y=2")"},
        JsonCase{"QuoteAndBackslash", "say \"a\\b\"", R"("say \"a\\b\"")"},
        JsonCase{"Controls", std::string("a\nb\r\t\x1b[2J\0z", 11),
                 R"("a\u000ab\u000d\u0009\u001b[2J\u0000z")"},
        JsonCase{"DelAndC1",
                 "\x7f\xc2\x9b"
                 "31m",
                 R"("\u007f\u009b31m")"},
        JsonCase{"LineAndParagraphSeparators",
                 "a\xe2\x80\xa8"
                 "b\xe2\x80\xa9",
                 R"("a\u2028b\u2029")"},
        JsonCase{"UnicodeKept", "caf\xc3\xa9 \xf0\x9f\x98\x80", "\"caf\xc3\xa9 \xf0\x9f\x98\x80\""},
        JsonCase{"StrayBytes",
                 "a\xff"
                 "b\x80",
                 "\"a\xef\xbf\xbd"
                 "b\xef\xbf\xbd\""},
        JsonCase{"Overlong", "\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},
        JsonCase{"Surrogate", "\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        JsonCase{"CutShort", "x\xe2\x82", "\"x\xef\xbf\xbd\xef\xbf\xbd\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonArray, JoinsStrings) {
    EXPECT_EQ(cli::jsonArray({}), "[]");
    EXPECT_EQ(cli::jsonArray({"a", "", "\""}), R"(["a","","\""])");
}

cli::CapturedPage gathered(std::string text) {
    cli::CapturedPage page;
    page.kind = cli::CapturedPage::Kind::Lines;
    page.text = std::move(text);
    return page;
}

// The addresses are the words of the lines, the lines the text's lines without their ends;
// no entries give the one empty line the text has, and no address.
TEST(JsonLine, OfAGatheredPost) {
    EXPECT_EQ(
        cli::jsonLine("http://h/p/", gathered(" http://a/t/ http://b/t/\nhttp://c/t/\n"), false),
        R"({"url":"http://h/p/","addresses":["http://a/t/","http://b/t/","http://c/t/"],)"
        R"("lines":[" http://a/t/ http://b/t/","http://c/t/"]})"
        "\n");
    EXPECT_EQ(cli::jsonLine("http://h/p/", gathered("\n"), false),
              R"({"url":"http://h/p/","addresses":[],"lines":[""]})"
              "\n");
}

TEST(JsonLine, WithVerifyNamesTheDropped) {
    cli::CapturedPage page = gathered(" http://a/t/\n");
    page.dropped = {{"http://s/1/", "no link to the post"}, {"http://s/\\x1b/", "HTTP status 404"}};
    EXPECT_EQ(cli::jsonLine("http://h/p/", page, true),
              R"({"url":"http://h/p/","addresses":["http://a/t/"],"lines":[" http://a/t/"],)"
              R"("dropped":[{"address":"http://s/1/","reason":"no link to the post"},)"
              R"({"address":"http://s/\\x1b/","reason":"HTTP status 404"}]})"
              "\n");
    EXPECT_EQ(cli::jsonLine("http://h/p/", gathered("\n"), true),
              R"({"url":"http://h/p/","addresses":[],"lines":[""],"dropped":[]})"
              "\n");
}

// With --endpoints, "endpoints" follows "addresses", each entry's in page order; only the
// rule's have a reason. Without it, nothing of them is written.
TEST(JsonLine, WithEndpointsSaysWhichEach) {
    cli::CapturedPage page = gathered(" http://a/tb.cgi/1 http://c/p/trackback/\n");
    page.endpoints = {{"http://a/p/", "http://a/tb.cgi/1", "advertised", ""},
                      {"http://c/p/\\x1b", "http://c/p/trackback/", "rule",
                       "its page was not read (HTTP status 404)"}};
    EXPECT_EQ(cli::jsonLine("http://h/p/", page, false, true),
              R"x({"url":"http://h/p/","addresses":["http://a/tb.cgi/1","http://c/p/trackback/"],)x"
              R"x("endpoints":[{"source":"http://a/p/","address":"http://a/tb.cgi/1",)x"
              R"x("kind":"advertised"},{"source":"http://c/p/\\x1b",)x"
              R"x("address":"http://c/p/trackback/","kind":"rule",)x"
              R"x("reason":"its page was not read (HTTP status 404)"}],)x"
              R"x("lines":[" http://a/tb.cgi/1 http://c/p/trackback/"]})x"
              "\n");
    EXPECT_EQ(cli::jsonLine("http://h/p/", page, false),
              R"x({"url":"http://h/p/","addresses":["http://a/tb.cgi/1","http://c/p/trackback/"],)x"
              R"x("lines":[" http://a/tb.cgi/1 http://c/p/trackback/"]})x"
              "\n");
    EXPECT_EQ(cli::jsonLine("http://h/p/", gathered("\n"), true, true),
              R"x({"url":"http://h/p/","addresses":[],"endpoints":[],"lines":[""],"dropped":[]})x"
              "\n");
}

// A failure is the stderr line's message; the url never holds the user's password.
TEST(JsonLine, OfAFailedPost) {
    cli::CapturedPage page;
    page.kind = cli::CapturedPage::Kind::LoadFailed;
    page.message = "The server answered http://h/p/ with HTTP status 404";
    EXPECT_EQ(
        cli::jsonLine("http://me:s3cret@h/p/\x1b", page, false),
        R"({"url":"http://h/p/\u001b","error":"The server answered http://h/p/ with HTTP status 404."})"
        "\n");
    page.kind = cli::CapturedPage::Kind::Cancelled;
    EXPECT_EQ(cli::jsonLine("http://h/p/", page, true),
              R"({"url":"http://h/p/","error":"The load of http://h/p/ was cancelled."})"
              "\n");
}

TEST(SectionHeader, ShowsTheAddressSafely) {
    EXPECT_EQ(cli::sectionHeader("http://h/p/"), "==> http://h/p/ <==\n");
    EXPECT_EQ(cli::sectionHeader("http://me:pw@h/p/\x1b]0;x\x07\n"),
              "==> http://h/p/\\x1b]0;x\\x07\\x0a <==\n");
}

} // namespace
