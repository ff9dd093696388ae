// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The lines lintwick-gather writes for entries found otherwise than by pass 1 (WordPress's
// items, the entries --verify kept): the builder's own address rule and pass 2, so that
// they are the lines the classic markup of the same links gives.
#include "cli/RunReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<std::string> targets;
    std::string lines;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class EntryLines : public ::testing::TestWithParam<Case> {};

TEST_P(EntryLines, AreTheBuildersLines) {
    const Case& c = GetParam();
    EXPECT_EQ(cli::linesOfTargets(c.targets), c.lines);

    // The same links as classic trackback lines give the same result.
    std::string markup;
    for (const std::string& target : c.targets)
        markup += "<LI>Trackback from <A href=\"" + target + "\">x</A></LI>\r\n";
    EXPECT_EQ(cli::gatherFromMarkup(markup).output, c.lines);
}

const std::string k100(100 - 11, 'a'); // with "/trackback/": 100 bytes

INSTANTIATE_TEST_SUITE_P(
    Targets, EntryLines,
    ::testing::Values(
        Case{"None", {}, "\n"},
        Case{"SlashAdded", {"http://a.example/p"}, " http://a.example/p/trackback/\n"},
        Case{"SlashKept", {"http://a.example/p/"}, " http://a.example/p/trackback/\n"},
        Case{"QueryTakesTheRuleToo",
             {"http://a.example/?p=1&c=2"},
             " http://a.example/?p=1&c=2/trackback/\n"},
        // Three addresses of 100 bytes: the third starts the next chunk, which comes first.
        Case{"NewestChunkFirst",
             {k100, k100 + "b", k100 + "c"},
             k100 + "c/trackback/\n " + k100 + "/trackback/ " + k100 + "b/trackback/\n"},
        // A first address of 254 bytes or more leaves the first chunk empty.
        Case{"LongFirstAddress",
             {std::string(300, 'x')},
             std::string(300, 'x') + "/trackback/\n\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
