// SPDX-License-Identifier: GPL-3.0-or-later
// The trackback entries of a WordPress page, read from its DOM (entries.js, run in the
// isolated world, so the page's scripts cannot change what it sees): the author link of
// every comment item WordPress marks as a trackback (and as a pingback when asked), in
// page order, as absolute IRIs written like the classic markup writes hrefs.
//
//   const QStringList sources = capture::readWordPressEntries(page, /*withPingbacks=*/false);
//   // {"http://source.example/2009/04/on-it/", "http://b\u00fccher.example/..."}
//
// The page must hold the loaded document (after PageCapture::load(), for instance).
#pragma once

#include <QStringList>

#include <chrono>
#include <stdexcept>

class QWebEnginePage;

namespace capture {

// Reading the entries failed (the engine did not answer, or its page process ended).
class EntriesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs entries.js on `page` and waits for its answer, dispatching events but no user input,
// at most `bound`. Throws EntriesError on failure; an empty list means the page has no such
// entry.
QStringList readWordPressEntries(QWebEnginePage* page, bool withPingbacks,
                                 std::chrono::milliseconds bound = std::chrono::seconds(20));

} // namespace capture
