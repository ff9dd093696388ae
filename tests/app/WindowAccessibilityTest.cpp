// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive tools read of the window: the controls' names and descriptions, the text
// area's count of the result, the busy state and the descriptions of a gather under way, and
// neither the hidden browser, nor the engine's windows, nor the page.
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

class WindowAccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void accessibleNamesAndDescriptions_data();
    void accessibleNamesAndDescriptions();
    void accessibleDescriptionCountsTheAddresses_data();
    void accessibleDescriptionCountsTheAddresses();
    void assistiveToolsSeeNeitherTheBrowserNorTheEngineWindows();
    void assistiveToolsHearTheStartAndTheEndOfAGather_data();
    void assistiveToolsHearTheStartAndTheEndOfAGather();
    void thePageStaysOutOfTheAccessibleTree();

private:
    // Types the address and presses the button; gives Memo1's text once the gather ended.
    QString gather(const QUrl& address) { return typeAndGather(*window_, address); }

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowAccessibilityTest::init() {
    window_ = openTestWindow(server_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowAccessibilityTest::cleanup() {
    window_.reset();
}

void WindowAccessibilityTest::accessibleNamesAndDescriptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::newRow("address box") << "editAddress"
                                 << "Address"
                                 << "The address of the blog post page to gather trackbacks from";
    QTest::newRow("button, named by its caption")
        << "btnGather"
        << "Click to gather TrackBacks in 255 Char chunks"
        << "Loads the page at the address and puts its trackback addresses into the text area";
    QTest::newRow("text area before a gather")
        << "Memo1"
        << "Trackback addresses"
        << "After a gather, the trackback addresses of the page, in lines ready to copy";
}

// What assistive tools read for each control.
void WindowAccessibilityTest::accessibleNamesAndDescriptions() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* accessible =
        QAccessible::queryAccessibleInterface(window_->findChild<QWidget*>(control));
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(accessible->text(QAccessible::Description), description);
    QVERIFY(!accessible->state().invisible);
}

void WindowAccessibilityTest::accessibleDescriptionCountsTheAddresses_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("description");
    QTest::newRow("five entries, one of them with spaces in its address")
        << "/post/"
        << "The last gather found 5 trackback addresses";
    QTest::newRow("one entry") << "/one/"
                               << "The last gather found 1 trackback address";
    QTest::newRow("none") << "/quiet/"
                          << "The last gather found no trackback address";
}

void WindowAccessibilityTest::accessibleDescriptionCountsTheAddresses() {
    QFETCH(QString, path);
    QFETCH(QString, description);
    server_.serveBytes("/one/",
                       "<html><body><ol><li>Trackback from <a "
                       "href=\"http://one.example/a-post/\">One</a></li></ol></body></html>");
    BoxRecorder recorder;
    gather(server_.url(path));
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description),
             description);
    // A gather that fails once the markup is in the text area leaves no count behind.
    server_.serveBytes("/bodiless/",
                       "<html><body><script>document.documentElement.removeChild(document.body)"
                       "</script></body></html>");
    gather(server_.url("/bodiless/"));
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description),
             description);
}

// The hidden browser and the engine's offscreen window (which renders its pages) are not
// presented to assistive tools: the application's one window is frmTrackback, and the
// browser is marked invisible.
void WindowAccessibilityTest::assistiveToolsSeeNeitherTheBrowserNorTheEngineWindows() {
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
    QCOMPARE(accessibleWindows(), QObjectList({window_.get()}));

    QAccessibleInterface* browser = QAccessible::queryAccessibleInterface(window_->WebBrowser1);
    QVERIFY(browser);
    QVERIFY(browser->state().invisible);
    // The engine's view in the browser's place too, before the engine's own interfaces.
    auto* view = window_->WebBrowser1->findChild<QWebEngineView*>();
    QVERIFY(view);
    QAccessibleInterface* viewInterface = QAccessible::queryAccessibleInterface(view);
    QVERIFY(viewInterface);
    QVERIFY(viewInterface->state().invisible);
    QCOMPARE(viewInterface->childCount(), 0);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
    QStringList shown;
    for (int i = 0; i < window->childCount(); ++i)
        if (!window->child(i)->state().invisible)
            shown << window->child(i)->object()->objectName();
    QCOMPARE(shown, QStringList({"Memo1", "btnGather", "editAddress"}));
}

