// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The builder's behaviour as one table of cases, markup in and exact text out, written as
// a typed GoogleTest suite so that it runs over every LineList implementation. The harness
// is the one LineListRules.h describes:
//
//   namespace trackbacks::testing {
//   INSTANTIATE_TYPED_TEST_SUITE_P(Mine, ParseTrackbacksCases, MyHarness);
//   }
#pragma once

#include "trackbacks/ParseTrackbacks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace trackbacks::testing {

struct ParseCase {
    const char* rule;
    std::string markup;
    std::string result;
};

// A trackback line whose link target is `target`.
inline std::string entry(const std::string& target) {
    return "<LI class=alt><CITE>Trackback from <A href=\"" + target +
           "\" rel=\"external nofollow\" class=url>A post</A></CITE></LI>";
}

// A target of exactly `bytes` bytes that ends with "/", so that its address has
// bytes + 10 bytes.
inline std::string targetOf(std::size_t bytes, char fill = 'p') {
    const std::string head = "http://a.example/";
    return head + std::string(bytes - head.size() - 1, fill) + "/";
}

// The address made of a target, as pass 1 writes it.
inline std::string addressOf(const std::string& target) {
    return target + (target.empty() || target.back() != '/' ? "/" : "") + "trackback/";
}

inline std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

