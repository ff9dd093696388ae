// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every comment page of a post, on posts served on 127.0.0.1 as WordPress writes them when
// its comments are broken into pages: each way themes link the pages, newest or oldest page
// first, pretty or plain permalinks; pages that link in a loop, a post that claims more
// pages than a gather reads, a page that does not load, the one bound over every page.
// The entries come oldest page first, each comment once; never what a commenter wrote.
#include "gather/GatherPost.h"

#include "capture/PageCapture.h"
#include "gather/CommentPagePlan.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/PagedPost.h"
#include "tests/support/TestHttpServer.h"

#include <QWebEngineView>

#include <memory>
#include <string>

namespace {

using Navigation = testsupport::PagedPost::Navigation;

std::string written(const trackbacks::TextLines& lines) {
    std::string text;
    for (int i = 0; i < lines.count(); ++i)
        text += std::string(lines.line(i)) + "\n";
    return text;
}

// The lines of these sources, as the result gives them.
std::string linesOf(const QStringList& sources) {
    std::vector<std::string> targets;
    for (const QString& source : sources)
        targets.push_back(source.toStdString());
    gather::PlainResultLines lines;
    lines.receiveTargets(targets);
    return written(lines.lines());
}

} // namespace

Q_DECLARE_METATYPE(Navigation)

class CommentPagesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void everyPage_data();
    void everyPage();
    void typedPageAlone();
    void numberedPageTyped();
    void pagesThatLinkInALoop();
    void aPostOfMorePagesThanAreRead();
    void aLinkedPageThatFailsFailsTheGather();
    void oneBoundOverEveryPage();
    void commentersLinksNameNoPage();

private:
    gather::Result gather(const QUrl& address, std::string& lines, bool everyPage = true,
                          bool pingbacks = false);

    std::unique_ptr<testsupport::TestHttpServer> server_;
    QWebEngineView view_;
    capture::PageCapture capture_{&view_};
};

void CommentPagesTest::init() {
    server_ = std::make_unique<testsupport::TestHttpServer>();
    capture_.setTimeout(std::chrono::seconds(60));
}

gather::Result CommentPagesTest::gather(const QUrl& address, std::string& lines, bool everyPage,
                                        bool pingbacks) {
    gather::Request request{address.toString(), gather::EntryReading::Auto, pingbacks};
    request.everyCommentPage = everyPage;
    gather::PlainResultLines list;
    const gather::Result result = gather::gatherPost(capture_, request, list);
    lines = written(list.lines());
    return result;
}

void CommentPagesTest::everyPage_data() {
    QTest::addColumn<Navigation>("navigation");
    QTest::addColumn<bool>("newestFirst");
    QTest::addColumn<bool>("plain");
    const std::pair<Navigation, const char*> shapes[] = {
        {Navigation::OlderNewer, "older/newer"},
        {Navigation::CommentsNavigation, "the_comments_navigation"},
        {Navigation::Numbers, "paginate_comments_links"},
        {Navigation::CommentsPagination, "the_comments_pagination"},
        {Navigation::Block, "comments-pagination block"},
        {Navigation::PermalinksOnly, "permalinks alone"},
        {Navigation::Nothing, "no number at all"}};
    for (const auto& [navigation, name] : shapes)
        for (const bool newest : {false, true})
            for (const bool plain : {false, true})
                QTest::addRow("%s, %s first, %s", name, newest ? "newest" : "oldest",
                              plain ? "plain" : "pretty")
                    << navigation << newest << plain;
}

// Seven pages of four comments: every trackback of every page, oldest first, once each;
// pingbacks too when asked; never a commenter's name or text.
void CommentPagesTest::everyPage() {
    testsupport::onAFiber([&] {
        QFETCH(Navigation, navigation);
        QFETCH(bool, newestFirst);
        QFETCH(bool, plain);
        const testsupport::PagedPost post{navigation, newestFirst, plain, 7, 4};
        post.serve(*server_);
        std::string lines;
        const gather::Result result = gather(post.address(*server_), lines);
        QCOMPARE(result.gathered, gather::Gathered::Lines);
        QCOMPARE(lines, linesOf(post.entries()));
        QCOMPARE(result.entries, 7);
        QVERIFY(!result.pagesCapped);
        // Each page once: the post's address and its seven numbers name seven pages, and a
        // page the post does not have may be tried once past either end.
        QVERIFY2(result.pages.size() >= 7 && result.pages.size() <= 9,
                 QByteArray::number(qulonglong(result.pages.size())));
        int items = 0;
        for (const gather::PageRead& page : result.pages)
            items += page.kinds.trackbacks + page.kinds.pingbacks + page.kinds.comments;
        QVERIFY(items >= 28);

        const gather::Result withPingbacks = gather(post.address(*server_), lines, true, true);
        QCOMPARE(lines, linesOf(post.entries(true)));
        QCOMPARE(withPingbacks.entries, 14);
    });
}

// --single-page: the typed page alone, as before.
void CommentPagesTest::typedPageAlone() {
    testsupport::onAFiber([&] {
        const testsupport::PagedPost post{Navigation::Numbers, false, false, 3, 4};
        post.serve(*server_);
        std::string lines;
        const gather::Result result = gather(post.address(*server_), lines, false);
        QCOMPARE(lines, linesOf({"http://tb1.example/post/"}));
        QCOMPARE(result.pages.size(), std::size_t(1));
        QCOMPARE(server_->requestCount("/post/comment-page-2/"), 0);
    });
}

