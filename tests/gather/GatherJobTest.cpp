// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One gather as a job, on pages served on 127.0.0.1: what each reading hands back and the
// lines made again from it, the failures with the error box's texts, a cancel in each
// phase, a job deleted (and the next one started) from its own ending signal, two jobs
// on two captures waiting at the same time, and each misuse of a job ending the program.
#include "gather/GatherJob.h"

#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "tests/support/PagedPost.h"
#include "tests/support/TestHttpServer.h"
#include "texts/UserMessages.h"
#include "wait/Fiber.h"

#include <QApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Far beyond any wait of these tests: only a cancel ends what never answers.
constexpr std::chrono::hours kNever{1};
// The most a test waits for a job (a bound on a stuck test, not a measure of speed).
constexpr std::chrono::seconds kBound{90};

std::string written(const trackbacks::TextLines& lines) {
    std::string text;
    for (int i = 0; i < lines.count(); ++i)
        text += std::string(lines.line(i)) + "\n";
    return text;
}

// A page of its own for each test: a capture that read a hung page is not used again.
struct Page {
    Page() { capture.setTimeout(kNever); }
    QWebEngineView view;
    capture::PageCapture capture{&view};
};

// Every signal of one job, in order, and where each came from.
struct Heard {
    explicit Heard(gather::GatherJob& job) {
        QObject::connect(&job, &gather::GatherJob::phaseChanged, &job, [this](gather::Phase phase) {
            phases.push_back(phase);
            heard();
        });
        QObject::connect(&job, &gather::GatherJob::progress, &job, [this](int done, int total) {
            progress.push_back({done, total});
            heard();
        });
        QObject::connect(&job, &gather::GatherJob::finished, &job, [this](const gather::Result& r) {
            result = r;
            ++finished;
            ended();
        });
        QObject::connect(&job, &gather::GatherJob::failed, &job, [this](const QString& m) {
            message = m;
            ++failed;
            ended();
        });
        QObject::connect(&job, &gather::GatherJob::stopped, &job, [this] {
            ++stopped;
            ended();
        });
    }
    void heard() { onAFiber = onAFiber || wait::Fiber::current() != nullptr; }
    void ended() {
        heard();
        loop.quit();
    }
    int ends() const { return finished + failed + stopped; }
    // Until the job's ending signal, within the bound.
    bool waitForEnd() {
        if (ends() == 0) {
            QTimer::singleShot(kBound, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return ends() > 0;
    }

    std::vector<gather::Phase> phases;
    std::vector<std::pair<int, int>> progress;
    gather::Result result;
    QString message;
    int finished = 0;
    int failed = 0;
    int stopped = 0;
    bool onAFiber = false;
    QEventLoop loop;
};

// Until the job stands in `phase`, within the bound.
bool waitForPhase(gather::GatherJob& job, gather::Phase phase) {
    if (job.phase() == phase)
        return true;
    QEventLoop loop;
    QObject::connect(&job, &gather::GatherJob::phaseChanged, &loop, [&] {
        if (job.phase() == phase)
            loop.quit();
    });
    QObject::connect(&job, &gather::GatherJob::stopped, &loop, &QEventLoop::quit);
    QObject::connect(&job, &gather::GatherJob::failed, &loop, &QEventLoop::quit);
    QObject::connect(&job, &gather::GatherJob::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kBound, &loop, &QEventLoop::quit);
    loop.exec();
    return job.running() && job.phase() == phase;
}

QByteArray trackbackItem(int n, const QUrl& source) {
    return QStringLiteral("<li id=\"comment-%1\" class=\"trackback depth-1\"><div "
                          "class=\"comment-body\">Trackback: <a class=\"url\" href=\"%2\">"
                          "S</a></div></li>")
        .arg(n)
        .arg(source.toString())
        .toUtf8();
}

} // namespace

Q_DECLARE_METATYPE(gather::EntryReading)
Q_DECLARE_METATYPE(gather::LinesContent::Kind)
Q_DECLARE_METATYPE(gather::Phase)

class GatherJobTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void finishesWithWhatEachReadingGives_data();
    void finishesWithWhatEachReadingGives();
    void aLoadWithoutADocumentFinishesWithoutLines();
    void failsWithTheErrorBoxText_data();
    void failsWithTheErrorBoxText();
    void cancelStopsItInEachPhase_data();
    void cancelStopsItInEachPhase();
    void deletedFromItsOwnEndingSignal_data();
    void deletedFromItsOwnEndingSignal();
    void twoJobsOnTwoCapturesWaitAtOnce();
    void aCancelEndsItsOwnJobAlone();
    void misuseEndsTheProgram_data();
    void misuseEndsTheProgram();

private:
    testsupport::TestHttpServer server_;
};

