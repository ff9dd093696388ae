// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How a sitemap is fetched (fetch::WebFetch does the fetching): its bounds from
// SitemapOptions, XML asked for and any type taken (a server may call a sitemap anything;
// a gzip file is told apart by its bytes when it is read), a sitemap over the size bound
// refused; and the one line a failed fetch ends the reading with.
//
//   fetch::WebFetch job(&manager, sitemap, posts::sitemapFetchOptions(options));
//   ... once it has finished without a response:
//   posts::failedFetchError(sitemap, job.failure())  // "sitemap ...: HTTP status 404"
#pragma once

#include "posts/SitemapOptions.h"

#include "fetch/WebFetch.h"

#include <QUrl>

#include <string>

namespace posts {

fetch::FetchOptions sitemapFetchOptions(const SitemapOptions& options);

// The error of a sitemap whose fetch failed, `sitemap` as it was given.
std::string failedFetchError(const QUrl& sitemap, const fetch::FetchFailure& failure);

} // namespace posts
