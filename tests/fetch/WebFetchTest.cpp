// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One web fetch against a real server on 127.0.0.1: a body at the size bound and one byte
// past it, kept whole, cut at the bound or refused as its mode says; and a redirect chain
// that comes back to its first address written another way, found as a loop before that
// address is asked again; compressed answers unpacked within the bound, in both modes:
// at it, past it (a gzip bomb fails, saying so), cut short, corrupt, or in an encoding
// that is not read.
#include "fetch/WebFetch.h"
#include "tests/support/TestHttpServer.h"

#include <zlib.h>

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr qint64 kBound = 4096;

using Oversize = fetch::FetchOptions::Oversize;
using Kind = fetch::FetchFailure::Kind;

// `body` compressed in zlib's format with the given window bits (31: gzip, 15: zlib).
QByteArray deflated(const QByteArray& body, int windowBits) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&z, uLong(body.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    z.avail_in = uInt(body.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(out.size() - qsizetype(z.avail_out));
    deflateEnd(&z);
    return out;
}

QByteArray answer(const QByteArray& encoding, const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Encoding: " + encoding +
           "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

Q_DECLARE_METATYPE(Oversize)

class WebFetchTest : public QObject {
    Q_OBJECT
private slots:
    void sizeBound_data();
    void sizeBound();
    void loopBackToTheRoot();
    void compressed_data();
    void compressed();

private:
    // Fetches `url` with the bound and `oversize`, and waits until the fetch has finished.
    std::unique_ptr<fetch::WebFetch> fetched(const QUrl& url, Oversize oversize);

    QNetworkAccessManager manager_;
};

std::unique_ptr<fetch::WebFetch> WebFetchTest::fetched(const QUrl& url, Oversize oversize) {
    fetch::prepareManager(manager_);
    fetch::FetchOptions options;
    options.timeout = std::chrono::seconds(10);
    options.maxBytes = kBound;
    options.oversize = oversize;
    auto job = std::make_unique<fetch::WebFetch>(&manager_, url, options);
    QSignalSpy finished(job.get(), &fetch::WebFetch::finished);
    job->start();
    if (!finished.wait(15'000))
        qFatal("the fetch did not finish");
    QTest::qWait(50); // nothing more comes
    if (finished.size() != 1)
        qFatal("finished() came %d times", int(finished.size()));
    return job;
}

void WebFetchTest::sizeBound_data() {
    QTest::addColumn<bool>("announced"); // the answer gives its length
    QTest::addColumn<qint64>("size");
    QTest::addColumn<Oversize>("oversize");
    QTest::addColumn<qint64>("kept"); // bytes of the response, -1: a failure
    QTest::addColumn<bool>("truncated");
    for (const bool announced : {true, false}) {
        const QByteArray how = announced ? "announced" : "without a length";
        QTest::addRow("at the bound, truncating, %s", how.constData())
            << announced << kBound << Oversize::Truncate << kBound << false;
        QTest::addRow("at the bound, failing, %s", how.constData())
            << announced << kBound << Oversize::Fail << kBound << false;
        QTest::addRow("a byte past it, truncating, %s", how.constData())
            << announced << kBound + 1 << Oversize::Truncate << kBound << true;
        QTest::addRow("a byte past it, failing, %s", how.constData())
            << announced << kBound + 1 << Oversize::Fail << qint64(-1) << false;
    }
}

void WebFetchTest::sizeBound() {
    QFETCH(bool, announced);
    QFETCH(qint64, size);
    QFETCH(Oversize, oversize);
    QFETCH(qint64, kept);
    QFETCH(bool, truncated);

    testsupport::TestHttpServer server;
    const QByteArray body(size, 'x');
    if (announced)
        server.serveBytes("/body", body, "text/plain");
    else
        server.serveRaw("/body", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                                 "Connection: close\r\n\r\n" +
                                     body);
    const auto job = fetched(server.url("/body"), oversize);
    if (kept < 0) {
        QVERIFY(!job->response());
        QCOMPARE(job->failure().kind, Kind::TooLarge);
        QCOMPARE(job->failure().what, QStringLiteral("larger than 4096 bytes"));
        return;
    }
    QVERIFY2(job->response(), qPrintable(job->failure().what));
    QCOMPARE(job->response()->body, body.left(kept));
    QCOMPARE(job->response()->truncated, truncated);
}

// "/" redirects to the server's address without a path: the same request, so the chain is
// a loop at its first step, and "/" is asked once.
void WebFetchTest::loopBackToTheRoot() {
    testsupport::TestHttpServer server;
    const QByteArray root = server.url("/").toEncoded();
    server.serveRedirect("/", root.left(root.size() - 1), 301);
    const auto job = fetched(server.url("/"), Oversize::Fail);
    QVERIFY(!job->response());
    QCOMPARE(job->failure().kind, Kind::BadRedirect);
    QCOMPARE(job->failure().what, QStringLiteral("redirects in a loop"));
    QCOMPARE(server.requestCount("/"), 1);
}

void WebFetchTest::compressed_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<Oversize>("oversize");
    QTest::addColumn<QByteArray>("body"); // the body kept; null: a failure
    QTest::addColumn<QString>("failure");
    const QByteArray atBound(kBound, 'a');
    const QByteArray past(kBound * 1000, '\0');
    for (const Oversize oversize : {Oversize::Truncate, Oversize::Fail}) {
        const char* mode = oversize == Oversize::Truncate ? "truncating" : "failing";
        QTest::addRow("gzip at the bound, %s", mode)
            << answer("gzip", deflated(atBound, 31)) << oversize << atBound << QString();
        QTest::addRow("deflate at the bound, %s", mode)
            << answer("deflate", deflated(atBound, 15)) << oversize << atBound << QString();
        QTest::addRow("gzip unpacking to 1000 times the bound, %s", mode)
            << answer("gzip", deflated(past, 31)) << oversize << QByteArray()
            << QStringLiteral("unpacks to more than 4096 bytes");
        QTest::addRow("gzip cut short, %s", mode)
            << answer("gzip", deflated(atBound, 31).chopped(12)) << oversize << QByteArray()
            << QStringLiteral("its compressed answer could not be unpacked");
        QTest::addRow("not gzip at all, %s", mode)
            << answer("gzip", "<p>plain</p>") << oversize << QByteArray()
            << QStringLiteral("its compressed answer could not be unpacked");
        QTest::addRow("an encoding not asked for, %s", mode)
            << answer("br", "\x0b\x02\x80<p>") << oversize << QByteArray()
            << QStringLiteral("sent in an encoding that is not read (br)");
    }
}

// A compressed answer is unpacked as it comes: what it stands for is kept, and one that
// unpacks past the bound fails at once in either mode (its first bytes are not a page).
void WebFetchTest::compressed() {
    QFETCH(QByteArray, answer);
    QFETCH(Oversize, oversize);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    testsupport::TestHttpServer server;
    server.serveRaw("/page", answer);
    const auto job = fetched(server.url("/page"), oversize);
    if (body.isNull()) {
        QVERIFY(!job->response());
        QCOMPARE(job->failure().what, failure);
        return;
    }
    QVERIFY(job->response());
    QCOMPARE(job->response()->body, body);
    QVERIFY(!job->response()->truncated);
    QVERIFY(
        server.requestHeads("/page").first().contains("\r\nAccept-Encoding: gzip, deflate\r\n"));
}

QTEST_GUILESS_MAIN(WebFetchTest)
#include "WebFetchTest.moc"
