// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/ReadingTexts.h"

#include "texts/ShownText.h"

namespace lintwick {
namespace {

std::string counted(int count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

} // namespace

std::string pageReadDescription(std::string_view address, const ItemKinds& kinds) {
    const int items = kinds.trackbacks + kinds.pingbacks + kinds.pings + kinds.comments;
    return "read " + shownAddress(address) + ": " +
           counted(items, "comment item", "comment items") + ": " +
           counted(kinds.trackbacks, "trackback", "trackbacks") + ", " +
           counted(kinds.pingbacks, "pingback", "pingbacks") + ", " +
           counted(kinds.pings, "ping of either kind", "pings of either kind") + ", " +
           counted(kinds.comments, "comment", "comments");
}

std::string classicPageDescription(std::string_view address) {
    return "read " + shownAddress(address) + ": no comment items, so the classic rule";
}

std::string entriesOfPagesDescription(int entries, int pages) {
    return counted(entries, "entry", "entries") + " from " + counted(pages, "page", "pages");
}

std::string pagesCappedNote(int most) {
    return "the post has more than " + std::to_string(most) + " comment pages: only the first " +
           std::to_string(most) + " read were gathered";
}

} // namespace lintwick
