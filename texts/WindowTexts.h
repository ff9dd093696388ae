// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says besides its captions (which its .ui holds): what assistive tools
// say of the controls and of a gather, the menu items of the source check and of the
// sources' own trackback addresses, the box of the entries the check dropped, what a
// screen reader says of a gather where the focus is, the box of a post with too many
// comment pages.
//
//   lintwick::window_texts::foundAddresses(3)   // "The last gather found 3 trackback addresses"
//   lintwick::window_texts::gatheredLines(3, 2) // "3 addresses in 2 lines"
#pragma once

#include "texts/ReadingTexts.h"

#include <cctype>
#include <string>

namespace lintwick::window_texts {

inline constexpr char kAddressName[] = "Address";
inline constexpr char kAddressDescription[] =
    "The address of the blog post page to gather trackbacks from";
inline constexpr char kButtonDescription[] =
    "Loads the page at the address and puts its trackback addresses into the text area";
inline constexpr char kMemoName[] = "Trackback addresses";
inline constexpr char kMemoDescription[] =
    "After a gather, the trackback addresses of the page, in lines ready to copy";
inline constexpr char kGatheringDescription[] =
    "Gathering: loading the page at the address and reading its trackback addresses";
inline constexpr char kCheckingDescription[] =
    "Gathering: checking that the source of each trackback links back to the post";
inline constexpr char kReadingSourcesDescription[] =
    "Gathering: reading the source of each trackback for the trackback address it gives";
// The text area's context menu item of the source check.
inline constexpr char kSourceCheckItem[] = "Keep only trackbacks whose source links back";
// The item beside it: each source's page read for the address it takes trackbacks at.
inline constexpr char kEndpointsItem[] = "Use each source's own trackback address";
inline constexpr char kDroppedListName[] = "Dropped trackbacks";
// The error box's text for a failure that carries no message.
inline constexpr char kUnknownFailure[] = "An unknown failure occurred";

// The text area's description once a gather has put its result there.
inline std::string foundAddresses(int addresses) {
    if (addresses == 0)
        return "The last gather found no trackback address";
    if (addresses == 1)
        return "The last gather found 1 trackback address";
    return "The last gather found " + std::to_string(addresses) + " trackback addresses";
}

// The first line of the box of the entries the source check dropped.
inline std::string droppedEntriesSummary(int dropped, int entries) {
    return "The source check dropped " + std::to_string(dropped) + " of " +
           std::to_string(entries) + (entries == 1 ? " trackback" : " trackbacks") +
           ", whose source does not link back to the post or could not be checked:";
}

// What a screen reader says where the focus is: a gather starts, it ends with lines or with
// none, it was stopped (Esc, or the window closed).
inline constexpr char kGatherStartedAnnouncement[] = "gathering";
inline constexpr char kNoAddressesAnnouncement[] = "no trackback addresses on this page";
inline constexpr char kStoppedAnnouncement[] = "stopped";
inline std::string gatheredLines(int addresses, int lines) {
    return std::to_string(addresses) + (addresses == 1 ? " address in " : " addresses in ") +
           std::to_string(lines) + (lines == 1 ? " line" : " lines");
}

// The box after a gather of a post with more comment pages than a gather reads: the note
// lintwick-gather writes, as a sentence.
inline std::string pagesCappedBoxText(int most) {
    std::string text = pagesCappedNote(most);
    if (!text.empty())
        text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text + '.';
}

// The error box when the window's engine module cannot be had: not found beside the program
// or in its library folder, or found and not loaded (the loader's reason follows).
inline std::string engineModuleMissing(const std::string& module) {
    return "Cannot find the page engine module " + module + ".";
}
inline std::string engineModuleNotLoaded(const std::string& reason) {
    return "Cannot load the page engine: " + reason;
}

} // namespace lintwick::window_texts
