// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trackbacks/TextLines.h"

#include "trackbacks/TextAreaText.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trackbacks {
namespace {

// Where the line starting at `from` ends (its CR or LF) and where the next one starts.
struct LineEnd {
    const char* end;
    const char* next;
};

LineEnd findLineEnd(const char* from, const char* last) {
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', last - from));
    const char* segmentEnd = lf ? lf : last;
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', segmentEnd - from));
    if (cr) // a lone CR, or the CR of a CR LF
        return {cr, (cr + 1 != last && cr[1] == '\n') ? cr + 2 : cr + 1};
    if (lf)
        return {lf, lf + 1};
    return {last, last};
}

// How many positions i in [0, size) end a line: p[i] is an LF, or a CR not followed by an
// LF. p[size] must be readable. Sets nonAscii when a byte in [0, size] is outside ASCII.
std::size_t countLineEnds(const char* p, std::size_t size, bool& nonAscii) {
    std::size_t ends = 0;
    std::size_t i = 0;
    unsigned char high = static_cast<unsigned char>(p[size]);
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    __m128i highBytes = _mm_setzero_si128();
    while (i + 16 <= size) {
        // Byte counters, each bumped at most once a round: summed before they overflow.
        __m128i counters = _mm_setzero_si128();
        for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
            const __m128i loneCr =
                _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr));
            const __m128i end = _mm_or_si128(_mm_cmpeq_epi8(here, lf), loneCr);
            counters = _mm_sub_epi8(counters, end); // an end is -1
            highBytes = _mm_or_si128(highBytes, here);
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        ends += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
    if (_mm_movemask_epi8(highBytes) != 0)
        high = 0x80;
#endif
    for (; i < size; ++i) {
        ends += p[i] == '\n' || (p[i] == '\r' && p[i + 1] != '\n');
        high |= static_cast<unsigned char>(p[i]);
    }
    nonAscii = nonAscii || high >= 0x80;
    return ends;
}

// The number of lines in [from, to): the line ends before its last byte, plus one for the
// last line, which that byte either ends or belongs to.
int countLines(const char* from, const char* to, bool& nonAscii) {
    const auto size = static_cast<std::size_t>(to - from);
    return size == 0 ? 0 : static_cast<int>(countLineEnds(from, size - 1, nonAscii)) + 1;
}

// The last CR or LF in [begin, end), or nullptr.
const char* findLastLineEnd(const char* begin, const char* end) {
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - begin >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16));
        const unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr))));
        if (mask != 0)
            return end - 16 + (31 - __builtin_clz(mask));
        end -= 16;
    }
#endif
    while (end != begin) {
        --end;
        if (*end == '\n' || *end == '\r')
            return end;
    }
    return nullptr;
}

struct Span {
    const char* begin;
    const char* end;
};

// The last line of a stretch that ends right after a line end (or at the end of the
// text): where its text starts and ends.
Span lastLine(const char* begin, const char* end) {
    const char* contentEnd = end;
    if (contentEnd != begin && contentEnd[-1] == '\n') {
        --contentEnd;
        if (contentEnd != begin && contentEnd[-1] == '\r')
            --contentEnd;
    } else if (contentEnd != begin && contentEnd[-1] == '\r') {
        --contentEnd;
    }
    const char* before = findLastLineEnd(begin, contentEnd); // the line end before it
    return {before ? before + 1 : begin, contentEnd};
}

} // namespace

// The lines sit in blocks, so that an insert or a remove shifts one block only; a Fenwick
// tree over the block sizes finds line i in O(log n). A block starts as a stretch of the
// original text whose lines are only counted, and is split into line views the first
// time one of its lines is used: building the list reads the text once and allocates
// almost nothing. The last line of such a stretch is read, replaced and removed without
// splitting it, which is all that pass 1 of the builder does as it walks backwards. Text written by
// replace or insert goes to an append-only arena, so no line ever moves in memory.
struct TextLines::Store {
    static constexpr std::size_t kBlockLines = 64;
    static constexpr std::size_t kRawBlockBytes = 8 * 1024;
    static constexpr std::size_t kArenaBlockBytes = 64 * 1024;