void GatherJobTest::initTestCase() {
    server_.serveFixture("/post/", "wordpress-post.html");
    server_.serveFixture("/classic/", "wordpress-comments/classic-page.html");
    server_.serveBytes("/silent/", "<html><body><p>Nothing.</p></body></html>");
    server_.serveBytes("/sourced/", "<html><body><ol>" + trackbackItem(1, server_.url("/silent/")) +
                                        trackbackItem(2, server_.url("/missing/")) +
                                        "</ol></body></html>");
}

void GatherJobTest::finishesWithWhatEachReadingGives_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<gather::EntryReading>("reading");
    QTest::addColumn<bool>("endpoints");
    QTest::addColumn<gather::LinesContent::Kind>("kind");
    QTest::addColumn<QByteArray>("lines");

    using R = gather::EntryReading;
    using K = gather::LinesContent::Kind;
    QTest::newRow("comment items: their link targets")
        << "/post/" << R::Auto << false << K::Targets
        << QByteArray(" http://pinewold.example/2009/03/on-mountains/trackback/"
                      " http://notes.example/?p=42&cpage=2/trackback/"
                      " http://blog.example/2009/04/w\xc3\xa4ldchen-und-m\xc3\xbchlen/trackback/"
                      " http://gardens.example/hedges/trackback/\n");
    QTest::newRow("classic: the page's markup")
        << "/classic/" << R::Classic << false << K::Markup
        << QByteArray(" http://first.example/2006/06/a-post/trackback/"
                      " http://second.example/2006/06/b/trackback/\n");
    QTest::newRow("no comment items: the markup too")
        << "/classic/" << R::Auto << false << K::Markup
        << QByteArray(" http://first.example/2006/06/a-post/trackback/"
                      " http://second.example/2006/06/b/trackback/\n");
    const std::string silent = server_.url("/silent/").toString().toStdString();
    const std::string missing = server_.url("/missing/").toString().toStdString();
    QTest::newRow("the sources' own addresses")
        << "/sourced/" << R::Auto << true << K::Addresses
        << QByteArray::fromStdString(" " + silent + "trackback/ " + missing + "trackback/\n");
}

// The job's lines, and the lines a front end makes again from the result's content, are
// the lines gatherPost() gives for the same request.
void GatherJobTest::finishesWithWhatEachReadingGives() {
    QFETCH(QString, path);
    QFETCH(gather::EntryReading, reading);
    QFETCH(bool, endpoints);
    QFETCH(gather::LinesContent::Kind, kind);
    QFETCH(QByteArray, lines);
    Page page;
    gather::Request request{server_.url(path).toString(), reading};
    request.verify.endpoints = endpoints;
    gather::GatherJob job(page.capture, request);
    Heard heard(job);
    job.start();
    QVERIFY(job.running());
    QCOMPARE(heard.ends(), 0); // the end comes from the event loop, never within start()
    QVERIFY(heard.waitForEnd());
    QCOMPARE(heard.finished, 1);
    QCOMPARE(heard.ends(), 1);
    QVERIFY(!heard.onAFiber);
    QVERIFY(!job.running());

    const gather::Result& result = heard.result;
    QCOMPARE(result.gathered, gather::Gathered::Lines);
    QCOMPARE(result.content.kind, kind);
    QCOMPARE(QByteArray::fromStdString(written(job.lines().lines())), lines);
    gather::PlainResultLines again;
    gather::receiveResult(result, again);
    QCOMPARE(QByteArray::fromStdString(written(again.lines())), lines);
    QCOMPARE(again.addresses(), job.lines().addresses());
    QCOMPARE(result.entries, job.lines().addresses());
    if (kind == gather::LinesContent::Kind::Markup)
        QVERIFY(result.content.markup.contains("Trackback from <A href"));
    else
        QCOMPARE(int(result.content.items.size()), result.entries);
    if (endpoints) {
        QCOMPARE(result.endpoints.size(), result.content.items.size());
        for (std::size_t i = 0; i < result.endpoints.size(); ++i)
            QCOMPARE(result.endpoints[i].address, result.content.items[i]);
        // Each source was fetched once, and told as it was decided.
        QCOMPARE(heard.progress.back(), std::make_pair(2, 2));
        QCOMPARE(heard.phases.back(), gather::Phase::Checking);
    }

    // The capture takes the next job once this one has ended.
    gather::GatherJob next(page.capture, request);
    Heard nextHeard(next);
    next.start();
    QVERIFY(nextHeard.waitForEnd());
    QCOMPARE(nextHeard.finished, 1);
    QCOMPARE(written(next.lines().lines()), written(job.lines().lines()));
}

