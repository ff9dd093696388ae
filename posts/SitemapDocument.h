// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One sitemap's bytes read as sitemaps.org writes them: a <urlset> of <url><loc> (pages) or
// a <sitemapindex> of <sitemap><loc> (more sitemaps), in any namespace or none, with the
// root's namespace required of the entries so that an extension's <image:loc> is no page.
// Processing instructions (a stylesheet) and comments are passed over; a DOCTYPE is refused
// before anything it declares is used, so no entity is ever expanded. Each <loc> must be an
// absolute http or https address (a stray space in it is mended, as a browser mends it).
//
//   posts::SitemapDocument sitemap = posts::parseSitemap(body, QUrl("http://b.example/s.xml"));
//   sitemap.kind == posts::SitemapKind::Index;  sitemap.locations  // in document order
#pragma once

#include <QByteArray>
#include <QUrl>

#include <string>
#include <vector>

namespace posts {

enum class SitemapKind { Pages, Index };

struct SitemapDocument {
    SitemapKind kind = SitemapKind::Pages;
    std::vector<QUrl> locations; // every <loc>, in document order
};

// `body` as the sitemap fetched from `source` (which the errors name); throws PostsError
// ("sitemap http://b.example/s.xml: not well-formed XML at line 3: ...").
SitemapDocument parseSitemap(const QByteArray& body, const QUrl& source);

} // namespace posts
