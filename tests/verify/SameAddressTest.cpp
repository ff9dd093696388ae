// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How verification compares addresses (a link against the post, a source against another)
// and how it writes what a server said into a reason line.
#include "verify/SameAddress.h"
#include "verify/ReasonText.h"

#include "fetch/WebAddress.h"

#include <QTest>

class SameAddressTest : public QObject {
    Q_OBJECT
private slots:
    void linksToPost_data();
    void linksToPost();
    void fetchKey_data();
    void fetchKey();
    void oneLine_data();
    void oneLine();
    void timeoutReason_data();
    void timeoutReason();
};

void SameAddressTest::linksToPost_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("post");
    QTest::addColumn<bool>("same");
    const QString post = QStringLiteral("http://blog.example/2009/04/a-post/");
    QTest::newRow("the same") << post << post << true;
    QTest::newRow("no trailing slash on the link")
        << "http://blog.example/2009/04/a-post" << post << true;
    QTest::newRow("no trailing slash on the post")
        << post << "http://blog.example/2009/04/a-post" << true;
    QTest::newRow("a fragment") << post + "#comment-12" << post << true;
    QTest::newRow("scheme and host case") << "HTTP://Blog.EXAMPLE/2009/04/a-post/" << post << true;
    QTest::newRow("the default port") << "http://blog.example:80/2009/04/a-post/" << post << true;
    QTest::newRow("https default port") << "https://blog.example:443/a/"
                                        << "https://blog.example/a" << true;
    QTest::newRow("www. on the link") << "http://www.blog.example/2009/04/a-post/" << post << true;
    QTest::newRow("www. on the post") << post << "http://WWW.blog.example/2009/04/a-post/" << true;
    QTest::newRow("user information") << "http://me@blog.example/2009/04/a-post/" << post << true;
    QTest::newRow("non-ASCII as characters and as escapes")
        << QString::fromUtf8("http://blog.example/w\xc3\xa4ld/") << "http://blog.example/w%C3%A4ld"
        << true;
    QTest::newRow("escapes in lower case") << "http://blog.example/w%c3%a4ld"
                                           << "http://blog.example/w%C3%A4ld" << true;
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of cher would become part of \xbc.
    QTest::newRow("a host in Unicode and in punycode") << QString::fromUtf8("http://b\xc3\xbc"
                                                                            "cher.example/a")
                                                       << "http://xn--bcher-kva.example/a" << true;
    QTest::newRow("the same query") << "http://blog.example/?p=12"
                                    << "http://blog.example/?p=12" << true;
    QTest::newRow("the root with and without a slash") << "http://blog.example"
                                                       << "http://blog.example/" << true;

    // From here on nothing may match. http and https stay apart even when each uses its default
    // port.
    QTest::newRow("another scheme") << "https://blog.example/2009/04/a-post/" << post << false;
    QTest::newRow("another port") << "http://blog.example:8080/2009/04/a-post/" << post << false;
    QTest::newRow("another label than www.")
        << "http://www2.blog.example/2009/04/a-post/" << post << false;
    QTest::newRow("a subdomain of the post's host")
        << "http://notes.blog.example/2009/04/a-post/" << post << false;
    QTest::newRow("path case") << "http://blog.example/2009/04/A-Post/" << post << false;
    QTest::newRow("its trackback address")
        << "http://blog.example/2009/04/a-post/trackback/" << post << false;
    QTest::newRow("another query") << "http://blog.example/?p=13"
                                   << "http://blog.example/?p=12" << false;
    QTest::newRow("a query more") << post + "?replytocom=3" << post << false;
    // At most one slash is forgiven: with one taken off each side, a-post/ is still not a-post.
    QTest::newRow("two trailing slashes") << post + "/" << post << false;
    QTest::newRow("relative") << "/2009/04/a-post/" << post << false;
    // Two empty addresses are equal as strings, yet they must not count as a link to a post.
    QTest::newRow("empty") << ""
                           << "" << false;
}

void SameAddressTest::linksToPost() {
    QFETCH(QString, link);
    QFETCH(QString, post);
    QFETCH(bool, same);
    QCOMPARE(verify::linksToPost(QUrl(link), QUrl(post)), same);
    // The rule is symmetric, so each row also runs with its addresses swapped; a tolerance applied
    // to one argument only would fail here.
    QCOMPARE(verify::linksToPost(QUrl(post), QUrl(link)), same);
}

