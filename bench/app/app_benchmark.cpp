// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's costs on the 6 MB synthetic page (60,000 lines, 3,000 trackback entries):
//   - Memo1SetPlainText: putting the classic markup into Memo1, as the gather command does;
//   - Memo1ParseTrackbacks: the trackback list builder on Memo1's line list holding it
//     (the goal: no more than showing the markup costs);
//   - WholeGather: a click on the button to the chunk lines in Memo1, for the WordPress
//     page served by a local HTTP server (load, serialize, show, build), after one
//     untimed gather of a small post;
//   - WholeGatherAgainstCommand: the same gather, each one followed by the whole command
//     `lintwick-gather URL` (a child process, start to exit) on the same page from the same
//     server, so that both meet the same load of the machine; the last line of the output
//     gives the window's time as a multiple of the command's (the goal: at most 1.3).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise; --gathers=N sets
// the number of gathers of the last two (default 5):
//   bench/app/app_benchmark --benchmark_repetitions=5
//   bench/app/app_benchmark --benchmark_filter=WholeGatherAgainstCommand --gathers=3
#include "app/Application.h"
#include "app/Lintwick_Main.h"
#include "bench/synthetic/SyntheticPage.h"
#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "trackbacks/ParseTrackbacks.h"
#include "windowengine/WindowPageEngine.h"

#ifdef LINTWICK_BENCH_WHOLE_GATHER
#include "tests/support/TestHttpServer.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#endif

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPageLines = 60'000;

TfrmTrackback& window() {
    static TfrmTrackback* instance = [] {
        auto* w = new TfrmTrackback;
        w->show();
        QApplication::processEvents();
        return w;
    }();
    return *instance;
}

const QString& classicMarkup() {
    static const QString markup =
        QString::fromStdString(synthetic::makePage(synthetic::Flavor::Classic, kPageLines));
    return markup;
}

// The chunk lines of the page, from the plain text list: what Memo1 must end up with.
int expectedChunkLines() {
    static const int lines = [] {
        trackbacks::TextLines plain(synthetic::makePage(synthetic::Flavor::Classic, kPageLines));
        trackbacks::ParseTrackbacks(plain);
        return plain.count();
    }();
    return lines;
}

