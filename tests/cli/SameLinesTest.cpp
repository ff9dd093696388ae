// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window and lintwick-gather give the same lines: for every text of the shared tables
// and 2,000 random texts, the real lintwick-gather --markup and the builder on a text area
// filled as the window fills Memo1 (MemoLines over a QPlainTextEdit, after showMarkupIn)
// give byte-identical lines. The random texts are made of what makes the two differ when
// their rules part: trackback entries, double quotes, every kind of line end and what is
// none (U+2029, U+2028, U+FDD0, CR, lone LF, NUL), ill-formed UTF-8, byte order marks and
// lines longer than the read limit.
#include "app/MemoLines.h"
#include "tests/trackbacks/LineListRules.h"
#include "tests/trackbacks/ParseTrackbacksCases.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextAreaText.h"
#include "trackbacks/TextLines.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace trackbacks::testing {
// Their rows are used here; their tests run in the trackbacks and app programs.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(LineListRules);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ParseTrackbacksCases);
} // namespace trackbacks::testing

namespace {

// Memo1's whole text as lines ended by LF: its CR LF line ends, the last one closing the
// text, become LF.
std::string asProgramLines(const std::string& crlfText) {
    std::string out;
    for (std::size_t i = 0; i < crlfText.size(); ++i) {
        if (crlfText.compare(i, 2, "\r\n") == 0) {
            out += '\n';
            ++i;
        } else {
            out += crlfText[i];
        }
    }
    return out;
}

std::string memoResult(const std::string& markup) {
    static QPlainTextEdit* memo = [] {
        auto* edit = new QPlainTextEdit;
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        return edit;
    }();
    lintwick::showMarkupIn(*memo, markup);
    lintwick::MemoLines lines(*memo);
    trackbacks::ParseTrackbacks(lines);
    return asProgramLines(lines.text());
}

// lintwick-gather --markup - on each markup, eight programs at a time: their standard
// outputs, in order.
std::vector<std::string> programResults(const std::vector<std::string>& markups) {
    constexpr std::size_t kAtOnce = 8;
    std::vector<std::string> results(markups.size());
    for (std::size_t first = 0; first < markups.size(); first += kAtOnce) {
        const std::size_t end = std::min(markups.size(), first + kAtOnce);
        std::vector<std::unique_ptr<QProcess>> running;
        for (std::size_t i = first; i < end; ++i) {
            auto& process = running.emplace_back(std::make_unique<QProcess>());
            process->start(QStringLiteral(LINTWICK_GATHER_PROGRAM), {"--markup", "-"});
            EXPECT_TRUE(process->waitForStarted());
            process->write(markups[i].data(), static_cast<qint64>(markups[i].size()));
            process->closeWriteChannel();
        }
        for (std::size_t i = first; i < end; ++i) {
            QProcess& process = *running[i - first];
            EXPECT_TRUE(process.waitForFinished(90'000)) << "text " << i;
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << "text " << i;
            EXPECT_EQ(process.exitCode(), 0) << "text " << i;
            EXPECT_EQ(process.readAllStandardError().toStdString(), "") << "text " << i;
            results[i] = process.readAllStandardOutput().toStdString();
        }
    }
    return results;
}

// For each markup, the window's lines and the program's are the same bytes; so are the
// text area and the plain text list before the builder runs, which must read it alike.
void expectSameLines(const std::vector<std::string>& markups,
                     const std::vector<std::string>& names) {
    const std::vector<std::string> program = programResults(markups);
    static QPlainTextEdit* memo = new QPlainTextEdit;
    for (std::size_t i = 0; i < markups.size(); ++i) {
        SCOPED_TRACE(names[i]);
        lintwick::showMarkupIn(*memo, markups[i]);
        EXPECT_EQ(lintwick::MemoLines(*memo).text(),
                  trackbacks::TextLines(std::string(trackbacks::receivedText(markups[i]))).text());
        const std::string window = memoResult(markups[i]);
        EXPECT_EQ(program[i], window);
        EXPECT_TRUE(!window.empty() && window.back() == '\n');
        if (::testing::Test::HasFailure())
            return; // the first text that differs says enough
    }
}

TEST(SameLines, EveryRowOfTheLineListTable) {
    std::vector<std::string> markups, names;
    for (const trackbacks::testing::LineListCase& c : trackbacks::testing::lineListCases()) {
        markups.push_back(c.before);
        names.push_back(c.rule);
    }
    expectSameLines(markups, names);
}

TEST(SameLines, EveryRowOfTheBuilderTable) {
    std::vector<std::string> markups, names;
    for (const trackbacks::testing::ParseCase& c : trackbacks::testing::parseCases()) {
        markups.push_back(c.markup);
        names.push_back(c.rule);
    }
    expectSameLines(markups, names);
    // And the table's own results, with their CR LF line ends as the program writes them.
    const std::vector<std::string> program = programResults(markups);
    for (std::size_t i = 0; i < markups.size(); ++i)
        EXPECT_EQ(program[i], asProgramLines(trackbacks::testing::parseCases()[i].result))
            << names[i];
}

// A random text of pieces that matter to the two sets of rules.
std::string randomText(std::mt19937& random) {
    using namespace std::string_literals;
    static const std::vector<std::string> pieces = {
        // entries and what decides their targets
        "Trackback from <A href=\""s, "Trackback from <A href=\""s, "\""s, "\">x</A>"s,
        "http://a.example/"s, "post-"s, "/"s, "?p=1&c=2"s, "<LI class=\"alt\">"s, "%E6%97%A5"s,
        // line ends, and what ends no line
        "\r\n"s, "\r\n"s, "\r"s, "\n"s, "\u2029"s, "\uFDD0"s, "\uFDD1"s, "\u2028"s, "\0"s, "\v"s,
        "\f"s, "\u0085"s,
        // characters outside ASCII, a byte order mark
        "\u00E9"s, "\u65E5"s, "\U0001F600"s, "\uFEFF"s,
        // ill-formed UTF-8
        "\xFF"s, "\x80"s, "\xC3"s, "\xE2\x80"s, "\xED\xA0\x80"s, "\xC0\xAF"s, "\xF4\x90\x80\x80"s};
    std::string text;
    const int count = static_cast<int>(random() % 40);
    for (int n = 0; n < count; ++n) {
        const unsigned kind = random() % 50;
        if (kind == 0) // a line longer than the read limit, or near it
            text += std::string(3000 + random() % 2000, static_cast<char>('a' + random() % 26));
        else if (kind < 5) // a run of letters for a target
            text += std::string(1 + random() % 300, static_cast<char>('a' + random() % 26));
        else
            text += pieces[random() % pieces.size()];
    }
    return text;
}

TEST(SameLines, TwoThousandRandomTexts) {
    std::mt19937 random(20061212);
    std::vector<std::string> markups, names;
    for (int n = 0; n < 2000; ++n) {
        markups.push_back(randomText(random));
        names.push_back("random text " + std::to_string(n));
    }
    expectSameLines(markups, names);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
