// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/CommentPageAddress.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace gather {
namespace {

const QRegularExpression& pageSegment() {
    // The lookahead leaves the following slash out of the match and turns down "/comment-page-3x";
    // six digits at most always fit an int.
    static const QRegularExpression segment(QStringLiteral("/comment-page-(\\d{1,6})(?=/|$)"));
    return segment;
}

const QString kPageQuery = QStringLiteral("cpage");

} // namespace

int commentPageNumber(const QUrl& address) {
    const QUrlQuery query(address);
    const QString cpage = query.queryItemValue(kPageQuery);
    bool whole = false;
    const int inQuery = cpage.toInt(&whole);
    // A cpage that is no number, is below 1 or is longer than six characters is passed over, and
    // the path decides.
    if (whole && inQuery > 0 && cpage.size() <= 6)
        return inQuery;
    const QRegularExpressionMatch inPath = pageSegment().match(address.path());
    return inPath.hasMatch() ? inPath.captured(1).toInt() : 0;
}

QUrl commentPageAddress(const QUrl& post, int number, capture::PageNumberForm form) {
    QUrl address = post.adjusted(QUrl::RemoveFragment);
    QString path = address.path(QUrl::FullyEncoded);
    // An old number goes from path and query alike, whichever form is written next:
    // "/post/comment-page-5/" becomes "/post/".
    path.remove(pageSegment());
    QUrlQuery query(address);
    query.removeAllQueryItems(kPageQuery);
    if (form == capture::PageNumberForm::Unknown) {
        // Judged on the path without its number, so "/comment-page-2" counts as having no path.
        const bool plain = query.hasQueryItem(QStringLiteral("p")) ||
                           query.hasQueryItem(QStringLiteral("page_id")) || path.isEmpty() ||
                           path == u"/";
        form = plain ? capture::PageNumberForm::Query : capture::PageNumberForm::Path;
    }
    if (number > 0 && form == capture::PageNumberForm::Path) {
        // As WordPress writes it: a slash at the end when the permalink has one.
        const bool slash = path.endsWith(u'/');
        if (!slash)
            path += u'/';
        path += QStringLiteral("comment-page-%1").arg(number);
        if (slash)
            path += u'/';
    } else if (number > 0) {
        query.addQueryItem(kPageQuery, QString::number(number));
    }
    // The path was read encoded; the default mode would encode its percent signs a second time.
    address.setPath(path, QUrl::TolerantMode);
    // A null string drops the question mark too; an empty one would leave it.
    address.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded));
    return address;
}

} // namespace gather
