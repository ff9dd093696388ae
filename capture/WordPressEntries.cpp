// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/WordPressEntries.h"

#include "capture/CaptureError.h"
#include "capture/CaptureScript.h"
#include "capture/PageCapture.h"

#include "texts/CaptureMessages.h"

#include <QVariantMap>

namespace capture {

CommentEntries readCommentEntries(PageCapture& capture, CommentSteps steps, bool withPingbacks) {
    static const QString script = captureScript(QStringLiteral("entries.js"));
    const QVariantMap reply =
        capture
            .runScript(script.arg(steps == CommentSteps::All ? QStringLiteral("auto")
                                                             : QStringLiteral("wordpress"),
                                  withPingbacks ? QStringLiteral("true") : QStringLiteral("false")))
            .toMap();
    bool known = false;
    const int step = reply.value(QStringLiteral("step")).toInt(&known);
    if (!known || step < 1 || step > 4 || !reply.contains(QStringLiteral("entries")))
        throw CaptureError(lintwick::capture_messages::entriesNotRead());
    return {step, reply.value(QStringLiteral("entries")).toStringList()};
}

} // namespace capture
