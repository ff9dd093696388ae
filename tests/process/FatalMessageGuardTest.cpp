// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one line of a guarded time that ends badly: a fatal Qt message, and an exit() that
// Qt makes itself after a warning (as it does when the X11 connection breaks). Each row
// runs this program again as a child that does the thing, and reads its stderr.
#include "process/FatalMessageGuard.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <cstring>

namespace {

constexpr char kPrefix[] = "lintwick: cannot start: ";

// What the child does, named by its first argument.
int runChild(const char* what) {
    process::FatalMessageGuard guard(kPrefix, process::FatalMessageGuard::Others::PassedOn);
    if (std::strcmp(what, "fatal") == 0)
        qFatal("The engine cannot start\nsecond line");
    if (std::strcmp(what, "warning-then-exit") == 0) {
        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        std::exit(1);
    }
    if (std::strcmp(what, "silent-exit") == 0)
        std::exit(1);
    if (std::strcmp(what, "finished-then-exit") == 0) {
        guard.finish();
        std::exit(3);
    }
    return 2;
}

} // namespace

class FatalMessageGuardTest : public QObject {
    Q_OBJECT
private slots:
    void endsWithOneLine_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("stderrText");
        QTest::newRow("a fatal message, its lines joined")
            << "fatal" << 1
            << QByteArray("lintwick: cannot start: The engine cannot start second line\n");
        QTest::newRow("Qt's own exit after a warning")
            << "warning-then-exit" << 1
            << QByteArray("lintwick: cannot start: The X11 connection broke (error 1). Did the X11 "
                          "server die?\n");
        QTest::newRow("an exit with nothing said")
            << "silent-exit" << 1
            << QByteArray("lintwick: cannot start: the program ended unexpectedly\n");
        QTest::newRow("an exit after the guarded time says nothing of its own")
            << "finished-then-exit" << 3 << QByteArray();
    }
    void endsWithOneLine() {
        QFETCH(QString, what);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, stderrText);
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), what});
        QVERIFY(child.waitForFinished(30'000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), exitCode);
        QCOMPARE(child.readAllStandardError(), stderrText);
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2]);
    QCoreApplication app(argc, argv);
    FatalMessageGuardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FatalMessageGuardTest.moc"
