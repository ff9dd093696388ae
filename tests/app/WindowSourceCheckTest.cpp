// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The source check from the text area's context menu: the item and its setting, the entries
// kept and the box that names the others, and a press while the sources are checked.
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

class WindowSourceCheckTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aPressWhileTheSourcesAreCheckedDoesNothing();
    void sourceCheckItemInTheContextMenuIsRemembered();
    void sourceCheckKeepsTheSourcesThatLinkBack();
    void sourceCheckBoxShowsPageTextAsPlainText();

private:
    // Types the address and presses the button; gives Memo1's text once the gather ended.
    QString gather(const QUrl& address) { return typeAndGather(*window_, address); }

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowSourceCheckTest::init() {
    window_ = openTestWindow(server_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowSourceCheckTest::cleanup() {
    window_.reset();
}

// The sources are taken from the page already read: a press of the button (or Enter in the
// address box) while they are checked starts no gather, whose result the check would
// replace; the window stays usable, and the check goes on to its result.
void WindowSourceCheckTest::aPressWhileTheSourcesAreCheckedDoesNothing() {
    const QByteArray post = server_.url("/checked/").toEncoded();
    server_.serveBytes("/checked/", postWithSources(server_, {"/src/slow-but-linking/"}));
    server_.serveSlow("/src/slow-but-linking/", std::chrono::milliseconds(1500),
                      "<a href=\"" + post + "\">the post</a>");
    window_->sourceCheckAction()->setChecked(true);
    BoxRecorder boxes;
    DialogRecorder dialogs;
    bool typed = false;
    whenTrue([&] { return server_.requestCount("/src/slow-but-linking/") > 0; },
             [&] {
                 window_->editAddress->setText(server_.url("/post/").toString());
                 QTest::keyClick(window_->btnGather, Qt::Key_Space);
                 QTest::keyClick(window_->editAddress, Qt::Key_Return);
                 QTest::keyClicks(window_->editAddress, "x");
                 typed = window_->editAddress->text().endsWith(u'x');
             });
    const int postRequests = server_.requestCount("/post/");
    QCOMPARE(
        gather(server_.url("/checked/")),
        QStringLiteral(" %1trackback/\n").arg(server_.url("/src/slow-but-linking/").toString()));
    QVERIFY(typed);
    QCOMPARE(server_.requestCount("/post/"), postRequests);
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(dialogs.dialogs.size(), 0);
    // Afterwards a press gathers again.
    window_->sourceCheckAction()->setChecked(false);
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
}

// The item sits in the text area's own context menu, after its editing items; checked
// there, it is remembered in the user's settings and a new window has it checked.
void WindowSourceCheckTest::sourceCheckItemInTheContextMenuIsRemembered() {
    const QString item = QStringLiteral("Keep only trackbacks whose source links back");
    QVERIFY(!window_->sourceCheckAction()->isChecked());
    const QStringList items = useMemoContextMenu(window_->Memo1, item);
    QVERIFY(!items.isEmpty());
    QCOMPARE(items.last(), item);
    QVERIFY2(items.contains(QStringLiteral("Copy")) && items.contains(QStringLiteral("Paste")) &&
                 items.contains(QStringLiteral("Select All")),
             qPrintable(items.join(u'|')));
    QVERIFY(window_->sourceCheckAction()->isChecked());
    QCOMPARE(QSettings().value(QLatin1String(TfrmTrackback::kSourceCheckSetting)).toBool(), true);

    window_.reset();
    window_ = std::make_unique<TfrmTrackback>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->sourceCheckAction()->isChecked());
    // Unchecked the same way, it stays off.
    useMemoContextMenu(window_->Memo1, item);
    QVERIFY(!window_->sourceCheckAction()->isChecked());
    QCOMPARE(QSettings().value(QLatin1String(TfrmTrackback::kSourceCheckSetting)).toBool(), false);
    QVERIFY(!TfrmTrackback().sourceCheckAction()->isChecked());
}

// With the check on, a gather keeps the entries whose source links back to the post (by
// its address as typed, or after a redirect), in page order, and a box over the window
// names the others with their reasons.
void WindowSourceCheckTest::sourceCheckKeepsTheSourcesThatLinkBack() {
    const QByteArray post = server_.url("/checked/").toEncoded();
    server_.serveBytes("/checked/",
                       postWithSources(server_, {"/src/links/", "/src/no-link/", "/src/missing/",
                                                 "/src/also/", "/src/text/"}));
    server_.serveBytes("/src/links/", "<html><body><p>I wrote about <a href=\"" + post +
                                          "\">it</a>.</p></body></html>");
    server_.serveBytes("/src/no-link/", "<html><body><a href=\"http://casino.example/\">win</a>"
                                        "</body></html>");
    server_.serveBytes("/src/missing/", "<html><body>gone</body></html>", "text/html", 404);
    server_.serveBytes("/src/also/", "<html><body><a href=\"" + post +
                                         "#comments\">x</a>"
                                         "</body></html>");
    server_.serveBytes("/src/text/", "see " + post, "text/plain");
    window_->sourceCheckAction()->setChecked(true);
    window_->Memo1->setPlainText(QStringLiteral("before"));

    BoxRecorder boxes;
    DialogRecorder dialogs;
    const QString lines = gather(server_.url("/checked/"));
    QCOMPARE(lines,
             QStringLiteral(" %1trackback/ %2trackback/\n")
                 .arg(server_.url("/src/links/").toString(), server_.url("/src/also/").toString()));
    QCOMPARE(boxes.boxes.size(), 0);
    QCOMPARE(dialogs.dialogs.size(), 1);
    const SeenDialog& box = dialogs.dialogs.first();
    QCOMPARE(box.caption, QStringLiteral("Marrowfen's WordPress Lintwick"));
    QCOMPARE(box.owner, window_.get());
    QCOMPARE(box.summary,
             QStringLiteral("The source check dropped 3 of 5 trackbacks, whose source does not "
                            "link back to the post or could not be checked:"));
    QCOMPARE(box.list, QStringLiteral("%1: no link to the post\n"
                                      "%2: HTTP status 404\n"
                                      "%3: not an HTML page (its type is text/plain)")
                           .arg(server_.url("/src/no-link/").toString(),
                                server_.url("/src/missing/").toString(),
                                server_.url("/src/text/").toString()));
    QVERIFY(box.listReadOnly);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description),
             QStringLiteral("The last gather found 2 trackback addresses"));

    // Where every source links back, no box shows.
    server_.serveBytes("/all-good/", postWithSources(server_, {"/src/links-all/"}));
    server_.serveBytes("/src/links-all/",
                       "<a href=\"" + server_.url("/all-good/").toEncoded() + "\">post</a>");
    QCOMPARE(gather(server_.url("/all-good/")),
             QStringLiteral(" %1trackback/\n").arg(server_.url("/src/links-all/").toString()));
    QCOMPARE(dialogs.dialogs.size(), 1);
}

// The box shows a page's text as the very characters, and a long list scrolls.
void WindowSourceCheckTest::sourceCheckBoxShowsPageTextAsPlainText() {
    std::vector<gather::DroppedEntry> dropped;
    dropped.push_back({"http://a.example/<b>bold</b>&amp;", "no link to the post"});
    for (int i = 0; i < 200; ++i)
        dropped.push_back({"http://spam.example/" + std::to_string(i) + "/", "HTTP status 404"});
    DialogRecorder dialogs;
    lintwick::showDroppedEntries(window_.get(), dropped, 300);
    QCOMPARE(dialogs.dialogs.size(), 1);
    QVERIFY(dialogs.dialogs.first().listScrolls);
    QVERIFY(dialogs.dialogs.first().summaryPlain);
    QCOMPARE(dialogs.dialogs.first().list.section(QLatin1Char('\n'), 0, 0),
             QStringLiteral("http://a.example/<b>bold</b>&amp;: no link to the post"));
    QCOMPARE(dialogs.dialogs.first().summary,
             QStringLiteral("The source check dropped 201 of 300 trackbacks, whose source does "
                            "not link back to the post or could not be checked:"));
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowSourceCheckTest>(argc, argv);
}

#include "WindowSourceCheckTest.moc"
