// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather --urls - fed through a pipe that the test writes to a line at a time,
// with pages served on 127.0.0.1: each post is written before the next line is sent, the
// sitemap's posts only after the list's end, and the run ends with its input, with a line
// that breaks a rule, with a stop signal or with its reader gone, while the list's writer
// still holds it open. On a terminal the posts done are counted without a total.
#include "ProgramProcesses.h"
#include "RunProgram.h"

#include "tests/support/TestHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <functional>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Long enough for an engine to start and a page to load on a busy machine; each wait ends
// as soon as what it waits for has come.
constexpr int kWait = 60'000;

// Runs the event loop (the test's server answers meanwhile) until done() or kWait passes.
bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(kWait);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// lintwick-gather (or a shell that runs it) with its standard input a pipe of the test's,
// written a line at a time, and all it writes gathered as it comes.
class StreamedRun {
public:
    StreamedRun(const QString& program, const QStringList& arguments,
                const QHash<QString, QString>& environment = {}) {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (auto variable = environment.cbegin(); variable != environment.cend(); ++variable)
            variables.insert(variable.key(), variable.value());
        process.setProcessEnvironment(variables);
        process.setProgram(program);
        process.setArguments(arguments);
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [this] { out += process.readAllStandardOutput(); });
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { err += process.readAllStandardError(); });
        process.start();
    }
    ~StreamedRun() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    void send(const QByteArray& bytes) {
        process.write(bytes);
        process.waitForBytesWritten();
    }
    // Until standard output holds at least `size` bytes or the program has ended.
    bool waitForOutput(qsizetype size) {
        waitUntil([&] { return out.size() >= size || process.state() == QProcess::NotRunning; });
        return out.size() >= size;
    }
    bool waitForEnd() {
        waitUntil([&] { return process.state() == QProcess::NotRunning; });
        out += process.readAllStandardOutput();
        err += process.readAllStandardError();
        return process.state() == QProcess::NotRunning;
    }
    bool endedWith(int exitCode) const {
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == exitCode;
    }

    QProcess process;
    QByteArray out;
    QByteArray err;
};

QString gatherProgram() {
    return QStringLiteral(LINTWICK_GATHER_PROGRAM);
}

QByteArray line(const QString& address) {
    return address.toUtf8() + "\n";
}

// What the program writes of the first post of a batch: its section, or its JSON line.
QByteArray firstPostOf(const QByteArray& batchOutput, bool json) {
    return batchOutput.left(json ? batchOutput.indexOf('\n') + 1
                                 : batchOutput.indexOf("\n==> ", 1));
}

} // namespace

class StreamedListTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void eachPostBeforeTheNextLine_data();
    void eachPostBeforeTheNextLine();
    void sitemapAfterTheListsEnd();
    void aLineThatBreaksARule_data();
    void aLineThatBreaksARule();
    void stopSignalWhileALineIsAwaited_data();
    void stopSignalWhileALineIsAwaited();
    void readerGoneWhileALineIsAwaited();
    void progressWithoutATotal();

private:
    QString at(const char* path) const { return server_.url(path).toString(); }

    testsupport::TestHttpServer server_;
};

void StreamedListTest::initTestCase() {
    server_.serveFixture("/post/", "wordpress-post.html");
    server_.serveFixture("/quiet/", "wordpress-post-no-trackbacks.html");
    server_.serveBytes("/classic/",
                       "<html><body><ol><li>Trackback from <A href=\"http://c.example/x/\">"
                       "C</A></li></ol></body></html>");
    server_.serveBytes("/sitemap.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset "
                       "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\"><url><loc>" +
                           server_.url("/classic/").toEncoded() + "</loc></url></urlset>");
}

void StreamedListTest::eachPostBeforeTheNextLine_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("sections") << QStringList{};
    QTest::newRow("json") << QStringList{"--json"};
    QTest::newRow("one page at a time") << QStringList{"--parallel", "1"};
}

