// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The scripts that page capture runs in the isolated world, read from the program's
// resources (capture.qrc). A script that writes addresses says LINTWICK_AS_IRI where it
// takes in the one IRI writer (iri.js), so that the classic markup and the WordPress
// entries write every address the same way.
//
//   const QString serialize = capture::captureScript(QStringLiteral("serialize.js"));
#pragma once

#include <QString>
#include <QWebEngineScript>
#include <QtGlobal>

class QWebEnginePage;

namespace capture {

// Throws CaptureError when the script is missing.
QString captureScript(const QString& name);

// The script of that name run in the given world at the given point of every document the
// page loads, frames too.
void runOnEveryDocument(QWebEnginePage* page, const QString& name, quint32 world,
                        QWebEngineScript::InjectionPoint point);

// serialize.js, ready to run on the document of the given stamp: whether the page's
// scripts run, whether parts may be taken from the engine's own serialization (false only
// in tests), and the most characters of markup it hands over.
QString serializerScript(quint64 document, bool scripting, bool engineParts,
                         qint64 limitCharacters);

} // namespace capture
