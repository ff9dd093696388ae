// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather with several addresses, on pages served on 127.0.0.1: each post's section
// is exactly what a run of that post alone writes, --json parses and holds the same lines,
// a 404, a refused connection, a page that never completes and a busy one in the middle of a
// batch each get their one stderr line while the others are gathered (exit status 1), progress
// shows on a terminal, and the output's end reaches a reader before the program ends.
#include "ProgramProcesses.h"
#include "RunProgram.h"

#include "tests/support/TestHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <chrono>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

QByteArray commentPage(const QByteArray& items) {
    return "<!DOCTYPE html><html lang=\"en-US\"><head><meta charset=\"UTF-8\">"
           "<title>A post</title></head><body><ol class=\"comment-list\">\n" +
           items + "</ol></body></html>\n";
}

QByteArray trackbackItem(int number, const QUrl& link) {
    return "<li id=\"comment-" + QByteArray::number(number) +
           "\" class=\"trackback even thread-even depth-1\"><div class=\"comment-body\"><p>"
           "Trackback from <a href=\"" +
           link.toEncoded() +
           "\" class=\"url\" rel=\"ugc external nofollow\">A source</a></p>"
           "</div></li>\n";
}

// Runs the event loop (the test's server answers meanwhile) until fd is readable or
// milliseconds pass; true when readable.
bool waitReadable(int fd, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pollfd poller{fd, POLLIN, 0};
        if (::poll(&poller, 1, 10) > 0)
            return true;
    }
    return false;
}

} // namespace

class BatchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void sectionsAreTheSingleRuns_data();
    void sectionsAreTheSingleRuns();
    void pagesAtOnce_data();
    void pagesAtOnce();
    void jsonHoldsTheSameLines();
    void jsonWithVerifyNamesTheDropped();
    void progressOnATerminal();
    void outputEndsBeforeTheProgram();
    void readerGoneStopsThePagesUnderWay();
    void pageProcessesKilled();
    void signalEndsTheWholeRun_data();
    void signalEndsTheWholeRun();
    void urlsFromAPipeAndAFile();
    void wordPressSitemap();
    void listsThatGiveNoPosts_data();
    void listsThatGiveNoPosts();

private:
    QStringList batch() const;
    // Each address run alone: what it wrote, and its one stderr line when it failed.
    QList<ProgramRun> singleRuns(const QStringList& addresses) const;

    testsupport::TestHttpServer server_;
    std::optional<QList<ProgramRun>> singlesOfBatch_; // singleRuns(batch()), once
};

