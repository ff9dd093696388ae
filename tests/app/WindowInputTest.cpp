// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's focus and keys: the tab order without the browser, the keys that press the
// button or gather from the address box (once per press, however long a key is held), and
// an address dropped on the address box.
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

class WindowInputTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void focusStartsInTheTextAreaAndTabSkipsTheBrowser();
    void keysOnTheButtonAndTheAddressBox_data();
    void keysOnTheButtonAndTheAddressBox();
    void aHeldKeyPressesOnce_data();
    void aHeldKeyPressesOnce();
    void aDroppedAddressReplacesTheAddress_data();
    void aDroppedAddressReplacesTheAddress();

private:
    // Types the address and presses the button; gives Memo1's text once the gather ended.
    QString gather(const QUrl& address) { return typeAndGather(*window_, address); }

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowInputTest::init() {
    window_ = openTestWindow(server_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowInputTest::cleanup() {
    window_.reset();
}

void WindowInputTest::focusStartsInTheTextAreaAndTabSkipsTheBrowser() {
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), window_->Memo1);
    QCOMPARE(window_->WebBrowser1->focusPolicy(), Qt::NoFocus);

    // Also once the browser holds a page (the engine adds widgets of its own to it).
    QCOMPARE(gather(server_.url("/post/")).isEmpty(), false);
    window_->Memo1->setFocus();
    const QList<QWidget*> expected = {window_->btnGather, window_->editAddress, window_->Memo1,
                                      window_->btnGather};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), window_->Memo1);
}

void WindowInputTest::keysOnTheButtonAndTheAddressBox_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<int>("gathers");
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("Space on the button") << "btnGather" << int(Qt::Key_Space) << none << false << 1;
    QTest::newRow("Return on the button")
        << "btnGather" << int(Qt::Key_Return) << none << false << 1;
    QTest::newRow("the keypad's Enter on the button")
        << "btnGather" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false
        << 1;
    QTest::newRow("a held Return does not press again")
        << "btnGather" << int(Qt::Key_Return) << none << true << 0;
    QTest::newRow("Ctrl+Return is not a press")
        << "btnGather" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << false
        << 0;
    QTest::newRow("Return in the address box")
        << "editAddress" << int(Qt::Key_Return) << none << false << 1;
    QTest::newRow("the keypad's Enter in the address box")
        << "editAddress" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false
        << 1;
}

// Enter or Return on the focused button presses it, as Space does; Enter in the address box
// runs the gather too. Each press runs exactly one gather.
void WindowInputTest::keysOnTheButtonAndTheAddressBox() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(int, gathers);
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->editAddress->setText(server_.url("/post/").toString());
    window_->Memo1->setPlainText(QStringLiteral("before"));
    auto* control = window_->findChild<QWidget*>(focus);
    control->setFocus();
    QCOMPARE(QApplication::focusWidget(), control);
    BoxRecorder recorder;
    const int requests = server_.requestCount("/post/");
    if (autoRepeat) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), true);
        QApplication::sendEvent(control, &release);
    } else {
        QTest::keyClick(control, Qt::Key(key), modifiers);
    }
    QCOMPARE(window_->isGathering(), gathers > 0);
    QVERIFY(waitForGatherEnd(*window_));
    QCOMPARE(server_.requestCount("/post/"), requests + gathers);
    QCOMPARE(window_->Memo1->toPlainText(), gathers ? kPostChunkLines : QStringLiteral("before"));
    QCOMPARE(recorder.boxes.size(), 0);
}

