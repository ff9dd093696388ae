// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Page capture timings on synthetic WordPress post pages, loaded from local files into one
// engine (offscreen, view never shown):
//   - the classic serializer against the engine's own document.documentElement.outerHTML
//     on the same loaded 6 MB document (60,000 lines; target: at most 2 times);
//   - its two steps alone: the serializer script in the engine (walk and hand-over of
//     the text) and the C++ encoding of that text (line ends, NUL, UTF-8);
//   - load plus serialize, for the 6 MB page and for a 60 KB post page (600 lines);
//   - the default reading's look at the comments (readCommentEntries) on the 6 MB page, and
//     on the same page without comment items, where it must find at once that there are
//     none (the default then costs the classic rule's serialization and little more).
//
//   capture_benchmark [--benchmark_repetitions=5 ...]
#include "bench/synthetic/SyntheticPage.h"
#include "capture/CaptureScript.h"
#include "capture/ClassicMarkup.h"
#include "capture/PageCapture.h"
#include "capture/WordPressEntries.h"
#include "process/PrepareEngine.h"
#include "wait/RunOnAFiber.h"
#include "wait/Wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

constexpr int kBigLines = 60'000;
constexpr int kPostLines = 600;

struct Engine {
    QTemporaryDir dir;
    QWebEngineView view;
    capture::PageCapture capture{&view};
    QUrl bigPage;
    QUrl postPage;
    QUrl noItemsPage;
};
Engine* engine = nullptr;

// The page without its comment items' ids: no comment item at all.
std::string withoutItems(std::string html) {
    const std::string id = " id=\"comment-";
    for (std::size_t at = html.find(id); at != std::string::npos; at = html.find(id, at))
        html.erase(at, html.find('"', at + id.size()) + 1 - at);
    return html;
}

QUrl writePage(const QString& name, int lines, bool items = true) {
    std::string html = synthetic::makePage(synthetic::Flavor::WordPress, lines);
    if (!items)
        html = withoutItems(std::move(html));
    QFile file(QDir(engine->dir.path()).filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(html.data(), qint64(html.size())) < 0)
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return QUrl::fromLocalFile(file.fileName());
}

capture::BodyElement loadOrDie(const QUrl& url) {
    const capture::LoadResult loaded = engine->capture.load(url.toString());
    if (loaded.kind != capture::LoadResult::Kind::Body)
        qFatal("no document at %s", qPrintable(url.toString()));
    return loaded.body;
}

QVariant runIsolated(const QString& script) {
    wait::Wait loop;
    std::optional<QVariant> result;
    engine->capture.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                          [&](const QVariant& value) {
                                              result = value;
                                              loop.quit();
                                          });
    if (!result)
        loop.exec();
    return *result;
}

void BM_EngineOuterHtml6MB(benchmark::State& state) {
    loadOrDie(engine->bigPage);
    for (auto _ : state) {
        const QString html =
            runIsolated(QStringLiteral("document.documentElement.outerHTML")).toString();
        if (html.size() < 5'000'000)
            state.SkipWithError("outerHTML too short");
        benchmark::DoNotOptimize(html.constData());
    }
}

void BM_ClassicSerialize6MB(benchmark::State& state) {
    const capture::BodyElement body = loadOrDie(engine->bigPage);
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray markup = engine->capture.serialize(body);
        if (!markup.contains("Trackback from <A href=\""))
            state.SkipWithError("no trackback line");
        bytes = markup.size();
    }
    state.counters["bytes"] = double(bytes);
}

// The serializer script as PageCapture::serialize() runs it, without the encoding.
QString serializerScript(const capture::BodyElement& body) {
    return capture::serializerScript(body.document, true, true, 1LL << 30);
}

void BM_ClassicScriptOnly6MB(benchmark::State& state) {
    const QString script = serializerScript(loadOrDie(engine->bigPage));
    for (auto _ : state) {
        const QString markup =
            runIsolated(script).toMap().value(QStringLiteral("markup")).toString();
        if (markup.size() < 5'000'000)
            state.SkipWithError("markup too short");
        benchmark::DoNotOptimize(markup.constData());
    }
}

