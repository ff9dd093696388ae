// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A window's gather run (app/WindowEngine.h) as a gather::GatherJob on the window's page
// capture, its signals told as the run's events.
#pragma once

#include "app/WindowEngine.h"

#include <QMetaObject>

#include <vector>

namespace windowengine {

class WindowGatherRun final : public lintwick::GatherRun {
public:
    WindowGatherRun(capture::PageCapture& capture, gather::Request request,
                    lintwick::GatherRunEvents events);
    ~WindowGatherRun() override;
    WindowGatherRun(const WindowGatherRun&) = delete;
    WindowGatherRun& operator=(const WindowGatherRun&) = delete;

    void start() override;
    void cancel() override;
    gather::Phase phase() const override;
    bool running() const override;
    void endNow() override;

private:
    // Deleted from the event loop once it has ended: its ending signal may be under way.
    gather::GatherJob* job_;
    std::vector<QMetaObject::Connection> told_; // the run's events
};

} // namespace windowengine
