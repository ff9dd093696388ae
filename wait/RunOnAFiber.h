// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of a program's main() that wait (a benchmark run, a tool's gather), on a fiber
// of their own while the thread's event loop turns until they end: every wait::Wait in them
// suspends the fiber (Fiber.h), none runs an event loop.
//
//   wait::runOnAFiber([&] { benchmark::RunSpecifiedBenchmarks(); });
//
// The rules of a job on a fiber hold for the steps (Fiber.h): what they let out ends the
// program with its message.
#pragma once

#include "wait/Fiber.h"

#include <QEventLoop>
#include <QMetaObject>

#include <functional>

namespace wait {

inline void runOnAFiber(const std::function<void()>& steps) {
    QEventLoop loop;
    Fiber fiber([&] {
        steps();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    fiber.resume();
    if (!fiber.finished())
        loop.exec();
}

} // namespace wait
