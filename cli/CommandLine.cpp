#include "cli/CommandLine.h"

#include <charconv>
#include <optional>

namespace cli {
namespace {

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

int parseTimeout(std::string_view value) {
    int seconds = 0;
    const char* end = value.data() + value.size();
    const auto [last, error] = std::from_chars(value.data(), end, seconds);
    if (value.empty() || error == std::errc::invalid_argument || last != end)
        throw UsageError("--timeout needs a whole number of seconds, not " + quoted(value));
    if (error == std::errc::result_out_of_range || seconds < 1 ||
        seconds > Command::kMaxTimeoutSeconds)
        throw UsageError("--timeout must lie between 1 and " +
                         std::to_string(Command::kMaxTimeoutSeconds) + " seconds, not " +
                         quoted(value));
    return seconds;
}

} // namespace

Command parseCommandLine(const std::vector<std::string_view>& arguments) {
    Command command;
    std::optional<Action> mode; // DumpMarkup or Markup once asked for
    std::optional<std::string> address;
    std::optional<std::string> markupFile;
    bool timeoutGiven = false;

    auto setMode = [&](Action wanted, std::string_view option) {
        if (mode && *mode != wanted)
            throw UsageError("--dump-markup and --markup cannot be used together");
        if (mode)
            throw UsageError(std::string(option) + " was given twice");
        mode = wanted;
    };
    auto setAddress = [&](std::string_view value) {
        if (address)
            throw UsageError("one address only: " + quoted(*address) + " and " + quoted(value) +
                             " were given");
        address = std::string(value);
    };

    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            setAddress(argument);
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
        if (name == "--timeout") {
            if (timeoutGiven)
                throw UsageError("--timeout was given twice");
            timeoutGiven = true;
            command.timeoutSeconds = parseTimeout(value());
        } else if (name == "--dump-markup") {
            setMode(Action::DumpMarkup, name);
            setAddress(value());
        } else if (name == "--markup") {
            setMode(Action::Markup, name);
            markupFile = std::string(value());
        } else {
            throw UsageError("unknown option " + quoted(name));
        }
    }

    if (mode == Action::Markup) {
        if (address)
            throw UsageError("--markup reads a file, not an address: " + quoted(*address) +
                             " is one too many");
        command.action = Action::Markup;
        command.markupFile = *markupFile;
        return command;
    }
    if (!address)
        throw UsageError("no address given");
    command.action = mode.value_or(Action::Gather);
    command.address = *address;
    return command;
}

} // namespace cli
