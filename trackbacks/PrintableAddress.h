// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What an address may hold as itself, so that it is safe to print and to paste: a written
// address never drives a terminal, never reads differently from what it holds, never hides
// a character and never splits where the list's spaces do. The rest is percent-encoded as
// its UTF-8 bytes, upper-case hex (an address's own escapes, "%20" say, stay as they are):
//  - controls: C0, DEL and C1 (U+0000 to U+001F, U+007F to U+009F);
//  - white space: the space, U+00A0 and every other space separator, U+2028 and U+2029;
//  - format characters (general category Cf: the bidirectional controls U+061C, U+200E,
//    U+200F, U+202A to U+202E, U+2066 to U+2069, the zero-width characters U+200B to
//    U+200D and U+2060 to U+2064, U+FEFF, the soft hyphen U+00AD, ...) and the other
//    characters Unicode says are shown as nothing (Default_Ignorable_Code_Point: fillers,
//    variation selectors, tags);
//  - noncharacters (U+FDD0 to U+FDEF, and the last two code points of every plane).
// Every other character stands as itself, outside ASCII too (the IRI rule). A byte that
// starts no well-formed UTF-8 sequence reads as U+FFFD, as the text area reads it.
//
//   std::string out;
//   trackbacks::appendPrintable(out, "http://x/a b\x1B]0;t\x07");  // + http://x/a%20b%1B]0;t%07
//   trackbacks::appendPrintable(out, "/\u202Egpj.exe");            // + /%E2%80%AEgpj.exe
//   trackbacks::appendPrintable(out, "/caf\u00E9");                // + /caf\u00E9 as it stands
#pragma once

#include <string>
#include <string_view>

namespace trackbacks {

// Whether the code point is percent-encoded in an address (the classes above).
bool isEncodedInAddress(char32_t c);

// Appends `text` to `out`, each character of the classes above percent-encoded, each
// ill-formed byte as U+FFFD. Text with nothing to encode is appended in one piece.
void appendPrintable(std::string& out, std::string_view text);

} // namespace trackbacks
