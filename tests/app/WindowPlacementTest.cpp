// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where frmTrackback opens: at the layout's place (its frame's top left at 187, 221) unless
// that leaves it partly off the screen's available area; then it is moved just enough to
// fit, and a window larger than the area is shrunk to it first (at QT_SCALE_FACTOR=3 on a
// 1280 x 800 screen, say, its close and maximise buttons stay on the screen).
//
// Each row runs this program again as a child, on Qt's offscreen platform with a screen
// of the row's size (a configuration file) and the row's QT_SCALE_FACTOR; the child shows
// the window and prints where its frame stands, in the window system's logical pixels.
// The offscreen platform gives the window a frame of 2 device pixels on each side, or none
// (as a window manager's frame is unknown until the window is mapped): then the layout's
// frame, 475 x 389 outside the 467 x 355 client area, counts.
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "windowengine/WindowPageEngine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

constexpr char kShowWindow[] = "--show-window";

// The child: shows the window, prints "frame X Y W H".
int showWindow(int argc, char** argv) {
    process::prepareEngine();
    // The engine linked in, where the program opens its module.
    lintwick::useWindowEngine(windowengine::makeWindowEngine);
    QApplication app(argc, argv);
    TfrmTrackback window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    const QRect frame = window.frameGeometry();
    std::printf("frame %d %d %d %d\n", frame.x(), frame.y(), frame.width(), frame.height());
    return 0;
}

} // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheScreen_data();
    void opensOnTheScreen();
};

void WindowPlacementTest::opensOnTheScreen_data() {
    QTest::addColumn<QRect>("screen"); // in device pixels
    QTest::addColumn<QByteArray>("scale");
    QTest::addColumn<QPoint>("position"); // of the frame's top left, in logical pixels
    QTest::addColumn<QSize>("outer");     // the frame's size, in logical pixels
    QTest::addColumn<bool>("frame");      // the platform draws a frame
    // The offscreen frame is 2 device pixels wide: 2 logical ones at a scale of 1, 1 at
    // 1.5 and 2.
    const QSize unscaled(471, 359), scaled(469, 357);
    const QRect sxga(0, 0, 1280, 1024);
    QTest::newRow("1280 x 1024: the layout's place")
        << sxga << QByteArray("1") << QPoint(187, 221) << unscaled << true;
    QTest::newRow("1280 x 1024 at 1.5 (853 x 683): still fits")
        << sxga << QByteArray("1.5") << QPoint(187, 221) << scaled << true;
    QTest::newRow("1280 x 1024 at 2 (640 x 512): up and left, just enough")
        << sxga << QByteArray("2") << QPoint(640 - 469, 512 - 357) << scaled << true;
    QTest::newRow("at 2, exactly the window's size below and right of its place")
        << QRect(0, 0, 2 * (187 + 469), 2 * (221 + 357)) << QByteArray("2") << QPoint(187, 221)
        << scaled << true;
    QTest::newRow("at 2, one pixel short each way")
        << QRect(0, 0, 2 * (187 + 469 - 1), 2 * (221 + 357 - 1)) << QByteArray("2")
        << QPoint(186, 220) << scaled << true;
    QTest::newRow("800 x 600 at 2 (400 x 300), smaller than the window: shrunk to it")
        << QRect(0, 0, 800, 600) << QByteArray("2") << QPoint(0, 0) << QSize(400, 300) << true;
    // (Qt rounds the screen's logical size: 1280 / 3 = 426.7 is 427.)
    QTest::newRow("1280 x 800 at 3 (427 x 267): shrunk to it")
        << QRect(0, 0, 1280, 800) << QByteArray("3") << QPoint(0, 0) << QSize(427, 267) << true;
    QTest::newRow("no frame known, 1280 x 800 at 3: shrunk within the layout's frame")
        << QRect(0, 0, 1280, 800) << QByteArray("3") << QPoint(0, 0) << QSize(427 - 8, 267 - 34)
        << false;
    QTest::newRow("narrower than the window alone: as wide as the screen, as high as ever")
        << QRect(0, 0, 400, 1024) << QByteArray("1") << QPoint(0, 221) << QSize(400, 359) << true;
    QTest::newRow("no frame known, 1280 x 1024 at 2: the layout's frame counts")
        << sxga << QByteArray("2") << QPoint(640 - 475, 512 - 389) << QSize(467, 355) << false;
    QTest::newRow("no frame known, 1280 x 1024: the layout's place")
        << sxga << QByteArray("1") << QPoint(187, 221) << QSize(467, 355) << false;
    QTest::newRow("a screen that begins right of and below the place")
        << QRect(300, 400, 1280, 1024) << QByteArray("1") << QPoint(300, 400) << unscaled << true;
}

void WindowPlacementTest::opensOnTheScreen() {
    QFETCH(QRect, screen);
    QFETCH(QByteArray, scale);
    QFETCH(QPoint, position);
    QFETCH(QSize, outer);
    QFETCH(bool, frame);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QJsonObject config{{"windowFrameMargins", frame},
                             {"screens", QJsonArray{QJsonObject{{"name", "Screen"},
                                                                {"x", screen.x()},
                                                                {"y", screen.y()},
                                                                {"width", screen.width()},
                                                                {"height", screen.height()},
                                                                {"logicalDpi", 96},
                                                                {"logicalBaseDpi", 96},
                                                                {"dpr", 1}}}}};
    QFile file(dir.filePath(QStringLiteral("screens.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(config).toJson());
    file.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + file.fileName());
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(scale));
    for (const char* other : {"QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                              "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI"})
        environment.remove(QString::fromLatin1(other));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kShowWindow)});
    QVERIFY(child.waitForFinished(60'000));
    const QByteArray errors = child.readAllStandardError();
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             errors.constData());

    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(words.size(), 5);
    QCOMPARE(words[0], QByteArray("frame"));
    QCOMPARE(QPoint(words[1].toInt(), words[2].toInt()), position);
    QCOMPARE(QSize(words[3].toInt(), words[4].toInt()), outer);
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kShowWindow) == 0)
        return showWindow(argc, argv);
    QCoreApplication app(argc, argv);
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPlacementTest.moc"