    struct Block {
        std::vector<std::string_view> lines;
        // Not split yet: the stretch of text and how many lines it holds.
        const char* rawBegin = nullptr;
        const char* rawEnd = nullptr;
        int rawCount = 0;
        // Where the stretch's last line starts, once a read has looked for it.
        mutable const char* lastLineStart = nullptr;

        bool raw() const { return rawCount > 0; }
        int size() const { return raw() ? rawCount : static_cast<int>(lines.size()); }
    };

    std::string owned; // the text given to the constructor, unless only viewed
    std::vector<std::unique_ptr<char[]>> arena;
    std::size_t arenaFree = 0;
    char* arenaNext = nullptr;

    std::vector<Block> blocks;
    mutable std::vector<int> fenwick; // 1-based sums of block sizes
    // The block found last and its first line: the passes mostly visit neighbouring lines.
    mutable std::size_t cachedBlock = 0;
    mutable int cachedStart = -1; // -1: nothing cached
    // Size changes of the cached block not yet added to the tree: a run of edits in one
    // block (pass 1 removing line after line) updates the tree once.
    mutable int pendingDelta = 0;
    int count = 0;
    bool endsWithBreak = false; // does the last line have a line end of its own?

    struct Place {
        std::size_t block;
        std::size_t offset;
    };

    bool isLastOfStretch(const Place& place) const {
        const Block& block = blocks[place.block];
        return block.raw() && static_cast<int>(place.offset) == block.rawCount - 1;
    }

    // Line i as a view: the last line of a stretch is found in place, others are split.
    std::string_view view(int i) {
        const Place place = find(i);
        Block& block = blocks[place.block];
        if (isLastOfStretch(place)) {
            const Span line = lastLine(block.rawBegin, block.rawEnd);
            block.lastLineStart = line.begin;
            return {line.begin, static_cast<std::size_t>(line.end - line.begin)};
        }
        return linesOf(place.block)[place.offset];
    }

    // Takes the last line off a stretch; the line end before it stays in the stretch.
    void dropLastOfStretch(std::size_t b) {
        Block& block = blocks[b];
        block.rawEnd = block.lastLineStart ? block.lastLineStart
                                           : lastLine(block.rawBegin, block.rawEnd).begin;
        block.lastLineStart = nullptr;
        if (--block.rawCount == 0)
            block.rawBegin = block.rawEnd = nullptr;
        addToBlock(b, -1);
    }

