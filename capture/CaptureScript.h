// SPDX-License-Identifier: GPL-3.0-or-later
// The scripts that page capture runs in the isolated world, read from the program's
// resources (capture.qrc). A script that writes addresses says LINTWICK_AS_IRI where it
// takes in the one IRI writer (iri.js), so that the classic markup and the WordPress
// entries write every address the same way.
//
//   const QString serialize = capture::captureScript(QStringLiteral("serialize.js"));
#pragma once

#include <QString>

namespace capture {

// Throws CaptureError when the script is missing.
QString captureScript(const QString& name);

} // namespace capture
