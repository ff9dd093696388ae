// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather against pages and servers that would stall it, flood its standard error
// or leave the engine running: one line on standard error for a failure, a page calling
// alert() gathers as usual, and no engine process outlives the program, whether it ends
// by its bound, by SIGINT or by SIGTERM.
#include "ProgramProcesses.h"
#include "RunProgram.h"

#include "tests/support/EngineTestMain.h"
#include "tests/support/TestHttpServer.h"

#include <QProcess>
#include <QTest>
#include <QUuid>

#include <csignal>

#include <signal.h>
#include <unistd.h>

namespace {

const QByteArray kSandboxLine = "Chromium's sandbox is off, because this program runs as root.\n";

// Standard error without the one line that says the sandbox is off (written when root).
QByteArray withoutSandboxLine(QByteArray err) {
    if (geteuid() == 0 && err.startsWith(kSandboxLine))
        err.remove(0, kSandboxLine.size());
    return err;
}

} // namespace

class HostilePageTest : public QObject {
    Q_OBJECT

private:
    testsupport::TestHttpServer server_;
    testsupport::TestHttpServer tls_{testsupport::TestHttpServer::Transport::Tls};

private slots:
    void initTestCase() {
        server_.serveBytes("/alert/",
                           "<!DOCTYPE html><html><body><script>alert('hello');</script><ol><li>"
                           "Trackback from <a href='http://a.example/post/'>A</a></li></ol>"
                           "<script>alert('again'); confirm('sure?'); prompt('name?');</script>"
                           "</body></html>");
        server_.serveBytes("/close/",
                           "<!DOCTYPE html><html><body><script>window.close();</script><ol><li>"
                           "Trackback from <a href='http://a.example/post/'>A</a></li></ol>"
                           "</body></html>");
        server_.serveNeverEnding("/hangs/");
        server_.serveBytes("/busy-loading/",
                           "<!DOCTYPE html><p>busy</p><script>for (;;) {}</script>");
        server_.serveBytes("/busy-loaded/", "<!DOCTYPE html><p>busy</p><script>addEventListener("
                                            "'load', () => setTimeout(() => { for (;;) {} }, 0));"
                                            "</script>");
        server_.serveBytes("/missing/", "<p>gone</p>", "text/html", 404);
        server_.serveLogin("/login/");
        server_.serveRaw("/odd-type/", "HTTP/1.1 200 OK\r\nContent-Type: text/pl\x1b[31main\r\n"
                                       "Content-Length: 5\r\nConnection: close\r\n\r\nplain");
        tls_.serveBytes("/", "<p>over TLS</p>");
    }

