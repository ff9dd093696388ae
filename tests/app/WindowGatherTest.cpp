// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The gather command from the button to the text area: the chunk lines, the result shown
// from its start, the failures of the load half and after it, the readings and pingbacks.
// The real window, driven through its controls on Qt's offscreen platform, gathering pages
// served by a real HTTP server on 127.0.0.1.
#include "WindowTestSupport.h" // (tests/app: the window tests' fixture and helpers)
#include "app/Accessibility.h"
#include "app/CommandLine.h"
#include "app/DroppedEntriesBox.h"
#include "app/ErrorBox.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "tests/support/TestHttpServer.h"
#include "texts/UserMessages.h"

#include <QAccessible>
#include <QAction>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <QWheelEvent>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace testsupport;

class WindowGatherTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void gatherGivesTheChunkLines();
    void gatherShowsTheResultFromItsStart();
    void gatherOfAPageWithoutTrackbacksLeavesOneLineBreak();
    void secondGatherReplacesTypedText();
    void enterInTheAddressBoxGathers();
    void loadFailureShowsTheBoxAndKeepsTheText_data();
    void loadFailureShowsTheBoxAndKeepsTheText();
    void loadWithoutADocumentChangesNothing();
    void markupEndsAtItsFirstNul();
    void failureAfterTheBodyShowsTheFixedMessage();
    void defaultReadingGathersAMarkedPage_data();
    void defaultReadingGathersAMarkedPage();
    void defaultReadingEditsAClassicPageInPlace();
    void pingbacksCountWhenAsked();

private:
    // Types the address and presses the button; gives Memo1's text once the gather ended.
    QString gather(const QUrl& address) { return typeAndGather(*window_, address); }

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowGatherTest::init() {
    window_ = openTestWindow(server_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowGatherTest::cleanup() {
    window_.reset();
}

void WindowGatherTest::gatherGivesTheChunkLines() {
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// After a gather the text area shows its first line from the start, the caret at the start,
// however it was scrolled before and however narrow and low the window is.
void WindowGatherTest::gatherShowsTheResultFromItsStart() {
    window_->resize(200, 100);
    QTRY_COMPARE(window_->size(), QSize(200, 100));
    QStringList before;
    for (int i = 0; i < 50; ++i)
        before << QStringLiteral("line %1 ").arg(i).repeated(20);
    QPlainTextEdit* memo = window_->Memo1;
    memo->setPlainText(before.join(QLatin1Char('\n')));
    memo->moveCursor(QTextCursor::End);
    memo->ensureCursorVisible();
    QVERIFY(memo->horizontalScrollBar()->value() > 0);
    QVERIFY(memo->verticalScrollBar()->value() > 0);

    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
    QVERIFY(memo->horizontalScrollBar()->maximum() > 0); // the first line is wider
    QCOMPARE(memo->textCursor().position(), 0);
    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(memo->horizontalScrollBar()->value(), 0);
    QCOMPARE(memo->verticalScrollBar()->value(), 0);
    QCOMPARE(memo->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);
}

void WindowGatherTest::gatherOfAPageWithoutTrackbacksLeavesOneLineBreak() {
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/quiet/")), QStringLiteral("\n"));
    QCOMPARE(window_->Memo1->document()->blockCount(), 2);
    QCOMPARE(recorder.boxes.size(), 0);
}

void WindowGatherTest::secondGatherReplacesTypedText() {
    const QString result = kPostChunkLines;
    QCOMPARE(gather(server_.url("/post/")), result);
    window_->Memo1->setFocus();
    window_->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(window_->Memo1, "typed by the user");
    QCOMPARE(gather(server_.url("/post/")), result);
}

void WindowGatherTest::enterInTheAddressBoxGathers() {
    window_->editAddress->setText(server_.url("/post/").toString());
    window_->editAddress->setFocus();
    QTest::keyClick(window_->editAddress, Qt::Key_Return);
    QVERIFY(window_->isGathering());
    QVERIFY(waitForGatherEnd(*window_));
    QCOMPARE(window_->Memo1->toPlainText(), kPostChunkLines);
}

void WindowGatherTest::loadFailureShowsTheBoxAndKeepsTheText_data() {
    QTest::addColumn<QString>("address"); // a path served here, or an address as typed
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // as the box shows it; %1 stands for the address
    QTest::newRow("plain text, not an HTML document")
        << "/notes.txt" << QByteArray("Trackback from <A href=\"http://x/\">")
        << QByteArray("text/plain") << 200
        << "The page %1 is not an HTML document: its type is text/plain.";
    QTest::newRow("404") << "/missing/" << QByteArray("<html><body>gone</body></html>")
                         << QByteArray("text/html") << 404
                         << "The server answered %1 with HTTP status 404.";
    QTest::newRow("connection refused")
        << testsupport::refusedUrl("/post/").toString() << QByteArray() << QByteArray() << 0
        << "The page %1 could not be loaded: net::ERR_CONNECTION_REFUSED.";
    QTest::newRow("empty address")
        << "" << QByteArray() << QByteArray() << 0 << "No address was given.";
}

// A load-half failure: the box with capture's own message, and Memo1 as it was.
void WindowGatherTest::loadFailureShowsTheBoxAndKeepsTheText() {
    QFETCH(QString, address);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);
    QFETCH(QString, message);
    window_->Memo1->setPlainText(QStringLiteral("kept\nas it was"));
    if (address.startsWith(QLatin1Char('/'))) {
        server_.serveBytes(address, body, contentType, status);
        address = server_.url(address).toString();
    }
    BoxRecorder recorder;
    window_->editAddress->setText(address);
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    QVERIFY(waitForGatherEnd(*window_));
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("kept\nas it was"));
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().caption, QStringLiteral("Marrowfen's WordPress Lintwick"));
    QCOMPARE(recorder.boxes.first().text, QString(message).replace(QStringLiteral("%1"), address));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Afterwards the window takes the next command as usual.
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
}

