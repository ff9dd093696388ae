// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/RequestFilter.h"

#include "capture/Address.h"

#include <QFileInfo>
#include <QWebEngineUrlRequestInfo>

namespace capture {
namespace {

bool isFile(const QUrl& url) {
    return url.scheme().compare(u"file", Qt::CaseInsensitive) == 0;
}

} // namespace

void RequestFilter::setDocument(const QUrl& document) {
    document_ = document.adjusted(QUrl::RemoveFragment);
    // Cleared first so that a web document, loaded after a local one, leaves no folder behind:
    // mayEmbed() then refuses every file. canonicalPath() is empty for a missing file, with the
    // same result.
    folder_.clear();
    if (isFile(document_))
        folder_ = QFileInfo(document_.toLocalFile()).canonicalPath();
}

bool RequestFilter::isDocument(const QUrl& url) const {
    // Until setDocument() has given an address nothing matches, not even an empty URL.
    return !document_.isEmpty() && url.adjusted(QUrl::RemoveFragment) == document_;
}

bool RequestFilter::mayEmbed(const QUrl& url) const {
    if (folder_.isEmpty())
        return false;
    // The file itself (links followed), a regular one, in the document's folder tree.
    const QFileInfo file(url.toLocalFile());
    const QString path = file.canonicalFilePath();
    // The added slash keeps siblings out: with folder /a/post, /a/post/x.js passes but
    // /a/post2/x.js does not. As both paths are canonical, a link inside the folder that points
    // outside it fails too.
    return file.isFile() && !path.isEmpty() && path.startsWith(folder_ + u'/');
}

bool RequestFilter::engineCanRequest(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return !(scheme == u"http" || scheme == u"https" || scheme == u"file") ||
           !url.path(QUrl::FullyEncoded).contains(QLatin1StringView("%00"));
}

bool RequestFilter::mayGo(const QUrl& url, bool mainFrame) const {
    const QString scheme = url.scheme().toLower();
    if (scheme == u"qrc" || !engineCanRequest(url))
        return false;
    // Decided before mainFrame is looked at, so a subframe gets no wider access to files.
    if (isFile(url))
        return isDocument(url);
    // Subframes may use other schemes as well, such as about:.
    return !mainFrame || loadableSchemes().contains(scheme);
}

void RequestFilter::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        info.block(true);
        return;
    default:
        break;
    }
    if (url.scheme().compare(u"qrc", Qt::CaseInsensitive) == 0) {
        info.block(true);
        return;
    }
    if (!isFile(url))
        return;
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        // block() takes true to refuse, hence the negation.
        info.block(!isDocument(url));
        return;
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
        info.block(!mayEmbed(url));
        return;
    default:
        info.block(true); // fetch, XHR, frames, workers, objects, prefetches ...
        return;
    }
}

} // namespace capture
