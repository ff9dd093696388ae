// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather on posts whose comments are broken into pages, served on 127.0.0.1: the
// lines of every page's trackbacks, -v naming each page read and what it held,
// --single-page, several paged posts at once, a page that fails, a post of more pages than
// are read.
#include "RunProgram.h"
#include "cli/RunReport.h"
#include "tests/support/PagedPost.h"
#include "tests/support/TestHttpServer.h"

#include <QCoreApplication>
#include <QTest>

namespace {

using Navigation = testsupport::PagedPost::Navigation;

// lintwick-gather's lines for these sources.
QByteArray linesOf(const QStringList& sources) {
    std::vector<std::string> targets;
    for (const QString& source : sources)
        targets.push_back(source.toStdString());
    return QByteArray::fromStdString(cli::linesOfTargets(targets));
}

} // namespace

class CommentPagesProgramTest : public QObject {
    Q_OBJECT

private slots:
    void everyPageAndWhatEachHeld();
    void typedPageAlone();
    void severalPagedPostsAtOnce();
    void aPageThatFailsFailsThePost();
    void aPostOfMorePagesThanAreRead();

private:
    testsupport::TestHttpServer server_;
};

void CommentPagesProgramTest::everyPageAndWhatEachHeld() {
    const testsupport::PagedPost post{Navigation::Numbers, false, false, 3, 4};
    post.serve(server_);
    const QString address = post.address(server_).toString();
    const ProgramRun run = runProgram({"-v", address});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, linesOf(post.entries()));
    const QByteArrayList told = programLines(run.err);
    QCOMPARE(told.size(), 4);
    QCOMPARE(told[0], "lintwick-gather: read " + address.toUtf8() +
                          ": 4 comment items: 1 trackback, 1 pingback, 0 pings of either "
                          "kind, 2 comments");
    QVERIFY2(told[1].contains("comment-page-2/: 4 comment items"), told[1].constData());
    QVERIFY2(told[2].contains("comment-page-3/: 4 comment items"), told[2].constData());
    QCOMPARE(told[3], QByteArray("lintwick-gather: 3 entries from 3 pages"));

    const ProgramRun pingbacks = runProgram({"--pingbacks", address});
    QCOMPARE(pingbacks.out, linesOf(post.entries(true)));
}

void CommentPagesProgramTest::typedPageAlone() {
    const testsupport::PagedPost post{Navigation::OlderNewer, true, true, 3, 4};
    post.serve(server_);
    const ProgramRun run = runProgram({"--single-page", post.address(server_).toString()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, linesOf({"http://tb9.example/post/"})); // the newest page's
    QCOMPARE(server_.requestCount("/?p=12&cpage=2"), 0);
}

// Two paged posts of different servers' shapes, pages two at once: each section as its
// single run gives it.
void CommentPagesProgramTest::severalPagedPostsAtOnce() {
    testsupport::TestHttpServer other;
    const testsupport::PagedPost first{Navigation::Block, false, false, 4, 3};
    const testsupport::PagedPost second{Navigation::Nothing, true, true, 3, 5};
    first.serve(server_);
    second.serve(other);
    const QString a = first.address(server_).toString();
    const QString b = second.address(other).toString();
    const ProgramRun run = runProgram({"--parallel", "2", a, b});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "==> " + a.toUtf8() + " <==\n" + linesOf(first.entries()) + "\n==> " +
                          b.toUtf8() + " <==\n" + linesOf(second.entries()));
}

// A page the post links to that fails: the post fails with that page's message and writes
// no lines.
void CommentPagesProgramTest::aPageThatFailsFailsThePost() {
    testsupport::TestHttpServer server;
    const testsupport::PagedPost post{Navigation::CommentsNavigation, false, false, 3, 4};
    post.serve(server);
    server.serveBytes("/post/comment-page-2/", "<p>down</p>", "text/html", 503);
    const ProgramRun run = runProgram({post.address(server).toString()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    const QByteArrayList told = programLines(run.err);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains("503") && told[0].contains("comment-page-2"), told[0].constData());
}

// The most pages a post has read: the rest are left out, and a line says so.
void CommentPagesProgramTest::aPostOfMorePagesThanAreRead() {
    testsupport::TestHttpServer server;
    const testsupport::PagedPost post{Navigation::OlderNewer, false, false, 130, 1};
    post.serve(server);
    const ProgramRun run = runProgram({post.address(server).toString()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.count("/trackback/"), 25);
    QCOMPARE(programLines(run.err),
             QByteArrayList{"lintwick-gather: the post has more than 100 comment pages: only "
                            "the first 100 read were gathered"});
}

QTEST_GUILESS_MAIN(CommentPagesProgramTest)
#include "CommentPagesProgramTest.moc"
