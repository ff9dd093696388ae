// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The comment items of every comment page of a post, from the typed page the capture has
// loaded: the post's other pages (CommentPagePlan.h says which) are loaded one after
// another in the same capture, within the gather's one bound, and read the same way.
// The items come in the order of the comment pages, first page first, then in document
// order; an item seen on two pages counts once (by its comment id).
//
//   const capture::CommentsOfPage typed =
//       capture::readCommentsOfPage(capture, steps, request.everyCommentPage);
//   const gather::CommentsRead read = gather::readCommentPages(capture, typed, request);
//   // read.items: every page's; read.pages: what each page held, in page order
//
// A page that a link names and that fails to load fails the gather with its own message
// (PageFailed); a page that was only a guess ends the guessing. A cancel of the gather ends
// its later loads as cancelled.
#pragma once

#include "capture/CommentsOfPage.h"
#include "capture/PageCapture.h"
#include "capture/WordPressEntries.h"
#include "gather/Request.h"

#include <QUrl>

#include <vector>

namespace gather {

struct CommentsRead {
    std::vector<capture::CommentItem> items;
    std::vector<PageRead> pages;
    bool capped = false;
};

// typed: the comment items of the typed page the capture holds, read already (not a page
// without comment items), with its comment-page links when request.everyCommentPage is on.
// With request.everyCommentPage off, the typed page alone.
CommentsRead readCommentPages(capture::PageCapture& capture, const capture::CommentsOfPage& typed,
                              const Request& request);

} // namespace gather
