// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The classic entries that --verify checks are pass 1's own: over every row of the
// builder's table, the link targets found without editing the lines, turned into addresses
// and packed as lintwick-gather does for the entries it keeps, give exactly the lines of
// the builder itself (so an --verify that keeps every entry changes nothing).
#include "cli/RunReport.h"
#include "tests/trackbacks/ParseTrackbacksCases.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextAreaText.h"
#include "trackbacks/TextLines.h"

#include <gtest/gtest.h>

namespace trackbacks::testing {
// The table is used here, not its typed suite.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ParseTrackbacksCases);
} // namespace trackbacks::testing

namespace {

TEST(ClassicTargets, KeptWholeTheyGiveTheBuildersLines) {
    for (const trackbacks::testing::ParseCase& c : trackbacks::testing::parseCases()) {
        SCOPED_TRACE(c.rule);
        const trackbacks::TextLines lines =
            trackbacks::TextLines::viewing(trackbacks::receivedText(c.markup));
        EXPECT_EQ(cli::linesOfTargets(trackbacks::trackbackTargets(lines)),
                  cli::gatherFromMarkup(c.markup).output);
    }
}

// Targets are read from the line as read (its first 4,096 bytes) and taken whole there.
TEST(ClassicTargets, ComeFromTheLineAsRead) {
    const std::string longTarget = "http://a.example/" + std::string(4000, 'p');
    const std::string cut = "<P>Trackback from <A href=\"" + std::string(4100, 'q') + "\">x</A>";
    const trackbacks::TextLines lines(
        "<P>\"first\" Trackback from <A href=\"http://x/\">x</A>\r\n<P>no entry \"here\"\r\n"
        "<P>Trackback from <A href=\"" +
        longTarget + "\">x</A>\r\n" + cut + "\r\n<P>Trackback from <A href=x>\r\n");
    EXPECT_EQ(trackbacks::trackbackTargets(lines),
              (std::vector<std::string>{"first", longTarget, "", ""}));
}

} // namespace