// A numbered page typed: the others are read too, the post's own address among them, and
// the entries still come oldest page first.
void CommentPagesTest::numberedPageTyped() {
    testsupport::onAFiber([&] {
        for (const bool newest : {false, true}) {
            server_ = std::make_unique<testsupport::TestHttpServer>();
            const testsupport::PagedPost post{Navigation::OlderNewer, newest, false, 5, 4};
            post.serve(*server_);
            std::string lines;
            gather(server_->url("/post/comment-page-3/"), lines);
            QCOMPARE(lines, linesOf(post.entries()));
            QCOMPARE(server_->requestCount("/post/"), 1);
        }
    });
}

// Pages whose links go round: each page is read once.
void CommentPagesTest::pagesThatLinkInALoop() {
    testsupport::onAFiber([&] {
        const auto page = [&](int to, int comment) {
            return QStringLiteral(
                       "<html><body><h2>3 Responses</h2><ol><li id=\"comment-%1\" "
                       "class=\"trackback "
                       "depth-1\"><div class=\"comment-body\">Trackback: <a class=\"url\" "
                       "href=\"http://loop%1.example/\">L</a></div></li></ol><a href=\"%2\">Next "
                       "comments</a></body></html>")
                .arg(comment)
                .arg(server_->url(QStringLiteral("/post/comment-page-%1/").arg(to)).toString())
                .toUtf8();
        };
        server_->serveBytes("/post/", page(2, 1));
        server_->serveBytes("/post/comment-page-2/", page(3, 2));
        server_->serveBytes("/post/comment-page-3/", page(1, 3));
        server_->serveBytes("/post/comment-page-1/", page(2, 1));
        std::string lines;
        gather(server_->url("/post/"), lines);
        QCOMPARE(lines, linesOf({"http://loop1.example/", "http://loop2.example/",
                                 "http://loop3.example/"}));
        for (const char* path :
             {"/post/", "/post/comment-page-1/", "/post/comment-page-2/", "/post/comment-page-3/"})
            QVERIFY2(server_->requestCount(path) <= 1, path);
    });
}

// A post whose page numbers go to 500: the first kMostPages pages are read, and the result
// says the reading was cut.
void CommentPagesTest::aPostOfMorePagesThanAreRead() {
    testsupport::onAFiber([&] {
        const testsupport::PagedPost post{Navigation::Numbers, false, false, 500, 1};
        post.serve(*server_);
        std::string lines;
        const gather::Result result = gather(post.address(*server_), lines);
        QCOMPARE(result.gathered, gather::Gathered::Lines);
        QVERIFY(result.pagesCapped);
        QCOMPARE(int(result.pages.size()), gather::CommentPagePlan::kMostPages);
        QCOMPARE(result.entries, 25); // comments 1, 5, ... 97 of pages 1 to 100
    });
}

// A page a link names that does not load fails the gather with that page's own message;
// nothing half-read is the result.
void CommentPagesTest::aLinkedPageThatFailsFailsTheGather() {
    testsupport::onAFiber([&] {
        const testsupport::PagedPost post{Navigation::Numbers, false, false, 3, 4};
        post.serve(*server_);
        server_->serveBytes("/post/comment-page-3/", "<html><body>Gone</body></html>", "text/html",
                            404);
        std::string lines;
        try {
            gather(post.address(*server_), lines);
            QFAIL("the gather did not fail");
        } catch (const gather::PageFailed& failed) {
            QVERIFY2(QByteArray(failed.what()).contains("404"), failed.what());
            QVERIFY2(QByteArray(failed.what()).contains("comment-page-3"), failed.what());
        }
    });
}

// The gather's one bound covers the post and all its pages.
void CommentPagesTest::oneBoundOverEveryPage() {
    testsupport::onAFiber([&] {
        server_->serveBytes("/post/",
                            "<html><body><ol><li id=\"comment-1\" class=\"trackback depth-1\">"
                            "Trackback: <a class=\"url\" href=\"http://a.example/\">A</a></li></ol>"
                            "<a href=\"/post/comment-page-2/\">Newer comments</a></body></html>");
        server_->serveSlow("/post/comment-page-2/", std::chrono::seconds(5),
                           "<html><body><ol><li id=\"comment-2\">x</li></ol></body></html>");
        capture_.setTimeout(std::chrono::seconds(2));
        std::string lines;
        QVERIFY_THROWS_EXCEPTION(capture::TimeoutError, gather(server_->url("/post/"), lines));
    });
}

// A link a commenter wrote to another comment page of the post (in a comment's text) names
// no page: it is not loaded, and cannot fail the gather.
void CommentPagesTest::commentersLinksNameNoPage() {
    testsupport::onAFiber([&] {
        server_->serveBytes(
            "/post/",
            "<html><body><h2>2 Responses</h2><ol>"
            "<li id=\"comment-1\" class=\"trackback depth-1\"><div class=\"comment-body\">"
            "Trackback: <a class=\"url\" href=\"http://a.example/\">A</a></div></li>"
            "<li id=\"comment-2\" class=\"comment depth-1\"><article class=\"comment-body\">"
            "<div class=\"comment-content\"><p>See <a href=\"/post/comment-page-99/#comment-1\">"
            "this</a> and <a href=\"/post/?cpage=98\">that</a></p><blockquote><a "
            "href=\"/post/comment-page-97/\">there</a></blockquote></div></article></li>"
            "</ol></body></html>");
        std::string lines;
        const gather::Result result = gather(server_->url("/post/"), lines);
        QCOMPARE(result.gathered, gather::Gathered::Lines);
        QCOMPARE(lines, linesOf({"http://a.example/"}));
        QCOMPARE(result.pages.size(), std::size_t(1));
        QCOMPARE(server_->requestCount("/post/comment-page-99/"), 0);
        QCOMPARE(server_->requestCount("/post/comment-page-97/"), 0);
    });
}

LINTWICK_ENGINE_TEST_MAIN(CommentPagesTest)
#include "CommentPagesTest.moc"
