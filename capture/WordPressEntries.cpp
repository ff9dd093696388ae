// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/WordPressEntries.h"

#include "capture/CaptureError.h"
#include "capture/CaptureScript.h"
#include "capture/PageCapture.h"

#include <QVariantMap>

namespace capture {

QStringList readWordPressEntries(PageCapture& capture, bool withPingbacks) {
    static const QString script = captureScript(QStringLiteral("entries.js"));
    const QVariantMap reply =
        capture
            .runScript(script.arg(withPingbacks ? QStringLiteral("true") : QStringLiteral("false")))
            .toMap();
    if (!reply.contains(QStringLiteral("entries")))
        throw CaptureError(QStringLiteral("The entries of the page could not be read."));
    return reply.value(QStringLiteral("entries")).toStringList();
}

} // namespace capture
