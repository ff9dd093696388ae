// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/UnattendedPage.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QWebEngineCertificateError>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineQuotaRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace capture {

UnattendedPage::UnattendedPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    QWebEngineSettings* s = settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);

    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::quotaRequested, this,
            [](QWebEngineQuotaRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // (windowCloseRequested and printRequested have no receiver: the page stays, nothing
    // prints.) window.close() on the one page a script may close (the first of a page
    // object, or one whose history is a single entry) would still stop its load and so cut
    // its document short: in the page's own world, it does nothing.
    QWebEngineScript keepOpen;
    keepOpen.setName(QStringLiteral("lintwick-keep-open"));
    keepOpen.setWorldId(QWebEngineScript::MainWorld);
    keepOpen.setInjectionPoint(QWebEngineScript::DocumentCreation);
    keepOpen.setRunsOnSubFrames(true);
    keepOpen.setSourceCode(QStringLiteral(
        "Object.defineProperty(window, 'close', {value: function close() {}, writable: true, "
        "enumerable: true, configurable: true});"));
    scripts().insert(keepOpen);

    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                // A null authenticator cancels the login: no credentials go out.
                *authenticator = QAuthenticator();
                emit refused(Refusal::Login, url, {});
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
                *authenticator = QAuthenticator();
                emit refused(Refusal::ProxyLogin, url, proxyHost);
            });
    connect(this, &QWebEnginePage::selectClientCertificate, this,
            [this](QWebEngineClientCertificateSelection selection) {
                const QUrl host = selection.host();
                selection.selectNone();
                emit refused(Refusal::ClientCertificate, host, {});
            });
    connect(this, &QWebEnginePage::certificateError, this,
            [this](QWebEngineCertificateError error) {
                error.rejectCertificate();
                emit refused(Refusal::Certificate, error.url(), error.description());
            });
}

void UnattendedPage::javaScriptAlert(const QUrl&, const QString&) {}

bool UnattendedPage::javaScriptConfirm(const QUrl&, const QString& msg) {
    // The engine asks its "leave this page?" question through confirm() too: leaving is
    // what the next load needs.
    static const QString leave = QCoreApplication::translate(
        "QWebEnginePage",
        "Are you sure you want to leave this page? Changes that you made may not be saved.");
    return msg == leave;
}

bool UnattendedPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) {
    return false; // as if cancelled: prompt() gives null
}

QStringList UnattendedPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
    return {};
}

QWebEnginePage* UnattendedPage::createWindow(WebWindowType) {
    return nullptr;
}

void UnattendedPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                              const QString& message, int, const QString&) {
    // (Nothing of the console is shown.)
    if (level == ErrorMessageLevel && message.startsWith(u"Not allowed to load local resource:"))
        emit localResourceRefused();
}

} // namespace capture
