// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather and lintwick against runs of many posts and the endings of a program:
// sitemaps that list another server's addresses (the user's own services on 127.0.0.1),
// posts that leave cookies, storage and cache for the next one, a closed standard output,
// stop signals (the private engine folder must go with the program), and pages and
// answers whose message must say what is true (a page too large to read, a page process
// gone while the page is read, a gzip bomb). Each asserts what a user sees: the exit
// status, the lines on standard error, the bytes on standard output, what another server
// was asked and what is left on the disk.
#include "ProgramProcesses.h"
#include "RunProgram.h"

#include "tests/support/EngineTestMain.h"
#include "tests/support/ProgramOutput.h"
#include "tests/support/TestHttpServer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <zlib.h>

#include <csignal>

#include <signal.h>

#ifndef LINTWICK_WINDOW_PROGRAM
#error "the build gives LINTWICK_WINDOW_PROGRAM, the window program's path"
#endif

namespace {

using testsupport::withoutSandboxLine;

const QByteArray kEntryLine = " http://a.example/post/trackback/\n";
const QByteArray kPost = "<!DOCTYPE html><html><body><ol><li>Trackback from "
                         "<a href='http://a.example/post/'>A</a></li></ol></body></html>";

QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((value >> (8 * i)) & 0xff);
    return bytes;
}

