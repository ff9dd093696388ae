// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trackbacks/ParseTrackbacks.h"

#include "trackbacks/PrintableAddress.h"

#include <string>

namespace trackbacks {
namespace {

// Reading line i: a plain text list lends a view of it (used before the next edit), any
// other list gives a copy.
std::string readLine(const LineList& lines, int i) {
    return lines.read(i);
}
std::string_view readLine(const TextLines& lines, int i) {
    return lines.line(i).substr(0, LineList::kReadLimit);
}

// Pass 1: from the last line to the first, so that removing line i never moves a line
// still to be visited.
template <class Lines> void keepTrackbackLinesIn(Lines& lines) {
    for (int i = lines.count() - 1; i >= 0; --i) {
        const auto line = readLine(lines, i);
        if (!isTrackbackLine(line))
            lines.remove(i);
        else
            lines.replace(i, trackbackAddress(linkTarget(line)));
    }
}

} // namespace

// A line without a closing double quote has no target, so every target that fits the read
// line is taken whole.
std::string_view linkTarget(std::string_view line) {
    const std::size_t firstQuote = line.find('"');
    const std::size_t start = firstQuote == std::string_view::npos ? line.size() : firstQuote + 1;
    const std::string_view target = line.substr(start);
    const std::size_t closingQuote = target.find('"');
    return closingQuote == std::string_view::npos ? std::string_view{}
                                                  : target.substr(0, closingQuote);
}

// The target is encoded as it was taken, after the read limit: the limits count the
// page's bytes, the chunks the address's. Encoded, an address can outgrow a line read
// (up to nine bytes a character); pass 2 could not read it back whole, so it is made of the
// empty target, as a target too long for the read line is.
std::string trackbackAddress(std::string_view target) {
    constexpr std::string_view kTail = "trackback/";
    std::string address;
    address.reserve(target.size() + 1 + kTail.size());
    appendPrintable(address, target);
    if (address.empty() || address.back() != '/')
        address += '/';
    address += kTail;
    if (address.size() > LineList::kReadLimit)
        address = "/" + std::string(kTail);
    return address;
}

std::vector<std::string> trackbackTargets(const TextLines& lines) {
    std::vector<std::string> targets;
    for (int i = 0; i < lines.count(); ++i) {
        const std::string_view line = readLine(lines, i);
        if (isTrackbackLine(line))
            targets.emplace_back(linkTarget(line));
    }
    return targets;
}

void keepTrackbackLines(LineList& lines) {
    keepTrackbackLinesIn(lines);
}
void keepTrackbackLines(TextLines& lines) {
    keepTrackbackLinesIn(lines);
}

// Pass 2: line 0 is the chunk being filled, lines 1 to i - 1 the finished chunks (the
// newest first) and lines i onwards the addresses not used yet, in page order.
void packIntoChunks(LineList& lines) {
    lines.insert(0, "");
    int i = 1;
    while (i != lines.count()) {
        const std::string address = lines.read(i);
        std::string joined = lines.read(0);
        joined += ' ';
        joined += address;
        if (joined.size() >= kChunkLimit) {
            lines.insert(0, address); // starts the next chunk
            ++i;
        } else {
            lines.replace(0, joined);
        }
        lines.remove(i);
    }
}

int ParseTrackbacks(LineList& lines) {
    keepTrackbackLines(lines);
    const int addresses = lines.count();
    packIntoChunks(lines);
    return addresses;
}

int ParseTrackbacks(TextLines& lines) {
    keepTrackbackLines(lines);
    const int addresses = lines.count();
    packIntoChunks(lines);
    return addresses;
}

} // namespace trackbacks
