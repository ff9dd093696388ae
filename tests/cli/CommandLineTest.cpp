// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of lintwick-gather: every accepted form with the whole command it reads
// into, and the wrong ones with what their one-line message names.
#include "cli/CommandLine.h"
#include "texts/OptionTable.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using cli::Action;
using cli::Command;
using cli::Entries;
using Args = std::vector<std::string_view>;

// The whole command each accepted form reads into: the fields a row names, the defaults for
// the others (a designated initializer leaves the rest as Command states them).
struct Accepted {
    // Becomes the last part of the test's name through the lambda at the end of the table, so
    // gtest needs it to be unique among the rows and made of letters, digits and underscores.
    const char* name;
    // One element for each word of the command line, without the program's name: "--timeout=7" is
    // one element, "--timeout", "5" are two. The elements are views that own no text, which works
    // here because the rows are built from string literals, and those live as long as the program.
    Args arguments;
    // Compared as a whole, so a field that the row leaves out is checked too: it must still have
    // its default, and an option that also changed some other field would fail its row. Designated
    // initializers must follow the order in which Command declares its fields, so a row that names
    // timeoutSeconds before addresses does not compile.
    Command command;
};

// Test names and failure messages show a case by its name.
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

namespace cli {

// A command in a failure message: every field.
void PrintTo(const Command& c, std::ostream* os) {
    *os << "{action " << int(c.action) << ", addresses {";
    for (const std::string& address : c.addresses)
        *os << "'" << address << "' ";
    *os << "}, urls '" << c.urlsFile << "', sitemap '" << c.sitemap << "', markupFile '"
        << c.markupFile << "', timeout " << c.timeoutSeconds << ", entries "
        << gather::nameOf(c.entries) << ", pingbacks " << c.pingbacks << ", single page "
        << c.singlePage << ", verify " << c.verify << ", jobs " << c.jobs << ", source timeout "
        << c.sourceTimeoutSeconds << ", verify timeout " << c.verifyTimeoutSeconds << ", verbose "
        << c.verbose << ", json " << c.json << ", parallel " << c.parallel << "}";
}

} // namespace cli

