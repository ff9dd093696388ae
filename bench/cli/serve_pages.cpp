// serve_pages FOLDER [SECONDS]: serves the .html files of FOLDER on 127.0.0.1, at a free
// port that it writes to stdout as its first line, as text/html in UTF-8, each answer
// closing its connection. It ends by itself after SECONDS (default 900), or when killed.
// A small server of the benchmark's own, so that the pages come from this machine only.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>

namespace {

QByteArray response(int status, const QByteArray& reason, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + " " + reason +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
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
                QByteArray path = words.value(1);
                path = path.left(path.indexOf('?') < 0 ? path.size() : path.indexOf('?'));
                const auto page = pages.constFind(path);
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
