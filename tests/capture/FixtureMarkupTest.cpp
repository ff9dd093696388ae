// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The classic markup of every page of tests/fixtures/, served on 127.0.0.1, held against
// the stored expected files (tests/fixtures/expected/NAME.classic), byte for byte. The
// stored files hold "%PORT%" where the server's port stands in a resolved address.
//
// To write the expected files anew (after a deliberate change of the markup), run the test
// with LINTWICK_WRITE_EXPECTED=1 and review the difference before committing it.
#include "capture/PageCapture.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWebEngineView>

#include <memory>

namespace {

QString expectedPath(const QString& fixture) {
    return testsupport::fixturePath(QStringLiteral("expected/%1.classic").arg(fixture));
}

// A 1 x 1 PNG, for the pictures the pages show.
QByteArray pixel() {
    return QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk"
                                  "YPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==");
}

} // namespace

class FixtureMarkupTest : public QObject {
    Q_OBJECT

private:
    testsupport::TestHttpServer server_;
    std::unique_ptr<QWebEngineView> view_;
    std::unique_ptr<capture::PageCapture> capture_;

private slots:
    void initTestCase() {
        for (const char* name : {"/images/wood-1.png", "/images/wood-2.png", "/images/wood-3.png"})
            server_.serveBytes(QString::fromLatin1(name), pixel(), "image/png");
        server_.serveBytes("/frames/map.html", "<!DOCTYPE html><p>map</p>");
        view_ = std::make_unique<QWebEngineView>();
        capture_ = std::make_unique<capture::PageCapture>(view_.get());
        capture_->setTimeout(std::chrono::seconds(30));
    }

    void cleanupTestCase() {
        capture_.reset();
        view_.reset();
    }

    void fixtureMarkup_data() {
        QTest::addColumn<QString>("fixture");
        const QStringList pages =
            QDir(testsupport::fixturePath(QString()))
                .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
        QVERIFY(!pages.isEmpty());
        for (const QString& page : pages)
            QTest::newRow(qPrintable(page)) << page;
    }
    // Each fixture's markup is exactly the stored one.
    void fixtureMarkup() {
        testsupport::onAFiber([&] {
            QFETCH(QString, fixture);
            const QString path = QStringLiteral("/fixtures/") + fixture;
            server_.serveFixture(path, fixture);
            const capture::LoadResult loaded = capture_->load(server_.url(path).toString());
            QCOMPARE(loaded.kind, capture::LoadResult::Kind::Body);
            QByteArray markup = capture_->serialize(loaded.body);
            markup.replace("127.0.0.1:" + QByteArray::number(server_.port()), "127.0.0.1:%PORT%");

            QFile stored(expectedPath(fixture));
            if (qEnvironmentVariableIsSet("LINTWICK_WRITE_EXPECTED")) {
                QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
                stored.write(markup);
                return;
            }
            QVERIFY2(stored.open(QIODevice::ReadOnly),
                     qPrintable(QStringLiteral("no expected markup %1 (LINTWICK_WRITE_EXPECTED=1 "
                                               "writes it)")
                                    .arg(stored.fileName())));
            const QByteArray expected = stored.readAll();
            if (markup != expected) {
                qsizetype at = 0;
                while (at < markup.size() && at < expected.size() && markup[at] == expected[at])
                    ++at;
                qWarning("first difference at byte %lld:\n got: %s\nwant: %s", qlonglong(at),
                         markup.mid(qMax<qsizetype>(0, at - 60), 160).constData(),
                         expected.mid(qMax<qsizetype>(0, at - 60), 160).constData());
            }
            QVERIFY(markup == expected);
        });
    }
};

LINTWICK_ENGINE_TEST_MAIN(FixtureMarkupTest)
#include "FixtureMarkupTest.moc"
