// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PagedPost.h"

#include "tests/support/TestHttpServer.h"

#include <cstdlib>

namespace testsupport {
namespace {

// Builds the HTML of a post whose comments run over several pages and registers those pages on a
// test server. serve() goes through the page numbers, has page() write each body and stores it
// under the address from pageAddress() and under the numbered one. What a comment is follows from
// its id alone, so the rendered list and the sources that entries() expects agree without any
// stored list between them. The struct's fields are read at the time of each call, so they must be
// set before serve().
QString source(int id) {
    return QStringLiteral("http://%1%2.example/post/")
        .arg(id % 4 == 1 ? QStringLiteral("tb") : QStringLiteral("pb"))
        .arg(id);
}

} // namespace

QUrl PagedPost::address(const TestHttpServer& server) const {
    return server.url(plainPermalinks ? QStringLiteral("/?p=12") : QStringLiteral("/post/"));
}

QUrl PagedPost::pageAddress(const TestHttpServer& server, int n) const {
    // Page 1 holds the oldest comments either way; newestFirst changes only which page the address
    // without a number shows. With pages = 3 and newestFirst set, page 3 is at /post/ and page 1
    // at /post/comment-page-1/.
    const int defaultPage = newestFirst ? pages : 1;
    if (n == defaultPage)
        return address(server);
    return server.url(plainPermalinks ? QStringLiteral("/?p=12&cpage=%1").arg(n)
                                      : QStringLiteral("/post/comment-page-%1/").arg(n));
}

QByteArray PagedPost::page(const TestHttpServer& server, int n) const {
    // get_comments_pagenum_link() leaves the default page's number out; paginate_links()
    // writes every number.
    const auto link = [&](int to) { return pageAddress(server, to).toString(); };
    // Serves the numbered lists and the permalinks, which name even the default page. With page 1
    // as the default, link(1) ends in /post/ while numberedLink(1) ends in /post/comment-page-1/:
    // two addresses for one body, and serve() registers both.
    const auto numberedLink = [&](int to) {
        return server
            .url(plainPermalinks ? QStringLiteral("/?p=12&cpage=%1").arg(to)
                                 : QStringLiteral("/post/comment-page-%1/").arg(to))
            .toString();
    };
    // Older means a lower page number, because ids grow with the page. The first page gets no
    // Older link and the last no Newer link, so a post of one page leaves this empty.
    QString olderNewer;
    if (n > 1)
        olderNewer += QStringLiteral("<div class=\"alignleft\"><a href=\"%1\">&laquo; Older "
                                     "Comments</a></div>")
                          .arg(link(n - 1));
    if (n < pages)
        olderNewer += QStringLiteral("<div class=\"alignright\"><a href=\"%1\">Newer Comments "
                                     "&raquo;</a></div>")
                          .arg(link(n + 1));
    // paginate_links(): the ends and two on each side of the current page, dots between.
    QString numbers;
    if (n > 1)
        numbers += QStringLiteral("<a class=\"prev page-numbers\" href=\"%1#comments\">&laquo; "
                                  "Previous</a>\n")
                       .arg(numberedLink(n - 1));
    // True once the current run of left-out numbers has its dots, so that a gap gets them only
    // once. On page 5 of 10 the list reads 1, dots, 3 4 5 6 7, dots, 10: numbers 2 and 8 write the
    // dots and 9 adds nothing.
    bool dots = false;
    for (int i = 1; i <= pages; ++i) {
        if (i == n) {
            numbers += QStringLiteral("<span aria-current=\"page\" class=\"page-numbers "
                                      "current\">%1</span>\n")
                           .arg(i);
            dots = false;
        } else if (i == 1 || i == pages || std::abs(i - n) <= 2) {
            numbers += QStringLiteral("<a class=\"page-numbers\" href=\"%1#comments\">%2</a>\n")
                           .arg(numberedLink(i))
                           .arg(i);
            dots = false;
        } else if (!dots) {
            numbers += QStringLiteral("<span class=\"page-numbers dots\">&hellip;</span>\n");
            dots = true;
        }
    }
    if (n < pages)
        numbers += QStringLiteral("<a class=\"next page-numbers\" href=\"%1#comments\">Next "
                                  "&raquo;</a>\n")
                       .arg(numberedLink(n + 1));

    // Stays empty for the two styles without navigation, whose pages then differ from each other
    // only in their comment items.
    QString links;
    switch (navigation) {
    case Navigation::OlderNewer:
        links = QStringLiteral("<div class=\"navigation\">%1</div>").arg(olderNewer);
        break;
    case Navigation::CommentsNavigation:
        links = QStringLiteral("<nav class=\"navigation comment-navigation\" "
                               "aria-label=\"Comments\"><h2 class=\"screen-reader-text\">"
                               "Comments navigation</h2><div class=\"nav-links\">");
        if (n > 1)
            links += QStringLiteral("<div class=\"nav-previous\"><a href=\"%1\">Older "
                                    "comments</a></div>")
                         .arg(link(n - 1));
        if (n < pages)
            links += QStringLiteral("<div class=\"nav-next\"><a href=\"%1\">Newer "
                                    "comments</a></div>")
                         .arg(link(n + 1));
        links += QStringLiteral("</div></nav>");
        break;
    case Navigation::Numbers:
        links = QStringLiteral("<div class=\"pagination\">%1</div>").arg(numbers);
        break;
    case Navigation::CommentsPagination:
        links = QStringLiteral("<nav class=\"navigation comments-pagination\" "
                               "aria-label=\"Comments\"><h2 class=\"screen-reader-text\">"
                               "Comments navigation</h2><div class=\"nav-links\">%1</div>"
                               "</nav>")
                    .arg(numbers);
        break;
    case Navigation::Block:
        links = QStringLiteral("<div class=\"wp-block-comments-pagination is-layout-flex\">");
        if (n > 1)
            links += QStringLiteral("<a href=\"%1\" class=\"wp-block-comments-pagination-"
                                    "previous\">Older Comments</a>")
                         .arg(link(n - 1));
        // The numbers bring Previous and Next anchors of their own, with numbered addresses. A
        // middle page therefore holds two links each way, and the block's own pair goes through
        // link(), which drops the default page's number.
        links += QStringLiteral("<div class=\"wp-block-comments-pagination-numbers\">%1"
                                "</div>")
                     .arg(numbers);
        if (n < pages)
            links += QStringLiteral("<a href=\"%1\" class=\"wp-block-comments-pagination-"
                                    "next\">Newer Comments</a>")
                         .arg(link(n + 1));
        links += QStringLiteral("</div>");
        break;
    case Navigation::PermalinksOnly:
    case Navigation::Nothing:
        break;
    }

    QString items;
    for (int i = 0; i < perPage; ++i) {
        // Ids run on across the pages: with perPage = 4, page 2 holds 5 to 8, where 5 is a
        // trackback, 6 a pingback, and 7 and 8 are ordinary comments. entries() relies on the same
        // numbering and remainders, so the two must change together.
        const int id = (n - 1) * perPage + i + 1;
        // get_comment_link(): the page's number; a theme's own callback, none.
        const QString permalink =
            navigation == Navigation::Nothing
                ? QStringLiteral("#comment-%1").arg(id)
                : QStringLiteral("%1#comment-%2").arg(numberedLink(n)).arg(id);
        // These items are written without a permalink; only remainders 3 and 0 carry one. With
        // perPage = 2, page 1 holds just ids 1 and 2, so none of its items names a page.
        if (id % 4 == 1 || id % 4 == 2) {
            const bool trackback = id % 4 == 1;
            items += QStringLiteral("<li id=\"comment-%1\" class=\"%2 even thread-even depth-1\">"
                                    "<div class=\"comment-body\">%3: <a href=\"%4\" class=\"url\" "
                                    "rel=\"ugc external nofollow\">Source %1</a> <span "
                                    "class=\"edit-link\"></span></div></li>\n")
                         .arg(id)
                         .arg(trackback ? QStringLiteral("trackback") : QStringLiteral("pingback"),
                              trackback ? QStringLiteral("Trackback") : QStringLiteral("Pingback"),
                              source(id));
            continue;
        }
        // These names imitate the label of a real trackback or pingback, and the comment text
        // links to an injected host. A reader that goes by the wording instead of the item's
        // markup would report addresses that entries() does not list.
        const QString name =
            id % 4 == 3 ? QStringLiteral("Trackback from X") : QStringLiteral("Pingback:");
        items += QStringLiteral(
                     "<li id=\"comment-%1\" class=\"comment odd alt thread-odd depth-1\">"
                     "<article id=\"div-comment-%1\" class=\"comment-body\"><footer "
                     "class=\"comment-meta\"><div class=\"comment-author vcard\"><b "
                     "class=\"fn\">%2</b> <span class=\"says\">says:</span></div><div "
                     "class=\"comment-metadata\"><a href=\"%3\"><time>April %1, 2009</time></a>"
                     "</div></footer><div class=\"comment-content\"><p>Trackback from <a "
                     "href=\"http://injected%1.example/\" rel=\"nofollow ugc\">mine</a></p>"
                     "</div></article></li>\n")
                     .arg(id)
                     .arg(name, permalink);
    }
    // The navigation fills both %2 markers, so it stands above and below the list. The count goes
    // in first, then links and items in a single pass, so that nothing inside links can be taken
    // for the marker of items. The heading counts the comments of the whole post, pingbacks
    // included: 3 pages of 4 give 12.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en-US\"><head><meta charset=\"UTF-8\">"
                          "<title>Notes on paging &#8211; A Blog</title></head><body>\n"
                          "<article class=\"post\"><h1>Notes on paging</h1><p>The post.</p>"
                          "</article>\n<div id=\"comments\" class=\"comments-area\">\n"
                          "<h2 class=\"comments-title\">%1 Responses to &#8220;Notes on "
                          "paging&#8221;</h2>\n%2\n<ol class=\"comment-list\">\n%3</ol>\n%2\n"
                          "</div></body></html>\n")
        .arg(pages * perPage)
        .arg(links, items)
        .toUtf8();
}

