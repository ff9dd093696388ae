// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Output.h"

#include "texts/ProgramMessages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace cli {

int deliver(const RunReport& report) {
    int exitCode = report.exitCode;
    std::string errorText = report.errorLine;
    if (!report.output.empty()) {
        errno = 0;
        const std::size_t written =
            std::fwrite(report.output.data(), 1, report.output.size(), stdout);
        if (std::fflush(stdout) != 0 || written != report.output.size()) {
            exitCode = kExitFailed;
            errorText = errorLine(lintwick::program_messages::cannotWriteOutput(
                std::strerror(errno != 0 ? errno : EIO)));
        }
    }
    // The notes first: the line that says why a run failed stays the last one.
    const std::string errorOutput = report.notes + errorText;
    if (!errorOutput.empty()) {
        std::fwrite(errorOutput.data(), 1, errorOutput.size(), stderr);
        std::fflush(stderr);
    }
    return exitCode;
}

} // namespace cli
