// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the page may request and where it may go, for the profile of one PageCapture:
//
//   auto* filter = new capture::RequestFilter(profile);
//   profile->setUrlRequestInterceptor(filter);
//   filter->setDocument(QUrl("file:///home/me/post.html"));   // at each load
//
// Requests: pictures, sound, video and icons are never loaded (nothing of them is shown);
// nothing is ever asked of qrc: (the program's own resources). A file: address is read only
// as the document loaded itself, or as what that document embeds (its scripts, style
// sheets and fonts) when it is a regular file in the document's folder or below it: a
// local page cannot fetch, frame or list any other file, so a saved post (post.html with
// post_files/) gathers with its scripts, and reads nothing else of the disk.
//
// Navigations (mayGo): one the page starts itself (a link, a form, location, a Refresh
// header, a redirect) goes only where a typed address may (http, https, file, data), and
// to a file: address only when it is the document loaded, and never to an address the
// engine cannot request.
#pragma once

#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace capture {

class RequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // The document the latest load asked for.
    void setDocument(const QUrl& document);
    // False for an address the engine drops without a word (a NUL, %00, in the path of
    // an http, https or file address: the engine neither loads it nor says why).
    static bool engineCanRequest(const QUrl& url);
    // Whether the page may navigate its main frame (mainFrame) or one of its frames to url.
    bool mayGo(const QUrl& url, bool mainFrame) const;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    bool isDocument(const QUrl& url) const;
    bool mayEmbed(const QUrl& url) const;

    QUrl document_;
    QString folder_; // the document's folder (canonical), for a file: document
};

} // namespace capture
