// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Test support shared by the capture, app and cli tests: a real HTTP server on 127.0.0.1,
// started inside the test program, that serves the pages of tests/fixtures/ and canned
// answers. It is a plain QTcpServer, so every route is under the test's full control
// (statuses, content types, downloads, answers that come late or never end).
//
//   testsupport::TestHttpServer server;                    // listens at once, any free port
//   server.serveFixture("/post/", "wordpress-post.html");  // text/html; charset=utf-8
//   server.serveBytes("/missing", "gone", "text/html", 404);
//   server.serveBytes("/notes.txt", "plain", "text/plain");
//   server.serveDownload("/file.zip", "PK...", "application/zip", "file.zip");
//   server.serveNeverEnding("/hangs");      // headers and part of a body, then silence
//   server.serveSlow("/slow", std::chrono::milliseconds(300), "<p>late</p>");
//   server.serveTogether({"/a/", "/b/"}, "<p>both</p>"); // held until both are asked for
//   server.serveRedirect("/old/", "/new/");  // 302 with Location: /new/
//   server.serveLogin("/private/");          // 401 with WWW-Authenticate: Basic ...
//   server.serveRaw("/odd", "HTTP/1.1 200 OK\r\nContent-Type: text/pl\x1b[31main\r\n\r\nx");
//   QList<QByteArray> heads = server.requestHeads("/private/");  // each request's head
//   testsupport::TestHttpServer tls(testsupport::TestHttpServer::Transport::Tls);
//   tls.url("/")                              // https://127.0.0.1:<port>/, a certificate
//                                             // nobody trusts (tests/fixtures/tls/)
//   QUrl address = server.url("/post/");    // http://127.0.0.1:<port>/post/
//   int hits = server.requestCount("/post/");
//   QUrl refused = testsupport::refusedUrl("/");  // a 127.0.0.1 port nobody listens on
//
// Every answer closes its connection (Connection: close). A path without a route gets a
// 404 page. Routes match the request's path exactly, without the query, unless a route's
// path holds a query ("/?p=12&cpage=2"): then a request with exactly that query gets it
// (and is counted under it).
// Fixtures: testsupport::fixturePath(name) and readFixture(name) look in the folder given
// by the compile definition LINTWICK_FIXTURES_DIR (tests/fixtures/):
//   wordpress-post.html                a WordPress post with comments and five trackback
//                                      entries, written the way WordPress writes them; one
//                                      href holds "&", one holds non-ASCII letters
//                                      (testsupport::kWordPressPostTrackbacks lists them);
//   wordpress-post-no-trackbacks.html  the same kind of post, with comments but no trackback.
//   layout-reading.html, lazy-loading.html  posts whose scripts read layout (offsetHeight,
//                                      getBoundingClientRect) and write what they found
//                                      into the page, or swap images in as they come into
//                                      view; expected/NAME.classic holds each page's markup;
//   tls/untrusted-*.pem                a self-signed certificate for 127.0.0.1 (made for the
//                                      tests only, trusted by nobody) and its key;
//   tamper.html                        a page whose scripts override what a serializer in
//                                      the page's world would use (getAttribute, childNodes,
//                                      parentElement, outerHTML, String.prototype.toUpperCase
//                                      ...), with one trackback entry to /2009/04/kept/.
//
// The engine helpers are in "tests/support/EngineTestUtils.h", the test main for engine
// tests in "tests/support/EngineTestMain.h".
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <memory>

class QTcpSocket;

namespace testsupport {

// The hrefs of the trackback entries of wordpress-post.html, in page order, as the classic
// markup writes them (absolute addresses, "&" as a plain ampersand, the non-ASCII letters
// of a path as the letters themselves: an IRI).
extern const QStringList kWordPressPostTrackbacks;

// Absolute path of a file of tests/fixtures/.
QString fixturePath(const QString& name);
// The bytes of a file of tests/fixtures/; fails the running QtTest test (QFAIL-style
// qFatal) when the file cannot be read.
QByteArray readFixture(const QString& name);

// A URL on 127.0.0.1 at a port where connections are refused (nobody listens there).
QUrl refusedUrl(const QString& path = QStringLiteral("/"));
quint16 refusedPort();

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    // Plain HTTP, or HTTPS with the untrusted certificate of tests/fixtures/tls/.
    enum class Transport { Plain, Tls };

