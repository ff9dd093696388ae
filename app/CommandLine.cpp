// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "texts/ProgramNames.h"

#include <array>
#include <set>

namespace lintwick {
namespace {

std::string quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// One option: its names, whether it takes a value, and what it does to the command.
struct WindowOption {
    std::string_view name;
    std::string_view shortName; // empty: none
    bool takesValue;
    void (*apply)(WindowCommand& command, std::string_view value);
};

constexpr std::array kWindowOptions{
    WindowOption{"--help", "-h", false,
                 [](WindowCommand& command, std::string_view) {
                     command.action = WindowCommand::Action::Help;
                 }},
    WindowOption{"--version", "", false,
                 [](WindowCommand& command, std::string_view) {
                     command.action = WindowCommand::Action::Version;
                 }},
    WindowOption{"--entries", "", true,
                 [](WindowCommand& command, std::string_view value) {
                     const std::optional<gather::EntryReading> reading =
                         gather::entryReadingNamed(value);
                     if (!reading)
                         throw WindowUsageError("--entries is " +
                                                std::string(gather::kEntryReadingNames) + ", not " +
                                                quoted(value));
                     command.reading = *reading;
                 }},
    WindowOption{"--pingbacks", "", false,
                 [](WindowCommand& command, std::string_view) { command.pingbacks = true; }},
    WindowOption{"--single-page", "", false,
                 [](WindowCommand& command, std::string_view) { command.singlePage = true; }},
};

const WindowOption* findOption(std::string_view name) {
    for (const WindowOption& option : kWindowOptions)
        if (name == option.name || (!option.shortName.empty() && name == option.shortName))
            return &option;
    return nullptr;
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
            throw WindowUsageError("one address only: " + quoted(*command.address) + " and " +
                                   quoted(value) + " were given");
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
        const WindowOption* option = findOption(name);
        if (!option)
            throw WindowUsageError("unknown option " + quoted(name));
        if (!given.insert(option->name).second)
            throw WindowUsageError(std::string(option->name) + " was given twice");
        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!option->takesValue)
                throw WindowUsageError(std::string(name) + " takes no value");
            value = argument.substr(equals + 1);
        } else if (option->takesValue) {
            if (i + 1 == arguments.size())
                throw WindowUsageError(std::string(name) + " needs a value");
            value = arguments[++i];
        }
        option->apply(command, value);
        if (answersAtOnce(command))
            return command;
    }
    if (command.pingbacks && command.reading == gather::EntryReading::Classic)
        throw WindowUsageError("--pingbacks needs --entries auto or wordpress: only WordPress's "
                               "comment items say which entries are pingbacks");
    return command;
}

std::string windowHelpText() {
    return R"(Usage: lintwick [--entries auto|classic|wordpress] [--pingbacks]
                [--single-page] [URL]
       lintwick --help | --version
Opens the window that gathers the trackback addresses of a WordPress blog post
page, with URL in its address box when given.

  URL                   the address of the page to put into the address box
  --entries auto        the default: each comment item of the post is judged on
                        its own evidence (its type class, its header's words,
                        a list headed as pings), as lintwick-gather --entries
                        auto reads them; a page without comment items by the
                        classic rule
  --entries classic     the classic rule alone: an entry is a line of the
                        page's classic markup holding "Trackback from <A href"
  --entries wordpress   WordPress's type classes alone
  --pingbacks           pingbacks count too (not with --entries classic)
  --single-page         read the typed page alone; without it every comment
                        page of the post is read, when WordPress breaks the
                        comments into pages
  -h, --help            show this help and exit
  --version             show the version and exit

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
    const std::string name = kWindowProgramName;
    return name + ": " + std::string(problem) + " (try '" + name + " --help')\n";
}

} // namespace lintwick
