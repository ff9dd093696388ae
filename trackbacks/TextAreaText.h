// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text as the window's text area holds it. The area receives its text as UTF-8 handed over
// zero-terminated, decodes it and splits it into lines; TextLines reads text by the same
// rules, so that both give the same lines, lengths and chunks:
//  - a NUL ends the text handed over (receivedText);
//  - a byte order mark at the very start is dropped;
//  - every byte that does not start a well-formed UTF-8 sequence (a stray continuation
//    byte, C0, C1, F5 to FF, a sequence cut short or overlong, a surrogate, a code point
//    past U+10FFFF) reads as U+FFFD, and the bytes after it are read afresh;
//  - CR LF, CR, LF, U+2029 (paragraph separator), U+FDD0 and U+FDD1 end a line; U+2028,
//    VT, FF, NEL and NUL do not.
//
//   std::string_view markup = trackbacks::receivedText(bytes);       // up to the first NUL
//   if (!trackbacks::readsAsItStands(markup))
//       copy = trackbacks::asTheTextAreaReadsIt(markup);  // "\xC3" -> "\xEF\xBF\xBD"
#pragma once

#include <string>
#include <string_view>

namespace trackbacks {

// The part of text that a receiver of zero-terminated text gets: up to its first NUL.
std::string_view receivedText(std::string_view text);

// True when text reads as it stands: well-formed UTF-8, no byte order mark at its start,
// no line end other than CR and LF.
bool readsAsItStands(std::string_view text);

// The text as the text area reads it, its line ends all CR, LF or CR LF: every ill-formed
// byte becomes U+FFFD, a leading byte order mark goes, and U+2029, U+FDD0 and U+FDD1 each
// become a CR LF of their own (never joined with a CR before or an LF after).
std::string asTheTextAreaReadsIt(std::string_view text);

} // namespace trackbacks
