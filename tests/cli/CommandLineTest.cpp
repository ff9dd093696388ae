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
        Rejected{"HelpWithValue", {"--help=yes"}, "--help takes no value"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
