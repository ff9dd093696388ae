// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A web page that nobody watches: whatever the page or its server asks of a user is
// answered at once, without a dialog, the way a user who always declines would answer.
//
//   auto* page = new capture::UnattendedPage(profile, parent);
//   connect(page, &capture::UnattendedPage::refused, ...);  // a login or certificate refused
//
// alert() is dismissed, confirm() answers cancel, prompt() answers nothing, a page's
// "leave this page?" question answers leave; print requests, file pickers, permission
// requests (denied), full screen, new windows, protocol handlers and file-system access are
// refused; window.close() is ignored. HTTP and proxy logins are cancelled (no credentials
// are ever sent), a client certificate is never sent, and a server certificate the engine
// does not trust is rejected. Each refused login or certificate is reported by refused().
#pragma once

#include <QString>
#include <QUrl>
#include <QWebEnginePage>

class QAuthenticator;
class QWebEngineProfile;

namespace capture {

class UnattendedPage : public QWebEnginePage {
    Q_OBJECT
public:
    enum class Refusal {
        Login,             // the server asks for a login (HTTP status 401)
        ProxyLogin,        // the proxy asks for a login (HTTP status 407)
        ClientCertificate, // the server asks for a client certificate
        Certificate,       // the server's certificate is not trusted
    };
    Q_ENUM(Refusal)

    UnattendedPage(QWebEngineProfile* profile, QObject* parent = nullptr);

signals:
    // detail: the engine's description of an untrusted certificate, the proxy's host for a
    // proxy login, otherwise empty.
    void refused(capture::UnattendedPage::Refusal what, const QUrl& url, const QString& detail);
    // The engine refused a navigation of the page to a local resource (the page's console
    // then says "Not allowed to load local resource"); it reports nothing else of it.
    void localResourceRefused();

protected:
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
};

} // namespace capture