namespace {

// Every object below `root` in the accessible tree, as "role name".
void walk(QAccessibleInterface* root, QStringList& seen, int depth = 0) {
    if (!root || depth > 30)
        return;
    seen << QStringLiteral("%1 %2").arg(int(root->role())).arg(root->text(QAccessible::Name));
    for (int i = 0; i < root->childCount(); ++i)
        walk(root->child(i), seen, depth + 1);
}

} // namespace

void WindowAccessibilityTest::assistiveToolsHearTheStartAndTheEndOfAGather_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("after"); // Memo1's description at the end
    QTest::addColumn<int>("boxes");
    const QString before = QStringLiteral(
        "After a gather, the trackback addresses of the page, in lines ready to copy");
    QTest::newRow("a result") << "/post/"
                              << "The last gather found 5 trackback addresses" << 0;
    QTest::newRow("a failure: as before") << "/missing/" << before << 1;
    QTest::newRow("no document: as before") << "/file.zip" << before << 0;
}

// The window turns busy and the text area says a gather is under way before the page is
// asked for; at the end the text area tells the result (or is as before) and the window
// is busy no more. (Qt sends the change events only to an active assistive technology,
// which the offscreen platform never has: the states and texts are read here.)
void WindowAccessibilityTest::assistiveToolsHearTheStartAndTheEndOfAGather() {
    QFETCH(QString, path);
    QFETCH(QString, after);
    QFETCH(int, boxes);
    server_.serveBytes("/missing/", "<html><body>gone</body></html>", "text/html", 404);
    server_.serveDownload("/file.zip", "PK\x03\x04", "application/zip", "file.zip");
    const QString gathering = QStringLiteral(
        "Gathering: loading the page at the address and reading its trackback addresses");
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(window_->Memo1);
    QVERIFY(!window->state().busy);
    BoxRecorder recorder;
    QString describedWhenAsked;
    bool busyWhenAsked = false;
    whenTrue([&] { return server_.requestCount(path) > 0; },
             [&] {
                 describedWhenAsked = memo->text(QAccessible::Description);
                 busyWhenAsked = window->state().busy;
             });
    gather(server_.url(path));
    QCOMPARE(recorder.boxes.size(), boxes);
    QVERIFY(busyWhenAsked);
    QCOMPARE(describedWhenAsked, gathering);
    QCOMPARE(memo->text(QAccessible::Description), after);
    QVERIFY(!window->state().busy);
}

// The engine exposes a loaded page ("document web") below its view: neither it nor
// anything of the page is in the tree, which ends at the hidden browser.
void WindowAccessibilityTest::thePageStaysOutOfTheAccessibleTree() {
    server_.serveBytes("/named/",
                       "<html><head><title>Unseen title</title></head><body>"
                       "<h1>Unseen heading</h1><a href='/x'>Unseen link</a></body></html>");
    gather(server_.url("/named/"));
    QTest::qWait(300); // the engine sends its tree of the page
    QStringList seen;
    walk(QAccessible::queryAccessibleInterface(qApp), seen);
    QVERIFY(seen.size() > 4);
    for (const QString& object : seen) {
        QVERIFY2(!object.startsWith(QString::number(int(QAccessible::WebDocument)) + ' '),
                 qPrintable(object));
        QVERIFY2(!object.contains(QStringLiteral("Unseen")), qPrintable(object));
    }
    QAccessibleInterface* browser = QAccessible::queryAccessibleInterface(window_->WebBrowser1);
    QCOMPARE(browser->childCount(), 0);
    QVERIFY(browser->state().invisible);
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowAccessibilityTest>(argc, argv);
}

#include "WindowAccessibilityTest.moc"
