// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "wait/Wait.h"

#include "wait/Fiber.h"

#include <QMetaObject>
#include <QtGlobal>

namespace wait {

Wait::~Wait() = default;

void Wait::exec() {
    Fiber* const fiber = Fiber::current();
    if (fiber == nullptr)
        qFatal("a wait::Wait waits off a fiber: a job waits on a fiber, other code in an "
               "event loop of its own");
    Fiber::refuseWaitWhileHandlingAnException();
    quit_ = false;
    fiber_ = fiber;
    while (!quit_)
        Fiber::suspend();
    fiber_ = nullptr;
}

void Wait::quit() {
    if (fiber_) {
        quit_ = true;
        // The caller may be deep in the engine's own dispatch, or on another fiber: the
        // waiting job goes on from the event loop. (A Wait destroyed first takes its call
        // with it.)
        if (!resumePosted_) {
            resumePosted_ = true;
            QMetaObject::invokeMethod(this, &Wait::resumeFiber, Qt::QueuedConnection);
        }
    }
}

void Wait::resumeFiber() {
    resumePosted_ = false;
    if (fiber_ && quit_ && !fiber_->running())
        fiber_->resume();
}

} // namespace wait
