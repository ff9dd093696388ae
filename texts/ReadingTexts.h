// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What lintwick-gather says of the pages of a post it read: each page and what its comment
// items were (--verbose), and the note of a reading cut short by the most pages a post may
// have read. Addresses are shown through shownAddress().
//
//   lintwick::pageReadDescription("http://b/p/comment-page-2/", {3, 1, 0, 10})
//   // "read http://b/p/comment-page-2/: 14 comment items: 3 trackbacks, 1 pingback,
//   //  0 pings of either kind, 10 comments"
//   lintwick::classicPageDescription("http://b/p/")
//   // "read http://b/p/: no comment items, so the classic rule"
#pragma once

#include <string>
#include <string_view>

namespace lintwick {

struct ItemKinds {
    int trackbacks = 0;
    int pingbacks = 0;
    int pings = 0; // pings whose kind the theme does not tell
    int comments = 0;
};

std::string pageReadDescription(std::string_view address, const ItemKinds& kinds);
std::string classicPageDescription(std::string_view address);
// "14 entries from 3 pages" (or "1 entry from 1 page").
std::string entriesOfPagesDescription(int entries, int pages);
// The note of a post whose comment pages were more than `most`.
std::string pagesCappedNote(int most);

} // namespace lintwick
