// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of lintwick-gather for choosing and checking entries: --entries,
// --pingbacks, --verify, --jobs and --source-timeout, accepted and rejected.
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
        // Without the options: the classic entries, unchecked, and the defaults.
        Accepted{"Defaults", {"http://h/"}, Action::Gather, Entries::Classic, false, false, 8, 15},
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
                 Entries::Classic,
                 false,
                 true,
                 8,
                 15},
        Accepted{"VerifyWithLimits",
                 {"--verify", "--jobs", "3", "--source-timeout=2", "http://h/"},
                 Action::Gather,
                 Entries::Classic,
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
                 Entries::Classic,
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
                 Entries::Classic,
                 false,
                 false,
                 8,
                 15}),
    [](const auto& info) { return std::string(info.param.name); });

struct Rejected {
    const char* name;
    Args arguments;
    std::string problem; // what the message must name
};

void PrintTo(const Rejected& c, std::ostream* os) {
    *os << c.name;
}

class RejectedEntriesOptions : public ::testing::TestWithParam<Rejected> {};

// A wrong use raises UsageError (exit 2) with one line naming the problem.
TEST_P(RejectedEntriesOptions, NamesTheProblemOnOneLine) {
    const Rejected& c = GetParam();
    try {
        cli::parseCommandLine(c.arguments);
        FAIL() << "accepted";
    } catch (const cli::UsageError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, RejectedEntriesOptions,
    ::testing::Values(
        Rejected{"UnknownEntries",
                 {"--entries", "drupal", "http://h/"},
                 "--entries is classic or wordpress, not 'drupal'"},
        Rejected{"EntriesCase", {"--entries", "WordPress", "http://h/"}, "'WordPress'"},
        Rejected{"EntriesEmpty", {"--entries=", "http://h/"}, "not ''"},
        Rejected{"EntriesWithoutValue", {"http://h/", "--entries"}, "--entries needs a value"},
        Rejected{"EntriesTwice",
                 {"--entries", "classic", "--entries", "wordpress", "http://h/"},
                 "--entries was given twice"},
        Rejected{"PingbacksAlone",
                 {"--pingbacks", "http://h/"},
                 "--pingbacks needs --entries "
                 "wordpress"},
        Rejected{"PingbacksClassic",
                 {"--entries", "classic", "--pingbacks", "http://h/"},
                 "--pingbacks needs --entries wordpress"},
        Rejected{"PingbacksWithValue",
                 {"--entries", "wordpress", "--pingbacks=yes", "http://h/"},
                 "--pingbacks takes no value"},
        Rejected{"PingbacksTwice",
                 {"--entries", "wordpress", "--pingbacks", "--pingbacks", "http://h/"},
                 "--pingbacks was given twice"},
        Rejected{"VerifyWithValue", {"--verify=1", "http://h/"}, "--verify takes no value"},
        Rejected{"VerifyTwice", {"--verify", "--verify", "http://h/"}, "--verify was given twice"},
        // The limits of checking mean nothing without it.
        Rejected{"JobsWithoutVerify", {"--jobs", "4", "http://h/"}, "--jobs needs --verify"},
        Rejected{"SourceTimeoutWithoutVerify",
                 {"--source-timeout", "4", "http://h/"},
                 "--source-timeout needs --verify"},
        Rejected{"JobsZero",
                 {"--verify", "--jobs", "0", "http://h/"},
                 "--jobs must lie between 1 and 64, not '0'"},
        Rejected{"JobsTooMany", {"--verify", "--jobs", "65", "http://h/"}, "'65'"},
        Rejected{"JobsWord",
                 {"--verify", "--jobs", "all", "http://h/"},
                 "--jobs needs a whole number, not 'all'"},
        Rejected{"JobsTwice",
                 {"--verify", "--jobs", "1", "--jobs", "2", "http://h/"},
                 "--jobs was given twice"},
        Rejected{"SourceTimeoutZero",
                 {"--verify", "--source-timeout", "0", "http://h/"},
                 "--source-timeout must lie between 1 and 2147483 seconds, not '0'"},
        Rejected{"SourceTimeoutFraction",
                 {"--verify", "--source-timeout=0.5", "http://h/"},
                 "--source-timeout needs a whole number of seconds, not '0.5'"},
        Rejected{"SourceTimeoutWithoutValue",
                 {"http://h/", "--verify", "--source-timeout"},
                 "--source-timeout needs a value"},
        // --markup has no page: neither comment items nor an address to check against.
        Rejected{"MarkupWordPress",
                 {"--markup", "-", "--entries", "wordpress"},
                 "--entries wordpress needs the page itself, which --markup does not load"},
        Rejected{"MarkupVerify",
                 {"--verify", "--markup", "post.html"},
                 "--verify needs the page itself, which --markup does not load"},
        Rejected{"DumpMarkupWordPress",
                 {"--entries", "wordpress", "--dump-markup", "http://h/"},
                 "--entries wordpress cannot be used with --dump-markup"},
        Rejected{"DumpMarkupVerify",
                 {"--dump-markup", "http://h/", "--verify"},
                 "--verify cannot be used with --dump-markup"},
        Rejected{"VerifyWithoutAddress", {"--verify"}, "no address given"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
