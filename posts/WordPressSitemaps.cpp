// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/WordPressSitemaps.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace posts {

namespace {

bool isPostsOrPages(const QString& provider, const QString& subtype) {
    return provider == u"posts" && (subtype == u"post" || subtype == u"page");
}

} // namespace

bool isWordPressSitemapWithoutPosts(const QUrl& sitemap) {
    // Pretty permalinks: /wp-sitemap-<provider>[-<subtype>]-<page>.xml; the index itself is
    // /wp-sitemap.xml and does not match.
    static const QRegularExpression prettyName(
        QStringLiteral("^wp-sitemap-([a-z0-9_]+)(?:-(.+))?-[0-9]+\\.xml$"));
    const QRegularExpressionMatch pretty = prettyName.match(sitemap.fileName());
    if (pretty.hasMatch())
        return !isPostsOrPages(pretty.captured(1), pretty.captured(2));

    // Plain permalinks: /?sitemap=<provider>&sitemap-subtype=<subtype>&paged=<page>, and
    // /?sitemap=index for the index.
    const QUrlQuery query(sitemap);
    if (!query.hasQueryItem(QStringLiteral("sitemap")))
        return false;
    const QString provider = query.queryItemValue(QStringLiteral("sitemap"));
    if (provider == u"index")
        return false;
    return !isPostsOrPages(provider, query.queryItemValue(QStringLiteral("sitemap-subtype")));
}

} // namespace posts
