// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather run as a user runs it, on markup and with wrong command lines: what it
// writes to standard output and standard error, and its exit code. No page is loaded.
#include "RunProgram.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kEntryA = "<LI>Trackback from <A href=\"http://a.example/2006/06/post-a/\">A</A>";
const QByteArray kEntryB =
    "<LI class=alt>Trackback from <A href=\"http://b.example/?p=12&c=2\">B</A>";
const QByteArray kAddressA = "http://a.example/2006/06/post-a/trackback/";
const QByteArray kAddressB = "http://b.example/?p=12&c=2/trackback/";
const QByteArray kTarget254(254, 'l');

QByteArray manyEntries(int count) {
    QByteArray markup = "<HTML><HEAD>\r\n<TITLE>t</TITLE></HEAD>\r\n<BODY>\r\n<OL>";
    for (int i = 0; i < count; ++i)
        markup += "\r\n<LI>Trackback from <A href=\"http://host.example/2006/06/post-" +
                  QByteArray::number(i) + "\">x</A></LI>";
    return markup + "</OL></BODY></HTML>";
}

// The addresses of posts first to last above, joined by single spaces: one result line.
// The test says which posts share a line; nothing here packs them.
QByteArray posts(int first, int last) {
    QByteArray line;
    for (int i = first; i <= last; ++i)
        line += QByteArray(i == first ? "" : " ") + "http://host.example/2006/06/post-" +
                QByteArray::number(i) + "/trackback/";
    return line;
}

class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void markup_data();
    void markup();
    void markupFileThatCannotBeRead();
    void markupStopsAtNulWithoutReadingOn();
    void bigPage();
    void wrongCommandLine_data();
    void wrongCommandLine();
    void helpAndVersion();
    void resultThatCannotBeWritten();
    void engineModuleThatCannotBeLoaded_data();
    void engineModuleThatCannotBeLoaded();
};

void ProgramTest::markup_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");

    QTest::newRow("no entries: one empty line")
        << QByteArray("<HTML><BODY>\r\n<P>nothing</P>\r\n</BODY></HTML>") << QByteArray("\n");
    QTest::newRow("empty input") << QByteArray() << QByteArray("\n");
    QTest::newRow("two entries, first chunk's leading space kept")
        << "<P>x</P>\r\n" + kEntryA + "\r\n<P>y</P>\r\n" + kEntryB + "\r\n"
        << " " + kAddressA + " " + kAddressB + "\n";
    // The text area ends lines at CR LF, a lone LF and a lone CR alike.
    QTest::newRow("LF and CR line ends")
        << kEntryA + "\n<P>x</P>\r" + kEntryB << " " + kAddressA + " " + kAddressB + "\n";
    // It receives zero-terminated text: what follows a NUL never reaches it.
    QTest::newRow("NUL ends the text")
        << kEntryA + "\r\n" + QByteArray(1, '\0') + kEntryB << " " + kAddressA + "\n";
    // A first address of 254 bytes or more stands alone; the empty first chunk stays.
    QTest::newRow("long first address, empty last line")
        << "Trackback from <A href=\"" + kTarget254 + "\">\r\n" + kEntryA
        << kAddressA + "\n" + kTarget254 + "/trackback/\n\n";
    // Five 45- or 46-byte addresses make a line (a sixth would pass 254 bytes).
    QTest::newRow("many entries, newest chunk first")
        << manyEntries(40)
        << posts(35, 39) + "\n" + posts(30, 34) + "\n" + posts(25, 29) + "\n" + posts(20, 24) +
               "\n" + posts(15, 19) + "\n" + posts(10, 14) + "\n" + posts(5, 9) + "\n " +
               posts(0, 4) + "\n";
    // An address that fits the line as read but is longer than the 255 bytes once searched
    // for its closing double quote is taken whole and stands alone.
    QTest::newRow("a 378-byte percent-encoded link is taken whole")
        << "<LI>Trackback from <A href=\"http://blog.example/2024/03/" +
               QByteArray("%E6%97%A5").repeated(40) + "/\">x</A>\r\n" + kEntryA
        << kAddressA + "\nhttp://blog.example/2024/03/" + QByteArray("%E6%97%A5").repeated(40) +
               "/trackback/\n\n";
    // The text area's line ends outside ASCII, and its reading of ill-formed UTF-8.
    QTest::newRow("U+2029 ends the line before an entry")
        << "<P class=\"x\">note\xE2\x80\xA9" + kEntryA << " " + kAddressA + "\n";
    QTest::newRow("an ill-formed byte reads as U+FFFD")
        << QByteArray("<LI>Trackback from <A href=\"http://a.example/\xFF\">A</A>")
        << QByteArray(" http://a.example/\xEF\xBF\xBD/trackback/\n");
}