void SameAddressTest::fetchKey_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    const QString page = QStringLiteral("http://source.example/on-it/");
    QTest::newRow("the same") << page << page << true;
    QTest::newRow("a fragment") << page << page + "#top" << true;
    QTest::newRow("host and scheme case") << page << "HTTP://Source.Example/on-it/" << true;
    QTest::newRow("the default port") << page << "http://source.example:80/on-it/" << true;
    QTest::newRow("user information") << page << "http://me:pw@source.example/on-it/" << true;
    QTest::newRow("the root") << "http://source.example"
                              << "http://source.example/" << true;
    QTest::newRow("a trailing slash") << page << "http://source.example/on-it" << false;
    QTest::newRow("www.") << page << "http://www.source.example/on-it/" << false;
    QTest::newRow("another scheme") << page << "https://source.example/on-it/" << false;
    QTest::newRow("a query") << page << page + "?a=1" << false;
}

void SameAddressTest::fetchKey() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    // Two empty keys would compare equal and let a row that expects a match pass without comparing
    // anything.
    QVERIFY(!fetch::requestKey(QUrl(a)).isEmpty());
    QCOMPARE(fetch::requestKey(QUrl(a)) == fetch::requestKey(QUrl(b)), same);
}

void SameAddressTest::oneLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "Connection refused"
                           << "Connection refused";
    // The input holds a real ESC byte; the expected side holds the four characters \x1b, spelled
    // with a doubled backslash in the source.
    QTest::newRow("an escape sequence") << "text/\x1b[2Jhtml"
                                        << "text/\\x1b[2Jhtml";
    QTest::newRow("line breaks") << "a\r\nb\nc"
                                 << "a\\x0d\\x0ab\\x0ac";
    // The length 6 is passed because the text contains a NUL. The bytes c2 9b are one character,
    // U+009B, written by its code as \x9b and not byte by byte.
    QTest::newRow("NUL, DEL, C1") << QString::fromUtf8("a\0b\x7f\xc2\x9b", 6)
                                  << "a\\x00b\\x7f\\x9b";
    QTest::newRow("separators and overrides") << QString::fromUtf8("a\xe2\x80\xa8"
                                                                   "b\xe2\x80\xae"
                                                                   "c")
                                              << "a\\u2028b\\u202ec";
    // A backslash is doubled, so text that already spells \x1b cannot be mistaken for an escaped
    // ESC.
    QTest::newRow("a backslash") << "a\\x1b"
                                 << "a\\\\x1b";
    QTest::newRow("non-ASCII letters")
        << QString::fromUtf8("w\xc3\xa4ld") << QString::fromUtf8("w\xc3\xa4ld");
}

void SameAddressTest::oneLine() {
    QFETCH(QString, text);
    QFETCH(QString, line);
    QCOMPARE(verify::oneLine(text), line);
}

void SameAddressTest::timeoutReason_data() {
    QTest::addColumn<int>("ms");
    QTest::addColumn<QString>("reason");
    QTest::newRow("60 s") << 60'000 << "did not answer within 60 seconds";
    QTest::newRow("15 s") << 15'000 << "did not answer within 15 seconds";
    // Whole seconds are given in seconds, with the singular for one; 300 ms is less than a second
    // and stays in milliseconds.
    QTest::newRow("1 s") << 1000 << "did not answer within 1 second";
    QTest::newRow("300 ms") << 300 << "did not answer within 300 milliseconds";
}

void SameAddressTest::timeoutReason() {
    QFETCH(int, ms);
    QFETCH(QString, reason);
    // The table holds plain integers, wrapped into milliseconds here. For 60,000 the second
    // function must give "not checked within 60 seconds".
    QCOMPARE(verify::timeoutReason(std::chrono::milliseconds(ms)), reason);
    // The bound on the whole verification is worded alike.
    QCOMPARE(
        verify::notCheckedReason(std::chrono::milliseconds(ms)),
        QString(reason).replace(QStringLiteral("did not answer"), QStringLiteral("not checked")));
}

QTEST_GUILESS_MAIN(SameAddressTest)
#include "SameAddressTest.moc"
