// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The options of both programs, one row each: names, value, default, bounds and help. Both
// command lines read their options here, both --help texts are written from it, and every
// default is this table's.
//
//   lintwick::options::kTimeout.defaultValue                          // 60
//   lintwick::options::findOption("-v", lintwick::options::kGather)  // &kVerbose
//   lintwick::options::optionsHelp(lintwick::options::kWindow)        // the rows of --help
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace lintwick::options {

// Which programs take an option (bits).
using Programs = unsigned;
inline constexpr Programs kGather = 1;
inline constexpr Programs kWindow = 2;
inline constexpr Programs kBoth = kGather | kWindow;

// What an option does, for the command line that acts on it.
enum class OptionId {
    DumpMarkup,
    Markup,
    Urls,
    Sitemap,
    Json,
    Parallel,
    Timeout,
    Entries,
    Pingbacks,
    SinglePage,
    Verify,
    Endpoints,
    Jobs,
    SourceTimeout,
    VerifyTimeout,
    Verbose,
    Help,
    Version
};

// One value of an option that takes a name (--entries auto), shown as a row of its own.
struct Choice {
    std::string_view name;
    std::string_view help;
};

struct Option {
    OptionId id;
    std::string_view name;      // "--timeout"
    std::string_view shortName; // "-v"; empty: none
    std::string_view valueName; // "SECONDS"; empty: the option takes no value
    Programs programs;
    // A whole-number option (most > 0): from least to most, default defaultValue, counting
    // `unit` ("seconds", or empty).
    int defaultValue = 0;
    int least = 0;
    int most = 0;
    std::string_view unit = {};
    // An option that takes a name: the names, each with its help, and the default one.
    std::span<const Choice> choices = {};
    std::string_view defaultChoice = {};
    // The help of --help, one paragraph (a line break starts a line of its own); "{default}"
    // and "{most}" stand for the bounds, "{steps}" for the numbered kAutoReadingSteps.
    std::string_view help = {};

    bool takesValue() const { return !valueName.empty(); }
    bool isWholeNumber() const { return most > 0; }
    bool isFor(Programs program) const { return (programs & program) != 0; }
};

// The steps of the default reading, --entries auto: the first that applies judges a comment
// item. The headline of each is what the manual pages and the manual say of that step too.
struct ReadingStep {
    std::string_view headline;
    std::string_view rest;
};
inline constexpr std::array kAutoReadingSteps{
    ReadingStep{"WordPress's type class",
                "(trackback, pingback, comment) on the item, in it or around it; Twenty "
                "Ten's and Twenty Eleven's pings are all entries"},
    ReadingStep{"the item's own header announces it in words around its author link",
                ": \"Trackback from\", \"Trackback by\" or \"Trackback:\" (a pingback: "
                "\"Pingback from\", \"Pingback:\"); never what a commenter wrote, nor a name"},
    ReadingStep{"the item stands in a list the theme heads as pings",
                "(\"Trackbacks\", \"3 Pingbacks\", or its id or class pings, trackbacks): "
                "every ping there is an entry"},
    ReadingStep{"otherwise the item is a comment", ""},
};

// The names of --entries; the words are those of gather::entryReadingNamed().
inline constexpr std::array kEntriesChoices{
    Choice{"auto", "the default: each comment item of the post is judged on its own evidence, "
                   "the first of these that applies{steps}The address is the item's author "
                   "link. A page with no comment items at all is read by the classic rule."},
    Choice{"classic", "the classic rule alone: an entry is a line of the page's classic markup "
                      "holding \"Trackback from <A href\" (a commenter can write such a line "
                      "too)"},
    Choice{"wordpress", "WordPress's type classes alone (step 1)"},
};

// The longest wait that still fits the engine's timer in milliseconds.
inline constexpr int kMostSeconds = 2'147'483;

inline constexpr Option kUrls{
    .id = OptionId::Urls,
    .name = "--urls",
    .shortName = "",
    .valueName = "FILE",
    .programs = kGather,
    .help = "also the posts listed in FILE, one address a line (- reads standard input; blank "
            "lines and lines starting with # are skipped); from a pipe or a terminal, each post "
            "as soon as its line comes, in sections, until the list ends"};
inline constexpr Option kSitemap{
    .id = OptionId::Sitemap,
    .name = "--sitemap",
    .shortName = "",
    .valueName = "URL",
    .programs = kGather,
    .help = "also every page of the sitemap or sitemap index at URL; of WordPress's "
            "wp-sitemap.xml, its posts and pages (not its categories, tags or users)"};
inline constexpr Option kJson{
    .id = OptionId::Json,
    .name = "--json",
    .shortName = "",
    .valueName = "",
    .programs = kGather,
    .help = "write one JSON object a post, a line each: "
            "{\"url\":...,\"addresses\":[...],\"lines\":[...]}, or {\"url\":...,\"error\":\"...\"} "
            "for a post that failed; with --verify also \"dropped\":[{\"address\":..., "
            "\"reason\":...}]; with --endpoints also, after \"addresses\", "
            "\"endpoints\":[{\"source\":..., \"address\":...,\"kind\":...}] in page order, kind "
            "\"advertised\", \"wordpress\" or \"rule\" (with \"reason\")"};
inline constexpr Option kParallel{
    .id = OptionId::Parallel,
    .name = "--parallel",
    .shortName = "",
    .valueName = "N",
    .programs = kGather,
    .defaultValue = 8,
    .least = 1,
    .most = 16,
    .help = "of several posts, load N pages at once, each in a page process of its own (about "
            "80 MB; default {default}, at most {most}); the output keeps the order given"};
inline constexpr Option kDumpMarkup{.id = OptionId::DumpMarkup,
                                    .name = "--dump-markup",
                                    .shortName = "",
                                    .valueName = "URL",
                                    .programs = kGather,
                                    .help = "load the page and write its classic markup instead"};
inline constexpr Option kMarkup{
    .id = OptionId::Markup,
    .name = "--markup",
    .shortName = "",
    .valueName = "FILE",
    .programs = kGather,
    .help = "build the lines from classic markup in FILE (- reads standard input) by the "
            "classic rule; no page is loaded"};
inline constexpr Option kTimeout{
    .id = OptionId::Timeout,
    .name = "--timeout",
    .shortName = "",
    .valueName = "SECONDS",
    .programs = kGather,
    .defaultValue = 60,
    .least = 1,
    .most = kMostSeconds,
    .unit = "seconds",
    .help = "give up a post that is not read after SECONDS (default {default}), its comment "
            "pages included; each post of several on its own"};
inline constexpr Option kEntries{.id = OptionId::Entries,
                                 .name = "--entries",
                                 .shortName = "",
                                 .valueName = "auto|classic|wordpress",
                                 .programs = kBoth,
                                 .choices = kEntriesChoices,
                                 .defaultChoice = "auto"};
inline constexpr Option kPingbacks{
    .id = OptionId::Pingbacks,
    .name = "--pingbacks",
    .shortName = "",
    .valueName = "",
    .programs = kBoth,
    .help = "with auto or wordpress: pingbacks count too (not with --entries classic)"};
inline constexpr Option kSinglePage{
    .id = OptionId::SinglePage,
    .name = "--single-page",
    .shortName = "",
    .valueName = "",
    .programs = kBoth,
    .help = "read the typed page alone: without it, when WordPress breaks the comments into "
            "pages, every comment page of the post is read (those its links name, or found by "
            "trying their numbers; at most 100), within the one time limit of the gather, each "
            "comment once"};
inline constexpr Option kVerify{
    .id = OptionId::Verify,
    .name = "--verify",
    .shortName = "",
    .valueName = "",
    .programs = kGather,
    .help = "fetch each entry's source page and keep the entry only if that page links to the "
            "post; each dropped entry is named on standard error with the reason"};
inline constexpr Option kEndpoints{
    .id = OptionId::Endpoints,
    .name = "--endpoints",
    .shortName = "",
    .valueName = "",
    .programs = kGather,
    .help = "fetch each entry's source page (with --verify, in the same fetch) and write the "
            "trackback address it takes trackbacks at, the first of these that applies:\n"
            "1. the one the page advertises for itself (TrackBack autodiscovery RDF), on the "
            "source's own host\n"
            "2. for a WordPress post with a plain permalink (?p=N), WordPress's own "
            "wp-trackback.php?p=N\n"
            "3. otherwise the address the rule makes, as without --endpoints; -v names each "
            "such source and why\n"
            "Pages are only read: no trackback or pingback is sent"};
inline constexpr Option kJobs{
    .id = OptionId::Jobs,
    .name = "--jobs",
    .shortName = "",
    .valueName = "N",
    .programs = kGather,
    .defaultValue = 8,
    .least = 1,
    .most = 64,
    .help = "with --verify or --endpoints: fetch at most N sources of a post at once, and at "
            "most N from one host (default {default}, at most {most})"};
inline constexpr Option kSourceTimeout{
    .id = OptionId::SourceTimeout,
    .name = "--source-timeout",
    .shortName = "",
    .valueName = "SECONDS",
    .programs = kGather,
    .defaultValue = 15,
    .least = 1,
    .most = kMostSeconds,
    .unit = "seconds",
    .help = "with --verify or --endpoints: give up a source that has not answered whole after "
            "SECONDS (default {default}): --verify drops it, --endpoints keeps the rule's "
            "address"};
inline constexpr Option kVerifyTimeout{
    .id = OptionId::VerifyTimeout,
    .name = "--verify-timeout",
    .shortName = "",
    .valueName = "SECONDS",
    .programs = kGather,
    .defaultValue = 60,
    .least = 1,
    .most = kMostSeconds,
    .unit = "seconds",
    .help = "with --verify or --endpoints: give up the sources not decided SECONDS after their "
            "fetching began (default {default})"};
inline constexpr Option kVerbose{
    .id = OptionId::Verbose,
    .name = "--verbose",
    .shortName = "-v",
    .valueName = "",
    .programs = kGather,
    .help = "with a URL to gather: write on standard error each page of the post read and how "
            "many comment items of each kind it held, then how many entries there were, and "
            "with --endpoints each source that keeps the rule's address (of several posts, "
            "after the post's address)"};
inline constexpr Option kHelp{.id = OptionId::Help,
                              .name = "--help",
                              .shortName = "-h",
                              .valueName = "",
                              .programs = kBoth,
                              .help = "show this help and exit"};
inline constexpr Option kVersion{.id = OptionId::Version,
                                 .name = "--version",
                                 .shortName = "",
                                 .valueName = "",
                                 .programs = kBoth,
                                 .help = "show the version and exit"};

// Every option, in the order of --help.
inline constexpr std::array<const Option*, 18> kOptions{
    &kUrls,    &kSitemap,       &kJson,          &kParallel,   &kDumpMarkup, &kMarkup,
    &kTimeout, &kEntries,       &kPingbacks,     &kSinglePage, &kVerify,     &kEndpoints,
    &kJobs,    &kSourceTimeout, &kVerifyTimeout, &kVerbose,    &kHelp,       &kVersion};

// The option of `program` that `name` names, long or short; none: nullptr.
const Option* findOption(std::string_view name, Programs program);

// The rows of --help for the options of `program`, each option's name and value, then its
// help wrapped beside it; the steps of the default reading numbered in --entries auto.
std::string optionsHelp(Programs program);

// What the user typed, quoted as a usage error shows it: escaped, so that it cannot drive
// the terminal.
std::string quotedArgument(std::string_view argument);
// An address the user typed, quoted the same way, without its user information (a password
// in http://user:password@host/ is never repeated).
std::string quotedAddress(std::string_view address);

// The one line of a wrong command line: "NAME: PROBLEM (try 'NAME --help')".
std::string usageErrorLine(std::string_view program, std::string_view problem);

// The problems that both command lines name alike.
std::string notAReadingProblem(std::string_view value, std::string_view names);
inline constexpr std::string_view kPingbacksNeedItems =
    "--pingbacks needs --entries auto or wordpress: only WordPress's comment items say which "
    "entries are pingbacks";

} // namespace lintwick::options
