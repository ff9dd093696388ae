// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/CommentPagePlan.h"

namespace gather {

CommentPagePlan::CommentPagePlan(int typedNumber, const PageNumbers& typed, int items) {
    done_.insert(typedNumber);
    if (typed.current > 0)
        done_.insert(typed.current); // the same page, under its number
    // The post's address without a number is a page of its own (the newest or the oldest).
    defaultWanted_ = typedNumber != kDefaultPage;
    learn(typed);
    if (linked_)
        return;
    const int shown = typed.current > 0 ? typed.current : typedNumber;
    if (shown > 0) {
        down_ = shown - 1;
        up_ = shown + 1;
    } else if (typed.responses > items) {
        counting_ = 1;
    }
}

void CommentPagePlan::learn(const PageNumbers& links) {
    for (const int number : links.numbers) {
        if (number <= 0)
            continue;
        linked_ = true;
        if (!done_.contains(number))
            named_.insert(number);
    }
}

bool CommentPagePlan::take(int page) {
    if (done_.contains(page))
        return false;
    if (pages_ >= kMostPages) {
        capped_ = true;
        return false;
    }
    done_.insert(page);
    ++pages_;
    return true;
}

std::optional<int> CommentPagePlan::next() {
    while (!named_.empty()) {
        const int page = *named_.begin();
        named_.erase(named_.begin());
        if (take(page))
            return page;
        if (capped_)
            return std::nullopt;
    }
    if (defaultWanted_) {
        defaultWanted_ = false;
        if (take(kDefaultPage))
            return kDefaultPage;
    }
    // The guesses: each way (or the count from 1) goes on while its pages bring new items.
    for (int* guess : {&down_, &up_, &counting_}) {
        while (*guess > 0) {
            const int page = *guess;
            if (take(page)) {
                guessed_.insert(page);
                return page;
            }
            if (capped_)
                return std::nullopt;
            // Read already (through a link): the way goes on past it.
            *guess = guess == &down_ ? page - 1 : page + 1;
        }
    }
    return std::nullopt;
}

void CommentPagePlan::read(int page, const PageNumbers& links, int unseenItems) {
    learn(links);
    if (!guessed_.contains(page))
        return;
    const bool goesOn = unseenItems > 0;
    if (page == down_)
        down_ = goesOn ? page - 1 : 0;
    else if (page == up_)
        up_ = goesOn ? page + 1 : 0;
    else if (page == counting_)
        counting_ = goesOn || page == 1 ? page + 1 : 0; // page 1 may be the default page
}

bool CommentPagePlan::failed(int page) {
    if (!guessed_.contains(page))
        return false;
    if (page == down_)
        down_ = 0;
    else if (page == up_)
        up_ = 0;
    else if (page == counting_)
        counting_ = 0;
    return true;
}

} // namespace gather
