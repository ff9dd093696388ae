// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout at its stored size and as it is resized, its own scrolling, the hidden
// browser that draws nothing, its controls, captions and identity.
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

class WindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void layoutAtItsStoredSize_data();
    void layoutAtItsStoredSize();
    void anchorsOnResize_data();
    void anchorsOnResize();
    void scrollsOnlyWhenLowerThanTheTopControls_data();
    void scrollsOnlyWhenLowerThanTheTopControls();
    void scrollingBringsTheFocusedControlIntoView();
    void theWheelScrollsTheWindow();
    void browserDrawsNothing_data();
    void browserDrawsNothing();
    void controlsCaptionsAndInitialText();
    void identity();

private:
    // Types the address and presses the button; gives Memo1's text once the gather ended.
    QString gather(const QUrl& address) { return typeAndGather(*window_, address); }

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowLayoutTest::init() {
    window_ = openTestWindow(server_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowLayoutTest::cleanup() {
    window_.reset();
}

void WindowLayoutTest::layoutAtItsStoredSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("editAddress") << "editAddress" << QRect(0, 0, 467, 21);
    QTest::newRow("btnGather") << "btnGather" << QRect(0, 21, 467, 25);
    QTest::newRow("Memo1") << "Memo1" << QRect(0, 45, 466, 308);
    QTest::newRow("WebBrowser1") << "WebBrowser1" << QRect(469, 0, 1, 1);
}

// The stored layout: a 467 x 355 client area (475 x 389 with the frame), the frame's
// top left at (187, 221), the browser just right of the client area.
void WindowLayoutTest::layoutAtItsStoredSize() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QCOMPARE(window_->size(), QSize(467, 355));
    QCOMPARE(window_->pos(), QPoint(187, 221));
    auto* control = window_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), window_.get());
    QCOMPARE(control->geometry(), geometry);
}

void WindowLayoutTest::anchorsOnResize_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    const QSize wider(667, 455), narrower(300, 200);
    QTest::newRow("wider: address box stretches sideways")
        << wider << "editAddress" << QRect(0, 0, 667, 21);
    QTest::newRow("wider: button stretches sideways")
        << wider << "btnGather" << QRect(0, 21, 667, 25);
    QTest::newRow("wider: text area stretches both ways")
        << wider << "Memo1" << QRect(0, 45, 666, 408);
    QTest::newRow("wider: browser keeps its place")
        << wider << "WebBrowser1" << QRect(469, 0, 1, 1);
    QTest::newRow("narrower: address box") << narrower << "editAddress" << QRect(0, 0, 300, 21);
    QTest::newRow("narrower: button") << narrower << "btnGather" << QRect(0, 21, 300, 25);
    QTest::newRow("narrower: text area") << narrower << "Memo1" << QRect(0, 45, 299, 153);
    QTest::newRow("narrower: browser") << narrower << "WebBrowser1" << QRect(469, 0, 1, 1);
    QTest::newRow("as low as the top controls: text area has no height")
        << QSize(400, 46) << "Memo1" << QRect(0, 45, 399, 0);
    // Lower still, the window scrolls: its scroll bar takes its width from the client area.
    const int bar = QScrollBar(Qt::Vertical).sizeHint().width();
    QTest::newRow("lower than the top controls: the bar narrows the address box")
        << QSize(400, 40) << "editAddress" << QRect(0, 0, 400 - bar, 21);
    QTest::newRow("lower than the top controls: text area has no height")
        << QSize(400, 40) << "Memo1" << QRect(0, 45, 399 - bar, 0);
    QTest::newRow("lower than the top controls: browser keeps its place")
        << QSize(400, 40) << "WebBrowser1" << QRect(469, 0, 1, 1);
}

