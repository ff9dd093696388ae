// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which comment pages of a post a gather reads: each shape of paged comments a post may
// have (links of every kind, none at all, loops, too many), played against a model of the
// post's pages; the pages read, in the order read, and whether the cap cut the reading.
#include "gather/CommentPagePlan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using gather::CommentPagePlan;
using gather::PageNumbers;

// One page of the model: its items and what it says of the others.
struct ModelPage {
    std::set<int> items;
    PageNumbers links;
};

struct Case {
    std::string name;
    int typed;                      // the number the typed address names
    std::map<int, ModelPage> pages; // 0: the default page; a page not here fails to load
    std::vector<int> read;          // the pages read after the typed one, in order
    bool capped = false;
    bool failsGather = false; // a linked page failed: the gather fails with it
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::set<int> range(int from, int to) {
    std::set<int> items;
    for (int i = from; i <= to; ++i)
        items.insert(i);
    return items;
}

// Posts of `count` pages of ten items, each page naming `named(page)`; the default page is
// the oldest (1) or the newest (count), and shows its number when `shows`.
std::map<int, ModelPage> post(int count, bool newest, auto named, bool shows = false,
                              int responses = -1) {
    std::map<int, ModelPage> pages;
    for (int n = 1; n <= count; ++n)
        pages[n] = {range(n * 10, n * 10 + 9), {named(n), n, responses}};
    ModelPage first = pages[newest ? count : 1];
    if (!shows)
        first.links.current = 0;
    pages[0] = first;
    return pages;
}

std::vector<int> upTo(int from, int to) {
    std::vector<int> numbers;
    for (int i = from; i <= to; ++i)
        numbers.push_back(i);
    return numbers;
}

class CommentPages : public ::testing::TestWithParam<Case> {};

TEST_P(CommentPages, AreReadOnceEachAsTheirLinksAndCountsSay) {
    const Case& c = GetParam();
    const ModelPage& typed = c.pages.at(c.typed);
    std::set<int> seen = typed.items;
    CommentPagePlan plan(c.typed, typed.links, int(typed.items.size()));
    std::vector<int> read;
    bool failedGather = false;
    for (int loads = 0; loads < 1000; ++loads) {
        const std::optional<int> next = plan.next();
        if (!next)
            break;
        read.push_back(*next);
        const auto page = c.pages.find(*next);
        if (page == c.pages.end()) {
            if (!plan.failed(*next)) {
                failedGather = true;
                break;
            }
            continue;
        }
        int unseen = 0;
        for (const int item : page->second.items)
            unseen += seen.insert(item).second ? 1 : 0;
        plan.read(*next, page->second.links, unseen);
    }
    EXPECT_EQ(read, c.read);
    EXPECT_EQ(plan.capped(), c.capped);
    EXPECT_EQ(failedGather, c.failsGather);
}

// Older/Newer links: each page names its neighbours; the default page is named without a
// number, so no page names it.
auto olderNewer(int count, bool newest) {
    return [count, newest](int n) {
        std::vector<int> named;
        if (n > 1)
            named.push_back(n - 1);
        if (n < count)
            named.push_back(n + 1);
        std::erase(named, newest ? count : 1);
        return named;
    };
}
// Page numbers: every page names every other (page 1 too, as paginate_comments_links does).
auto numbered(int count) {
    return [count](int n) {
        std::vector<int> named = upTo(1, count);
        std::erase(named, n);
        return named;
    };
}
auto none = [](int) { return std::vector<int>{}; };

INSTANTIATE_TEST_SUITE_P(
    Shapes, CommentPages,
    ::testing::Values(
        Case{"UnpagedPostCostsNoLoad", 0, {{0, {range(1, 12), {{}, 0, 12}}}}, {}},
        Case{"OlderNewerOldestFirst", 0, post(7, false, olderNewer(7, false)), upTo(2, 7)},
        Case{"OlderNewerNewestFirst", 0, post(7, true, olderNewer(7, true)), {6, 5, 4, 3, 2, 1}},
        Case{"NumbersOldestFirst", 0, post(7, false, numbered(7), true), upTo(2, 7)},
        Case{"NumbersNewestFirst", 0, post(7, true, numbered(7), true), upTo(1, 6)},
        // A numbered page typed: its neighbours, theirs, and the post's own address.
        Case{"TypedThirdPageOlderNewer", 3, post(5, false, olderNewer(5, false)), {2, 4, 5, 0}},
        Case{"PagesThatLinkInALoop",
             0,
             {{0, {range(1, 5), {{2}, 0, -1}}},
              {2, {range(6, 9), {{3}, 2, -1}}},
              {3, {range(10, 12), {{2, 1}, 3, -1}}},
              {1, {range(1, 5), {{2, 3}, 1, -1}}}},
             {2, 3, 1}},
        Case{"APageThatClaims500Pages", 0, post(500, false, numbered(500), true), upTo(2, 100),
             true},
        // No link names another page, but the page shows its number: the neighbours are
        // tried, each way until a page brings nothing new.
        Case{"ShownNumberNoLinks", 3, post(5, false, none), {0, 2, 1, 4, 5, 6}},
        // Nothing names a number, but the heading counts more responses than the page
        // shows: pages from 1 until one after page 1 brings nothing new.
        Case{"CountedNewestFirst", 0, post(4, true, none, false, 40), {1, 2, 3, 4}},
        Case{"CountedOldestFirst", 0, post(4, false, none, false, 40), {1, 2, 3, 4, 5}},
        Case{"CountNoMoreThanShown", 0, post(1, false, none, false, 10), {}},
        // A guess that does not load ends its way; a named page that does not load fails
        // the gather.
        Case{"GuessThatFails",
             2,
             {{2, {range(1, 3), {{}, 2, -1}}},
              {1, {range(4, 5), {{}, 1, -1}}},
              {0, {range(4, 5), {{}, 0, -1}}}},
             {0, 1, 3}},
        Case{"NamedPageThatFails",
             0,
             {{0, {range(1, 3), {{2, 3}, 1, -1}}}, {2, {range(4, 5), {{}, 2, -1}}}},
             {2, 3},
             false,
             true}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
