// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The error box: its caption, text and button, the window it belongs to, its modality, the
// keys that close it, and the failures of event handlers that reach it.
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
#include "windowengine/WindowPageEngine.h"

#include <QAccessible>
#include <QAction>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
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

class WindowErrorBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void errorBoxShowsTheMessage_data();
    void errorBoxShowsTheMessage();
    void errorBoxBelongsToTheWindowOfTheHandler();
    void errorBoxWithoutAWindowIsApplicationModal();
    void errorBoxClosesWithTheKeyboard_data();
    void errorBoxClosesWithTheKeyboard();
    void errorBoxForAnExceptionLeavingAnEventHandler();
    void missingEngineModuleShowsTheErrorBox();

private:
    // Types the address and presses the button; gives Memo1's text once the gather ended.
    QString gather(const QUrl& address) { return typeAndGather(*window_, address); }

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowErrorBoxTest::init() {
    window_ = openTestWindow(server_);
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowErrorBoxTest::cleanup() {
    window_.reset();
}

void WindowErrorBoxTest::errorBoxShowsTheMessage_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a letter gains a full stop") << "Page not found"
                                                << "Page not found.";
    QTest::newRow("a digit gains a full stop") << "Error 404"
                                               << "Error 404.";
    QTest::newRow("a question mark sorts after the full stop") << "Why?"
                                                               << "Why?.";
    QTest::newRow("a full stop stays alone") << "Done."
                                             << "Done.";
    QTest::newRow("an exclamation mark sorts before it") << "Stop!"
                                                         << "Stop!";
    QTest::newRow("a closing parenthesis sorts before it") << "(none)"
                                                           << "(none)";
    QTest::newRow("a letter outside ASCII") << "Fehler: ung\u00fcltig"
                                            << "Fehler: ung\u00fcltig.";
    QTest::newRow("the gather message as it is")
        << QString::fromUtf8(lintwick::kGatherFailedMessage)
        << QString::fromUtf8(lintwick::kGatherFailedMessage);
    QTest::newRow("markup is shown as it is written") << "<h1>Big</h1>"
                                                      << "<h1>Big</h1>.";
    QTest::newRow("an entity stays as written") << "Tom &amp; Jerry <b>"
                                                << "Tom &amp; Jerry <b>.";
}

// An exception leaving a handler: the modal critical box, captioned with the application
// title, the message as plain text, one OK button; afterwards the program goes on. A
// handler that belongs to no window gives a box that belongs to the active one.
void WindowErrorBoxTest::errorBoxShowsTheMessage() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    BoxRecorder recorder;
    auto handler = lintwick::guarded([&] { throw std::runtime_error(message.toStdString()); });
    handler();
    QCOMPARE(recorder.boxes.size(), 1);
    const SeenBox& box = recorder.boxes.first();
    QCOMPARE(box.caption, QStringLiteral("Marrowfen's WordPress Lintwick"));
    QCOMPARE(box.text, shown);
    QVERIFY(box.plainText);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.modal);
    QCOMPARE(box.owner, window_.get());
    QCOMPARE(box.modality, Qt::WindowModal);
}

// A failing gather's box belongs to the window: centred over it (wherever the window
// stands) and modal to it; its message, which holds what was typed, is plain text.
void WindowErrorBoxTest::errorBoxBelongsToTheWindowOfTheHandler() {
    window_->move(20, 30);
    QTRY_COMPARE(window_->pos(), QPoint(20, 30));
    BoxRecorder recorder;
    window_->editAddress->setText(QStringLiteral("http://[<h1>Big</h1>]/"));
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    QVERIFY(waitForGatherEnd(*window_));
    QCOMPARE(recorder.boxes.size(), 1);
    const SeenBox& box = recorder.boxes.first();
    QCOMPARE(box.owner, window_.get());
    QVERIFY(box.modal);
    QCOMPARE(box.modality, Qt::WindowModal);
    QVERIFY(box.plainText);
    QCOMPARE(box.text, QStringLiteral("\"http://[<h1>Big</h1>]/\" is not a valid address."));
    QVERIFY2(apart(box.geometry.center(), window_->geometry().center()) <= 1,
             qPrintable(QStringLiteral("box at %1,%2 %3x%4")
                            .arg(box.geometry.x())
                            .arg(box.geometry.y())
                            .arg(box.geometry.width())
                            .arg(box.geometry.height())));
}

// With no window on screen, the box is modal to the whole application.
void WindowErrorBoxTest::errorBoxWithoutAWindowIsApplicationModal() {
    window_->hide();
    QTRY_COMPARE(QApplication::activeWindow(), nullptr);
    BoxRecorder recorder;
    lintwick::guarded(window_.get(), [] { throw std::runtime_error("Alone"); })();
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().owner, nullptr);
    QCOMPARE(recorder.boxes.first().modality, Qt::ApplicationModal);
    QCOMPARE(recorder.boxes.first().text, QStringLiteral("Alone."));
}

void WindowErrorBoxTest::errorBoxClosesWithTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("the keypad's Enter")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
}

void WindowErrorBoxTest::errorBoxClosesWithTheKeyboard() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    BoxRecorder recorder(key, modifiers);
    lintwick::guarded(window_.get(), [] { throw std::runtime_error("Closed by key"); })();
    QCOMPARE(recorder.boxes.size(), 1);
    QVERIFY(recorder.boxes.first().closedByKey);
}

namespace {
class ThrowingWidget : public QWidget {
protected:
    void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("Key not taken"); }
};
} // namespace

// The application's notify() is the one place for handlers that Qt calls directly.
void WindowErrorBoxTest::errorBoxForAnExceptionLeavingAnEventHandler() {
    BoxRecorder recorder;
    ThrowingWidget widget;
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    // Another window is the active one: the box still goes to the failing widget's window.
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QTest::keyClick(&widget, Qt::Key_A);
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().text, QStringLiteral("Key not taken."));
    QCOMPARE(recorder.boxes.first().caption, QStringLiteral("Marrowfen's WordPress Lintwick"));
    // It belongs to the window of the widget whose handler failed.
    QCOMPARE(recorder.boxes.first().owner, &widget);
    QCOMPARE(recorder.boxes.first().modality, Qt::WindowModal);
}

// Without the engine's module (the test program has none beside it, nor in a library
// folder beside that), the window still opens: once painted, and at each press, the error
// box says what is missing, and the window is idle again.
void WindowErrorBoxTest::missingEngineModuleShowsTheErrorBox() {
    window_.reset();
    lintwick::useWindowEngine(nullptr); // the module, as the program opens it
    const auto linkedAgain =
        qScopeGuard([] { lintwick::useWindowEngine(windowengine::makeWindowEngine); });
    const QString missing =
        QStringLiteral("Cannot find the page engine module lintwick-window-engine.so.");
    BoxRecorder recorder;
    TfrmTrackback window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes[0].text, missing);
    QCOMPARE(recorder.boxes[0].owner, &window);

    window.editAddress->setText(server_.url("/post/").toString());
    QTest::mouseClick(window.btnGather, Qt::LeftButton);
    QTRY_COMPARE(recorder.boxes.size(), 2);
    QCOMPARE(recorder.boxes[1].text, missing);
    QVERIFY(!window.isGathering());
    QVERIFY(!lintwick::isAccessibleBusy(&window));
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!window.WebBrowser1->findChild<QWidget*>()); // no view made
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowErrorBoxTest>(argc, argv);
}

#include "WindowErrorBoxTest.moc"
