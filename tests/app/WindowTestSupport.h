// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the window share: the window as they open it, the gather driven to its
// end, the recorders of the boxes and dialogs it shows, acting while the event loop runs,
// the text area's context menu, and the post the gather tests read.
//
//   void WindowGatherTest::init() {
//       window_ = testsupport::openTestWindow(server_);
//       QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
//   }
//   QCOMPARE(testsupport::typeAndGather(*window_, server_.url("/post/")), kPostChunkLines);
#pragma once

#include "WindowTestMain.h" // (tests/app: how the window tests start)
#include "app/ErrorBox.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "tests/support/TestHttpServer.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

namespace testsupport {

// The window as the tests of its gather open it, shown: the source check off, as a first
// run has it; the classic rule, which reads wordpress-post.html (served at /post/, beside
// a post without trackbacks at /quiet/) as its five lines, the class value among them (the
// default reading has tests of its own); a short bound, so that a load that never ends
// fails the test soon.
inline std::unique_ptr<TfrmTrackback> openTestWindow(TestHttpServer& server) {
    QSettings().remove(QLatin1String(TfrmTrackback::kSourceCheckSetting));
    server.serveFixture("/post/", "wordpress-post.html");
    server.serveFixture("/quiet/", "wordpress-post-no-trackbacks.html");
    auto window = std::make_unique<TfrmTrackback>();
    window->setEntryReading(gather::EntryReading::Classic);
    window->pageCapture().setTimeout(std::chrono::seconds(15));
    window->show();
    return window;
}

// Types the address and presses the button; gives Memo1's text once the gather ended
// (waitForGatherEnd()), or a text that says it did not.
inline QString typeAndGather(TfrmTrackback& window, const QUrl& address) {
    window.editAddress->setText(address.toString());
    QTest::mouseClick(window.btnGather, Qt::LeftButton);
    if (!waitForGatherEnd(window))
        return QStringLiteral("(the gather did not end)");
    return window.Memo1->toPlainText();
}

// What an error box showed.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* owner = nullptr; // the box's parent window
    QRect geometry;           // its client area on the screen
    bool plainText = false;   // the box and the label that shows its text take plain text
    bool closedByKey = false; // the key given to the recorder closed it, as OK
};

// Every error box of the program is real and modal; this records it and closes it: with a
// click on its OK, or with the key given (then OK is clicked only if the key failed).
class BoxRecorder {
public:
    explicit BoxRecorder(int closingKey = 0, Qt::KeyboardModifiers modifiers = {}) {
        lintwick::setErrorBoxWatcher([this, closingKey, modifiers](QMessageBox& box) {
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            SeenBox seen{box.windowTitle(),
                         box.text(),
                         box.icon(),
                         box.standardButtons(),
                         box.isModal(),
                         box.windowModality(),
                         box.parentWidget(),
                         box.geometry(),
                         box.textFormat() == Qt::PlainText && label &&
                             label->textFormat() == Qt::PlainText};
            if (closingKey != 0) {
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClick(focus && focus->window() == &box ? focus : &box,
                                Qt::Key(closingKey), modifiers);
                seen.closedByKey =
                    !box.isVisible() && box.clickedButton() == box.button(QMessageBox::Ok);
            }
            boxes.append(seen);
            if (box.isVisible())
                QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
    }
    ~BoxRecorder() { lintwick::setErrorBoxWatcher({}); }
    QList<SeenBox> boxes;
};

// The distance between two points along the axis where they lie furthest apart.
inline int apart(QPoint a, QPoint b) {
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

// The objects that assistive tools see as the application's windows.
inline QObjectList accessibleWindows() {
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    QObjectList windows;
    for (int i = 0; i < application->childCount(); ++i)
        windows << application->child(i)->object();
    return windows;
}

// Runs `action` once `condition` holds, checking while the event loop runs (for acting
// while a gather command waits for its page).
inline void whenTrue(std::function<bool()> condition, std::function<void()> action) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, condition, action] {
        if (!condition())
            return;
        timer->stop();
        timer->deleteLater();
        action();
    });
    timer->start(5);
}

