// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fetched page's text before it is parsed: the page decoded as a browser decodes it, and
// what parsing it would cost, estimated from its tags, so that a page built to stall the
// parser is not parsed at all.
//
//   QString text = verify::decodePage(body, "text/html; charset=windows-1252");
//   if (verify::nestingCost(body) > verify::kNestingBudget) ... // not read
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace verify {

// The page's text: decoded by its byte order mark, else the charset of `contentType` (the
// HTTP header), else a <meta> charset of its first 1024 bytes, else as UTF-8 (invalid
// sequences become U+FFFD).
QString decodePage(QByteArrayView body, QByteArrayView contentType);

// What the parser's work on the page grows with, estimated from its tags alone: for every
// start tag, the number of elements open around it. The HTML parser looks through the open
// elements at each tag, so a page of ten thousand nested DIVs takes it a noticeable time
// and one of a million would take hours; a real page costs a few million at most.
quint64 nestingCost(QByteArrayView body);
inline constexpr quint64 kNestingBudget = 300'000'000; // about a second of parsing here

} // namespace verify