void BatchTest::initTestCase() {
    server_.serveFixture("/post/", "wordpress-post.html");
    server_.serveFixture("/quiet/", "wordpress-post-no-trackbacks.html");
    server_.serveBytes("/classic/",
                       "<html><body><ol><li>Trackback from <A href=\"http://c.example/x/\">"
                       "C</A></li></ol></body></html>");
    server_.serveBytes("/missing/", "<p>gone</p>", "text/html", 404);
    server_.serveNeverEnding("/hangs/");
    // A page that never completes, whose page process is known to hold it once the
    // stylesheet of its head is asked for.
    server_.serveNeverEnding("/hangs-drawn/",
                             "<html><head><link rel=\"stylesheet\" href=\"/drawn.css\">");
    // The post again, answered late enough that pages loaded with it have asked for theirs.
    server_.serveSlow("/late-post/", std::chrono::milliseconds(500),
                      testsupport::readFixture("wordpress-post.html"));
    server_.serveNeverEnding("/sitemap-hangs.xml");
    server_.serveBytes("/busy/", "<!DOCTYPE html><p>busy</p><script>for (;;) {}</script>");
    server_.serveBytes("/src/links/", "<p><a href=\"" + server_.url("/checked/").toEncoded() +
                                          "\">the post</a></p>");
    server_.serveBytes("/src/silent/", "<p>nothing</p>");
    // WordPress's own index: the posts' and the pages' sitemaps, and one of categories that
    // a run leaves out; the pages' sitemap is an index itself (nested).
    const auto loc = [this](const char* path) {
        return "<loc>" + server_.url(path).toEncoded() + "</loc>";
    };
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray ns = " xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\"";
    server_.serveBytes("/wp-sitemap.xml",
                       xml + "<sitemapindex" + ns + "><sitemap>" +
                           loc("/wp-sitemap-posts-post-1.xml") + "</sitemap><sitemap>" +
                           loc("/wp-sitemap-taxonomies-category-1.xml") + "</sitemap><sitemap>" +
                           loc("/pages-index.xml") + "</sitemap></sitemapindex>",
                       "application/xml");
    server_.serveBytes("/wp-sitemap-posts-post-1.xml",
                       xml + "<urlset" + ns + "><url>" + loc("/post/") + "</url><url>" +
                           loc("/quiet/") + "</url></urlset>",
                       "application/xml");
    server_.serveBytes("/wp-sitemap-taxonomies-category-1.xml",
                       xml + "<urlset" + ns + "><url>" + loc("/missing/") + "</url></urlset>",
                       "application/xml");
    server_.serveBytes("/pages-index.xml",
                       xml + "<sitemapindex" + ns + "><sitemap>" +
                           loc("/wp-sitemap-posts-page-1.xml") + "</sitemap></sitemapindex>",
                       "application/xml");
    server_.serveBytes("/wp-sitemap-posts-page-1.xml",
                       xml + "<urlset" + ns + "><url>" + loc("/classic/") + "</url><url>" +
                           loc("/post/") + "</url></urlset>",
                       "application/xml");
    server_.serveBytes("/broken-sitemap.xml", xml + "<urlset" + ns + "><url><loc>",
                       "application/xml");
    server_.serveBytes("/empty-sitemap.xml", xml + "<urlset" + ns + "></urlset>",
                       "application/xml");
    // Four posts the server answers only once it has been asked for all four.
    server_.serveTogether({"/together/1/", "/together/2/", "/together/3/", "/together/4/"},
                          commentPage(trackbackItem(1, QUrl("http://t.example/one/"))));
    server_.serveTogether({"/three/1/", "/three/2/", "/three/3/", "/three/4/"},
                          commentPage(trackbackItem(1, QUrl("http://t.example/one/"))));
    // Eight posts the server answers only once it has been asked for all eight.
    QStringList eight;
    for (int i = 1; i <= 8; ++i)
        eight += QStringLiteral("/eight/%1/").arg(i);
    server_.serveTogether(eight, commentPage(trackbackItem(1, QUrl("http://t.example/one/"))));
    server_.serveBytes("/checked/", commentPage(trackbackItem(1, server_.url("/src/links/")) +
                                                trackbackItem(2, server_.url("/src/silent/"))));
}

// Gathered posts and failures mixed: a 404, a refused connection, a page that never
// completes and one whose script never ends (bound by --timeout 2, each post's own), between
// posts that gather, from the same server (the busy page's process must not hold them up).
// (The same list each time: the refused port is picked once.)
QStringList BatchTest::batch() const {
    static const QString refused = testsupport::refusedUrl("/x/").toString();
    return {server_.url("/post/").toString(),    server_.url("/missing/").toString(),
            server_.url("/quiet/").toString(),   refused,
            server_.url("/hangs/").toString(),   server_.url("/busy/").toString(),
            server_.url("/classic/").toString(), server_.url("/post/").toString()};
}

QList<ProgramRun> BatchTest::singleRuns(const QStringList& addresses) const {
    // Each a run of its own, two at a time: the two pages held up, side by side in the
    // batch, wait out their bound together, and no more engines start at once than a
    // machine busy with other tests still runs within the posts' bound of 2 seconds.
    QList<QStringList> argumentLists;
    for (const QString& address : addresses)
        argumentLists.append({"--timeout", "2", address});
    const QList<ProgramRun> runs = runProgramsTogether(argumentLists, 2);
    for (const ProgramRun& run : runs)
        if (!run.finished)
            qFatal("a single run did not end");
    return runs;
}

