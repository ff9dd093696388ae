// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the parts of PageCapture (PageCapture.cpp, PageNavigation.cpp, PageSerialize.cpp)
// share: their logging category, how their messages name an address, the gather's one
// bound on each of their waits, and a wait of load().
//
//   throw capture::error(text::loadTimeout(bound));
#pragma once

#include "capture/CaptureError.h"
#include "capture/PageCapture.h"
#include "texts/CaptureMessages.h"
#include "wait/Wait.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>

#include <string>

namespace capture {

Q_DECLARE_LOGGING_CATEGORY(lcCapture)

namespace text = lintwick::capture_messages;

inline CaptureError error(const std::string& message) {
    return CaptureError(message);
}

// An address as the user reads it (its percent-encoding decoded where that is safe),
// without user information; the messages show it through lintwick::shownAddress().
inline std::string shown(const QUrl& url) {
    return url.toDisplayString(QUrl::RemoveUserInfo).toStdString();
}

inline std::string utf8(const QString& text) {
    return text.toStdString();
}

// The gather's one bound on a wait of it: ends the wait once what is left of the deadline
// has passed (at once when nothing is left), and tells whether it did. Lives as long as the
// wait.
class BoundOnWait {
public:
    BoundOnWait(const QDeadlineTimer& deadline, wait::Wait& wait)
        : expired_(deadline.hasExpired()) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &wait, [this, &wait] {
            expired_ = true;
            wait.quit();
        });
        timer_.start(std::chrono::milliseconds(deadline.remainingTime()));
    }
    BoundOnWait(const BoundOnWait&) = delete;
    BoundOnWait& operator=(const BoundOnWait&) = delete;
    bool expired() const { return expired_; }

private:
    QTimer timer_;
    bool expired_;
};

// One wait of load() until the engine is complete, and how it ended. (A wait::Wait: on a
// fiber, other pages go on meanwhile.)
struct PageCapture::Wait {
    wait::Wait loop;
    bool cancelled = false;
    bool done = false;
    bool engineStopped = false;
};

// One wait for a script of ours on the page, and whether cancel() ended it.
struct PageCapture::ScriptWait {
    wait::Wait loop;
    bool cancelled = false;
};

} // namespace capture