// Each line's post is gathered and written as soon as the line has come, while the list is
// still open; the output is then that of the same posts given as arguments, and the end of
// the input ends the run.
void StreamedListTest::eachPostBeforeTheNextLine() {
    QFETCH(QStringList, options);
    const bool json = options.contains("--json");
    const ProgramRun given = runProgram(options + QStringList{at("/post/"), at("/quiet/")});
    QCOMPARE(given.exitCode, 0);
    const QByteArray first = firstPostOf(given.out, json);
    QVERIFY(!first.isEmpty() && first.size() < given.out.size());

    StreamedRun run(gatherProgram(), options + QStringList{"--urls", "-"});
    run.send(line(at("/post/")));
    QVERIFY2(run.waitForOutput(first.size()), run.err.constData());
    QCOMPARE(run.process.state(), QProcess::Running);
    QCOMPARE(run.out, first);
    const int quietBefore = server_.requestCount("/quiet/");
    run.send(line(at("/quiet/")));
    QVERIFY2(run.waitForOutput(given.out.size()), run.err.constData());
    QCOMPARE(server_.requestCount("/quiet/"), quietBefore + 1);
    QCOMPARE(run.process.state(), QProcess::Running); // the list may go on
    run.process.closeWriteChannel();
    QVERIFY(run.waitForEnd());
    QVERIFY(run.endedWith(0));
    QCOMPARE(run.out, given.out);
    QCOMPARE(programLines(run.err), QByteArrayList());
}

// The posts come in the order of the arguments, the list, then the sitemap: the sitemap's
// pages wait for the list's end, however long it is open.
void StreamedListTest::sitemapAfterTheListsEnd() {
    const ProgramRun given = runProgram({at("/post/"), at("/quiet/"), at("/classic/")});
    QCOMPARE(given.exitCode, 0);
    const int classicBefore = server_.requestCount("/classic/");
    StreamedRun run(gatherProgram(),
                    {at("/post/"), "--urls", "-", "--sitemap", at("/sitemap.xml")});
    run.send(line(at("/quiet/")));
    const QByteArray listed =
        given.out.left(given.out.indexOf("\n==> " + at("/classic/").toUtf8()));
    QVERIFY2(run.waitForOutput(listed.size()), run.err.constData());
    QCOMPARE(run.out, listed);
    QCOMPARE(server_.requestCount("/classic/"), classicBefore);
    run.process.closeWriteChannel();
    QVERIFY(run.waitForEnd());
    QVERIFY(run.endedWith(0));
    QCOMPARE(run.out, given.out);
    QCOMPARE(server_.requestCount("/classic/"), classicBefore + 1);
}

void StreamedListTest::aLineThatBreaksARule_data() {
    const QByteArray quiet = line(at("/quiet/"));
    QTest::addColumn<QByteArray>("broken"); // sent after the first post is written
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a NUL") << QByteArray("# fine\n\0\n", 9) + quiet
                           << QByteArray("line 3: holds a NUL character");
    QTest::newRow("not UTF-8") << "http://b.example/\xE9t\xE9/\n" + quiet
                               << QByteArray("line 2: not UTF-8 text");
    // Refused before its end: the writer never ends it, nor the list.
    QTest::newRow("a line that never ends")
        << QByteArray(9000, 'a') << QByteArray("line 2: longer than 8192 bytes");
}

// A line that breaks a rule ends the run while its writer still holds the list open: the
// posts written stay written, nothing after the line (nor with it) is gathered, and its one
// line names it, with exit status 1.
void StreamedListTest::aLineThatBreaksARule() {
    QFETCH(QByteArray, broken);
    QFETCH(QByteArray, message);
    const ProgramRun alone = runProgram({"--json", at("/post/")});
    QCOMPARE(alone.exitCode, 0);
    const int quietBefore = server_.requestCount("/quiet/");
    StreamedRun run(gatherProgram(), {"--json", "--urls", "-"});
    run.send(line(at("/post/")));
    QVERIFY2(run.waitForOutput(alone.out.size()), run.err.constData());
    run.send(broken);
    QVERIFY(run.waitForEnd());
    QVERIFY(run.endedWith(1));
    QCOMPARE(run.out, alone.out);
    QCOMPARE(programLines(run.err),
             QByteArrayList{"lintwick-gather: --urls standard input: " + message + "."});
    QCOMPARE(server_.requestCount("/quiet/"), quietBefore);
}

