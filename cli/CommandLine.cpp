// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "texts/ShownText.h"
#include "texts/UsageMessages.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace cli {
namespace {

using lintwick::options::Option;
using lintwick::options::OptionId;
namespace usage = lintwick::usage_messages;

// Meant for the two markup modes only: whatever is not Action::Markup is named "--dump-markup".
std::string_view modeName(Action mode) {
    return mode == Action::Markup ? "--markup" : "--dump-markup";
}

// What the user typed, as every message shows outside text.
std::string quoted(std::string_view s) {
    return lintwick::options::quotedArgument(s);
}
std::string quotedAddress(std::string_view s) {
    return lintwick::options::quotedAddress(s);
}

// A whole number within the option's bounds; its unit ("seconds", or none) names what it
// counts.
int parseWholeNumber(std::string_view option, std::string_view value, const Option& row) {
    int number = 0;
    const char* end = value.data() + value.size();
    // from_chars skips no spaces and takes no plus sign. "30s" stops at the "s", so last differs
    // from end and the value is not a whole number. For "99999999999" it reads all the digits, so
    // last equals end and the value falls through to the bounds check.
    const auto [last, error] = std::from_chars(value.data(), end, number);
    if (value.empty() || error == std::errc::invalid_argument || last != end)
        throw UsageError(usage::needsWholeNumber(option, row.unit, quoted(value)));
    // On overflow number keeps its initial 0, which might lie within the bounds, so the error code
    // has to be tested as well.
    if (error == std::errc::result_out_of_range || number < row.least || number > row.most)
        throw UsageError(usage::outOfBounds(option, row.least, row.most, row.unit, quoted(value)));
    return number;
}

Entries parseEntries(std::string_view value) {
    if (const std::optional<Entries> reading = gather::entryReadingNamed(value))
        return *reading;
    throw UsageError(lintwick::options::notAReadingProblem(value, gather::kEntryReadingNames));
}

} // namespace

