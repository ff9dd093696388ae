// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A loaded post page's comment items (WordPressEntries.h) and, where it has some, what it
// says of the post's other comment pages (CommentPages.h), read in one script run: one
// round trip to the page instead of two, and no task of the page between the two looks.
//
//   capture.load(address);
//   const capture::CommentsOfPage read =
//       capture::readCommentsOfPage(capture, capture::CommentSteps::All, true);
//   // read.entries as readCommentEntries() gives it; read.pageLinks as
//   // readCommentPageLinks() would give it, when read.entries.classic is false
#pragma once

#include "capture/CommentPages.h"
#include "capture/WordPressEntries.h"

namespace capture {

class PageCapture;

struct CommentsOfPage {
    CommentEntries entries;
    CommentPageLinks pageLinks; // read only withPageLinks and with comment items
};

// Runs entries.js and, withPageLinks and when it finds comment items, commentpages.js
// after it, on the document of capture's last load(), within what is left of its bound.
// Throws CaptureError as each of the two readings does (TimeoutError when the bound runs
// out).
CommentsOfPage readCommentsOfPage(PageCapture& capture, CommentSteps steps, bool withPageLinks);

} // namespace capture