// A load that leaves no document (here a download) ends the command silently.
void WindowGatherTest::loadWithoutADocumentChangesNothing() {
    server_.serveDownload("/file.zip", "PK\x03\x04", "application/zip", "file.zip");
    window_->Memo1->setPlainText(QStringLiteral("as it was"));
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/file.zip")), QStringLiteral("as it was"));
    QCOMPARE(recorder.boxes.size(), 0);
}

// The markup reaches Memo1 as zero-terminated text: a NUL ends it.
void WindowGatherTest::markupEndsAtItsFirstNul() {
    window_->showMarkup(QByteArrayLiteral("<HTML>\r\n<BODY>a\0b</BODY></HTML>"));
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("<HTML>\n<BODY>a"));
    window_->showMarkup(QByteArray("caf\xc3\xa9\r\n"));
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("caf\u00e9\n"));
}

// The page's own script takes its body away once it is parsed: the load half finds the
// document, the serialize half fails, and the box shows the fixed message exactly, with
// its double spaces and no full stop added. Memo1 keeps what it held.
void WindowGatherTest::failureAfterTheBodyShowsTheFixedMessage() {
    server_.serveBytes("/bodiless/",
                       "<html><head><title>Bodiless</title></head><body><p>gone</p>"
                       "<script>document.documentElement.removeChild(document.body)</script>"
                       "</body></html>");
    window_->Memo1->setPlainText(QStringLiteral("before"));
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/bodiless/")), QStringLiteral("before"));
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().text,
             QStringLiteral("An exception was raised.  Probably the LOAD_DELAY constant is too "
                            "low for this machine.  Try clicking the button again and it should "
                            "work."));
    QCOMPARE(recorder.boxes.first().caption, QStringLiteral("Marrowfen's WordPress Lintwick"));
}

// The window's default reading, on pages whose comments carry WordPress's marks: the
// trackback items' author links, nothing a commenter wrote; the description counts them.
void WindowGatherTest::defaultReadingGathersAMarkedPage_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("description");
    QTest::newRow("four marked trackbacks, a pingback that says \"Trackback from\"")
        << "wordpress-post.html"
        << QStringLiteral(" http://pinewold.example/2009/03/on-mountains/trackback/"
                          " http://notes.example/?p=42&cpage=2/trackback/"
                          " http://blog.example/2009/04/wäldchen-und-mühlen/trackback/"
                          " http://gardens.example/hedges/trackback/\n")
        << "The last gather found 4 trackback addresses";
    QTest::newRow("comments that write \"Trackback from <a href\"")
        << "wordpress-comments/injected.html"
        << " http://honest.example/2012/06/the-real-one/trackback/\n"
        << "The last gather found 1 trackback address";
    QTest::newRow("Twenty Ten's pings, both kinds written \"Pingback:\"")
        << "wordpress-comments/twentyten.html"
        << " http://tracked.example/2010/07/a-trackback/trackback/"
           " http://pinged.example/2010/07/a-pingback/trackback/\n"
        << "The last gather found 2 trackback addresses";
}

void WindowGatherTest::defaultReadingGathersAMarkedPage() {
    QFETCH(QString, fixture);
    QFETCH(QString, lines);
    QFETCH(QString, description);
    const TfrmTrackback fresh;
    QCOMPARE(fresh.entryReading(), gather::EntryReading::Auto); // the window's default
    window_->setEntryReading(gather::EntryReading::Auto);
    server_.serveFixture("/marked/", fixture);
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/marked/")), lines);
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description),
             description);
    QCOMPARE(window_->Memo1->textCursor().position(), 0);
}

// A page without comment items: the default reading is the classic rule, as ever: Memo1
// receives the page's classic markup, then ParseTrackbacks edits it in place.
void WindowGatherTest::defaultReadingEditsAClassicPageInPlace() {
    window_->setEntryReading(gather::EntryReading::Auto);
    server_.serveBytes("/classic/",
                       "<html><body><ol><li>Trackback from <a href=\"http://one.example/a/\">One"
                       "</a></li><li>Trackback from <a href=\"http://two.example/b\">Two</a></li>"
                       "</ol></body></html>");
    QStringList texts;
    connect(window_->Memo1, &QPlainTextEdit::textChanged, this,
            [&] { texts.append(window_->Memo1->toPlainText()); });
    QCOMPARE(gather(server_.url("/classic/")),
             QStringLiteral(" http://one.example/a/trackback/ http://two.example/b/trackback/\n"));
    QVERIFY(!texts.isEmpty());
    QVERIFY2(texts.first().contains(
                 QStringLiteral("<LI>Trackback from <A href=\"http://one.example/a/\">One</A>")),
             qPrintable(texts.first()));
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description),
             QStringLiteral("The last gather found 2 trackback addresses"));
}

// With pingbacks on, the default reading takes the items marked as pingbacks too.
void WindowGatherTest::pingbacksCountWhenAsked() {
    window_->setEntryReading(gather::EntryReading::WordPress);
    server_.serveFixture("/marked/", "wordpress-post.html");
    const QString without = gather(server_.url("/marked/"));
    window_->setPingbacks(true);
    const QString with = gather(server_.url("/marked/"));
    QVERIFY2(with.size() > without.size(), qPrintable(with));
    QVERIFY(with.contains(QStringLiteral("http://gardens.example/hedges/trackback/")));
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowGatherTest>(argc, argv);
}

#include "WindowGatherTest.moc"
