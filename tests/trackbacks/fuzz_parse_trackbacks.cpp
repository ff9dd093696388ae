// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: random markup through TextLines and ParseTrackbacks, then the
// invariants of every result: only trackback addresses, single spaces, chunks of at most
// 254 bytes unless one longer address, page order kept, a line break at the end, and
// nothing in an address that could drive a terminal or hide what it holds.
#include "texts/Utf8.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextAreaText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Well-formed UTF-8 without a control, a space, DEL, a C1 control, a no-break space, a
// bidirectional control, a zero-width character or a byte order mark.
void requireSafe(std::string_view address) {
    static const std::string_view unsafe[] = {
        "\xC2\xA0",     "\xC2\xAD",     "\xD8\x9C",     "\xE2\x80\x8B", "\xE2\x80\x8C",
        "\xE2\x80\x8D", "\xE2\x80\x8E", "\xE2\x80\x8F", "\xE2\x80\xA8", "\xE2\x80\xA9",
        "\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE",
        "\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8", "\xE2\x81\xA9", "\xEF\xBB\xBF"};
    for (std::size_t i = 0; i < address.size();) {
        const std::size_t length = lintwick::utf8SequenceLength(address.substr(i));
        require(length != 0, "an address is well-formed UTF-8");
        const auto lead = static_cast<unsigned char>(address[i]);
        require(length > 1 || (lead > 0x20 && lead != 0x7F), "no control, space or DEL");
        const std::string_view sequence = address.substr(i, length);
        require(!(length == 2 && lead == 0xC2 && static_cast<unsigned char>(address[i + 1]) < 0xA0),
                "no C1 control");
        for (const std::string_view bad : unsafe)
            require(sequence != bad, "no invisible or bidirectional character");
        i += length;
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
        const std::string target = close == std::string::npos ? "" : rest.substr(0, close);
        // What the address rule makes of the target is the tables' to check; here, that
        // it ends as the rule says and holds nothing unsafe.
        addresses.push_back(trackbacks::trackbackAddress(target));
        const std::string& address = addresses.back();
        require(address.size() >= 11 &&
                    address.compare(address.size() - 11, 11, "/trackback/") == 0,
                "an address ends with /trackback/");
        requireSafe(address);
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
