// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A gather under way and what the user does meanwhile: a press while the page loads starts
// over, Esc cancels at once in every phase (and is the controls' own key without a gather),
// closing the window ends the gather and the program.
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

class WindowCancelTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void secondPressWhileLoadingStartsOver();
    void aStartOverEndsAsItsNewGatherEnds_data();
    void aStartOverEndsAsItsNewGatherEnds();
    void closingDuringALoadEndsTheGatherAndTheProgram();
    void escCancelsTheGatherAtOnce_data();
    void escCancelsTheGatherAtOnce();
    void escWithoutAGatherDoesNothing();
    void destroyingTheWindowEndsItsGather_data();
    void destroyingTheWindowEndsItsGather();

private:
    // Types the address and presses the button; gives Memo1's text once the gather ended.
    QString gather(const QUrl& address) { return typeAndGather(*window_, address); }

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowCancelTest::init() {
    window_ = openTestWindow(server_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowCancelTest::cleanup() {
    window_.reset();
}

// A press while a page loads starts the gather over with the address then in the box: the
// page that hangs is left, the new one gathered, and one result shows. The busy cursor
// shows meanwhile.
void WindowCancelTest::secondPressWhileLoadingStartsOver() {
    server_.serveNeverEnding("/hangs/");
    BoxRecorder recorder;
    const int postRequests = server_.requestCount("/post/");
    bool wasBusy = false;
    whenTrue([&] { return server_.requestCount("/hangs/") > 0; },
             [&] {
                 wasBusy = QApplication::overrideCursor() &&
                           QApplication::overrideCursor()->shape() == Qt::BusyCursor;
                 gather(server_.url("/post/"));
             });
    QCOMPARE(gather(server_.url("/hangs/")), kPostChunkLines);
    QVERIFY(wasBusy);
    QCOMPARE(server_.requestCount("/post/"), postRequests + 1);
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void WindowCancelTest::aStartOverEndsAsItsNewGatherEnds_data() {
    QTest::addColumn<QString>("then"); // the address in the box at the second press
    QTest::addColumn<QString>("memo"); // Memo1 at the end; empty: as it was
    QTest::addColumn<QString>("box");  // the error box's text; empty: none
    QTest::addColumn<bool>("escape");  // Esc once the new page is asked for
    QTest::newRow("the new page's lines") << "/post/" << kPostChunkLines << "" << false;
    QTest::newRow("the new page fails: its box, once")
        << "/gone/"
        << ""
        << "The server answered %1 with HTTP status 404." << false;
    QTest::newRow("the new address is no address: its box")
        << "http://[::1"
        << ""
        << "\"http://[::1\" is not a valid address." << false;
    QTest::newRow("Esc while the new page loads: stopped") << "/hangs-again/"
                                                           << ""
                                                           << "" << true;
}

// A press while the page loads, with another address in the box: the first gather stops
// without a word, and the command ends as the new one ends, once (one end, one box at most),
// the window busy all along.
void WindowCancelTest::aStartOverEndsAsItsNewGatherEnds() {
    QFETCH(QString, then);
    QFETCH(QString, memo);
    QFETCH(QString, box);
    QFETCH(bool, escape);
    // A first page of the row's own: the server counts the requests of every row.
    static int row = 0;
    const QString hangs = QStringLiteral("/hangs-first-%1/").arg(++row);
    server_.serveNeverEnding(hangs);
    server_.serveNeverEnding("/hangs-again/");
    server_.serveBytes("/gone/", "<html><body>gone</body></html>", "text/html", 404);
    const QString second = then.startsWith(u'/') ? server_.url(then).toString() : then;
    const int secondRequests = then.startsWith(u'/') ? server_.requestCount(then) : 0;
    window_->Memo1->setPlainText(QStringLiteral("as it was"));
    BoxRecorder recorder;
    QSignalSpy ends(window_.get(), &TfrmTrackback::gatherEnded);
    bool busyOnSecondPress = false;
    whenTrue([&] { return server_.requestCount(hangs) > 0; },
             [&] {
                 busyOnSecondPress = QApplication::overrideCursor() != nullptr;
                 window_->editAddress->setText(second);
                 QTest::mouseClick(window_->btnGather, Qt::LeftButton);
             });
    if (escape)
        whenTrue([&] { return server_.requestCount(then) > secondRequests; },
                 [&] { QTest::keyClick(window_->editAddress, Qt::Key_Escape); });
    window_->editAddress->setText(server_.url(hangs).toString());
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    QVERIFY(waitForGatherEnd(*window_));
    QVERIFY(busyOnSecondPress);
    QTest::qWait(100); // a second end, were there one, would come from the event loop
    QCOMPARE(ends.size(), 1);
    QCOMPARE(server_.requestCount(hangs), 1);
    QCOMPARE(window_->Memo1->toPlainText(), memo.isEmpty() ? QStringLiteral("as it was") : memo);
    QCOMPARE(recorder.boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QCOMPARE(recorder.boxes.first().text, QString(box).replace(QStringLiteral("%1"), second));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!lintwick::isAccessibleBusy(window_.get()));
}

// Closing the window while a gather, started over once, waits for a page that never
// completes: it ends without touching Memo1 or showing a box, and the application's event
// loop ends.
void WindowCancelTest::closingDuringALoadEndsTheGatherAndTheProgram() {
    server_.serveNeverEnding("/hangs/");
    server_.serveNeverEnding("/hangs-too/");
    window_->Memo1->setPlainText(QStringLiteral("untouched"));
    BoxRecorder recorder;
    int pressesReturned = 0; // a press starts its gather and returns
    QTimer::singleShot(0, this, [&] {
        window_->editAddress->setText(server_.url("/hangs/").toString());
        QTest::mouseClick(window_->btnGather, Qt::LeftButton);
        ++pressesReturned;
    });
    whenTrue([&] { return server_.requestCount("/hangs/") > 0; },
             [&] {
                 window_->editAddress->setText(server_.url("/hangs-too/").toString());
                 QTest::mouseClick(window_->btnGather, Qt::LeftButton);
                 ++pressesReturned;
             });
    whenTrue([&] { return server_.requestCount("/hangs-too/") > 0; }, [&] { window_->close(); });
    // Should the gather not end, the loop would not either: a bound turns that into a
    // failure instead of a hanging test.
    QTimer::singleShot(30'000, [] { QCoreApplication::exit(2); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(pressesReturned, 2);
    QVERIFY(waitForGatherEnd(*window_));
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("untouched"));
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void WindowCancelTest::escCancelsTheGatherAtOnce_data() {
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("sourceCheck");
    QTest::newRow("while the page loads") << "loading" << false;
    QTest::newRow("while the page loads, sources to check") << "loading" << true;
    QTest::newRow("while the page is read") << "reading" << false;
    QTest::newRow("while the page is read, sources to check") << "reading" << true;
    QTest::newRow("while the sources are checked") << "checking" << true;
}

// Esc, a real key event on the focused control, in each phase of a gather: the command
// ends at once (long before the slow answer would come, while the busy page still spins),
// the text area keeps what it held, no box shows, the busy cursor and the busy state end;
// the next gather works. While the page is read, a press of the button does nothing.
void WindowCancelTest::escCancelsTheGatherAtOnce() {
    QFETCH(QString, phase);
    QFETCH(bool, sourceCheck);
    constexpr std::chrono::seconds kSlow{20};
    // Loading: the page comes late. Reading: the page's own script keeps the page busy for
    // eight seconds once it has loaded, so our scripts wait, and then asks for /busy/over/.
    // It starts from a posted message, not a timer: a hidden page's timers may be put off
    // for a second, long enough for the whole read to come first.
    // Checking: a source comes late.
    server_.serveSlow("/slow/", kSlow, postWithSources(server_, {"/src/links/"}));
    // Each row's busy page asks for an address of its own: an earlier row's page, still
    // spinning in its process, asks for its own once it is done.
    static int row = 0;
    const QByteArray busyPath = "/busy-" + QByteArray::number(++row) + "/";
    const QByteArray overPath = busyPath + "over/";
    server_.serveBytes(
        busyPath, "<html><body onload=\"var c = new MessageChannel(); c.port1.onmessage = "
                  "function () { var end = Date.now() + 8000; while (Date.now() < end) {} "
                  "fetch('" +
                      overPath +
                      "'); }; c.port2.postMessage(0)\"><ol><li>"
                      "Trackback from <a href=\"" +
                      server_.url("/src/links/").toEncoded() + "\">a</a></li></ol></body></html>");
    server_.serveBytes(overPath, "over", "text/plain");
    server_.serveBytes("/checked/", postWithSources(server_, {"/src/links/", "/src/slow/"}));
    server_.serveBytes("/src/links/", "<html><body><a href=\"" +
                                          server_.url("/checked/").toEncoded() +
                                          "\">the post</a></body></html>");
    server_.serveSlow("/src/slow/", kSlow, "<html><body>late</body></html>");
    const QString path = phase == u"loading"   ? "/slow/"
                         : phase == u"reading" ? QString::fromLatin1(busyPath)
                                               : "/checked/";
    window_->sourceCheckAction()->setChecked(sourceCheck);
    window_->Memo1->setPlainText(QStringLiteral("kept\nas it was"));
    window_->editAddress->setText(server_.url(path).toString());

    BoxRecorder boxes;
    DialogRecorder dialogs;
    bool pressedInPhase = false;
    bool busyWhenPressed = false;
    QString descriptionWhenPressed;
    int pageRequests = 0; // once the page is read
    // An earlier row asked for the same addresses: this row's own requests count.
    const int requestsBefore = server_.requestCount(path);
    const int slowSourcesBefore = server_.requestCount("/src/slow/");
    whenTrue(
        [&] {
            if (phase == u"loading")
                return server_.requestCount(path) > requestsBefore;
            if (phase == u"reading")
                return server_.requestCount(path) > requestsBefore &&
                       !window_->pageCapture().isLoading();
            return server_.requestCount("/src/slow/") > slowSourcesBefore;
        },
        [&] {
            pressedInPhase = window_->isGathering() &&
                             window_->pageCapture().isLoading() == (phase == u"loading");
            busyWhenPressed =
                QApplication::overrideCursor() && lintwick::isAccessibleBusy(window_.get());
            descriptionWhenPressed = QAccessible::queryAccessibleInterface(window_->Memo1)
                                         ->text(QAccessible::Description);
            pageRequests = server_.requestCount(path);
            if (phase == u"reading") {
                // While the page is read, a press of the button or Enter starts no gather.
                QTest::keyClick(window_->btnGather, Qt::Key_Space);
                QTest::keyClick(window_->editAddress, Qt::Key_Return);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        });
    QElapsedTimer elapsed;
    elapsed.start();
    window_->btnGather->setFocus();
    QTest::keyClick(window_->btnGather, Qt::Key_Space);
    QVERIFY(waitForGatherEnd(*window_));
    QVERIFY(pressedInPhase);
    QVERIFY(busyWhenPressed);
    // Assistive tools hear what the gather is doing.
    QCOMPARE(descriptionWhenPressed,
             phase == u"checking"
                 ? QStringLiteral("Gathering: checking that the source of each trackback links "
                                  "back to the post")
                 : QStringLiteral("Gathering: loading the page at the address and reading its "
                                  "trackback addresses"));
    QVERIFY2(elapsed.elapsed() < std::chrono::milliseconds(kSlow).count() / 2,
             qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(!window_->isGathering());
    // The read ended while the page's script still kept the engine busy, and only the one
    // gather asked for the page.
    QCOMPARE(server_.requestCount(QString::fromLatin1(overPath)), 0);
    QCOMPARE(server_.requestCount(path), pageRequests);
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("kept\nas it was"));
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(dialogs.dialogs.size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QVERIFY(!lintwick::isAccessibleBusy(window_.get()));
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description),
             QStringLiteral("After a gather, the trackback addresses of the page, in lines "
                            "ready to copy"));

    // The next gather works as ever.
    window_->sourceCheckAction()->setChecked(false);
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
    QCOMPARE(boxes.boxes.size(), 0);
}

// Esc with no gather under way is the controls' own key: nothing is cancelled or changed.
void WindowCancelTest::escWithoutAGatherDoesNothing() {
    window_->Memo1->setPlainText(QStringLiteral("text"));
    BoxRecorder boxes;
    for (QWidget* control :
         {static_cast<QWidget*>(window_->Memo1), static_cast<QWidget*>(window_->editAddress),
          static_cast<QWidget*>(window_->btnGather)})
        QTest::keyClick(control, Qt::Key_Escape);
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("text"));
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
}

void WindowCancelTest::destroyingTheWindowEndsItsGather_data() {
    QTest::addColumn<QString>("phase");
    QTest::newRow("while the page loads") << "loading";
    QTest::newRow("while the sources are checked") << "checking";
}

// The window destroyed while its gather waits (the program ending with a gather under way):
// the gather ends first, on the capture it runs on, and the program goes on; a new window
// gathers as ever.
void WindowCancelTest::destroyingTheWindowEndsItsGather() {
    QFETCH(QString, phase);
    static int row = 0;
    const QString page = QStringLiteral("/left-%1/").arg(++row);
    const QString source = page + QStringLiteral("source/");
    if (phase == u"loading") {
        server_.serveNeverEnding(page);
    } else {
        server_.serveBytes(page, postWithSources(server_, {source}));
        server_.serveNeverEnding(source);
        window_->sourceCheckAction()->setChecked(true);
    }
    BoxRecorder recorder;
    window_->editAddress->setText(server_.url(page).toString());
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    const QString waitedFor = phase == u"loading" ? page : source;
    QVERIFY(QTest::qWaitFor([&] { return server_.requestCount(waitedFor) > 0; }, 30'000));
    QVERIFY(window_->isGathering());
    window_.reset();
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(recorder.boxes.size(), 0);

    window_ = openTestWindow(server_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowCancelTest>(argc, argv);
}

#include "WindowCancelTest.moc"
