// What lintwick-gather was asked to do: the command line read into a Command, or a
// UsageError whose message names what is wrong (one line, for stderr).
//
//   cli::Command command = cli::parseCommandLine({"--timeout", "30", "http://host/post/"});
//   // command.action == cli::Action::Gather, command.timeoutSeconds == 30
//
// Forms: URL | --dump-markup URL | --markup FILE|- | --help | --version, with
// --timeout SECONDS beside a URL (accepted and unused with --markup). An option's value
// may also follow an equals sign (--timeout=30); "--" ends the options, so the argument
// after it is the URL even when it starts with a dash. --help and --version answer at
// once, whatever follows them.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

enum class Action { Gather, DumpMarkup, Markup, Help, Version };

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
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError.
Command parseCommandLine(const std::vector<std::string_view>& arguments);

} // namespace cli
