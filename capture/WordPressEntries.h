// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trackback entries of a post, read from its comments in the DOM (entries.js, run in
// the isolated world, so the page's scripts cannot change what it sees): the first of the
// default reading's steps that applies (see entries.js), and the link targets it found, in
// page order, as absolute IRIs written like the classic markup writes hrefs.
//
//   capture.load(address);
//   const capture::CommentEntries read = capture::readCommentEntries(
//       capture, capture::CommentSteps::All, /*withPingbacks=*/false);
//   // read.step == 1, read.sources == {"http://source.example/2009/04/on-it/", ...}
//   // read.step == 4: the page has no comment items; its classic markup is to be read
#pragma once

#include <QStringList>

namespace capture {

class PageCapture;

enum class CommentSteps {
    All,      // steps 1 to 4
    MarksOnly // steps 1 and 2: WordPress's comment-type marks
};

struct CommentEntries {
    int step = 1; // 1 to 4, the step that applied
    QStringList sources;
};

// Runs entries.js on the document of capture's last load(), within what is left of its
// bound. Throws CaptureError (TimeoutError when the bound runs out).
CommentEntries readCommentEntries(PageCapture& capture, CommentSteps steps, bool withPingbacks);

} // namespace capture
