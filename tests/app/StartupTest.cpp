// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up failures: one clear line on stderr and exit code 1, no crash.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <unistd.h>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void failureIsOneLineAndExitCode1_data();
    void failureIsOneLineAndExitCode1();
};

void StartupTest::failureIsOneLineAndExitCode1_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("unset");
    QTest::addColumn<QString>("setName");
    QTest::addColumn<QString>("setValue");
    // What the one line must name: the reason is Qt's own text, whose wording is Qt's
    // business; the line names what failed.
    QTest::addColumn<QString>("names");
    QTest::newRow("no display to connect to") << "xcb"
                                              << "DISPLAY"
                                              << ""
                                              << ""
                                              << "display";
    QTest::newRow("the engine's process cannot be found") << "offscreen"
                                                          << ""
                                                          << "QTWEBENGINEPROCESS_PATH"
                                                          << "/nonexistent/QtWebEngineProcess"
                                                          << "/nonexistent/QtWebEngineProcess";
}

void StartupTest::failureIsOneLineAndExitCode1() {
    QFETCH(QString, platform);
    QFETCH(QString, unset);
    QFETCH(QString, setName);
    QFETCH(QString, setValue);
    QFETCH(QString, names);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", platform);
    environment.remove("WAYLAND_DISPLAY");
    if (!unset.isEmpty())
        environment.remove(unset);
    if (!setName.isEmpty())
        environment.insert(setName, setValue);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LINTWICK_PROGRAM), {});
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort, no crash dump
    QCOMPARE(program.exitCode(), 1);

    QStringList lines = QString::fromUtf8(program.readAllStandardError())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // As root the engine's preparation says first, in its own line, that the sandbox is off.
    if (geteuid() == 0 && lines.size() > 1)
        lines.removeFirst();
    QCOMPARE(lines.size(), 1);
    const QString line = lines.first();
    QVERIFY2(line.startsWith(QStringLiteral("lintwick: cannot start: ")), qPrintable(line));
    QVERIFY2(line.size() > QStringLiteral("lintwick: cannot start: ").size(), qPrintable(line));
    QVERIFY2(line.contains(names, Qt::CaseInsensitive), qPrintable(line));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
