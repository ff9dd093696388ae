// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the parts of PageCapture (PageCapture.cpp, PageNavigation.cpp, PageSerialize.cpp)
// share: their logging category, how their messages name an address, and a wait of load().
//
//   throw capture::error(text::loadTimeout(bound));
#pragma once

#include "capture/CaptureError.h"
#include "capture/PageCapture.h"
#include "texts/CaptureMessages.h"
#include "wait/Wait.h"

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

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

// One wait of load() until the engine is complete, and how it ended. (A wait::Wait: on a
// fiber, other pages go on meanwhile.)
struct PageCapture::Wait {
    wait::Wait loop;
    bool cancelled = false;
    bool timedOut = false;
    bool done = false;
    bool engineStopped = false;
};

// One wait for a script of ours on the page, and whether cancel() ended it.
struct PageCapture::ScriptWait {
    wait::Wait loop;
    bool cancelled = false;
};

} // namespace capture
