// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one stderr line of a load that gave no page (no document, or cancelled): the address
// as every message shows one, without its user information and with nothing raw that could
// drive a terminal.
#include "cli/RunReport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = cli::CapturedPage::Kind;

struct Case {
    const char* name;
    Kind kind;
    std::string address;
    std::string errorLine;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LineOfALoadWithoutPage : public ::testing::TestWithParam<Case> {};

TEST_P(LineOfALoadWithoutPage, ShowsTheAddressSafely) {
    const Case& c = GetParam();
    cli::CapturedPage page;
    page.kind = c.kind;
    const cli::RunReport report = cli::fromCapturedPage(page, c.address);
    EXPECT_EQ(report.exitCode, cli::kExitFailed);
    EXPECT_EQ(report.output, "");
    EXPECT_EQ(report.errorLine, c.errorLine);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LineOfALoadWithoutPage,
    ::testing::Values(
        Case{"NoDocument", Kind::NoDocument, "http://h/p.zip",
             "lintwick-gather: No document was loaded from http://h/p.zip.\n"},
        Case{"Cancelled", Kind::Cancelled, "http://h/p/",
             "lintwick-gather: The load of http://h/p/ was cancelled.\n"},
        Case{"NoDocumentPassword", Kind::NoDocument, "http://user:s3cret@h/p.zip",
             "lintwick-gather: No document was loaded from http://h/p.zip.\n"},
        Case{"CancelledPassword", Kind::Cancelled, "https://me:pw@h:8080/p/?q#f",
             "lintwick-gather: The load of https://h:8080/p/?q#f was cancelled.\n"},
        Case{"NoDocumentTerminalEscapes", Kind::NoDocument, "http://h/\x1b]0;owned\x07\x1b[2J",
             "lintwick-gather: No document was loaded from "
             "http://h/\\x1b]0;owned\\x07\\x1b[2J.\n"},
        Case{"CancelledLineBreakAndBidi", Kind::Cancelled, "http://h/a\r\nb\u202e",
             "lintwick-gather: The load of http://h/a\\x0d\\x0ab\\u202e was cancelled.\n"},
        Case{"CancelledBackslash", Kind::Cancelled, "http://h/\\x1b",
             "lintwick-gather: The load of http://h/\\\\x1b was cancelled.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The --verbose lines: each page read and its items by kind, then the entries; of a post in a
// batch after the post's address, shown as every message shows an address (so are the
// pages'); the note of a post cut at the most pages read.
TEST(ReadingLines, NameEachPageAndThePostOfABatch) {
    const std::vector<gather::PageRead> pages{
        {"http://b/p/", false, {2, 1, 0, 1}},
        {"http://me:pw@b/p/comment-page-2/\x1b", false, {1, 0, 3, 0}}};
    EXPECT_EQ(cli::readingLines(pages, 5),
              "lintwick-gather: read http://b/p/: 4 comment items: 2 trackbacks, 1 pingback, "
              "0 pings of either kind, 1 comment\n"
              "lintwick-gather: read http://b/p/comment-page-2/\\x1b: 4 comment items: 1 "
              "trackback, 0 pingbacks, 3 pings of either kind, 0 comments\n"
              "lintwick-gather: 5 entries from 2 pages\n");
    EXPECT_EQ(cli::readingLines({{"http://b/c/", true, {}}}, 1, "http://me:pw@h/p/\x1b"),
              "lintwick-gather: http://h/p/\\x1b: read http://b/c/: no comment items, so the "
              "classic rule\n"
              "lintwick-gather: http://h/p/\\x1b: 1 entry from 1 page\n");
    EXPECT_EQ(cli::pagesCappedLine("http://h/p/"),
              "lintwick-gather: http://h/p/: the post has more than 100 comment pages: only "
              "the first 100 read were gathered\n");
}

// With --endpoints, -v names each source that keeps the rule's address once, in page
// order, after the entries dropped; of a post in a batch after the post's address.
TEST(RuleEndpointLines, NameEachSourceOnceAfterTheDropped) {
    cli::CapturedPage page;
    page.kind = cli::CapturedPage::Kind::Lines;
    page.text = " http://a/tb/ http://b/p/trackback/\n";
    page.dropped = {{"http://d/", "no link to the post"}};
    page.endpoints = {{"http://b/p/", "http://b/p/trackback/", "rule", "its page was not read (x)"},
                      {"http://a/p/", "http://a/tb/", "advertised", ""},
                      {"http://b/p/", "http://b/p/trackback/", "rule", "its page was not read (x)"},
                      {"http://c/?p=1", "http://c/?p=1/trackback/", "rule", "why"}};
    const std::string rule = ": the address rule's trackback address, since ";
    EXPECT_EQ(cli::fromCapturedPage(page, "http://h/p/", true).notes,
              cli::readingLines({}, 0) +
                  "lintwick-gather: dropped http://d/: no link to the post\n"
                  "lintwick-gather: http://b/p/" +
                  rule + "its page was not read (x)\nlintwick-gather: http://c/?p=1" + rule +
                  "why\n");
    EXPECT_EQ(cli::ruleEndpointLines(page.endpoints, "http://me:pw@h/p/"),
              "lintwick-gather: http://h/p/: http://b/p/" + rule +
                  "its page was not read (x)\nlintwick-gather: http://h/p/: http://c/?p=1" + rule +
                  "why\n");
    // Without -v, nothing of them.
    EXPECT_EQ(cli::fromCapturedPage(page, "http://h/p/").notes,
              "lintwick-gather: dropped http://d/: no link to the post\n");
}

} // namespace