void PagedPost::serve(TestHttpServer& server) const {
    // Turns a full address into the key the server looks up: the encoded path, then the query if
    // there is one. Plain permalinks depend on the query, since /?p=12 and /?p=12&cpage=2 share
    // the path /.
    const auto route = [](const QUrl& url) {
        return url.path(QUrl::FullyEncoded) +
               (url.hasQuery() ? u'?' + url.query(QUrl::FullyEncoded) : QString());
    };
    for (int n = 1; n <= pages; ++n) {
        const QByteArray body = page(server, n);
        // For a page other than the default, this call and the next use the same key and body, so
        // the second only stores the same answer again.
        server.serveBytes(route(pageAddress(server, n)), body);
        // The default page answers to its number too.
        server.serveBytes(
            route(server.url(plainPermalinks ? QStringLiteral("/?p=12&cpage=%1").arg(n)
                                             : QStringLiteral("/post/comment-page-%1/").arg(n))),
            body);
    }
}

QStringList PagedPost::entries(bool withPingbacks) const {
    QStringList sources;
    // The default 3 pages of 4 give ids 1, 5 and 9, or 1, 2, 5, 6, 9 and 10 with pingbacks. The
    // order goes by id, whatever newestFirst says.
    for (int id = 1; id <= pages * perPage; ++id)
        if (id % 4 == 1 || (withPingbacks && id % 4 == 2))
            sources << source(id);
    return sources;
}

} // namespace testsupport