inline const std::vector<ParseCase>& parseCases() {
    const std::string p = targetOf(90, 'p'), q = targetOf(90, 'q'), r = targetOf(90, 'r');
    const std::string longTarget = targetOf(254, 'l');
    static const std::vector<ParseCase> cases = {
        {"a page without trackback entries leaves one line break",
         "<HTML><HEAD>\r\n<TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n<P>text</P></BODY></HTML>", "\r\n"},
        {"an empty text gives one line break", "", "\r\n"},
        {"one entry: the first chunk begins with a space",
         "<P>x</P>\r\n" + entry("http://a.example/post-a/") + "\r\n<P>y</P>",
         " http://a.example/post-a/trackback/\r\n"},
        {"a target ending with a query gets a slash", entry("http://a.example/?p=12"),
         " http://a.example/?p=12/trackback/\r\n"},
        {"the line's first double quote decides, also before the marker",
         "<LI class=\"alt\">Trackback from <A href=\"http://a.example/\">a</A></LI>",
         " alt/trackback/\r\n"},
        {"no double quote at all", "<LI>Trackback from <A href=http://a.example/>a</A>",
         " /trackback/\r\n"},
        {"first two double quotes side by side", "<LI>Trackback from <A href=\"\">a</A>",
         " /trackback/\r\n"},
        {"the first double quote is the line's last character", "Trackback from <A href=\"",
         " /trackback/\r\n"},
        {"no closing quote in the line as read, the line going on",
         "Trackback from <A href=\"" + std::string(4096, 'x') + "\">", " /trackback/\r\n"},
        {"a closing quote that is the read line's last byte closes the target",
         "Trackback from <A href=\"" + std::string(4096 - 25, 'x') + "\">",
         std::string(4096 - 25, 'x') + "/trackback/\r\n\r\n"},
        {"a closing quote just past the read line is not seen",
         "Trackback from <A href=\"" + std::string(4096 - 24, 'x') + "\">", " /trackback/\r\n"},
        {"no closing quote, the line ending sooner", "Trackback from <A href=\"http://a.example/",
         " /trackback/\r\n"},
        {"a 255-byte target is taken whole and stands alone",
         entry(targetOf(255)) + "\r\n" + entry("http://b.example/"),
         "http://b.example/trackback/\r\n" + addressOf(targetOf(255)) + "\r\n\r\n"},
        {"a percent-encoded slug of 40 Japanese characters is taken whole",
         entry("http://blog.example/2024/03/" + repeat("%E6%97%A5", 40) + "/"),
         "http://blog.example/2024/03/" + repeat("%E6%97%A5", 40) + "/trackback/\r\n\r\n"},
        {"a 254-byte target is taken whole and stands alone",
         entry(longTarget) + "\r\n" + entry("http://b.example/"),
         "http://b.example/trackback/\r\n" + addressOf(longTarget) + "\r\n\r\n"},
        {"the marker is case sensitive",
         "<LI>Trackback from <a href=\"http://a.example/\">a</a>\r\n"
         "<LI>TrackBack from <A href=\"http://b.example/\">b</A>\r\n"
         "<LI>trackback from <A href=\"http://c.example/\">c</A>",
         "\r\n"},
        {"a marker wholly within the first 4,096 bytes is seen",
         std::string(4096 - 22, 'f') + "Trackback from <A href=\"http://a.example/\">",
         " /trackback/\r\n"},
        {"a marker reaching past 4,096 bytes is not seen",
         std::string(4096 - 21, 'f') + "Trackback from <A href=\"http://a.example/\">", "\r\n"},
        {"three 100-byte addresses: the newest chunk first, page order within a chunk",
         entry(p) + "\r\n" + entry(q) + "\r\n" + entry(r),
         addressOf(r) + "\r\n " + addressOf(p) + " " + addressOf(q) + "\r\n"},
        {"joining to exactly 254 bytes extends the chunk",
         entry(targetOf(90)) + "\r\n" + entry(targetOf(142, 'z')),
         " " + addressOf(targetOf(90)) + " " + addressOf(targetOf(142, 'z')) + "\r\n"},
        {"joining to 255 bytes starts a new chunk",
         entry(targetOf(90)) + "\r\n" + entry(targetOf(143, 'z')),
         addressOf(targetOf(143, 'z')) + "\r\n " + addressOf(targetOf(90)) + "\r\n"},
        {"a first address of 253 bytes fits the first chunk", entry(targetOf(243)),
         " " + addressOf(targetOf(243)) + "\r\n"},
        {"a first address of 254 bytes leaves the first chunk empty", entry(targetOf(244)),
         addressOf(targetOf(244)) + "\r\n\r\n"},
        {"a long address stands alone: nothing joins it",
         entry(p) + "\r\n" + entry(longTarget) + "\r\n" + entry(q),
         addressOf(q) + "\r\n" + addressOf(longTarget) + "\r\n " + addressOf(p) + "\r\n"},
        {"a line with two entries gives one address",
         "<LI>Trackback from <A href=\"http://a.example/\">a</A> Trackback from <A "
         "href=\"http://b.example/\">b</A>",
         " http://a.example/trackback/\r\n"},
        {"LF and lone CR line ends split the markup too",
         entry("http://a.example/") + "\n<P>x</P>\r" + entry("http://b.example/"),
         " http://a.example/trackback/ http://b.example/trackback/\r\n"},
        {"U+2029 ends the line before an entry, as in the text area",
         "<P class=\"x\">note\xE2\x80\xA9" + entry("http://a.example/"),
         " http://a.example/trackback/\r\n"},
        {"U+2028 ends no line: the line's first double quote stays the class's",
         "<P class=\"x\">note\xE2\x80\xA8" + entry("http://a.example/"), " x/trackback/\r\n"},
        {"an ill-formed byte in a target reads as U+FFFD", entry("http://a.example/\xFF/"),
         " http://a.example/\xEF\xBF\xBD/trackback/\r\n"},
        {"a byte order mark that begins a target is encoded, as every U+FEFF is",
         entry("\xEF\xBB\xBFhttp://a.example/"), " %EF%BB%BFhttp://a.example/trackback/\r\n"},
        // What a page can put into a target to drive a terminal, hide a character or make
        // a pasted list read otherwise: percent-encoded, as UTF-8 bytes in upper-case hex.
        {"a terminal title escape (ESC ] 0 ; ... BEL) is encoded",
         entry("http://a.example/\x1B]0;owned\x07"),
         " http://a.example/%1B]0;owned%07/trackback/\r\n"},
        {"a screen-clearing escape (ESC [ 2 J) is encoded", entry("http://a.example/x\x1B[2J/"),
         " http://a.example/x%1B[2J/trackback/\r\n"},
        {"a right-to-left override (U+202E) is encoded", entry("http://a.example/\u202Egpj.exe"),
         " http://a.example/%E2%80%AEgpj.exe/trackback/\r\n"},
        {"DEL and a tab are encoded", entry("http://a.example/a\x7F\tb/"),
         " http://a.example/a%7F%09b/trackback/\r\n"},
        {"a C1 control (U+009B, the one-byte CSI) is encoded", entry("http://a.example/\u009B2J/"),
         " http://a.example/%C2%9B2J/trackback/\r\n"},
        {"a no-break space is white space, encoded", entry("http://a.example/a\u00A0b/"),
         " http://a.example/a%C2%A0b/trackback/\r\n"},
        {"invisible characters are encoded: zero-width, soft hyphen, isolate, mark, tag",
         entry("http://a.example/a\u200Bb\u00ADc\u2066d\u200Ee\U000E0001f\u3000g\u2028h/"),
         " http://a.example/a%E2%80%8Bb%C2%ADc%E2%81%A6d%E2%80%8Ee%F3%A0%80%81f%E3%80%80g"
         "%E2%80%A8h/trackback/\r\n"},
        {"the target's own escapes and percent signs stay as they are",
         entry("http://a.example/a%20b%1B%/"), " http://a.example/a%20b%1B%/trackback/\r\n"},
        // A space in a target would be taken for the list's own separator.
        {"spaces in targets are encoded, so the chunk's spaces alone separate addresses",
         entry("http://a.example/a post/") + "\r\n" + entry(" http://b.example/"),
         " http://a.example/a%20post/trackback/ %20http://b.example/trackback/\r\n"},
        {"a target of spaces only is encoded, and a slash still follows", entry("  "),
         " %20%20/trackback/\r\n"},
        // The limits count the page's bytes, the chunks the address's.
        {"the chunks count the encoded bytes: 248 as read, 254 encoded, stands alone",
         entry(targetOf(235) + "\xE2\x80\xAE"), targetOf(235) + "%E2%80%AE/trackback/\r\n\r\n"},
        {"the read limit counts the page's bytes: a closing quote at its end still closes",
         "Trackback from <A href=\"" + repeat("\x1B", 5) + std::string(4096 - 30, 'x') + "\">",
         repeat("%1B", 5) + std::string(4096 - 30, 'x') + "/trackback/\r\n\r\n"},
        // Pass 2 reads an address back through the read limit: one longer would be cut.
        {"an address of 4,096 bytes once encoded is taken whole",
         entry(repeat("\x1B", 1000) + std::string(1085, 'x')),
         repeat("%1B", 1000) + std::string(1085, 'x') + "/trackback/\r\n\r\n"},
        {"an address of 4,097 bytes once encoded is made of the empty target",
         entry(repeat("\x1B", 1000) + std::string(1086, 'x')), " /trackback/\r\n"},
        {"non-ASCII addresses come through whole",
         entry("http://\xe4\xbe\x8b\xe3\x81\x88.example/\xe3\x83\x9d\xe3\x82\xb9\xe3\x83\x88/"),
         " http://\xe4\xbe\x8b\xe3\x81\x88.example/\xe3\x83\x9d\xe3\x82\xb9\xe3\x83\x88/"
         "trackback/\r\n"},
        {"lengths count bytes: a 254-byte target of two-byte letters stands alone",
         entry(repeat("\xc3\xa9", 127)), repeat("\xc3\xa9", 127) + "/trackback/\r\n\r\n"},
        {"lengths count bytes: addresses of two-byte letters share a chunk up to 254 bytes",
         entry(repeat("\xc3\xa9", 60)) + "\r\n" + entry(repeat("\xc3\xa9", 55)) + "\r\n" +
             entry(repeat("\xc3\xa9", 56)),
         repeat("\xc3\xa9", 56) + "/trackback/\r\n " + repeat("\xc3\xa9", 60) + "/trackback/ " +
             repeat("\xc3\xa9", 55) + "/trackback/\r\n"},
        {"an ampersand in a target stays as it is", entry("http://a.example/?p=1&c=2"),
         " http://a.example/?p=1&c=2/trackback/\r\n"},
    };
    return cases;
}