void WindowLayoutTest::anchorsOnResize() {
    QFETCH(QSize, size);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    window_->resize(size);
    QTRY_COMPARE(window_->size(), size);
    QCOMPARE(window_->findChild<QWidget*>(name)->geometry(), geometry);
    // Back at the stored size, every control is where the layout put it.
    window_->resize(467, 355);
    QTRY_COMPARE(window_->Memo1->geometry(), QRect(0, 45, 466, 308));
    QCOMPARE(window_->btnGather->geometry(), QRect(0, 21, 467, 25));
}

void WindowLayoutTest::scrollsOnlyWhenLowerThanTheTopControls_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("maximum"); // of the scroll bar; -1: no bar
    QTest::newRow("the stored size") << QSize(467, 355) << -1;
    QTest::newRow("exactly the top controls' height") << QSize(467, 46) << -1;
    QTest::newRow("one pixel lower") << QSize(467, 45) << 1;
    QTest::newRow("120 x 40") << QSize(120, 40) << 6;
    QTest::newRow("wide and low") << QSize(900, 20) << 26;
    QTest::newRow("one pixel high") << QSize(300, 1) << 45;
}

// The window scrolls vertically only, and only while its client area is lower than the
// address box and the button together (46 px); scrolled to its end, the button shows whole.
void WindowLayoutTest::scrollsOnlyWhenLowerThanTheTopControls() {
    QFETCH(QSize, size);
    QFETCH(int, maximum);
    window_->resize(size);
    QTRY_COMPARE(window_->size(), size);
    const QList<QScrollBar*> bars =
        window_->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(bars.size(), 1); // never a horizontal one
    QScrollBar* bar = bars.first();
    QCOMPARE(bar, window_->verticalScrollBar());
    QCOMPARE(bar->orientation(), Qt::Vertical);
    if (maximum < 0) {
        QVERIFY(!bar->isVisible());
        QCOMPARE(window_->btnGather->geometry(), QRect(0, 21, size.width(), 25));
        return;
    }
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry(), QRect(size.width() - bar->width(), 0, bar->width(), size.height()));
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), maximum);
    QCOMPARE(bar->pageStep(), size.height());
    QCOMPARE(window_->btnGather->geometry(), QRect(0, 21, size.width() - bar->width(), 25));

    bar->setValue(bar->maximum());
    QCOMPARE(window_->editAddress->geometry().top(), -maximum);
    QCOMPARE(window_->btnGather->geometry().bottom(), size.height() - 1);
    QCOMPARE(window_->Memo1->geometry().top(), 45 - maximum);
    QCOMPARE(window_->WebBrowser1->geometry(), QRect(469, 0, 1, 1));

    // Back at a size that needs no scrolling, the layout is as stored again.
    window_->resize(467, 355);
    QTRY_COMPARE(window_->size(), QSize(467, 355));
    QVERIFY(!bar->isVisible());
    QCOMPARE(window_->editAddress->geometry(), QRect(0, 0, 467, 21));
    QCOMPARE(window_->btnGather->geometry(), QRect(0, 21, 467, 25));
    QCOMPARE(window_->Memo1->geometry(), QRect(0, 45, 466, 308));
}

// Moving the focus by keyboard in a scrolled window brings the control into view.
void WindowLayoutTest::scrollingBringsTheFocusedControlIntoView() {
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->resize(120, 40);
    QTRY_COMPARE(window_->size(), QSize(120, 40));
    QScrollBar* bar = window_->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    window_->Memo1->setFocus();
    QTest::keyClick(window_->Memo1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->btnGather);
    QCOMPARE(bar->value(), 6);
    QCOMPARE(window_->btnGather->geometry().bottom(), 39);
    QTest::keyClick(window_->btnGather, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->editAddress);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(window_->editAddress->geometry().top(), 0);
    // The bar itself is not in the tab order.
    QTest::keyClick(window_->editAddress, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), window_->Memo1);
}

