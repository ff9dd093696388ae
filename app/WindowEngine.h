// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's browser engine, as the window sees it: the hidden view, the page capture on
// it and the gathers that run on that capture. Everything of it that needs Qt WebEngine is
// in the window's engine module (windowengine/, lintwick-window-engine.so), which the
// program opens once the window has been painted, or at the first gather if that comes
// first; so the program starts without the engine's libraries. The tests link the module's
// library and hand its maker to the window (useWindowEngine).
//
//   lintwick::WindowEngine& engine = *lintwick::makeWindowEngine(WebBrowser1);
//   std::unique_ptr<lintwick::GatherRun> run = engine.makeGather(request, {...});
//   run->start();
#pragma once

#include "gather/GatherJob.h"
#include "gather/Request.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace capture {
class PageCapture;
}

namespace lintwick {

// What a gather run tells, each from the event loop; one of the last three ends it.
struct GatherRunEvents {
    std::function<void(gather::Phase)> phaseChanged;
    std::function<void(const gather::Result&)> finished; // the result, its lines' content included
    std::function<void(const QString&)> failed;          // what the error box shows
    std::function<void()> stopped;                       // cancelled
};

// One gather (gather::GatherJob). Destroying it once it has ended, from one of its own
// events too, is safe; a run still under way is ended first (endNow()).
class GatherRun {
public:
    virtual ~GatherRun() = default;
    // Once only; phase() is Loading then.
    virtual void start() = 0;
    // Ends it at once, in every phase; stopped follows from the event loop.
    virtual void cancel() = 0;
    virtual gather::Phase phase() const = 0;
    // From start() until its ending event.
    virtual bool running() const = 0;
    // Cancels it and returns once it has stopped (the event loop runs meanwhile, without
    // user input); none of its events is told any more.
    virtual void endNow() = 0;
};

class WindowEngine {
public:
    virtual ~WindowEngine() = default;
    // The engine's view, made in the placeholder (filling it, hidden with it).
    virtual QWidget* view() const = 0;
    virtual capture::PageCapture& pageCapture() = 0;
    // A gather of request on the page capture, not started yet.
    virtual std::unique_ptr<GatherRun> makeGather(gather::Request request,
                                                  GatherRunEvents events) = 0;
};

// Makes the engine with its view in placeholder, the window's place for it. Raises (a
// std::runtime_error with the error box's text) when the engine cannot be had.
using MakeWindowEngine = WindowEngine* (*)(QWidget* placeholder);

// The module's one entry point, a MakeWindowEngine looked up by this name.
inline constexpr const char* kMakeWindowEngineSymbol = "lintwick_make_window_engine";

// How windows made from now on make their engine: by default (and given null), the module
// opened (WindowEngineModule.cpp).
void useWindowEngine(MakeWindowEngine make);
std::unique_ptr<WindowEngine> makeWindowEngine(QWidget* placeholder);

} // namespace lintwick