namespace {

// Adds nothing to TestWithParam; it ties the test body below to the table that feeds it. Each row
// runs as a test of its own, so one failing row does not hide the others and can be run alone by
// its name.
class AcceptedCommandLine : public ::testing::TestWithParam<Accepted> {};

// There is no handler for UsageError here: if a form of the table is refused, the exception leaves
// the body and gtest reports that row as failed.
TEST_P(AcceptedCommandLine, ReadsIntoTheWholeCommand) {
    // A reference is enough, as gtest keeps the parameter alive while the test runs.
    const Accepted& c = GetParam();
    // Needs operator== on Command for the comparison, and on a mismatch gtest prints both commands
    // through the PrintTo in namespace cli.
    EXPECT_EQ(cli::parseCommandLine(c.arguments), c.command);
}

// Shortens the rows below. It is a value of cli::Action and has nothing to do with
// options::kGather, which the bounds test further down hands to isFor to pick options from the
// table.
constexpr Action kGather = Action::Gather;

INSTANTIATE_TEST_SUITE_P(
    Forms, AcceptedCommandLine,
    ::testing::Values(
        Accepted{"Url", {"http://h/p/"}, {.action = kGather, .addresses = {"http://h/p/"}}},
        Accepted{"UrlAfterTimeout",
                 {"--timeout", "5", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .timeoutSeconds = 5}},
        Accepted{"TimeoutAfterUrl",
                 {"http://h/", "--timeout=7"},
                 {.action = kGather, .addresses = {"http://h/"}, .timeoutSeconds = 7}},
        Accepted{"LargestTimeout",
                 {"--timeout", "2147483", "x"},
                 {.action = kGather, .addresses = {"x"}, .timeoutSeconds = 2'147'483}},
        // The address goes to page capture as typed.
        Accepted{"AddressAsTyped", {"not a url"}, {.action = kGather, .addresses = {"not a url"}}},
        Accepted{
            "DashedAddressAfterEnd", {"--", "--odd"}, {.action = kGather, .addresses = {"--odd"}}},
        // Several addresses: a batch, in the order given, options anywhere between them,
        // the same address twice gathered twice.
        Accepted{"TwoAddresses",
                 {"http://a/", "http://b/"},
                 {.action = kGather, .addresses = {"http://a/", "http://b/"}}},
        Accepted{"AddressesAroundOptions",
                 {"http://c/", "--timeout", "4", "http://a/", "-v", "--", "-b", "http://c/"},
                 {.action = kGather,
                  .addresses = {"http://c/", "http://a/", "-b", "http://c/"},
                  .timeoutSeconds = 4,
                  .verbose = true}},
        Accepted{"Json",
                 {"--json", "http://a/", "--verify", "http://b/"},
                 {.action = kGather,
                  .addresses = {"http://a/", "http://b/"},
                  .verify = true,
                  .json = true}},
        // Pages at once: the whole range, also beside a single address.
        Accepted{"ParallelOne",
                 {"--parallel", "1", "http://a/", "http://b/"},
                 {.action = kGather, .addresses = {"http://a/", "http://b/"}, .parallel = 1}},
        Accepted{"ParallelMost",
                 {"--sitemap", "http://h/s.xml", "--parallel=16"},
                 {.action = kGather, .sitemap = "http://h/s.xml", .parallel = 16}},
        Accepted{"ParallelOnePost",
                 {"http://a/", "--parallel", "8"},
                 {.action = kGather, .addresses = {"http://a/"}, .parallel = 8}},
        // Posts from a list and a sitemap, with or without addresses beside them.
        Accepted{"UrlsAlone", {"--urls", "-"}, {.action = kGather, .urlsFile = "-"}},
        Accepted{"SitemapAndUrls",
                 {"http://a/", "--sitemap=http://h/wp-sitemap.xml", "--urls", "posts.txt"},
                 {.action = kGather,
                  .addresses = {"http://a/"},
                  .urlsFile = "posts.txt",
                  .sitemap = "http://h/wp-sitemap.xml"}},
        Accepted{"DumpMarkup",
                 {"--dump-markup", "http://h/"},
                 {.action = Action::DumpMarkup, .addresses = {"http://h/"}}},
        Accepted{"DumpMarkupEquals",
                 {"--timeout", "3", "--dump-markup=http://h/"},
                 {.action = Action::DumpMarkup, .addresses = {"http://h/"}, .timeoutSeconds = 3}},
        Accepted{"MarkupFile",
                 {"--markup", "page.html"},
                 {.action = Action::Markup, .markupFile = "page.html"}},
        Accepted{"MarkupStdin", {"--markup", "-"}, {.action = Action::Markup, .markupFile = "-"}},
        Accepted{
            "MarkupEqualsStdin", {"--markup=-"}, {.action = Action::Markup, .markupFile = "-"}},
        // A timeout beside --markup is accepted and has nothing to limit.
        Accepted{"MarkupWithTimeout",
                 {"--markup", "f", "--timeout", "9"},
                 {.action = Action::Markup, .markupFile = "f", .timeoutSeconds = 9}},
        Accepted{"Help", {"--help"}, {.action = Action::Help}},
        Accepted{"ShortHelp", {"-h"}, {.action = Action::Help}},
        Accepted{"Version", {"--version"}, {.action = Action::Version}},
        // --help answers at once, whatever follows it.
        Accepted{"HelpBeforeGarbage", {"--help", "--bogus", "a", "b"}, {.action = Action::Help}},
        Accepted{"HelpBeforeWrongEntries",
                 {"--help", "--entries", "nonsense"},
                 {.action = Action::Help}},
        // The entries wanted and how they are checked.
        Accepted{"Auto",
                 {"--entries=auto", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}}},
        // The default reading's step 1 knows the pingbacks.
        Accepted{"PingbacksWithTheDefault",
                 {"--pingbacks", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .pingbacks = true}},
        // The typed page alone, with any reading.
        Accepted{"SinglePage",
                 {"--single-page", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .singlePage = true}},
        Accepted{"SinglePageClassic",
                 {"--entries", "classic", "--single-page", "http://h/"},
                 {.action = kGather,
                  .addresses = {"http://h/"},
                  .entries = Entries::Classic,
                  .singlePage = true}},
        Accepted{"Classic",
                 {"--entries", "classic", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .entries = Entries::Classic}},
        Accepted{"WordPress",
                 {"--entries", "wordpress", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .entries = Entries::WordPress}},
        Accepted{"WordPressEquals",
                 {"http://h/", "--entries=wordpress"},
                 {.action = kGather, .addresses = {"http://h/"}, .entries = Entries::WordPress}},
        // --pingbacks may come before --entries wordpress.
        Accepted{"PingbacksFirst",
                 {"--pingbacks", "--entries", "wordpress", "http://h/"},
                 {.action = kGather,
                  .addresses = {"http://h/"},
                  .entries = Entries::WordPress,
                  .pingbacks = true}},
        Accepted{"Verify",
                 {"--verify", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .verify = true}},
        Accepted{"VerifyWithLimits",
                 {"--verify", "--jobs", "3", "--source-timeout=2", "--verify-timeout", "20",
                  "http://h/"},
                 {.action = kGather,
                  .addresses = {"http://h/"},
                  .verify = true,
                  .jobs = 3,
                  .sourceTimeoutSeconds = 2,
                  .verifyTimeoutSeconds = 20}},
        Accepted{"Together",
                 {"--timeout", "30", "--entries", "wordpress", "--pingbacks", "--verify",
                  "--jobs=64", "--source-timeout", "2147483", "--verify-timeout=2147483", "-v",
                  "http://h/"},
                 {.action = kGather,
                  .addresses = {"http://h/"},
                  .timeoutSeconds = 30,
                  .entries = Entries::WordPress,
                  .pingbacks = true,
                  .verify = true,
                  .jobs = 64,
                  .sourceTimeoutSeconds = 2'147'483,
                  .verifyTimeoutSeconds = 2'147'483,
                  .verbose = true}},
        // --endpoints reads each source for its own trackback address; the bounds of the
        // fetch are the same with it as with --verify, alone or together.
        Accepted{"Endpoints",
                 {"--endpoints", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .endpoints = true}},
        Accepted{
            "EndpointsWithLimits",
            {"--jobs=2", "--endpoints", "--source-timeout", "3", "--verify-timeout=9", "http://h/"},
            {.action = kGather,
             .addresses = {"http://h/"},
             .endpoints = true,
             .jobs = 2,
             .sourceTimeoutSeconds = 3,
             .verifyTimeoutSeconds = 9}},
        Accepted{"EndpointsVerifyClassicJson",
                 {"--endpoints", "--verify", "--entries", "classic", "--json", "-v", "http://h/"},
                 {.action = kGather,
                  .addresses = {"http://h/"},
                  .entries = Entries::Classic,
                  .verify = true,
                  .endpoints = true,
                  .verbose = true,
                  .json = true}},
        Accepted{"OneJob",
                 {"--verify", "--jobs", "1", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .verify = true, .jobs = 1}},
        // The classic entries are what --dump-markup and --markup serve already.
        Accepted{"DumpMarkupClassic",
                 {"--entries", "classic", "--dump-markup", "http://h/"},
                 {.action = Action::DumpMarkup,
                  .addresses = {"http://h/"},
                  .entries = Entries::Classic}},
        Accepted{"MarkupClassic",
                 {"--markup", "-", "--entries=classic"},
                 {.action = Action::Markup, .markupFile = "-", .entries = Entries::Classic}},
        // -v and --verbose ask for the one line that names the step.
        Accepted{"Verbose",
                 {"-v", "http://h/"},
                 {.action = kGather, .addresses = {"http://h/"}, .verbose = true}},
        Accepted{"VerboseAfterUrl",
                 {"http://h/", "--verbose"},
                 {.action = kGather, .addresses = {"http://h/"}, .verbose = true}},
        Accepted{"VerboseWithMarkup",
                 {"--verbose", "--markup", "-"},
                 {.action = Action::Markup, .markupFile = "-", .verbose = true}}),
    [](const auto& info) { return std::string(info.param.name); });

