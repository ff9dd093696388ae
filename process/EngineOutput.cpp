// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/EngineOutput.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace process {
namespace {

// A copy of the real standard error while it is silenced, else -1.
int savedStderr = -1;

} // namespace

SilencedEngineOutput::SilencedEngineOutput() {
    if (savedStderr >= 0)
        return;
    std::fflush(stderr);
    const int quiet = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet < 0)
        return;
    savedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (savedStderr >= 0 && ::dup2(quiet, STDERR_FILENO) < 0) {
        ::close(savedStderr);
        savedStderr = -1;
    }
    ::close(quiet);
}

SilencedEngineOutput::~SilencedEngineOutput() {
    restore();
}

void SilencedEngineOutput::restore() {
    if (savedStderr < 0)
        return;
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    savedStderr = -1;
}

} // namespace process
