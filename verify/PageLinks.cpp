#include "verify/PageLinks.h"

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
    const QUrl relative(cleanHref(value), QUrl::TolerantMode);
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

} // namespace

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

QList<QUrl> pageLinks(QByteArrayView body, const QUrl& pageUrl, QByteArrayView contentType) {
    const QByteArray utf8 = decodePage(body, contentType).toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = 0; // the parse errors are of no use here, and cost memory
    const std::unique_ptr<GumboOutput, OutputDeleter> output(
        gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size())));
    if (!output)
        return {};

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
