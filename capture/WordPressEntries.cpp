// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/WordPressEntries.h"

#include "capture/CaptureError.h"
#include "capture/CaptureScript.h"
#include "capture/PageCapture.h"

#include "texts/CaptureMessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace capture {
namespace {

// Every check of the reply's shape ends here. Since it never returns, the code after a failed
// check can rely on what was checked, as itemOf does when it dereferences kind.
[[noreturn]] void notRead() {
    throw CaptureError(lintwick::capture_messages::entriesNotRead());
}

// A missing name gives an Undefined value, whose type matches neither type asked for here, so an
// absent field and one of the wrong type fail alike.
QJsonValue field(const QJsonObject& object, QLatin1StringView name, QJsonValue::Type type) {
    const QJsonValue value = object.value(name);
    if (value.type() != type)
        notRead();
    return value;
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

// Only ASCII digits count, and an empty id passes because the loop never runs: a ping item may
// have no comment id.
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

// One item of the reply: exactly its three fields (id, kind, source), each a string of
// its values.
CommentItem itemOf(const QJsonValue& value) {
    const QJsonArray fields = value.toArray();
    if (!value.isArray() || fields.size() != 3)
        notRead();
    for (const QJsonValue& text : fields)
        if (!text.isString())
            notRead();
    CommentItem item;
    item.id = fields[0].toString();
    const std::optional<CommentKind> kind = kindNamed(fields[1].toString());
    item.source = fields[2].toString();
    // kind must be tested before it is dereferenced below; an unknown word leaves it empty.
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
    // Reached only by a value outside the enumerators. With no default in the switch, a compiler
    // can warn when a new kind is not handled.
    return false;
}

QString commentEntriesScript(CommentSteps steps) {
    // Kept from the first call on. arg() returns a new string, so the kept text still has its
    // place marker for the next call, whatever steps that one asks for.
    static const QString script = captureScript(QStringLiteral("entries.js"));
    return script.arg(steps == CommentSteps::MarksOnly ? QStringLiteral("true")
                                                       : QStringLiteral("false"));
}

CommentEntries readCommentEntries(PageCapture& capture, CommentSteps steps) {
    return commentEntriesOf(capture.runScript(commentEntriesScript(steps)), steps);
}

CommentEntries commentEntriesOf(const QVariant& reply, CommentSteps steps) {
    if (reply.typeId() != QMetaType::QString)
        notRead();
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(reply.toString().toUtf8(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        notRead();
    const QJsonObject object = document.object();
    // Together with the two field() calls below, a size of two means exactly "classic" and
    // "items", with nothing extra.
    if (object.size() != 2)
        notRead();
    CommentEntries read;
    read.classic = field(object, QLatin1StringView("classic"), QJsonValue::Bool).toBool();
    const QJsonArray items = field(object, QLatin1StringView("items"), QJsonValue::Array).toArray();
    // A classic page has no items, and the classic rule belongs to CommentSteps::All alone. So
    // classic with an empty list is accepted for All and refused for MarksOnly.
    if (read.classic && (!items.isEmpty() || steps == CommentSteps::MarksOnly))
        notRead();
    read.items.reserve(std::size_t(items.size()));
    // One malformed item throws and so fails the whole reply; a caller never gets a partial list.
    for (const QJsonValue& item : items)
        read.items.push_back(itemOf(item));
    return read;
}

} // namespace capture
