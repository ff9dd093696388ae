// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/HtmlDocument.h"

#include "verify/PageText.h"

#include <vector>

namespace verify {

// What the URL parser ignores around and inside an href (HTML's "valid URL" rules).
QString referenceText(const char* value) {
    QString href = QString::fromUtf8(value);
    qsizetype begin = 0;
    qsizetype end = href.size();
    // Control characters count as blank too, not just the space. Testing begin < end keeps a value
    // of nothing but blanks in range and leaves it empty.
    while (begin < end && href.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && href.at(end - 1).unicode() <= 0x20)
        --end;
    href = href.mid(begin, end - begin);
    // Unlike the trim above, this works inside the address: " /a\n/b c " ends as "/a/b c", its
    // inner space kept.
    href.remove(QChar(u'\t'));
    href.remove(QChar(u'\n'));
    href.remove(QChar(u'\r'));
    return href;
}

std::optional<QUrl> resolveReference(const QUrl& base, const char* value) {
    const QString href = referenceText(value);
    if (href.isEmpty()) // the document itself
        return base.adjusted(QUrl::RemoveFragment);
    const QUrl relative(href, QUrl::TolerantMode);
    if (!relative.isValid())
        return std::nullopt;
    const QUrl resolved = base.resolved(relative);
    // A relative base gives a relative result even for a valid href, so the result is tested as
    // well.
    if (!resolved.isValid() || resolved.isRelative())
        return std::nullopt;
    return resolved;
}

bool isHtmlElement(const GumboNode* node, GumboTag tag) {
    // The type test must come first: v is a union, and v.element holds data for these two node
    // types alone. The namespace test keeps out an SVG A, which has the same tag.
    return (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) &&
           node->v.element.tag == tag && node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

const char* attribute(const GumboNode* node, const char* name) {
    // Reads v.element unchecked, so the node must be an element or template, never a comment. The
    // value belongs to the tree; an attribute present but empty gives "", not null.
    const GumboAttribute* found = gumbo_get_attribute(&node->v.element.attributes, name);
    return found ? found->value : nullptr;
}

std::unique_ptr<HtmlDocument> HtmlDocument::parse(QByteArrayView body, QByteArrayView contentType) {
    // Counted on the raw bytes, so a refused page is neither decoded nor parsed.
    if (nestingCost(body) > kNestingBudget)
        return nullptr;
    return parseText(decodePage(body, contentType).toUtf8());
}

std::unique_ptr<HtmlDocument> HtmlDocument::parseText(QByteArray utf8) {
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the parse errors are of no use here, and cost memory
    GumboOutput* output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    if (!output)
        return nullptr;
    // Moving the array hands over its buffer without copying the bytes, so the nodes' pointers
    // into it stay good.
    return std::unique_ptr<HtmlDocument>(new HtmlDocument(std::move(utf8), output));
}

HtmlDocument::~HtmlDocument() {
    // parseText changed only max_errors in its copy, so the default options carry the same
    // deallocator.
    gumbo_destroy_output(&kGumboDefaultOptions, output_);
}

void HtmlDocument::forEachNode(const std::function<void(const GumboNode*)>& visit) const {
    // Without recursion: a page can nest deeply.
    std::vector<const GumboNode*> stack{output_->document};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        const GumboVector* children = nullptr;
        if (node->type == GUMBO_NODE_DOCUMENT) {
            children = &node->v.document.children;
        } else if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) {
            visit(node);
            children = &node->v.element.children;
        } else if (node->type == GUMBO_NODE_COMMENT) {
            visit(node);
        }
        // Pushed last to first, so the first child is popped next: for children A and B, A's whole
        // subtree is visited before B.
        if (children)
            for (unsigned int i = children->length; i > 0; --i)
                stack.push_back(static_cast<const GumboNode*>(children->data[i - 1]));
    }
}

QUrl HtmlDocument::base(const QUrl& pageUrl) const {
    // The first BASE element with an href decides, wherever it stands.
    std::optional<QUrl> base;
    forEachNode([&](const GumboNode* node) {
        if (base || !isHtmlElement(node, GUMBO_TAG_BASE))
            return;
        if (const char* href = attribute(node, "href")) {
            const auto resolved = resolveReference(pageUrl, href);
            // An href that does not resolve still settles the matter with pageUrl; left unset, a
            // later BASE would be taken.
            base = resolved ? *resolved : pageUrl;
        }
    });
    return base.value_or(pageUrl);
}

} // namespace verify
