// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The links of a fetched HTML page, as a browser would resolve them: the href of every A
// and AREA element of the HTML document gumbo (an HTML5 parser) builds from the bytes,
// resolved against the document's base address. Nothing of the page runs.
//
//   std::optional<QList<QUrl>> links = verify::pageLinks(body, QUrl("http://source.example/a/"),
//                                         "text/html; charset=windows-1252");
#pragma once

#include "verify/PageText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace verify {

// Every A and AREA href of the page, in document order, resolved against the page's base:
// the first BASE element with an href (itself resolved against `pageUrl`), else `pageUrl`.
// An href is first stripped of surrounding white space and of tabs and line breaks within,
// as browsers do; an empty one names the page itself; one that does not resolve to a valid
// address is left out. Nothing when the page is not read: its nesting costs more than
// kNestingBudget (see nestingCost, PageText.h).
std::optional<QList<QUrl>> pageLinks(QByteArrayView body, const QUrl& pageUrl,
                                     QByteArrayView contentType = {});

// The same of a page parsed already (HtmlDocument.h), read as `pageUrl`.
class HtmlDocument;
QList<QUrl> documentLinks(const HtmlDocument& document, const QUrl& pageUrl);

} // namespace verify
