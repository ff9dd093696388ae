// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

int deliver(const Outcome& outcome) {
    int exitCode = outcome.exitCode;
    std::string errorText = outcome.errorLine;
    if (!outcome.output.empty()) {
        errno = 0;
        const std::size_t written =
            std::fwrite(outcome.output.data(), 1, outcome.output.size(), stdout);
        if (std::fflush(stdout) != 0 || written != outcome.output.size()) {
            exitCode = kExitFailed;
            errorText = errorLine(std::string("cannot write to standard output: ") +
                                  std::strerror(errno != 0 ? errno : EIO));
        }
    }
    // The notes first: the line that says why a run failed stays the last one.
    const std::string errorOutput = outcome.notes + errorText;
    if (!errorOutput.empty()) {
        std::fwrite(errorOutput.data(), 1, errorOutput.size(), stderr);
        std::fflush(stderr);
    }
    return exitCode;
}

} // namespace cli
