// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two passes of the builder on their own: pass 1 on the 6 MB synthetic page, pass 2
// on 5,000 and 50,000 addresses (its cost must grow with the addresses, not their square);
// and the address rule alone on 10,000 link targets, plain ASCII as most are, with letters
// outside ASCII, and with characters it must encode.
#include "bench/synthetic/SyntheticPage.h"
#include "trackbacks/ParseTrackbacks.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::string addressList(int addresses) {
    std::string text;
    for (int n = 0; n < addresses; ++n)
        text += "http://blog" + std::to_string(n % 997) + ".example.org/2006/06/post-" +
                std::to_string(n) + "/trackback/\r\n";
    return text;
}

void PassOneOnSyntheticPage(benchmark::State& state) {
    const std::string page = synthetic::makePage(synthetic::Flavor::Classic, 60'000);
    const int entries = 60'000 / synthetic::kTrackbackEvery;
    for (auto _ : state) {
        state.PauseTiming();
        trackbacks::TextLines lines(page);
        state.ResumeTiming();
        trackbacks::keepTrackbackLines(lines);
        if (lines.count() != entries)
            state.SkipWithError("pass 1 lost entries");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(PassOneOnSyntheticPage)->Unit(benchmark::kMillisecond);

void PassTwoPacksAddresses(benchmark::State& state) {
    const int addresses = static_cast<int>(state.range(0));
    const std::string text = addressList(addresses);
    for (auto _ : state) {
        state.PauseTiming();
        trackbacks::TextLines lines(text);
        state.ResumeTiming();
        trackbacks::packIntoChunks(lines);
        if (lines.count() < addresses / 6 || lines.count() > addresses / 3)
            state.SkipWithError("unexpected number of chunks");
    }
    state.SetItemsProcessed(state.iterations() * addresses);
}
BENCHMARK(PassTwoPacksAddresses)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

// 10,000 targets of about 60 bytes, each with `extra` in the middle of its slug.
std::vector<std::string> linkTargets(const std::string& extra) {
    std::vector<std::string> targets;
    for (int n = 0; n < 10'000; ++n)
        targets.push_back("http://blog" + std::to_string(n % 997) + ".example.org/2006/06/post-" +
                          extra + std::to_string(n) + "/");
    return targets;
}

void AddressRule(benchmark::State& state, const std::string& extra) {
    const std::vector<std::string> targets = linkTargets(extra);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& target : targets)
            bytes += trackbacks::trackbackAddress(target).size();
        benchmark::DoNotOptimize(bytes);
    }
    if (bytes < targets.size() * 60)
        state.SkipWithError("addresses shorter than their targets");
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(targets.size()));
}
BENCHMARK_CAPTURE(AddressRule, Ascii, std::string("a-title"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AddressRule, Letters, std::string("\xC3\xA9t\xC3\xA9-\xE6\x97\xA5"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AddressRule, ToEncode, std::string("a title\xE2\x80\xAE\x1B[2J"))
    ->Unit(benchmark::kMicrosecond);

void BothPassesOnSyntheticPage(benchmark::State& state) {
    const std::string page = synthetic::makePage(synthetic::Flavor::Classic, 60'000);
    for (auto _ : state) {
        trackbacks::TextLines lines(page);
        trackbacks::ParseTrackbacks(lines);
        benchmark::DoNotOptimize(lines.count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BothPassesOnSyntheticPage)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
