// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The C++ half of the classic markup, without the engine: the serializer script's records
// (classic text, and plain subtrees as the engine serialized them) turned into the bytes of
// the text area, one rule per row. The rules of the markup as a whole run through real
// pages in SerializerTest.
#include "capture/ClassicMarkup.h"

#include <QTest>

class ClassicMarkupTest : public QObject {
    Q_OBJECT

private slots:
    void encode_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("ASCII as it stands")
            << QStringLiteral("<P class=a>x &amp; y</P>") << QByteArray("<P class=a>x &amp; y</P>");
        // Every line end becomes CR LF: LF, CR, CR LF; a CR LF stays one line end.
        QTest::newRow("LF") << QStringLiteral("a\nb") << QByteArray("a\r\nb");
        QTest::newRow("CR") << QStringLiteral("a\rb") << QByteArray("a\r\nb");
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb");
        QTest::newRow("LF CR is two line ends")
            << QStringLiteral("a\n\rb") << QByteArray("a\r\n\r\nb");
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QByteArray("a\r\n\r\nb");
        QTest::newRow("line ends at both ends")
            << QStringLiteral("\n\ra\r") << QByteArray("\r\n\r\na\r\n");
        QTest::newRow("only a CR") << QStringLiteral("\r") << QByteArray("\r\n");
        // A NUL becomes U+FFFD, and what follows it is kept.
        QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                             << QByteArray("a\xEF\xBF\xBD"
                                           "b");
        QTest::newRow("NUL only") << QString(QChar(0)) << QByteArray("\xEF\xBF\xBD");
        // Other control characters stand as they are.
        QTest::newRow("tab and ESC") << QStringLiteral("a\t\x1b"
                                                       "b")
                                     << QByteArray("a\t\x1b"
                                                   "b");
        QTest::newRow("UTF-8, every length")
            << QStringLiteral("\u00e4\u00a0\u65e5\U0001D11E\u007f")
            << QByteArray("\xC3\xA4\xC2\xA0\xE6\x97\xA5\xF0\x9D\x84\x9E\x7F");
        QTest::newRow("highest characters")
            << QStringLiteral("\uffff\U0010FFFF") << QByteArray("\xEF\xBF\xBF\xF4\x8F\xBF\xBF");
        // A lone surrogate (a script can make one) becomes U+FFFD.
        QTest::newRow("lone high surrogate")
            << QString(QChar(0xD834)) + QStringLiteral("x") << QByteArray("\xEF\xBF\xBDx");
        QTest::newRow("lone low surrogate")
            << QStringLiteral("x") + QString(QChar(0xDD1E)) << QByteArray("x\xEF\xBF\xBD");
        QTest::newRow("high surrogate at the end")
            << QStringLiteral("x") + QString(QChar(0xD834)) << QByteArray("x\xEF\xBF\xBD");
        QTest::newRow("two high surrogates")
            << QString(QChar(0xD834)) + QString(QChar(0xD834)) + QString(QChar(0xDD1E))
            << QByteArray("\xEF\xBF\xBD\xF0\x9D\x84\x9E");
    }
    void encode() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(capture::encodeClassicMarkup(text), bytes);
    }

    void records_data() {
        QTest::addColumn<QString>("records");
        QTest::addColumn<QByteArray>("bytes");
        // One record of each kind, its length counted here.
        const auto record = [](char kind, const QString& text) {
            return QLatin1Char(kind) + QString::number(text.size()) + QLatin1Char(':') + text;
        };
        const auto C = [&](const QString& text) { return record('C', text); };
        const auto E = [&](const QString& text) { return record('E', text); };
        const auto L = [&](const QString& text) { return record('L', text); };

        QTest::newRow("none") << QString() << QByteArray();
        QTest::newRow("the example of ClassicMarkup.h")
            << QStringLiteral("C4:<P>aE17:<a href=\"x\">y</a>L11:http://h/x/C4:</P>")
            << QByteArray("<P>a<A href=\"http://h/x/\">y</A></P>");
        // Classic text stands as it is, whatever it holds; only its length counts.
        QTest::newRow("classic text")
            << C("<A href=\"x\">E3:<a></A>") + C({}) << QByteArray("<A href=\"x\">E3:<a></A>");
        // A plain subtree: names in ASCII upper case, text as it stands.
        QTest::newRow("plain names") << E("<span>a &amp; b</span><x:y>\u00e9</x:y>")
                                     << QByteArray("<SPAN>a &amp; b</SPAN><X:Y>\xc3\xa9</X:Y>");
        // Values bare unless empty, white space or " ' = < > `; references decoded.
        QTest::newRow("plain values")
            << E("<i a=\"alt\" b=\"\" c=\"x y\" d=\"a&amp;b\" e=\"&quot;\" f=\"&nbsp;\" g=\"a=b\" "
                 "h=\"&lt;\" j=\"&amp;lt;\" k=\"`\" =i=\"1\"></i>")
            << QByteArray(
                   "<I a=alt b=\"\" c=\"x y\" d=a&b e=\"&quot;\" f=\xc2\xa0 g=\"a=b\" h=\"<\" "
                   "j=&lt; k=\"`\" =i=1></I>");
        // Each <a> takes the next link record: L gives the href, K keeps it.
        QTest::newRow("plain links")
            << E("<a href=\"x\">1</a><a name=\"n\">2</a><b><a href=\"y\">3</a></b>") +
                   L("http://h/x") + QLatin1Char('K') + L("a&b")
            << QByteArray(
                   "<A href=\"http://h/x\">1</A><A name=n>2</A><B><A href=\"a&b\">3</A></B>");
        QTest::newRow("empty link")
            << E("<a href=\"x\"></a>") + L({}) << QByteArray("<A href=\"\"></A>");
        QTest::newRow("area is no link") << E("<area href=\"x\">") << QByteArray("<AREA href=x>");
        // A CR LF before a block-level start tag unless the output is empty or ends with a
        // line end, across records.
        QTest::newRow("plain line breaks")
            << C("<B>") + E("<div><p>a</p>\n<p>b</p></div>") + C("\r\n") + E("<p></p>") + C("\n") +
                   E("<li></li>")
            << QByteArray("<B>\r\n<DIV>\r\n<P>a</P>\r\n<P>b</P></DIV>\r\n<P></P>\r\n<LI></LI>");
        // A CR at the end of one record and an LF at the start of the next are one line end.
        QTest::newRow("CR LF across records")
            << C("a\r") + C("\nb\r") + E("<p>\nc</p>") << QByteArray("a\r\nb\r\n<P>\r\nc</P>");
        QTest::newRow("plain subtree first") << E("<p></p>") << QByteArray("<P></P>");
        // Line ends and NUL, in both kinds of record.
        QTest::newRow("line ends and NUL")
            << C("a\nb") + E("<i t=\"\r\">\r</i>") + C(QString(QChar(0)))
            << QByteArray("a\r\nb<I t=\"\r\n\">\r\n</I>\xef\xbf\xbd");
    }
    // The records the serializer script writes.
    void records() {
        QFETCH(QString, records);
        QFETCH(QByteArray, bytes);
        QCOMPARE(capture::writeClassicMarkup(records), bytes);
    }

    void malformedRecords_data() {
        QTest::addColumn<QString>("records");
        QTest::newRow("unknown record") << QStringLiteral("X1:a");
        QTest::newRow("no length") << QStringLiteral("C:a");
        QTest::newRow("no colon") << QStringLiteral("C1a");
        QTest::newRow("longer than the text") << QStringLiteral("C5:abc");
        QTest::newRow("huge length") << QStringLiteral("C99999999999999:a");
        QTest::newRow("link record missing") << QStringLiteral("E12:<a href=\"x\">");
        QTest::newRow("bad link record") << QStringLiteral("E12:<a href=\"x\">C1:a");
        QTest::newRow("unterminated tag") << QStringLiteral("E8:<p class");
        QTest::newRow("unquoted value") << QStringLiteral("E11:<p class=a>");
        QTest::newRow("unterminated value") << QStringLiteral("E12:<p class=\"a>");
        QTest::newRow("empty name") << QStringLiteral("E3:<>x");
    }
    // What the script never writes is refused, not guessed at.
    void malformedRecords() {
        QFETCH(QString, records);
        QVERIFY_THROWS_EXCEPTION(capture::ClassicMarkupError, capture::writeClassicMarkup(records));
    }

    // Every row's worst case at once, long enough to cross any buffer estimate.
    void longText() {
        QString text;
        QByteArray bytes;
        for (int i = 0; i < 10'000; ++i) {
            text += QStringLiteral("\n\u65e5") + QChar(0) + QStringLiteral("\r\n\U0001D11E");
            bytes += "\r\n\xE6\x97\xA5\xEF\xBF\xBD\r\n\xF0\x9D\x84\x9E";
        }
        QCOMPARE(capture::encodeClassicMarkup(text), bytes);
    }
};

QTEST_APPLESS_MAIN(ClassicMarkupTest)
#include "ClassicMarkupTest.moc"
