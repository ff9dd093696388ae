// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The default reading of a post's page step by step, as a gather meets it: each iteration
// loads the page in a capture of its own (a new profile and page process, as a single run
// of lintwick-gather has; the load includes its probe of the document) and then runs, timed
// one by one, the reading's scripts on it: entries.js (readCommentEntries) and
// commentpages.js (readCommentPageLinks), and last an empty script (one round trip between
// the program and the page); and, on a page of its own loaded anew, both scripts in the one
// run a gather makes of them (readCommentsOfPage). Beside it, what the floor program reads
// after its load: the
// engine's document.documentElement.outerHTML.length. Synthetic WordPress pages (60 KB,
// 6 MB), served on 127.0.0.1 by the test HTTP server.
//
//   reading_steps [--benchmark_repetitions=5 ...]
#include "bench/synthetic/SyntheticPage.h"
#include "capture/CommentPages.h"
#include "capture/CommentsOfPage.h"
#include "capture/PageCapture.h"
#include "capture/WordPressEntries.h"
#include "process/PrepareEngine.h"
#include "tests/support/TestHttpServer.h"
#include "wait/RunOnAFiber.h"

#include <QApplication>
#include <QByteArray>
#include <QUrl>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kBigLines = 60'000;
constexpr int kPostLines = 600;

testsupport::TestHttpServer* server = nullptr;

// A page of its own for one iteration.
struct Capture {
    Capture() { capture.setTimeout(std::chrono::seconds(60)); }
    QWebEngineView view;
    capture::PageCapture capture{&view};
};

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void loadOrSkip(benchmark::State& state, capture::PageCapture& capture, const QString& path) {
    const capture::LoadResult loaded = capture.load(server->url(path).toString());
    if (loaded.kind != capture::LoadResult::Kind::Body)
        state.SkipWithError("the page did not load");
}

// Load, then each script of the default reading in the gather's order; the counters are
// the mean milliseconds of each step.
void readingSteps(benchmark::State& state, const QString& path, std::size_t items) {
    double load = 0, entries = 0, pageLinks = 0, roundTrip = 0, together = 0;
    for (auto _ : state) {
        Capture page;
        auto start = Clock::now();
        loadOrSkip(state, page.capture, path);
        load += msSince(start);
        start = Clock::now();
        const capture::CommentEntries read =
            capture::readCommentEntries(page.capture, capture::CommentSteps::All);
        entries += msSince(start);
        if (read.classic || read.items.size() != items)
            state.SkipWithError("not the page's comment items");
        start = Clock::now();
        benchmark::DoNotOptimize(capture::readCommentPageLinks(page.capture));
        pageLinks += msSince(start);
        start = Clock::now();
        benchmark::DoNotOptimize(page.capture.runScript(QStringLiteral("0")));
        roundTrip += msSince(start);
        Capture again;
        loadOrSkip(state, again.capture, path);
        start = Clock::now();
        const capture::CommentsOfPage both =
            capture::readCommentsOfPage(again.capture, capture::CommentSteps::All, true);
        together += msSince(start);
        if (both.entries.items.size() != items)
            state.SkipWithError("not the page's comment items");
    }
    const double n = double(state.iterations());
    state.counters["load_ms"] = load / n;
    state.counters["entries_ms"] = entries / n;
    state.counters["pagelinks_ms"] = pageLinks / n;
    state.counters["roundtrip_ms"] = roundTrip / n;
    state.counters["reading_ms"] = (entries + pageLinks) / n;
    state.counters["together_ms"] = together / n;
}

// Load, then what the floor program reads.
void floorRead(benchmark::State& state, const QString& path) {
    double load = 0, length = 0;
    for (auto _ : state) {
        Capture page;
        auto start = Clock::now();
        loadOrSkip(state, page.capture, path);
        load += msSince(start);
        start = Clock::now();
        const QVariant characters =
            page.capture.runScript(QStringLiteral("document.documentElement.outerHTML.length"));
        length += msSince(start);
        if (characters.toLongLong() <= 0)
            state.SkipWithError("no markup");
    }
    state.counters["load_ms"] = load / double(state.iterations());
    state.counters["outerhtml_length_ms"] = length / double(state.iterations());
}

void BM_ReadingSteps6MB(benchmark::State& state) {
    readingSteps(state, QStringLiteral("/big/"), kBigLines / synthetic::kTrackbackEvery);
}
void BM_ReadingSteps60KB(benchmark::State& state) {
    readingSteps(state, QStringLiteral("/post/"), kPostLines / synthetic::kTrackbackEvery);
}
void BM_FloorRead6MB(benchmark::State& state) {
    floorRead(state, QStringLiteral("/big/"));
}
void BM_FloorRead60KB(benchmark::State& state) {
    floorRead(state, QStringLiteral("/post/"));
}

} // namespace

BENCHMARK(BM_ReadingSteps6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorRead6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadingSteps60KB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorRead60KB)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    process::prepareEngine();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    testsupport::TestHttpServer pages;
    server = &pages;
    const auto page = [](int lines) {
        const std::string html = synthetic::makePage(synthetic::Flavor::WordPress, lines);
        return QByteArray(html.data(), qsizetype(html.size()));
    };
    pages.serveBytes(QStringLiteral("/big/"), page(kBigLines));
    pages.serveBytes(QStringLiteral("/post/"), page(kPostLines));
    // The capture waits as both front ends' gathers do: on a fiber.
    wait::runOnAFiber([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    server = nullptr;
    return 0;
}
