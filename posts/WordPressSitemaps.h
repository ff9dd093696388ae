// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// WordPress's own sitemaps (wp-sitemap.xml): its index lists one sitemap per kind and page,
// "wp-sitemap-posts-post-1.xml", "wp-sitemap-posts-page-1.xml",
// "wp-sitemap-taxonomies-category-1.xml", "wp-sitemap-users-1.xml" (and, without pretty
// permalinks, "/?sitemap=posts&sitemap-subtype=post&paged=1"). Only the posts' and the
// pages' ones list posts; the others list archives of categories, tags and authors, which
// hold no trackbacks of their own.
//
//   posts::isWordPressSitemapWithoutPosts(QUrl("http://b/wp-sitemap-users-1.xml"))      // true
//   posts::isWordPressSitemapWithoutPosts(QUrl("http://b/wp-sitemap-posts-post-2.xml")) // false
//   posts::isWordPressSitemapWithoutPosts(QUrl("http://b/post-sitemap.xml"))            // false
#pragma once

#include <QUrl>

namespace posts {

// Whether an entry of a sitemap index is one of WordPress's own sitemaps other than those
// of its posts and pages (taxonomies, users, other post types), which a run leaves out.
bool isWordPressSitemapWithoutPosts(const QUrl& sitemap);

} // namespace posts