void WindowInputTest::aHeldKeyPressesOnce_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("marked"); // the platform marks the repeats as auto-repeated
    QTest::newRow("Return in the address box") << "editAddress" << int(Qt::Key_Return) << true;
    QTest::newRow("Return in the address box, repeats not marked")
        << "editAddress" << int(Qt::Key_Return) << false;
    QTest::newRow("the keypad's Enter in the address box, repeats not marked")
        << "editAddress" << int(Qt::Key_Enter) << false;
    QTest::newRow("Return on the button") << "btnGather" << int(Qt::Key_Return) << true;
    QTest::newRow("Return on the button, repeats not marked")
        << "btnGather" << int(Qt::Key_Return) << false;
    QTest::newRow("Space on the button") << "btnGather" << int(Qt::Key_Space) << true;
    QTest::newRow("Space on the button, repeats not marked")
        << "btnGather" << int(Qt::Key_Space) << false;
}

// A held key as X11 delivers it: a press, then pairs of a release and a press that share
// one time stamp (marked as auto-repeated when Qt finds the pair in its queue, plain
// otherwise), then the last release, while the gather the press started loads its page.
// One gather, however the repeats come: a repeat that got through would start it over.
void WindowInputTest::aHeldKeyPressesOnce() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, marked);
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->editAddress->setText(server_.url("/post/").toString());
    auto* control = window_->findChild<QWidget*>(focus);
    control->setFocus();
    BoxRecorder recorder;
    const int requests = server_.requestCount("/post/");
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    auto send = [&](QEvent::Type type, bool repeat, quint64 time) {
        QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
        event.setTimestamp(time);
        QApplication::sendEvent(control, &event);
    };
    send(QEvent::KeyPress, false, 1000);
    for (quint64 time = 1250; time < 2500; time += 30) {
        send(QEvent::KeyRelease, marked, time);
        send(QEvent::KeyPress, marked, time);
    }
    send(QEvent::KeyRelease, false, 2520);
    QVERIFY(waitForGatherEnd(*window_));
    QCOMPARE(server_.requestCount("/post/"), requests + 1);
    QCOMPARE(window_->Memo1->toPlainText(), kPostChunkLines);
    QCOMPARE(recorder.boxes.size(), 0);
    // A new press, later, gathers again.
    send(QEvent::KeyPress, false, 5000);
    send(QEvent::KeyRelease, false, 5100);
    QVERIFY(waitForGatherEnd(*window_));
    QCOMPARE(server_.requestCount("/post/"), requests + 2);
}

void WindowInputTest::aDroppedAddressReplacesTheAddress_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address"); // in the box afterwards; empty: as it was
    const QString post = QStringLiteral("http://blog.example/2006/06/wordpress-203/");
    QTest::newRow("a link from a browser, with its text")
        << QList<QUrl>{QUrl(post)} << post << post;
    QTest::newRow("links: the first")
        << QList<QUrl>{QUrl(post), QUrl("http://other.example/")} << QString() << post;
    QTest::newRow("a text: its first line, trimmed")
        << QList<QUrl>{} << QStringLiteral("  %1 \nsecond line").arg(post) << post;
    QTest::newRow("a file") << QList<QUrl>{QUrl::fromLocalFile("/home/ann/saved post.html")}
                            << QString() << QStringLiteral("file:///home/ann/saved post.html");
    QTest::newRow("an empty text: nothing changes")
        << QList<QUrl>{} << QStringLiteral(" \n") << QString();
}

// A real drop on the address box (the events a drag sends) replaces the whole address; the
// old one comes back with undo.
void WindowInputTest::aDroppedAddressReplacesTheAddress() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(QString, text);
    QFETCH(QString, address);
    QLineEdit* box = window_->editAddress;
    const QString before = box->text();
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isNull())
        data.setText(text);
    const QPoint at(box->width() / 2, box->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QCOMPARE(enter.isAccepted(), !address.isEmpty());
    QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    QCOMPARE(drop.isAccepted(), !address.isEmpty());
    QCOMPARE(box->text(), address.isEmpty() ? before : address);
    if (!address.isEmpty()) {
        box->undo();
        QCOMPARE(box->text(), before);
    }
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowInputTest>(argc, argv);
}

#include "WindowInputTest.moc"
