// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather on pages served on 127.0.0.1 by the test itself: the exact lines of a
// served post, the captured markup, and the failures (a 404 page, a refused connection,
// a page that is not HTML, a page that never completes). A failure must reach the user
// as the window's error box shows it, so the expected message comes from the same page
// capture run here, in the test, on the same address.
#include "RunProgram.h"

#include "capture/PageCapture.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/ProgramOutput.h"
#include "tests/support/TestHttpServer.h"
#include "texts/UserMessages.h"

#include <QWebEngineView>

#include <optional>

namespace {

using namespace std::chrono_literals;

QByteArray lastLine(const QByteArray& text) {
    QByteArray trimmed = text;
    if (trimmed.endsWith('\n'))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf('\n') + 1) + "\n";
}

class PageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void gathersTheServedPost();
    void defaultReadsTheCommentMarks();
    void pageWithoutEntriesGivesOneEmptyLine();
    void dumpMarkupWritesTheCapturedMarkup();
    void failures_data();
    void failures();
    void engineThatCannotStart();
    void noDocumentLineLeavesOutTheUser();
    void closedStandardDescriptors_data();
    void closedStandardDescriptors();

private:
    // What the window's capture makes of url: the message its error box would show, or
    // nothing when the page loads.
    std::optional<QByteArray> windowMessage(const QUrl& url, std::chrono::seconds timeout);

    testsupport::TestHttpServer server_;
    QWebEngineView view_;
    capture::PageCapture capture_{&view_};
};

void PageTest::initTestCase() {
    server_.serveFixture("/post/", "wordpress-post.html");
    server_.serveFixture("/quiet/", "wordpress-post-no-trackbacks.html");
    server_.serveBytes("/missing/", "<html><body><p>Not found</p></body></html>",
                       "text/html; charset=utf-8", 404);
    server_.serveBytes("/notes.txt", "Trackback from <A href=\"http://x/\">", "text/plain");
    server_.serveNeverEnding("/hangs/");
    server_.serveDownload("/post.zip", "PK\x03\x04", "application/zip", "post.zip");
}

std::optional<QByteArray> PageTest::windowMessage(const QUrl& url, std::chrono::seconds timeout) {
    capture_.setTimeout(timeout);
    std::optional<QByteArray> message;
    testsupport::onAFiber([&] {
        try {
            const capture::LoadResult loaded = capture_.load(url.toString());
            // The window ends these silently; the program says which it was.
            if (loaded.kind == capture::LoadResult::Kind::NoDocument)
                message = "No document was loaded from " + url.toString().toUtf8() + ".";
            if (loaded.kind == capture::LoadResult::Kind::Cancelled)
                message = "The load of " + url.toString().toUtf8() + " was cancelled.";
        } catch (const capture::CaptureError& error) {
            message = QByteArray::fromStdString(lintwick::errorBoxText(error.what()));
        }
    });
    return message;
}