void BM_ClassicEncodeOnly6MB(benchmark::State& state) {
    const QString markup = runIsolated(serializerScript(loadOrDie(engine->bigPage)))
                               .toMap()
                               .value(QStringLiteral("markup"))
                               .toString();
    for (auto _ : state) {
        const QByteArray bytes = capture::encodeClassicMarkup(markup);
        if (bytes.size() < 5'000'000)
            state.SkipWithError("markup too short");
        benchmark::DoNotOptimize(bytes.constData());
    }
}

// Load plus serialize; the counters split the time between the two halves (the first
// serialization after a load is the one the gather command pays for).
void loadAndSerialize(benchmark::State& state, const QUrl& url) {
    double loadSeconds = 0;
    double serializeSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const capture::BodyElement body = loadOrDie(url);
        const auto loaded = std::chrono::steady_clock::now();
        const QByteArray markup = engine->capture.serialize(body);
        const auto serialized = std::chrono::steady_clock::now();
        if (!markup.contains("Trackback from <A href=\""))
            state.SkipWithError("no trackback line");
        loadSeconds += std::chrono::duration<double>(loaded - start).count();
        serializeSeconds += std::chrono::duration<double>(serialized - loaded).count();
    }
    state.counters["load_ms"] = 1000 * loadSeconds / double(state.iterations());
    state.counters["serialize_ms"] = 1000 * serializeSeconds / double(state.iterations());
}
// The engine's own load of the page (loadFinished), without page capture: the floor for
// the load half.
void BM_EngineLoadOnly6MB(benchmark::State& state) {
    QWebEnginePage* page = engine->capture.page();
    for (auto _ : state) {
        wait::Wait loop;
        const auto connection =
            QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
                if (!ok)
                    state.SkipWithError("load failed");
                loop.quit();
            });
        page->load(engine->bigPage);
        loop.exec();
        QObject::disconnect(connection);
    }
}

void BM_LoadAndSerialize6MB(benchmark::State& state) {
    loadAndSerialize(state, engine->bigPage);
}
void BM_LoadAndSerialize60KB(benchmark::State& state) {
    loadAndSerialize(state, engine->postPage);
}

void readComments(benchmark::State& state, const QUrl& url, bool classic, std::size_t items) {
    loadOrDie(url);
    for (auto _ : state) {
        const capture::CommentEntries read =
            capture::readCommentEntries(engine->capture, capture::CommentSteps::All);
        if (read.classic != classic || read.items.size() != items)
            state.SkipWithError("not the page's comment items");
    }
}
void BM_CommentEntries6MB(benchmark::State& state) {
    readComments(state, engine->bigPage, false, kBigLines / synthetic::kTrackbackEvery);
}
void BM_CommentEntries6MBNoItems(benchmark::State& state) {
    readComments(state, engine->noItemsPage, true, 0);
}

} // namespace

BENCHMARK(BM_EngineOuterHtml6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassicSerialize6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassicScriptOnly6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClassicEncodeOnly6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EngineLoadOnly6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndSerialize6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndSerialize60KB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommentEntries6MB)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommentEntries6MBNoItems)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    process::prepareEngine();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto state = std::make_unique<Engine>();
    engine = state.get();
    engine->bigPage = writePage(QStringLiteral("big-post.html"), kBigLines);
    engine->postPage = writePage(QStringLiteral("post.html"), kPostLines);
    engine->noItemsPage = writePage(QStringLiteral("no-items.html"), kBigLines, false);
    // The capture waits as both front ends' gathers do: on a fiber.
    wait::runOnAFiber([] { benchmark::RunSpecifiedBenchmarks(); });
    benchmark::Shutdown();
    engine = nullptr;
    return 0;
}
