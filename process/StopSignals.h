// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM for a program that runs the browser engine: instead of dying at once
// (and leaving the engine's helper processes behind), the program stops the page capture,
// shuts the engine down as usual, and then ends by the signal it got, as a shell expects
// (exit status 130 for SIGINT, 143 for SIGTERM). Whatever the engine is doing: when the
// orderly stop has not ended the program a second after the signal, a watchdog kills the
// engine's helper processes and ends the program by the signal itself.
//
//   process::StopSignals stop;                      // first: the signals are caught now
//   QApplication application(argc, argv);
//   capture::PageCapture pageCapture(&view);
//   stop.stopCapture(&pageCapture);                 // a signal cancels the load
//   ...
//   // ~StopSignals: after everything else is gone, ends the program by the signal caught.
#pragma once

namespace capture {
class PageCapture;
}

namespace process {

class StopSignals {
public:
    StopSignals();
    // Restores the signals' former handling; when a signal was caught, raises it again,
    // which ends the program.
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // From now on (and at once, when a signal came already) a signal stops pageCapture
    // (PageCapture::stop(): every load, waiting or later, ends as cancelled), beside the
    // others given. Call while the application object exists; the watch of each capture
    // ends with it.
    void stopCapture(capture::PageCapture* pageCapture);

    // The signal caught so far, or 0.
    static int caught();
};

} // namespace process