// --markup FILE, --markup - from a pipe and --markup - from a file give the same exact
// lines, each ended by LF, exit 0 and nothing on standard error.
void ProgramTest::markup() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);

    const ProgramRun fromStdin = runProgram({"--markup", "-"}, input);
    QVERIFY(fromStdin.finished);
    QCOMPARE(fromStdin.err, QByteArray());
    QCOMPARE(fromStdin.out, output);
    QCOMPARE(fromStdin.exitCode, 0);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("post.html");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(input), input.size());
    file.close();
    const ProgramRun fromFile = runProgram({"--markup", path});
    QVERIFY(fromFile.finished);
    QCOMPARE(fromFile.err, QByteArray());
    QCOMPARE(fromFile.out, output);
    QCOMPARE(fromFile.exitCode, 0);

    // --verbose reports the step of a page's gather; markup has none to report.
    const ProgramRun verbose = runProgram({"--verbose", "--markup", path});
    QCOMPARE(verbose.err, QByteArray());
    QCOMPARE(verbose.out, output);

    // Standard input that is the file itself (a redirection) is mapped like a named file.
    QProcess redirected;
    redirected.setStandardInputFile(path);
    redirected.start(QStringLiteral(LINTWICK_GATHER_PROGRAM), {"--markup", "-"});
    QVERIFY(redirected.waitForFinished(90'000));
    QCOMPARE(redirected.exitStatus(), QProcess::NormalExit);
    QCOMPARE(redirected.readAllStandardError(), QByteArray());
    QCOMPARE(redirected.readAllStandardOutput(), output);
    QCOMPARE(redirected.exitCode(), 0);
}

// A file that cannot be read is a failed input: one line naming it, exit 1, no output.
void ProgramTest::markupFileThatCannotBeRead() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString missing = folder.filePath("missing.html");
    const ProgramRun run = runProgram({"--markup", missing});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "lintwick-gather: cannot open " + missing.toLocal8Bit() +
                          ": No such file or directory.\n");

    const ProgramRun folderAsFile = runProgram({"--markup", folder.path()});
    QVERIFY(folderAsFile.finished);
    QCOMPARE(folderAsFile.exitCode, 1);
    QCOMPARE(folderAsFile.out, QByteArray());
    QCOMPARE(folderAsFile.err,
             "lintwick-gather: cannot read " + folder.path().toLocal8Bit() + ": Is a directory.\n");

    // A name that could drive a terminal is shown escaped, as all outside text is.
    const ProgramRun escaped = runProgram({"--markup", folder.filePath("\x1b]0;owned\x07.html")});
    QVERIFY(escaped.finished);
    QCOMPARE(escaped.exitCode, 1);
    QCOMPARE(escaped.err, "lintwick-gather: cannot open " + folder.path().toLocal8Bit() +
                              "/\\x1b]0;owned\\x07.html: No such file or directory.\n");
}

// Input after a NUL is not part of the text: the result is complete without it, even
// when the rest of the input is large.
void ProgramTest::markupStopsAtNulWithoutReadingOn() {
    const QByteArray input =
        kEntryB + "\r\n" + QByteArray(1, '\0') + QByteArray(8 << 20, 'x') + "\r\n" + kEntryA;
    const ProgramRun run = runProgram({"--markup", "-"}, input);
    QVERIFY(run.finished);
    QCOMPARE(run.out, " " + kAddressB + "\n");
    QCOMPARE(run.exitCode, 0);
}

