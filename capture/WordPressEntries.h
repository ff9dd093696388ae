// SPDX-License-Identifier: GPL-3.0-or-later
// The trackback entries of a WordPress page, read from its DOM (entries.js, run in the
// isolated world, so the page's scripts cannot change what it sees): the author link of
// every comment item WordPress marks as a trackback (and as a pingback when asked), in
// page order, as absolute IRIs written like the classic markup writes hrefs.
//
//   capture.load(address);
//   const QStringList sources = capture::readWordPressEntries(capture, /*withPingbacks=*/false);
//   // {"http://source.example/2009/04/on-it/", "http://b\u00fccher.example/..."}
#pragma once

#include <QStringList>

namespace capture {

class PageCapture;

// Runs entries.js on the document of capture's last load(), within what is left of its
// bound. Throws CaptureError (TimeoutError when the bound runs out); an empty list means
// the page has no such entry.
QStringList readWordPressEntries(PageCapture& capture, bool withPingbacks);

} // namespace capture
