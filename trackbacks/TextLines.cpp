#include "trackbacks/TextLines.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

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

// The number of lines in [from, to): every LF, every CR not followed by LF, and a last
// line without a line end. Written as one branch-free loop that the compiler vectorises.
int countLines(const char* from, const char* to) {
    const std::size_t size = static_cast<std::size_t>(to - from);
    if (size == 0)
        return 0;
    int ends = 0;
    for (std::size_t i = 0; i + 1 < size; ++i)
        ends += (from[i] == '\n') | ((from[i] == '\r') & (from[i + 1] != '\n'));
    const char lastChar = from[size - 1];
    ends += lastChar == '\n' || lastChar == '\r';
    return ends + (lastChar == '\n' || lastChar == '\r' ? 0 : 1);
}

} // namespace

// The lines sit in blocks, so that an insert or a remove shifts one block only; a Fenwick
// tree over the block sizes finds line i in O(log n). A block starts as a stretch of the
// original text whose lines are only counted, and is split into line views the first
// time one of its lines is used: building the list reads the text once and allocates
// almost nothing. Text written by replace or insert goes to an append-only arena, so no
// line ever moves in memory.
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

        bool raw() const { return rawCount > 0; }
        int size() const { return raw() ? rawCount : static_cast<int>(lines.size()); }
    };

    std::string owned;       // the text given to the constructor, unless only viewed
    std::string_view source; // the text the raw blocks point into
    std::vector<std::unique_ptr<char[]>> arena;
    std::size_t arenaFree = 0;
    char* arenaNext = nullptr;

    std::vector<Block> blocks;
    std::vector<int> fenwick; // 1-based sums of block sizes
    // The block found last and its first line: the passes mostly visit neighbouring lines.
    mutable std::size_t cachedBlock = 0;
    mutable int cachedStart = -1; // -1: nothing cached
    int count = 0;
    bool endsWithBreak = false; // does the last line have a line end of its own?

    struct Place {
        std::size_t block;
        std::size_t offset;
    };

    void index(std::string_view text) {
        source = text;
        const char* const begin = text.data();
        const char* const end = begin + text.size();
        for (const char* from = begin; from != end;) {
            const char* to = end;
            if (static_cast<std::size_t>(end - from) > kRawBlockBytes)
                to = findLineEnd(from + kRawBlockBytes - 1, end).next;
            Block block;
            block.rawBegin = from;
            block.rawEnd = to;
            block.rawCount = countLines(from, to);
            count += block.rawCount;
            blocks.push_back(std::move(block));
            from = to;
        }
        endsWithBreak = !text.empty() && (end[-1] == '\n' || end[-1] == '\r');
        rebuildIndex();
    }

    void split(Block& block) const {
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
        fenwick.assign(blocks.size() + 1, 0);
        for (std::size_t b = 1; b <= blocks.size(); ++b) {
            fenwick[b] += blocks[b - 1].size();
            const std::size_t parent = b + (b & (~b + 1));
            if (parent <= blocks.size())
                fenwick[parent] += fenwick[b];
        }
    }

    void addToBlock(std::size_t block, int delta) {
        if (cachedStart >= 0 && block < cachedBlock)
            cachedStart += delta;
        for (std::size_t b = block + 1; b < fenwick.size(); b += b & (~b + 1))
            fenwick[b] += delta;
    }

    // The block and offset of line i, 0 <= i < count, its block split into lines.
    Place locate(int i) {
        assert(i >= 0 && i < count);
        Place place = find(i);
        Block& block = blocks[place.block];
        if (block.raw())
            split(block);
        return place;
    }

    Place find(int i) const {
        if (cachedStart >= 0) {
            if (i >= cachedStart && i - cachedStart < blocks[cachedBlock].size())
                return {cachedBlock, static_cast<std::size_t>(i - cachedStart)};
            // One block back: pass 1 walks from the last line to the first.
            if (i < cachedStart && cachedBlock > 0 &&
                cachedStart - i <= blocks[cachedBlock - 1].size()) {
                --cachedBlock;
                cachedStart -= blocks[cachedBlock].size();
                return {cachedBlock, static_cast<std::size_t>(i - cachedStart)};
            }
        }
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
        const Place place = locate(i);
        auto& lines = blocks[place.block].lines;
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
        const Place place = locate(i);
        auto& lines = blocks[place.block].lines;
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
    store_->index(store_->owned);
}

TextLines TextLines::viewing(std::string_view text) {
    TextLines lines;
    lines.store_->index(text);
    return lines;
}

TextLines::~TextLines() = default;
TextLines::TextLines(TextLines&&) noexcept = default;
TextLines& TextLines::operator=(TextLines&&) noexcept = default;

int TextLines::count() const {
    return store_->count;
}

std::string_view TextLines::line(int i) const {
    const Store::Place place = store_->locate(i);
    return store_->blocks[place.block].lines[place.offset];
}

std::string TextLines::read(int i) const {
    return std::string(line(i).substr(0, kReadLimit));
}

void TextLines::replace(int i, std::string_view s) {
    const std::string_view kept = store_->keep(s);
    const Store::Place place = store_->locate(i);
    store_->blocks[place.block].lines[place.offset] = kept;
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
