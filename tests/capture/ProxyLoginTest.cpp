// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A proxy that asks for a login: the engine goes through the test server on 127.0.0.1 as
// its HTTP proxy (set before the engine starts, so a program of its own), the proxy answers
// 407, and the load fails at once with a message that names the proxy, after one request
// that carries no credentials.
#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QTest>
#include <QWebEngineView>

#include <memory>

class ProxyLoginTest : public QObject {
    Q_OBJECT

public:
    explicit ProxyLoginTest(testsupport::TestHttpServer* proxy) : proxy_(proxy) {}

private:
    testsupport::TestHttpServer* proxy_;

private slots:
    void proxyLoginRefused() {
        testsupport::onAFiber([&] {
            proxy_->serveLogin("/behind-the-proxy/", 407);
            QWebEngineView view;
            capture::PageCapture capture(&view);
            capture.setTimeout(std::chrono::seconds(20));
            // (Not 127.0.0.1: the engine never sends loopback addresses through a proxy.)
            const QString address = QStringLiteral("http://proxied.example/behind-the-proxy/");
            QString message;
            try {
                capture.load(address);
            } catch (const capture::CaptureError& e) {
                message = QString::fromUtf8(e.what());
            }
            // (The engine names the proxy by its host.)
            QCOMPARE(message, QStringLiteral("The proxy 127.0.0.1 answered %1 with HTTP status 407 "
                                             "(it asks for a login).")
                                  .arg(address));
            const QList<QByteArray> heads = proxy_->requestHeads("/behind-the-proxy/");
            QCOMPARE(heads.size(), 1);
            QVERIFY2(!heads.first().contains("Authorization"), heads.first());
        });
    }
};

int main(int argc, char** argv) {
    process::prepareEngine();
    QApplication app(argc, argv);
    testsupport::TestHttpServer proxy;
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.port()));
    ProxyLoginTest tc(&proxy);
    return QTest::qExec(&tc, argc, argv);
}

#include "ProxyLoginTest.moc"