// The classic rule: a served post gives exactly the lines of its trackback entries, and
// nothing but what the engine itself may say goes to standard error.
void PageTest::gathersTheServedPost() {
    // The second entry stands on the line of its <LI class="trackback even ...">, whose
    // quoted class value holds the line's first double quote: that value, its spaces
    // encoded, is the target.
    // The fifth address would take the first chunk past 254 bytes: it starts the next.
    QCOMPARE(testsupport::kWordPressPostTrackbacks.size(), 5);
    const QByteArray lines =
        "http://www.example.org/archives/2009/04/12/trackback-test.html/trackback/\n"
        " http://pinewold.example/2009/03/on-mountains/trackback/"
        " trackback%20even%20thread-even%20depth-1/trackback/"
        " http://blog.example/2009/04/wäldchen-und-mühlen/trackback/"
        " http://gardens.example/hedges/trackback/\n";

    const ProgramRun run = runProgram({"--entries", "classic", server_.url("/post/").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, lines);
    QVERIFY2(!run.err.contains("lintwick-gather:"), run.err.constData());
}

// The default reading on the same post: its comments carry WordPress's marks, so the four
// items marked trackback are the entries (not the pingback that says "Trackback from", nor
// the class value the classic rule takes), and -v says what the page's items were.
void PageTest::defaultReadsTheCommentMarks() {
    const QByteArray lines = " http://pinewold.example/2009/03/on-mountains/trackback/"
                             " http://notes.example/?p=42&cpage=2/trackback/"
                             " http://blog.example/2009/04/wäldchen-und-mühlen/trackback/"
                             " http://gardens.example/hedges/trackback/\n";
    const ProgramRun run = runProgram({server_.url("/post/").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, lines);
    QVERIFY2(!run.err.contains("lintwick-gather:"), run.err.constData());

    const ProgramRun told = runProgram({"-v", server_.url("/post/").toString()});
    QCOMPARE(told.exitCode, 0);
    QCOMPARE(told.out, lines);
    QVERIFY2(told.err.contains("lintwick-gather: read " +
                               server_.url("/post/").toString().toUtf8() +
                               ": 8 comment items: 4 trackbacks, 1 pingback, 0 pings of either "
                               "kind, 3 comments\nlintwick-gather: 4 entries from 1 page\n"),
             told.err.constData());
    QCOMPARE(told.err.count("lintwick-gather:"), 2);
}

void PageTest::pageWithoutEntriesGivesOneEmptyLine() {
    const ProgramRun run = runProgram({"--timeout", "30", server_.url("/quiet/").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("\n"));
}

// --dump-markup writes the classic markup that the window's capture makes of the page.
void PageTest::dumpMarkupWritesTheCapturedMarkup() {
    const QUrl url = server_.url("/post/");
    capture_.setTimeout(capture::PageCapture::kDefaultTimeout);
    QByteArray markup;
    testsupport::onAFiber([&] {
        const capture::LoadResult loaded = capture_.load(url.toString());
        QCOMPARE(loaded.kind, capture::LoadResult::Kind::Body);
        markup = capture_.serialize(loaded.body);
    });
    if (QTest::currentTestFailed())
        return;

    const ProgramRun run = runProgram({"--dump-markup", url.toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, markup);
    QVERIFY(run.out.startsWith("<HTML"));
    QVERIFY(run.out.contains("\r\n"));
    QCOMPARE(run.out.count("Trackback from <A href=\""),
             testsupport::kWordPressPostTrackbacks.size());
}

void PageTest::failures_data() {
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("timeoutSeconds");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("dump");

    QTest::newRow("404") << server_.url("/missing/") << 30 << true << false;
    QTest::newRow("refused connection") << testsupport::refusedUrl("/") << 30 << true << false;
    QTest::newRow("not an HTML page") << server_.url("/notes.txt") << 30 << true << false;
    QTest::newRow("never complete") << server_.url("/hangs/") << 2 << true << false;
    // A download leaves no document: the window stays silent, the program says so.
    QTest::newRow("download, no document") << server_.url("/post.zip") << 30 << true << false;
    QTest::newRow("refused connection, --dump-markup")
        << testsupport::refusedUrl("/") << 30 << true << true;
    // The same table passes pages that load: no message, exit 0 and some output.
    QTest::newRow("a page that loads") << server_.url("/quiet/") << 30 << false << false;
    QTest::newRow("a page that loads, --dump-markup")
        << server_.url("/quiet/") << 30 << false << true;
}

// A page that fails gives exit 1, nothing on standard output and, as the last line of
// standard error, the window's message; a page that loads gives exit 0. The window's
// capture, run here on the same address, must agree with the row on which it is.
void PageTest::failures() {
    QFETCH(QUrl, url);
    QFETCH(int, timeoutSeconds);
    QFETCH(bool, fails);
    QFETCH(bool, dump);

    const std::optional<QByteArray> message =
        windowMessage(url, std::chrono::seconds(timeoutSeconds));
    QCOMPARE(message.has_value(), fails);

    QStringList arguments{"--timeout", QString::number(timeoutSeconds)};
    if (dump)
        arguments << "--dump-markup";
    arguments << url.toString();
    const ProgramRun run = runProgram(arguments);
    QVERIFY(run.finished);
    if (!fails) {
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!run.out.isEmpty());
        QVERIFY2(!run.err.contains("lintwick-gather:"), run.err.constData());
        return;
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(lastLine(run.err), "lintwick-gather: " + *message + "\n");
}

// An engine that cannot start (here: no such Qt platform) is a failed page: exit 1, one
// line saying why, no output.
void PageTest::engineThatCannotStart() {
    const ProgramRun run = runProgram({server_.url("/post/").toString()}, {},
                                      {{"QT_QPA_PLATFORM", "no-such-platform"}});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(lastLine(run.err).startsWith("lintwick-gather: "), run.err.constData());
    QCOMPARE(run.err.count("lintwick-gather: "), 1);
}

// A typed address's user information is never repeated: the line that says the download
// left no document names the address without it.
void PageTest::noDocumentLineLeavesOutTheUser() {
    QUrl typed = server_.url("/post.zip");
    typed.setUserInfo(QStringLiteral("user:s3cret"));
    const ProgramRun run = runProgram({typed.toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(lastLine(run.err), "lintwick-gather: No document was loaded from " +
                                    server_.url("/post.zip").toEncoded() + ".\n");
    QVERIFY2(!run.err.contains("s3cret"), run.err.constData());
}

void PageTest::closedStandardDescriptors_data() {
    QTest::addColumn<QString>("redirections"); // for the shell that starts the program
    QTest::addColumn<bool>("outputSeen");
    QTest::addColumn<QByteArray>("err"); // what the program itself says on standard error
    const QByteArray notWritten =
        "lintwick-gather: cannot write to standard output: Bad file descriptor.\n";
    QTest::newRow("standard error closed") << "2>&-" << true << QByteArray();
    QTest::newRow("standard input closed") << "<&-" << true << QByteArray();
    QTest::newRow("standard input and output closed") << "<&- >&-" << false << notWritten;
    QTest::newRow("all three closed") << "<&- >&- 2>&-" << false << QByteArray();
}

// Started with standard input, output or error closed, the program gathers as usual: the
// descriptors the engine's pipes take cannot be mistaken for them. A closed standard
// output fails the write of the result, as a full one does.
void PageTest::closedStandardDescriptors() {
    QFETCH(QString, redirections);
    QFETCH(bool, outputSeen);
    QFETCH(QByteArray, err);
    const ProgramRun run = runProgramAt(QStringLiteral("/bin/sh"),
                                        {"-c", "exec \"$0\" \"$@\" " + redirections,
                                         QStringLiteral(LINTWICK_GATHER_PROGRAM), "--entries",
                                         "classic", server_.url("/post/").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, outputSeen ? 0 : 1);
    if (outputSeen)
        QCOMPARE(run.out.count("/trackback/"), testsupport::kWordPressPostTrackbacks.size());
    else
        QCOMPARE(run.out, QByteArray());
    QCOMPARE(testsupport::withoutSandboxLine(run.err), err);
}

} // namespace

LINTWICK_ENGINE_TEST_MAIN(PageTest)
#include "PageTest.moc"
