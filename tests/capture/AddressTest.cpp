// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reading of typed addresses and the escaping of outside text for display, without
// the engine: every scheme accepted or refused, strict servers and ports, addresses
// without a scheme read as a browser's address bar reads them.
#include "capture/Address.h"
#include "texts/ShownText.h"

#include <QTest>

class AddressTest : public QObject {
    Q_OBJECT

private:
    static QString failure(const QString& typed) {
        try {
            capture::readAddress(typed);
        } catch (const capture::CaptureError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

private slots:
    void accepted_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("url");
        QTest::newRow("http") << "http://example.org/2006/06/a-post/"
                              << "http://example.org/2006/06/a-post/";
        QTest::newRow("https") << "https://example.org/?p=12"
                               << "https://example.org/?p=12";
        QTest::newRow("scheme in capitals") << "HTTP://Example.org/"
                                            << "http://example.org/";
        QTest::newRow("file") << "file:///home/a/post.html"
                              << "file:///home/a/post.html";
        QTest::newRow("data") << "data:text/html,<p>x</p>"
                              << "data:text/html,%3Cp%3Ex%3C/p%3E";
        QTest::newRow("IPv6 with port") << "http://[::1]:8080/x"
                                        << "http://[::1]:8080/x";
        QTest::newRow("non-ASCII host") << "http://mühle.example/"
                                        << "http://xn--mhle-0ra.example/";
        QTest::newRow("space in the path") << "http://example.org/a b"
                                           << "http://example.org/a%20b";
        QTest::newRow("escapes kept") << "http://example.org/tag/c%2B%2B/?q=%25"
                                      << "http://example.org/tag/c%2B%2B/?q=%25";
        // Without a scheme: as a browser's address bar reads it.
        QTest::newRow("no scheme") << "example.org/2006/06/a-post/"
                                   << "http://example.org/2006/06/a-post/";
        QTest::newRow("no scheme, with port") << "example.org:8080/a/"
                                              << "http://example.org:8080/a/";
        QTest::newRow("host and port only") << "localhost:8080"
                                            << "http://localhost:8080";
        QTest::newRow("IPv4 and port") << "127.0.0.1:80/first/"
                                       << "http://127.0.0.1:80/first/";
        QTest::newRow("white space around") << "  example.org/x \t"
                                            << "http://example.org/x";
    }
    void accepted() {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        QCOMPARE(capture::readAddress(typed).toString(QUrl::FullyEncoded), url);
    }

    void refused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("\"%1\" is not a valid address.");
        const QString noServer = QStringLiteral("\"%1\" is not a valid address: it names no "
                                                "server.");
        const QString notAPage = QStringLiteral("\"%1\" is not the address of a page: only "
                                                "http, https, file and data addresses are "
                                                "loaded.");
        QTest::newRow("nothing") << ""
                                 << "No address was given.";
        QTest::newRow("spaces") << "  "
                                << "No address was given.";
        // A scheme: the server and port as written, strictly.
        for (const char* typed :
             {"http://exa mple.com/", "http://[::1", "http://-/", "http://example.com:99999/",
              "http://127.0.0.1:-1/", "http://a..b/", "http://exa%20mple.com/", "https://[::1/"})
            QTest::newRow(typed) << typed << invalid.arg(typed);
        QTest::newRow("no scheme, space") << "exa mple" << invalid.arg("exa mple");
        QTest::newRow("no scheme, bracket") << "[" << invalid.arg("[");
        // Addresses the engine would not load a page from.
        for (const char* typed :
             {"http://", "http://:80/", "https://", "http:example.org", "http:///path"})
            QTest::newRow(typed) << typed << noServer.arg(typed);
        for (const char* typed :
             {"javascript:alert(1)", "JavaScript:document.title='x'", "about:blank",
              "chrome://kill", "chrome-error://chromewebdata/", "qrc:/capture/probe.js",
              "view-source:http://example.org/", "blob:http://example.org/1-2",
              "filesystem:http://example.org/temporary/x", "ftp://example.org/",
              "ws://example.org/", "wss://example.org/", "mailto:a@example.org",
              "devtools://devtools/", "foo:bar"})
            QTest::newRow(typed) << typed << notAPage.arg(typed);
        // What is shown of the typed text cannot reach a terminal raw.
        QTest::newRow("control characters")
            << "javascript:\x1b[31m" << notAPage.arg("javascript:\\x1b[31m");
    }
    void refused() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QCOMPARE(failure(typed), message);
    }

    void shownText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "text/html; charset=utf-8"
                               << "text/html; charset=utf-8";
        QTest::newRow("escape sequence") << "text/pl\x1b[31main"
                                         << "text/pl\\x1b[31main";
        QTest::newRow("line ends") << "a\r\nb\tc"
                                   << "a\\x0d\\x0ab\\x09c";
        QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3) << "a\\x00b";
        QTest::newRow("DEL and C1") << QString::fromUtf16(u"\x7f\x9b") << "\\x7f\\x9b";
        QTest::newRow("bidirectional override")
            << QString::fromUtf16(u"x\u202Ey\u2066") << "x\\u202ey\\u2066";
        QTest::newRow("line separator") << QString::fromUtf16(u"a\u2028b") << "a\\u2028b";
        QTest::newRow("letters kept") << "Mühle — ☃"
                                      << "Mühle — ☃";
    }
    void shownText() {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        // Outside text in the messages of capture goes through the one escaping rule.
        QCOMPARE(QString::fromStdString(lintwick::shownText(text.toStdString())), shown);
    }
};

QTEST_GUILESS_MAIN(AddressTest)
#include "AddressTest.moc"
