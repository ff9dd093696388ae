// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window frmTrackback driven through its controls, on Qt's offscreen platform: its
// layout, scrolling, focus, keys, captions and identity, what assistive tools see, the
// error box, and the gather command against pages served by a real HTTP server on
// 127.0.0.1. (Its placement on small screens is in WindowPlacementTest.cpp.)
#include "WindowTestMain.h" // (tests/app: how the window tests start)
#include "app/Accessibility.h"
#include "app/CommandLine.h"
#include "app/DroppedEntriesBox.h"
#include "app/ErrorBox.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "tests/support/TestHttpServer.h"
#include "texts/UserMessages.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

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
int apart(QPoint a, QPoint b) {
    return std::max(std::abs(a.x() - b.x()), std::abs(a.y() - b.y()));
}

// The objects that assistive tools see as the application's windows.
QObjectList accessibleWindows() {
    QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
    QObjectList windows;
    for (int i = 0; i < application->childCount(); ++i)
        windows << application->child(i)->object();
    return windows;
}

// Runs `action` once `condition` holds, checking while the event loop runs (for acting
// while a gather command waits for its page).
void whenTrue(std::function<bool()> condition, std::function<void()> action) {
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
QStringList useMemoContextMenu(QPlainTextEdit* memo, const QString& choose = {}) {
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
QByteArray postWithSources(const testsupport::TestHttpServer& server, const QStringList& paths) {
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
const QString kPostChunkLines =
    QStringLiteral("http://www.example.org/archives/2009/04/12/trackback-test.html/trackback/\n"
                   " http://pinewold.example/2009/03/on-mountains/trackback/"
                   " trackback%20even%20thread-even%20depth-1/trackback/"
                   " http://blog.example/2009/04/wäldchen-und-mühlen/trackback/"
                   " http://gardens.example/hedges/trackback/\n");

} // namespace

class WindowTest : public QObject {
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
    void focusStartsInTheTextAreaAndTabSkipsTheBrowser();
    void keysOnTheButtonAndTheAddressBox_data();
    void keysOnTheButtonAndTheAddressBox();
    void aHeldKeyPressesOnce_data();
    void aHeldKeyPressesOnce();
    void aDroppedAddressReplacesTheAddress_data();
    void aDroppedAddressReplacesTheAddress();

    void accessibleNamesAndDescriptions_data();
    void accessibleNamesAndDescriptions();
    void accessibleDescriptionCountsTheAddresses_data();
    void accessibleDescriptionCountsTheAddresses();
    void assistiveToolsSeeNeitherTheBrowserNorTheEngineWindows();
    void assistiveToolsHearTheStartAndTheEndOfAGather_data();
    void assistiveToolsHearTheStartAndTheEndOfAGather();
    void thePageStaysOutOfTheAccessibleTree();

    void errorBoxShowsTheMessage_data();
    void errorBoxShowsTheMessage();
    void errorBoxBelongsToTheWindowOfTheHandler();
    void errorBoxWithoutAWindowIsApplicationModal();
    void errorBoxClosesWithTheKeyboard_data();
    void errorBoxClosesWithTheKeyboard();
    void errorBoxForAnExceptionLeavingAnEventHandler();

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
    void secondPressWhileLoadingRunsANestedGather();
    void closingDuringALoadEndsEveryCommandAndTheProgram();

    void commandLineChoosesTheReading_data();
    void commandLineChoosesTheReading();
    void pingbacksCountWhenAsked();
    void escCancelsTheGatherAtOnce_data();
    void escCancelsTheGatherAtOnce();
    void escWithoutAGatherDoesNothing();
    void aPressWhileTheSourcesAreCheckedDoesNothing();
    void sourceCheckItemInTheContextMenuIsRemembered();
    void sourceCheckKeepsTheSourcesThatLinkBack();
    void sourceCheckBoxShowsPageTextAsPlainText();

    void defaultReadingGathersAMarkedPage_data();
    void defaultReadingGathersAMarkedPage();
    void defaultReadingEditsAClassicPageInPlace();

private:
    QString gather(const QUrl& address);

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowTest::init() {
    // Each test starts with the source check off, as a first run does.
    QSettings().remove(QLatin1String(TfrmTrackback::kSourceCheckSetting));
    server_.serveFixture("/post/", "wordpress-post.html");
    server_.serveFixture("/quiet/", "wordpress-post-no-trackbacks.html");
    window_ = std::make_unique<TfrmTrackback>();
    // The tests of the text area's result read wordpress-post.html by the classic rule (its
    // five lines, the class value among them); the default reading has tests of its own.
    window_->setEntryReading(gather::EntryReading::Classic);
    // A short bound, so that a load that never ends fails the test soon.
    window_->pageCapture().setTimeout(std::chrono::seconds(15));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowTest::cleanup() {
    window_.reset();
}

// Types the address and presses the button; gives Memo1's text afterwards.
QString WindowTest::gather(const QUrl& address) {
    window_->editAddress->setText(address.toString());
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    return window_->Memo1->toPlainText();
}

void WindowTest::layoutAtItsStoredSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("editAddress") << "editAddress" << QRect(0, 0, 467, 21);
    QTest::newRow("btnGather") << "btnGather" << QRect(0, 21, 467, 25);
    QTest::newRow("Memo1") << "Memo1" << QRect(0, 45, 466, 308);
    QTest::newRow("WebBrowser1") << "WebBrowser1" << QRect(469, 0, 1, 1);
}

// The stored layout: a 467 x 355 client area (475 x 389 with the frame), the frame's
// top left at (187, 221), the browser just right of the client area.
void WindowTest::layoutAtItsStoredSize() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QCOMPARE(window_->size(), QSize(467, 355));
    QCOMPARE(window_->pos(), QPoint(187, 221));
    auto* control = window_->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), window_.get());
    QCOMPARE(control->geometry(), geometry);
}

