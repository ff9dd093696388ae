// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/TrackbackEndpoint.h"

#include "verify/HtmlDocument.h"
#include "verify/SameAddress.h"

#include "fetch/WebAddress.h"
#include "texts/EndpointMessages.h"
#include "texts/SourceMessages.h"
#include "trackbacks/LineList.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/PrintableAddress.h"

#include <QList>
#include <QUrlQuery>

#include <algorithm>
#include <optional>

namespace verify {

namespace {

namespace messages = lintwick::endpoint_messages;

// One RDF description of the page, its attributes as they stand (null when absent).
struct Description {
    std::optional<QByteArray> about;
    std::optional<QByteArray> identifier;
    std::optional<QByteArray> ping;
};

// What the page says of itself, gathered in one walk.
struct PageFacts {
    QList<Description> descriptions; // those with a trackback:ping, in document order
    bool showsWordPress = false;
    std::optional<QUrl> pingback; // the first pingback link, resolved
};

std::optional<QByteArray> attributeBytes(const GumboNode* node, const char* name) {
    if (const char* value = attribute(node, name))
        return QByteArray(value);
    return std::nullopt;
}

// An element the parser does not know keeps its name only in its start tag as written
// ("<rdf:Description …"); one it made itself has none.
bool isRdfDescription(const GumboNode* node) {
    if (node->type != GUMBO_NODE_ELEMENT || node->v.element.tag != GUMBO_TAG_UNKNOWN)
        return false;
    const GumboStringPiece& tag = node->v.element.original_tag;
    constexpr QLatin1StringView kName("rdf:description");
    if (tag.length < size_t(kName.size()) + 2 || tag.data[0] != '<')
        return false;
    const QLatin1StringView written(tag.data + 1, qsizetype(tag.length) - 1);
    if (!written.startsWith(kName, Qt::CaseInsensitive))
        return false;
    const char after = written.at(kName.size()).toLatin1();
    return after == '>' || after == '/' || static_cast<unsigned char>(after) <= ' ';
}

void addDescription(const GumboNode* node, QList<Description>& descriptions) {
    Description description{attributeBytes(node, "rdf:about"),
                            attributeBytes(node, "dc:identifier"),
                            attributeBytes(node, "trackback:ping")};
    if (description.ping)
        descriptions.append(std::move(description));
}

// The space-separated words of a rel attribute, in ASCII lower case.
QList<QByteArray> relWords(const GumboNode* node) {
    const char* rel = attribute(node, "rel");
    return rel ? QByteArray(rel).toLower().simplified().split(' ') : QList<QByteArray>{};
}

bool namesWordPress(const char* generator) {
    const QByteArray content = QByteArray(generator).trimmed();
    return content.size() >= 9 && content.first(9).compare("wordpress", Qt::CaseInsensitive) == 0 &&
           (content.size() == 9 || content.at(9) == ' ');
}

PageFacts readFacts(const HtmlDocument& document, const QUrl& pageUrl) {
    PageFacts facts;
    const QUrl base = document.base(pageUrl);
    document.forEachNode([&](const GumboNode* node) {
        if (node->type == GUMBO_NODE_COMMENT) {
            // A theme prints its RDF inside a comment; only such a comment is parsed.
            const char* text = node->v.text.text;
            if (!QLatin1StringView(text).contains(QLatin1StringView("rdf:description"),
                                                  Qt::CaseInsensitive))
                return;
            if (const auto inner = HtmlDocument::parseText(QByteArray(text)))
                inner->forEachNode([&](const GumboNode* innerNode) {
                    if (isRdfDescription(innerNode))
                        addDescription(innerNode, facts.descriptions);
                });
            return;
        }
        if (isRdfDescription(node))
            return addDescription(node, facts.descriptions);
        if (isHtmlElement(node, GUMBO_TAG_LINK)) {
            const QList<QByteArray> words = relWords(node);
            if (words.contains("https://api.w.org/"))
                facts.showsWordPress = true;
            if (words.contains("pingback")) {
                facts.showsWordPress = true;
                if (const char* href = attribute(node, "href"); href && !facts.pingback)
                    facts.pingback = resolveReference(base, href);
            }
        } else if (isHtmlElement(node, GUMBO_TAG_META)) {
            const char* name = attribute(node, "name");
            const char* content = attribute(node, "content");
            if (name && content &&
                QByteArrayView(name).compare("generator", Qt::CaseInsensitive) == 0 &&
                namesWordPress(content))
                facts.showsWordPress = true;
        }
    });
    return facts;
}

// The host as sites are told apart here: ASCII (punycode), lower case, one leading "www."
// dropped.
QString siteHost(const QUrl& url) {
    QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.startsWith(u"www.") && host.size() > 4)
        host.remove(0, 4);
    return host;
}

bool onSourceSite(const QUrl& url, const QUrl& given, const QUrl& final) {
    const QString host = siteHost(url);
    return !host.isEmpty() && (host == siteHost(given) || host == siteHost(final));
}

// Control characters (C0, DEL, C1), or U+FFFD: what the parser and the decoder leave of
// most control characters and of bytes that are no character. No address holds either.
bool holdsControls(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) ||
            c == QChar::ReplacementCharacter)
            return true;
    return false;
}

// An address as it is written, or why it is not taken.
struct Written {
    std::string address; // empty when refused
    std::string refused;
};

Written refusedBecause(std::string why) {
    return {{}, std::move(why)};
}

// An address found or made, as it is written: fully encoded, then the rule's safety.
Written writtenAddress(const QUrl& url) {
    std::string address;
    trackbacks::appendPrintable(address, url.toString(QUrl::FullyEncoded).toStdString());
    if (address.size() > trackbacks::LineList::kReadLimit)
        return refusedBecause(messages::advertisedTooLong(trackbacks::LineList::kReadLimit));
    return {std::move(address), {}};
}

