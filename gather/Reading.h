// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The readings of a post's trackback entries, by name, for both front ends' --entries, and
// what a gather reports of each page it read and of each entry its source check dropped.
// Needs no Qt: lintwick-gather's command line reads the names too.
//
//   gather::entryReadingNamed("wordpress")   // EntryReading::WordPress
//   gather::entryReadingNamed("Auto")        // std::nullopt: names are exact
#pragma once

#include "texts/ReadingTexts.h"

#include <optional>
#include <string>
#include <string_view>

namespace gather {

// Which entries of a post are its trackbacks.
enum class EntryReading {
    // The default: each comment item judged on its own evidence (its type class, its
    // header's words, a list announced as pings), on every comment page of the post; a
    // page without comment items by the classic rule.
    Auto,
    // The classic rule alone: the lines of the page's classic markup that hold
    // "Trackback from <A href", exactly as the builder reads them.
    Classic,
    // WordPress's comment-type marks alone, on every comment page of the post.
    WordPress
};

// "auto", "classic" or "wordpress"; anything else is no reading.
std::optional<EntryReading> entryReadingNamed(std::string_view name);
std::string_view nameOf(EntryReading reading);
// The names in the order --help gives them, for messages: "auto, classic or wordpress".
inline constexpr std::string_view kEntryReadingNames = "auto, classic or wordpress";

// One page of the post, as it was read: its address as loaded, and what its comment items
// were (items seen on an earlier page too), or that it had none and the classic rule read it.
struct PageRead {
    std::string address;
    bool classic = false;
    lintwick::ItemKinds kinds;
};

// An entry that verification dropped: its source as the page gives it and why, both safe
// to print as part of one line.
struct DroppedEntry {
    std::string source;
    std::string reason;
};

} // namespace gather
