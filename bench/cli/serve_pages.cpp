// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// serve_pages FOLDER [SECONDS]: serves the .html files of FOLDER on 127.0.0.1, at a free
// port that it writes to stdout as its first line, as text/html in UTF-8, each answer
// closing its connection. It ends by itself after SECONDS (default 900), or when killed.
// A small server of the benchmark's own, so that the pages come from this machine only.
//
// Every path under /img/ is a slow image: a 1 x 1 GIF sent 100 ms after the request came
// (?delay=MS sets another delay), the way a busy image host answers:
//   /img/12.gif  /img/12.gif?delay=250
// A page asked for with ?delay=MS is sent MS after the request, as a distant server would:
//   /post-1.html?delay=200
// A comment page of a post is asked for as /NAME.html?cpage=N and served from
// NAME.cpage-N.html. Nothing may be cached (Cache-Control: no-store), so every run loads
// everything.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <QUrlQuery>

#include <chrono>
#include <cstdio>

namespace {

constexpr std::chrono::milliseconds kImageDelay{100};

// The smallest GIF: one transparent pixel.
const QByteArray kPixelGif =
    QByteArray::fromBase64("R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7");

QByteArray response(int status, const QByteArray& reason, const QByteArray& body,
                    const QByteArray& contentType = "text/html; charset=utf-8") {
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
           "\r\nContent-Type: " + contentType +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + body;
}

// The delay asked for by "?delay=MS" in a request target, or the default.
std::chrono::milliseconds imageDelay(const QByteArray& target) {
    const qsizetype mark = target.indexOf('?');
    if (mark < 0)
        return kImageDelay;
    bool ok = false;
    const int ms = QUrlQuery(QString::fromLatin1(target.mid(mark + 1)))
                       .queryItemValue(QStringLiteral("delay"))
                       .toInt(&ok);
    return ok && ms >= 0 ? std::chrono::milliseconds(ms) : kImageDelay;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 2 || arguments.size() > 3) {
        std::fprintf(stderr, "usage: serve_pages FOLDER [SECONDS]\n");
        return 2;
    }
    const int seconds = arguments.size() == 3 ? arguments[2].toInt() : 900;

    // Every page is read once, at start: "/name.html" -> its bytes.
    QHash<QByteArray, QByteArray> pages;
    const QDir folder(arguments[1]);
    for (const QString& name : folder.entryList({"*.html"}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "serve_pages: cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        pages.insert("/" + name.toUtf8(), file.readAll());
    }

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "serve_pages: cannot listen: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, &pages] {
                if (socket->property("answered").toBool())
                    return;
                QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                if (!request.contains("\r\n\r\n")) {
                    socket->setProperty("request", request);
                    return;
                }
                socket->setProperty("answered", true);
                const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
                const QByteArray target = words.value(1);
                const QByteArray path =
                    target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
                // /NAME.html?cpage=N is NAME.cpage-N.html: a comment page of the post.
                auto page = pages.constFind(path);
                const qsizetype query = target.indexOf("?cpage=");
                if (query >= 0 && path.endsWith(".html"))
                    page = pages.constFind(path.chopped(5) + ".cpage-" + target.mid(query + 7) +
                                           ".html");
                if (words.value(0) == "GET" && path.startsWith("/img/")) {
                    QTimer::singleShot(imageDelay(target), socket, [socket] {
                        socket->write(response(200, "OK", kPixelGif, "image/gif"));
                        socket->disconnectFromHost();
                    });
                    return;
                }
                if (words.value(0) == "GET" && page != pages.constEnd() &&
                    target.contains("delay=")) {
                    QTimer::singleShot(imageDelay(target), socket, [socket, body = *page] {
                        socket->write(response(200, "OK", body));
                        socket->disconnectFromHost();
                    });
                    return;
                }
                if (words.value(0) != "GET")
                    socket->write(response(405, "Method Not Allowed", "<p>GET only</p>"));
                else if (page == pages.constEnd())
                    socket->write(response(404, "Not Found", "<p>no such page</p>"));
                else
                    socket->write(response(200, "OK", *page));
                socket->disconnectFromHost();
            });
        }
    });

    QTimer::singleShot(std::chrono::seconds(seconds), &application, &QCoreApplication::quit);
    std::printf("%u\n", static_cast<unsigned>(server.serverPort()));
    std::fflush(stdout);
    return application.exec();
}
