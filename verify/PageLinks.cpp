// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/PageLinks.h"

#include "verify/HtmlDocument.h"

namespace verify {

QList<QUrl> documentLinks(const HtmlDocument& document, const QUrl& pageUrl) {
    // Found by a full walk of its own before any link is resolved, since a BASE may stand after
    // the links it governs.
    const QUrl base = document.base(pageUrl);
    QList<QUrl> links;
    document.forEachNode([&](const GumboNode* node) {
        // Also turns away comment nodes, which attribute() must not be given.
        if (!isHtmlElement(node, GUMBO_TAG_A) && !isHtmlElement(node, GUMBO_TAG_AREA))
            return;
        if (const char* href = attribute(node, "href"))
            if (const auto resolved = resolveReference(base, href))
                links.append(*resolved);
    });
    return links;
}

std::optional<QList<QUrl>> pageLinks(QByteArrayView body, const QUrl& pageUrl,
                                     QByteArrayView contentType) {
    const std::unique_ptr<HtmlDocument> document = HtmlDocument::parse(body, contentType);
    // A page without links gives an empty list instead, so callers can tell the two apart.
    if (!document)
        return std::nullopt;
    return documentLinks(*document, pageUrl);
}

} // namespace verify
