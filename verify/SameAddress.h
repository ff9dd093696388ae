// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How addresses are compared while verifying trackback sources: whether a link on a source
// page leads to the post. Whether two sources are the same address (fetched once) is
// fetch::requestKey's (fetch/WebAddress.h).
//
//   verify::linksToPost(QUrl("HTTP://www.Blog.example:80/a-post#comments"),
//                       QUrl("http://blog.example/a-post/"));               // true
#pragma once

#include <QString>
#include <QUrl>

namespace verify {

// The form in which a link and the post's address are compared: scheme and host in lower
// case (QUrl does that), one leading "www." label of the host dropped, the scheme's default
// port made explicit, the user information and the fragment dropped, one trailing "/" of
// the path dropped (an empty path is "/"), path and query percent-encoded as UTF-8.
// The scheme itself counts: http and https addresses differ. Empty for an invalid or
// relative address.
//
// "www." is dropped because a blog answers under both names, sending one to the other,
// and sources link to either: http://www.blog.example/a-post/ is the post of
// http://blog.example/a-post/. No other label is dropped.
QString comparisonKey(const QUrl& address);

// True when `link` and `post` have the same comparison key (and it is not empty).
bool linksToPost(const QUrl& link, const QUrl& post);

} // namespace verify
