// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says besides its captions (which its .ui holds): what assistive tools
// say of the controls and of a gather, the menu items of the source check and of the
// sources' own trackback addresses, the box of the entries the check dropped.
//
//   lintwick::window_texts::foundAddresses(3)   // "The last gather found 3 trackback addresses"
#pragma once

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

} // namespace lintwick::window_texts
