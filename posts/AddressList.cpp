// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/AddressList.h"

#include "texts/PostsMessages.h"

namespace posts {

namespace {

// Turns a text into addresses, one per line, skipping blank lines and those that start with #.
// readAddressList() cuts off one line at a time, checks its length, NUL bytes and encoding, and
// only then trims it, so comment lines must pass the checks too. The first bad line throws
// PostsError with its number, and no partial list is returned.
constexpr std::string_view kWhiteSpace = " \t\r\f\v";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

// Whether `text` is well-formed UTF-8: no stray continuation byte, no overlong form, no
// surrogate, nothing above U+10FFFF.
bool isUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t point = 0;
        // C0 and C1 could only start overlong forms, so two-byte leads begin at C2.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // Compares what is left, so a sequence cut off by the end of the line fails before text[i
        // + k] could read past it.
        if (text.size() - i < static_cast<std::size_t>(length))
            return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29, which is 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // E0 80 80 decodes to 0, below 0x800, and is refused as overlong; ED A0 80 decodes to
        // 0xD800, a surrogate.
        const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

} // namespace

std::vector<std::string> readAddressList(std::string_view text, const AddressListBounds& bounds) {
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    std::vector<std::string> addresses;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes all the rest; npos + 1 would wrap to 0 and the loop
        // would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (line.size() > bounds.maxLineBytes)
            throw PostsError(
                lintwick::posts_messages::lineTooLong(lineNumber, bounds.maxLineBytes));
        if (line.find('\0') != std::string_view::npos)
            throw PostsError(lintwick::posts_messages::lineHoldsNul(lineNumber));
        if (!isUtf8(line))
            throw PostsError(lintwick::posts_messages::lineNotUtf8(lineNumber));

        const std::string_view address = trimmed(line);
        if (address.empty() || address.front() == '#')
            continue;
        // Tested before adding, so exactly maxAddresses entries pass; duplicates count, blank and
        // comment lines do not.
        if (addresses.size() >= static_cast<std::size_t>(bounds.maxAddresses))
            throw PostsError(
                lintwick::posts_messages::tooManyListedAddresses(lineNumber, bounds.maxAddresses));
        addresses.emplace_back(address);
    }
    return addresses;
}

} // namespace posts
