// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Text from outside (a page, a server, what the user typed) made safe to show in a message:
// it stays one line, reads as it holds and cannot drive a terminal. Every message of both
// front ends shows outside text through these two functions.
//
//   lintwick::shownText("text/pl\x1b[31main")          // "text/pl\\x1b[31main"
//   lintwick::shownText("a\r\nb\\c")                    // "a\\x0d\\x0ab\\\\c"
//   lintwick::shownAddress("http://me:s3cret@host/p")  // "http://host/p"
#pragma once

#include <string>
#include <string_view>

namespace lintwick {

// `utf8` with each control character (C0, DEL, C1) and each byte that is not UTF-8 written
// as \xhh; the line and paragraph separators and the invisible formatting characters
// (bidirectional controls, zero-width characters, soft hyphen, byte order mark, tags) as
// \uhhhh (\Uhhhhhhhh above U+FFFF); and a backslash as \\, so that every escape is ours.
std::string shownText(std::string_view utf8);

// The address without its user information, otherwise as given (not made safe to print):
// "http://me:s3cret@host/p" gives "http://host/p".
std::string withoutUserInformation(std::string_view address);

// An address as a message shows it: without its user information (a password typed into
// http://user:password@host/ is never repeated), then through shownText().
std::string shownAddress(std::string_view address);

} // namespace lintwick
