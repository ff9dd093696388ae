// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, answered before a display is needed, and its start-up
// failures: one clear line on stderr and exit code 1, no crash; and the libraries it starts
// with, the browser engine's not among them (its window opens the engine's module later).
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <unistd.h>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineWithoutADisplay_data();
    void commandLineWithoutADisplay();
    void failureIsOneLineAndExitCode1_data();
    void failureIsOneLineAndExitCode1();
    void startsWithoutTheEngineLibraries();
};

void StartupTest::commandLineWithoutADisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // its first line
    QTest::addColumn<QString>("err"); // all of it
    const QString help =
        QStringLiteral("Usage: lintwick [--entries auto|classic|wordpress] [--pingbacks]");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << help << "";
    QTest::newRow("-h") << QStringList{"-h"} << 0 << help << "";
    QTest::newRow("--help answers whatever follows")
        << QStringList{"--help", "--bogus", "a", "b"} << 0 << help << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "lintwick 0.1.0"
                               << "";
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << 2 << ""
                                       << "lintwick: unknown option '--bogus' (try 'lintwick "
                                          "--help')\n";
    QTest::newRow("an unknown option with a value")
        << QStringList{"--colour=red", "http://host/"} << 2 << ""
        << "lintwick: unknown option '--colour' (try 'lintwick --help')\n";
    QTest::newRow("Qt's own options are not the program's")
        << QStringList{"-platform", "offscreen"} << 2 << ""
        << "lintwick: unknown option '-platform' (try 'lintwick --help')\n";
    QTest::newRow("a value where none is taken") << QStringList{"--version=2"} << 2 << ""
                                                 << "lintwick: --version takes no value (try "
                                                    "'lintwick --help')\n";
    QTest::newRow("two addresses, a password in one")
        << QStringList{"http://me:s3cret@a/", "http://b/"} << 2 << ""
        << "lintwick: one address only: 'http://a/' and 'http://b/' were given (try 'lintwick "
           "--help')\n";
    QTest::newRow("two addresses") << QStringList{"http://a/", "http://b/"} << 2 << ""
                                   << "lintwick: one address only: 'http://a/' and 'http://b/' "
                                      "were given (try 'lintwick --help')\n";
    QTest::newRow("a reading that is not one")
        << QStringList{"--entries", "all", "http://host/"} << 2 << ""
        << "lintwick: --entries is auto, classic or wordpress, not 'all' (try 'lintwick "
           "--help')\n";
    QTest::newRow("pingbacks with the classic rule")
        << QStringList{"--entries=classic", "--pingbacks"} << 2 << ""
        << "lintwick: --pingbacks needs --entries auto or wordpress: only WordPress's comment "
           "items say which entries are pingbacks (try 'lintwick --help')\n";
    QTest::newRow("--help answers after a reading too")
        << QStringList{"--entries", "wordpress", "--help"} << 0 << help << "";
    QTest::newRow("an unknown option is shown escaped")
        << QStringList{"--x\x1b[2J"} << 2 << ""
        << "lintwick: unknown option '--x\\x1b[2J' (try 'lintwick --help')\n";
    QTest::newRow("a reading that is not one is shown escaped")
        << QStringList{"--entries=\x1b]0;t\x07"} << 2 << ""
        << "lintwick: --entries is auto, classic or wordpress, not '\\x1b]0;t\\x07' (try "
           "'lintwick --help')\n";
    QTest::newRow("addresses are shown escaped")
        << QStringList{"http://a/\u009b"
                       "2J",
                       "http://b/\r"}
        << 2 << ""
        << "lintwick: one address only: 'http://a/\\x9b2J' and 'http://b/\\x0d' were "
           "given (try 'lintwick --help')\n";
    QTest::newRow("an address after -- may begin with a dash, but is one address")
        << QStringList{"--", "-a", "-b"} << 2 << ""
        << "lintwick: one address only: '-a' and '-b' were given (try 'lintwick --help')\n";
}

// --help and --version answer, and a wrong command line is refused with exit code 2, with
// no display to connect to (the window would need one: "cannot start", code 1).
void StartupTest::commandLineWithoutADisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Forced, so that a platform inherited from the caller, offscreen for instance, cannot let a
    // window open and hide a start that came too early.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LINTWICK_PROGRAM), arguments);
    // Also false when the program could not be started at all, so a wrong path fails here.
    QVERIFY(program.waitForFinished(60'000));
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    QCOMPARE(output.section(QLatin1Char('\n'), 0, 0), out);
    // The comparison above cuts the text at the first newline and would pass without one, so the
    // line end is checked separately.
    if (status == 0)
        QVERIFY(output.endsWith(QLatin1Char('\n')));
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), err);
}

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
    // The offscreen platform needs no display, so the start gets past the window system and fails
    // on the engine's path instead.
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
    // An empty name in the row means that there is nothing to unset; setName works the same way.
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

    // Skipping empty parts drops the piece after the final newline: "x\n" gives one line, not two.
    QStringList lines = QString::fromUtf8(program.readAllStandardError())
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // As root the engine's preparation says first, in its own line, that the sandbox is off.
    if (geteuid() == 0 && lines.size() > 1)
        lines.removeFirst();
    // QCOMPARE returns from the test on a mismatch, so first() below is never reached with an
    // empty list.
    QCOMPARE(lines.size(), 1);
    const QString line = lines.first();
    QVERIFY2(line.startsWith(QStringLiteral("lintwick: cannot start: ")), qPrintable(line));
    // The prefix alone would pass the check above; some reason must follow it.
    QVERIFY2(line.size() > QStringLiteral("lintwick: cannot start: ").size(), qPrintable(line));
    QVERIFY2(line.contains(names, Qt::CaseInsensitive), qPrintable(line));
}

// The libraries the program starts with, as the dynamic loader lists them (what ldd asks
// it): Qt Widgets and what it needs, not the engine, nor Qt Quick, QML or Qt Network, which
// only the window's engine module needs.
void StartupTest::startsWithoutTheEngineLibraries() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LD_TRACE_LOADED_OBJECTS", "1");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LINTWICK_PROGRAM), {});
    QVERIFY(program.waitForFinished(60'000));
    QCOMPARE(program.exitCode(), 0);
    const QString libraries = QString::fromUtf8(program.readAllStandardOutput());
    QVERIFY2(libraries.contains(QStringLiteral("libQt6Widgets.so")), qPrintable(libraries));
    for (const char* library : {"libQt6WebEngineCore.so", "libQt6WebEngineWidgets.so",
                                "libQt6Quick.so", "libQt6Qml.so", "libQt6Network.so"})
        QVERIFY2(!libraries.contains(QLatin1String(library)), qPrintable(libraries));
}

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
