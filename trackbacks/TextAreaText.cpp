// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "trackbacks/TextAreaText.h"

#include "texts/Utf8.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace trackbacks {
namespace {

// Tells whether text already reads as the text area would read it, and builds a converted copy
// when it does not. Both passes jump over ASCII runs with skipAscii and decode only from bytes of
// 0x80 up, so CR and LF go through untouched. Their tests must stay in step: a case that only the
// converter knew would be reported as needing no conversion. Neither stops at a NUL; receivedText
// makes that cut.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// U+2029, U+FDD0 or U+FDD1: the line ends outside ASCII, each three bytes long.
bool isWideLineEnd(std::string_view sequence) {
    return sequence == "\xE2\x80\xA9" || sequence == "\xEF\xB7\x90" || sequence == "\xEF\xB7\x91";
}

// Where the first byte outside ASCII stands at or after from, or text.size().
std::size_t skipAscii(std::string_view text, std::size_t from) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = from;
#if defined(__SSE2__)
    while (i + 16 <= text.size()) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // The mask takes the top bit of each byte, so its lowest set bit marks the first byte
        // outside ASCII: a mask of 0x0008 gives i + 3.
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(chunk));
        if (mask != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(mask));
        i += 16;
    }
#endif
    while (i < text.size() && p[i] < 0x80)
        ++i;
    return i;
}

} // namespace

std::string_view receivedText(std::string_view text) {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    return nul ? text.substr(0,
                             static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()))
               : text;
}

bool readsAsItStands(std::string_view text) {
    if (text.starts_with(kByteOrderMark))
        return false;
    for (std::size_t i = skipAscii(text, 0); i < text.size(); i = skipAscii(text, i)) {
        const std::size_t length = lintwick::utf8SequenceLength(text.substr(i));
        if (length == 0 || (length == 3 && isWideLineEnd(text.substr(i, 3))))
            return false;
        i += length;
    }
    return true;
}

std::string asTheTextAreaReadsIt(std::string_view text) {
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::string out;
    // An ill-formed byte grows from one byte to three, so 800 bytes reserve 900, room for 50 of
    // them; with more, the string reallocates.
    out.reserve(text.size() + text.size() / 8);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t ascii = skipAscii(text, i);
        out.append(text.substr(i, ascii - i));
        i = ascii;
        if (i == text.size())
            break;
        const std::size_t length = lintwick::utf8SequenceLength(text.substr(i));
        if (length == 0) {
            // Each bad byte gets its own U+FFFD: E2 80 41 becomes two of them and then "A".
            out.append(kReplacement);
            ++i; // the next byte is read afresh
        } else if (length == 3 && isWideLineEnd(text.substr(i, 3))) {
            out.append("\r\n");
            i += 3;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace trackbacks
