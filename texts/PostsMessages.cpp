// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/PostsMessages.h"

#include "texts/ShownText.h"
#include "texts/TimeSpan.h"

namespace lintwick::posts_messages {
namespace {

std::string atLine(std::size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

// How every message about one sitemap starts.
std::string aboutSitemap(std::string_view sitemap, std::string_view what) {
    return "sitemap " + shownAddress(sitemap) + ": " + std::string(what);
}

} // namespace

std::string lineTooLong(std::size_t line, std::size_t maxBytes) {
    return atLine(line, "longer than " + std::to_string(maxBytes) + " bytes");
}

std::string lineHoldsNul(std::size_t line) {
    return atLine(line, "holds a NUL character");
}

std::string lineNotUtf8(std::size_t line) {
    return atLine(line, "not UTF-8 text");
}

std::string tooManyListedAddresses(std::size_t line, int maxAddresses) {
    return atLine(line, "more than " + std::to_string(maxAddresses) + " addresses");
}

std::string listTooLarge(std::size_t maxBytes) {
    constexpr std::size_t kMegabyte = 1u << 20;
    return "it holds over " + (maxBytes % kMegabyte == 0
                                   ? std::to_string(maxBytes / kMegabyte) + " MB"
                                   : std::to_string(maxBytes) + " bytes");
}

std::string listTimeout(std::chrono::milliseconds bound) {
    return "the list of posts was not read within " + timeSpan(bound) +
           ", the bound of --urls and --sitemap together";
}

std::string postsDone(std::size_t done, std::size_t posts) {
    return std::to_string(done) + " of " + std::to_string(posts) + " posts done";
}

std::string postsDoneSoFar(std::size_t done) {
    return std::to_string(done) + (done == 1 ? " post done" : " posts done");
}

std::string leftOutSummary(std::size_t leftOut, std::size_t pages) {
    return "the sitemap lists " + std::to_string(pages) + (pages == 1 ? " page" : " pages") +
           " to gather; " + std::to_string(leftOut) +
           (leftOut == 1 ? " address was" : " addresses were") +
           " left out, not on the scheme, host and port of the sitemap that lists " +
           (leftOut == 1 ? "it" : "them");
}

std::string pageLeftOut(std::string_view sitemap, std::string_view page) {
    return aboutSitemap(sitemap, "left out " + shownAddress(page) +
                                     ", which is not on the sitemap's own scheme, host and port");
}

std::string sitemapLeftOut(std::string_view index, std::string_view sitemap) {
    return aboutSitemap(index, "left out the sitemap " + shownAddress(sitemap) +
                                   ", which is not on the index's own scheme, host and port");
}

std::string sitemapUnreachable(std::string_view sitemap, std::string_view why) {
    return aboutSitemap(sitemap, "could not be read: " + shownText(why));
}

std::string sitemapNotFetched(std::string_view sitemap, std::string_view why) {
    return aboutSitemap(sitemap, shownText(why));
}

std::string sitemapGzipped(std::string_view sitemap) {
    return aboutSitemap(sitemap,
                        "compressed with gzip, which is not read: give the uncompressed sitemap");
}

std::string sitemapDoctype(std::string_view sitemap, long long line) {
    return aboutSitemap(sitemap, "holds a DOCTYPE at line " + std::to_string(line) +
                                     ", which a sitemap does not");
}

std::string notASitemap(std::string_view sitemap, std::string_view shownRoot) {
    return aboutSitemap(sitemap,
                        "not a sitemap (its root element is <" + std::string(shownRoot) + ">)");
}

std::string locNotWebAddress(std::string_view sitemap, long long line, std::string_view shownLoc) {
    return aboutSitemap(sitemap, "<loc> at line " + std::to_string(line) +
                                     " is not an http or https address: " + std::string(shownLoc));
}

std::string sitemapNotWellFormed(std::string_view sitemap, long long line,
                                 std::string_view shownReason) {
    return aboutSitemap(sitemap, "not well-formed XML at line " + std::to_string(line) + ": " +
                                     std::string(shownReason));
}

std::string tooManySitemapAddresses(std::string_view sitemap, int maxAddresses) {
    return aboutSitemap(sitemap, "more than " + std::to_string(maxAddresses) + " addresses in all");
}

std::string indexesTooDeep(std::string_view sitemap, int maxDepth) {
    return aboutSitemap(sitemap,
                        "sitemap indexes nested more than " + std::to_string(maxDepth) + " deep");
}

std::string tooManySitemaps(std::string_view sitemap, int maxSitemaps) {
    return aboutSitemap(sitemap, "more than " + std::to_string(maxSitemaps) + " sitemaps in all");
}

} // namespace lintwick::posts_messages
