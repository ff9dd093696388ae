// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/PageText.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>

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

} // namespace verify
