// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line, read before the application (and a display) exists:
//
//   lintwick::WindowCommand command = lintwick::parseWindowCommandLine({"http://host/post/"});
//   // command.action == Action::Open, command.address == "http://host/post/"
//
// Forms: [--entries auto|classic|wordpress] [--pingbacks] [--single-page] [URL] | --help |
// --version.
// URL goes into the address box as it is (it is not checked: the gather reports what is
// wrong with it); --entries and --pingbacks choose the window's entry reading as they do
// for lintwick-gather (--pingbacks not with --entries classic). "--" ends the options, so the
// argument after it is the URL even when it starts with a dash. --help and --version
// answer at once, whatever follows them. An option's value may follow it or an equals
// sign; an option is given once at most; each option is a row of the option table
// (texts/OptionTable.h) that the window takes. What the user typed is escaped in a message.
// A wrong command line throws WindowUsageError, whose message names what is wrong.
#pragma once

#include "gather/Reading.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lintwick {

struct WindowCommand {
    enum class Action { Open, Help, Version };
    Action action = Action::Open;
    // The address to open with; none: the layout's own.
    std::optional<std::string> address;
    // Which entries of the post a gather takes, and whether pingbacks count too.
    gather::EntryReading reading = gather::EntryReading::Auto;
    bool pingbacks = false;
    // The typed page alone, not the post's other comment pages.
    bool singlePage = false;
};

class WindowUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program's name.
WindowCommand parseWindowCommandLine(const std::vector<std::string_view>& arguments);

// The text of --help and of --version, each ending in a line break.
std::string windowHelpText();
std::string windowVersionText();
// The one line for a wrong command line: "lintwick: PROBLEM (try 'lintwick --help')".
std::string windowUsageErrorLine(std::string_view problem);

// Exit status of a wrong command line.
inline constexpr int kExitUsage = 2;

} // namespace lintwick