    // Starts listening on 127.0.0.1 at a free port; qFatal when that is impossible.
    explicit TestHttpServer(QObject* parent = nullptr);
    explicit TestHttpServer(Transport transport, QObject* parent = nullptr);
    ~TestHttpServer() override;

    quint16 port() const;
    // http://127.0.0.1:<port><path> (https:// for Transport::Tls); path starts with "/" and
    // may hold a query.
    QUrl url(const QString& path) const;

    // A file of tests/fixtures/, read when the route is added.
    void serveFixture(const QString& path, const QString& fixtureName,
                      const QByteArray& contentType = "text/html; charset=utf-8");
    // Given bytes with a given status and Content-Type.
    void serveBytes(const QString& path, const QByteArray& body,
                    const QByteArray& contentType = "text/html; charset=utf-8", int status = 200);
    // An answer with "Content-Disposition: attachment; filename=...": a download.
    void serveDownload(const QString& path, const QByteArray& body,
                       const QByteArray& contentType = "application/octet-stream",
                       const QString& fileName = QStringLiteral("download.bin"));
    // An HTML answer that never completes: status, headers with a Content-Length larger
    // than what is sent, the start of a body, then nothing until the server is destroyed.
    void serveNeverEnding(const QString& path,
                          const QByteArray& bodyStart = "<html><head><title>Hangs</title>");
    // An answer held back for `delay` after the request arrived, then sent whole.
    void serveSlow(const QString& path, std::chrono::milliseconds delay, const QByteArray& body,
                   const QByteArray& contentType = "text/html; charset=utf-8");

    // Answers held back until every one of these paths has been asked for, then all sent
    // (later requests for them are answered at once): a client that asks for them one after
    // another waits for the first one for ever.
    void serveTogether(const QStringList& paths, const QByteArray& body,
                       const QByteArray& contentType = "text/html; charset=utf-8");

    // A redirect (status 301, 302, 303, 307 or 308) to `location` (absolute or a path).
    void serveRedirect(const QString& path, const QByteArray& location, int status = 302);

    // An answer asking for a login: 401 with "WWW-Authenticate: Basic realm=..." or 407
    // with "Proxy-Authenticate: Basic realm=...", and a small page.
    void serveLogin(const QString& path, int status = 401);
    // Exactly these bytes as the whole answer (status line, headers and body), then the
    // connection closes: for answers no well-behaved server sends.
    void serveRaw(const QString& path, const QByteArray& answer);

    // How many requests reached `path` so far (routed or not).
    int requestCount(const QString& path) const;
    // The head (request line and headers) of every request that reached `path`, in order.
    QList<QByteArray> requestHeads(const QString& path) const;
    // How many TLS handshakes failed (Transport::Tls): a client that refused the certificate.
    int failedHandshakes() const { return failedHandshakes_; }

private:
    struct Route {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> extraHeaders;
        std::chrono::milliseconds delay{0};
        bool neverEnding = false;
        QByteArray raw;    // when set, the whole answer
        int together = -1; // the group of serveTogether() the route is in
    };
    struct TogetherGroup {
        QSet<QString> paths;
        QSet<QString> asked;
        QList<QPair<QPointer<QTcpSocket>, Route>> held;
    };

    void addRoute(const QString& path, Route route);
    void listen(Transport transport);
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Route& route);

    std::unique_ptr<QTcpServer> server_;
    Transport transport_ = Transport::Plain;
    int failedHandshakes_ = 0;
    QHash<QString, Route> routes_;
    QHash<QString, int> requestCounts_;
    QHash<QString, QList<QByteArray>> requestHeads_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<QPointer<QTcpSocket>> hanging_;
    QList<TogetherGroup> together_;
};

} // namespace testsupport
