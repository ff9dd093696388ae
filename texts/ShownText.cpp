// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/ShownText.h"

#include "texts/Utf8.h"

#include <cstdio>

namespace lintwick {
namespace {

// Characters that show nothing, or change how the text around them reads.
bool invisible(char32_t c) {
    return c == 0x00AD || c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE0FFF);
}

void appendEscape(std::string& out, const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
}

} // namespace

std::string shownText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8(utf8.substr(i), code);
        if (length == 0) {
            appendEscape(out, "\\x%02x", static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F))
            appendEscape(out, "\\x%02x", unsigned(code));
        else if (invisible(code))
            appendEscape(out, code > 0xFFFF ? "\\U%08x" : "\\u%04x", unsigned(code));
        else if (code == '\\')
            out += "\\\\";
        else
            out.append(utf8.substr(i, length));
        i += length;
    }
    return out;
}

std::string withoutUserInformation(std::string_view address) {
    // scheme://userinfo@host...: the user information ends at the last "@" before the
    // end of the authority (the first of / ? # after "//").
    const std::size_t slashes = address.find("://");
    const std::size_t schemeEnd = address.find_first_of(":/?#");
    if (slashes == std::string_view::npos || slashes != schemeEnd)
        return std::string(address);
    const std::size_t authority = slashes + 3;
    const std::size_t authorityEnd = address.find_first_of("/?#", authority);
    const std::string_view hostPart = address.substr(
        authority,
        authorityEnd == std::string_view::npos ? address.npos : authorityEnd - authority);
    const std::size_t at = hostPart.rfind('@');
    if (at == std::string_view::npos)
        return std::string(address);
    return std::string(address.substr(0, authority)) +
           std::string(address.substr(authority + at + 1));
}

std::string shownAddress(std::string_view address) {
    return shownText(withoutUserInformation(address));
}

} // namespace lintwick
