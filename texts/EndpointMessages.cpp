// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/EndpointMessages.h"

#include "texts/ShownText.h"

namespace lintwick::endpoint_messages {

// Supplies the reasons for falling back to the address rule's trackback address. Each reason is a
// lower-case clause about "it", the source, without a full stop, so that ruleAddressNote() can
// place it after "since". A new reason has to keep that form or the combined line will not read as
// a sentence.
std::string pageNotRead(std::string_view why) {
    return "its page was not read (" + std::string(why) + ")";
}

std::string nothingAdvertised() {
    return "it advertises no trackback address and is not a WordPress post with a plain "
           "permalink";
}

std::string advertisedForOtherPages() {
    return "it advertises trackback addresses for other pages only";
}

std::string advertisedNotValid() {
    return "the trackback address it advertises is not a valid address";
}

std::string advertisedNotWeb() {
    return "the trackback address it advertises is not an http or https address";
}

std::string advertisedHoldsControls() {
    return "the trackback address it advertises holds control characters or undecodable bytes";
}

std::string advertisedOnAnotherHost(std::string_view host) {
    // The complete line goes through shownText(), not just the host, so the fixed words and the
    // host are treated alike.
    return shownText("it advertises a trackback address on another host (" + std::string(host) +
                     ")");
}

// The wording means strictly longer: with a limit of 500, an address of 500 bytes does not fit
// this message.
std::string advertisedTooLong(std::size_t limit) {
    return "the trackback address it advertises is longer than " + std::to_string(limit) + " bytes";
}

std::string plainPermalinkNotWordPress() {
    return "it advertises no trackback address, and its plain permalink is not on a page "
           "that shows it is WordPress";
}

// Both parts are joined unchanged, so they must already be fit to show.
std::string ruleAddressNote(std::string_view source, std::string_view reason) {
    return std::string(source) + ": the address rule's trackback address, since " +
           std::string(reason);
}

} // namespace lintwick::endpoint_messages
