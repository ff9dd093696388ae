// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The messages of fetching a page and checking a trackback source: why a fetch failed (one
// short phrase each) and why a source is dropped (one reason line each). A function that
// takes outside text as it came (a server's reason, a content type) shows it through
// shownText(); the others hold no outside text.
//
//   lintwick::source_messages::noAnswerWithin(std::chrono::seconds(15))
//   // "did not answer within 15 seconds"
//   lintwick::source_messages::notHtml("image/png\r\n")
//   // "not an HTML page (its type is image/png\\x0d\\x0a)"
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace lintwick::source_messages {

// Why a fetch failed, as the fetch words it.
std::string notWebAddress();        // "not an http or https address"
std::string httpStatus(int status); // "HTTP status 404"
std::string redirectedOffWeb();
std::string redirectLoop();              // "redirects in a loop"
std::string tooManyRedirects(int limit); // "more than 5 redirects"
std::string largerThan(std::int64_t maxBytes);
// A compressed answer that unpacks past the bound ("unpacks to more than 4096 bytes").
std::string unpacksPast(std::int64_t maxBytes);
// A compressed answer that is not what its encoding says, or is cut short.
std::string notUnpacked();
// encoding: the Content-Encoding as sent.
std::string unknownEncoding(std::string_view encoding);
// A page or source over its bound on time.
std::string noAnswerWithin(std::chrono::milliseconds bound);

// Why a source is dropped.
std::string invalidSourceAddress(); // "could not be reached: not a valid address"
std::string notWebSourceAddress();  // "could not be reached: not an http or https address"
// why: the fetch's reason, shown as one line.
std::string unreachable(std::string_view why);
// type: the Content-Type as the server sent it.
std::string notHtml(std::string_view type);
std::string nestsTooDeeply();
std::string noLinkToPost();
// readBytes: how much of the page was read; whole megabytes are named as such.
std::string noLinkToPostInFirst(std::int64_t readBytes);
std::string notCheckedWithin(std::chrono::milliseconds bound);
std::string checkCancelled();

} // namespace lintwick::source_messages
