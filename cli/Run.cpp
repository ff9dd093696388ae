// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Run.h"

#include "cli/CommandLine.h"
#include "cli/EngineModule.h"
#include "cli/MarkupInput.h"
#include "cli/PageEngine.h"
#include "cli/Usage.h"

#include <fcntl.h>
#include <unistd.h>

#include <exception>

namespace cli {
namespace {

// Progress of --verify goes to standard error only when that is a terminal. The module gets
// its own descriptor for it, taken before the engine starts, so that what the engine does
// with standard error cannot hide it (and the engine's processes do not inherit it).
class ProgressDescriptor {
public:
    explicit ProgressDescriptor(bool wanted)
        : fd_(wanted && ::isatty(STDERR_FILENO) ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1) {
    }
    ~ProgressDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ProgressDescriptor(const ProgressDescriptor&) = delete;
    ProgressDescriptor& operator=(const ProgressDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

RunReport run(std::string_view programPath, const std::vector<std::string_view>& arguments) {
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

    const ProgressDescriptor progress(command.verify);
    const PageRequest request{command, std::string(programPath), progress.get()};
    const CapturedPage page = capturePage(request);
    return fromCapturedPage(page, command.address, command.verbose);
}

} // namespace cli
