// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Why a source keeps the trackback address the address rule makes (its link, "/",
// "trackback/") instead of one it advertises or one WordPress gives itself: one reason line
// each. Outside text (a host name) is shown through shownText().
//
//   lintwick::endpoint_messages::pageNotRead("HTTP status 404")
//   // "its page was not read (HTTP status 404)"
//   lintwick::endpoint_messages::advertisedOnAnotherHost("evil.example")
//   // "it advertises a trackback address on another host (evil.example)"
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lintwick::endpoint_messages {

// why: the reason the fetch or the reading of the page failed, as the source check words it
// (source_messages: one line, its outside text shown already).
std::string pageNotRead(std::string_view why);
// Nothing advertised for the page, and not known otherwise.
std::string nothingAdvertised();
// Trackback addresses advertised, none of them for the page's own address.
std::string advertisedForOtherPages();
// The address advertised for the page is not taken.
std::string advertisedNotValid();
std::string advertisedNotWeb();
std::string advertisedHoldsControls();
std::string advertisedOnAnotherHost(std::string_view host);
std::string advertisedTooLong(std::size_t limit);
// A plain permalink (?p=N) on a page that does not show it is WordPress.
std::string plainPermalinkNotWordPress();

// What -v says of a source that keeps the address rule's address: the source and the
// reason, both safe to print already.
//   ruleAddressNote("http://a.example/p", pageNotRead("HTTP status 404"))
//   // "http://a.example/p: the address rule's trackback address, since its page was not
//   //  read (HTTP status 404)"
std::string ruleAddressNote(std::string_view source, std::string_view reason);

} // namespace lintwick::endpoint_messages