// A page of 5,000 entries: 1,000 lines of five addresses, the newest first.
void ProgramTest::bigPage() {
    const ProgramRun run = runProgram({"--markup", "-"}, manyEntries(5000));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines.size(), 1001); // the last line end closes an empty piece
    QCOMPARE(lines.first(), posts(4995, 4999));
    QCOMPARE(lines.at(1), posts(4990, 4994));
    QCOMPARE(lines.at(999), " " + posts(0, 4));
    QCOMPARE(lines.last(), QByteArray());
}

void ProgramTest::wrongCommandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("nothing") << QStringList{} << QByteArray("no address given");
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate", "http://x/"} << QByteArray("unknown option '--frobnicate'");
    QTest::newRow("dump-markup, two addresses")
        << QStringList{"--dump-markup", "http://a/", "http://b/"}
        << QByteArray("--dump-markup takes one address only: 'http://a/' and 'http://b/' were "
                      "given");
    // What the user typed is shown as all outside text is: escaped.
    QTest::newRow("unknown option that drives a terminal")
        << QStringList{"--\x1b[2J\x1b]0;owned\x07", "http://x/"}
        << QByteArray("unknown option '--\\x1b[2J\\x1b]0;owned\\x07'");
    QTest::newRow("dump-markup, two addresses, one with a line break")
        << QStringList{"--dump-markup", "http://a/\r\nb", "http://b/"}
        << QByteArray("--dump-markup takes one address only: 'http://a/\\x0d\\x0ab' and "
                      "'http://b/' were given");
    QTest::newRow("dump-markup, two addresses, one with a password")
        << QStringList{"--dump-markup", "http://a/", "http://me:s3cret@b/"}
        << QByteArray("--dump-markup takes one address only: 'http://a/' and 'http://b/' were "
                      "given");
    QTest::newRow("bad timeout") << QStringList{"--timeout", "soon", "http://a/"}
                                 << QByteArray("--timeout needs a whole number of seconds, not "
                                               "'soon'");
    QTest::newRow("markup without file")
        << QStringList{"--markup"} << QByteArray("--markup needs a value");
    QTest::newRow("markup and dump-markup")
        << QStringList{"--markup", "-", "--dump-markup", "http://a/"}
        << QByteArray("--dump-markup and --markup cannot be used together");
    // The options that choose and check entries.
    QTest::newRow("unknown entries")
        << QStringList{"--entries", "joomla", "http://a/"}
        << QByteArray("--entries is auto, classic or wordpress, not 'joomla'");
    QTest::newRow("pingbacks, classic")
        << QStringList{"--pingbacks", "--entries", "classic", "http://a/"}
        << QByteArray("--pingbacks needs --entries auto or wordpress: only WordPress's comment "
                      "items say which entries are pingbacks");
    QTest::newRow("jobs without verify")
        << QStringList{"--jobs", "2", "http://a/"}
        << QByteArray("--jobs needs --verify or --endpoints: it bounds the fetching of the "
                      "sources");
    QTest::newRow("markup, wordpress")
        << QStringList{"--markup", "-", "--entries", "wordpress"}
        << QByteArray("--entries wordpress needs the page itself, which --markup does not load "
                      "(its comment items are read from the page)");
    QTest::newRow("markup, verify")
        << QStringList{"--markup", "-", "--verify"}
        << QByteArray("--verify needs the page itself, which --markup does not load (the sources "
                      "are checked against its address)");
    QTest::newRow("dump-markup, verify")
        << QStringList{"--verify", "--dump-markup", "http://a/"}
        << QByteArray("--verify cannot be used with --dump-markup, which gathers no entries");
    QTest::newRow("bad source timeout")
        << QStringList{"--verify", "--source-timeout", "soon", "http://a/"}
        << QByteArray("--source-timeout needs a whole number of seconds, not 'soon'");
    QTest::newRow("verify timeout without verify")
        << QStringList{"--verify-timeout", "5", "http://a/"}
        << QByteArray("--verify-timeout needs --verify or --endpoints: it bounds the fetching "
                      "of the sources");
}