void StreamedListTest::stopSignalWhileALineIsAwaited_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// With no post under way and the list open, a stop signal ends the run by that signal: what
// was written stays, and no engine process and nothing of the private folder is left.
void StreamedListTest::stopSignalWhileALineIsAwaited() {
    QFETCH(int, signal);
    const ProgramRun alone = runProgram({"--json", at("/post/")});
    QCOMPARE(alone.exitCode, 0);
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QByteArray marker = "LINTWICK_TEST_RUN=" + QUuid::createUuid().toByteArray();
    StreamedRun run(gatherProgram(), {"--json", "--urls", "-"},
                    {{QString::fromUtf8(marker.left(marker.indexOf('='))),
                      QString::fromUtf8(marker.mid(marker.indexOf('=') + 1))},
                     {QStringLiteral("TMPDIR"), temporary.path()}});
    run.send(line(at("/post/")));
    QVERIFY2(run.waitForOutput(alone.out.size()), run.err.constData());
    QCOMPARE(run.process.state(), QProcess::Running);
    ::kill(pid_t(run.process.processId()), signal);
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(run.process.exitCode(), signal);
    QCOMPARE(run.out, alone.out);
    QCOMPARE(
        QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(processesMarked(marker), QList<qint64>(), 10'000);
}

// The reader of standard output went away while the list is open: the next post's write
// fails and ends the run with its one line, the list's writer still holding it open.
void StreamedListTest::readerGoneWhileALineIsAwaited() {
    const ProgramRun alone = runProgram({"--json", at("/post/")});
    QCOMPARE(alone.exitCode, 0);
    // head takes the first post and goes, and the shell closes the pipe's last read end
    // before it says so; the status of lintwick-gather follows its own lines.
    StreamedRun run(QStringLiteral("/bin/sh"),
                    {"-c",
                     R"({ "$0" --json --urls -; echo "status $?" >&2; } |)"
                     R"( { head -c "$1"; exec 0<&-; echo "reader gone" >&2; })",
                     gatherProgram(), QString::number(alone.out.size())});
    run.send(line(at("/post/")));
    QVERIFY2(run.waitForOutput(alone.out.size()), run.err.constData());
    QVERIFY2(waitUntil([&] { return run.err.contains("reader gone\n"); }), run.err.constData());
    run.send(line(at("/quiet/")));
    QVERIFY(run.waitForEnd());
    QVERIFY2(run.err.endsWith("status 1\n"), run.err.constData());
    QCOMPARE(run.out, alone.out);
    QCOMPARE(programLines(run.err),
             QByteArrayList{"lintwick-gather: cannot write to standard output: Broken pipe."});
}

// On a terminal, the posts done are counted without a total while the list is open, and
// the count is wiped at the end.
void StreamedListTest::progressWithoutATotal() {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        QSKIP("this system gives no pseudo-terminal");
    }
    // Held open here too, so that what the program wrote stays readable after it ended.
    const int terminal = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    QVERIFY(terminal >= 0);
    const ProgramRun alone = runProgram({"--json", at("/quiet/")});
    QCOMPARE(alone.exitCode, 0);
    QByteArray shown;
    {
        StreamedRun run(QStringLiteral("/bin/sh"),
                        {"-c", R"(exec "$0" --json --urls - 2>"$1")", gatherProgram(),
                         QString::fromLocal8Bit(ptsname(master))});
        run.send(line(at("/quiet/")));
        QVERIFY(run.waitForOutput(alone.out.size()));
        run.send(line(at("/quiet/")));
        QVERIFY(run.waitForOutput(2 * alone.out.size()));
        run.process.closeWriteChannel();
        QVERIFY(run.waitForEnd());
        QVERIFY(run.endedWith(0));
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, n);
    ::close(terminal);
    ::close(master);

    const QByteArray none = "\rlintwick-gather: 0 posts done";
    const QByteArray one = "\rlintwick-gather: 1 post done";
    const QByteArray two = "\rlintwick-gather: 2 posts done";
    QVERIFY2(shown.contains(none), shown.constData());
    QVERIFY2(shown.indexOf(one) > shown.indexOf(none), shown.constData());
    QVERIFY2(shown.endsWith(two + "\r" + QByteArray(two.size() - 1, ' ') + "\r"),
             shown.constData());
}

QTEST_GUILESS_MAIN(StreamedListTest)
#include "StreamedListTest.moc"
