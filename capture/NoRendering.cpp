// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/NoRendering.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

static void initNoRenderingResources() {
    Q_INIT_RESOURCE(capture);
}

namespace capture {

void keepFromRendering(QWebEnginePage* page) {
    initNoRenderingResources();
    QFile file(QStringLiteral(":/capture/no-rendering.js"));
    if (!file.open(QIODevice::ReadOnly))
        return; // (the page is then rendered as usual: slower, the same markup)
    const QString source = QString::fromUtf8(file.readAll());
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
