// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+Q and Ctrl+W close the window frmTrackback as Alt+F4 does, wherever the focus is in
// it; during a gather too, which then ends at once as closing the window ends it: the text
// area as it was, no box, the cursor back. Driven through the real widgets on Qt's
// offscreen platform, pages from a real HTTP server on 127.0.0.1.
#include "WindowTestSupport.h" // (tests/app: the window tests' fixture and helpers)
#include "app/ErrorBox.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "tests/support/TestHttpServer.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using testsupport::whenTrue;

class WindowCloseKeysTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void closesTheWindow_data();
    void closesTheWindow();
    void otherKeysKeepItOpen_data();
    void otherKeysKeepItOpen();

private:
    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowCloseKeysTest::init() {
    window_ = std::make_unique<TfrmTrackback>();
    window_->pageCapture().setTimeout(std::chrono::seconds(15));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QApplication::setActiveWindow(window_.get());
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void WindowCloseKeysTest::cleanup() {
    window_.reset();
}

void WindowCloseKeysTest::closesTheWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("gathering"); // pressed while the page loads
    QTest::newRow("Ctrl+Q in the text area") << int(Qt::Key_Q) << "Memo1" << false;
    QTest::newRow("Ctrl+W in the text area") << int(Qt::Key_W) << "Memo1" << false;
    QTest::newRow("Ctrl+Q in the address box") << int(Qt::Key_Q) << "editAddress" << false;
    QTest::newRow("Ctrl+W on the button") << int(Qt::Key_W) << "btnGather" << false;
    QTest::newRow("Ctrl+Q while the page loads") << int(Qt::Key_Q) << "editAddress" << true;
    QTest::newRow("Ctrl+W while the page loads") << int(Qt::Key_W) << "editAddress" << true;
}

void WindowCloseKeysTest::closesTheWindow() {
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(bool, gathering);
    auto* control = window_->findChild<QWidget*>(focus);
    QVERIFY(control);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    window_->Memo1->setPlainText(QStringLiteral("untouched"));
    int boxes = 0;
    lintwick::setErrorBoxWatcher([&boxes](QMessageBox& box) {
        ++boxes;
        box.close();
    });
    const auto press = [key] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
    };
    if (gathering) {
        // A page of the row's own: the server counts the requests of every row.
        const QString hangs = QStringLiteral("/hangs-%1/").arg(key);
        server_.serveNeverEnding(hangs);
        window_->editAddress->setText(server_.url(hangs).toString());
        whenTrue([this, hangs] { return server_.requestCount(hangs) > 0; }, press);
        QTest::keyClick(window_->editAddress, Qt::Key_Return);
        // Closing the window ends the gather (else its bound would, with an error box).
        QVERIFY(testsupport::waitForGatherEnd(*window_));
        QCOMPARE(server_.requestCount(hangs), 1);
    } else {
        press();
    }
    lintwick::setErrorBoxWatcher({});
    QVERIFY(!window_->isVisible());
    QVERIFY(!window_->isGathering());
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("untouched"));
    QCOMPARE(boxes, 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void WindowCloseKeysTest::otherKeysKeepItOpen_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Q alone") << int(Qt::Key_Q) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Shift+W") << int(Qt::Key_W) << int(Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Alt+Q") << int(Qt::Key_Q) << int(Qt::AltModifier);
}

// The address box takes a Q as a letter; other chords close nothing.
void WindowCloseKeysTest::otherKeysKeepItOpen() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    window_->editAddress->setFocus();
    window_->editAddress->clear();
    QTest::keyClick(window_->editAddress, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(window_->isVisible());
    if (modifiers == Qt::NoModifier)
        QCOMPARE(window_->editAddress->text(), QStringLiteral("q"));
}

int main(int argc, char** argv) {
    // A closed window would end the program's loop; the test runs on after each row.
    return testsupport::runWindowTest<WindowCloseKeysTest>(
        argc, argv, [] { QApplication::setQuitOnLastWindowClosed(false); });
}

#include "WindowCloseKeysTest.moc"
