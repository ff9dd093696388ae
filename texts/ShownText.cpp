// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/ShownText.h"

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

// The code point of the UTF-8 sequence at the start of `text` and its length, or a length
// of 0 when it is not one (a stray byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t decode(std::string_view text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string shownText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = 0;
        const std::size_t length = decode(utf8.substr(i), code);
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

std::string shownAddress(std::string_view address) {
    // scheme://userinfo@host...: the user information ends at the last "@" before the
    // end of the authority (the first of / ? # after "//").
    std::string_view kept = address;
    std::string withoutUser;
    const std::size_t slashes = address.find("://");
    const std::size_t schemeEnd = address.find_first_of(":/?#");
    if (slashes != std::string_view::npos && slashes == schemeEnd) {
        const std::size_t authority = slashes + 3;
        const std::size_t authorityEnd = address.find_first_of("/?#", authority);
        const std::string_view hostPart = address.substr(
            authority, authorityEnd == std::string_view::npos ? address.npos
                                                              : authorityEnd - authority);
        if (const std::size_t at = hostPart.rfind('@'); at != std::string_view::npos) {
            withoutUser = std::string(address.substr(0, authority));
            withoutUser += address.substr(authority + at + 1);
            kept = withoutUser;
        }
    }
    return shownText(kept);
}

} // namespace lintwick
