// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The failure of page capture: an exception whose message is meant for the user, one line
// of plain text (text from a server or a page in it is shown through lintwick::shownText()).
//
//   throw capture::CaptureError("No address was given.");
#pragma once

#include <QString>

#include <stdexcept>

namespace capture {

class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    explicit CaptureError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The gather's bound ran out (while loading, or while reading the page).
class TimeoutError : public CaptureError {
public:
    using CaptureError::CaptureError;
};

// A read of the page ended by PageCapture::cancel(): the gather was cancelled, nothing of
// the page is taken.
class CancelledError : public CaptureError {
public:
    using CaptureError::CaptureError;
};

// The page's process ended (it crashed, or was killed) while the page was being read:
// nothing more of the page can be read.
class EngineStoppedError : public CaptureError {
public:
    using CaptureError::CaptureError;
};

// The page's markup is larger than the engine can hand over: waiting longer or trying
// again gives the same.
class TooLargeError : public CaptureError {
public:
    using CaptureError::CaptureError;
};

} // namespace capture
