// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Run.h"

#include "cli/CommandLine.h"
#include "cli/EngineModule.h"
#include "cli/MarkupInput.h"
#include "cli/PageEngine.h"
#include "cli/PostOutput.h"
#include "cli/Usage.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <exception>
#include <utility>

namespace cli {
namespace {

// Standard output and standard error as the program's own while the engine runs: both
// kept on descriptors of their own (closed on exec: the engine's processes do not inherit
// them), and descriptor 1 on /dev/null, so that the engine's helper processes, which
// inherit 0, 1 and 2, do not hold the program's standard output open: a reader of a pipe
// sees its end once the last post is written, not when the last engine process is gone.
// (Standard error the engine gets on /dev/null anyway: process/EngineOutput.h.)
// SIGPIPE is ignored meanwhile: a reader that went away ends the run as a failed write,
// and the engine is shut down as usual.
class KeptStandardStreams {
public:
    KeptStandardStreams()
        : out_(::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)),
          err_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) {
        if (const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC); null >= 0) {
            if (out_ >= 0)
                ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &formerPipe_);
    }
    ~KeptStandardStreams() {
        ::sigaction(SIGPIPE, &formerPipe_, nullptr);
        if (err_ >= 0)
            ::close(err_);
    }
    KeptStandardStreams(const KeptStandardStreams&) = delete;
    KeptStandardStreams& operator=(const KeptStandardStreams&) = delete;

    // Standard output, for the caller to close (-1 when it could not be kept).
    int takeOutput() { return std::exchange(out_, -1); }
    int error() const { return err_ >= 0 ? err_ : STDERR_FILENO; }

private:
    int out_;
    int err_;
    struct sigaction formerPipe_ = {};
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

    KeptStandardStreams streams;
    PostOutput output(command, streams.takeOutput(), streams.error());
    // Progress of a batch and of the sources' fetch (--verify, --endpoints) goes to standard
    // error only when that is a terminal; the module gets the kept descriptor, which the
    // engine cannot silence.
    const bool progress =
        command.fetchesSources() || command.addresses.size() > 1 || command.listsPosts();
    const int progressFd = progress && ::isatty(streams.error()) ? streams.error() : -1;
    capturePages({command, std::string(programPath), progressFd, &output});
    return {output.exitCode(), {}, {}};
}

} // namespace cli
