// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The messages of reading a run's list of posts: why an address list or a sitemap could not
// be read, one line each. A sitemap's address, and a fetch's reason, come as they are and
// are shown through shownAddress() or shownText() here; a part of a sitemap's own text comes
// already shortened and shown by its reader (the `shown` parameters).
//
//   lintwick::posts_messages::lineHoldsNul(3)  // "line 3: holds a NUL character"
//   lintwick::posts_messages::sitemapGzipped("http://me:pw@b.example/s.xml.gz")
//   // "sitemap http://b.example/s.xml.gz: compressed with gzip, which is not read: ..."
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace lintwick::posts_messages {

// An address list, by the line that stopped it.
std::string lineTooLong(std::size_t line, std::size_t maxBytes);
std::string lineHoldsNul(std::size_t line);
std::string lineNotUtf8(std::size_t line);
std::string tooManyListedAddresses(std::size_t line, int maxAddresses);
// The list as a whole.
std::string listTooLarge(std::size_t maxBytes); // "it holds over 64 MB"
std::string listTimeout(std::chrono::milliseconds bound);
// The progress of a run's posts on a terminal: "3 of 12 posts done"; while the list is read
// as it comes, without a total, "1 post done", "3 posts done".
std::string postsDone(std::size_t done, std::size_t posts);
std::string postsDoneSoFar(std::size_t done);
// The summary of a sitemap's addresses left out: how many there were and how many pages
// are gathered.
std::string leftOutSummary(std::size_t leftOut, std::size_t pages);

// A sitemap, by its address.
// why: the fetch's reason.
std::string sitemapUnreachable(std::string_view sitemap, std::string_view why);
std::string sitemapNotFetched(std::string_view sitemap, std::string_view why);
std::string sitemapGzipped(std::string_view sitemap);
std::string sitemapDoctype(std::string_view sitemap, long long line);
std::string notASitemap(std::string_view sitemap, std::string_view shownRoot);
std::string locNotWebAddress(std::string_view sitemap, long long line, std::string_view shownLoc);
std::string sitemapNotWellFormed(std::string_view sitemap, long long line,
                                 std::string_view shownReason);
std::string tooManySitemapAddresses(std::string_view sitemap, int maxAddresses);
std::string indexesTooDeep(std::string_view sitemap, int maxDepth);
std::string tooManySitemaps(std::string_view sitemap, int maxSitemaps);
// A <loc> left out: not on the scheme, host and port of the sitemap (or index) that lists it.
std::string pageLeftOut(std::string_view sitemap, std::string_view page);
std::string sitemapLeftOut(std::string_view index, std::string_view sitemap);

} // namespace lintwick::posts_messages
