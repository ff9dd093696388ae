// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// PageCapture's navigation watch: what the engine reports of each navigation (its
// requests, where the page may go, its end, a refused login or certificate, the page's
// process ending), kept for load() to judge whether the engine is complete and with what.
#include "capture/PageCapture.h"

#include "capture/Address.h"
#include "capture/PageCaptureParts.h"
#include "capture/RequestFilter.h"
#include "capture/UnattendedPage.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>

namespace capture {

void PageCapture::onNavigationRequested(QWebEngineNavigationRequest& request) {
    // A discarded page made active again reloads its old address first: the load that
    // revives it goes to its own address instead.
    if (reviving_ && request.navigationType() == QWebEngineNavigationRequest::ReloadNavigation) {
        request.reject();
        return;
    }
    // A navigation of the page's own goes only where a typed address may; one
    // refused leaves the page as it was. A redirect of the load itself that is
    // refused ends the load with its reason.
    if (request.navigationType() != QWebEngineNavigationRequest::TypedNavigation &&
        !filter_->mayGo(request.url(), request.isMainFrame())) {
        request.reject();
        if (request.isMainFrame() &&
            request.navigationType() == QWebEngineNavigationRequest::RedirectNavigation)
            refusedRedirect_ = request.url();
        qCDebug(lcCapture) << "navigation refused" << request.url() << request.navigationType();
        return;
    }
    // Redirects, and the page's own navigations (a refresh, a script), belong to
    // the latest load.
    if (request.isMainFrame()) {
        navigationUrls_.append(request.url());
        ++loadStarts_; // (the engine reports its start later)
    }
}

void PageCapture::onLocalResourceRefused() {
    // The engine refused a navigation of the page's own (to chrome:, view-source:,
    // file:) and keeps loading nothing: what the page held stays, and is read.
    if (page_->isLoading())
        page_->triggerAction(QWebEnginePage::Stop);
}

void PageCapture::onRendererGone() {
    // The page's process ended (crashed or killed): nothing it held can be read now,
    // and a waiting load ends with an error.
    rendererGone_ = true;
    for (Wait* wait : waits_) {
        wait->engineStopped = true;
        wait->loop.quit();
    }
}

void PageCapture::onRefused(int what, const QUrl& url, const QString& detail) {
    if (UnattendedPage::Refusal(what) == UnattendedPage::Refusal::ClientCertificate) {
        // Only an explanation, should the load fail: the server may well serve the page
        // without one. (The engine names the server only.)
        for (const QUrl& navigation : std::as_const(navigationUrls_))
            if (navigation.host() == url.host())
                clientCertificateAsked_ = true;
        return;
    }
    // Only what the page's own address (or where it led) asks matters: a picture or a
    // script of the page that asks for a login is simply not loaded.
    if (!navigationUrls_.contains(url) &&
        !navigationUrls_.contains(url.adjusted(QUrl::RemoveFragment)))
        return;
    switch (UnattendedPage::Refusal(what)) {
    case UnattendedPage::Refusal::Login:
        refusal_ = text::loginAsked(shown(url), 401);
        break;
    case UnattendedPage::Refusal::ProxyLogin:
        refusal_ = text::proxyLoginAsked(utf8(detail), shown(url));
        break;
    case UnattendedPage::Refusal::ClientCertificate:
        break;
    case UnattendedPage::Refusal::Certificate:
        refusal_ = text::untrustedCertificate(shown(url), utf8(detail));
        break;
    }
    qCDebug(lcCapture) << "refused" << what << url << detail;
}

void PageCapture::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    qCDebug(lcCapture) << "loading" << info.status() << info.url() << info.errorCode()
                       << info.errorDomain() << info.errorString() << "engine loading"
                       << page_->isLoading();
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        if (info.url() == requested_)
            reviving_ = false; // the load that revives the page is on its way
        started_ = true;
        ++loadStarts_;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // The stop of a navigation an earlier load gave up on (cancel()) can be reported
        // after the next load has begun: it is not the end of this one.
        if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus &&
            earlierNavigationUrls_.contains(info.url()) && !navigationUrls_.contains(info.url())) {
            qCDebug(lcCapture) << "an earlier navigation's stop, not this load's end";
            return;
        }
        navigationEnd_ = NavigationEnd{info.status(), info.url(), info.errorString(),
                                       info.errorCode(), int(info.errorDomain())};
        // The engine puts this blank document in place of a navigation of the page's own
        // that it cannot request (a NUL in the path): the page held is gone.
        if (info.url() == QUrl(QStringLiteral("about:blank#blocked")) && !refusal_)
            refusal_ = text::wentWhereEngineCannot(shown(requested_));
        page_->history()->clear(); // keeps only the current entry
        break;
    }
    onEngineEvent();
}

bool PageCapture::engineComplete() const {
    // The engine reports the start of a navigation later than load() returns, and after a
    // stopped navigation it may report only the end of the next one: an end counts once
    // the latest navigation started, or when it is at that navigation's address (or at an
    // address it was redirected to).
    return navigationEnd_.has_value() && !page_->isLoading() &&
           (started_ || navigationUrls_.contains(navigationEnd_->url));
}

void PageCapture::onEngineEvent() {
    if (!engineComplete())
        return;
    for (Wait* wait : waits_) {
        wait->done = true;
        wait->loop.quit();
    }
}

bool PageCapture::displaced() const {
    return navigationEnd_ && navigationEnd_->status == QWebEngineLoadingInfo::LoadFailedStatus &&
           navigationEnd_->errorCode == 0 &&
           navigationEnd_->errorDomain == int(QWebEngineLoadingInfo::NoErrorDomain);
}

} // namespace capture