Written takenPing(const QByteArray& ping, const QUrl& given, const QUrl& final) {
    const QString text = referenceText(ping.constData());
    if (holdsControls(text))
        return refusedBecause(messages::advertisedHoldsControls());
    // An empty one would name the page itself, which takes no trackbacks.
    const std::optional<QUrl> resolved =
        text.isEmpty() ? std::nullopt : resolveReference(final, ping.constData());
    if (!resolved)
        return refusedBecause(messages::advertisedNotValid());
    if (!fetch::isWebAddress(*resolved))
        return refusedBecause(messages::advertisedNotWeb());
    if (!onSourceSite(*resolved, given, final))
        return refusedBecause(
            messages::advertisedOnAnotherHost(resolved->host(QUrl::FullyEncoded).toStdString()));
    return writtenAddress(resolved->adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment));
}

// Whether the description is for the source: its rdf:about or dc:identifier, resolved
// against the final address (an empty one names the page itself, as in RDF), is the given
// or the final address.
bool describesSource(const Description& description, const QUrl& given, const QUrl& final) {
    const QString givenKey = comparisonKey(given);
    const QString finalKey = comparisonKey(final);
    for (const auto& name : {description.about, description.identifier}) {
        if (!name)
            continue;
        const std::optional<QUrl> resolved = resolveReference(final, name->constData());
        if (!resolved)
            continue;
        const QString key = comparisonKey(*resolved);
        if (!key.isEmpty() && (key == givenKey || key == finalKey))
            return true;
    }
    return false;
}

// N of a plain permalink's ?p=N (one p, a positive decimal number), or nothing.
std::optional<qint64> plainPostNumber(const QUrl& url) {
    if (!fetch::isWebAddress(url) || !url.hasQuery())
        return std::nullopt;
    const QStringList values = QUrlQuery(url).allQueryItemValues(QStringLiteral("p"));
    if (values.size() != 1)
        return std::nullopt;
    const QString& value = values.first();
    if (value.isEmpty() || value.size() > 18)
        return std::nullopt;
    for (const QChar c : value)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 number = value.toLongLong();
    return number > 0 ? std::optional<qint64>(number) : std::nullopt;
}

// WordPress's trackback_url() for post `number` of the blog whose permalink is `permalink`:
// wp-trackback.php?p=N in the blog's own folder, the one its xmlrpc.php stands in when the
// pingback link names it on the source's site, else the permalink's.
QUrl wordPressTrackback(qint64 number, const QUrl& permalink, const PageFacts& facts,
                        const QUrl& given, const QUrl& final) {
    QUrl folder = permalink;
    if (facts.pingback && fetch::isWebAddress(*facts.pingback) &&
        facts.pingback->path().endsWith(u"/xmlrpc.php") &&
        onSourceSite(*facts.pingback, given, final))
        folder = *facts.pingback;
    const QUrl handler =
        folder.resolved(QUrl(QStringLiteral("wp-trackback.php?p=") + QString::number(number)));
    return handler.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

TrackbackEndpoint byRule(const std::string& reason) {
    return {EndpointKind::AddressRule, {}, QString::fromStdString(reason)};
}

} // namespace

const char* endpointKindName(EndpointKind kind) {
    switch (kind) {
    case EndpointKind::Advertised:
        return "advertised";
    case EndpointKind::WordPressPlain:
        return "wordpress";
    case EndpointKind::AddressRule:
        break;
    }
    return "rule";
}

std::string trackbackAddressOf(std::string_view target, const TrackbackEndpoint& endpoint) {
    if (endpoint.kind == EndpointKind::AddressRule)
        return trackbacks::trackbackAddress(target);
    return endpoint.address;
}

TrackbackEndpoint documentEndpoint(const HtmlDocument& document, const QUrl& given,
                                   const QUrl& final) {
    const PageFacts facts = readFacts(document, final);

    std::string refused; // why the page's own advertisement was not taken
    const auto own = std::find_if(
        facts.descriptions.begin(), facts.descriptions.end(),
        [&](const Description& description) { return describesSource(description, given, final); });
    if (own != facts.descriptions.end()) {
        Written taken = takenPing(*own->ping, given, final);
        if (taken.refused.empty())
            return {EndpointKind::Advertised, std::move(taken.address), {}};
        refused = std::move(taken.refused);
    } else if (!facts.descriptions.isEmpty()) {
        refused = messages::advertisedForOtherPages();
    }

    // The page as it stands first: a blog may send a ?p= address on to its pretty permalink.
    const QUrl& permalink = plainPostNumber(final) ? final : given;
    if (const std::optional<qint64> number = plainPostNumber(permalink)) {
        if (!facts.showsWordPress) {
            if (refused.empty())
                refused = messages::plainPermalinkNotWordPress();
        } else {
            Written made =
                writtenAddress(wordPressTrackback(*number, permalink, facts, given, final));
            if (made.refused.empty())
                return {EndpointKind::WordPressPlain, std::move(made.address), {}};
            if (refused.empty())
                refused = std::move(made.refused);
        }
    }
    return byRule(refused.empty() ? messages::nothingAdvertised() : refused);
}

TrackbackEndpoint pageEndpoint(QByteArrayView body, const QUrl& given, const QUrl& final,
                               QByteArrayView contentType) {
    const std::unique_ptr<HtmlDocument> document = HtmlDocument::parse(body, contentType);
    if (!document)
        return notReadEndpoint(QString::fromStdString(lintwick::source_messages::nestsTooDeeply()));
    return documentEndpoint(*document, given, final);
}

TrackbackEndpoint notReadEndpoint(const QString& why) {
    return byRule(messages::pageNotRead(why.toStdString()));
}

} // namespace verify
