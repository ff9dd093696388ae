// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Verification timings: 200 trackback sources served on 127.0.0.1 to 127.0.0.50 (four on
// each address, no two slow ones on one, so that the limit of two fetches per host does
// not decide), a third of them without a link back, a tenth answering only after a second;
// against that slow source alone. Target: the 200 at most 1.5 times the slow source alone.
// With 8 jobs the 20 slow sources need three rounds of a second at the least; the runs
// with 20 and 64 jobs show the rest of the work. The servers run on a thread of their own,
// as a real server is another process: their work and the client's do not wait for each
// other.
//
// The same 200 asked for the link-back verdict, for each source's own trackback address, or
// both (from one fetch and one parse of each page): a third of the pages advertise their
// address in RDF inside a comment, as WordPress themes print it, a third are WordPress
// plain permalinks (?p=N), a third neither. Targets: the endpoints at most 1.1 times the
// verdicts, both at most 1.1 times either alone. The rows without slow sources show the
// reading itself, which the second of the slow ones hides.
//
//   verify_benchmark [--benchmark_repetitions=3 ...]
//   verify_benchmark --benchmark_filter=Asked --benchmark_repetitions=5
#include "verify/Verify.h"
#include "wait/RunOnAFiber.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kSources = 200;
constexpr int kHosts = 50;
constexpr auto kSlowAnswer = std::chrono::seconds(1);
constexpr auto kTenthAnswer = std::chrono::milliseconds(100);

const QUrl kPost(QStringLiteral("http://blog.example/2009/04/a-post/"));

