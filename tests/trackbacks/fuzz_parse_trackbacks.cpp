// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: random markup through TextLines and ParseTrackbacks, then the
// invariants of every result: only trackback addresses, single spaces, chunks of at most
// 254 bytes unless one longer address, page order kept, a line break at the end.
#include "trackbacks/ParseTrackbacks.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The addresses pass 1 makes of the markup, in page order, computed without a line list.
std::vector<std::string> expectedAddresses(const trackbacks::TextLines& markup) {
    std::vector<std::string> addresses;
    for (int i = 0; i < markup.count(); ++i) {
        const std::string line = markup.read(i);
        if (line.find(trackbacks::kMarker) == std::string::npos)
            continue;
        // The closing double quote is looked for in the whole line as read.
        const std::size_t open = line.find('"');
        const std::string rest = open == std::string::npos ? "" : line.substr(open + 1);
        const std::size_t close = rest.find('"');
        std::string target = close == std::string::npos ? "" : rest.substr(0, close);
        if (target.empty() || target.back() != '/')
            target += '/';
        addresses.push_back(target + "trackback/");
    }
    return addresses;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string markup(reinterpret_cast<const char*>(data), size);
    const trackbacks::TextLines original(markup);
    const std::vector<std::string> expected = expectedAddresses(original);

    trackbacks::TextLines lines(markup);
    trackbacks::ParseTrackbacks(lines);
    const std::string text = lines.text();
    require(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0,
            "the text ends with a line break");

    // Oldest chunk first: each must be the next run of addresses joined by single spaces,
    // at most 254 bytes unless it is one address, and too full to take the next address.
    std::size_t next = 0;
    for (int i = lines.count() - 1; i >= 0; --i) {
        const std::string chunk(lines.line(i));
        const bool first = i == lines.count() - 1;
        require(chunk.find_first_of("\r\n") == std::string::npos, "a chunk holds no line end");
        if (first && chunk.empty()) {
            require(expected.empty() || expected[0].size() >= 254,
                    "the first chunk stays empty only before a long first address");
            continue;
        }
        std::string run = first ? " " : "";
        std::size_t taken = 0;
        while (run.size() < chunk.size() && next + taken < expected.size()) {
            run += (taken == 0 ? "" : " ") + expected[next + taken];
            ++taken;
        }
        require(taken > 0 && run == chunk, "a chunk is the next addresses in page order");
        require(chunk.size() <= 254 || taken == 1, "a chunk over 254 bytes is one address");
        next += taken;
        if (next < expected.size())
            require(chunk.size() + 1 + expected[next].size() >= 255, "a chunk takes what fits");
    }
    require(next == expected.size(), "every address is in the result");
    return 0;
}