// The defaults that a row leaves out, as --help states them.
TEST(CommandDefaults, AreThoseOfTheHelp) {
    // Goes through the parser instead of looking at a plain Command, so it also shows that parsing
    // leaves the defaults alone. The one address is needed because a command line without any is
    // refused, as the row Nothing below expects.
    const Command command = cli::parseCommandLine({"http://h/"});
    // The numbers are written out here on purpose of comparison: the rows above take their omitted
    // fields from Command itself, so a changed default would alter both sides there and go
    // unnoticed. Whoever changes a default has to change it here as well.
    EXPECT_EQ(command.timeoutSeconds, 60);
    EXPECT_EQ(command.entries, Entries::Auto);
    // Four switches in one expectation: a failure says that at least one of them is on, but not
    // which one.
    EXPECT_FALSE(command.pingbacks || command.verify || command.endpoints || command.verbose);
    EXPECT_EQ(command.jobs, 8);
    EXPECT_EQ(command.sourceTimeoutSeconds, 15);
    EXPECT_EQ(command.verifyTimeoutSeconds, 60);
    // Separate from jobs, although both defaults are 8: --parallel is accepted without --verify
    // and goes up to 16, while --jobs goes up to 64.
    EXPECT_EQ(command.parallel, 8);
}

// The names --entries offers in the option table are the readings, in the order of the
// readings' message, and its default is the command's.
TEST(EntriesChoices, AreTheReadings) {
    namespace options = lintwick::options;
    // Collects the names as a sentence would list them. For three names one, two and three the
    // loop adds "one", then ", two", then " or three", which gives "one, two or three".
    std::string names;
    // Counts by index because the text put before a name depends on its place in the list.
    for (std::size_t i = 0; i < options::kEntriesChoices.size(); ++i) {
        const std::string_view name = options::kEntriesChoices[i].name;
        // ASSERT and not EXPECT, because the next line dereferences the optional: for a name that
        // is no reading it would be empty, and dereferencing it is undefined. The assertion leaves
        // the test at that point.
        ASSERT_TRUE(gather::entryReadingNamed(name).has_value()) << name;
        // The way back from the reading must give the same name. This catches two names of the
        // table that lead to one reading, since nameOf can return just one of them.
        EXPECT_EQ(gather::nameOf(*gather::entryReadingNamed(name)), name);
        // The test for the first name comes before the test for the last, so a list of a single
        // name would get no " or " in front. Both std::string conversions matter: the first makes
        // + join text instead of working on pointers, the second is there because a string and a
        // string_view have no + before C++26.
        names += std::string(i == 0                                     ? ""
                             : i + 1 == options::kEntriesChoices.size() ? " or "
                                                                        : ", ") +
                 std::string(name);
    }
    // Compares names, order and separators at once, so a choice added to the option table but not
    // to the text of the readings, or put in another place, fails here.
    EXPECT_EQ(names, gather::kEntryReadingNames);
    // The table keeps its default as a name and Command keeps an enumerator, so the comparison is
    // made on names.
    EXPECT_EQ(gather::nameOf(cli::parseCommandLine({"http://h/"}).entries),
              options::kEntries.defaultChoice);
}

