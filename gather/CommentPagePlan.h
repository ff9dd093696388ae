// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which comment pages of a post to read, one after another, when WordPress breaks the
// post's comments into pages. Needs no Qt.
//  - The pages the read pages' links name (Older/Newer, page numbers, comment permalinks)
//    are read, and those their links name in turn, smallest number first.
//  - The post's address without a number is one of its pages too (the default one): read
//    when the typed address names a number.
//  - A page that shows its number K but names no other page: K - 1, K - 2, ... and K + 1,
//    K + 2, ... are tried, each way until a page brings no comment item not seen before.
//  - A page that shows no number, names none, and says it holds more responses than it
//    shows: pages 1, 2, ... are tried until a page after page 1 brings nothing unseen.
// At most kMostPages pages in all, the typed one included.
//
//   gather::CommentPagePlan plan(0, {.numbers = {2, 3}}, 10);   // the default page, read
//   while (const std::optional<int> page = plan.next()) {
//       ...load *page (0: the default page), read it...
//       plan.read(*page, links, unseenItems);
//   }
#pragma once

#include <optional>
#include <set>
#include <vector>

namespace gather {

// What a read page says of the post's comment pages.
struct PageNumbers {
    std::vector<int> numbers; // the numbers its links to the same post name
    int current = 0;          // the number it shows for itself, 0 for none
    int responses = -1;       // the count of its comments heading, -1 for none
};

class CommentPagePlan {
public:
    static constexpr int kMostPages = 100;
    static constexpr int kDefaultPage = 0;

    // typedNumber: the number the typed (loaded) address names, kDefaultPage for none;
    // items: how many comment items the typed page held.
    CommentPagePlan(int typedNumber, const PageNumbers& typed, int items);

    // The next page to read (a number, or kDefaultPage), or nothing when every page is read.
    std::optional<int> next();
    // What the page next() gave held: its links, and how many of its comment items no page
    // read before it held.
    void read(int page, const PageNumbers& links, int unseenItems);
    // The page next() gave could not be read. True when that ends the guessing only (it was
    // a guess, not a page a link names); false when the gather fails with it.
    bool failed(int page);
    // Whether kMostPages cut the reading short.
    bool capped() const { return capped_; }

private:
    enum class Way { Down = -1, Up = 1 };
    void learn(const PageNumbers& links);
    bool take(int page);

    std::set<int> named_;   // named by a link, not read yet
    std::set<int> done_;    // read, or given by next() (numbers; kDefaultPage too)
    std::set<int> guessed_; // pages next() gave without a link naming them
    bool defaultWanted_ = false;
    bool linked_ = false; // some read page names another
    // Neighbours of a numbered page that names no other.
    int down_ = 0, up_ = 0; // the next guesses each way, 0 when that way is over
    // Counting from 1 (a page that says it holds more responses than it shows).
    int counting_ = 0; // the next guess, 0 when not counting
    int pages_ = 1;    // read or under way, the typed page included
    bool capped_ = false;
};

} // namespace gather
