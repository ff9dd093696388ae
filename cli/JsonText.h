// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// JSON strings for --json, without Qt: text from outside (a page, a server, what the user
// typed) written as a JSON string that every parser reads back as the same characters and
// that cannot drive a terminal.
//
//   cli::jsonString("say \"hi\"\n")     // "\"say \\\"hi\\\"\\u000a\""
//   cli::jsonString("caf\xc3\xa9")      // "\"café\"" (UTF-8 kept as it is)
//   cli::jsonString("\xff")             // "\"\xef\xbf\xbd\"" (U+FFFD)
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// `text` quoted: `"` and `\` escaped, every control character (C0, DEL and C1) and the line
// and paragraph separators U+2028 and U+2029 as \uXXXX, each byte that is not valid UTF-8
// as U+FFFD; everything else as it is.
std::string jsonString(std::string_view text);

// A JSON array of strings: ["a","b"].
std::string jsonArray(const std::vector<std::string>& texts);

} // namespace cli