// Works in two passes: the loop reads each argument and reports what is wrong with it alone, then
// the checks after it judge combinations, so these do not depend on the order typed. When several
// combinations are wrong, the first check that fails decides the message.
Command parseCommandLine(const std::vector<std::string_view>& arguments) {
    Command command;
    std::optional<Action> mode; // DumpMarkup or Markup once asked for
    std::vector<std::string> addresses;
    std::optional<std::string> markupFile;
    std::vector<std::string_view> given; // the options that may be given once

    // The conflict is tested before the repetition, so --markup with --dump-markup is reported as
    // such, and only the same mode twice as given twice.
    auto setMode = [&](Action wanted, std::string_view option) {
        if (mode && *mode != wanted)
            throw UsageError(usage::markupAndDumpMarkup());
        if (mode)
            throw UsageError(usage::givenTwice(option));
        mode = wanted;
    };
    auto addAddress = [&](std::string_view value) { addresses.emplace_back(value); };

    auto wasGiven = [&](std::string_view option) {
        return std::find(given.begin(), given.end(), option) != given.end();
    };
    auto once = [&](std::string_view option) {
        if (wasGiven(option))
            throw UsageError(usage::givenTwice(option));
        given.push_back(option);
    };

    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" and an empty argument count as addresses, and after "--" so does everything,
        // even "--json".
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            addAddress(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }

        std::string_view name = argument;
        std::optional<std::string_view> inlineValue;
        // Only long options are split, and at the first equals sign: "--urls=a=b" gives the name
        // "--urls" and the value "a=b".
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        const Option* option = lintwick::options::findOption(name, lintwick::options::kGather);
        if (!option)
            throw UsageError(usage::unknownOption(quoted(name)));
        // An empty inline value is still a value, so "--json=" is refused too.
        if (!option->takesValue() && inlineValue)
            throw UsageError(usage::takesNoValue(name));
        // Takes the next argument whatever it looks like: "--urls --json" reads "--json" as the
        // file. It moves i past that argument, so it may be called only once for an option.
        auto value = [&]() -> std::string_view {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 == arguments.size())
                throw UsageError(usage::needsAValue(name));
            return arguments[++i];
        };

        // Options that end the parsing or set the mode are handled here. Their continue goes on
        // with the outer loop, skipping once() and the second switch; setMode does its own check
        // for repetition.
        switch (option->id) {
        case OptionId::Help:
            // What follows is not read, but an error in an earlier argument has already been
            // thrown.
            command.action = Action::Help;
            return command;
        case OptionId::Version:
            command.action = Action::Version;
            return command;
        case OptionId::DumpMarkup:
            setMode(Action::DumpMarkup, name);
            // First, whatever came before it: the one address --dump-markup loads.
            addresses.emplace(addresses.begin(), value());
            continue;
        case OptionId::Markup:
            setMode(Action::Markup, name);
            markupFile = std::string(value());
            continue;
        default:
            // Recorded under the table's name, which is what the wasGiven() checks after the loop
            // look for.
            once(option->name);
        }
        const std::string_view taken = option->takesValue() ? value() : std::string_view();
        // Options that are not whole numbers get 0, which their cases below do not use.
        const int number = option->isWholeNumber() ? parseWholeNumber(name, taken, *option) : 0;
        switch (option->id) {
        case OptionId::Verbose:
            command.verbose = true;
            break;
        case OptionId::Timeout:
            command.timeoutSeconds = number;
            break;
        case OptionId::Entries:
            command.entries = parseEntries(taken);
            break;
        case OptionId::Pingbacks:
            command.pingbacks = true;
            break;
        case OptionId::SinglePage:
            command.singlePage = true;
            break;
        case OptionId::Verify:
            command.verify = true;
            break;
        case OptionId::Endpoints:
            command.endpoints = true;
            break;
        case OptionId::Jobs:
            command.jobs = number;
            break;
        case OptionId::SourceTimeout:
            command.sourceTimeoutSeconds = number;
            break;
        case OptionId::VerifyTimeout:
            command.verifyTimeoutSeconds = number;
            break;
        case OptionId::Parallel:
            command.parallel = number;
            break;
        case OptionId::Json:
            command.json = true;
            break;
        case OptionId::Urls:
            command.urlsFile = std::string(taken);
            // An empty name must not get through: listsPosts() takes an empty urlsFile to mean
            // that --urls was not given.
            if (command.urlsFile.empty())
                throw UsageError(usage::urlsNeedsAFile());
            break;
        case OptionId::Sitemap:
            command.sitemap = std::string(taken);
            if (command.sitemap.empty())
                throw UsageError(usage::sitemapNeedsAnAddress());
            break;
        case OptionId::Help:
        case OptionId::Version:
        case OptionId::DumpMarkup:
        case OptionId::Markup:
            break; // answered above
        }
    }

    // Options that choose or check entries need a page whose entries are gathered: a reading
    // of the page's comments, --verify or --endpoints. The classic reading is what --markup
    // and --dump-markup serve already.
    const bool comments = wasGiven("--entries") && command.entries != Entries::Classic;
    // The message names one option, the first that applies of --entries, --pingbacks, --verify and
    // --endpoints. With "--markup page.html --verify", which becomes "--verify" and needsThePage()
    // gets true as its second argument.
    if (mode && (comments || command.pingbacks || command.fetchesSources())) {
        const std::string which = comments
                                      ? "--entries " + std::string(gather::nameOf(command.entries))
                                  : command.pingbacks ? std::string("--pingbacks")
                                  : command.verify    ? std::string("--verify")
                                                      : std::string("--endpoints");
        const bool endpointsAlone = !comments && !command.pingbacks && !command.verify;
        if (*mode == Action::Markup && endpointsAlone)
            throw UsageError(usage::endpointsWithMarkup());
        if (*mode == Action::Markup)
            throw UsageError(
                usage::needsThePage(which, command.verify && !comments && !command.pingbacks));
        throw UsageError(usage::gathersNoEntries(which));
    }
    if (mode && command.singlePage)
        throw UsageError(usage::readsOnePageAnyway(modeName(*mode)));
    // Entries::Auto, the default, passes; only an explicit "--entries classic" is refused. With a
    // mode, --pingbacks has already thrown above.
    if (command.pingbacks && command.entries == Entries::Classic)
        throw UsageError(std::string(lintwick::options::kPingbacksNeedItems));
    // Tests whether the option was typed, not its value: these have defaults, so a typed default
    // could not be told from none.
    for (std::string_view option : {"--jobs", "--source-timeout", "--verify-timeout"})
        if (wasGiven(option) && !command.fetchesSources())
            throw UsageError(usage::boundsTheSources(option));

    // When both lists were given, the message names --urls.
    if (command.listsPosts() && mode)
        throw UsageError(
            usage::takeOnePage(command.urlsFile.empty() ? "--sitemap" : "--urls", modeName(*mode)));
    if (command.json && mode)
        throw UsageError(usage::writeNoLines(modeName(*mode)));
    if (wasGiven("--parallel") && mode)
        throw UsageError(usage::takeOnePage("--parallel", modeName(*mode)));
    // Has to come before the check for a missing address, since this mode reads a file and must
    // have no address at all.
    if (mode == Action::Markup) {
        if (!addresses.empty())
            throw UsageError(usage::markupReadsAFile(quotedAddress(addresses.front())));
        command.action = Action::Markup;
        // mode is Markup only if the option's value was read too, as a missing one throws, so
        // markupFile is set here.
        command.markupFile = *markupFile;
        return command;
    }
    if (addresses.empty() && !command.listsPosts())
        throw UsageError(usage::noAddressGiven());
    // The address of --dump-markup was put first, so "a --dump-markup b" leaves b, a: the message
    // names the mode's own address and then the first extra one.
    if (mode == Action::DumpMarkup && addresses.size() > 1)
        throw UsageError(usage::dumpMarkupTakesOneAddress(quotedAddress(addresses[0]),
                                                          quotedAddress(addresses[1])));
    // No mode means a plain gather. Help and Version never get this far, as they return from the
    // loop.
    command.action = mode.value_or(Action::Gather);
    command.addresses = std::move(addresses);
    return command;
}

} // namespace cli
