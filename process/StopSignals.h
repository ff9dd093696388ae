// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT, SIGTERM and SIGHUP (a terminal closed) for a program that runs the browser
// engine: instead of dying at once (and leaving the engine's helper processes and its
// private folder behind), the program stops the page capture (or does what it was told
// to: the window closes), shuts the engine down as usual, removes its private folder
// (PrepareEngine.h) and then ends by the signal it got, as a shell expects (exit status
// 130 for SIGINT, 143 for SIGTERM, 129 for SIGHUP). Whatever the engine is doing: when the
// orderly stop has not ended the program a second after the signal, a watchdog kills the
// engine's helper processes, removes the folder and ends the program by the signal itself.
//
//   process::StopSignals stop;                      // first: the signals are caught now
//   process::prepareEngine();
//   QApplication application(argc, argv);
//   capture::PageCapture pageCapture(&view);
//   stop.stopCapture(&pageCapture);                 // a signal cancels the load
//   stop.whenCaught(&window, [&window] { window.close(); });   // and closes the window
//   ...
//   // ~StopSignals: after everything else is gone, ends the program by the signal caught.
#pragma once

#include <functional>

class QObject;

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
    // From now on a signal also calls action, from the event loop, while context lives (at
    // once, from the event loop, when a signal came already). Call while the application
    // object exists.
    void whenCaught(QObject* context, std::function<void()> action);

    // The signal caught so far, or 0.
    static int caught();

private:
    // stopCapture() apart from the capture's own class (StopCapture.cpp), so that a program
    // that stops no capture links no browser engine.
    void stopFirst(QObject* object, std::function<void()> stop);
};

} // namespace process
