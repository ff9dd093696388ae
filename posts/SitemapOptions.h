// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of reading a sitemap and what it leads to. The defaults are sitemaps.org's own
// limits where it has them (addresses and bytes of one sitemap file).
//
//   posts::SitemapOptions options;
//   options.fetchTimeout = std::chrono::seconds(10);
#pragma once

#include "posts/PostsError.h"

#include <chrono>
#include <cstdint>

namespace posts {

struct SitemapOptions {
    // Sitemap indexes in a chain: the index given, an index it lists, and one that index
    // lists; a sitemap index further down is refused (sitemaps.org allows none at all).
    int maxIndexDepth = 3;
    // Bytes of one sitemap as read (after the transfer's own decompression).
    std::int64_t maxSitemapBytes = 52'428'800; // 50 MB
    // Page addresses of the whole run, duplicates counted once.
    int maxAddresses = kMaxAddresses;
    // Sitemaps and indexes fetched in all, the first included.
    int maxSitemaps = 1'000;
    // Redirects of one fetch.
    int maxRedirects = 5;
    // One fetch, its redirects included.
    std::chrono::milliseconds fetchTimeout = std::chrono::seconds(30);
    // The whole reading, every fetch included: it fails with ListTimeoutError's message
    // once this has passed. `listTimeout` is the bound the message names.
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::chrono::milliseconds listTimeout = kListTimeout;
};

} // namespace posts
