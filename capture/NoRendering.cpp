// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/NoRendering.h"

#include "capture/CaptureScript.h"

#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace capture {

void keepFromRendering(QWebEnginePage* page) {
    const QString source = captureScript(QStringLiteral("no-rendering.js"));
    for (const auto point : {QWebEngineScript::DocumentCreation, QWebEngineScript::DocumentReady}) {
        QWebEngineScript script;
        script.setName(QStringLiteral("lintwick-no-rendering"));
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setInjectionPoint(point);
        script.setRunsOnSubFrames(true);
        script.setSourceCode(source);
        page->scripts().insert(script);
    }
}

} // namespace capture
