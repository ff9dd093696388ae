// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/JsonText.h"

#include "texts/Utf8.h"

#include <cstdio>

namespace cli {

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = lintwick::decodeUtf8(text.substr(i), code);
        // Length zero means no valid sequence starts here. Skipping a single byte lets decoding
        // resume at the next one, so valid text after a bad byte is kept.
        if (length == 0) {
            out += "\xef\xbf\xbd"; // U+FFFD for the byte
            ++i;
            continue;
        }
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == 0x2028 || code == 0x2029) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(code));
            out += escape;
        } else if (code == '"' || code == '\\') {
            out += '\\';
            // Both characters are ASCII, so the cast loses nothing.
            out += static_cast<char>(code);
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    out += '"';
    return out;
}

std::string jsonArray(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ',';
        out += jsonString(texts[i]);
    }
    out += ']';
    return out;
}

} // namespace cli
