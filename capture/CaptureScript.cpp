// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CaptureScript.h"

#include "capture/CaptureError.h"

#include "texts/CaptureMessages.h"

#include <QFile>

// The one place that opens the program's resources of page capture.
static void initCaptureScripts() {
    Q_INIT_RESOURCE(capture);
}

namespace capture {
namespace {

QString readScript(const QString& name) {
    initCaptureScripts();
    QFile file(QStringLiteral(":/capture/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw CaptureError(lintwick::capture_messages::scriptMissing(name.toStdString()));
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString captureScript(const QString& name) {
    QString script = readScript(name);
    static const QLatin1StringView kIriPlace("LINTWICK_AS_IRI");
    if (script.contains(kIriPlace))
        script.replace(kIriPlace, readScript(QStringLiteral("iri.js")));
    return script;
}

} // namespace capture
