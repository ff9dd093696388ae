// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The comment items of a post's page, read from its DOM (entries.js, run in the isolated
// world, so the page's scripts cannot change what it sees): every item in document order,
// each judged on its own evidence (WordPress's comment-type marks; the words of its own
// header; a list the theme announces as pings; else a comment), with its author link as an
// absolute IRI written like the classic markup writes hrefs.
//
//   capture.load(address);
//   const capture::CommentEntries read =
//       capture::readCommentEntries(capture, capture::CommentSteps::All);
//   // read.classic: the page has no comment items; its classic markup is to be read
//   for (const capture::CommentItem& item : read.items)
//       if (capture::isEntry(item, /*withPingbacks=*/false))
//           ... item.source, e.g. "http://source.example/2009/04/on-it/"
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace capture {

class PageCapture;

enum class CommentSteps {
    All,      // every kind of evidence, and the classic rule on a page without items
    MarksOnly // WordPress's comment-type marks alone
};

enum class CommentKind { Trackback, Pingback, Ping /* kind untold: always an entry */, Comment };

struct CommentItem {
    QString id; // the comment number ("" for a ping item without a comment id)
    CommentKind kind = CommentKind::Comment;
    QString source; // the author link as an absolute IRI; empty when none or not http(s)
};

struct CommentEntries {
    bool classic = false;           // no comment items at all: the classic rule reads the page
    std::vector<CommentItem> items; // every comment item, in document order, each once
};

// Whether an item is a trackback entry of the post: Trackback and Ping always, Pingback only
// withPingbacks, and only with a source.
bool isEntry(const CommentItem& item, bool withPingbacks);

// Runs entries.js on the document of capture's last load(), within what is left of its
// bound. Throws CaptureError (TimeoutError when the bound runs out); a reply not of the
// script's shape throws CaptureError with entriesNotRead().
CommentEntries readCommentEntries(PageCapture& capture, CommentSteps steps);

// The same in two halves, for a script that runs entries.js among others (CommentsOfPage.h):
// the script's text for steps, and what its reply says (or the CaptureError above).
QString commentEntriesScript(CommentSteps steps);
CommentEntries commentEntriesOf(const QVariant& reply, CommentSteps steps);

} // namespace capture
