// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SourceServer.h"

#include <QTcpSocket>

#include <algorithm>

namespace {

// Answers HTTP requests with canned bytes over raw sockets, driven by the Qt event loop of the
// thread that owns the server. The bytes of a connection collect in pending_ until the blank line
// that ends the headers; then the request is recorded and its path picks silence, a routed answer
// or a 404. The answer goes out at once, or waits in a gate that several servers can share. Routes
// are looked up as a request arrives, so set them before the client asks.
void send(QTcpSocket* socket, const QByteArray& answer) {
    socket->write(answer);
    socket->disconnectFromHost();
}

} // namespace

HoldGate::HoldGate(int releaseAt, QObject* parent) : QObject(parent), releaseAt_(releaseAt) {
    fallback_.setSingleShot(true);
    fallback_.setInterval(1000);
    connect(&fallback_, &QTimer::timeout, this, &HoldGate::releaseAll);
}

void HoldGate::hold(QTcpSocket* socket, const QByteArray& answer, std::function<void()> released) {
    held_.append({QPointer<QTcpSocket>(socket), answer, std::move(released)});
    maxInFlight_ = std::max(maxInFlight_, int(held_.size()));
    if (held_.size() >= releaseAt_)
        // A moment later, so that a request beyond the limit would still be counted.
        QTimer::singleShot(50, this, &HoldGate::releaseAll);
    // Each new answer restarts the second, so it runs from the latest arrival, not from the first.
    fallback_.start();
}

void HoldGate::releaseAll() {
    // Empties held_ before any callback runs. With a limit of 2 and three answers held, two 50 ms
    // shots are pending; the second then finds an empty list instead of sending the same answers
    // twice.
    const QList<Held> going = std::exchange(held_, {});
    for (const Held& held : going) {
        // Runs even when the socket is gone, so that the server's inFlight_ falls again for a
        // client that hung up.
        held.released();
        if (held.socket)
            send(held.socket, held.answer);
    }
}

SourceServer::SourceServer(const QHostAddress& address, HoldGate* gate, QObject* parent)
    : QObject(parent), gate_(gate) {
    if (!server_.listen(address, 0))
        qFatal("the source server cannot listen on %s: %s", qPrintable(address.toString()),
               qPrintable(server_.errorString()));
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++openConnections_;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this] { --openConnections_; });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // By now only the pointer's value may be used, as a key.
            connect(socket, &QObject::destroyed, this, [this, socket] { pending_.remove(socket); });
        }
    });
}

QUrl SourceServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://%1:%2%3")
                    .arg(server_.serverAddress().toString())
                    .arg(server_.serverPort())
                    .arg(path));
}

void SourceServer::route(const QString& path, const QByteArray& answer) {
    routes_.insert(path, answer);
}

void SourceServer::hang(const QString& path) {
    hung_.insert(path);
}

QByteArray SourceServer::response(int status, const QByteArray& body,
                                  const QByteArray& extraHeaders) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void SourceServer::onReadyRead(QTcpSocket* socket) {
    QByteArray& data = pending_[socket];
    data += socket->readAll();
    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    // This ends the life of the reference data; lines holds its own copies.
    pending_.remove(socket);
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    Request request;
    // The split was at LF alone, so trimmed() takes off the CR.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                   lines.at(i).mid(colon + 1).trimmed());
    }
    requests_.append(request);
    // Drops the query: "/p?again" finds the route "/p".
    const QString path = QUrl(QString::fromLatin1(request.target)).path(QUrl::FullyEncoded);
    if (hung_.contains(path))
        return;
    const QByteArray answer =
        routes_.value(path, response(404, "<html><body>Not Found</body></html>"));

    if (!gate_)
        return send(socket, answer);
    // Counted only with a gate; without one maxInFlight() stays 0.
    maxInFlight_ = std::max(maxInFlight_, ++inFlight_);
    gate_->hold(socket, answer, [this] { --inFlight_; });
}