// The wheel scrolls the window (Qt hands it the wheel events over the address box and the
// button, which take none).
void WindowLayoutTest::theWheelScrollsTheWindow() {
    window_->resize(120, 40);
    QTRY_COMPARE(window_->size(), QSize(120, 40));
    const QPoint at(10, 10);
    QWheelEvent down(at, window_->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window_.get(), &down);
    QCOMPARE(window_->verticalScrollBar()->value(), 6);
    QCOMPARE(window_->btnGather->geometry().bottom(), 39);
    QWheelEvent up(at, window_->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window_.get(), &up);
    QCOMPARE(window_->verticalScrollBar()->value(), 0);
}

void WindowLayoutTest::browserDrawsNothing_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("one pixel wider than the browser's right edge") << 470;
    QTest::newRow("wider: the browser stands on the address box's top edge") << 600;
    QTest::newRow("much wider") << 1000;
}

// The browser holds a page with a red background, yet where the browser stands the window
// shows what the address box below it shows.
void WindowLayoutTest::browserDrawsNothing() {
    QFETCH(int, width);
    server_.serveBytes("/red/", "<html><body style='background:#f00;margin:0'>"
                                "<p style='font-size:400px'>X</p></body></html>");
    BoxRecorder recorder;
    gather(server_.url("/red/"));
    QCOMPARE(recorder.boxes.size(), 0);
    // The engine's view, made in the browser's place.
    const auto* view = window_->WebBrowser1->findChild<QWebEngineView*>();
    QVERIFY(view);
    QCOMPARE(view->url(), server_.url("/red/"));
    window_->resize(width, 355);
    QTRY_COMPARE(window_->size(), QSize(width, 355));
    QCOMPARE(window_->WebBrowser1->geometry(), QRect(469, 0, 1, 1));
    QVERIFY(window_->editAddress->geometry().contains(469, 0));

    const QImage shown = window_->grab().toImage();
    const QImage addressBox = window_->editAddress->grab().toImage();
    QCOMPARE(QColor(shown.pixel(469, 0)), QColor(addressBox.pixel(469, 0)));
    QVERIFY(QColor(shown.pixel(469, 0)) != QColor(Qt::red));
}

void WindowLayoutTest::controlsCaptionsAndInitialText() {
    QCOMPARE(window_->objectName(), QStringLiteral("frmTrackback"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("frmTrackback"));
    QCOMPARE(window_->btnGather->text(),
             QStringLiteral("Click to gather TrackBacks in 255 Char chunks"));

    const QUrl initial(window_->editAddress->text());
    QVERIFY(initial.isValid());
    QCOMPARE(initial.scheme(), QStringLiteral("http"));
    QVERIFY(!initial.host().isEmpty());
    QCOMPARE(initial.path(), QStringLiteral("/development/2006/06/wordpress-203/"));

    QPlainTextEdit* memo = window_->Memo1;
    QVERIFY(memo->toPlainText().isEmpty());
    QCOMPARE(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(!memo->isReadOnly());
    QCOMPARE(memo->maximumBlockCount(), 0);
    QVERIFY(memo->document()->isUndoRedoEnabled());

    // The controls in the form's order: text area, button, address box, browser; then the
    // window's own scroll bar.
    QStringList order;
    for (QObject* child : window_->children())
        if (child->isWidgetType())
            order << child->objectName();
    QCOMPARE(order, QStringList(
                        {"Memo1", "btnGather", "editAddress", "WebBrowser1", "verticalScrollBar"}));
}

void WindowLayoutTest::identity() {
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("0.1.0"));
    QCOMPARE(QString::fromUtf8(lintwick::kApplicationTitle),
             QStringLiteral("Marrowfen's WordPress Lintwick"));
    // Qt appends the display name to window titles only when one was set: none is.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    QCOMPARE(sizes, QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(64, 64)}));
    for (const QSize& size : sizes)
        QCOMPARE(QApplication::windowIcon().pixmap(size).toImage().size(), size);
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowLayoutTest>(argc, argv);
}

#include "WindowLayoutTest.moc"
