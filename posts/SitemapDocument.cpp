// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/SitemapDocument.h"

#include "posts/PostsError.h"

#include "fetch/WebAddress.h"
#include "texts/PostsMessages.h"
#include "texts/ShownText.h"

#include <QXmlStreamReader>

namespace posts {

namespace {

// Outside text quoted in an error: at most this many characters of it.
constexpr qsizetype kShownCharacters = 200;

// The cut comes before the cleaning for display, so a long name or address cannot flood the
// one-line error: 250 characters become the first 200 and "...".
std::string shown(const QString& text) {
    const QString part =
        text.size() > kShownCharacters ? text.left(kShownCharacters) + QStringLiteral("...") : text;
    return lintwick::shownText(part.toStdString());
}

} // namespace

// Walks the XML tokens with depth as the nesting level: the root is 1, an entry 2, its loc 3.
// Repeated locations are kept, and any failure throws, so no partial document comes back.
SitemapDocument parseSitemap(const QByteArray& body, const QUrl& source) {
    namespace messages = lintwick::posts_messages;
    const std::string address = source.toString().toStdString();
    const auto fail = [](const std::string& message) { throw PostsError(message); };
    // Checked before parsing, since the XML reader would only call these bytes not well-formed.
    if (body.startsWith("\x1f\x8b"))
        fail(messages::sitemapGzipped(address));

    SitemapDocument document;
    QXmlStreamReader xml(body);
    QString entryName; // "url" or "sitemap"
    QString rootNamespace;
    int depth = 0;
    // Set only by an entry in the root's namespace, so a loc at depth 3 under any other element is
    // ignored.
    bool inEntry = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            fail(messages::sitemapDoctype(address, xml.lineNumber()));
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                // Copied, because the reader's view of it lasts only until the next token.
                rootNamespace = xml.namespaceUri().toString();
                if (xml.name() == u"urlset") {
                    document.kind = SitemapKind::Pages;
                    entryName = QStringLiteral("url");
                } else if (xml.name() == u"sitemapindex") {
                    document.kind = SitemapKind::Index;
                    entryName = QStringLiteral("sitemap");
                } else {
                    fail(messages::notASitemap(address, shown(xml.name().toString())));
                }
            } else if (xml.namespaceUri() != rootNamespace) {
                // An extension's element: passed over with all it holds.
            } else if (depth == 2 && xml.name() == entryName) {
                inEntry = true;
            } else if (depth == 3 && inEntry && xml.name() == u"loc") {
                const qint64 line = xml.lineNumber();
                const QString text = xml.readElementText().trimmed();
                --depth; // readElementText() read the end tag too
                // This leaves only the switch. After an error atEnd() is true, so the loop stops
                // and the check below it reports, for example, a loc with a child element.
                if (xml.hasError())
                    break;
                const QUrl location(text, QUrl::TolerantMode);
                if (!fetch::isWebAddress(location))
                    fail(messages::locNotWebAddress(address, line, shown(text)));
                document.locations.push_back(location);
            }
            break;
        case QXmlStreamReader::EndElement:
            if (--depth == 1)
                inEntry = false;
            break;
        default:
            break;
        }
    }
    // An empty body fails here too, as a premature end, so a returned document had one of the two
    // roots.
    if (xml.hasError())
        fail(messages::sitemapNotWellFormed(address, xml.lineNumber(), shown(xml.errorString())));
    return document;
}

} // namespace posts
