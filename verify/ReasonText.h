// SPDX-License-Identifier: GPL-3.0-or-later
// The reason lines of verification: what a server said, made safe to print as one line.
//
//   verify::oneLine("text/\x1b[2Jx\r\ny")   // the text "text/\x1b[2Jx\x0d\x0ay"
//   verify::timeoutReason(std::chrono::seconds(15))   // "did not answer within 15 seconds"
//   verify::notCheckedReason(std::chrono::seconds(60))   // "not checked within 60 seconds"
#pragma once

#include <QString>

#include <chrono>

namespace verify {

// `text` with every control character (C0, DEL, C1) written as \xHH, the line and paragraph
// separators and bidirectional controls as \uHHHH, and a backslash as \\: it stays one
// line, reads as it holds, and cannot drive a terminal.
QString oneLine(const QString& text);

// A bound as the reasons word it: "15 seconds", "1 second", and a bound of no whole seconds
// in milliseconds ("300 milliseconds").
QString boundText(std::chrono::milliseconds bound);

// A source over its own bound: "did not answer within 15 seconds".
QString timeoutReason(std::chrono::milliseconds bound);

// A source not judged when the bound on the whole verification came:
// "not checked within 60 seconds".
QString notCheckedReason(std::chrono::milliseconds bound);

} // namespace verify
