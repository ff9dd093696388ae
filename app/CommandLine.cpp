// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "texts/OptionTable.h"
#include "texts/ProgramNames.h"
#include "texts/UsageMessages.h"

#include <set>

namespace lintwick {
namespace usage = lintwick::usage_messages;

namespace {

using options::Option;
using options::OptionId;

// What the user typed, escaped as every message shows outside text.
std::string quoted(std::string_view text) {
    return options::quotedArgument(text);
}

// What an option of the table does to the window's command.
void apply(const Option& option, WindowCommand& command, std::string_view value) {
    switch (option.id) {
    case OptionId::Help:
        command.action = WindowCommand::Action::Help;
        break;
    case OptionId::Version:
        command.action = WindowCommand::Action::Version;
        break;
    case OptionId::Entries: {
        const std::optional<gather::EntryReading> reading = gather::entryReadingNamed(value);
        if (!reading)
            throw WindowUsageError(options::notAReadingProblem(value, gather::kEntryReadingNames));
        command.reading = *reading;
        break;
    }
    case OptionId::Pingbacks:
        command.pingbacks = true;
        break;
    case OptionId::SinglePage:
        command.singlePage = true;
        break;
    default:
        break; // not an option of the window: findOption() does not give it
    }
}

bool answersAtOnce(const WindowCommand& command) {
    return command.action != WindowCommand::Action::Open;
}

} // namespace

WindowCommand parseWindowCommandLine(const std::vector<std::string_view>& arguments) {
    WindowCommand command;
    bool optionsEnded = false;
    std::set<std::string_view> given;
    auto takeAddress = [&command](std::string_view value) {
        if (command.address)
            throw WindowUsageError(usage::oneAddressOnly(options::quotedAddress(*command.address),
                                                         options::quotedAddress(value)));
        command.address = std::string(value);
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument.size() < 2 || argument.front() != '-') {
            takeAddress(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const Option* option = options::findOption(name, options::kWindow);
        if (!option)
            throw WindowUsageError(usage::unknownOption(quoted(name)));
        if (!given.insert(option->name).second)
            throw WindowUsageError(usage::givenTwice(option->name));
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!option->takesValue())
                throw WindowUsageError(usage::takesNoValue(name));
            value = argument.substr(equals + 1);
        } else if (option->takesValue()) {
            if (i + 1 == arguments.size())
                throw WindowUsageError(usage::needsAValue(name));
            value = arguments[++i];
        }
        apply(*option, command, value);
        if (answersAtOnce(command))
            return command;
    }
    if (command.pingbacks && command.reading == gather::EntryReading::Classic)
        throw WindowUsageError(std::string(options::kPingbacksNeedItems));
    return command;
}

std::string windowHelpText() {
    return R"(Usage: lintwick [--entries auto|classic|wordpress] [--pingbacks]
                [--single-page] [URL]
       lintwick --help | --version
Opens the window that gathers the trackback addresses of a WordPress blog post
page, with URL in its address box when given.

  URL                   the address of the page to put into the address box
)" + options::optionsHelp(options::kWindow) +
           R"(
Exit status: 0 when the window was closed, 1 when the program could not start,
2 for a wrong command line.

The text area's context menu holds "Keep only trackbacks whose source links
back": then each entry's source page is fetched, and the entry kept only if
that page links to the post, as lintwick-gather --verify does; a box names the
entries dropped. Esc stops a gather under way.
)";
}

std::string windowVersionText() {
    return std::string(kWindowProgramName) + " " + kVersion + "\n";
}

std::string windowUsageErrorLine(std::string_view problem) {
    return options::usageErrorLine(kWindowProgramName, problem);
}

} // namespace lintwick
