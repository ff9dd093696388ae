// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/SitemapFetch.h"

#include "texts/PostsMessages.h"
#include "texts/Version.h"

namespace posts {

fetch::FetchOptions sitemapFetchOptions(const SitemapOptions& options) {
    // A sitemap is read whole or not at all.
    return {.timeout = options.fetchTimeout,
            .maxRedirects = options.maxRedirects,
            .maxBytes = options.maxSitemapBytes,
            .oversize = fetch::FetchOptions::Oversize::Fail,
            .userAgent = lintwick::kSitemapUserAgent,
            .accept = "application/xml,text/xml;q=0.9,*/*;q=0.1",
            // Any type: servers call sitemaps many things, and a gzip file is told by its bytes.
            .mediaTypes = {}};
}

std::string failedFetchError(const QUrl& sitemap, const fetch::FetchFailure& failure) {
    const std::string address = sitemap.toString().toStdString();
    const std::string why = failure.what.toStdString();
    if (failure.kind == fetch::FetchFailure::Kind::Unreachable)
        return lintwick::posts_messages::sitemapUnreachable(address, why);
    return lintwick::posts_messages::sitemapNotFetched(address, why);
}

} // namespace posts