template <class Harness> class ParseTrackbacksCases : public ::testing::Test {};
TYPED_TEST_SUITE_P(ParseTrackbacksCases);

// Each case: the markup in the list, ParseTrackbacks, then exactly this text, and as many
// addresses counted as the chunks hold (an address holds no space).
TYPED_TEST_P(ParseTrackbacksCases, MarkupGivesExactlyTheResult) {
    for (const ParseCase& c : parseCases()) {
        SCOPED_TRACE(c.rule);
        TypeParam harness(c.markup);
        const int addresses = ParseTrackbacks(harness.lines());
        EXPECT_EQ(harness.text(), c.result);
        int written = 0;
        for (std::size_t i = 0; i < c.result.size(); ++i)
            written += c.result[i] != ' ' && c.result[i] != '\r' && c.result[i] != '\n' &&
                       (i == 0 || c.result[i - 1] == ' ' || c.result[i - 1] == '\n');
        EXPECT_EQ(addresses, written);
    }
}

// Twelve entries of 60-byte addresses: four fit a chunk (4 * 61 - 1 = 243 bytes), so the
// result is three chunks, the newest first, each in page order.
TYPED_TEST_P(ParseTrackbacksCases, ManyEntriesPackInPageOrder) {
    std::string markup = "<HTML><BODY>";
    std::vector<std::string> addresses;
    for (int n = 0; n < 12; ++n) {
        const std::string target =
            "http://a.example/" + std::string(32, static_cast<char>('a' + n)) + "/";
        markup += "\r\n<P>comment " + std::to_string(n) + "</P>\r\n" + entry(target);
        addresses.push_back(addressOf(target));
        ASSERT_EQ(addresses.back().size(), 60u);
    }
    auto chunk = [&](int first) {
        std::string out;
        for (int n = first; n < first + 4; ++n)
            out += (n == first ? "" : " ") + addresses[static_cast<std::size_t>(n)];
        return out;
    };
    TypeParam harness(markup + "\r\n</BODY></HTML>");
    EXPECT_EQ(ParseTrackbacks(harness.lines()), 12); // the count of addresses, not of chunks
    EXPECT_EQ(harness.text(), chunk(8) + "\r\n" + chunk(4) + "\r\n " + chunk(0) + "\r\n");
}

REGISTER_TYPED_TEST_SUITE_P(ParseTrackbacksCases, MarkupGivesExactlyTheResult,
                            ManyEntriesPackInPageOrder);

} // namespace trackbacks::testing
