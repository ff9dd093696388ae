// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/AddressList.h"

#include "texts/PostsMessages.h"
#include "texts/Utf8.h"

namespace posts {

namespace {

// Cuts a list's text into lines, checks each one and gives copies of the addresses left after
// trimming. Counts of lines and addresses go on from the position the caller passes, so a list can
// be read in parts. Each part but the last has to stop at a line end, or one line would be counted
// as two.
constexpr std::string_view kWhiteSpace = " \t\r\f\v";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

} // namespace

std::vector<std::string> readAddressList(std::string_view text, const AddressListBounds& bounds,
                                         ListPosition* position) {
    ListPosition start;
    ListPosition& at = position ? *position : start;
    if (at.lines == 0 && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    std::vector<std::string> addresses;
    std::size_t& lineNumber = at.lines;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        // The checks see the line before trimming, so a comment or a blank line that breaks a rule
        // is refused too.
        if (line.size() > bounds.maxLineBytes)
            throw PostsError(
                lintwick::posts_messages::lineTooLong(lineNumber, bounds.maxLineBytes));
        if (line.find('\0') != std::string_view::npos)
            throw PostsError(lintwick::posts_messages::lineHoldsNul(lineNumber));
        if (!lintwick::isUtf8(line))
            throw PostsError(lintwick::posts_messages::lineNotUtf8(lineNumber));

        const std::string_view address = trimmed(line);
        if (address.empty() || address.front() == '#')
            continue;
        // at.addresses stays at the earlier parts' total until the loop ends, so this part's own
        // are added. With 49,999 before it and a bound of 50,000, the first address here is taken
        // and the second throws.
        if (at.addresses + addresses.size() >= static_cast<std::size_t>(bounds.maxAddresses))
            throw PostsError(
                lintwick::posts_messages::tooManyListedAddresses(lineNumber, bounds.maxAddresses));
        addresses.emplace_back(address);
    }
    at.addresses += addresses.size();
    return addresses;
}

} // namespace posts
