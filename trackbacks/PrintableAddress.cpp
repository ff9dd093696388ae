// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trackbacks/PrintableAddress.h"

#include "texts/Utf8.h"

#include "trackbacks/TextAreaText.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trackbacks {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Cc, Cf, Zs, Zl, Zp, Default_Ignorable_Code_Point and the noncharacters U+FDD0 to U+FDEF,
// merged (Unicode 15.1), ascending. The noncharacters that end every plane are left to
// isPlaneEnd.
constexpr std::array kEncoded{
    Range{0x0000, 0x0020},   Range{0x007F, 0x00A0},   Range{0x00AD, 0x00AD},
    Range{0x034F, 0x034F},   Range{0x0600, 0x0605},   Range{0x061C, 0x061C},
    Range{0x06DD, 0x06DD},   Range{0x070F, 0x070F},   Range{0x0890, 0x0891},
    Range{0x08E2, 0x08E2},   Range{0x115F, 0x1160},   Range{0x1680, 0x1680},
    Range{0x17B4, 0x17B5},   Range{0x180B, 0x180F},   Range{0x2000, 0x200F},
    Range{0x2028, 0x202F},   Range{0x205F, 0x206F},   Range{0x3000, 0x3000},
    Range{0x3164, 0x3164},   Range{0xFDD0, 0xFDEF},   Range{0xFE00, 0xFE0F},
    Range{0xFEFF, 0xFEFF},   Range{0xFFA0, 0xFFA0},   Range{0xFFF0, 0xFFFB},
    Range{0x110BD, 0x110BD}, Range{0x110CD, 0x110CD}, Range{0x13430, 0x1343F},
    Range{0x1BCA0, 0x1BCA3}, Range{0x1D173, 0x1D17A}, Range{0xE0000, 0xE0FFF},
};

// A set of small numbers as bits.
template <std::size_t N> struct Bits {
    std::array<std::uint64_t, N / 64> words{};
    constexpr void set(char32_t n) { words[n / 64] |= std::uint64_t{1} << (n % 64); }
    constexpr bool test(char32_t n) const { return (words[n / 64] >> (n % 64) & 1) != 0; }
};

// The code points below U+0800 (one and two UTF-8 bytes) in kEncoded, one by one.
constexpr char32_t kTwoByteEnd = 0x800;
constexpr Bits<kTwoByteEnd> kEncodedBelowTwoByteEnd = [] {
    Bits<kTwoByteEnd> bits;
    for (const Range& r : kEncoded)
        for (char32_t c = r.first; c <= r.last && c < kTwoByteEnd; ++c)
            bits.set(c);
    return bits;
}();

// The blocks of 256 code points of the first plane that hold any of kEncoded or of its
// noncharacters (U+FFFE and U+FFFF, in block FF): most letters are decided by this alone.
constexpr Bits<256> kBlocksWithEncoded = [] {
    Bits<256> blocks;
    for (const Range& r : kEncoded)
        for (char32_t block = r.first >> 8; block <= (r.last >> 8) && block < 0x100; ++block)
            blocks.set(block);
    blocks.set(0xFF);
    return blocks;
}();

// U+FFFE, U+FFFF, U+1FFFE, ... U+10FFFF: noncharacters.
bool isPlaneEnd(char32_t c) {
    return (c & 0xFFFEu) == 0xFFFEu;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Where the first byte that may need encoding stands at or after `from`, or text.size():
// a control, the space, DEL, or a byte outside ASCII (compared as signed bytes, those are
// the ones below 0x21, with DEL).
std::size_t skipPrintableAscii(std::string_view text, std::size_t from) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i firstPrintable = _mm_set1_epi8(0x21);
    const __m128i del = _mm_set1_epi8(0x7F);
    while (i + 16 <= text.size()) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i stop =
            _mm_or_si128(_mm_cmplt_epi8(chunk, firstPrintable), _mm_cmpeq_epi8(chunk, del));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stop));
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        i += 16;
    }
#endif
    while (i < text.size() && p[i] > 0x20 && p[i] < 0x7F)
        ++i;
    return i;
}

// The code point of a well-formed sequence of `length` bytes.
char32_t codePoint(std::string_view sequence, std::size_t length) {
    const auto* p = reinterpret_cast<const unsigned char*>(sequence.data());
    if (length == 1)
        return p[0];
    char32_t c = p[0] & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (p[k] & 0x3Fu);
    return c;
}

void appendPercentEncoded(std::string& out, std::string_view bytes) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        out += '%';
        out += kHex[b >> 4];
        out += kHex[b & 0x0F];
    }
}

} // namespace

bool isEncodedInAddress(char32_t c) {
    if (c < kTwoByteEnd)
        return kEncodedBelowTwoByteEnd.test(c);
    if (c < 0x10000 && !kBlocksWithEncoded.test(c >> 8))
        return false;
    if (isPlaneEnd(c))
        return true;
    const auto after = std::upper_bound(kEncoded.begin(), kEncoded.end(), c,
                                        [](char32_t v, const Range& r) { return v < r.first; });
    return after != kEncoded.begin() && c <= std::prev(after)->last;
}

void appendPrintable(std::string& out, std::string_view text) {
    std::size_t kept = 0; // text before this is in out
    std::size_t i = 0;
    while ((i = skipPrintableAscii(text, i)) < text.size()) {
        const std::string_view rest = text.substr(i);
        const std::size_t length = lintwick::utf8SequenceLength(rest);
        if (length != 0 && !isEncodedInAddress(codePoint(rest, length))) {
            i += length; // printable: it goes with the run it stands in
            continue;
        }
        out.append(text.substr(kept, i - kept));
        if (length == 0) {
            out.append(kReplacement);
            ++i; // the next byte is read afresh
        } else {
            appendPercentEncoded(out, rest.substr(0, length));
            i += length;
        }
        kept = i;
    }
    out.append(text.substr(kept));
}

} // namespace trackbacks
