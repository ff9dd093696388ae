// The window's costs on the 6 MB synthetic page (60,000 lines, 3,000 trackback entries):
//   - Memo1SetPlainText: putting the classic markup into Memo1, as the gather command does;
//   - Memo1ParseTrackbacks: the trackback list builder on Memo1's line list holding it
//     (the goal: no more than showing the markup costs);
//   - WholeGather: a click on the button to the chunk lines in Memo1, for the WordPress
//     page served by a local HTTP server (load, serialize, show, build).
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise:
//   bench/app/app_benchmark --benchmark_repetitions=5
#include "app/ErrorBox.h"
#include "app/Lintwick_Main.h"
#include "bench/synthetic/SyntheticPage.h"
#include "capture/PageCapture.h"
#include "trackbacks/ParseTrackbacks.h"

#ifdef LINTWICK_BENCH_WHOLE_GATHER
#include "tests/support/TestHttpServer.h"
#include <QTest>
#endif

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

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
void WholeGather(benchmark::State& state) {
    static testsupport::TestHttpServer server;
    server.serveBytes("/big-post/", QByteArray::fromStdString(synthetic::makePage(
                                        synthetic::Flavor::WordPress, kPageLines)));
    TfrmTrackback& w = window();
    w.editAddress->setText(server.url("/big-post/").toString());
    const int expected = expectedChunkLines();
    for (auto _ : state) {
        state.PauseTiming();
        w.Memo1->clear();
        state.ResumeTiming();
        QTest::mouseClick(w.btnGather, Qt::LeftButton);
        if (w.Memo1->document()->blockCount() != expected + 1) {
            state.SkipWithError("the gather gave other lines than the plain text list");
            break;
        }
    }
}
BENCHMARK(WholeGather)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    capture::prepareEngine();
    lintwick::Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