// Every modal window that shows while it lives (a box, a dialog), recorded and closed
// with Esc: its class, caption and, for the dropped entries' box, its texts.
struct SeenDialog {
    QString className;
    QString caption;
    QString summary;
    bool summaryPlain = false;
    QString list;
    bool listReadOnly = false;
    bool listScrolls = false; // vertically
    QWidget* owner = nullptr;
};
class DialogRecorder {
public:
    DialogRecorder() {
        timer_.callOnTimeout([this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            SeenDialog seen;
            seen.className = QString::fromLatin1(modal->metaObject()->className());
            seen.caption = modal->windowTitle();
            if (auto* summary =
                    modal->findChild<QLabel*>(QStringLiteral("droppedEntriesSummary"))) {
                seen.summary = summary->text();
                seen.summaryPlain = summary->textFormat() == Qt::PlainText;
            }
            if (auto* list =
                    modal->findChild<QPlainTextEdit*>(QStringLiteral("droppedEntriesList"))) {
                seen.list = list->toPlainText();
                seen.listReadOnly = list->isReadOnly();
                seen.listScrolls = list->verticalScrollBar()->maximum() > 0;
            }
            seen.owner = modal->parentWidget();
            dialogs.append(seen);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : modal,
                            Qt::Key_Escape);
            if (modal->isVisible() && qobject_cast<QDialog*>(modal))
                static_cast<QDialog*>(modal)->reject();
        });
        timer_.start(10);
    }
    QList<SeenDialog> dialogs;

private:
    QTimer timer_;
};

// Opens the text area's context menu with a right click, as the user does, and gives the
// menu's item texts; `choose`, when not empty, is then clicked (else the menu is closed
// with Esc).
inline QStringList useMemoContextMenu(QPlainTextEdit* memo, const QString& choose = {}) {
    QStringList items;
    whenTrue([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
             [&] {
                 auto* menu = static_cast<QMenu*>(QApplication::activePopupWidget());
                 QAction* chosen = nullptr;
                 for (QAction* action : menu->actions()) {
                     if (action->isSeparator())
                         continue;
                     QString text = action->text().section(QLatin1Char('\t'), 0, 0);
                     text.remove(QLatin1Char('&'));
                     items << text;
                     if (text == choose)
                         chosen = action;
                 }
                 if (chosen)
                     QTest::mouseClick(menu, Qt::LeftButton, {},
                                       menu->actionGeometry(chosen).center());
                 else
                     QTest::keyClick(menu, Qt::Key_Escape);
             });
    // What the platform window makes of a right click (QTest's clicks on a widget skip the
    // platform window); it returns once the menu closed: the menu runs its own loop.
    const QPoint at(20, 20);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
    QApplication::sendEvent(memo->viewport(), &click);
    return items;
}

// A post whose classic trackback lines name these sources (paths of the test server).
inline QByteArray postWithSources(const testsupport::TestHttpServer& server,
                                  const QStringList& paths) {
    QByteArray page = "<html><body><h1>A post</h1><ol>";
    for (const QString& path : paths)
        page += "<li>Trackback from <a href=\"" + server.url(path).toEncoded() + "\">" +
                path.toUtf8() + "</a></li>";
    return page + "</ol></body></html>";
}

// Memo1's text after a gather of wordpress-post.html: its five entries make two chunks,
// the newest first; the first chunk begins with a space. The second entry's line begins
// with its list item, whose class attribute holds the line's first double quotes, so its
// address is made of that class, its spaces encoded.
inline const QString kPostChunkLines =
    QStringLiteral("http://www.example.org/archives/2009/04/12/trackback-test.html/trackback/\n"
                   " http://pinewold.example/2009/03/on-mountains/trackback/"
                   " trackback%20even%20thread-even%20depth-1/trackback/"
                   " http://blog.example/2009/04/wäldchen-und-mühlen/trackback/"
                   " http://gardens.example/hedges/trackback/\n");

} // namespace testsupport
