// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The links of a fetched HTML page, as a browser would resolve them: the href of every A
// and AREA element of the HTML document gumbo (an HTML5 parser) builds from the bytes,
// resolved against the document's base address. Nothing of the page runs.
//
//   std::optional<QList<QUrl>> links = verify::pageLinks(body, QUrl("http://source.example/a/"),
//                                         "text/html; charset=windows-1252");
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace verify {

// The page's text: decoded by its byte order mark, else the charset of `contentType` (the
// HTTP header), else a <meta> charset of its first 1024 bytes, else as UTF-8 (invalid
// sequences become U+FFFD).
QString decodePage(QByteArrayView body, QByteArrayView contentType);

// Every A and AREA href of the page, in document order, resolved against the page's base:
// the first BASE element with an href (itself resolved against `pageUrl`), else `pageUrl`.
// An href is first stripped of surrounding white space and of tabs and line breaks within,
// as browsers do; an empty one names the page itself; one that does not resolve to a valid
// address is left out. Nothing when the page is not read: its nesting costs more than
// kNestingBudget (see nestingCost).
std::optional<QList<QUrl>> pageLinks(QByteArrayView body, const QUrl& pageUrl,
                                     QByteArrayView contentType = {});

// What the parser's work on the page grows with, estimated from its tags alone: for every
// start tag, the number of elements open around it. The HTML parser looks through the open
// elements at each tag, so a page of ten thousand nested DIVs takes it a noticeable time
// and one of a million would take hours; a real page costs a few million at most.
quint64 nestingCost(QByteArrayView body);
inline constexpr quint64 kNestingBudget = 300'000'000; // about a second of parsing here

} // namespace verify