// Answers /link-N and /none-N at once, /slow-link-N after kSlowAnswer; a post page of
// about 20 KB either way: for N divisible by 3 with an RDF description of itself in a
// comment, for N = 1 modulo 3 with WordPress's REST link, else neither. Made, run and
// deleted on a thread of its own (serverThread()), as a real server is another process: its
// work does not wait for the client's, nor the client's for its.
class Server : public QObject {
public:
    explicit Server(const QHostAddress& address) {
        // A backlog a real server has: 64 connections asked for at once all wait to be taken.
        server_.setListenBacklogSize(1024);
        if (!server_.listen(address, 0))
            qFatal("cannot listen on %s", qPrintable(address.toString()));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        origin_ = QStringLiteral("http://%1:%2")
                      .arg(server_.serverAddress().toString())
                      .arg(server_.serverPort());
    }
    // Safe from any thread: the origin is set once, before the server is handed out.
    QString url(const QString& path) const { return origin_ + path; }

private:
    QByteArray response(bool withLink, const QByteArray& path) const {
        const int number = path.mid(path.lastIndexOf('-') + 1).toInt();
        QByteArray body = "<!DOCTYPE html><html><head><title>A post</title>";
        if (number % 3 == 1)
            body += "<link rel='https://api.w.org/' href='/wp-json/'>";
        body += "</head><body>";
        for (int i = 0; i < 200; ++i)
            body += "<p>Lorem ipsum dolor sit amet, <a href='/other/'>consectetur</a> elit.</p>\n";
        if (withLink)
            body += "<p>Via <a href='http://blog.example/2009/04/a-post/'>a post</a>.</p>";
        if (number % 3 == 0) {
            const QByteArray self = url(QString::fromLatin1(path)).toUtf8();
            body += "<!--\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
                    "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                    "xmlns:trackback=\"http://madskills.com/public/xml/rss/module/trackback/\">\n"
                    "<rdf:Description rdf:about=\"" +
                    self + "\"\n dc:identifier=\"" + self +
                    "\"\n dc:title=\"A post\"\n trackback:ping=\"" + self +
                    "trackback/\" />\n</rdf:RDF>\n-->";
        }
        body += "</body></html>";
        return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    void answer(QTcpSocket* socket) {
        const QByteArray request = socket->peek(4096);
        if (!request.contains("\r\n\r\n"))
            return;
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        const bool slow = request.startsWith("GET /slow");
        const bool tenth = request.startsWith("GET /tenth");
        const QByteArray target = request.mid(4, request.indexOf(' ', 4) - 4);
        const QByteArray path =
            target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        const QByteArray answer = response(!request.startsWith("GET /none"), path);
        QPointer<QTcpSocket> guarded(socket);
        ++inFlight_;
        maxInFlight_ = std::max(maxInFlight_.load(), inFlight_);
        auto send = [this, guarded, answer] {
            --inFlight_;
            if (guarded) {
                guarded->write(answer);
                guarded->disconnectFromHost();
            }
        };
        if (slow)
            QTimer::singleShot(kSlowAnswer, this, send);
        else if (tenth)
            QTimer::singleShot(kTenthAnswer, this, send);
        else
            send();
    }

    QTcpServer server_;
    QString origin_;
    int inFlight_ = 0;

public:
    // The most answers held back at once; read by the benchmark's thread.
    std::atomic<int> maxInFlight_ = 0;
};

std::vector<std::unique_ptr<Server>>* servers = nullptr;

// With `slow`, every tenth source answers after kSlowAnswer; those of WordPress (N = 1
// modulo 3) are plain permalinks.
QStringList twoHundredSources(bool slow = true) {
    QStringList sources;
    for (int i = 0; i < kSources; ++i) {
        // Four neighbours share an address; the slow ones (every tenth) fall on 20 addresses.
        const Server& server = *(*servers)[(i / 4) % kHosts];
        const QString kind = slow && i % 10 == 0 ? QStringLiteral("slow-link")
                             : i % 3 == 1        ? QStringLiteral("none")
                                                 : QStringLiteral("link");
        QString path = QStringLiteral("/%1-%2").arg(kind).arg(i);
        if (i % 3 == 1)
            path += QStringLiteral("?p=%1").arg(i);
        sources.append(server.url(path));
    }
    return sources;
}

void check(const QList<verify::SourceVerdict>& verdicts, int expectedKept,
           benchmark::State& state) {
    const auto kept = std::count_if(verdicts.begin(), verdicts.end(),
                                    [](const verify::SourceVerdict& v) { return v.kept(); });
    if (kept != expectedKept)
        state.SkipWithError("wrong number of sources kept");
}

void BM_SlowestSourceAlone(benchmark::State& state) {
    const QStringList sources{(*servers)[0]->url(QStringLiteral("/slow-link-alone"))};
    for (auto _ : state)
        check(verify::verifySources({kPost}, sources), 1, state);
}
BENCHMARK(BM_SlowestSourceAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_TwoHundredSources(benchmark::State& state) {
    const QStringList sources = twoHundredSources();
    const int expectedKept =
        int(std::count_if(sources.begin(), sources.end(),
                          [](const QString& s) { return !s.contains(QStringLiteral("/none-")); }));
    verify::VerifyOptions options;
    options.jobs = int(state.range(0));
    for (auto _ : state)
        check(verify::verifySources({kPost}, sources, options), expectedKept, state);
    state.counters["kept"] = expectedKept;
}
BENCHMARK(BM_TwoHundredSources)
    ->ArgName("jobs")
    ->Arg(8)
    ->Arg(20)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// 200 sources on one host, each answering after 100 ms, as --verify checks them (at most
// --jobs at once, and as many from that one host): the ideal is 100 ms times 200 / jobs.
// Targets: at most 1.3 times the ideal at 64 jobs, 1.1 times at the default 8. At 64 jobs
// the 200 take four whole rounds at the least: 400 ms, 1.28 times the ideal.
void BM_OneHostTwoHundredSources(benchmark::State& state) {
    QStringList sources;
    for (int i = 0; i < kSources; ++i)
        sources.append((*servers)[0]->url(QStringLiteral("/tenth-link-%1").arg(i)));
    verify::VerifyOptions options;
    options.jobs = int(state.range(0));
    options.jobsPerHost = options.jobs;
    for (auto _ : state)
        check(verify::verifySources({kPost}, sources, options), kSources, state);
    const double ideal = 0.1 * kSources / double(options.jobs);
    state.counters["ideal_s"] = ideal;
    state.counters["at_once"] = (*servers)[0]->maxInFlight_.load();
    (*servers)[0]->maxInFlight_ = 0;
}
BENCHMARK(BM_OneHostTwoHundredSources)
    ->ArgName("jobs")
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

// What a run asks of each source.
enum Asked { kVerdicts, kEndpoints, kBoth };

void checkReports(const QList<verify::SourceReport>& reports, const QStringList& sources,
                  Asked asked, benchmark::State& state) {
    for (qsizetype i = 0; i < reports.size(); ++i) {
        const verify::SourceReport& report = reports.at(i);
        if (asked != kEndpoints &&
            (!report.verdict || report.verdict->kept() == sources.at(i).contains(u"/none-")))
            return state.SkipWithError("a wrong verdict");
        if (asked == kVerdicts)
            continue;
        const verify::EndpointKind expected = i % 3 == 0   ? verify::EndpointKind::Advertised
                                              : i % 3 == 1 ? verify::EndpointKind::WordPressPlain
                                                           : verify::EndpointKind::AddressRule;
        if (!report.endpoint || report.endpoint->kind != expected)
            return state.SkipWithError("a wrong endpoint");
    }
}

void BM_TwoHundredSourcesAsked(benchmark::State& state) {
    const bool slow = state.range(0) != 0;
    const auto asked = Asked(state.range(1));
    const QStringList sources = twoHundredSources(slow);
    verify::VerifyOptions options;
    options.checkLinkBack = asked != kEndpoints;
    options.findEndpoint = asked != kVerdicts;
    for (auto _ : state)
        checkReports(verify::checkSources({kPost}, sources, options), sources, asked, state);
}
// asked: 0 the verdicts (--verify), 1 the endpoints (--endpoints), 2 both; 8 jobs. With the
// slow sources a run takes seconds: once is enough; without them, as often as a second of
// runs allows.
BENCHMARK(BM_TwoHundredSourcesAsked)
    ->ArgNames({"slow", "asked"})
    ->ArgsProduct({{1}, {kVerdicts, kEndpoints, kBoth}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_TwoHundredSourcesAsked)
    ->ArgNames({"slow", "asked"})
    ->ArgsProduct({{0}, {kVerdicts, kEndpoints, kBoth}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The servers' thread: they are made, run and deleted there.
    QThread serverThread;
    serverThread.start();
    QObject onServerThread;
    onServerThread.moveToThread(&serverThread);
    std::vector<std::unique_ptr<Server>> started;
    QMetaObject::invokeMethod(
        &onServerThread,
        [&started] {
            for (int host = 1; host <= kHosts; ++host)
                started.push_back(
                    std::make_unique<Server>(QHostAddress(QStringLiteral("127.0.0.%1").arg(host))));
        },
        Qt::BlockingQueuedConnection);
    servers = &started;
    benchmark::Initialize(&argc, argv);
    // The verification waits as a gather's does: on a fiber.
    wait::runOnAFiber([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    QMetaObject::invokeMethod(
        &onServerThread, [&started] { started.clear(); }, Qt::BlockingQueuedConnection);
    serverThread.quit();
    serverThread.wait();
    return 0;
}
