// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reason lines of verification as Qt strings: what a server said, made safe to print as
// one line by the messages' one rule (texts/ShownText.h), and the bounds' reasons as
// texts/SourceMessages.h words them.
//
//   verify::oneLine("text/\x1b[2Jx\r\ny")               // "text/\\x1b[2Jx\\x0d\\x0ay"
//   verify::timeoutReason(std::chrono::seconds(15))     // "did not answer within 15 seconds"
//   verify::notCheckedReason(std::chrono::seconds(60))  // "not checked within 60 seconds"
#pragma once

#include <QString>

#include <chrono>

namespace verify {

// `text` as lintwick::shownText() shows it: one line that reads as it holds and cannot
// drive a terminal.
QString oneLine(const QString& text);

// A source over its own bound: "did not answer within 15 seconds".
QString timeoutReason(std::chrono::milliseconds bound);

// A source not judged when the bound on the whole verification came:
// "not checked within 60 seconds".
QString notCheckedReason(std::chrono::milliseconds bound);

} // namespace verify
