// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A wait until something happens, for code that waits where it stands (for a page to load,
// a script's answer, a source's verdict): exec() returns once quit() is called. On a fiber
// (Fiber.h) the fiber gives the thread back to the event loop meanwhile, and the loop
// resumes it once quit() has come; elsewhere exec() runs a nested event loop, as
// QEventLoop does.
//
//   wait::Wait wait;
//   QTimer::singleShot(bound, &wait, [&] { timedOut = true; wait.quit(); });
//   page->runJavaScript(script, [&, guard = QPointer(&wait)](const QVariant& v) {
//       if (guard) { result = v; guard->quit(); }
//   });
//   wait.exec(QEventLoop::ExcludeUserInputEvents);
#pragma once

#include <QEventLoop>
#include <QObject>

#include <optional>

namespace wait {

class Fiber;

class Wait : public QObject {
    Q_OBJECT
public:
    Wait() = default;
    ~Wait() override;

    // Until quit(). The flags are the nested event loop's; on a fiber the thread's own loop
    // dispatches what it dispatches (a program that runs fibers takes no user input
    // meanwhile, or refuses what input would start).
    void exec(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Ends exec() (a quit() before exec() has no effect, as for a QEventLoop). May be called
    // from anywhere on the thread; a fiber that waits is resumed from the event loop, not
    // from within the caller.
    void quit();

private:
    void resumeFiber();

    std::optional<QEventLoop> loop_;
    Fiber* fiber_ = nullptr; // suspended in exec()
    bool quit_ = false;
    bool resumePosted_ = false;
};

} // namespace wait
