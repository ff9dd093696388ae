// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/NoRendering.h"

#include "capture/CaptureScript.h"

#include <QWebEngineScript>

namespace capture {

// Registers one script at two points of each document's life, because an entry holds a single
// injection point; documents loaded before the call are not covered.
void keepFromRendering(QWebEnginePage* page) {
    for (const auto point : {QWebEngineScript::DocumentCreation, QWebEngineScript::DocumentReady})
        runOnEveryDocument(page, QStringLiteral("no-rendering.js"),
                           QWebEngineScript::ApplicationWorld, point);
}

} // namespace capture
