// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A test's steps run as both front ends run a gather: on a fiber of their own, the
// thread's event loop turning until they end (wait/Fiber.h).
//
//   testsupport::onAFiber([&] {
//       const capture::LoadResult loaded = capture_->load(address);   // waits on the fiber
//       QCOMPARE(loaded.kind, capture::LoadResult::Kind::Body);     // fails the test as usual
//   });
//
// What the steps throw is thrown again by onAFiber() once the fiber has ended, so that
// QVERIFY_THROWS_EXCEPTION and a test's own catch see it as without a fiber. The steps
// must not run an event loop of their own (QTRY_*, qWait, QSignalSpy::wait): on a fiber
// that ends the program. Timers and other slots run from the event loop, off the fiber.
#pragma once

#include "wait/Fiber.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <QtGlobal>

#include <chrono>
#include <exception>
#include <functional>

namespace testsupport {

// Steps that have not ended within the bound are stuck: the program ends, with a message.
inline void onAFiber(const std::function<void()>& steps,
                     std::chrono::seconds bound = std::chrono::minutes(5)) {
    std::exception_ptr thrown;
    QEventLoop loop;
    wait::Fiber fiber([&] {
        try {
            steps();
        } catch (...) {
            thrown = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    fiber.resume();
    if (!fiber.finished())
        loop.exec();
    if (!fiber.finished())
        qFatal("a test's steps on a fiber did not end within %lld s",
               static_cast<long long>(bound.count()));
    if (thrown)
        std::rethrow_exception(thrown);
}

} // namespace testsupport
