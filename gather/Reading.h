// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The readings of a post's trackback entries, by name, for both front ends' --entries, and
// the steps of the default reading, by what they read (for lintwick-gather --verbose).
// Needs no Qt: lintwick-gather's command line reads the names too.
//
//   gather::entryReadingNamed("wordpress")   // EntryReading::WordPress
//   gather::entryReadingNamed("Auto")        // std::nullopt: names are exact
//   gather::stepDescription(gather::ReadingStep::Words)
//   // "step 3, comment items that announce a trackback"
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gather {

// Which entries of a post are its trackbacks.
enum class EntryReading {
    // The default: the first of the four steps (ReadingStep) that applies.
    Auto,
    // The classic rule alone: the lines of the page's classic markup that hold
    // "Trackback from <A href", exactly as the builder reads them.
    Classic,
    // WordPress's comment-type marks alone (steps 1 and 2).
    WordPress
};

// The default reading's steps, in the order they are tried.
enum class ReadingStep {
    Marks = 1,  // WordPress's comment-type marks
    Pings = 2,  // pings marked without their kind: every ping is an entry
    Words = 3,  // comment items that announce a trackback in their own header
    Classic = 4 // no comment items at all: the classic rule
};

// "auto", "classic" or "wordpress"; anything else is no reading.
std::optional<EntryReading> entryReadingNamed(std::string_view name);
std::string_view nameOf(EntryReading reading);
// The names in the order --help gives them, for messages: "auto, classic or wordpress".
inline constexpr std::string_view kEntryReadingNames = "auto, classic or wordpress";

// "step 1, WordPress's comment-type marks", and so on (texts/ReadingTexts.h words them).
std::string stepDescription(ReadingStep step);

} // namespace gather