// A download leaves no document: the job finishes, with nothing to show.
void GatherJobTest::aLoadWithoutADocumentFinishesWithoutLines() {
    server_.serveDownload("/file.zip", "PK\x03\x04", "application/zip", "file.zip");
    Page page;
    gather::GatherJob job(page.capture, {server_.url("/file.zip").toString()});
    Heard heard(job);
    job.start();
    QVERIFY(heard.waitForEnd());
    QCOMPARE(heard.finished, 1);
    QCOMPARE(heard.result.gathered, gather::Gathered::NoDocument);
    QCOMPARE(heard.result.content.kind, gather::LinesContent::Kind::None);
}

void GatherJobTest::failsWithTheErrorBoxText_data() {
    QTest::addColumn<QString>("address"); // a path served here, or an address as typed
    QTest::addColumn<QString>("message"); // as the box shows it; %1 stands for the address
    QTest::newRow("connection refused")
        << testsupport::refusedUrl("/post/").toString()
        << "The page %1 could not be loaded: net::ERR_CONNECTION_REFUSED.";
    QTest::newRow("not a valid address") << "http://[<h1>Big</h1>]/"
                                         << "\"http://[<h1>Big</h1>]/\" is not a valid address.";
    QTest::newRow("no address") << ""
                                << "No address was given.";
    QTest::newRow("404") << "/missing/"
                         << "The server answered %1 with HTTP status 404.";
    // The page's own script takes its body away once it is parsed: the fixed message, with
    // no full stop added.
    QTest::newRow("the body gone after the load")
        << "/bodiless/" << QString::fromUtf8(lintwick::kGatherFailedMessage);
}

void GatherJobTest::failsWithTheErrorBoxText() {
    QFETCH(QString, address);
    QFETCH(QString, message);
    server_.serveBytes("/missing/", "<html><body>gone</body></html>", "text/html", 404);
    server_.serveBytes("/bodiless/",
                       "<html><head><title>Bodiless</title></head><body><p>gone</p>"
                       "<script>document.documentElement.removeChild(document.body)</script>"
                       "</body></html>");
    if (address.startsWith(QLatin1Char('/')))
        address = server_.url(address).toString();
    Page page;
    gather::GatherJob job(page.capture, {address});
    Heard heard(job);
    job.start();
    QCOMPARE(heard.ends(), 0);
    QVERIFY(heard.waitForEnd());
    QCOMPARE(heard.failed, 1);
    QCOMPARE(heard.ends(), 1);
    QVERIFY(!heard.onAFiber);
    QCOMPARE(heard.message, QString(message).replace(QStringLiteral("%1"), address));
}

void GatherJobTest::cancelStopsItInEachPhase_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("verify");
    // The phases awaited, in turn, before the cancel (none: at once after start()).
    QTest::addColumn<std::vector<gather::Phase>>("phases");
    using P = gather::Phase;
    QTest::newRow("at once") << "/hangs/" << false << std::vector<P>{};
    QTest::newRow("a page that never answers") << "/hangs/" << false << std::vector<P>{P::Loading};
    QTest::newRow("a script that never ends") << "/busy/" << false << std::vector<P>{P::Reading};
    QTest::newRow("a later comment page that never answers")
        << "/?p=12" << false << std::vector<P>{P::Reading, P::Loading};
    QTest::newRow("a source that never answers")
        << "/unanswered/" << true << std::vector<P>{P::Checking};
}

