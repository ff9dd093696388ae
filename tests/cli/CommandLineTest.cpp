// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of lintwick-gather: every accepted form, and the wrong ones with what
// their one-line message names.
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using cli::Action;
using cli::Command;
using Args = std::vector<std::string_view>;

struct Accepted {
    const char* name;
    Args arguments;
    Action action;
    std::string address;
    std::string markupFile;
    int timeoutSeconds;
};

// Test names and failure messages show a case by its name.
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

class AcceptedCommandLine : public ::testing::TestWithParam<Accepted> {};

// Each accepted form reads into the action, its operand and the timeout.
TEST_P(AcceptedCommandLine, ReadsIntoTheCommand) {
    const Accepted& c = GetParam();
    const Command command = cli::parseCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.address, c.address);
    EXPECT_EQ(command.markupFile, c.markupFile);
    EXPECT_EQ(command.timeoutSeconds, c.timeoutSeconds);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedCommandLine,
    ::testing::Values(
        Accepted{"Url", {"http://h/p/"}, Action::Gather, "http://h/p/", "", 60},
        Accepted{
            "UrlAfterTimeout", {"--timeout", "5", "http://h/"}, Action::Gather, "http://h/", "", 5},
        Accepted{
            "TimeoutAfterUrl", {"http://h/", "--timeout=7"}, Action::Gather, "http://h/", "", 7},
        Accepted{
            "LargestTimeout", {"--timeout", "2147483", "x"}, Action::Gather, "x", "", 2'147'483},
        // The address goes to page capture as typed.
        Accepted{"AddressAsTyped", {"not a url"}, Action::Gather, "not a url", "", 60},
        Accepted{"DashedAddressAfterEnd", {"--", "--odd"}, Action::Gather, "--odd", "", 60},
        Accepted{
            "DumpMarkup", {"--dump-markup", "http://h/"}, Action::DumpMarkup, "http://h/", "", 60},
        Accepted{"DumpMarkupEquals",
                 {"--timeout", "3", "--dump-markup=http://h/"},
                 Action::DumpMarkup,
                 "http://h/",
                 "",
                 3},
        Accepted{"MarkupFile", {"--markup", "page.html"}, Action::Markup, "", "page.html", 60},
        Accepted{"MarkupStdin", {"--markup", "-"}, Action::Markup, "", "-", 60},
        Accepted{"MarkupEqualsStdin", {"--markup=-"}, Action::Markup, "", "-", 60},
        // A timeout beside --markup is accepted and has nothing to limit.
        Accepted{
            "MarkupWithTimeout", {"--markup", "f", "--timeout", "9"}, Action::Markup, "", "f", 9},
        Accepted{"Help", {"--help"}, Action::Help, "", "", 60},
        Accepted{"ShortHelp", {"-h"}, Action::Help, "", "", 60},
        Accepted{"Version", {"--version"}, Action::Version, "", "", 60},
        // --help answers at once, whatever follows it.
        Accepted{"HelpBeforeGarbage", {"--help", "--bogus", "a", "b"}, Action::Help, "", "", 60}),
    [](const auto& info) { return std::string(info.param.name); });

struct Rejected {
    const char* name;
    Args arguments;
    std::string problem; // what the message must name
};

void PrintTo(const Rejected& c, std::ostream* os) {
    *os << c.name;
}

class RejectedCommandLine : public ::testing::TestWithParam<Rejected> {};

