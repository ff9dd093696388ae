// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/CaptureScript.h"

#include "capture/CaptureError.h"
#include "capture/ClassicMarkup.h"

#include "texts/CaptureMessages.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScriptCollection>

// The one place that opens the program's resources of page capture.
static void initCaptureScripts() {
    // The macro declares an external function, so it must be expanded outside every namespace,
    // which is why this helper stands at global scope.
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

// Splices iri.js in by plain text replacement, and reads it only if the script holds the marker.
// The inserted text is not searched for the marker again.
QString captureScript(const QString& name) {
    QString script = readScript(name);
    static const QLatin1StringView kIriPlace("LINTWICK_AS_IRI");
    if (script.contains(kIriPlace))
        script.replace(kIriPlace, readScript(QStringLiteral("iri.js")));
    return script;
}

void runOnEveryDocument(QWebEnginePage* page, const QString& name, quint32 world,
                        QWebEngineScript::InjectionPoint point) {
    QWebEngineScript script;
    script.setName(QStringLiteral("lintwick-") + name);
    script.setWorldId(world);
    script.setInjectionPoint(point);
    // Qt leaves this off by default, and the script would then run in the main frame only.
    script.setRunsOnSubFrames(true);
    script.setSourceCode(captureScript(name));
    page->scripts().insert(script);
}

QString serializerScript(quint64 document, bool scripting, bool engineParts,
                         qint64 limitCharacters) {
    // Read and expanded once per process. If captureScript() throws, the static stays
    // uninitialised and the next call tries again.
    static const QString script = captureScript(QStringLiteral("serialize.js"));
    // The flags go into the source as JavaScript literals, so they need these exact lower-case
    // words.
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    // One arg() call: the script's own text is never read for placeholders a second time.
    return script.arg(QString::number(document), flag(scripting), flag(engineParts),
                      blockElementNames(), QString::number(limitCharacters));
}

} // namespace capture
