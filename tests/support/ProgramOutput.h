// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a program that runs the engine writes to standard error besides its own lines: as
// root, first the line that says Chromium's sandbox is off (process::prepareEngine()).
//
//   QCOMPARE(testsupport::withoutSandboxLine(run.err), QByteArray("lintwick-gather: ...\n"));
#pragma once

#include <QByteArray>

#include <unistd.h>

namespace testsupport {

inline const QByteArray kSandboxLine =
    "Chromium's sandbox is off, because this program runs as root.\n";

// Standard error without that line.
inline QByteArray withoutSandboxLine(QByteArray err) {
    if (::geteuid() == 0 && err.startsWith(kSandboxLine))
        err.remove(0, kSandboxLine.size());
    return err;
}

} // namespace testsupport