// However many pages load at once: the failures take their time (the page that never
// completes its whole bound) while the posts after them are done, and everything is still
// written in the order given.
void BatchTest::sectionsAreTheSingleRuns_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("default, eight at once") << QStringList{};
    QTest::newRow("one after another") << QStringList{"--parallel", "1"};
    QTest::newRow("two at once") << QStringList{"--parallel=2"};
    QTest::newRow("more pages than posts") << QStringList{"--parallel", "16"};
}

void BatchTest::sectionsAreTheSingleRuns() {
    QFETCH(QStringList, options);
    const QStringList addresses = batch();
    if (!singlesOfBatch_)
        singlesOfBatch_ = singleRuns(addresses);
    const QList<ProgramRun>& singles = *singlesOfBatch_;
    QByteArray expected;
    QByteArrayList expectedErrors;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        if (singles[i].exitCode == 0) {
            QVERIFY(!singles[i].out.isEmpty());
            expected += QByteArray(expected.isEmpty() ? "" : "\n") + "==> " +
                        addresses[i].toUtf8() + " <==\n" + singles[i].out;
        } else {
            QCOMPARE(singles[i].out, QByteArray());
            QCOMPARE(programLines(singles[i].err).size(), 1);
            expectedErrors += programLines(singles[i].err);
        }
    }
    QCOMPARE(expectedErrors.size(), 4); // the 404, the refused one, the two held up

    const ProgramRun run = runProgram(QStringList{"--timeout", "2"} + options + addresses);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, expected);
    QCOMPARE(programLines(run.err), expectedErrors);

    // Without failures, the exit status is 0; -v names the post of each line in a batch.
    const ProgramRun good =
        runProgram(QStringList{"-v"} + options + QStringList{addresses[0], addresses[2]});
    QVERIFY(good.finished);
    QCOMPARE(good.exitCode, 0);
    QCOMPARE(good.out, "==> " + addresses[0].toUtf8() + " <==\n" + singles[0].out + "\n==> " +
                           addresses[2].toUtf8() + " <==\n" + singles[2].out);
    QByteArrayList named;
    for (const qsizetype i : {0, 2}) {
        const ProgramRun verbose = runProgram({"-v", addresses[i]});
        QCOMPARE(verbose.out, singles[i].out); // one address writes no header at all
        // Each page read, then the count.
        QVERIFY(programLines(verbose.err).size() >= 2);
        for (QByteArray line : programLines(verbose.err))
            named += line.replace("lintwick-gather: ",
                                  "lintwick-gather: " + addresses[i].toUtf8() + ": ");
    }
    QCOMPARE(programLines(good.err), named);
}

// --parallel N loads N pages at once: posts that the server answers only once all of them
// are asked for are gathered with as many pages at once (four with --parallel 4, eight by
// the default); with three pages for four such posts, the first three wait until their
// bound runs out, and only then is the fourth asked for, which releases it.
void BatchTest::pagesAtOnce_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("posts");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("gathered");
    QTest::newRow("four at once") << "together" << 4 << QStringList{"--parallel", "4"} << 4;
    QTest::newRow("the default, eight at once") << "eight" << 8 << QStringList{} << 8;
    QTest::newRow("three at once") << "three" << 4 << QStringList{"--parallel", "3"} << 1;
}

void BatchTest::pagesAtOnce() {
    QFETCH(QString, group);
    QFETCH(int, posts);
    QFETCH(QStringList, options);
    QFETCH(int, gathered);
    QStringList addresses;
    for (int i = 1; i <= posts; ++i)
        addresses += server_.url(QStringLiteral("/%1/%2/").arg(group).arg(i)).toString();
    const ProgramRun run = runProgram(QStringList{"--timeout", "2"} + options + addresses);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, gathered == posts ? 0 : 1);
    QCOMPARE(run.out.count("==> "), gathered);
    QCOMPARE(run.out.count("http://t.example/one/trackback/"), gathered);
    const QByteArrayList errors = programLines(run.err);
    QCOMPARE(errors.size(), posts - gathered);
    for (const QByteArray& error : errors)
        QVERIFY2(error.contains("did not finish loading within 2 seconds"), error.constData());
    // Only the last gathered, and in its place.
    if (gathered == 1)
        QVERIFY(run.out.startsWith("==> " + addresses.last().toUtf8() + " <==\n"));
}

