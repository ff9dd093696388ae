// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CommandLine.h"

#include "texts/ShownText.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace cli {
namespace {

// What the user typed, as every message shows outside text.
std::string quoted(std::string_view s) {
    return "'" + lintwick::shownText(s) + "'";
}
// An address the user typed, without its user information.
std::string quotedAddress(std::string_view s) {
    return "'" + lintwick::shownAddress(s) + "'";
}

// A whole number from `least` to `most`; `unit` ("seconds", or empty) names what it counts.
int parseWholeNumber(std::string_view option, std::string_view value, int least, int most,
                     std::string_view unit) {
    int number = 0;
    const char* end = value.data() + value.size();
    const auto [last, error] = std::from_chars(value.data(), end, number);
    const std::string units = unit.empty() ? "" : " of " + std::string(unit);
    const std::string after = unit.empty() ? "" : " " + std::string(unit);
    if (value.empty() || error == std::errc::invalid_argument || last != end)
        throw UsageError(std::string(option) + " needs a whole number" + units + ", not " +
                         quoted(value));
    if (error == std::errc::result_out_of_range || number < least || number > most)
        throw UsageError(std::string(option) + " must lie between " + std::to_string(least) +
                         " and " + std::to_string(most) + after + ", not " + quoted(value));
    return number;
}

int parseSeconds(std::string_view option, std::string_view value) {
    return parseWholeNumber(option, value, 1, Command::kMaxTimeoutSeconds, "seconds");
}

Entries parseEntries(std::string_view value) {
    if (const std::optional<Entries> reading = gather::entryReadingNamed(value))
        return *reading;
    throw UsageError("--entries is " + std::string(gather::kEntryReadingNames) + ", not " +
                     quoted(value));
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
        auto value = [&]() -> std::string_view {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 == arguments.size())
                throw UsageError(std::string(name) + " needs a value");
            return arguments[++i];
        };
        auto noValue = [&] {
            if (inlineValue)
                throw UsageError(std::string(name) + " takes no value");
        };

        if (name == "--help" || name == "-h") {
            noValue();
            command.action = Action::Help;
            return command;
        }
        if (name == "--version") {
            noValue();
            command.action = Action::Version;
            return command;
        }
        if (name == "--verbose" || name == "-v") {
            noValue();
            once("--verbose");
            command.verbose = true;
        } else if (name == "--timeout") {
            once("--timeout");
            command.timeoutSeconds = parseSeconds(name, value());
        } else if (name == "--entries") {
            once("--entries");
            command.entries = parseEntries(value());
        } else if (name == "--pingbacks") {
            noValue();
            once("--pingbacks");
            command.pingbacks = true;
        } else if (name == "--single-page") {
            noValue();
            once("--single-page");
            command.singlePage = true;
        } else if (name == "--verify") {
            noValue();
            once("--verify");
            command.verify = true;
        } else if (name == "--endpoints") {
            noValue();
            once("--endpoints");
            command.endpoints = true;
        } else if (name == "--jobs") {
            once("--jobs");
            command.jobs = parseWholeNumber(name, value(), 1, Command::kMaxJobs, "");
        } else if (name == "--source-timeout") {
            once("--source-timeout");
            command.sourceTimeoutSeconds = parseSeconds(name, value());
        } else if (name == "--verify-timeout") {
            once("--verify-timeout");
            command.verifyTimeoutSeconds = parseSeconds(name, value());
        } else if (name == "--urls") {
            once("--urls");
            command.urlsFile = std::string(value());
            if (command.urlsFile.empty())
                throw UsageError("--urls needs a file name, or - for standard input");
        } else if (name == "--sitemap") {
            once("--sitemap");
            command.sitemap = std::string(value());
            if (command.sitemap.empty())
                throw UsageError("--sitemap needs the address of a sitemap");
        } else if (name == "--parallel") {
            once("--parallel");
            command.parallel = parseWholeNumber(name, value(), 1, Command::kMaxParallel, "");
        } else if (name == "--json") {
            noValue();
            once("--json");
            command.json = true;
        } else if (name == "--dump-markup") {
            setMode(Action::DumpMarkup, name);
            // First, whatever came before it: the one address --dump-markup loads.
            addresses.emplace(addresses.begin(), value());
        } else if (name == "--markup") {
            setMode(Action::Markup, name);
            markupFile = std::string(value());
        } else {
            throw UsageError("unknown option " + quoted(name));
        }
    }

    // Options that choose or check entries need a page whose entries are gathered: a reading
    // of the page's comments, --verify or --endpoints. The classic reading is what --markup
    // and --dump-markup serve already.
    const bool comments = wasGiven("--entries") && command.entries != Entries::Classic;
    if (mode && (comments || command.pingbacks || command.fetchesSources())) {
        const std::string which =
            comments           ? "--entries " + std::string(gather::nameOf(command.entries))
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
        throw UsageError("--pingbacks needs --entries auto or wordpress: only WordPress's "
                         "comment items say which entries are pingbacks");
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
