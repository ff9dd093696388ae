// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/PageLinks.h"

#include <QHash>
#include <QStringDecoder>

#include <gumbo.h>

#include <memory>
#include <optional>
#include <vector>

namespace verify {

namespace {

// The charset parameter of a Content-Type header value, without quotes; empty if none.
QByteArray charsetOf(QByteArrayView contentType) {
    const QList<QByteArray> parts = contentType.toByteArray().split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts.at(i).trimmed();
        const qsizetype equals = part.indexOf('=');
        if (equals < 0 || part.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

bool hasByteOrderMark(QByteArrayView body) {
    return body.startsWith("\xEF\xBB\xBF") || body.startsWith("\xFF\xFE") ||
           body.startsWith("\xFE\xFF");
}

// What the URL parser ignores around and inside an href (HTML's "valid URL" rules).
QString cleanHref(const char* value) {
    QString href = QString::fromUtf8(value);
    qsizetype begin = 0;
    qsizetype end = href.size();
    while (begin < end && href.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && href.at(end - 1).unicode() <= 0x20)
        --end;
    href = href.mid(begin, end - begin);
    href.remove(QChar(u'\t'));
    href.remove(QChar(u'\n'));
    href.remove(QChar(u'\r'));
    return href;
}

std::optional<QUrl> resolve(const QUrl& base, const char* value) {
    const QString href = cleanHref(value);
    if (href.isEmpty()) // the document itself
        return base.adjusted(QUrl::RemoveFragment);
    const QUrl relative(href, QUrl::TolerantMode);
    if (!relative.isValid())
        return std::nullopt;
    const QUrl resolved = base.resolved(relative);
    if (!resolved.isValid() || resolved.isRelative())
        return std::nullopt;
    return resolved;
}

struct OutputDeleter {
    void operator()(GumboOutput* output) const {
        gumbo_destroy_output(&kGumboDefaultOptions, output);
    }
};

bool isHtmlElement(const GumboNode* node, GumboTag tag) {
    return (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE) &&
           node->v.element.tag == tag && node->v.element.tag_namespace == GUMBO_NAMESPACE_HTML;
}

// Elements in document order, without recursion (a page can nest deeply).
template <typename Visit> void forEachElement(const GumboNode* root, Visit visit) {
    std::vector<const GumboNode*> stack{root};
    while (!stack.empty()) {
        const GumboNode* node = stack.back();
        stack.pop_back();
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            continue;
        visit(node);
        const GumboVector& children = node->v.element.children;
        for (unsigned int i = children.length; i > 0; --i)
            stack.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
    }
}

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Elements that never hold others, or whose end tag the parser implies: they add no depth
// that lasts.
bool addsNoDepth(QByteArrayView name) {
    static const QByteArrayView kNames[] = {
        "area", "base", "br",    "col",    "embed",    "hr",       "img",      "input",
        "link", "meta", "param", "source", "track",    "wbr",      "p",        "li",
        "dt",   "dd",   "tr",    "td",     "th",       "option",   "optgroup", "rb",
        "rt",   "rp",   "tbody", "thead",  "tfoot",    "colgroup", "caption",  "html",
        "head", "body", "frame", "keygen", "basefont", "bgsound"};
    for (QByteArrayView known : kNames)
        if (name == known)
            return true;
    return false;
}

} // namespace

quint64 nestingCost(QByteArrayView body) {
    // For each start tag, how many elements are open (a rough count from the tags alone:
    // an end tag closes one element of its name, if one is open). Void elements and those
    // with implied end tags do not count.
    QHash<QByteArray, quint64> open;
    quint64 depth = 0;
    quint64 cost = 0;
    const qsizetype size = body.size();
    for (qsizetype i = body.indexOf('<'); i >= 0 && i + 1 < size; i = body.indexOf('<', i + 1)) {
        qsizetype start = i + 1;
        const bool end = body.at(start) == '/';
        if (end)
            ++start;
        if (start >= size || !isAsciiLetter(body.at(start)))
            continue;
        qsizetype stop = start;
        while (stop < size && stop - start < 16 && body.at(stop) != '>' && body.at(stop) != '/' &&
               static_cast<unsigned char>(body.at(stop)) > ' ')
            ++stop;
        const QByteArray name = body.sliced(start, stop - start).toByteArray().toLower();
        if (addsNoDepth(name))
            continue;
        if (end) {
            auto it = open.find(name);
            if (it != open.end() && it.value() > 0) {
                --it.value();
                --depth;
            }
            continue;
        }
        cost += depth;
        ++open[name];
        ++depth;
    }
    return cost;
}

QString decodePage(QByteArrayView body, QByteArrayView contentType) {
    if (hasByteOrderMark(body)) {
        if (const auto encoding = QStringConverter::encodingForData(body)) {
            QStringDecoder decoder(*encoding);
            return decoder.decode(body); // the decoder drops the mark itself
        }
    }
    const QByteArray charset = charsetOf(contentType);
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    // A <meta> charset near the start, else UTF-8.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    if (decoder.isValid())
        return decoder.decode(body);
    return QString::fromUtf8(body);
}

std::optional<QList<QUrl>> pageLinks(QByteArrayView body, const QUrl& pageUrl,
                                     QByteArrayView contentType) {
    if (nestingCost(body) > kNestingBudget)
        return std::nullopt;
    const QByteArray utf8 = decodePage(body, contentType).toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the parse errors are of no use here, and cost memory
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size())));
    if (!output)
        return std::nullopt;

    // The first BASE element with an href decides, wherever it stands.
    QUrl base = pageUrl;
    bool baseFound = false;
    forEachElement(output->root, [&](const GumboNode* node) {
        if (baseFound || !isHtmlElement(node, GUMBO_TAG_BASE))
            return;
        if (const GumboAttribute* href = gumbo_get_attribute(&node->v.element.attributes, "href")) {
            baseFound = true;
            if (const auto resolved = resolve(pageUrl, href->value))
                base = *resolved;
        }
    });

    QList<QUrl> links;
    forEachElement(output->root, [&](const GumboNode* node) {
        if (!isHtmlElement(node, GUMBO_TAG_A) && !isHtmlElement(node, GUMBO_TAG_AREA))
            return;
        if (const GumboAttribute* href = gumbo_get_attribute(&node->v.element.attributes, "href"))
            if (const auto resolved = resolve(base, href->value))
                links.append(*resolved);
    });
    return links;
}

} // namespace verify
