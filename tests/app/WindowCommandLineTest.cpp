// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's command line: the reading and pingbacks as lintwick-gather takes them, what it
// refuses, and its help.
// The real window, driven through its controls on Qt's offscreen platform, gathering pages
// served by a real HTTP server on 127.0.0.1.
#include "WindowTestSupport.h" // (tests/app: the window tests' fixture and helpers)
#include "app/Accessibility.h"
#include "app/CommandLine.h"
#include "app/DroppedEntriesBox.h"
#include "app/ErrorBox.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "tests/support/TestHttpServer.h"
#include "texts/UserMessages.h"

#include <QAccessible>
#include <QAction>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <QWheelEvent>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace testsupport;

// Runs a table of argument lists through parseWindowCommandLine and compares each outcome with its
// row. Qt Test calls the _data slot first, then the test slot once per row, which fetches the
// columns by name. A row expects either a parsed command, with an empty error column, or a
// WindowUsageError whose text equals that column exactly. The help text is checked in the same
// slot, after the row's own comparisons have passed.
class WindowCommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineChoosesTheReading_data();
    void commandLineChoosesTheReading();
};

// The window's command line: the reading and pingbacks as lintwick-gather takes them, and
// what it refuses (the message the program writes, without its "lintwick: " frame).
void WindowCommandLineTest::commandLineChoosesTheReading_data() {
    // Each row streams its values in the order of these columns and with exactly these types;
    // QFETCH in the test slot must name the same types too.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("reading"); // gather::EntryReading
    QTest::addColumn<bool>("pingbacks");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("error"); // empty: accepted
    // The readings travel as int, a type the test table can store and print without registering
    // the enum.
    const int automatic = int(gather::EntryReading::Auto);
    const int classic = int(gather::EntryReading::Classic);
    const int wordpress = int(gather::EntryReading::WordPress);
    QTest::newRow("nothing: the default reading") << QStringList{} << automatic << false << ""
                                                  << "";
    QTest::newRow("--entries classic, then the address")
        << QStringList{"--entries", "classic", "http://host/p/"} << classic << false
        << "http://host/p/"
        << "";
    QTest::newRow("the address, then --entries=wordpress --pingbacks")
        << QStringList{"http://host/p/", "--entries=wordpress", "--pingbacks"} << wordpress << true
        << "http://host/p/"
        << "";
    QTest::newRow("--entries auto --pingbacks")
        << QStringList{"--entries", "auto", "--pingbacks"} << automatic << true << ""
        << "";
    // From here on the rows are refused: the parser throws, so their reading, pingbacks and
    // address values are fillers that are not compared. 'Auto' with a capital shows that the value
    // is matched by case.
    QTest::newRow("a reading that is not one")
        << QStringList{"--entries", "Auto"} << automatic << false << ""
        << "--entries is auto, classic or wordpress, not 'Auto'";
    QTest::newRow("--entries without its value")
        << QStringList{"--entries"} << automatic << false << ""
        << "--entries needs a value";
    // The two values differ, so this also rules out a last-one-wins reading.
    QTest::newRow("--entries twice")
        << QStringList{"--entries=auto", "--entries=classic"} << automatic << false << ""
        << "--entries was given twice";
    // --pingbacks comes first, so the conflict shows only once the later --entries classic has
    // been read.
    QTest::newRow("--pingbacks with the classic rule")
        << QStringList{"--pingbacks", "--entries", "classic"} << automatic << false << ""
        << "--pingbacks needs --entries auto or wordpress: only WordPress's comment items say "
           "which entries are pingbacks";
    QTest::newRow("--pingbacks takes no value")
        << QStringList{"--pingbacks=yes"} << automatic << false << ""
        << "--pingbacks takes no value";
}

void WindowCommandLineTest::commandLineChoosesTheReading() {
    QFETCH(QStringList, arguments);
    QFETCH(int, reading);
    QFETCH(bool, pingbacks);
    QFETCH(QString, address);
    QFETCH(QString, error);
    // Owns the bytes that the views point into. It must be filled before views is built and
    // outlive the parse: a later push_back could move the strings and leave views dangling.
    std::vector<std::string> kept;
    for (const QString& argument : arguments)
        kept.push_back(argument.toStdString());
    const std::vector<std::string_view> views(kept.begin(), kept.end());
    try {
        const lintwick::WindowCommand command = lintwick::parseWindowCommandLine(views);
        // Reached only if nothing was thrown; a row that expects an error fails here.
        QVERIFY2(error.isEmpty(), "accepted what is wrong");
        QCOMPARE(int(command.reading), reading);
        QCOMPARE(command.pingbacks, pingbacks);
        // No address and an empty one compare alike, so rows without an address expect "".
        QCOMPARE(QString::fromStdString(command.address.value_or("")), address);
    } catch (const lintwick::WindowUsageError& e) {
        // For a row that should be accepted, error is empty, so an unexpected refusal fails here
        // and shows its message.
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
    const QString help = QString::fromStdString(lintwick::windowHelpText());
    // The option doubles as the failure message, naming the text the help lacks.
    for (const char* option : {"--entries auto", "--entries classic", "--entries wordpress",
                               "--pingbacks", "Keep only trackbacks whose source links"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowCommandLineTest>(argc, argv);
}

#include "WindowCommandLineTest.moc"
