// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8, read one code point at a time, strictly: the one decoder of the project. What
// shownText() escapes, what lintwick-gather's JSON replaces and what the text area reads as
// U+FFFD is every byte that does not start a valid sequence; an address list must be
// well-formed throughout.
//
//   char32_t code = 0;
//   lintwick::decodeUtf8("\xc3\xa9t\xc3\xa9", code)   // 2, code == U+00E9
//   lintwick::decodeUtf8("\xc0\xaf", code)             // 0: an overlong form
//   lintwick::isUtf8("caf\xc3\xa9")                     // true
#pragma once

#include <cstddef>
#include <string_view>

namespace lintwick {

// The code point of the UTF-8 sequence at the start of `text` (not empty) and its length,
// or a length of 0 when it is not one (a stray byte, an overlong form, a surrogate, past
// U+10FFFF, a sequence cut short).
std::size_t decodeUtf8(std::string_view text, char32_t& code);

// The same length alone.
inline std::size_t utf8SequenceLength(std::string_view text) {
    char32_t code = 0;
    return decodeUtf8(text, code);
}

// Whether all of `text` is well-formed UTF-8.
bool isUtf8(std::string_view text);

} // namespace lintwick
