// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestHttpServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

#ifndef LINTWICK_FIXTURES_DIR
#error "LINTWICK_FIXTURES_DIR must name the folder of the test fixtures"
#endif

namespace testsupport {

// Answers HTTP or HTTPS requests on a loopback port from a table of routes, and offers helpers for
// fixtures and for addresses that refuse connections. The serve functions each fill in a Route and
// hand it to addRoute(). A connection passes from onNewConnection() to onReadyRead(), which
// gathers the request's head, records it and picks the route; answer() then writes the response at
// once, after a delay, or when a whole group of paths has been asked for. All this runs from
// signals, so the thread's event loop must turn while a client waits.
const QStringList kWordPressPostTrackbacks = {
    QStringLiteral("http://pinewold.example/2009/03/on-mountains/"),
    QStringLiteral("http://notes.example/?p=42&cpage=2"),
    QStringLiteral("http://blog.example/2009/04/wäldchen-und-mühlen/"),
    QStringLiteral("http://gardens.example/hedges"),
    QStringLiteral("http://www.example.org/archives/2009/04/12/trackback-test.html"),
};

QString fixturePath(const QString& name) {
    return QStringLiteral(LINTWICK_FIXTURES_DIR "/") + name;
}

// A fixture that cannot be read ends the program, so a wrong name does not pass for an empty body.
QByteArray readFixture(const QString& name) {
    QFile file(fixturePath(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

quint16 refusedPort() {
    // A port the system just handed out and took back is free, and nobody listens on it.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("cannot find a free port on 127.0.0.1");
    // The port must be read before close(), because serverPort() gives 0 once the server no longer
    // listens.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

QUrl refusedUrl(const QString& path) {
    // Each call looks for a port anew, so two calls may give different ones. The path follows the
    // port directly and must begin with a slash.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(QString::number(refusedPort()), path));
}

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 401:
        return "Unauthorized";
    case 407:
        return "Proxy Authentication Required";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // Other codes still get a well-formed status line: 418 becomes "418 Status".
    default:
        return "Status";
    }
}

} // namespace

TestHttpServer::TestHttpServer(QObject* parent) : TestHttpServer(Transport::Plain, parent) {}

TestHttpServer::TestHttpServer(Transport transport, QObject* parent)
    : QObject(parent), transport_(transport) {
    // Listening starts in the constructor, so port() and url() are valid as soon as the object
    // exists.
    listen(transport);
}

void TestHttpServer::listen(Transport transport) {
    if (transport == Transport::Tls) {
        if (!QSslSocket::supportsSsl())
            qFatal("the test HTTPS server needs TLS, which this Qt lacks");
        auto tls = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(readFixture("tls/untrusted-cert.pem")));
        // The key's type and encoding are fixed here: a replacement fixture must also hold an
        // elliptic curve key in PEM form.
        configuration.setPrivateKey(
            QSslKey(readFixture("tls/untrusted-key.pem"), QSsl::Ec, QSsl::Pem));
        // The server asks the client for no certificate; whether the client accepts this one is
        // the client's own decision.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->setSslConfiguration(configuration);
        connect(tls.get(), &QSslServer::errorOccurred, this,
                [this](QSslSocket*, QAbstractSocket::SocketError) { ++failedHandshakes_; });
        connect(tls.get(), &QSslServer::alertReceived, this,
                [this](QSslSocket*, QSsl::AlertLevel level, QSsl::AlertType, const QString&) {
                    // A client that rejects the certificate reports it with a fatal alert.
                    // Warnings, such as the notice of an ordinary close, do not count as failures.
                    if (level == QSsl::AlertLevel::Fatal)
                        ++failedHandshakes_;
                });
        server_ = std::move(tls);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    if (!server_->listen(QHostAddress::LocalHost, 0))
        qFatal("the test HTTP server cannot listen on 127.0.0.1: %s",
               qPrintable(server_->errorString()));
    // This signal comes once a connection is in the queue. Over TLS newConnection() can come while
    // the handshake still runs, when nextPendingConnection() has nothing to give.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this,
            &TestHttpServer::onNewConnection);
}

TestHttpServer::~TestHttpServer() {
    // Connections left open by never-ending routes are cut here. The pointers are guarded because
    // a client may have left earlier and its socket been deleted.
    for (const QPointer<QTcpSocket>& socket : std::as_const(hanging_))
        if (socket)
            socket->abort();
    // The server's sockets go with it, and each one's going edits pending_: that must still
    // exist then, so the server goes first.
    server_.reset();
}

quint16 TestHttpServer::port() const {
    return server_->serverPort();
}

QUrl TestHttpServer::url(const QString& path) const {
    const QString scheme = transport_ == Transport::Tls ? "https" : "http";
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme, QString::number(port()), path));
}

