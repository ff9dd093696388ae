// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A WordPress post whose comments are broken into pages, written as WordPress's walker and
// its comment navigation write them, served on a TestHttpServer: every way themes link the
// pages (Older/Newer, the_comments_navigation(), paginate_comments_links(),
// the_comments_pagination(), the comments-pagination block, the comments' permalinks
// alone, nothing at all but the heading's count), the newest or the oldest page first,
// pretty or plain permalinks.
//
// Comment i (from 1, the oldest) is a trackback when i % 4 == 1 (from
// http://tb<i>.example/post/), a pingback when i % 4 == 2 (http://pb<i>.example/post/), and
// otherwise an ordinary comment whose author is named "Trackback from X" (i % 4 == 3, its
// text holding a "Trackback from <a href=...>" of its own) or "Pingback:" (i % 4 == 0).
//
//   testsupport::PagedPost post{.navigation = testsupport::PagedPost::Navigation::Numbers};
//   post.serve(server);
//   post.address(server)   // http://127.0.0.1:<port>/post/ : the default page
//   post.trackbacks()      // the sources of every trackback, oldest page first
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace testsupport {

class TestHttpServer;

struct PagedPost {
    enum class Navigation {
        OlderNewer,         // previous_comments_link(), next_comments_link()
        CommentsNavigation, // the_comments_navigation()
        Numbers,            // paginate_comments_links()
        CommentsPagination, // the_comments_pagination()
        Block,              // core/comments-pagination
        PermalinksOnly,     // no navigation; the permalinks name their page
        Nothing             // no navigation, permalinks without a page: only the count
    };
    Navigation navigation = Navigation::OlderNewer;
    bool newestFirst = false;     // the post's address shows the newest page
    bool plainPermalinks = false; // /?p=12&cpage=N rather than /post/comment-page-N/
    int pages = 3;
    int perPage = 4;

    // Page n (1 to pages) of the post, at its server's addresses.
    QByteArray page(const TestHttpServer& server, int n) const;
    // Every page at its address: the default page at the post's own, and each number.
    void serve(TestHttpServer& server) const;
    // The post's address without a number.
    QUrl address(const TestHttpServer& server) const;
    // The address of page n as the post's own links write it (n of the default page: none).
    QUrl pageAddress(const TestHttpServer& server, int n) const;
    // The sources of the trackbacks (and with pingbacks, the pingbacks), oldest page first.
    QStringList entries(bool withPingbacks = false) const;
};

} // namespace testsupport