    void pageScriptsGatherAsUsual_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("alert, confirm and prompt") << QStringLiteral("/alert/");
        QTest::newRow("window.close()") << QStringLiteral("/close/");
    }
    // A page that calls alert(), confirm() and prompt(), or closes its window, gathers as
    // any page does (the first page of the program, the one a script may close).
    void pageScriptsGatherAsUsual() {
        QFETCH(QString, path);
        const ProgramRun run =
            runProgram({"--timeout", "20", server_.url(path).toString()}, {}, {}, 60'000);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray(" http://a.example/post/trackback/\n"));
    }

    void busyPage_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("busy while loading") << QStringLiteral("/busy-loading/");
        QTest::newRow("busy once loaded") << QStringLiteral("/busy-loaded/");
    }
    // A page whose script never ends (so the engine answers nothing more) ends with the
    // bound, whether it keeps the load from completing or starts once the page is loaded,
    // and its busy page process ends with the program.
    void busyPage() {
        QFETCH(QString, path);
        const QString runId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const ProgramRun run = runProgram({"--timeout", "2", server_.url(path).toString()}, {},
                                          {{QStringLiteral("LINTWICK_TEST_RUN"), runId}}, 60'000);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        const QByteArray err = withoutSandboxLine(run.err);
        // (Once loaded, the bound may run out while the page is read, in the load half or
        // in the serialize half: either way the bound's own message says so, never the
        // message of a gather that failed after the load.)
        const bool loaded = path == u"/busy-loaded/";
        QVERIFY2(err == "lintwick-gather: The page did not finish loading within 2 seconds.\n" ||
                     (loaded &&
                      err == "lintwick-gather: The page could not be read within 2 seconds.\n"),
                 err.constData());
        QTRY_COMPARE_WITH_TIMEOUT(processesMarked("LINTWICK_TEST_RUN=" + runId.toUtf8()),
                                  QList<qint64>(), 10'000);
    }

    void oneLineForAFailure_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("line");
        const QByteArray tls = tls_.url("/").toString().toUtf8();
        QTest::newRow("untrusted certificate") << tls_.url("/").toString()
                                               << "lintwick-gather: The page " + tls +
                                                      " could not be loaded: its server's "
                                                      "certificate is not trusted (";
        const QByteArray missing = server_.url("/missing/").toString().toUtf8();
        QTest::newRow("HTTP status")
            << server_.url("/missing/").toString()
            << "lintwick-gather: The server answered " + missing + " with HTTP status 404.\n";
        const QByteArray login = server_.url("/login/").toString().toUtf8();
        QTest::newRow("login") << server_.url("/login/").toString()
                               << "lintwick-gather: The server answered " + login +
                                      " with HTTP status 401 (it asks for a login).\n";
        QTest::newRow("control characters in the content type")
            << server_.url("/odd-type/").toString()
            << "lintwick-gather: The page " + server_.url("/odd-type/").toString().toUtf8() +
                   " is not an HTML document: its type is text/pl\\x1b[31main.\n";
        QTest::newRow("refused scheme")
            << QStringLiteral("javascript:alert(1)")
            << QByteArray("lintwick-gather: \"javascript:alert(1)\" is not the address of a "
                          "page: only http, https, file and data addresses are loaded.\n");
    }
    // A failure is one line on standard error, and nothing of the engine's own (besides the
    // line that says the sandbox is off, as root); no escape character reaches it raw.
    void oneLineForAFailure() {
        QFETCH(QString, address);
        QFETCH(QByteArray, line);
        const ProgramRun run = runProgram({"--timeout", "20", address}, {}, {}, 60'000);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        const QByteArray err = withoutSandboxLine(run.err);
        QVERIFY2(err.startsWith(line), err.constData());
        QCOMPARE(err.count('\n'), 1);
        QVERIFY(err.endsWith(".\n"));
        QVERIFY(!err.contains('\x1b'));
    }

    void noEngineProcessLeft_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("the bound runs out") << 0;
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    // However the program ends, the engine's processes end with it. A signal ends the
    // program by that signal (a shell shows 130 for SIGINT, 143 for SIGTERM), and it
    // writes nothing of the engine's.
    void noEngineProcessLeft() {
        QFETCH(int, signal);
        const QByteArray marker =
            "LINTWICK_TEST_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromUtf8(marker.left(marker.indexOf('='))),
                           QString::fromUtf8(marker.mid(marker.indexOf('=') + 1)));
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral(LINTWICK_GATHER_PROGRAM));
        const QString path = QStringLiteral("/hangs/?%1").arg(QTest::currentDataTag());
        process.setArguments({"--timeout", signal == 0 ? "2" : "60", server_.url(path).toString()});
        process.start();
        QVERIFY(process.waitForStarted());
        process.closeWriteChannel();
        const int before = server_.requestCount("/hangs/");
        // The engine is up and loading once the page was asked for.
        QTRY_VERIFY_WITH_TIMEOUT(server_.requestCount("/hangs/") > before ||
                                     process.state() == QProcess::NotRunning,
                                 30'000);
        QVERIFY(!processesMarked(marker).isEmpty());
        if (signal != 0)
            ::kill(pid_t(process.processId()), signal);
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 30'000);
        if (signal == 0) {
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 1);
            QCOMPARE(withoutSandboxLine(process.readAllStandardError()),
                     QByteArray("lintwick-gather: The page did not finish loading within 2 "
                                "seconds.\n"));
        } else {
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
            QCOMPARE(process.exitCode(), signal);
            QCOMPARE(withoutSandboxLine(process.readAllStandardError()), QByteArray());
        }
        // (The engine's helper processes may take a moment to see their parent gone.)
        QTRY_COMPARE_WITH_TIMEOUT(processesMarked(marker), QList<qint64>(), 10'000);
    }
};

LINTWICK_ENGINE_TEST_MAIN(HostilePageTest)
#include "HostilePageTest.moc"