// Each whole-number option takes the bounds of the option table, and no more: its least and
// its most are read, one past either is refused with the table's bounds.
TEST(CommandBounds, AreThoseOfTheOptionTable) {
    namespace options = lintwick::options;
    // Leads from an option's id to the field of Command it fills. Pointers to members let the
    // single loop below read whichever field belongs to the option at hand; they share one type
    // because these five fields are ints. A new whole-number option of lintwick-gather needs an
    // entry here, or the loop stops at its ASSERT_NE.
    const std::map<options::OptionId, int Command::*> fields{
        {options::OptionId::Timeout, &Command::timeoutSeconds},
        {options::OptionId::Jobs, &Command::jobs},
        {options::OptionId::SourceTimeout, &Command::sourceTimeoutSeconds},
        {options::OptionId::VerifyTimeout, &Command::verifyTimeoutSeconds},
        {options::OptionId::Parallel, &Command::parallel}};
    // Driven by the option table and not by the map, so that an option added to the table is
    // noticed without anyone changing this loop.
    for (const options::Option* option : options::kOptions) {
        // Leaves out options that are not for lintwick-gather, whose parser is the one under test,
        // and those that take no whole number and so have no least and most to try.
        if (!option->isFor(options::kGather) || !option->isWholeNumber())
            continue;
        // The table's name is used as it would be typed, dashes included, because it is joined to
        // "=" and a number below and handed to the parser. The copy into a string makes that
        // joining possible.
        const std::string name(option->name);
        const auto field = fields.find(option->id);
        // Must end the test when the option has no entry in the map, since field->second is read
        // next and the end iterator may not be dereferenced.
        ASSERT_NE(field, fields.end()) << name;
        // Parsed without the option, so the field shows the default of Command, which has to agree
        // with the one the option table states. The brackets around field->second make clear that
        // it is the member pointer applied by the operator .* to the parsed command.
        EXPECT_EQ(cli::parseCommandLine({"http://h/"}).*(field->second), option->defaultValue)
            << name;
        // Both bounds belong to the range. For --jobs they are 1 and 64, so "--jobs=1" and
        // "--jobs=64" must be read and arrive in the field as those numbers.
        for (const int number : {option->least, option->most}) {
            const std::string value = name + "=" + std::to_string(number);
            // --verify is there for --jobs, --source-timeout and --verify-timeout, which are
            // refused without it or --endpoints; --timeout and --parallel are accepted beside it,
            // so one command line serves the whole loop.
            const Command command = cli::parseCommandLine({"--verify", value, "http://h/"});
            EXPECT_EQ(command.*(field->second), number) << value;
        }
        // One step outside on either side: for --jobs that is 0 and 65, for --parallel 0 and 17.
        // The sums are done in int, so an option whose most was the largest int would overflow
        // here; the bounds named in this file, up to 2147483, are far below that.
        for (const int number : {option->least - 1, option->most + 1}) {
            const std::string value = name + "=" + std::to_string(number);
            // The throw is the expected way out. Another type of exception is not caught here and
            // would end the test as a failure.
            try {
                // The result is dropped, because reaching the next line at all means that the
                // number was let through. --verify matters here too: without it --jobs would be
                // refused for the missing option and the message would not speak of bounds.
                cli::parseCommandLine({"--verify", value, "http://h/"});
                // Records the failure without leaving the test, unlike FAIL, so the other numbers
                // and options are still tried.
                ADD_FAILURE() << value << " was accepted";
            } catch (const cli::UsageError& error) {
                // Searches for a part of the message because its ends differ: the option's name
                // stands before it, and after it come the unit, where there is one, and the number
                // refused. For "--jobs=65" the part is " must lie between 1 and 64", and find
                // returns npos when it is absent. The numbers come from the table, so a message
                // with bounds of its own would fail once the two differ.
                EXPECT_NE(std::string(error.what())
                              .find(" must lie between " + std::to_string(option->least) + " and " +
                                    std::to_string(option->most)),
                          std::string::npos)
                    << error.what();
            }
        }
    }
}

