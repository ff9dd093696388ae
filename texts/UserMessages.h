// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts that Lintwick shows its users, shared by the window and the command-line tool.
// Free of Qt, so any front end can include it.
//
// Example:
//   std::string text = lintwick::errorBoxText("Page not found"); // "Page not found."
//   std::string same = lintwick::errorBoxText(lintwick::kGatherFailedMessage); // unchanged
#pragma once

#include "texts/ShownText.h"

#include <string>
#include <string_view>

namespace lintwick {

// The application's title: the caption of every error box.
inline constexpr char kApplicationTitle[] = "Marrowfen's WordPress Lintwick";

// The message of a gather that obtained the page but failed while turning it into lines.
inline constexpr char kGatherFailedMessage[] =
    "An exception was raised.  Probably the LOAD_DELAY constant is too low for this machine.  "
    "Try clicking the button again and it should work.";

// The text an error box shows for a message: the message itself, with a full stop added
// when its last character sorts after "." (so "404", "Not found" and "Why?" gain one,
// while "Done.", "Stop!" and "(none)" stay as they are). Bytes compare unsigned, so a message
// ending in a character outside ASCII gains one too. An empty message stays empty.
inline std::string errorBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

// The messages of a load that gave no page to gather, naming the address as every message
// shows one (shownAddress: without user information, escaped).
//
//   lintwick::cancelledLoadMessage("http://me:pw@host/p\x1b")
//   // "The load of http://host/p\\x1b was cancelled."
inline std::string noDocumentMessage(std::string_view address) {
    return "No document was loaded from " + shownAddress(address) + ".";
}
inline std::string cancelledLoadMessage(std::string_view address) {
    return "The load of " + shownAddress(address) + " was cancelled.";
}

} // namespace lintwick
