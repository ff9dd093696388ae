// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window frmTrackback on a real X server with a real window manager, for what Qt's
// offscreen platform cannot show: the native window (its X id through a gather), held keys
// as the X server repeats them, Esc through the X server during a gather, and where the
// window manager puts the frame and its title bar. Run by tests/app/with-x-display.sh (Xvfb and
// openbox), pages from a real HTTP server on 127.0.0.1; keys come through the X server (xdotool,
// the XTEST extension).
#include "WindowTestMain.h" // (tests/app: the wait for a gather's end)
#include "app/Application.h"
#include "app/ErrorBox.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "tests/support/TestHttpServer.h"
#include "windowengine/WindowPageEngine.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr char kShowWindow[] = "--show-window";

// The child of placedWholeOnTheScreen(): shows the window, lets the window manager frame
// it, prints "frame X Y W H client X Y" (the frame as Qt knows it, in logical pixels; the
// client area's top left on the screen as the X server has it, in device pixels).
int showWindow(int argc, char** argv) {
    process::prepareEngine();
    // The engine linked in, where the program opens its module.
    lintwick::useWindowEngine(windowengine::makeWindowEngine);
    QApplication app(argc, argv);
    TfrmTrackback window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // Until the manager's frame is known, and a moment for any move it makes.
    (void)QTest::qWaitFor([&] { return !window.windowHandle()->frameMargins().isNull(); }, 5'000);
    QTest::qWait(300);
    const QRect frame = window.frameGeometry();
    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {"-id", QString::number(window.winId())});
    xwininfo.waitForFinished(10'000);
    const QString text = QString::fromLatin1(xwininfo.readAllStandardOutput());
    const auto x =
        QRegularExpression(QStringLiteral("Absolute upper-left X: +(-?\\d+)")).match(text);
    const auto y =
        QRegularExpression(QStringLiteral("Absolute upper-left Y: +(-?\\d+)")).match(text);
    std::printf("frame %d %d %d %d client %s %s\n", frame.x(), frame.y(), frame.width(),
                frame.height(), qPrintable(x.captured(1)), qPrintable(y.captured(1)));
    return 0;
}

// A tool's output, or nothing when it fails (said unless `quiet`).
QByteArray run(const QString& program, const QStringList& arguments, bool quiet = false) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        if (!quiet)
            qWarning("%s failed: %s", qPrintable(program),
                     process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

// The X windows that the window manager manages (_NET_CLIENT_LIST on the root window).
QList<quint64> managedWindows() {
    const QByteArray list = run(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST"});
    QList<quint64> ids;
    const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (const auto& match : id.globalMatch(QString::fromLatin1(list)))
        ids << match.captured().toULongLong(nullptr, 16);
    return ids;
}

// xwininfo's "Map State:" of an X window, or an empty text.
QString mapState(quint64 window) {
    const QByteArray info =
        run(QStringLiteral("xwininfo"), {"-id", QStringLiteral("0x%1").arg(window, 0, 16)});
    const auto match =
        QRegularExpression(QStringLiteral("Map State: (\\w+)")).match(QString::fromLatin1(info));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Counts the key presses a widget receives, and which of them are repeats.
class KeyCounter : public QObject {
public:
    int presses = 0;
    int repeats = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            ++presses;
            if (static_cast<QKeyEvent*>(event)->isAutoRepeat())
                ++repeats;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class X11WindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void oneNativeWindowThroughAGather();
    void aHeldKeyGathersOnce_data();
    void aHeldKeyGathersOnce();
    void aBoxOpenedByAHeldKeyStaysUntilANewPress_data();
    void aBoxOpenedByAHeldKeyStaysUntilANewPress();
    void escThroughTheXServerCancels_data();
    void escThroughTheXServerCancels();
    void placedWholeOnTheScreen_data();
    void placedWholeOnTheScreen();
    void theProgramOpensWithTheAddressGiven();

private:
    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void X11WindowTest::init() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    server_.serveFixture("/post/", "wordpress-post.html");
    window_ = std::make_unique<TfrmTrackback>();
    window_->pageCapture().setTimeout(std::chrono::seconds(15));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

void X11WindowTest::cleanup() {
    window_.reset();
}

// The X window of frmTrackback is made once, when it is first shown, and stays the same
// while the engine's view first loads and renders a page: the window manager manages that
// one window all along.
void X11WindowTest::oneNativeWindowThroughAGather() {
    const quint64 shown = window_->winId();
    QWindow* handle = window_->windowHandle();
    QVERIFY(handle);
    QCOMPARE(quint64(handle->winId()), shown);
    QTRY_VERIFY(managedWindows().contains(shown));
    QCOMPARE(mapState(shown), QStringLiteral("IsViewable"));

    window_->editAddress->setText(server_.url("/post/").toString());
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    QVERIFY(testsupport::waitForGatherEnd(*window_));
    QVERIFY(window_->Memo1->toPlainText().contains(QStringLiteral("/trackback/")));
    QTest::qWait(200); // the engine's view renders, and Qt composes the window anew

    QCOMPARE(quint64(window_->winId()), shown);
    QCOMPARE(window_->windowHandle(), handle);
    QCOMPARE(quint64(handle->winId()), shown);
    QVERIFY(managedWindows().contains(shown));
    QCOMPARE(mapState(shown), QStringLiteral("IsViewable"));
}

void X11WindowTest::aHeldKeyGathersOnce_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("key"); // as xdotool names it
    QTest::newRow("Return in the address box") << "editAddress"
                                               << "Return";
    QTest::newRow("the keypad's Enter in the address box") << "editAddress"
                                                           << "KP_Enter";
    QTest::newRow("Return on the button") << "btnGather"
                                          << "Return";
    QTest::newRow("Space on the button") << "btnGather"
                                         << "space";
}

// A key held for 1.5 s, which the X server repeats every 30 ms after 250 ms: one gather.
void X11WindowTest::aHeldKeyGathersOnce() {
    QFETCH(QString, focus);
    QFETCH(QString, key);
    window_->editAddress->setText(server_.url("/post/").toString());
    auto* control = window_->findChild<QWidget*>(focus);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    KeyCounter keys;
    control->installEventFilter(&keys);
    const int requests = server_.requestCount("/post/");

    QProcess holder;
    holder.start(QStringLiteral("xdotool"), {"keydown", key, "sleep", "1.5", "keyup", key});
    QVERIFY(holder.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(holder.state() == QProcess::NotRunning, 20'000);
    QTest::qWait(300); // what the server still has on its way, and a last gather
    QCOMPARE(holder.exitCode(), 0);

    // The server did repeat the key: else this would prove nothing.
    QVERIFY2(keys.presses > 10, qPrintable(QString::number(keys.presses)));
    qInfo("%d presses, %d of them marked as repeats", keys.presses, keys.repeats);
    QTRY_COMPARE(server_.requestCount("/post/"), requests + 1);
    QVERIFY(testsupport::waitForGatherEnd(*window_));
    QTest::qWait(500);
    QCOMPARE(server_.requestCount("/post/"), requests + 1);
    QVERIFY(window_->Memo1->toPlainText().contains(QStringLiteral("/trackback/")));
}

void X11WindowTest::aBoxOpenedByAHeldKeyStaysUntilANewPress_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("key"); // as xdotool names it
    QTest::newRow("Return in the address box") << "editAddress"
                                               << "Return";
    QTest::newRow("the keypad's Enter in the address box") << "editAddress"
                                                           << "KP_Enter";
    QTest::newRow("Return on the button") << "btnGather"
                                          << "Return";
}

// A key held for 1.5 s on an address that fails: the error box opens at once, and the
// key's repeats, which the X server sends to the box for the rest of the time, leave it
// open; a new press of the key closes it. One gather, one box.
void X11WindowTest::aBoxOpenedByAHeldKeyStaysUntilANewPress() {
    QFETCH(QString, focus);
    QFETCH(QString, key);
    server_.serveBytes("/missing/", "<html><body>gone</body></html>", "text/html", 404);
    window_->editAddress->setText(server_.url("/missing/").toString());
    auto* control = window_->findChild<QWidget*>(focus);
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), control);
    const int requests = server_.requestCount("/missing/");

    QProcess holder;
    int boxes = 0;
    bool focusedWhileHeld = false;
    bool openOnceReleased = false;
    bool closedByANewPress = false;
    lintwick::setErrorBoxWatcher([&](QMessageBox& box) {
        ++boxes;
        // The box has the focus while the key is still held (else the repeats would not
        // reach it, and this would prove nothing).
        focusedWhileHeld = QTest::qWaitFor(
                               [&] {
                                   return QApplication::focusWidget() &&
                                          QApplication::focusWidget()->window() == &box;
                               },
                               5'000) &&
                           holder.state() != QProcess::NotRunning;
        (void)QTest::qWaitFor([&] { return holder.state() == QProcess::NotRunning; }, 20'000);
        QTest::qWait(300); // what the server still has on its way
        openOnceReleased = box.isVisible();
        if (openOnceReleased) {
            run(QStringLiteral("xdotool"), {"key", key});
            closedByANewPress = QTest::qWaitFor([&] { return !box.isVisible(); }, 5'000);
        }
        if (box.isVisible())
            box.close();
    });
    holder.start(QStringLiteral("xdotool"), {"keydown", key, "sleep", "1.5", "keyup", key});
    QVERIFY(holder.waitForStarted());
    // The box waits in its own loop, inside this one, until the watcher is done with it.
    QTRY_VERIFY_WITH_TIMEOUT(boxes > 0 && holder.state() == QProcess::NotRunning, 20'000);
    QTest::qWait(300);
    lintwick::setErrorBoxWatcher({});
    QCOMPARE(holder.exitCode(), 0);
    QCOMPARE(boxes, 1);
    QVERIFY(focusedWhileHeld);
    QVERIFY(openOnceReleased);
    QVERIFY(closedByANewPress);
    QCOMPARE(server_.requestCount("/missing/"), requests + 1);
}

void X11WindowTest::escThroughTheXServerCancels_data() {
    QTest::addColumn<QString>("phase");
    QTest::newRow("while the page loads") << "loading";
    QTest::newRow("while the page is read") << "reading";
    QTest::newRow("while the sources are checked") << "checking";
}

// Esc as the X server delivers it, while the page loads, while it is read (its script, started
// by a posted message, which a hidden page does not put off as it may a timer, keeps it busy
// for 8 s, then asks for /busy-over/: the Esc ends the read while the page still spins) and
// while the sources are checked: the gather ends long before the slow answer, with the text
// area as it was and no box.
void X11WindowTest::escThroughTheXServerCancels() {
    QFETCH(QString, phase);
    const bool sourceCheck = phase == u"checking";
    constexpr std::chrono::seconds kSlow{20};
    const QByteArray source = server_.url("/src/late/").toEncoded();
    const QByteArray post = "<html><body><ol><li>Trackback from <a href=\"" + source +
                            "\">late</a></li></ol></body></html>";
    if (phase == u"loading")
        server_.serveSlow("/post-late-source/", kSlow, post);
    else if (phase == u"checking")
        server_.serveBytes("/post-late-source/", post);
    else
        server_.serveBytes("/post-late-source/",
                           "<html><body onload=\"var c = new MessageChannel(); "
                           "c.port1.onmessage = function () { var end = Date.now() + 8000; "
                           "while (Date.now() < end) {} fetch('/busy-over/'); }; "
                           "c.port2.postMessage(0)\">"
                           "<p>busy</p>" +
                               post + "</body></html>");
    server_.serveSlow("/src/late/", kSlow, "<html><body>late</body></html>");
    const QString waitedFor = sourceCheck ? "/src/late/" : "/post-late-source/";
    window_->setEntryReading(gather::EntryReading::Classic);
    window_->sourceCheckAction()->setChecked(sourceCheck);
    window_->Memo1->setPlainText(QStringLiteral("as it was"));
    window_->editAddress->setText(server_.url("/post-late-source/").toString());
    int boxes = 0;
    lintwick::setErrorBoxWatcher([&boxes](QMessageBox& box) {
        ++boxes;
        box.close();
    });
    bool pressed = false;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (pressed || server_.requestCount(waitedFor) == 0 ||
            (phase == u"reading" && window_->pageCapture().isLoading()))
            return;
        pressed = QProcess::startDetached(QStringLiteral("xdotool"), {"key", "Escape"});
    });
    poll.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    QVERIFY(testsupport::waitForGatherEnd(*window_));
    lintwick::setErrorBoxWatcher({});
    QVERIFY(pressed);
    QVERIFY2(elapsed.elapsed() < std::chrono::milliseconds(kSlow).count() / 2,
             qPrintable(QString::number(elapsed.elapsed())));
    QVERIFY(!window_->isGathering());
    QCOMPARE(server_.requestCount("/busy-over/"), 0); // the read ended while the page spun
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("as it was"));
    QCOMPARE(boxes, 0);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    window_->sourceCheckAction()->setChecked(false);
}

void X11WindowTest::placedWholeOnTheScreen_data() {
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("fits"); // the whole frame fits on the 1280 x 1024 screen
    QTest::newRow("1: at the layout's place") << 1 << true;
    QTest::newRow("2: moved just enough") << 2 << true;
    QTest::newRow("3: larger than the screen, shrunk to it") << 3 << true;
}

// Where openbox shows the frame: its top left, and so the title bar, always on the screen;
// the whole frame when it fits, and a window larger than the screen shrunk to it, so that
// its close and maximise buttons are on the screen.
void X11WindowTest::placedWholeOnTheScreen() {
    QFETCH(int, scale);
    QFETCH(bool, fits);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kShowWindow)});
    QVERIFY(child.waitForFinished(60'000));
    QCOMPARE(child.exitCode(), 0);
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(words.size(), 8);
    QCOMPARE(words[0], QByteArray("frame"));
    const QRect frame(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
    const QRect screen(0, 0, 1280 / scale, 1024 / scale); // logical pixels
    QVERIFY2(screen.contains(frame.topLeft()), words.join(' ').constData());
    if (fits)
        QVERIFY2(screen.contains(frame), words.join(' ').constData());
    // Above the client area stands the title bar: the client area begins below the top.
    QVERIFY2(words[7].toInt() > 0, words.join(' ').constData());
}

// The program itself, `lintwick URL`: the address box holds URL, gathered at once once the
// window shows, and the button (Tab from the text area, which has the focus, then Space,
// through the X server) gathers that page again; the window keeps its X window through
// the gathers.
void X11WindowTest::theProgramOpensWithTheAddressGiven() {
    window_.reset();
    server_.serveFixture("/given/", "wordpress-post.html");
    // The program starts its own engine: on a loaded machine (the tests run eight at once)
    // its window may take a while.
    QProcess program;
    program.start(QStringLiteral(LINTWICK_PROGRAM), {server_.url("/given/").toString()});
    QVERIFY(program.waitForStarted());
    const QString pid = QString::number(program.processId());
    QByteArray found;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(found = run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", pid}, true))
             .trimmed()
             .isEmpty(),
        60'000);
    const QString id = QString::fromLatin1(found.trimmed().split('\n').first());
    QTRY_COMPARE_WITH_TIMEOUT(server_.requestCount("/given/"), 1, 60'000);
    QTest::qWait(500); // the gather ends
    QCOMPARE(server_.requestCount("/given/"), 1);
    run(QStringLiteral("xdotool"),
        {"windowactivate", "--sync", id, "key", "--delay", "100", "Tab", "space"});
    QTRY_COMPARE_WITH_TIMEOUT(server_.requestCount("/given/"), 2, 60'000);
    QTest::qWait(500);                            // the gather ends, the engine's view renders
    QCOMPARE(program.state(), QProcess::Running); // no crash on its way
    // Its one X window, the same as before the gather, still on screen.
    const QByteArray after =
        run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", pid}, true);
    QCOMPARE(QString::fromLatin1(after.trimmed()), id);
    QCOMPARE(mapState(id.toULongLong()), QStringLiteral("IsViewable"));
    program.kill();
    program.waitForFinished(10'000);
    // Nothing on stderr (the engine's report of its graphics, warnings) but, as root, the
    // line that says the sandbox is off.
    QStringList lines = QString::fromUtf8(program.readAllStandardError())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) {
        return line.contains(QStringLiteral("sandbox"), Qt::CaseInsensitive);
    });
    QVERIFY2(lines.isEmpty(), qPrintable(lines.join(QLatin1Char('\n'))));
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kShowWindow) == 0)
        return showWindow(argc, argv);
    process::prepareEngine();
    // The engine linked in, where the program opens its module.
    lintwick::useWindowEngine(windowengine::makeWindowEngine);
    lintwick::Application app(argc, argv);
    lintwick::setIdentity(app);
    X11WindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "X11WindowTest.moc"
