// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The address of a post's comment page N, as WordPress writes it: .../comment-page-N/ with
// pretty permalinks, ?cpage=N with plain ones; and the number an address names.
//
//   gather::commentPageAddress(QUrl("http://b.example/2009/04/post/"), 3, Form::Path)
//   // http://b.example/2009/04/post/comment-page-3/
//   gather::commentPageAddress(QUrl("http://b.example/?p=12"), 3, Form::Unknown)
//   // http://b.example/?p=12&cpage=3
#pragma once

#include "capture/CommentPages.h"

#include <QUrl>

namespace gather {

// The comment-page number the address names (its path's comment-page-N, its query's
// cpage=N), or 0.
int commentPageNumber(const QUrl& address);

// The post's address with its number set to `number` (0: none, the default page), in the
// form the post's own links write it. Without one known: the query form for a plain
// permalink (?p=, ?page_id=, or no path), the path form otherwise. No fragment.
QUrl commentPageAddress(const QUrl& post, int number, capture::PageNumberForm form);

} // namespace gather
