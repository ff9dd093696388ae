// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/SitemapFetch.h"

#include "posts/SitemapDocument.h"
#include "texts/ShownText.h"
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
    const std::string what = lintwick::shownText(failure.what.toStdString());
    if (failure.kind == fetch::FetchFailure::Kind::Unreachable)
        return sitemapError(sitemap, "could not be read: " + what);
    return sitemapError(sitemap, what);
}

} // namespace posts
