// The window frmTrackback driven through its controls, on Qt's offscreen platform: its
// layout, focus, captions and identity, the error box, and the gather command against
// pages served by a real HTTP server on 127.0.0.1.
#include "app/ErrorBox.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "app/UserMessages.h"
#include "capture/PageCapture.h"
#include "tests/support/TestHttpServer.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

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
    bool applicationModal = false;
};

// Every error box of the program is real and modal; this records it and presses its OK.
class BoxRecorder {
public:
    BoxRecorder() {
        lintwick::setErrorBoxWatcher([this](QMessageBox& box) {
            boxes.append({box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
                          box.isModal() && box.windowModality() == Qt::ApplicationModal});
            QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
        });
    }
    ~BoxRecorder() { lintwick::setErrorBoxWatcher({}); }
    QList<SeenBox> boxes;
};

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

// Memo1's text after a gather of wordpress-post.html: its five entries make two chunks,
// the newest first; the first chunk begins with a space. The second entry's line begins
// with its list item, whose class attribute holds the line's first double quotes, so its
// address is made of that class.
const QString kPostChunkLines =
    QStringLiteral("http://www.example.org/archives/2009/04/12/trackback-test.html/trackback/\n"
                   " http://pinewold.example/2009/03/on-mountains/trackback/"
                   " trackback even thread-even depth-1/trackback/"
                   " http://blog.example/2009/04/w%C3%A4ldchen-und-m%C3%BChlen/trackback/"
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
    void controlsCaptionsAndInitialText();
    void identity();
    void focusStartsInTheTextAreaAndTabSkipsTheBrowser();

    void errorBoxShowsTheMessage_data();
    void errorBoxShowsTheMessage();
    void errorBoxForAnExceptionLeavingAnEventHandler();

    void gatherGivesTheChunkLines();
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

private:
    QString gather(const QUrl& address);

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowTest::init() {
    server_.serveFixture("/post/", "wordpress-post.html");
    server_.serveFixture("/quiet/", "wordpress-post-no-trackbacks.html");
    window_ = std::make_unique<TfrmTrackback>();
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
    QTest::newRow("lower than the top controls: text area has no height")
        << QSize(400, 40) << "Memo1" << QRect(0, 45, 399, 0);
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

    // The controls in the form's order: text area, button, address box, browser.
    QStringList order;
    for (QObject* child : window_->children())
        if (child->isWidgetType())
            order << child->objectName();
    QCOMPARE(order, QStringList({"Memo1", "btnGather", "editAddress", "WebBrowser1"}));
}

void WindowTest::identity() {
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("0.1.0.0"));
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
}

// An exception leaving a handler: the modal critical box, captioned with the application
// title, one OK button; afterwards the program goes on.
void WindowTest::errorBoxShowsTheMessage() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    BoxRecorder recorder;
    auto handler = lintwick::guarded([&] { throw std::runtime_error(message.toStdString()); });
    handler();
    QCOMPARE(recorder.boxes.size(), 1);
    const SeenBox& box = recorder.boxes.first();
    QCOMPARE(box.caption, QStringLiteral("Marrowfen's WordPress Lintwick"));
    QCOMPARE(box.text, shown);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.applicationModal);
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
    QTest::keyClick(&widget, Qt::Key_A);
    QCOMPARE(recorder.boxes.size(), 1);
    QCOMPARE(recorder.boxes.first().text, QStringLiteral("Key not taken."));
    QCOMPARE(recorder.boxes.first().caption, QStringLiteral("Marrowfen's WordPress Lintwick"));
}

void WindowTest::gatherGivesTheChunkLines() {
    BoxRecorder recorder;
    QCOMPARE(gather(server_.url("/post/")), kPostChunkLines);
    QCOMPARE(recorder.boxes.size(), 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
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

int main(int argc, char** argv) {
    capture::prepareEngine();
    lintwick::Application app(argc, argv);
    lintwick::setIdentity(app);
    WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowTest.moc"