// A gzip stream of `megabytes` MiB of zeros, made without ever holding them: one MiB
// deflated once, ended by a full flush (so that the same bytes stand for each further MiB),
// repeated, then the end block and the trailer. About 1 KB a MiB.
QByteArray gzipOfZeros(int megabytes) {
    const QByteArray zeros(1 << 20, '\0');
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray block(1 << 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
    z.avail_in = uInt(zeros.size());
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = uInt(block.size());
    deflate(&z, Z_FULL_FLUSH);
    block.resize(block.size() - qsizetype(z.avail_out));
    QByteArray end(64, '\0');
    z.next_out = reinterpret_cast<Bytef*>(end.data());
    z.avail_out = uInt(end.size());
    deflate(&z, Z_FINISH);
    end.resize(end.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    const uLong once =
        crc32(0, reinterpret_cast<const Bytef*>(zeros.constData()), uInt(zeros.size()));
    uLong whole = once;
    for (int i = 1; i < megabytes; ++i)
        whole = crc32_combine(whole, once, zeros.size());
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + block.repeated(megabytes) +
           end + littleEndian32(quint32(whole)) +
           littleEndian32(quint32((quint64(megabytes) << 20) & 0xffffffffu));
}

QByteArray rawAnswer(const QByteArray& headers, const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// A sitemap document: a urlset of pages or a sitemapindex of sitemaps.
QByteArray sitemap(const char* root, const char* entry, const QStringList& locations) {
    QByteArray entries;
    for (const QString& location : locations)
        entries +=
            "<" + QByteArray(entry) + "><loc>" + location.toUtf8() + "</loc></" + entry + ">";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + QByteArray(root) +
           " xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">" + entries + "</" + root +
           ">\n";
}

// A marker for the environment of a program started here, and its variable's two halves.
struct Marker {
    QByteArray text = "LINTWICK_TEST_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    QString name() const { return QString::fromUtf8(text.left(text.indexOf('='))); }
    QString value() const { return QString::fromUtf8(text.mid(text.indexOf('=') + 1)); }
};

} // namespace

class RunsAndEndingsTest : public QObject {
    Q_OBJECT

private:
    testsupport::TestHttpServer server_; // the blog
    testsupport::TestHttpServer other_;  // another port on 127.0.0.1: one of the user's services

    // An address of the blog as a sitemap may write it, "@" for http://127.0.0.1:<port>,
    // "%" for the other server's.
    QString at(QString text) const {
        return text.replace(QLatin1Char('@'), server_.url(QString()).toString())
            .replace(QLatin1Char('%'), other_.url(QString()).toString());
    }

    int otherRequests() const {
        return other_.requestCount(QStringLiteral("/admin/delete-everything")) +
               other_.requestCount(QStringLiteral("/sitemap.xml"));
    }

private slots:
    void initTestCase() {
        const QString port = QString::number(server_.port());
        server_.serveBytes("/post/", kPost);
        other_.serveBytes("/admin/delete-everything", kPost);
        other_.serveBytes("/sitemap.xml",
                          sitemap("urlset", "url", {at("%/admin/delete-everything")}),
                          "application/xml");
        // Pages on another port, another host name of the same address, another scheme.
        server_.serveBytes("/pages.xml",
                           sitemap("urlset", "url",
                                   {at("@/post/"), at("%/admin/delete-everything"),
                                    "http://localhost:" + port + "/post/",
                                    "https://127.0.0.1:" + port + "/post/"}),
                           "application/xml");
        server_.serveBytes(
            "/index.xml",
            sitemap("sitemapindex", "sitemap", {at("%/sitemap.xml"), at("@/pages.xml")}),
            "application/xml");

        // One post leaves what it can for the next one of the same site.
        const QByteArray shared = "<script src='/shared.js'></script>";
        server_.serveRaw("/leaves-header-cookie/",
                         rawAnswer("Content-Type: text/html\r\nSet-Cookie: header=1; Path=/\r\n"
                                   "Set-Cookie: hidden=1; Path=/; HttpOnly\r\n",
                                   "<!DOCTYPE html><p>a post</p>" + shared));
        server_.serveBytes("/leaves-script-state/",
                           "<!DOCTYPE html><p>a post</p>" + shared +
                               "<script>document.cookie = 'script=1; path=/';"
                               "localStorage.setItem('local', '1');</script>");
        server_.serveRaw("/shared.js", rawAnswer("Content-Type: text/javascript\r\n"
                                                 "Cache-Control: public, max-age=86400\r\n",
                                                 "window.shared = 1;"));
        // The post that follows: an entry of its own, and one for each thing it finds left.
        server_.serveBytes(
            "/reads-state/",
            "<!DOCTYPE html><html><body><ol id='entries'></ol>" + shared +
                "<script>const add = (what) => { const item = document.createElement('li');"
                "item.innerHTML = \"Trackback from <a href='http://a.example/\" + what + "
                "\"/'>x</a>\"; document.getElementById('entries').appendChild(item); };"
                "add('post');"
                "if (document.cookie !== '') add('cookie');"
                "if (localStorage.length !== 0) add('local-storage');"
                "</script></body></html>");

        // A page whose text node of 600 MB its script builds (two strings of 300 MB, joined
        // by normalize(): a script cannot make one string that long).
        server_.serveBytes("/huge-text-node/",
                           "<!DOCTYPE html><html><body><ol><li>Trackback from <a "
                           "href='http://a.example/post/'>A</a></li></ol><div id='huge'><b>x</b>"
                           "</div><script>const huge = document.getElementById('huge');"
                           "const half = 'x'.repeat(300 << 20);"
                           "huge.appendChild(document.createTextNode(half));"
                           "huge.appendChild(document.createTextNode(half));"
                           "huge.normalize();</script></body></html>");
        // A page that is busy once loaded, after it has said so: its read waits.
        server_.serveBytes("/busy-after-load/",
                           "<!DOCTYPE html><p>busy</p><script>addEventListener('load', () => "
                           "setTimeout(() => { fetch('/now-busy'); const until = Date.now() + "
                           "200; while (Date.now() < until) {} for (;;) {} }, 0));</script>");
        server_.serveBytes("/now-busy", "busy", "text/plain");

        // 2 GB of zeros in 2 MB of gzip, as a sitemap and as a trackback's source.
        const QByteArray bomb = gzipOfZeros(2048);
        QVERIFY(!bomb.isEmpty());
        server_.serveRaw(
            "/bomb.xml",
            rawAnswer("Content-Type: application/xml\r\nContent-Encoding: gzip\r\n", bomb));
        server_.serveRaw("/bomb/",
                         rawAnswer("Content-Type: text/html\r\nContent-Encoding: gzip\r\n", bomb));
        server_.serveBytes("/links-to-bomb/",
                           "<!DOCTYPE html><html><body><ol><li>Trackback from <a href='" +
                               server_.url("/bomb/").toEncoded() +
                               "'>B</a></li></ol></body></html>");
        server_.serveNeverEnding("/hangs/");
    }

    void sitemapsStayOnTheirServer_data() {
        QTest::addColumn<QString>("sitemap");
        QTest::addColumn<QStringList>("leftOut"); // the lines, without the program's name
        const QString port = QString::number(server_.port());
        const QStringList pages = {
            at("sitemap @/pages.xml: left out %/admin/delete-everything, which is not on the "
               "sitemap's own scheme, host and port."),
            "sitemap " + at("@/pages.xml") + ": left out http://localhost:" + port +
                "/post/, which is not on the sitemap's own scheme, host and port.",
            "sitemap " + at("@/pages.xml") + ": left out https://127.0.0.1:" + port +
                "/post/, which is not on the sitemap's own scheme, host and port."};
        QTest::newRow("--sitemap: pages of another port, host name and scheme")
            << "/pages.xml"
            << pages + QStringList{"the sitemap lists 1 page to gather; 3 addresses were left "
                                   "out, not on the scheme, host and port of the sitemap that "
                                   "lists them."};
        QTest::newRow("an index: a sitemap of another port, and those pages")
            << "/index.xml"
            << QStringList{at("sitemap @/index.xml: left out the sitemap %/sitemap.xml, which "
                              "is not on the index's own scheme, host and port.")} +
                   pages +
                   QStringList{"the sitemap lists 1 page to gather; 4 addresses were left out, "
                               "not on the scheme, host and port of the sitemap that lists "
                               "them."};
    }
    // A sitemap makes the engine load the pages of its own scheme, host and port only, and
    // an index fetches only its own server's sitemaps: each other address is left out with
    // a line, and the summary counts them. The other server is never asked.
    void sitemapsStayOnTheirServer() {
        QFETCH(QString, sitemap);
        QFETCH(QStringList, leftOut);
        const int before = otherRequests();
        const ProgramRun run = runProgram({"--sitemap", server_.url(sitemap).toString()});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, kEntryLine);
        QByteArrayList expected;
        for (const QString& line : leftOut)
            expected.append("lintwick-gather: " + line.toUtf8());
        QCOMPARE(programLines(run.err), expected);
        QCOMPARE(otherRequests(), before);
    }

    void postsShareNothing_data() {
        QTest::addColumn<QString>("first");
        QTest::newRow("a cookie of the answer, and an HttpOnly one")
            << QStringLiteral("/leaves-header-cookie/");
        QTest::newRow("a cookie and local storage set by the page's script")
            << QStringLiteral("/leaves-script-state/");
    }
    // With one page at a time, a post reads as a single run of it would: no cookie goes
    // with its requests, its script finds no cookie or storage of the post before, and
    // what the post before had cached is fetched again.
    void postsShareNothing() {
        QFETCH(QString, first);
        const ProgramRun alone = runProgram({server_.url("/reads-state/").toString()});
        QVERIFY(alone.finished);
        QCOMPARE(alone.exitCode, 0);
        QCOMPARE(alone.out, QByteArray(" http://a.example/post/trackback/\n"));

        const int heads = int(server_.requestHeads("/reads-state/").size());
        const int scripts = server_.requestCount("/shared.js");
        const ProgramRun batch = runProgram({"--parallel", "1", server_.url(first).toString(),
                                             server_.url("/reads-state/").toString()});
        QVERIFY(batch.finished);
        QCOMPARE(batch.exitCode, 0);
        const QByteArray second = "==> " + server_.url("/reads-state/").toEncoded() + " <==\n";
        QVERIFY2(batch.out.endsWith(second + alone.out), batch.out.constData());
        const QList<QByteArray> asked = server_.requestHeads("/reads-state/").mid(heads);
        QCOMPARE(asked.size(), 1);
        QVERIFY2(!asked.first().toLower().contains("\r\ncookie:"), asked.first().constData());
        QCOMPARE(server_.requestCount("/shared.js"), scripts + 2);
    }

    void closedStandardOutput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("redirection");
        QTest::addColumn<QByteArray>("reason");
        const QString post = server_.url("/post/").toString();
        QTest::newRow("a post, closed")
            << QStringList{post} << ">&-" << QByteArray("Bad file descriptor");
        QTest::newRow("--json, closed")
            << QStringList{"--json", post} << ">&-" << QByteArray("Bad file descriptor");
        QTest::newRow("--help, closed")
            << QStringList{"--help"} << ">&-" << QByteArray("Bad file descriptor");
        QTest::newRow("a post, /dev/full")
            << QStringList{post} << ">/dev/full" << QByteArray("No space left on device");
    }
    // A standard output closed at start fails the first write, as /dev/full does: the
    // result is not lost without a word.
    void closedStandardOutput() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, redirection);
        QFETCH(QByteArray, reason);
        const ProgramRun run = runProgramAt(QStringLiteral("/bin/sh"),
                                            QStringList{"-c", "exec \"$0\" \"$@\" " + redirection,
                                                        QStringLiteral(LINTWICK_GATHER_PROGRAM)} +
                                                arguments);
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(withoutSandboxLine(run.err),
                 "lintwick-gather: cannot write to standard output: " + reason + ".\n");
    }

    void stopSignalsEndCleanly_data() {
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("signal");
        for (const bool window : {false, true})
            for (const auto& [name, number] :
                 {std::pair{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}})
                QTest::addRow("%s, %s", window ? "the window" : "lintwick-gather", name)
                    << window << number;
    }
    // SIGINT, SIGTERM and SIGHUP end either program by that signal once the engine is up:
    // no engine process and nothing of the private folder stays behind.
    void stopSignalsEndCleanly() {
        QFETCH(bool, window);
        QFETCH(int, signal);
        QTemporaryDir temporary;
        QVERIFY(temporary.isValid());
        const Marker marker;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(marker.name(), marker.value());
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        const QString page = server_.url("/hangs/?" + QString::fromUtf8(QTest::currentDataTag()))
                                 .toString(QUrl::FullyEncoded);
        if (window) {
            process.setProgram(QStringLiteral(LINTWICK_WINDOW_PROGRAM));
            process.setArguments({page});
        } else {
            process.setProgram(QStringLiteral(LINTWICK_GATHER_PROGRAM));
            process.setArguments({"--timeout", "60", page});
        }
        process.start();
        QVERIFY(process.waitForStarted());
        process.closeWriteChannel();
        // The engine is up once it has processes of its own (the window starts it after
        // its first paint; the gather then asks for the page).
        QTRY_VERIFY_WITH_TIMEOUT(processesMarked(marker.text).size() > 1 ||
                                     process.state() == QProcess::NotRunning,
                                 30'000);
        QVERIFY(process.state() == QProcess::Running);
        QCOMPARE(QDir(temporary.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(),
                 1);
        ::kill(pid_t(process.processId()), signal);
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 30'000);
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(process.exitCode(), signal);
        QCOMPARE(QDir(temporary.path())
                     .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList());
        QTRY_COMPARE_WITH_TIMEOUT(processesMarked(marker.text), QList<qint64>(), 10'000);
    }

    void trueMessages_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("killPage"); // the page processes are killed once the page is busy
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("line"); // the last line of standard error
        QTest::newRow("a text node of 600 MB")
            << QStringList{server_.url("/huge-text-node/").toString()} << false << 1
            << QByteArray("lintwick-gather: The page is too large to be read: its markup has "
                          "more than 256 million characters.");
        QTest::newRow("the page process killed while the page is read")
            << QStringList{server_.url("/busy-after-load/").toString()} << true << 1
            << QByteArray("lintwick-gather: The browser engine stopped while reading the page.");
        QTest::newRow("a gzip bomb as the sitemap")
            << QStringList{"--sitemap", server_.url("/bomb.xml").toString()} << false << 1
            << "lintwick-gather: sitemap " + server_.url("/bomb.xml").toEncoded() +
                   ": unpacks to more than 52428800 bytes.";
        QTest::newRow("a gzip bomb as a trackback's source")
            << QStringList{"--verify", server_.url("/links-to-bomb/").toString()} << false << 0
            << "lintwick-gather: dropped " + server_.url("/bomb/").toEncoded() +
                   ": unpacks to more than 10485760 bytes";
    }
    // The message says what went wrong, and so what to do: not a hint to try again where
    // that gives the same, nor a wait for an answer that came.
    void trueMessages() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, killPage);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, line);
        const Marker marker;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(marker.name(), marker.value());
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral(LINTWICK_GATHER_PROGRAM));
        process.setArguments(QStringList{"--timeout", "120"} + arguments);
        const int busy = server_.requestCount("/now-busy");
        process.start();
        QVERIFY(process.waitForStarted());
        process.closeWriteChannel();
        if (killPage) {
            QTRY_VERIFY_WITH_TIMEOUT(server_.requestCount("/now-busy") > busy ||
                                         process.state() == QProcess::NotRunning,
                                     60'000);
            for (const qint64 pid : pageProcessesMarked(marker.text))
                ::kill(pid_t(pid), SIGKILL);
        }
        QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 150'000);
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        const QByteArray err = process.readAllStandardError();
        QCOMPARE(process.exitCode(), exitCode);
        const QByteArrayList lines = programLines(err);
        QVERIFY2(!lines.isEmpty(), err.constData());
        QCOMPARE(lines.last(), line);
    }
};

LINTWICK_ENGINE_TEST_MAIN(RunsAndEndingsTest)
#include "RunsAndEndingsTest.moc"