// A wrong command line raises UsageError with a message of one line naming the problem.
TEST_P(RejectedCommandLine, NamesTheProblemOnOneLine) {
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
    Forms, RejectedCommandLine,
    ::testing::Values(
        Rejected{"Nothing", {}, "no address"},
        Rejected{"OnlyTimeout", {"--timeout", "5"}, "no address"},
        Rejected{"UnknownOption", {"--bogus", "http://h/"}, "'--bogus'"},
        Rejected{"UnknownShortOption", {"-x"}, "'-x'"},
        Rejected{"TwoAddresses", {"http://a/", "http://b/"}, "one address only"},
        Rejected{"DumpMarkupAndAddress",
                 {"--dump-markup", "http://a/", "http://b/"},
                 "one address only"},
        Rejected{"MarkupAndAddress", {"--markup", "f", "http://a/"}, "'http://a/'"},
        Rejected{"MarkupAndDumpMarkup",
                 {"--markup", "f", "--dump-markup", "u"},
                 "cannot be used together"},
        Rejected{"MarkupTwice", {"--markup", "f", "--markup", "g"}, "twice"},
        Rejected{"MarkupWithoutFile", {"--markup"}, "--markup needs a value"},
        Rejected{"DumpMarkupWithoutUrl", {"--dump-markup"}, "--dump-markup needs a value"},
        Rejected{"TimeoutWithoutValue", {"http://h/", "--timeout"}, "--timeout needs a value"},
        Rejected{"TimeoutTwice", {"--timeout", "1", "--timeout", "2", "u"}, "twice"},
        Rejected{"TimeoutZero", {"--timeout", "0", "u"}, "'0'"},
        Rejected{"TimeoutNegative", {"--timeout=-3", "u"}, "'-3'"},
        Rejected{"TimeoutFraction", {"--timeout", "1.5", "u"}, "'1.5'"},
        Rejected{"TimeoutWord", {"--timeout", "ten", "u"}, "'ten'"},
        Rejected{"TimeoutEmpty", {"--timeout=", "u"}, "''"},
        Rejected{"TimeoutTooLong", {"--timeout", "2147484", "u"}, "'2147484'"},
        Rejected{"TimeoutHuge", {"--timeout", "99999999999999999999", "u"}, "between 1 and"},
        Rejected{"HelpWithValue", {"--help=yes"}, "--help takes no value"},
        // --entries, --pingbacks, --verify and their limits.
        Rejected{"UnknownEntries",
                 {"--entries", "drupal", "http://h/"},
                 "--entries is auto, classic or wordpress, not 'drupal'"},
        Rejected{"EntriesCase", {"--entries", "WordPress", "http://h/"}, "'WordPress'"},
        Rejected{"EntriesEmpty", {"--entries=", "http://h/"}, "not ''"},
        Rejected{"EntriesWithoutValue", {"http://h/", "--entries"}, "--entries needs a value"},
        Rejected{"EntriesTwice",
                 {"--entries", "classic", "--entries", "wordpress", "http://h/"},
                 "--entries was given twice"},
        Rejected{"PingbacksClassic",
                 {"--entries", "classic", "--pingbacks", "http://h/"},
                 "--pingbacks needs --entries auto or wordpress"},
        Rejected{"PingbacksWithMarkup",
                 {"--pingbacks", "--markup", "-"},
                 "--pingbacks needs the page itself, which --markup does not load"},
        Rejected{"PingbacksWithDumpMarkup",
                 {"--pingbacks", "--dump-markup", "http://h/"},
                 "--pingbacks cannot be used with --dump-markup"},
        Rejected{"VerboseWithValue", {"--verbose=yes", "http://h/"}, "--verbose takes no value"},
        Rejected{"VerboseTwice", {"-v", "--verbose", "http://h/"}, "--verbose was given twice"},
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
        Rejected{"MarkupAuto",
                 {"--markup", "-", "--entries=auto"},
                 "--entries auto needs the page itself, which --markup does not load"},
        Rejected{"DumpMarkupWordPress",
                 {"--entries", "wordpress", "--dump-markup", "http://h/"},
                 "--entries wordpress cannot be used with --dump-markup"},
        Rejected{"DumpMarkupVerify",
                 {"--dump-markup", "http://h/", "--verify"},
                 "--verify cannot be used with --dump-markup"},
        Rejected{"VerifyWithoutAddress", {"--verify"}, "no address given"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
