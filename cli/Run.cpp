#include "cli/Run.h"

#include "cli/CommandLine.h"
#include "cli/MarkupInput.h"
#include "cli/PageEngine.h"
#include "cli/Usage.h"

#include <exception>

namespace cli {

Outcome run(std::string_view programPath, const std::vector<std::string_view>& arguments) {
    Command command;
    try {
        command = parseCommandLine(arguments);
    } catch (const UsageError& error) {
        return {kExitUsage, {}, usageErrorLine(error.what())};
    }

    switch (command.action) {
    case Action::Help:
        return {kExitSuccess, helpText(), {}};
    case Action::Version:
        return {kExitSuccess, versionText(), {}};
    case Action::Markup:
        try {
            const MarkupInput input(command.markupFile);
            return gatherFromMarkup(input.bytes());
        } catch (const std::exception& error) {
            // InputError, or an input too big to hold.
            return {kExitFailed, {}, errorLine(error.what())};
        }
    case Action::Gather:
    case Action::DumpMarkup:
        break;
    }

    const CapturedPage page =
        capturePage({command.address, command.timeoutSeconds, std::string(programPath),
                     command.action == Action::DumpMarkup});
    return fromCapturedPage(page, command.address);
}

} // namespace cli
