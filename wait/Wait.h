// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A wait until something happens, for a job on a fiber (Fiber.h) that waits where it
// stands (for a page to load, a script's answer, a source's verdict): exec() gives the
// thread back to the event loop, which resumes the fiber once quit() has come.
//
//   wait::Wait wait;
//   QTimer::singleShot(bound, &wait, [&] { timedOut = true; wait.quit(); });
//   page->runJavaScript(script, [&, guard = QPointer(&wait)](const QVariant& v) {
//       if (guard) { result = v; guard->quit(); }
//   });
//   wait.exec();
//
// Only on a fiber: exec() off one is a programming error that ends the program at once with
// a message (qFatal), as the other rules of a job in Fiber.h. Code off a fiber that must
// wait runs an event loop of its own, or waits for a signal.
#pragma once

#include <QObject>

namespace wait {

class Fiber;

class Wait : public QObject {
    Q_OBJECT
public:
    Wait() = default;
    ~Wait() override;

    // Until quit(); the thread's own event loop dispatches what it dispatches meanwhile.
    void exec();
    // Ends exec() (a quit() before exec() has no effect, as for a QEventLoop). May be called
    // from anywhere on the thread; a fiber that waits is resumed from the event loop, not
    // from within the caller.
    void quit();

private:
    void resumeFiber();

    Fiber* fiber_ = nullptr; // suspended in exec()
    bool quit_ = false;
    bool resumePosted_ = false;
};

} // namespace wait
