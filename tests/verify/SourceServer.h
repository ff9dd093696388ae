// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A small HTTP server for the verification tests, beside tests/support's TestHttpServer:
// it listens on any 127.0.0.x address (one host name per server), answers with whole
// canned responses (any status line and headers), records every request with its
// headers, can hold its answers back at a shared gate to see how many requests
// are under way at once, and can leave requests unanswered for good (a dead source).
//
//   HoldGate gate(3);                                   // answers wait until 3 are held
//   SourceServer server(QHostAddress("127.0.0.2"), &gate);
//   server.route("/p", SourceServer::response(200, "<a href=...>"));
//   server.hang("/dead");                               // read, never answered
//   server.url("/p");                                   // http://127.0.0.2:<port>/p
//   server.requests();  server.maxInFlight();  gate.maxInFlight();
//   server.openConnections();                           // until the client closes them
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// Holds answers until `releaseAt` are held (over every server that shares it), then lets
// them all go; answers held for a second without a new one arriving go too, so that a
// client that asks less at once than that still ends.
class HoldGate : public QObject {
    Q_OBJECT
public:
    explicit HoldGate(int releaseAt, QObject* parent = nullptr);
    void hold(QTcpSocket* socket, const QByteArray& answer, std::function<void()> released);
    int maxInFlight() const { return maxInFlight_; }
    // Connections accepted and not yet closed by the client.
    int openConnections() const { return openConnections_; }

private:
    struct Held {
        QPointer<QTcpSocket> socket;
        QByteArray answer;
        std::function<void()> released;
    };
    void releaseAll();

    int releaseAt_;
    QList<Held> held_;
    QTimer fallback_;
    int maxInFlight_ = 0;
    int openConnections_ = 0;
};

class SourceServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit SourceServer(const QHostAddress& address = QHostAddress::LocalHost,
                          HoldGate* gate = nullptr, QObject* parent = nullptr);

    QUrl url(const QString& path) const;
    // The whole answer to requests for `path` (the path without the query).
    void route(const QString& path, const QByteArray& answer);
    // Requests for `path` are read and recorded, and their connection is left open without
    // a byte of answer until the client closes it.
    void hang(const QString& path);
    // "HTTP/1.1 <status> X", Content-Length, Connection: close, the extra header lines
    // (each ended by CR LF), then the body.
    static QByteArray response(int status, const QByteArray& body,
                               const QByteArray& extraHeaders = "Content-Type: text/html\r\n");

    const QList<Request>& requests() const { return requests_; }
    int maxInFlight() const { return maxInFlight_; }
    // Connections accepted and not yet closed by the client.
    int openConnections() const { return openConnections_; }

private:
    void onReadyRead(QTcpSocket* socket);

    HoldGate* gate_;
    QHash<QString, QByteArray> routes_;
    QSet<QString> hung_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QList<Request> requests_;
    int inFlight_ = 0;
    int maxInFlight_ = 0;
    int openConnections_ = 0;
    // Last, so that it goes first, with the connections still open: their ends update the
    // records above.
    QTcpServer server_;
};
