// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of lintwick-gather for choosing and checking entries: what --entries,
// --pingbacks, --verify, --jobs and --source-timeout put into the command (their wrong uses
// are rows of CommandLineTest.cpp's table of rejected command lines).
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using cli::Action;
using cli::Command;
using cli::Entries;
using Args = std::vector<std::string_view>;

struct Accepted {
    const char* name;
    Args arguments;
    Action action;
    Entries entries;
    bool pingbacks;
    bool verify;
    int jobs;
    int sourceTimeoutSeconds;
};

void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedEntriesOptions : public ::testing::TestWithParam<Accepted> {};

// Each accepted form reads into the entries wanted and how they are checked; the address
// and the page's timeout are read as without these options.
TEST_P(AcceptedEntriesOptions, ReadsIntoTheCommand) {
    const Accepted& c = GetParam();
    const Command command = cli::parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.entries, c.entries);
    EXPECT_EQ(command.pingbacks, c.pingbacks);
    EXPECT_EQ(command.verify, c.verify);
    EXPECT_EQ(command.jobs, c.jobs);
    EXPECT_EQ(command.sourceTimeoutSeconds, c.sourceTimeoutSeconds);
    if (c.action == Action::Gather) {
        EXPECT_EQ(command.address, "http://h/");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedEntriesOptions,
    ::testing::Values(
        // Without the options: the default reading, unchecked, and the defaults.
        Accepted{"Defaults", {"http://h/"}, Action::Gather, Entries::Auto, false, false, 8, 15},
        Accepted{"Auto",
                 {"--entries=auto", "http://h/"},
                 Action::Gather,
                 Entries::Auto,
                 false,
                 false,
                 8,
                 15},
        // The default reading's step 1 knows the pingbacks.
        Accepted{"PingbacksWithTheDefault",
                 {"--pingbacks", "http://h/"},
                 Action::Gather,
                 Entries::Auto,
                 true,
                 false,
                 8,
                 15},
        Accepted{"Classic",
                 {"--entries", "classic", "http://h/"},
                 Action::Gather,
                 Entries::Classic,
                 false,
                 false,
                 8,
                 15},
        Accepted{"WordPress",
                 {"--entries", "wordpress", "http://h/"},
                 Action::Gather,
                 Entries::WordPress,
                 false,
                 false,
                 8,
                 15},
        Accepted{"WordPressEquals",
                 {"http://h/", "--entries=wordpress"},
                 Action::Gather,
                 Entries::WordPress,
                 false,
                 false,
                 8,
                 15},
        // --pingbacks may come before --entries wordpress.
        Accepted{"PingbacksFirst",
                 {"--pingbacks", "--entries", "wordpress", "http://h/"},
                 Action::Gather,
                 Entries::WordPress,
                 true,
                 false,
                 8,
                 15},
        Accepted{"Verify",
                 {"--verify", "http://h/"},
                 Action::Gather,
                 Entries::Auto,
                 false,
                 true,
                 8,
                 15},
        Accepted{"VerifyWithLimits",
                 {"--verify", "--jobs", "3", "--source-timeout=2", "http://h/"},
                 Action::Gather,
                 Entries::Auto,
                 false,
                 true,
                 3,
                 2},
        Accepted{"Together",
                 {"--timeout", "30", "--entries", "wordpress", "--pingbacks", "--verify",
                  "--jobs=64", "--source-timeout", "2147483", "http://h/"},
                 Action::Gather,
                 Entries::WordPress,
                 true,
                 true,
                 64,
                 2'147'483},
        Accepted{"OneJob",
                 {"--verify", "--jobs", "1", "http://h/"},
                 Action::Gather,
                 Entries::Auto,
                 false,
                 true,
                 1,
                 15},
        // The classic entries are what --dump-markup and --markup serve already.
        Accepted{"DumpMarkupClassic",
                 {"--entries", "classic", "--dump-markup", "http://h/"},
                 Action::DumpMarkup,
                 Entries::Classic,
                 false,
                 false,
                 8,
                 15},
        Accepted{"MarkupClassic",
                 {"--markup", "-", "--entries=classic"},
                 Action::Markup,
                 Entries::Classic,
                 false,
                 false,
                 8,
                 15},
        Accepted{"HelpFirst",
                 {"--help", "--entries", "nonsense"},
                 Action::Help,
                 Entries::Auto,
                 false,
                 false,
                 8,
                 15}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// -v and --verbose ask for the one line that names the step; without them there is none.
TEST(VerboseOption, ReadsIntoTheCommand) {
    EXPECT_FALSE(cli::parseCommandLine({"http://h/"}).verbose);
    EXPECT_TRUE(cli::parseCommandLine({"-v", "http://h/"}).verbose);
    EXPECT_TRUE(cli::parseCommandLine({"http://h/", "--verbose"}).verbose);
    EXPECT_TRUE(cli::parseCommandLine({"--verbose", "--markup", "-"}).verbose);
}

} // namespace
