// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fatal Qt message as one line: while a guard is active, a fatal message (no display to
// connect to, the browser engine cannot start) is written to stderr as one line, the
// guard's prefix and the reason, and the program ends at once with exit code 1, without
// the abort and crash dump Qt would leave. Qt's other messages from that time are held
// back: finish() passes them on, or drops them when the guard was made to keep them off
// stderr; a failure drops them, since the one line then says it all.
//
//   process::FatalMessageGuard guard("lintwick: cannot start: ",
//                                   process::FatalMessageGuard::Others::PassedOn);
//   QApplication app(argc, argv);              // no display: "lintwick: cannot start: ..."
//   guard.finish();
//
// One guard at a time: it installs Qt's process-wide message handler.
#pragma once

#include <QByteArray>
#include <QString>

namespace process {

class FatalMessageGuard {
public:
    enum class Others { PassedOn, Dropped };

    FatalMessageGuard(QByteArray linePrefix, Others others);
    ~FatalMessageGuard();
    FatalMessageGuard(const FatalMessageGuard&) = delete;
    FatalMessageGuard& operator=(const FatalMessageGuard&) = delete;

    // The guarded time is over: Qt's message handler is back, and the held messages are
    // passed on or dropped.
    void finish();

    // Writes linePrefix and the reason (its lines joined into one) to stderr and ends the
    // program with exit code 1.
    [[noreturn]] static void fail(const QByteArray& linePrefix, const QString& reason);
};

} // namespace process
