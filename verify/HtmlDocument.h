// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fetched page parsed as a browser parses it: the HTML document gumbo (an HTML5 parser)
// builds from the page's bytes in their own encoding, walked in document order. Nothing of
// the page runs. For the readers of a page within verify/ only: it shows gumbo's nodes.
//
//   const auto document = verify::HtmlDocument::parse(body, "text/html");
//   if (!document) ... // not read: it nests too deeply (PageText.h)
//   document->forEachNode([](const GumboNode* node) { ... });
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <gumbo.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace verify {

class HtmlDocument {
public:
    // The page decoded (decodePage) and parsed; nothing when its nesting costs more than
    // kNestingBudget (nestingCost), or the parser gives up.
    static std::unique_ptr<HtmlDocument> parse(QByteArrayView body, QByteArrayView contentType);
    // Text already decoded, as UTF-8, parsed as a whole document, with no budget of its own:
    // for part of a page whose nesting the page's budget counted already.
    static std::unique_ptr<HtmlDocument> parseText(QByteArray utf8);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    // Every element and every comment, in document order (without recursion).
    void forEachNode(const std::function<void(const GumboNode*)>& visit) const;
    // The document's base address: the first BASE element with an href (itself resolved
    // against `pageUrl`), else `pageUrl`.
    QUrl base(const QUrl& pageUrl) const;

private:
    HtmlDocument(QByteArray utf8, GumboOutput* output) : utf8_(std::move(utf8)), output_(output) {}
    // The parser's nodes point into the text they were parsed from (their tags as written).
    QByteArray utf8_;
    GumboOutput* output_;
};

// An element of the HTML namespace with this tag.
bool isHtmlElement(const GumboNode* node, GumboTag tag);
// The value of an element's attribute (names as the parser gives them: lower case), or null.
const char* attribute(const GumboNode* node, const char* name);

// An address as it stands in an attribute, as the URL parser reads it: stripped of
// surrounding white space and of tabs and line breaks within, as browsers do.
QString referenceText(const char* value);
// That address resolved against `base`; an empty one names the document itself (without
// its fragment); one that does not resolve to a valid absolute address gives nothing.
std::optional<QUrl> resolveReference(const QUrl& base, const char* value);

} // namespace verify