// A wrong command line: exit 2 before any page is loaded or any input read, nothing on
// standard output, and one line on standard error saying what is wrong and pointing to
// --help.
void ProgramTest::wrongCommandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    const ProgramRun run = runProgram(arguments, QByteArray("<P>markup</P>"));
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, "lintwick-gather: " + message + " (try 'lintwick-gather --help')\n");
}

// --help and --version answer on standard output with exit 0.
void ProgramTest::helpAndVersion() {
    const ProgramRun version = runProgram({"--version"});
    QVERIFY(version.finished);
    QCOMPARE(version.exitCode, 0);
    QCOMPARE(version.out, QByteArray("lintwick-gather 0.1.0\n"));
    QCOMPARE(version.err, QByteArray());

    const ProgramRun help = runProgram({"--help"});
    QVERIFY(help.finished);
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("Usage: lintwick-gather [-v] [--timeout SECONDS] "
                                "[--entries auto|wordpress]\n"));
    for (const char* option :
         {"--dump-markup URL", "--markup FILE", "--timeout SECONDS", "--entries auto",
          "--entries classic", "--entries wordpress", "--verify", "--endpoints", "--jobs N",
          "--source-timeout SECONDS", "--verify-timeout SECONDS", "--verbose", "--json",
          "--urls FILE", "--sitemap URL", "--help", "--version"})
        QVERIFY2(help.out.contains(option), option);
    QCOMPARE(help.err, QByteArray());
}

// A result that standard output does not take is a failure: exit 1 and one line.
void ProgramTest::resultThatCannotBeWritten() {
    if (!QFile::exists("/dev/full"))
        QSKIP("this system has no /dev/full");
    QProcess process;
    process.setStandardOutputFile("/dev/full");
    process.start(QStringLiteral(LINTWICK_GATHER_PROGRAM), {"--markup", "-"});
    QVERIFY(process.waitForStarted());
    process.write(kEntryA);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(),
             QByteArray("lintwick-gather: cannot write to standard output: No space left on "
                        "device.\n"));
}

void ProgramTest::engineModuleThatCannotBeLoaded_data() {
    QTest::addColumn<QString>("module"); // what lies beside the program as the module
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("missing")
        << QString()
        << QByteArray(
               "lintwick-gather: cannot find the page engine module lintwick-gather-engine.so.\n");
    QTest::newRow("not a shared object")
        << QStringLiteral("garbage")
        << QByteArray("lintwick-gather: cannot load the page engine: ");
    // A shared object, but not the module: it has no entry point.
    const QString qtCore =
        QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    if (QFile::exists(qtCore))
        QTest::newRow("another library")
            << qtCore << QByteArray("lintwick-gather: cannot load the page engine: ");
}

// The installed layout's failure: the program copied where no module is found, or beside a
// file of the module's name that is not the module. Gathering a page then fails at once
// with one line saying so, exit 1; --markup needs no module and still works.
void ProgramTest::engineModuleThatCannotBeLoaded() {
    QFETCH(QString, module);
    QFETCH(QByteArray, message);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // bin/ of its own, so that the installed layout's relative path finds nothing either.
    QVERIFY(QDir(folder.path()).mkdir("bin"));
    const QString program = folder.filePath("bin/lintwick-gather");
    QVERIFY(QFile::copy(QStringLiteral(LINTWICK_GATHER_PROGRAM), program));
    const QString moduleFile = folder.filePath("bin/lintwick-gather-engine.so");
    if (module == u"garbage") {
        QFile file(moduleFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not an ELF file\n");
    } else if (!module.isEmpty()) {
        QVERIFY(QFile::copy(module, moduleFile));
    }

    const ProgramRun run = runProgramAt(program, {"http://127.0.0.1:9/post/"});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith(message), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY(run.err.endsWith(".\n"));

    const ProgramRun markup = runProgramAt(program, {"--markup", "-"}, kEntryA);
    QCOMPARE(markup.exitCode, 0);
    QCOMPARE(markup.out, " " + kAddressA + "\n");
}

} // namespace

QTEST_GUILESS_MAIN(ProgramTest)
#include "ProgramTest.moc"