// The path is the lookup key, compared with the request's encoded path and, where given, its
// query: write "/a%20b", not "/a b". A second route for the same path replaces the first, but
// requests already held or delayed keep their copy of the old one.
void TestHttpServer::addRoute(const QString& path, Route route) {
    routes_.insert(path, std::move(route));
}

void TestHttpServer::serveFixture(const QString& path, const QString& fixtureName,
                                  const QByteArray& contentType) {
    serveBytes(path, readFixture(fixtureName), contentType);
}

void TestHttpServer::serveBytes(const QString& path, const QByteArray& body,
                                const QByteArray& contentType, int status) {
    Route route;
    route.status = status;
    route.contentType = contentType;
    route.body = body;
    addRoute(path, std::move(route));
}

void TestHttpServer::serveDownload(const QString& path, const QByteArray& body,
                                   const QByteArray& contentType, const QString& fileName) {
    Route route;
    route.contentType = contentType;
    route.body = body;
    // The name goes between the quotes as it is, so it must not contain a quote itself.
    route.extraHeaders.append(
        {"Content-Disposition", "attachment; filename=\"" + fileName.toUtf8() + "\""});
    addRoute(path, std::move(route));
}

void TestHttpServer::serveNeverEnding(const QString& path, const QByteArray& bodyStart) {
    Route route;
    route.contentType = "text/html; charset=utf-8";
    route.body = bodyStart;
    route.neverEnding = true;
    addRoute(path, std::move(route));
}

void TestHttpServer::serveSlow(const QString& path, std::chrono::milliseconds delay,
                               const QByteArray& body, const QByteArray& contentType) {
    Route route;
    route.contentType = contentType;
    route.body = body;
    // The wait comes before the first byte, so the client sees neither status nor headers until it
    // is over.
    route.delay = delay;
    addRoute(path, std::move(route));
}

void TestHttpServer::serveTogether(const QStringList& paths, const QByteArray& body,
                                   const QByteArray& contentType) {
    TogetherGroup group;
    // Being a set, this counts a path listed twice once, so the group can still become complete.
    group.paths = QSet<QString>(paths.begin(), paths.end());
    together_.append(group);
    for (const QString& path : paths) {
        Route route;
        route.contentType = contentType;
        route.body = body;
        // The index of the group just appended, 0 for the first. Routes refer to groups by
        // position, so groups must not be removed or reordered.
        route.together = int(together_.size()) - 1;
        addRoute(path, std::move(route));
    }
}

void TestHttpServer::serveRedirect(const QString& path, const QByteArray& location, int status) {
    Route route;
    route.status = status;
    route.contentType = "text/html; charset=utf-8";
    route.body = "<html><body>moved</body></html>";
    route.extraHeaders.append({"Location", location});
    addRoute(path, std::move(route));
}

void TestHttpServer::serveLogin(const QString& path, int status) {
    Route route;
    route.status = status;
    route.contentType = "text/html; charset=utf-8";
    route.body = "<html><body><p>Log in first</p></body></html>";
    // Clients look for the challenge in a different header for each status: 407 comes from a
    // proxy, 401 from the site itself.
    const QByteArray header = status == 407 ? "Proxy-Authenticate" : "WWW-Authenticate";
    route.extraHeaders.append({header, QByteArray("Basic realm=\"lintwick test\"")});
    addRoute(path, std::move(route));
}

void TestHttpServer::serveRaw(const QString& path, const QByteArray& answer) {
    Route route;
    // The bytes must include the status line and headers. An empty answer does not count as raw:
    // answer() then writes an ordinary response from the route's other fields.
    route.raw = answer;
    addRoute(path, std::move(route));
}

int TestHttpServer::requestCount(const QString& path) const {
    return requestCounts_.value(path, 0);
}

