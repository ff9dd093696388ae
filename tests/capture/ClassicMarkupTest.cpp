// The last step of the classic markup, without the engine: the serializer script's text
// turned into the bytes of the text area (line ends, NUL, UTF-8), one rule per row. The
// rules of the markup itself run through real pages in SerializerTest.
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
        QTest::newRow("LF CR is two line ends") << QStringLiteral("a\n\rb")
                                                << QByteArray("a\r\n\r\nb");
        QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QByteArray("a\r\n\r\nb");
        QTest::newRow("line ends at both ends")
            << QStringLiteral("\n\ra\r") << QByteArray("\r\n\r\na\r\n");
        QTest::newRow("only a CR") << QStringLiteral("\r") << QByteArray("\r\n");
        // A NUL becomes U+FFFD, and what follows it is kept.
        QTest::newRow("NUL") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                             << QByteArray("a\xEF\xBF\xBD" "b");
        QTest::newRow("NUL only") << QString(QChar(0)) << QByteArray("\xEF\xBF\xBD");
        // Other control characters stand as they are.
        QTest::newRow("tab and ESC") << QStringLiteral("a\t\x1b" "b") << QByteArray("a\t\x1b" "b");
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