    // Replaces the last line of a stretch: the stretch gives it up, and the new text
    // becomes the first line of the split block after it.
    void replaceLastOfStretch(std::size_t b, std::string_view line) {
        dropLastOfStretch(b);
        if (b + 1 < blocks.size() && !blocks[b + 1].raw() &&
            blocks[b + 1].lines.size() + 1 < 2 * kBlockLines) {
            auto& next = blocks[b + 1].lines;
            next.insert(next.begin(), line);
            addToBlock(b + 1, 1);
            return;
        }
        Block block;
        block.lines.reserve(kBlockLines);
        block.lines.push_back(line);
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(block));
        rebuildIndex();
    }

    // Indexes text as the text area reads it: as it stands when it can, otherwise a copy
    // read by the text area's rules (TextAreaText.h) is owned and indexed.
    void load(std::string_view text) {
        if (index(text) && !readsAsItStands(text)) {
            std::string readable = asTheTextAreaReadsIt(text);
            blocks.clear();
            count = 0;
            owned = std::move(readable);
            index(owned);
        }
    }

    // Returns whether the text holds a byte outside ASCII.
    bool index(std::string_view text) {
        bool nonAscii = false;
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        for (const char* from = begin; from != end;) {
            const char* to = end;
            if (static_cast<std::size_t>(end - from) > kRawBlockBytes)
                to = findLineEnd(from + kRawBlockBytes - 1, end).next;
            Block block;
            block.rawBegin = from;
            block.rawEnd = to;
            block.rawCount = countLines(from, to, nonAscii);
            count += block.rawCount;
            blocks.push_back(std::move(block));
            from = to;
        }
        endsWithBreak = !text.empty() && (end[-1] == '\n' || end[-1] == '\r');
        rebuildIndex();
        return nonAscii;
    }

    // Block b's lines, split out of its stretch first if it still is one.
    std::vector<std::string_view>& linesOf(std::size_t b) {
        Block& block = blocks[b];
        if (block.raw())
            split(block);
        return block.lines;
    }

    static void split(Block& block) {
        block.lines.reserve(static_cast<std::size_t>(block.rawCount));
        for (const char* from = block.rawBegin; from != block.rawEnd;) {
            const LineEnd lineEnd = findLineEnd(from, block.rawEnd);
            block.lines.emplace_back(from, static_cast<std::size_t>(lineEnd.end - from));
            from = lineEnd.next;
        }
        assert(static_cast<int>(block.lines.size()) == block.rawCount);
        block.rawCount = 0;
    }

    std::string_view keep(std::string_view s) {
        if (s.empty())
            return {};
        if (s.size() > arenaFree) {
            const std::size_t size = std::max(kArenaBlockBytes, s.size());
            arena.push_back(std::make_unique<char[]>(size));
            arenaNext = arena.back().get();
            arenaFree = size;
        }
        std::memcpy(arenaNext, s.data(), s.size());
        const std::string_view kept(arenaNext, s.size());
        arenaNext += s.size();
        arenaFree -= s.size();
        return kept;
    }

    void rebuildIndex() {
        cachedStart = -1;
        pendingDelta = 0;
        fenwick.assign(blocks.size() + 1, 0);
        for (std::size_t b = 1; b <= blocks.size(); ++b) {
            fenwick[b] += blocks[b - 1].size();
            const std::size_t parent = b + (b & (~b + 1));
            if (parent <= blocks.size())
                fenwick[parent] += fenwick[b];
        }
    }

    void addToBlock(std::size_t block, int delta) {
        if (cachedStart >= 0 && block == cachedBlock) {
            pendingDelta += delta;
            return;
        }
        if (cachedStart >= 0 && block < cachedBlock)
            cachedStart += delta;
        addToTree(block, delta);
    }

    void addToTree(std::size_t block, int delta) const {
        for (std::size_t b = block + 1; b < fenwick.size(); b += b & (~b + 1))
            fenwick[b] += delta;
    }

    void flushPending() const {
        if (pendingDelta != 0)
            addToTree(cachedBlock, pendingDelta);
        pendingDelta = 0;
    }

    // The block and offset of line i, 0 <= i < count (the block may still be a stretch).
    Place find(int i) const {
        assert(i >= 0 && i < count);
        if (cachedStart >= 0) {
            if (i >= cachedStart && i - cachedStart < blocks[cachedBlock].size())
                return {cachedBlock, static_cast<std::size_t>(i - cachedStart)};
            // One block back: pass 1 walks from the last line to the first.
            if (i < cachedStart && cachedBlock > 0 &&
                cachedStart - i <= blocks[cachedBlock - 1].size()) {
                flushPending();
                --cachedBlock;
                cachedStart -= blocks[cachedBlock].size();
                return {cachedBlock, static_cast<std::size_t>(i - cachedStart)};
            }
        }
        flushPending();
        std::size_t pos = 0;
        int rest = i;
        std::size_t step = 1;
        while (step * 2 < fenwick.size())
            step *= 2;
        for (; step != 0; step /= 2) {
            if (pos + step < fenwick.size() && fenwick[pos + step] <= rest) {
                pos += step;
                rest -= fenwick[pos];
            }
        }
        cachedBlock = pos;
        cachedStart = i - rest;
        return {pos, static_cast<std::size_t>(rest)};
    }

    // Drops empty blocks and merges small split ones when removals have left many blocks
    // nearly empty; blocks not split yet stay as they are.
    void compactIfSparse() {
        if (blocks.size() <= 2 * (static_cast<std::size_t>(count) / kBlockLines) + 16)
            return;
        std::vector<Block> packed;
        bool open = false; // is packed.back() a split block that takes more lines?
        for (Block& block : blocks) {
            if (block.raw()) {
                packed.push_back(std::move(block));
                open = false;
                continue;
            }
            for (std::string_view line : block.lines) {
                if (!open || packed.back().lines.size() == kBlockLines) {
                    packed.emplace_back();
                    packed.back().lines.reserve(kBlockLines);
                    open = true;
                }
                packed.back().lines.push_back(line);
            }
        }
        blocks = std::move(packed);
        rebuildIndex();
    }

    void append(std::string_view line) {
        if (blocks.empty() || blocks.back().raw() || blocks.back().lines.size() >= kBlockLines) {
            blocks.emplace_back();
            blocks.back().lines.push_back(line);
            ++count;
            rebuildIndex();
            return;
        }
        blocks.back().lines.push_back(line);
        addToBlock(blocks.size() - 1, 1);
        ++count;
    }

    void insertAt(int i, std::string_view line) {
        const Place place = find(i);
        auto& lines = linesOf(place.block);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.offset), line);
        ++count;
        if (lines.size() < 2 * kBlockLines) {
            addToBlock(place.block, 1);
            return;
        }
        Block upper;
        upper.lines.assign(lines.begin() + kBlockLines, lines.end());
        lines.resize(kBlockLines);
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(place.block) + 1,
                      std::move(upper));
        rebuildIndex();
    }

    void removeAt(int i) {
        const Place place = find(i);
        if (isLastOfStretch(place)) {
            dropLastOfStretch(place.block);
            --count;
            return;
        }
        auto& lines = linesOf(place.block);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(place.offset));
        if (lines.empty())
            std::vector<std::string_view>().swap(lines); // give the memory back at once
        addToBlock(place.block, -1);
        --count;
    }
};