// Counterpart of Accepted for forms that must be refused. It holds a text where Accepted holds a
// command, since a parse that throws returns nothing to compare.
struct Rejected {
    // Used for the test's name in the same way as in Accepted. It has to be unique among these
    // rows only, as the accepted forms belong to another suite.
    const char* name;
    // May be empty, as in the row Nothing. The rows at the end of the table put real control bytes
    // here: "--x\x1b[2J" holds the single escape byte, while the expected text "\\x1b" is four
    // visible characters, a backslash followed by x1b.
    Args arguments;
    // Any part of the message will do, from a quoted value such as "'0'" to a whole clause, so a
    // row fixes as much of the wording as it quotes. It must not be left empty: an empty text is
    // found in every message and the row would then check nothing but the throw and the single
    // line.
    std::string problem; // what the message must name
};

// Without this overload gtest would show the row as raw bytes, because it has no other way to
// print the struct.
void PrintTo(const Rejected& c, std::ostream* os) {
    *os << c.name;
}

// A class of its own because a fixture has one parameter type, and the rows here are of type
// Rejected.
class RejectedCommandLine : public ::testing::TestWithParam<Rejected> {};

// A wrong command line raises UsageError with a message of one line naming the problem.
TEST_P(RejectedCommandLine, NamesTheProblemOnOneLine) {
    // Still valid in the handler below, since it is declared outside the try block.
    const Rejected& c = GetParam();
    // UsageError is the one exception expected. Anything else passes the handler by and gtest
    // reports it as a failure of the row, so a standard exception escaping from number conversion
    // would not count as a refusal.
    try {
        cli::parseCommandLine(c.arguments);
        // Reached when the parser returned normally. FAIL records a fatal failure and returns from
        // the test body, so the checks in the handler are not run for that row.
        FAIL() << "accepted";
    } catch (const cli::UsageError& error) {
        // Kept as a string for the two searches below and for printing in either failure.
        const std::string message = error.what();
        // Looks for the row's text at any position, so the message may say more before and after
        // it.
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        // Rules out a line break at the end as well as in the middle: the message comes without
        // one.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// Numbers fail in two ways here. "4x", "1.5", "all" and an empty value are not whole numbers; "-1"
// and "99999999999999999999" are, and must be reported as out of bounds, so a number too large for
// an int may not be taken for a word. VerboseTwice shows that -v and --verbose count as one
// option, named by its long form. In AddressBeforeDumpMarkup the address of --dump-markup is named
// first although typed last. JobsWithoutVerify quotes the beginning of the text that
// JobsWithoutEither quotes in full, so changing that wording can affect both.
INSTANTIATE_TEST_SUITE_P(
    Forms, RejectedCommandLine,
    ::testing::Values(
        Rejected{"Nothing", {}, "no address"},
        Rejected{"OnlyTimeout", {"--timeout", "5"}, "no address"},
        Rejected{"UnknownOption", {"--bogus", "http://h/"}, "'--bogus'"},
        Rejected{"UnknownShortOption", {"-x"}, "'-x'"},
        Rejected{"DumpMarkupAndAddress",
                 {"--dump-markup", "http://a/", "http://b/"},
                 "one address only"},
        Rejected{"AddressBeforeDumpMarkup",
                 {"http://b/", "--dump-markup", "http://a/"},
                 "'http://a/' and 'http://b/'"},
        Rejected{
            "JsonWithMarkup", {"--json", "--markup", "f"}, "--json cannot be used with --markup"},
        Rejected{"JsonWithDumpMarkup",
                 {"--dump-markup", "http://a/", "--json"},
                 "--json cannot be used with --dump-markup"},
        Rejected{"UrlsWithMarkup",
                 {"--urls", "l", "--markup", "f"},
                 "--urls cannot be used with --markup"},
        Rejected{"SitemapWithDumpMarkup",
                 {"--sitemap", "http://h/s.xml", "--dump-markup", "http://a/"},
                 "--sitemap cannot be used with --dump-markup"},
        Rejected{"UrlsTwice", {"--urls", "a", "--urls", "b"}, "twice"},
        Rejected{"SitemapTwice", {"--sitemap", "a", "--sitemap", "b"}, "twice"},
        Rejected{"UrlsEmpty", {"--urls="}, "--urls needs a file name"},
        Rejected{"SitemapWithoutValue", {"--sitemap"}, "--sitemap needs a value"},
        Rejected{"JsonTwice", {"--json", "--json", "http://a/"}, "twice"},
        Rejected{"ParallelZero",
                 {"--parallel", "0", "http://a/", "http://b/"},
                 "--parallel must lie between 1 and 16, not '0'"},
        Rejected{"ParallelTooMany", {"--parallel=17", "http://a/"}, "between 1 and 16, not '17'"},
        Rejected{
            "ParallelWord", {"--parallel", "all", "http://a/"}, "--parallel needs a whole number"},
        Rejected{"ParallelNegative", {"--parallel=-1", "http://a/"}, "between 1 and 16, not '-1'"},
        Rejected{"ParallelHuge",
                 {"--parallel", "99999999999999999999", "http://a/"},
                 "between 1 and 16, not '99999999999999999999'"},
        Rejected{"ParallelEmpty",
                 {"--parallel=", "http://a/"},
                 "--parallel needs a whole number, not ''"},
        Rejected{"ParallelTrailing",
                 {"--parallel", "4x", "http://a/"},
                 "needs a whole number, not '4x'"},
        Rejected{"ParallelTwice",
                 {"--parallel", "2", "--parallel", "2", "http://a/"},
                 "--parallel was given twice"},
        Rejected{"ParallelWithoutValue", {"http://a/", "--parallel"}, "--parallel needs a value"},
        Rejected{"ParallelWithDumpMarkup",
                 {"--parallel", "2", "--dump-markup", "http://a/"},
                 "--parallel cannot be used with --dump-markup, which take one page"},
        Rejected{"ParallelWithMarkup",
                 {"--markup", "-", "--parallel", "2"},
                 "--parallel cannot be used with --markup"},
        Rejected{"JsonWithValue", {"--json=yes", "http://a/"}, "--json takes no value"},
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
        Rejected{"SinglePageWithDumpMarkup",
                 {"--single-page", "--dump-markup", "http://h/"},
                 "--single-page cannot be used with --dump-markup, which reads one page anyway"},
        Rejected{"SinglePageWithMarkup",
                 {"--markup", "-", "--single-page"},
                 "--single-page cannot be used with --markup"},
        Rejected{"SinglePageTwice",
                 {"--single-page", "--single-page", "http://h/"},
                 "--single-page was given twice"},
        Rejected{"SinglePageWithValue",
                 {"--single-page=no", "http://h/"},
                 "--single-page takes no value"},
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
        Rejected{"VerifyTimeoutWithoutVerify",
                 {"--verify-timeout", "4", "http://h/"},
                 "--verify-timeout needs --verify"},
        Rejected{"VerifyTimeoutZero",
                 {"--verify", "--verify-timeout", "0", "http://h/"},
                 "--verify-timeout must lie between 1 and 2147483 seconds, not '0'"},
        Rejected{"VerifyTimeoutTwice",
                 {"--verify", "--verify-timeout", "1", "--verify-timeout=2", "http://h/"},
                 "--verify-timeout was given twice"},
        Rejected{"VerifyTimeoutWithoutValue",
                 {"http://h/", "--verify", "--verify-timeout"},
                 "--verify-timeout needs a value"},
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
        Rejected{"VerifyWithoutAddress", {"--verify"}, "no address given"},
        Rejected{
            "EndpointsWithValue", {"--endpoints=yes", "http://h/"}, "--endpoints takes no value"},
        Rejected{"EndpointsTwice",
                 {"--endpoints", "http://h/", "--endpoints"},
                 "--endpoints was given twice"},
        Rejected{"MarkupEndpoints",
                 {"--markup", "-", "--endpoints"},
                 "--endpoints cannot be used with --markup, which fetches no page"},
        Rejected{"DumpMarkupEndpoints",
                 {"--endpoints", "--dump-markup", "http://h/"},
                 "--endpoints cannot be used with --dump-markup"},
        Rejected{"JobsWithoutEither",
                 {"--jobs", "4", "http://h/"},
                 "--jobs needs --verify or --endpoints"},
        Rejected{"EndpointsWithoutAddress", {"--endpoints", "--jobs", "2"}, "no address given"},
        // What the user typed cannot drive the terminal.
        Rejected{"UnknownOptionEscaped", {"--x\x1b[2J"}, "unknown option '--x\\x1b[2J'"},
        Rejected{"EntriesEscaped",
                 {"--entries", "a\x1b]0;t\x07", "http://h/"},
                 "not 'a\\x1b]0;t\\x07'"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
