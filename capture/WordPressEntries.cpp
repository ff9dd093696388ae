// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/WordPressEntries.h"

#include "capture/CaptureError.h"
#include "capture/CaptureScript.h"
#include "capture/PageCapture.h"

#include "texts/CaptureMessages.h"

#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace capture {
namespace {

[[noreturn]] void notRead() {
    throw CaptureError(lintwick::capture_messages::entriesNotRead());
}

const QVariant& field(const QVariantMap& map, const QString& name, QMetaType::Type type) {
    const auto found = map.constFind(name);
    if (found == map.constEnd() || found->typeId() != type)
        notRead();
    return *found;
}

std::optional<CommentKind> kindNamed(const QString& name) {
    if (name == QLatin1String("trackback"))
        return CommentKind::Trackback;
    if (name == QLatin1String("pingback"))
        return CommentKind::Pingback;
    if (name == QLatin1String("ping"))
        return CommentKind::Ping;
    if (name == QLatin1String("comment"))
        return CommentKind::Comment;
    return std::nullopt;
}

bool isNumber(const QString& id) {
    for (const QChar c : id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool isSource(const QString& source) {
    return source.isEmpty() || source.startsWith(QLatin1String("http://")) ||
           source.startsWith(QLatin1String("https://"));
}

// One item of the reply: exactly its three fields, each of its type and values.
CommentItem itemOf(const QVariant& value) {
    if (value.typeId() != QMetaType::QVariantMap)
        notRead();
    const QVariantMap map = value.toMap();
    if (map.size() != 3)
        notRead();
    CommentItem item;
    item.id = field(map, QStringLiteral("id"), QMetaType::QString).toString();
    const std::optional<CommentKind> kind =
        kindNamed(field(map, QStringLiteral("kind"), QMetaType::QString).toString());
    item.source = field(map, QStringLiteral("source"), QMetaType::QString).toString();
    if (!kind || !isNumber(item.id) || !isSource(item.source))
        notRead();
    item.kind = *kind;
    return item;
}

} // namespace

bool isEntry(const CommentItem& item, bool withPingbacks) {
    if (item.source.isEmpty())
        return false;
    switch (item.kind) {
    case CommentKind::Trackback:
    case CommentKind::Ping:
        return true;
    case CommentKind::Pingback:
        return withPingbacks;
    case CommentKind::Comment:
        return false;
    }
    return false;
}

CommentEntries readCommentEntries(PageCapture& capture, CommentSteps steps) {
    static const QString script = captureScript(QStringLiteral("entries.js"));
    const QVariant reply = capture.runScript(script.arg(
        steps == CommentSteps::MarksOnly ? QStringLiteral("true") : QStringLiteral("false")));
    if (reply.typeId() != QMetaType::QVariantMap)
        notRead();
    const QVariantMap map = reply.toMap();
    if (map.size() != 2)
        notRead();
    CommentEntries read;
    read.classic = field(map, QStringLiteral("classic"), QMetaType::Bool).toBool();
    const QVariantList items =
        field(map, QStringLiteral("items"), QMetaType::QVariantList).toList();
    if (read.classic && (!items.isEmpty() || steps == CommentSteps::MarksOnly))
        notRead();
    read.items.reserve(std::size_t(items.size()));
    for (const QVariant& item : items)
        read.items.push_back(itemOf(item));
    return read;
}

} // namespace capture