void Memo1SetPlainText(benchmark::State& state) {
    QPlainTextEdit& memo = *window().Memo1;
    for (auto _ : state) {
        memo.setPlainText(classicMarkup());
        if (memo.document()->blockCount() < kPageLines) {
            state.SkipWithError("Memo1 lost lines");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * classicMarkup().size());
}
BENCHMARK(Memo1SetPlainText)->Unit(benchmark::kMillisecond);

void Memo1ParseTrackbacks(benchmark::State& state) {
    TfrmTrackback& w = window();
    const int expected = expectedChunkLines();
    for (auto _ : state) {
        state.PauseTiming();
        w.Memo1->setPlainText(classicMarkup());
        state.ResumeTiming();
        w.ParseTrackbacks();
        if (w.Memo1->document()->blockCount() != expected + 1) {
            state.SkipWithError("ParseTrackbacks gave other lines than the plain text list");
            break;
        }
    }
}
BENCHMARK(Memo1ParseTrackbacks)->Unit(benchmark::kMillisecond);

#ifdef LINTWICK_BENCH_WHOLE_GATHER
// The 6 MB page, served from this process to the window and to lintwick-gather alike.
const QUrl& bigPostUrl() {
    static testsupport::TestHttpServer server;
    static const QUrl url = [] {
        server.serveBytes("/big-post/", QByteArray::fromStdString(synthetic::makePage(
                                            synthetic::Flavor::WordPress, kPageLines)));
        return server.url("/big-post/");
    }();
    return url;
}

// A click on the button, and the event loop run until the gather it started has ended (its
// own bound ends it, whatever the page does).
void clickAndGather(TfrmTrackback& w) {
    QEventLoop loop;
    QObject::connect(&w, &TfrmTrackback::gatherEnded, &loop, &QEventLoop::quit);
    QTest::mouseClick(w.btnGather, Qt::LeftButton);
    if (w.isGathering())
        loop.exec();
}

// One gather of a small post first, untimed, so that the engine's processes are running:
// every timed gather then costs the same, however few there are.
void warmUp(TfrmTrackback& w) {
    static testsupport::TestHttpServer server;
    server.serveBytes("/post/", QByteArray::fromStdString(
                                    synthetic::makePage(synthetic::Flavor::WordPress, 600)));
    w.editAddress->setText(server.url("/post/").toString());
    clickAndGather(w);
}

void WholeGather(benchmark::State& state) {
    TfrmTrackback& w = window();
    warmUp(w);
    w.editAddress->setText(bigPostUrl().toString());
    const int expected = expectedChunkLines();
    for (auto _ : state) {
        state.PauseTiming();
        w.Memo1->clear();
        state.ResumeTiming();
        clickAndGather(w);
        if (w.Memo1->document()->blockCount() != expected + 1) {
            state.SkipWithError("the gather gave other lines than the plain text list");
            break;
        }
    }
}

// The whole command, start to exit, in milliseconds; negative when it failed or gave other
// lines than `expected`. The wait runs this process's event loop, in which the server
// answers the command's request.
double runGatherCommand(const QString& url, int expected) {
    QElapsedTimer clock;
    clock.start();
    QProcess command;
    QEventLoop loop;
    QObject::connect(&command, &QProcess::finished, &loop, &QEventLoop::quit);
    command.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    command.start(QStringLiteral(LINTWICK_GATHER_PATH), {url});
    if (command.waitForStarted(-1))
        loop.exec();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const QByteArray lines = command.readAllStandardOutput();
    const bool ok = command.exitStatus() == QProcess::NormalExit && command.exitCode() == 0 &&
                    lines.count('\n') == expected;
    return ok ? ms : -1;
}

// The times of every gather of WholeGatherAgainstCommand, for the ratio that main prints.
struct GatherTimes {
    std::vector<double> windowMs;
    std::vector<double> commandMs;
} gatherTimes;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A window gather, then the command: the time measured is the window's.
void WholeGatherAgainstCommand(benchmark::State& state) {
    TfrmTrackback& w = window();
    warmUp(w);
    const QString url = bigPostUrl().toString();
    w.editAddress->setText(url);
    const int expected = expectedChunkLines();
    for (auto _ : state) {
        state.PauseTiming();
        w.Memo1->clear();
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        clickAndGather(w);
        const double windowMs = double(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        if (w.Memo1->document()->blockCount() != expected + 1) {
            state.SkipWithError("the gather gave other lines than the plain text list");
            break;
        }
        const double commandMs = runGatherCommand(url, expected);
        if (commandMs < 0) {
            state.SkipWithError("lintwick-gather failed or gave other lines than the plain "
                                "text list");
            break;
        }
        gatherTimes.windowMs.push_back(windowMs);
        gatherTimes.commandMs.push_back(commandMs);
        state.ResumeTiming();
    }
}

// Medians, which a busy machine moves less than means.
void printGatherRatio() {
    if (gatherTimes.windowMs.empty())
        return;
    const double windowMs = median(gatherTimes.windowMs);
    const double commandMs = median(gatherTimes.commandMs);
    std::printf("window whole gather / lintwick-gather: %.2f (%.0f ms / %.0f ms, medians of %zu "
                "gathers each; target at most 1.3)\n",
                windowMs / commandMs, windowMs, commandMs, gatherTimes.windowMs.size());
}
#else
void printGatherRatio() {}
#endif

// Takes --gathers=N out of the arguments; 5 without it.
int takeGathers(int& argc, char** argv) {
    int gathers = 5;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gathers=", 10) == 0)
            gathers = std::max(1, std::atoi(argv[i] + 10));
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return gathers;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    process::prepareEngine();
    // The engine linked in, where the program opens its module.
    lintwick::useWindowEngine(windowengine::makeWindowEngine);
    const int gathers = takeGathers(argc, argv);
    lintwick::Application app(argc, argv);
#ifdef LINTWICK_BENCH_WHOLE_GATHER
    benchmark::RegisterBenchmark("WholeGather", WholeGather)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(gathers);
    benchmark::RegisterBenchmark("WholeGatherAgainstCommand", WholeGatherAgainstCommand)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(gathers);
#else
    (void)gathers;
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printGatherRatio();
    benchmark::Shutdown();
    return 0;
}