void BatchTest::jsonHoldsTheSameLines() {
    const QStringList addresses = batch();
    const QList<ProgramRun> singles = singleRuns(addresses);
    const ProgramRun run = runProgram(QStringList{"--json", "--timeout", "2"} + addresses);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.endsWith('\n'));
    const QByteArrayList objects = run.out.chopped(1).split('\n');
    QCOMPARE(objects.size(), addresses.size());
    QByteArrayList errors;
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(objects[i], &error);
        QVERIFY2(error.error == QJsonParseError::NoError, objects[i].constData());
        const QJsonObject post = document.object();
        QCOMPARE(post.value("url").toString(), addresses[i]);
        if (singles[i].exitCode == 0) {
            QStringList lines;
            for (const QJsonValue line : post.value("lines").toArray())
                lines.append(line.toString());
            QCOMPARE(lines.join('\n') + '\n', QString::fromUtf8(singles[i].out));
            QStringList words;
            for (const QJsonValue address : post.value("addresses").toArray())
                words.append(address.toString());
            QCOMPARE(words, QString::fromUtf8(singles[i].out)
                                .split(QRegularExpression("\\s+"), Qt::SkipEmptyParts));
            QVERIFY(!post.contains("error"));
            QVERIFY(!post.contains("dropped"));
        } else {
            QCOMPARE(post.keys(), (QStringList{"error", "url"}));
            const QByteArray line = programLines(singles[i].err).value(0);
            QCOMPARE("lintwick-gather: " + post.value("error").toString().toUtf8(), line);
            errors += line;
        }
    }
    // Standard error as without --json.
    QCOMPARE(programLines(run.err), errors);

    // One address gives one line too.
    const ProgramRun one = runProgram({"--json", addresses[0]});
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(one.out.count('\n'), 1);
    QVERIFY(QJsonDocument::fromJson(one.out).isObject());
}

void BatchTest::jsonWithVerifyNamesTheDropped() {
    const QString checked = server_.url("/checked/").toString();
    const ProgramRun run = runProgram({"--json", "--verify", checked, checked});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QByteArrayList objects = run.out.chopped(1).split('\n');
    QCOMPARE(objects.size(), 2);
    const QString links = server_.url("/src/links/").toString();
    const QString silent = server_.url("/src/silent/").toString();
    for (const QByteArray& object : objects) {
        const QJsonObject post = QJsonDocument::fromJson(object).object();
        QCOMPARE(post.value("addresses").toArray(), QJsonArray({links + "trackback/"}));
        QCOMPARE(post.value("lines").toArray(), QJsonArray({" " + links + "trackback/"}));
        QCOMPARE(post.value("dropped").toArray(),
                 QJsonArray({QJsonObject{{"address", silent}, {"reason", "no link to the post"}}}));
    }
    const QByteArray line = "lintwick-gather: dropped " + silent.toUtf8() + ": no link to the post";
    QCOMPARE(programLines(run.err), (QByteArrayList{line, line}));
}

// On a terminal, the posts done are counted on one line, cleared before each post's own
// lines of standard error and at the end.
void BatchTest::progressOnATerminal() {
    const std::optional<ProgramRun> run = runProgramOnATerminal(
        {server_.url("/post/").toString(), server_.url("/missing/").toString(),
         server_.url("/quiet/").toString()});
    if (!run)
        QSKIP("this system gives no pseudo-terminal");
    QVERIFY(run->finished);
    QCOMPARE(run->exitCode, 1);
    const QByteArray& err = run->err;

    const QByteArray first = "\rlintwick-gather: 0 of 3 posts done";
    const QByteArray wipe = "\r" + QByteArray(first.size() - 1, ' ') + "\r";
    QVERIFY2(err.contains(first), err.constData());
    // The failure of the second post on a line of its own, after the count was wiped.
    const QByteArray second =
        "\rlintwick-gather: 1 of 3 posts done" + wipe + "lintwick-gather: The server answered";
    QVERIFY2(err.contains(second), err.constData());
    QVERIFY2(err.endsWith("\rlintwick-gather: 2 of 3 posts done" + wipe), err.constData());
}