// Whatever it waits for, a cancelled job ends with stopped() alone.
void GatherJobTest::cancelStopsItInEachPhase() {
    QFETCH(QString, path);
    QFETCH(bool, verify);
    QFETCH(std::vector<gather::Phase>, phases);
    server_.serveNeverEnding("/hangs/");
    // Once loaded, the page's own script holds the page's one thread for ever.
    server_.serveBytes("/busy/", "<html><body><ol>" + trackbackItem(1, server_.url("/silent/")) +
                                     "</ol><script>addEventListener('load', () => "
                                     "setTimeout(() => { for (;;) {} }, 0));</script>"
                                     "</body></html>");
    // A post whose comments are broken into pages (at /?p=12): the later ones never answer.
    const testsupport::PagedPost paged{.navigation = testsupport::PagedPost::Navigation::Numbers,
                                       .plainPermalinks = true};
    paged.serve(server_);
    for (int n = 1; n <= paged.pages; ++n)
        server_.serveNeverEnding(QStringLiteral("/?p=12&cpage=%1").arg(n));
    server_.serveNeverEnding("/never/");
    server_.serveBytes("/unanswered/", "<html><body><ol>" +
                                           trackbackItem(1, server_.url("/never/")) +
                                           "</ol></body></html>");

    Page page;
    gather::Request request{server_.url(path).toString()};
    request.verify.enabled = verify;
    request.verify.sourceTimeout = kNever;
    request.verify.overallTimeout = kNever;
    gather::GatherJob job(page.capture, request);
    Heard heard(job);
    job.start();
    for (const gather::Phase phase : phases)
        QVERIFY2(waitForPhase(job, phase), "the job never stood in the phase");
    job.cancel();
    QVERIFY(heard.waitForEnd());
    QCOMPARE(heard.stopped, 1);
    QCOMPARE(heard.ends(), 1);
    QVERIFY(!heard.onAFiber);
    QVERIFY(!job.running());
    job.cancel(); // once it ended: nothing
    QCOMPARE(heard.ends(), 1);

    // The capture gathers again as usual.
    gather::GatherJob next(page.capture, {server_.url("/post/").toString()});
    Heard nextHeard(next);
    next.start();
    QVERIFY(nextHeard.waitForEnd());
    QCOMPARE(nextHeard.finished, 1);
    QCOMPARE(nextHeard.result.entries, 4);
}

void GatherJobTest::deletedFromItsOwnEndingSignal_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("ending");
    QTest::newRow("finished") << "/post/" << false << "finished";
    QTest::newRow("failed") << testsupport::refusedUrl("/post/").toString() << false << "failed";
    QTest::newRow("stopped") << "/hangs/" << true << "stopped";
}

// The receiver of the ending signal deletes the job and starts the next on the same
// capture, as a window does when a press starts over.
void GatherJobTest::deletedFromItsOwnEndingSignal() {
    QFETCH(QString, address);
    QFETCH(bool, cancelled);
    QFETCH(QString, ending);
    server_.serveNeverEnding("/hangs/");
    if (address.startsWith(QLatin1Char('/')))
        address = server_.url(address).toString();
    Page page;
    QPointer<gather::GatherJob> first = new gather::GatherJob(page.capture, {address});
    std::unique_ptr<gather::GatherJob> next;
    std::unique_ptr<Heard> nextHeard;
    QString ended;
    const auto startOver = [&](const QString& how) {
        ended = how;
        delete first.data();
        next = std::make_unique<gather::GatherJob>(
            page.capture, gather::Request{server_.url("/post/").toString()});
        nextHeard = std::make_unique<Heard>(*next);
        next->start();
    };
    connect(first, &gather::GatherJob::finished, this, [&] { startOver("finished"); });
    connect(first, &gather::GatherJob::failed, this, [&] { startOver("failed"); });
    connect(first, &gather::GatherJob::stopped, this, [&] { startOver("stopped"); });
    first->start();
    if (cancelled) {
        QVERIFY(waitForPhase(*first, gather::Phase::Loading));
        first->cancel();
    }
    QTRY_VERIFY_WITH_TIMEOUT(nextHeard != nullptr, int(std::chrono::milliseconds(kBound).count()));
    QCOMPARE(ended, ending);
    QVERIFY(first.isNull());
    QVERIFY(nextHeard->waitForEnd());
    QCOMPARE(nextHeard->finished, 1);
    QCOMPARE(nextHeard->result.entries, 4);
}

// Both pages are held back until both are asked for: each job waits for its own while the
// other loads, which one nested wait inside another could not do.
void GatherJobTest::twoJobsOnTwoCapturesWaitAtOnce() {
    const QByteArray post =
        "<html><body><ol>" + trackbackItem(1, server_.url("/silent/")) + "</ol></body></html>";
    server_.serveTogether({"/one/", "/two/"}, post);
    Page onePage;
    Page twoPage;
    gather::GatherJob one(onePage.capture, {server_.url("/one/").toString()});
    gather::GatherJob two(twoPage.capture, {server_.url("/two/").toString()});
    Heard oneHeard(one);
    Heard twoHeard(two);
    one.start();
    two.start();
    QVERIFY(oneHeard.waitForEnd());
    QVERIFY(twoHeard.waitForEnd());
    QCOMPARE(oneHeard.finished, 1);
    QCOMPARE(twoHeard.finished, 1);
    const std::string line =
        " " + server_.url("/silent/").toString().toStdString() + "trackback/\n";
    QCOMPARE(written(one.lines().lines()), line);
    QCOMPARE(written(two.lines().lines()), line);
}

