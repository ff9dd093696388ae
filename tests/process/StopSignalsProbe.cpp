// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A program that never returns to its event loop once it has caught the signals, as one
// whose engine waits on something that never comes: it starts a helper process (as the
// engine starts its own), writes the helper's pid and its private engine folder on
// standard output, and then only sleeps. StopSignalsTest sends it SIGINT or SIGTERM.
#include "process/PrepareEngine.h"
#include "process/StopSignals.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main() {
    process::prepareEngine();
    process::StopSignals stop;
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::execlp("sleep", "sleep", "1000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::printf("%d %s\n", int(helper), std::getenv("HOME"));
    std::fflush(stdout);
    for (;;)
        ::sleep(100);
}
