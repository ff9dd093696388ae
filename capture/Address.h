// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The address a user typed, read into the address the engine is to load, or a clear
// error at once:
//
//   capture::readAddress("example.org/2006/06/a-post/")  // http://example.org/2006/06/a-post/
//   capture::readAddress("http://exa mple.com/")         // throws: "..." is not a valid address.
//   capture::readAddress("javascript:alert(1)")          // throws: not a page address
//
// An address with a scheme is read as written: its server and port strictly (a bad host
// name, an unclosed "[", a port out of range are errors, never a guess), the rest as a
// browser reads it (a space in the path is sent as %20). An address without a scheme
// ("example.org/a/", "127.0.0.1:8080/", "localhost:80") is read as a browser's address
// bar reads it. Only addresses of pages are loaded: http and https with a server, file
// and data; every other scheme the engine knows (about:, javascript:, chrome:, qrc:,
// view-source:, blob:, ...) shows the program's or the engine's insides, runs script in the
// page held, or loads nothing, and is refused.
#pragma once

#include "capture/CaptureError.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <string>
#include <vector>

namespace capture {

// The schemes readAddress() accepts, in the order its message names them.
const QStringList& loadableSchemes();
// The same, as the messages name them.
const std::vector<std::string>& loadableSchemeNames();

// The address to load for what the user typed (surrounding white space is ignored).
// Throws CaptureError: nothing typed, an invalid address, a scheme that is refused, an
// http or https address without a server.
QUrl readAddress(const QString& typed);

} // namespace capture
