// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a busy page costs once it is gathered: the CPU the program and the engine's
// processes use in the 10 idle seconds after a gather of a page with 64 busy workers and a
// polling timer (served on 127.0.0.1), and their memory (the sum of their resident sizes),
// against the same before the gather, with the engine up and holding no page.
//
//   idle_after_gather               # the gather as both front ends run it (gather/)
//   idle_after_gather --keep-page   # load and serialize only: the page is left running
#include "capture/PageCapture.h"
#include "gather/GatherPage.h"
#include "process/PrepareEngine.h"
#include "tests/support/TestHttpServer.h"
#include "wait/RunOnAFiber.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWebEngineView>

#include <cstdio>
#include <cstring>
#include <map>

#include <unistd.h>

namespace {

struct Usage {
    double cpuSeconds = 0;
    double residentMiB = 0;
};

// This process and every process it started, from /proc.
Usage usageOfTree() {
    std::multimap<long, long> children;
    std::map<long, Usage> own;
    const long tick = ::sysconf(_SC_CLK_TCK);
    const long page = ::sysconf(_SC_PAGESIZE);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const long pid = entry.toLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 22)
            continue;
        // (fields from the state on: ppid 1, utime 11, stime 12, rss 21)
        children.emplace(fields[1].toLong(), pid);
        own[pid] = {double(fields[11].toLong() + fields[12].toLong()) / double(tick),
                    double(fields[21].toLong() * page) / (1024.0 * 1024.0)};
    }
    Usage total;
    std::vector<long> next{long(::getpid())};
    while (!next.empty()) {
        const long pid = next.back();
        next.pop_back();
        total.cpuSeconds += own[pid].cpuSeconds;
        total.residentMiB += own[pid].residentMiB;
        const auto [first, last] = children.equal_range(pid);
        for (auto it = first; it != last; ++it)
            next.push_back(it->second);
    }
    return total;
}

class KeptMarkup final : public gather::MarkupLines {
public:
    void receive(const QByteArray&) override {}
    void parseTrackbacks() override {}
};

void report(const char* when, const Usage& start, const Usage& end, double seconds) {
    std::printf("%-28s %6.2f cores  %7.1f MiB resident\n", when,
                (end.cpuSeconds - start.cpuSeconds) / seconds, end.residentMiB);
}

} // namespace

int main(int argc, char** argv) {
    const bool keepPage = argc > 1 && std::strcmp(argv[1], "--keep-page") == 0;
    process::prepareEngine();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testsupport::TestHttpServer server;
    server.serveBytes("/busy/",
                      "<!DOCTYPE html><ol><li>Trackback from <a href='http://a.example/'>A</a>"
                      "</li></ol><script>"
                      "var busy = 'for (;;) {}';"
                      "for (var i = 0; i < 64; ++i)"
                      "  new Worker(URL.createObjectURL(new Blob([busy])));"
                      "setInterval(function () { fetch('/poll'); }, 1000);"
                      "</script>");
    server.serveBytes("/poll", "{}", "application/json");
    server.serveBytes("/blank/", "<!DOCTYPE html><p>blank</p>");
    QWebEngineView view;
    capture::PageCapture capture(&view);
    constexpr int kIdleMs = 10'000;

    // The engine up, with a small page read and ended.
    KeptMarkup none;
    // Each gather on a fiber, as both front ends run it; the idle waits off it.
    wait::runOnAFiber([&] {
        gather::gatherPage(capture, server.url(QStringLiteral("/blank/")).toString(), none);
    });
    QTest::qWait(2'000);
    const Usage idleStart = usageOfTree();
    QTest::qWait(kIdleMs);
    const Usage idleEnd = usageOfTree();
    report("before the gather", idleStart, idleEnd, kIdleMs / 1000.0);

    wait::runOnAFiber([&] {
        if (keepPage) {
            const capture::LoadResult loaded =
                capture.load(server.url(QStringLiteral("/busy/")).toString());
            if (loaded.kind == capture::LoadResult::Kind::Body)
                capture.serialize(loaded.body);
        } else {
            KeptMarkup markup;
            gather::gatherPage(capture, server.url(QStringLiteral("/busy/")).toString(), markup);
        }
    });
    QTest::qWait(1'000);
    const int polls = server.requestCount(QStringLiteral("/poll"));
    const Usage afterStart = usageOfTree();
    QTest::qWait(kIdleMs);
    const Usage afterEnd = usageOfTree();
    report(keepPage ? "after, the page kept" : "after the gather", afterStart, afterEnd,
           kIdleMs / 1000.0);
    std::printf("%-28s %6d\n", "polls in the idle 10 s",
                server.requestCount(QStringLiteral("/poll")) - polls);
    return 0;
}
