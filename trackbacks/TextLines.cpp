#include "trackbacks/TextLines.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <vector>

namespace trackbacks {

// The lines are string views, kept in small blocks so that an insert or a remove shifts
// one block only; a Fenwick tree over the block sizes finds line i in O(log n). The text
// given to the constructor is kept whole and lines point into it; text written by
// replace or insert goes to an append-only arena, so no line ever moves in memory.
struct TextLines::Store {
    static constexpr std::size_t kBlockLines = 64;
    static constexpr std::size_t kArenaBlockBytes = 64 * 1024;

    std::string original;
    std::vector<std::unique_ptr<char[]>> arena;
    std::size_t arenaFree = 0;
    char* arenaNext = nullptr;

    std::vector<std::vector<std::string_view>> blocks;
    std::vector<int> fenwick; // 1-based sums of block sizes
    int count = 0;
    bool endsWithBreak = false; // does the last line have a line end of its own?

    struct Place {
        std::size_t block;
        std::size_t offset;
    };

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
        fenwick.assign(blocks.size() + 1, 0);
        for (std::size_t b = 1; b <= blocks.size(); ++b) {
            fenwick[b] += static_cast<int>(blocks[b - 1].size());
            const std::size_t parent = b + (b & (~b + 1));
            if (parent <= blocks.size())
                fenwick[parent] += fenwick[b];
        }
    }

    void addToBlock(std::size_t block, int delta) {
        for (std::size_t b = block + 1; b < fenwick.size(); b += b & (~b + 1))
            fenwick[b] += delta;
    }

    // The block and offset of line i, 0 <= i < count.
    Place locate(int i) const {
        assert(i >= 0 && i < count);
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
        return {pos, static_cast<std::size_t>(rest)};
    }

    std::string_view& at(int i) {
        const Place place = locate(i);
        return blocks[place.block][place.offset];
    }

    // Re-chunks the lines into full blocks when removals have left most blocks empty.
    void compactIfSparse() {
        if (blocks.size() <= 2 * (static_cast<std::size_t>(count) / kBlockLines) + 16)
            return;
        std::vector<std::vector<std::string_view>> packed;
        for (auto& block : blocks) {
            for (std::string_view line : block) {
                if (packed.empty() || packed.back().size() == kBlockLines) {
                    packed.emplace_back();
                    packed.back().reserve(kBlockLines);
                }
                packed.back().push_back(line);
            }
        }
        blocks = std::move(packed);
        rebuildIndex();
    }

    void append(std::string_view line) {
        if (blocks.empty() || blocks.back().size() >= kBlockLines) {
            blocks.emplace_back();
            blocks.back().reserve(kBlockLines);
            blocks.back().push_back(line);
            ++count;
            rebuildIndex();
            return;
        }
        blocks.back().push_back(line);
        addToBlock(blocks.size() - 1, 1);
        ++count;
    }

    void insertAt(int i, std::string_view line) {
        const Place place = locate(i);
        auto& block = blocks[place.block];
        block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), line);
        ++count;
        if (block.size() < 2 * kBlockLines) {
            addToBlock(place.block, 1);
            return;
        }
        std::vector<std::string_view> upper(block.begin() + kBlockLines, block.end());
        block.resize(kBlockLines);
        blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(place.block) + 1,
                      std::move(upper));
        rebuildIndex();
    }
};

TextLines::TextLines() : store_(std::make_unique<Store>()) {}

TextLines::TextLines(std::string text) : TextLines() {
    Store& s = *store_;
    s.original = std::move(text);
    const char* const begin = s.original.data();
    const char* const end = begin + s.original.size();
    std::vector<std::string_view> lines;
    const char* start = begin;
    while (start != end) {
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', end - start));
        const char* segmentEnd = lf ? lf : end;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', segmentEnd - start));
        if (cr) { // a lone CR, or the CR of a CR LF
            lines.emplace_back(start, cr - start);
            start = (cr + 1 != end && cr[1] == '\n') ? cr + 2 : cr + 1;
        } else if (lf) {
            lines.emplace_back(start, lf - start);
            start = lf + 1;
        } else {
            lines.emplace_back(start, end - start);
            start = end;
        }
    }
    s.endsWithBreak = !s.original.empty() && (end[-1] == '\n' || end[-1] == '\r');
    for (std::size_t first = 0; first < lines.size(); first += Store::kBlockLines) {
        const std::size_t last = std::min(lines.size(), first + Store::kBlockLines);
        s.blocks.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(first),
                              lines.begin() + static_cast<std::ptrdiff_t>(last));
    }
    s.count = static_cast<int>(lines.size());
    s.rebuildIndex();
}

TextLines::~TextLines() = default;
TextLines::TextLines(TextLines&&) noexcept = default;
TextLines& TextLines::operator=(TextLines&&) noexcept = default;

int TextLines::count() const {
    return store_->count;
}

std::string_view TextLines::line(int i) const {
    const Store::Place place = store_->locate(i);
    return store_->blocks[place.block][place.offset];
}

std::string TextLines::read(int i) const {
    return std::string(line(i).substr(0, kReadLimit));
}

void TextLines::replace(int i, std::string_view s) {
    store_->at(i) = store_->keep(s);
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
    const Store::Place place = store.locate(i);
    auto& block = store.blocks[place.block];
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
    store.addToBlock(place.block, -1);
    --store.count;
    // Removing the last line leaves the line end before it: the text ends with a break.
    if (i == store.count)
        store.endsWithBreak = store.count > 0;
    store.compactIfSparse();
}

std::string TextLines::text() const {
    std::string out;
    std::size_t size = 0;
    for (const auto& block : store_->blocks)
        for (std::string_view line : block)
            size += line.size() + 2;
    out.reserve(size);
    bool first = true;
    for (const auto& block : store_->blocks) {
        for (std::string_view line : block) {
            if (!first)
                out += "\r\n";
            out += line;
            first = false;
        }
    }
    if (store_->count > 0 && store_->endsWithBreak)
        out += "\r\n";
    return out;
}

} // namespace trackbacks