QList<QByteArray> TestHttpServer::requestHeads(const QString& path) const {
    return requestHeads_.value(path);
}

void TestHttpServer::onNewConnection() {
    // One signal may find several connections waiting, so the queue is emptied.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Drops the buffer of a client that left before its request was complete. The pointer
        // serves only as a key here, as the socket is already being destroyed.
        connect(socket, &QObject::destroyed, this, [this, socket] { pending_.remove(socket); });
        // (Over TLS the request may have come with the handshake, before this connection.)
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void TestHttpServer::onReadyRead(QTcpSocket* socket) {
    QByteArray& request = pending_[socket];
    request += socket->readAll();
    // The head may arrive in pieces; they gather in pending_ until the blank line that ends it.
    const qsizetype headerEnd = request.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return; // the request's head is not complete yet
    const QByteArray head = request.left(headerEnd);
    const QByteArray requestLine = request.left(request.indexOf("\r\n"));
    pending_.remove(socket); // `request` goes with it
    // One request is read per connection. Without this, later bytes such as a request body would
    // start a new entry in pending_ and be parsed as another request.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    // "GET /path?query HTTP/1.1"
    const QList<QByteArray> parts = requestLine.split(' ');
    const QByteArray target = parts.size() >= 2 ? parts.at(1) : QByteArray("/");
    const QUrl requested(QString::fromLatin1(target));
    QString path = requested.path(QUrl::FullyEncoded);
    // A route with a query is the answer to that query alone.
    if (requested.hasQuery()) {
        // With routes for "/post/" and "/post/?page=2", a request for "/post/?page=3" falls back
        // to "/post/" and is also counted there.
        const QString withQuery = path + u'?' + requested.query(QUrl::FullyEncoded);
        if (routes_.contains(withQuery))
            path = withQuery;
    }
    // Recorded before any waiting and for unknown paths too, so a test can see a request that has
    // had no answer yet or that got a 404.
    ++requestCounts_[path];
    requestHeads_[path].append(head);

    Route route;
    if (auto it = routes_.constFind(path); it != routes_.constEnd()) {
        route = it.value();
    } else {
        route.status = 404;
        route.contentType = "text/html; charset=utf-8";
        route.body = "<html><body><h1>Not Found</h1></body></html>";
    }
    if (route.together >= 0) {
        TogetherGroup& group = together_[route.together];
        group.asked.insert(path);
        // With three paths, the first two requests are held and the third releases them. Asking
        // for the same path again does not enlarge the set, so that request is held as well. The
        // set stays full afterwards, and later requests are answered at once.
        if (group.asked.size() < group.paths.size()) {
            group.held.append({QPointer<QTcpSocket>(socket), route});
            return;
        }
        // The list is emptied before the answers go out, so no held request is answered twice. The
        // request that completed the group is not in it and goes on to the code below.
        for (const auto& [held, heldRoute] : std::exchange(group.held, {}))
            if (held)
                answer(held, heldRoute);
    }
    if (route.delay.count() > 0) {
        // The client may give up during the delay, which deletes its socket; the guarded pointer
        // is then null and the answer is dropped.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(route.delay, this, [this, guarded, route] {
            if (guarded)
                answer(guarded, route);
        });
        return;
    }
    answer(socket, route);
}

void TestHttpServer::answer(QTcpSocket* socket, const Route& route) {
    if (!route.raw.isEmpty()) {
        socket->write(route.raw);
        socket->disconnectFromHost();
        return;
    }
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    // A never-ending route announces a million bytes more than it sends: a body of 20 bytes is
    // announced as 1000020, so the client keeps waiting for the rest.
    const qsizetype announced =
        route.neverEnding ? route.body.size() + 1'000'000 : route.body.size();
    head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    // Keeps clients from answering a repeated load out of their cache, which would leave it out of
    // the request counts.
    head += "Cache-Control: no-store\r\n";
    for (const auto& [name, value] : route.extraHeaders)
        head += name + ": " + value + "\r\n";
    if (!route.neverEnding)
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head + route.body);
    if (route.neverEnding) {
        // Remembered so that the destructor can cut the connection, which is left open here.
        hanging_.append(QPointer<QTcpSocket>(socket));
        return;
    }
    // Closes only after the bytes still waiting have been written, so the body is not cut short.
    socket->disconnectFromHost();
}

} // namespace testsupport
