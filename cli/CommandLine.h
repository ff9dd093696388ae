// SPDX-License-Identifier: GPL-3.0-or-later
// What lintwick-gather was asked to do: the command line read into a Command, or a
// UsageError whose message names what is wrong (one line, for stderr).
//
//   cli::Command command = cli::parseCommandLine({"--timeout", "30", "http://host/post/"});
//   // command.action == cli::Action::Gather, command.timeoutSeconds == 30
//
// Forms: URL | --dump-markup URL | --markup FILE|- | --help | --version, with
// --timeout SECONDS beside a URL (accepted and unused with --markup), and -v/--verbose
// anywhere (only a URL's gather has a step to report). Beside a URL to gather (not with
// --dump-markup or --markup, which read no comments and check nothing): --entries
// auto|classic|wordpress, --pingbacks (not with --entries classic), --verify, and with
// --verify only --jobs N and --source-timeout SECONDS. "--entries auto" is the default;
// "--entries classic" is accepted everywhere. An option's value may also follow an equals
// sign (--timeout=30); "--" ends the options, so the argument after it is the URL even
// when it starts with a dash. --help and --version answer at once, whatever follows them.
#pragma once

#include "gather/Reading.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Action { Gather, DumpMarkup, Markup, Help, Version };

// Which items of the page are its trackback entries (gather/Reading.h).
using Entries = gather::EntryReading;

struct Command {
    static constexpr int kDefaultTimeoutSeconds = 60;
    // The longest wait that still fits the engine's timer in milliseconds.
    static constexpr int kMaxTimeoutSeconds = 2'147'483;

    Action action = Action::Help;
    // The page to load (Gather, DumpMarkup): handed to page capture unchanged.
    std::string address;
    // The markup file (Markup); "-" is standard input.
    std::string markupFile;
    int timeoutSeconds = kDefaultTimeoutSeconds;

    static constexpr int kDefaultJobs = 8;
    static constexpr int kMaxJobs = 64;
    static constexpr int kDefaultSourceTimeoutSeconds = 15;

    Entries entries = Entries::Auto;
    // Not with Entries::Classic: the items marked as pingbacks count too.
    bool pingbacks = false;
    // Only entries whose source page links back to the post are kept.
    bool verify = false;
    // With verify: sources fetched at once, in all and from one host.
    int jobs = kDefaultJobs;
    // With verify: the bound on each source.
    int sourceTimeoutSeconds = kDefaultSourceTimeoutSeconds;
    // One line on standard error: which step read the entries, and how many.
    bool verbose = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError.
Command parseCommandLine(const std::vector<std::string_view>& arguments);

} // namespace cli
