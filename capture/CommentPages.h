// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a loaded post page says of the post's other comment pages (commentpages.js, run in
// the isolated world): the comment-page numbers its links to the same post name, the form
// they write them in, its own number, and the count of responses its comments heading
// gives.
//
//   capture.load(address);
//   const capture::CommentPageLinks links = capture::readCommentPageLinks(capture);
//   // links.numbers == {1, 2, 4}, links.current == 3, links.form == PageNumberForm::Path
#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace capture {

class PageCapture;

enum class PageNumberForm {
    Unknown, // no link names a number
    Path,    // .../comment-page-N/
    Query    // ?cpage=N
};

struct CommentPageLinks {
    std::vector<int> numbers; // ascending, without current
    PageNumberForm form = PageNumberForm::Unknown;
    int current = 0;    // 0: the page shows no number of its own
    int responses = -1; // -1: no comments heading gives a count
};

// Runs commentpages.js on the document of capture's last load(), within what is left of its
// bound. Throws CaptureError (TimeoutError when the bound runs out).
CommentPageLinks readCommentPageLinks(PageCapture& capture);

// The same in two halves, for a script that runs commentpages.js among others
// (CommentsOfPage.h): the script's text, and what its reply says (or the CaptureError above).
QString commentPageLinksScript();
CommentPageLinks commentPageLinksOf(const QVariant& reply);

} // namespace capture
