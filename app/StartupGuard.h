// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up failures as one clear line: from its creation until finish(), a fatal Qt
// message (no display to connect to, the browser engine cannot start) is written to
// stderr as "lintwick: cannot start: <reason>" and the program ends at once with exit
// code 1 (process::FatalMessageGuard). Qt's other messages from that time are held back
// and passed on by finish(), or dropped when start-up fails: the one line then says it all.
//
//   lintwick::StartupGuard guard;
//   lintwick::Application app(argc, argv);
//   TfrmTrackback window;
//   QObject::connect(&window, &TfrmTrackback::pageCaptureMade,   // the browser engine is
//                    [&guard] { guard.finish(); });              // made after the first paint
//   window.show();
//   return app.exec();
#pragma once

#include "process/FatalMessageGuard.h"

#include <QString>

namespace lintwick {

class StartupGuard {
public:
    StartupGuard();

    // Start-up went well: Qt's message handler is back and the held messages are passed on.
    void finish() { guard_.finish(); }

    // Writes the line for a failure and ends the program with exit code 1.
    [[noreturn]] static void fail(const QString& reason);

private:
    process::FatalMessageGuard guard_;
};

} // namespace lintwick