// A reader that went away before the first post is written ends the run at once: the
// pages loading meanwhile (which would take their whole minute) are stopped, no later post
// is loaded (four pages at once: the fifth post waits for a page), and the run fails with
// its one line.
void BatchTest::readerGoneStopsThePagesUnderWay() {
    const int hangsBefore = server_.requestCount("/hangs/");
    const int quietBefore = server_.requestCount("/quiet/");
    const QStringList addresses{
        server_.url("/late-post/").toString(), server_.url("/hangs/").toString(),
        server_.url("/hangs/").toString(), server_.url("/hangs/").toString(),
        server_.url("/quiet/").toString()};
    // The status of lintwick-gather itself, on standard error after its own lines.
    const ProgramRun run = runProgramAt(
        QStringLiteral("/bin/sh"),
        QStringList{"-c",
                    R"({ "$0" --timeout 60 --parallel 4 "$@"; echo "status $?" >&2; } | true)",
                    QStringLiteral(LINTWICK_GATHER_PROGRAM)} +
            addresses,
        {}, {}, 30'000);
    QVERIFY2(run.finished, run.err.constData()); // well before the pages' bound
    QVERIFY2(run.err.endsWith("status 1\n"), run.err.constData());
    QCOMPARE(programLines(run.err),
             QByteArrayList{"lintwick-gather: cannot write to standard output: Broken pipe."});
    QCOMPARE(server_.requestCount("/hangs/") - hangsBefore, 3); // under way, then stopped
    QCOMPARE(server_.requestCount("/quiet/") - quietBefore, 0); // never loaded
}

// The end of the output reaches a pipe's reader while the program still runs: the post is
// written before the engine's teardown, and no engine process holds standard output. The
// program is stopped (SIGSTOP) once its output is read, so that it cannot end meanwhile:
// the end of the pipe must come while it is stopped.
void BatchTest::outputEndsBeforeTheProgram() {
    const ProgramRun alone = runProgram({server_.url("/post/").toString()});
    QCOMPARE(alone.exitCode, 0);

    int pipeFds[2];
    QVERIFY(::pipe2(pipeFds, O_CLOEXEC) == 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const QByteArray program = LINTWICK_GATHER_PROGRAM;
    const QByteArray address = server_.url("/post/").toEncoded();
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(address.constData()),
                    nullptr};
    pid_t pid = 0;
    QCOMPARE(posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);

    QByteArray out;
    bool ended = false; // the pipe's end was read
    bool endedWhileStopped = false;
    char buffer[65536];
    for (int attempt = 0; attempt < 200 && !ended; ++attempt) {
        const bool complete = out.size() >= alone.out.size();
        if (complete) {
            ::kill(pid, SIGSTOP);
            QTRY_VERIFY(processState(pid) == 'T' || processState(pid) == 'Z');
        }
        if (waitReadable(pipeFds[0], complete ? 500 : 1000)) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            if (n > 0)
                out.append(buffer, n);
            if (n == 0) {
                ended = true;
                endedWhileStopped = processState(pid) == 'T';
            }
        }
        if (complete)
            ::kill(pid, SIGCONT);
    }
    ::close(pipeFds[0]);
    int status = 0;
    QDeadlineTimer deadline(60'000);
    while (::waitpid(pid, &status, WNOHANG) == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(out, alone.out);
    QVERIFY(ended);
    QVERIFY2(endedWhileStopped, "the output ended only when the program did");
}

// The page processes of the posts under way are killed (as the system's out-of-memory
// killer might): those posts fail at once with the engine's message, not at their bound, and
// the next post is gathered on a fresh page as a single run gathers it.
void BatchTest::pageProcessesKilled() {
    const QString post = server_.url("/post/").toString();
    const ProgramRun alone = runProgram({post});
    QCOMPARE(alone.exitCode, 0);
    const QString runId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LINTWICK_TEST_RUN"), runId);
    process.setProcessEnvironment(environment);
    process.setProgram(QStringLiteral(LINTWICK_GATHER_PROGRAM));
    process.setArguments({"--parallel", "2", "--timeout", "60",
                          server_.url("/hangs-drawn/?a").toString(),
                          server_.url("/hangs-drawn/?b").toString(), post});
    const int drawnBefore = server_.requestCount("/drawn.css");
    const int postsBefore = server_.requestCount("/post/");
    process.start();
    QVERIFY(process.waitForStarted());
    process.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(server_.requestCount("/drawn.css") - drawnBefore >= 2 ||
                                 process.state() == QProcess::NotRunning,
                             30'000);
    QCOMPARE(process.state(), QProcess::Running);
    QCOMPARE(server_.requestCount("/post/"), postsBefore);
    const QList<qint64> pageProcesses = pageProcessesMarked("LINTWICK_TEST_RUN=" + runId.toUtf8());
    QVERIFY(!pageProcesses.isEmpty());
    for (const qint64 pid : pageProcesses)
        ::kill(pid_t(pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 30'000);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardOutput(), "==> " + post.toUtf8() + " <==\n" + alone.out);
    const QByteArrayList failures = programLines(process.readAllStandardError());
    QCOMPARE(failures.size(), 2);
    for (const QByteArray& failure : failures)
        QVERIFY2(failure.startsWith("lintwick-gather: The browser engine stopped while loading"),
                 failure.constData());
}

void BatchTest::signalEndsTheWholeRun_data() {
    const QString post = server_.url("/post/").toString();
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("waitedFor"); // the path asked for when the signal comes
    QTest::addColumn<bool>("firstWritten");
    QTest::newRow("between posts") << QStringList{post, server_.url("/hangs/").toString(), post}
                                   << QStringLiteral("/hangs/") << true;
    QTest::newRow("while the sitemap is read")
        << QStringList{post, "--sitemap", server_.url("/sitemap-hangs.xml").toString()}
        << QStringLiteral("/sitemap-hangs.xml") << false;
}

// SIGTERM in the middle of a batch ends the whole run by that signal, at once (a sitemap
// whose server never ends its answer is not waited for): the posts written stay written,
// nothing more is written (not the post under way, not the ones after it).
void BatchTest::signalEndsTheWholeRun() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, waitedFor);
    QFETCH(bool, firstWritten);
    const ProgramRun alone = runProgram({server_.url("/post/").toString()});
    QCOMPARE(alone.exitCode, 0);
    QProcess process;
    process.setProgram(QStringLiteral(LINTWICK_GATHER_PROGRAM));
    process.setArguments(arguments);
    const QByteArray firstSection =
        firstWritten ? "==> " + arguments.first().toUtf8() + " <==\n" + alone.out : QByteArray();
    QByteArray written;
    connect(&process, &QProcess::readyReadStandardOutput, this,
            [&] { written += process.readAllStandardOutput(); });
    const int before = server_.requestCount(waitedFor);
    process.start();
    QVERIFY(process.waitForStarted());
    process.closeWriteChannel();
    // Posts load several at once: the first may be written before or after the hanging
    // one is asked for, so the signal waits for both.
    QTRY_VERIFY_WITH_TIMEOUT(
        (server_.requestCount(waitedFor) > before && written.size() >= firstSection.size()) ||
            process.state() == QProcess::NotRunning,
        30'000);
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), SIGTERM);
    // Well within the bound of the sitemap's fetch (30 seconds) and of the page (60).
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 10'000);
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(process.exitCode(), SIGTERM);
    written += process.readAllStandardOutput();
    QCOMPARE(written, firstSection);
    QCOMPARE(programLines(process.readAllStandardError()), QByteArrayList());
}

// The posts of --urls come after those given on the command line, as if given there too;
// the list's comments, blank lines, CR LF line ends and spaces around an address do not
// count.
void BatchTest::urlsFromAPipeAndAFile() {
    const QString post = server_.url("/post/").toString();
    const QString quiet = server_.url("/quiet/").toString();
    const QString classic = server_.url("/classic/").toString();
    const ProgramRun given = runProgram({classic, post, quiet});
    QCOMPARE(given.exitCode, 0);

    const QByteArray list = "# the posts\r\n" + post.toUtf8() + "\r\n\n   # " + classic.toUtf8() +
                            "\n  " + quiet.toUtf8() + "  \n";
    const ProgramRun piped = runProgram({classic, "--urls", "-"}, list);
    QVERIFY(piped.finished);
    QCOMPARE(piped.exitCode, 0);
    QCOMPARE(piped.out, given.out);

    QTemporaryDir folder;
    QFile file(folder.filePath("posts.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(list) == list.size());
    file.close();
    const ProgramRun listed = runProgram({"--urls", file.fileName(), "--json"});
    QCOMPARE(listed.exitCode, 0);
    const QByteArrayList objects = listed.out.chopped(1).split('\n');
    QCOMPARE(objects.size(), 2);
    QCOMPARE(QJsonDocument::fromJson(objects[0]).object().value("url").toString(), post);
    QCOMPARE(QJsonDocument::fromJson(objects[1]).object().value("url").toString(), quiet);
}

// WordPress's index followed into a nested index, its categories' sitemap left out: the
// posts in document order, the one listed twice gathered once.
void BatchTest::wordPressSitemap() {
    const QString post = server_.url("/post/").toString();
    const ProgramRun given =
        runProgram({post, server_.url("/quiet/").toString(), server_.url("/classic/").toString()});
    QCOMPARE(given.exitCode, 0);
    const ProgramRun run = runProgram({"--sitemap", server_.url("/wp-sitemap.xml").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, given.out);
    QCOMPARE(programLines(run.err), QByteArrayList());
    QCOMPARE(server_.requestCount("/wp-sitemap-taxonomies-category-1.xml"), 0);
}

void BatchTest::listsThatGiveNoPosts_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("error"); // what the one line must hold
    QTest::newRow("malformed sitemap")
        << QStringList{server_.url("/post/").toString(), "--sitemap",
                       server_.url("/broken-sitemap.xml").toString()}
        << QByteArray() << server_.url("/broken-sitemap.xml").toEncoded();
    QTest::newRow("sitemap of no page")
        << QStringList{"--sitemap", server_.url("/empty-sitemap.xml").toString()} << QByteArray()
        << QByteArray("no post to gather: the sitemap lists no page.");
    QTest::newRow("missing sitemap")
        << QStringList{"--sitemap", server_.url("/missing/").toString()} << QByteArray()
        << QByteArray("HTTP status 404");
    QTest::newRow("list of comments only")
        << QStringList{"--urls", "-"} << QByteArray("# nothing\n\n")
        << QByteArray("no post to gather");
    QTest::newRow("list with a NUL") << QStringList{"--urls", "-", server_.url("/post/").toString()}
                                     << QByteArray("http://a/\n\0\n", 12) << QByteArray("line 2");
    QTest::newRow("no such list")
        << QStringList{"--urls", "/nonexistent/posts.txt"} << QByteArray()
        << QByteArray("--urls cannot read '/nonexistent/posts.txt': No such file or directory");
}

// A list or a sitemap that cannot be read, or lists nothing, is one line on standard error
// and exit status 1; nothing is gathered, not even the addresses given beside it.
void BatchTest::listsThatGiveNoPosts() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, error);
    const int before = server_.requestCount("/post/");
    const ProgramRun run = runProgram(arguments + QStringList{"--json"}, input);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(programLines(run.err).size(), 1);
    QVERIFY2(programLines(run.err).first().contains(error), run.err.constData());
    QCOMPARE(server_.requestCount("/post/"), before);
}

QTEST_GUILESS_MAIN(BatchTest)
#include "BatchTest.moc"
