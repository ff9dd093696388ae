// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Verification timings: 200 trackback sources served on 127.0.0.1 to 127.0.0.50 (four on
// each address, no two slow ones on one, so that the limit of two fetches per host does
// not decide), a third of them without a link back, a tenth answering only after a second;
// against that slow source alone. Target: the 200 at most 1.5 times the slow source alone.
// With 8 jobs the 20 slow sources need three rounds of a second at the least; the runs
// with 20 and 64 jobs show the rest of the work.
//
//   verify_benchmark [--benchmark_repetitions=3 ...]
#include "verify/Verify.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kSources = 200;
constexpr int kHosts = 50;
constexpr auto kSlowAnswer = std::chrono::seconds(1);

const QUrl kPost(QStringLiteral("http://blog.example/2009/04/a-post/"));

// Answers /link-N and /none-N at once, /slow-link-N after kSlowAnswer; a post page of
// about 20 KB either way.
class Server : public QObject {
public:
    explicit Server(const QHostAddress& address) {
        if (!server_.listen(address, 0))
            qFatal("cannot listen on %s", qPrintable(address.toString()));
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://%1:%2%3")
            .arg(server_.serverAddress().toString())
            .arg(server_.serverPort())
            .arg(path);
    }

private:
    static QByteArray response(bool withLink) {
        QByteArray body = "<!DOCTYPE html><html><head><title>A post</title></head><body>";
        for (int i = 0; i < 200; ++i)
            body += "<p>Lorem ipsum dolor sit amet, <a href='/other/'>consectetur</a> elit.</p>\n";
        if (withLink)
            body += "<p>Via <a href='http://blog.example/2009/04/a-post/'>a post</a>.</p>";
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
        const QByteArray answer = response(!request.startsWith("GET /none"));
        QPointer<QTcpSocket> guarded(socket);
        auto send = [guarded, answer] {
            if (guarded) {
                guarded->write(answer);
                guarded->disconnectFromHost();
            }
        };
        if (slow)
            QTimer::singleShot(kSlowAnswer, this, send);
        else
            send();
    }

    QTcpServer server_;
};

std::vector<std::unique_ptr<Server>>* servers = nullptr;

QStringList twoHundredSources() {
    QStringList sources;
    for (int i = 0; i < kSources; ++i) {
        // Four neighbours share an address; the slow ones (every tenth) fall on 20 addresses.
        const Server& server = *(*servers)[(i / 4) % kHosts];
        const QString kind = i % 10 == 0  ? QStringLiteral("slow-link")
                             : i % 3 == 1 ? QStringLiteral("none")
                                          : QStringLiteral("link");
        sources.append(server.url(QStringLiteral("/%1-%2").arg(kind).arg(i)));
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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::unique_ptr<Server>> started;
    for (int host = 1; host <= kHosts; ++host)
        started.push_back(
            std::make_unique<Server>(QHostAddress(QStringLiteral("127.0.0.%1").arg(host))));
    servers = &started;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
