// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "texts/ShownText.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace cli {
namespace {

using lintwick::options::Option;
using lintwick::options::OptionId;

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
    const auto [last, error] = std::from_chars(value.data(), end, number);
    const std::string units = row.unit.empty() ? "" : " of " + std::string(row.unit);
    const std::string after = row.unit.empty() ? "" : " " + std::string(row.unit);
    if (value.empty() || error == std::errc::invalid_argument || last != end)
        throw UsageError(std::string(option) + " needs a whole number" + units + ", not " +
                         quoted(value));
    if (error == std::errc::result_out_of_range || number < row.least || number > row.most)
        throw UsageError(std::string(option) + " must lie between " + std::to_string(row.least) +
                         " and " + std::to_string(row.most) + after + ", not " + quoted(value));
    return number;
}

Entries parseEntries(std::string_view value) {
    if (const std::optional<Entries> reading = gather::entryReadingNamed(value))
        return *reading;
    throw UsageError(lintwick::options::notAReadingProblem(value, gather::kEntryReadingNames));
}

} // namespace

Command parseCommandLine(const std::vector<std::string_view>& arguments) {
    Command command;
    std::optional<Action> mode; // DumpMarkup or Markup once asked for
    std::vector<std::string> addresses;
    std::optional<std::string> markupFile;
    std::vector<std::string_view> given; // the options that may be given once

    auto setMode = [&](Action wanted, std::string_view option) {
        if (mode && *mode != wanted)
            throw UsageError("--dump-markup and --markup cannot be used together");
        if (mode)
            throw UsageError(std::string(option) + " was given twice");
        mode = wanted;
    };
    auto addAddress = [&](std::string_view value) { addresses.emplace_back(value); };

    auto wasGiven = [&](std::string_view option) {
        return std::find(given.begin(), given.end(), option) != given.end();
    };
    auto once = [&](std::string_view option) {
        if (wasGiven(option))
            throw UsageError(std::string(option) + " was given twice");
        given.push_back(option);
    };

    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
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
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        const Option* option = lintwick::options::findOption(name, lintwick::options::kGather);
        if (!option)
            throw UsageError("unknown option " + quoted(name));
        if (!option->takesValue() && inlineValue)
            throw UsageError(std::string(name) + " takes no value");
        auto value = [&]() -> std::string_view {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 == arguments.size())
                throw UsageError(std::string(name) + " needs a value");
            return arguments[++i];
        };

        switch (option->id) {
        case OptionId::Help:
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
            once(option->name);
        }
        const std::string_view taken = option->takesValue() ? value() : std::string_view();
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
            if (command.urlsFile.empty())
                throw UsageError("--urls needs a file name, or - for standard input");
            break;
        case OptionId::Sitemap:
            command.sitemap = std::string(taken);
            if (command.sitemap.empty())
                throw UsageError("--sitemap needs the address of a sitemap");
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
    if (mode && (comments || command.pingbacks || command.fetchesSources())) {
        const std::string which = comments
                                      ? "--entries " + std::string(gather::nameOf(command.entries))
                                  : command.pingbacks ? std::string("--pingbacks")
                                  : command.verify    ? std::string("--verify")
                                                      : std::string("--endpoints");
        const bool endpointsAlone = !comments && !command.pingbacks && !command.verify;
        if (*mode == Action::Markup && endpointsAlone)
            throw UsageError("--endpoints cannot be used with --markup, which fetches no page");
        if (*mode == Action::Markup)
            throw UsageError(which + " needs the page itself, which --markup does not load" +
                             (command.verify && !comments && !command.pingbacks
                                  ? " (the sources are checked against its address)"
                                  : " (its comment items are read from the page)"));
        throw UsageError(which + " cannot be used with --dump-markup, which gathers no entries");
    }
    if (mode && command.singlePage)
        throw UsageError(std::string("--single-page cannot be used with ") +
                         (*mode == Action::Markup ? "--markup" : "--dump-markup") +
                         ", which reads one page anyway");
    if (command.pingbacks && command.entries == Entries::Classic)
        throw UsageError(std::string(lintwick::options::kPingbacksNeedItems));
    for (std::string_view option : {"--jobs", "--source-timeout", "--verify-timeout"})
        if (wasGiven(option) && !command.fetchesSources())
            throw UsageError(std::string(option) + " needs --verify or --endpoints: it bounds "
                                                   "the fetching of the sources");

    if (command.listsPosts() && mode)
        throw UsageError(std::string(command.urlsFile.empty() ? "--sitemap" : "--urls") +
                         " cannot be used with " +
                         (*mode == Action::Markup ? "--markup" : "--dump-markup") +
                         ", which take one page");
    if (command.json && mode)
        throw UsageError(std::string("--json cannot be used with ") +
                         (*mode == Action::Markup ? "--markup" : "--dump-markup") +
                         ", which write no post's lines");
    if (wasGiven("--parallel") && mode)
        throw UsageError(std::string("--parallel cannot be used with ") +
                         (*mode == Action::Markup ? "--markup" : "--dump-markup") +
                         ", which take one page");
    if (mode == Action::Markup) {
        if (!addresses.empty())
            throw UsageError("--markup reads a file, not an address: " +
                             quotedAddress(addresses.front()) + " is one too many");
        command.action = Action::Markup;
        command.markupFile = *markupFile;
        return command;
    }
    if (addresses.empty() && !command.listsPosts())
        throw UsageError("no address given");
    if (mode == Action::DumpMarkup && addresses.size() > 1)
        throw UsageError("--dump-markup takes one address only: " + quotedAddress(addresses[0]) +
                         " and " + quotedAddress(addresses[1]) + " were given");
    command.action = mode.value_or(Action::Gather);
    command.addresses = std::move(addresses);
    return command;
}

} // namespace cli