// Two jobs check their sources at once; the one cancelled ends, while the other's check goes
// on: its source, held back until the first job has stopped, is kept.
void GatherJobTest::aCancelEndsItsOwnJobAlone() {
    server_.serveNeverEnding("/never-checked/");
    server_.serveBytes("/cancelled-post/", "<html><body><ol>" +
                                               trackbackItem(1, server_.url("/never-checked/")) +
                                               "</ol></body></html>");
    const QUrl goesOn = server_.url("/goes-on/");
    server_.serveTogether({"/held-source/", "/release/"}, "<html><body><a href=\"" +
                                                              goesOn.toString().toUtf8() +
                                                              "\">the post</a></body></html>");
    server_.serveBytes("/goes-on/", "<html><body><ol>" +
                                        trackbackItem(1, server_.url("/held-source/")) +
                                        "</ol></body></html>");
    Page cancelledPage;
    Page goesOnPage;
    const auto checked = [](const QUrl& post) {
        gather::Request request{post.toString()};
        request.verify.enabled = true;
        request.verify.sourceTimeout = kNever;
        request.verify.overallTimeout = kNever;
        return request;
    };
    gather::GatherJob cancelled(cancelledPage.capture, checked(server_.url("/cancelled-post/")));
    gather::GatherJob other(goesOnPage.capture, checked(goesOn));
    Heard cancelledHeard(cancelled);
    Heard otherHeard(other);
    cancelled.start();
    other.start();
    QVERIFY(waitForPhase(cancelled, gather::Phase::Checking));
    QVERIFY(waitForPhase(other, gather::Phase::Checking));
    cancelled.cancel();
    QVERIFY(cancelledHeard.waitForEnd());
    QCOMPARE(cancelledHeard.stopped, 1);
    QVERIFY(other.running());

    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> release(network.get(QNetworkRequest(server_.url("/release/"))));
    QVERIFY(otherHeard.waitForEnd());
    QCOMPARE(otherHeard.finished, 1);
    QCOMPARE(otherHeard.result.entries, 1);
    QVERIFY(otherHeard.result.dropped.empty());
    QCOMPARE(written(other.lines().lines()),
             " " + server_.url("/held-source/").toString().toStdString() + "trackback/\n");
}

// Each misuse of a job, in a run of this program of its own: the program ends at once (it
// aborts) with the rule's message, whatever else would run. One job at a time on a
// capture: a second one started while the first has not ended is refused so.
void GatherJobTest::misuseEndsTheProgram_data() {
    QTest::addColumn<QString>("misuse");
    QTest::addColumn<QString>("message");
    QTest::newRow("a second job on a capture whose job runs")
        << "second"
        << "A gather job was started on a page capture whose job has not ended";
    QTest::newRow("a job destroyed while it runs") << "destroyed"
                                                   << "A gather job was destroyed while it ran";
    QTest::newRow("a job started twice") << "twice"
                                         << "A gather job was started twice";
}

void GatherJobTest::misuseEndsTheProgram() {
    QFETCH(QString, misuse);
    QFETCH(QString, message);
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LINTWICK_JOB_MISUSE"), misuse);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    run.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(run.waitForFinished(int(std::chrono::milliseconds(kBound).count())));
    const QByteArray err = run.readAllStandardError();
    QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    QVERIFY2(err.contains(message.toUtf8()), err.constData());
    QVERIFY2(!err.contains("went on"), err.constData());
}

namespace {

// One misuse of a job, as named, on a page served by nobody: the program must end inside.
void misuse(const QByteArray& name) {
    Page page;
    // Its gather ends at once (no address), but the job has not ended before the event loop
    // runs.
    auto first = std::make_unique<gather::GatherJob>(page.capture, gather::Request{});
    first->start();
    if (name == "second") {
        gather::GatherJob second(page.capture, gather::Request{});
        second.start();
    }
    if (name == "destroyed")
        first.reset();
    if (name == "twice")
        first->start();
    std::fprintf(stderr, "the program went on\n");
    QEventLoop loop;
    QObject::connect(first.get(), &gather::GatherJob::failed, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    process::prepareEngine();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QByteArray misuseName = qgetenv("LINTWICK_JOB_MISUSE");
    if (!misuseName.isEmpty()) {
        misuse(misuseName);
        return 0;
    }
    QTEST_SET_MAIN_SOURCE_PATH
    GatherJobTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "GatherJobTest.moc"