TextLines::TextLines() : store_(std::make_unique<Store>()) {}

TextLines::TextLines(std::string text) : TextLines() {
    store_->owned = std::move(text);
    store_->load(store_->owned);
}

TextLines TextLines::viewing(std::string_view text) {
    TextLines lines;
    lines.store_->load(text);
    return lines;
}

TextLines::~TextLines() = default;
TextLines::TextLines(TextLines&&) noexcept = default;
TextLines& TextLines::operator=(TextLines&&) noexcept = default;

int TextLines::count() const {
    return store_->count;
}

std::string_view TextLines::line(int i) const {
    assert(i >= 0 && i < store_->count);
    return store_->view(i);
}

std::string TextLines::read(int i) const {
    return std::string(line(i).substr(0, kReadLimit));
}

void TextLines::replace(int i, std::string_view s) {
    Store& store = *store_;
    const std::string_view kept = store.keep(s);
    const Store::Place place = store.find(i);
    if (store.isLastOfStretch(place))
        store.replaceLastOfStretch(place.block, kept);
    else
        store.linesOf(place.block)[place.offset] = kept;
}

void TextLines::insert(int i, std::string_view s) {
    Store& store = *store_;
    assert(i >= 0 && i <= store.count);
    const std::string_view kept = store.keep(s);
    if (i == store.count) {
        store.append(kept);
        store.endsWithBreak = true;
    } else {
        store.insertAt(i, kept);
    }
}

void TextLines::remove(int i) {
    Store& store = *store_;
    store.removeAt(i);
    // Removing the last line leaves the line end before it: the text ends with a break.
    if (i == store.count)
        store.endsWithBreak = store.count > 0;
    store.compactIfSparse();
}

std::string TextLines::text() const {
    std::string out;
    bool first = true;
    auto add = [&](std::string_view line) {
        if (!first)
            out += "\r\n";
        out += line;
        first = false;
    };
    for (const Store::Block& block : store_->blocks) {
        if (!block.raw()) {
            for (std::string_view line : block.lines)
                add(line);
            continue;
        }
        for (const char* from = block.rawBegin; from != block.rawEnd;) {
            const LineEnd lineEnd = findLineEnd(from, block.rawEnd);
            add(std::string_view(from, static_cast<std::size_t>(lineEnd.end - from)));
            from = lineEnd.next;
        }
    }
    if (store_->count > 0 && store_->endsWithBreak)
        out += "\r\n";
    return out;
}

} // namespace trackbacks