void WindowTest::anchorsOnResize_data() {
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

void WindowTest::anchorsOnResize() {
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

void WindowTest::scrollsOnlyWhenLowerThanTheTopControls_data() {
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
void WindowTest::scrollsOnlyWhenLowerThanTheTopControls() {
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
void WindowTest::scrollingBringsTheFocusedControlIntoView() {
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
void WindowTest::theWheelScrollsTheWindow() {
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

void WindowTest::browserDrawsNothing_data() {
    QTest::addColumn<int>("width");
    QTest::newRow("one pixel wider than the browser's right edge") << 470;
    QTest::newRow("wider: the browser stands on the address box's top edge") << 600;
    QTest::newRow("much wider") << 1000;
}

// The browser holds a page with a red background, yet where the browser stands the window
// shows what the address box below it shows.
void WindowTest::browserDrawsNothing() {
    QFETCH(int, width);
    server_.serveBytes("/red/", "<html><body style='background:#f00;margin:0'>"
                                "<p style='font-size:400px'>X</p></body></html>");
    BoxRecorder recorder;
    gather(server_.url("/red/"));
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(window_->WebBrowser1->url(), server_.url("/red/"));
    window_->resize(width, 355);
    QTRY_COMPARE(window_->size(), QSize(width, 355));
    QCOMPARE(window_->WebBrowser1->geometry(), QRect(469, 0, 1, 1));
    QVERIFY(window_->editAddress->geometry().contains(469, 0));

    const QImage shown = window_->grab().toImage();
    const QImage addressBox = window_->editAddress->grab().toImage();
    QCOMPARE(QColor(shown.pixel(469, 0)), QColor(addressBox.pixel(469, 0)));
    QVERIFY(QColor(shown.pixel(469, 0)) != QColor(Qt::red));
}

void WindowTest::controlsCaptionsAndInitialText() {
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

void WindowTest::identity() {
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

void WindowTest::focusStartsInTheTextAreaAndTabSkipsTheBrowser() {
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

void WindowTest::keysOnTheButtonAndTheAddressBox_data() {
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
void WindowTest::keysOnTheButtonAndTheAddressBox() {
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
    QCOMPARE(server_.requestCount("/post/"), requests + gathers);
    QCOMPARE(window_->Memo1->toPlainText(), gathers ? kPostChunkLines : QStringLiteral("before"));
    QCOMPARE(recorder.boxes.size(), 0);
}

void WindowTest::aHeldKeyPressesOnce_data() {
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
// otherwise), then the last release. One gather, however the repeats come.
void WindowTest::aHeldKeyPressesOnce() {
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
    QCOMPARE(server_.requestCount("/post/"), requests + 1);
    QCOMPARE(window_->Memo1->toPlainText(), kPostChunkLines);
    QCOMPARE(recorder.boxes.size(), 0);
    // A new press, later, gathers again.
    send(QEvent::KeyPress, false, 5000);
    send(QEvent::KeyRelease, false, 5100);
    QCOMPARE(server_.requestCount("/post/"), requests + 2);
}

void WindowTest::aDroppedAddressReplacesTheAddress_data() {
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
void WindowTest::aDroppedAddressReplacesTheAddress() {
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

void WindowTest::accessibleNamesAndDescriptions_data() {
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
void WindowTest::accessibleNamesAndDescriptions() {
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

void WindowTest::accessibleDescriptionCountsTheAddresses_data() {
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

void WindowTest::accessibleDescriptionCountsTheAddresses() {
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
void WindowTest::assistiveToolsSeeNeitherTheBrowserNorTheEngineWindows() {
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
    QCOMPARE(accessibleWindows(), QObjectList({window_.get()}));

    QAccessibleInterface* browser = QAccessible::queryAccessibleInterface(window_->WebBrowser1);
    QVERIFY(browser);
    QVERIFY(browser->state().invisible);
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

void WindowTest::assistiveToolsHearTheStartAndTheEndOfAGather_data() {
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
void WindowTest::assistiveToolsHearTheStartAndTheEndOfAGather() {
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
void WindowTest::thePageStaysOutOfTheAccessibleTree() {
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

void WindowTest::errorBoxShowsTheMessage_data() {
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
void WindowTest::errorBoxShowsTheMessage() {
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
void WindowTest::errorBoxBelongsToTheWindowOfTheHandler() {
    window_->move(20, 30);
    QTRY_COMPARE(window_->pos(), QPoint(20, 30));
    BoxRecorder recorder;
    window_->editAddress->setText(QStringLiteral("http://[<h1>Big</h1>]/"));
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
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
void WindowTest::errorBoxWithoutAWindowIsApplicationModal() {
    window_->hide();
    QTRY_COMPARE(QApplication::activeWindow(), nullptr);
    BoxRecorder recorder;
    lintwick::guarded(window_.get(), [] { throw std::runtime_error("Alone"); })();
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().owner, nullptr);
    QCOMPARE(recorder.boxes.first().modality, Qt::ApplicationModal);
    QCOMPARE(recorder.boxes.first().text, QStringLiteral("Alone."));
}

void WindowTest::errorBoxClosesWithTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("the keypad's Enter")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
}

void WindowTest::errorBoxClosesWithTheKeyboard() {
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
void WindowTest::errorBoxForAnExceptionLeavingAnEventHandler() {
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

void WindowTest::gatherGivesTheChunkLines() {
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// After a gather the text area shows its first line from the start, the caret at the start,
// however it was scrolled before and however narrow and low the window is.
void WindowTest::gatherShowsTheResultFromItsStart() {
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

void WindowTest::gatherOfAPageWithoutTrackbacksLeavesOneLineBreak() {
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/quiet/")), QStringLiteral("\n"));
    QCOMPARE(window_->Memo1->document()->blockCount(), 2);
    QCOMPARE(recorder.boxes.size(), 0);
}

void WindowTest::secondGatherReplacesTypedText() {
    const QString result = kPostChunkLines;
    QCOMPARE(gather(server_.url("/post/")), result);
    window_->Memo1->setFocus();
    window_->Memo1->moveCursor(QTextCursor::End);
    QTest::keyClicks(window_->Memo1, "typed by the user");
    QCOMPARE(gather(server_.url("/post/")), result);
}

void WindowTest::enterInTheAddressBoxGathers() {
    window_->editAddress->setText(server_.url("/post/").toString());
    window_->editAddress->setFocus();
    QTest::keyClick(window_->editAddress, Qt::Key_Return);
    QCOMPARE(window_->Memo1->toPlainText(), kPostChunkLines);
}

void WindowTest::loadFailureShowsTheBoxAndKeepsTheText_data() {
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
void WindowTest::loadFailureShowsTheBoxAndKeepsTheText() {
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
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("kept\nas it was"));
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().caption, QStringLiteral("Marrowfen's WordPress Lintwick"));
    QCOMPARE(recorder.boxes.first().text, QString(message).replace(QStringLiteral("%1"), address));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Afterwards the window takes the next command as usual.
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
}

// A load that leaves no document (here a download) ends the command silently.
void WindowTest::loadWithoutADocumentChangesNothing() {
    server_.serveDownload("/file.zip", "PK\x03\x04", "application/zip", "file.zip");
    window_->Memo1->setPlainText(QStringLiteral("as it was"));
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/file.zip")), QStringLiteral("as it was"));
    QCOMPARE(recorder.boxes.size(), 0);
}

// The markup reaches Memo1 as zero-terminated text: a NUL ends it.
void WindowTest::markupEndsAtItsFirstNul() {
    window_->showMarkup(QByteArrayLiteral("<HTML>\r\n<BODY>a\0b</BODY></HTML>"));
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("<HTML>\n<BODY>a"));
    window_->showMarkup(QByteArray("caf\xc3\xa9\r\n"));
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("caf\u00e9\n"));
}

// The page's own script takes its body away once it is parsed: the load half finds the
// document, the serialize half fails, and the box shows the fixed message exactly, with
// its double spaces and no full stop added. Memo1 keeps what it held.
void WindowTest::failureAfterTheBodyShowsTheFixedMessage() {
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

// A press while a page loads runs a nested command to its end; the first command then
// captures the page the browser holds, once more. The busy cursor shows meanwhile.
void WindowTest::secondPressWhileLoadingRunsANestedGather() {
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

// Closing the window while two commands wait for a page that never completes: both end
// without touching Memo1 or showing a box, and the application's event loop ends.
// The window's default reading, on pages whose comments carry WordPress's marks: the
// trackback items' author links, nothing a commenter wrote; the description counts them.
void WindowTest::defaultReadingGathersAMarkedPage_data() {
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

void WindowTest::defaultReadingGathersAMarkedPage() {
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
void WindowTest::defaultReadingEditsAClassicPageInPlace() {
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

void WindowTest::closingDuringALoadEndsEveryCommandAndTheProgram() {
    server_.serveNeverEnding("/hangs/");
    server_.serveNeverEnding("/hangs-too/");
    window_->Memo1->setPlainText(QStringLiteral("untouched"));
    BoxRecorder recorder;
    int commandsEnded = 0;
    QTimer::singleShot(0, this, [&] {
        window_->editAddress->setText(server_.url("/hangs/").toString());
        QTest::mouseClick(window_->btnGather, Qt::LeftButton);
        ++commandsEnded;
    });
    whenTrue([&] { return server_.requestCount("/hangs/") > 0; },
             [&] {
                 window_->editAddress->setText(server_.url("/hangs-too/").toString());
                 QTest::mouseClick(window_->btnGather, Qt::LeftButton);
                 ++commandsEnded;
             });
    whenTrue([&] { return server_.requestCount("/hangs-too/") > 0; }, [&] { window_->close(); });
    // Should the commands not end, the loop would not either: a bound turns that into a
    // failure instead of a hanging test.
    QTimer::singleShot(30'000, [] { QCoreApplication::exit(2); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(commandsEnded, 2);
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("untouched"));
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// The window's command line: the reading and pingbacks as lintwick-gather takes them, and
// what it refuses (the message the program writes, without its "lintwick: " frame).
void WindowTest::commandLineChoosesTheReading_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("reading"); // gather::EntryReading
    QTest::addColumn<bool>("pingbacks");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error"); // empty: accepted
    const int automatic = int(gather::EntryReading::Auto);
    const int classic = int(gather::EntryReading::Classic);
    const int wordpress = int(gather::EntryReading::WordPress);
    QTest::newRow("nothing: the default reading") << QStringList{} << automatic << false << ""
                                                  << "";
    QTest::newRow("--entries classic, then the address")
        << QStringList{"--entries", "classic", "http://host/p/"} << classic << false
        << "http://host/p/"
        << "";
    QTest::newRow("the address, then --entries=wordpress --pingbacks")
        << QStringList{"http://host/p/", "--entries=wordpress", "--pingbacks"} << wordpress << true
        << "http://host/p/"
        << "";
    QTest::newRow("--entries auto --pingbacks")
        << QStringList{"--entries", "auto", "--pingbacks"} << automatic << true << ""
        << "";
    QTest::newRow("a reading that is not one")
        << QStringList{"--entries", "Auto"} << automatic << false << ""
        << "--entries is auto, classic or wordpress, not 'Auto'";
    QTest::newRow("--entries without its value")
        << QStringList{"--entries"} << automatic << false << ""
        << "--entries needs a value";
    QTest::newRow("--entries twice")
        << QStringList{"--entries=auto", "--entries=classic"} << automatic << false << ""
        << "--entries was given twice";
    QTest::newRow("--pingbacks with the classic rule")
        << QStringList{"--pingbacks", "--entries", "classic"} << automatic << false << ""
        << "--pingbacks needs --entries auto or wordpress: only WordPress's comment items say "
           "which entries are pingbacks";
    QTest::newRow("--pingbacks takes no value")
        << QStringList{"--pingbacks=yes"} << automatic << false << ""
        << "--pingbacks takes no value";
}

void WindowTest::commandLineChoosesTheReading() {
    QFETCH(QStringList, arguments);
    QFETCH(int, reading);
    QFETCH(bool, pingbacks);
    QFETCH(QString, address);
    QFETCH(QString, error);
    std::vector<std::string> kept;
    for (const QString& argument : arguments)
        kept.push_back(argument.toStdString());
    const std::vector<std::string_view> views(kept.begin(), kept.end());
    try {
        const lintwick::WindowCommand command = lintwick::parseWindowCommandLine(views);
        QVERIFY2(error.isEmpty(), "accepted what is wrong");
        QCOMPARE(int(command.reading), reading);
        QCOMPARE(command.pingbacks, pingbacks);
        QCOMPARE(QString::fromStdString(command.address.value_or("")), address);
    } catch (const lintwick::WindowUsageError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
    const QString help = QString::fromStdString(lintwick::windowHelpText());
    for (const char* option : {"--entries auto", "--entries classic", "--entries wordpress",
                               "--pingbacks", "Keep only trackbacks whose source links"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

// With pingbacks on, the default reading takes the items marked as pingbacks too.
void WindowTest::pingbacksCountWhenAsked() {
    window_->setEntryReading(gather::EntryReading::WordPress);
    server_.serveFixture("/marked/", "wordpress-post.html");
    const QString without = gather(server_.url("/marked/"));
    window_->setPingbacks(true);
    const QString with = gather(server_.url("/marked/"));
    QVERIFY2(with.size() > without.size(), qPrintable(with));
    QVERIFY(with.contains(QStringLiteral("http://gardens.example/hedges/trackback/")));
}

void WindowTest::escCancelsTheGatherAtOnce_data() {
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
void WindowTest::escCancelsTheGatherAtOnce() {
    QFETCH(QString, phase);
    QFETCH(bool, sourceCheck);
    constexpr std::chrono::seconds kSlow{20};
    // Loading: the page comes late. Reading: the page's own script keeps the page busy for
    // eight seconds once it has loaded, so our scripts wait, and then asks for /busy/over/.
    // Checking: a source comes late.
    server_.serveSlow("/slow/", kSlow, postWithSources(server_, {"/src/links/"}));
    // Each row's busy page asks for an address of its own: an earlier row's page, still
    // spinning in its process, asks for its own once it is done.
    static int row = 0;
    const QByteArray busyPath = "/busy-" + QByteArray::number(++row) + "/";
    const QByteArray overPath = busyPath + "over/";
    server_.serveBytes(
        busyPath, "<html><body onload=\"setTimeout(function () { var end = Date.now() + "
                  "8000; while (Date.now() < end) {} fetch('" +
                      overPath +
                      "'); }, 0)\"><ol><li>"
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
    whenTrue(
        [&] {
            if (phase == u"loading")
                return server_.requestCount(path) > 0;
            if (phase == u"reading")
                return server_.requestCount(path) > 0 && !window_->pageCapture().isLoading();
            return server_.requestCount("/src/slow/") > 0;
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
void WindowTest::escWithoutAGatherDoesNothing() {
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

// The sources are taken from the page already read: a press of the button (or Enter in the
// address box) while they are checked starts no gather, whose result the check would
// replace; the window stays usable, and the check goes on to its result.
void WindowTest::aPressWhileTheSourcesAreCheckedDoesNothing() {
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
void WindowTest::sourceCheckItemInTheContextMenuIsRemembered() {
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
void WindowTest::sourceCheckKeepsTheSourcesThatLinkBack() {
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
void WindowTest::sourceCheckBoxShowsPageTextAsPlainText() {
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
    return testsupport::runWindowTest<WindowTest>(argc, argv);
}

#include "WindowTest.moc"
