// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line list over the window's text area obeys the same table of rules, and gives the
// same results of the trackback list builder, as the plain text list. The text area is a
// bare QPlainTextEdit set up as Memo1 is (no wrap): its document is what the list edits.
#include "app/MemoLines.h"
#include "tests/trackbacks/LineListRules.h"
#include "tests/trackbacks/ParseTrackbacksCases.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// One text area for the whole program; each harness refills it.
QPlainTextEdit& textArea() {
    static QPlainTextEdit* instance = [] {
        auto* edit = new QPlainTextEdit;
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        return edit;
    }();
    return *instance;
}

struct Memo1Harness {
    explicit Memo1Harness(const std::string& text) {
        textArea().setPlainText(QString::fromStdString(text));
        list.emplace(textArea());
    }
    trackbacks::LineList& lines() { return *list; }
    std::string text() { return list->text(); }
    std::optional<lintwick::MemoLines> list;
};

} // namespace

namespace trackbacks::testing {
INSTANTIATE_TYPED_TEST_SUITE_P(Memo1, LineListRules, Memo1Harness);
INSTANTIATE_TYPED_TEST_SUITE_P(Memo1, ParseTrackbacksCases, Memo1Harness);
} // namespace trackbacks::testing

namespace {

// The edits of one list form one edit block with undo off; afterwards the text area lays
// out the new text and takes undoable edits again, with no history of the batch.
TEST(Memo1Lines, ABatchLeavesTheTextAreaLaidOutAndUndoable) {
    QPlainTextEdit& memo = textArea();
    memo.setPlainText(QStringLiteral("a\r\nb\r\nc"));
    {
        lintwick::MemoLines lines(memo);
        lines.remove(1);
        lines.insert(0, "s");
        EXPECT_EQ(lines.text(), "s\r\na\r\nc");
    }
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("s\na\nc"));
    EXPECT_TRUE(memo.document()->isUndoRedoEnabled());
    EXPECT_FALSE(memo.document()->isUndoAvailable());
    EXPECT_EQ(memo.document()->lastBlock().blockNumber(), 2);
}

// The markup reaches the text area as the gather command hands it over: zero-terminated,
// decoded from UTF-8 (a byte order mark at its start dropped, ill-formed bytes as U+FFFD).
TEST(Memo1Lines, ShowMarkupHandsOverZeroTerminatedUtf8) {
    const struct {
        const char* rule;
        std::string markup;
        std::string text;
    } cases[] = {
        {"a NUL ends the text", std::string("a\r\nb\0c\r\nd", 9), "a\r\nb"},
        {"a NUL first leaves the text area empty", std::string("\0a", 2), ""},
        {"a byte order mark at the start goes",
         "\xEF\xBB\xBF"
         "a",
         "a"},
        {"an ill-formed byte reads as U+FFFD", "a\xFF", "a\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        textArea().setPlainText(QStringLiteral("old"));
        lintwick::showMarkupIn(textArea(), c.markup);
        EXPECT_EQ(lintwick::MemoLines(textArea()).text(), c.text);
    }
}

// Text outside ASCII goes in and out as UTF-8; replace and insert take UTF-8 too.
TEST(Memo1Lines, LinesAreUtf8) {
    textArea().setPlainText(QStringLiteral("caf\u00e9\r\n\U0001F600"));
    lintwick::MemoLines lines(textArea());
    EXPECT_EQ(lines.read(0), "caf\xc3\xa9");
    EXPECT_EQ(lines.read(1), "\xf0\x9f\x98\x80");
    lines.replace(0, "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(textArea().document()->firstBlock().text(), QStringLiteral("\u00e9t\u00e9"));
}

// A cut at 4,096 bytes that falls inside a character outside the BMP keeps the bytes of
// the character's start, as the plain text list does.
TEST(Memo1Lines, ReadLimitInsideASurrogatePair) {
    const std::string line = std::string(4095, 'a') + "\xf0\x9f\x98\x80" + "tail";
    textArea().setPlainText(QString::fromStdString(line));
    lintwick::MemoLines lines(textArea());
    EXPECT_EQ(lines.read(0), line.substr(0, 4096));
    trackbacks::TextLines plain(line);
    EXPECT_EQ(lines.read(0), plain.read(0));
}

// Runs of removals, which the list carries out together, and what comes between them.
TEST(Memo1Lines, RunsOfRemovals) {
    using trackbacks::testing::LineEdit;
    using E = LineEdit;
    const std::string five = "a\r\nb\r\nc\r\nd\r\ne";
    const struct {
        const char* rule;
        std::string before;
        std::vector<LineEdit> edits;
        std::string after;
    } cases[] = {
        {"walking down",
         five,
         {{E::Remove, 3, ""}, {E::Remove, 2, ""}, {E::Remove, 1, ""}},
         "a\r\ne"},
        {"at one index",
         five,
         {{E::Remove, 1, ""}, {E::Remove, 1, ""}, {E::Remove, 1, ""}},
         "a\r\ne"},
        {"one line apart is no run", five, {{E::Remove, 1, ""}, {E::Remove, 2, ""}}, "a\r\nc\r\ne"},
        {"two lines below is no run",
         five,
         {{E::Remove, 3, ""}, {E::Remove, 1, ""}},
         "a\r\nc\r\ne"},
        {"down to the first line", five, {{E::Remove, 1, ""}, {E::Remove, 0, ""}}, "c\r\nd\r\ne"},
        {"from the last line without a line end",
         five,
         {{E::Remove, 4, ""}, {E::Remove, 3, ""}},
         "a\r\nb\r\nc\r\n"},
        {"from the last line with one",
         five + "\r\n",
         {{E::Remove, 4, ""}, {E::Remove, 3, ""}},
         "a\r\nb\r\nc\r\n"},
        {"every line",
         five,
         {{E::Remove, 4, ""},
          {E::Remove, 3, ""},
          {E::Remove, 2, ""},
          {E::Remove, 1, ""},
          {E::Remove, 0, ""}},
         ""},
        {"a replace inside a run reads past the removed lines",
         five,
         {{E::Remove, 2, ""}, {E::Replace, 2, "x"}, {E::Remove, 1, ""}},
         "a\r\nx\r\ne"},
        {"an insert ends a run",
         five,
         {{E::Remove, 2, ""}, {E::Insert, 2, "s"}, {E::Remove, 1, ""}},
         "a\r\ns\r\nd\r\ne"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        textArea().setPlainText(QString::fromStdString(c.before));
        lintwick::MemoLines memo(textArea());
        trackbacks::TextLines plain(c.before);
        for (const LineEdit& edit : c.edits) {
            trackbacks::testing::applyEdit(memo, edit);
            trackbacks::testing::applyEdit(plain, edit);
            ASSERT_EQ(memo.count(), plain.count());
            for (int i = 0; i < plain.count(); ++i)
                ASSERT_EQ(memo.read(i), plain.read(i)) << "line " << i;
        }
        EXPECT_EQ(memo.text(), c.after);
        EXPECT_EQ(plain.text(), c.after);
    }
}

// Random edits, with runs of removals walking down, walking up and staying at one index
// (the ways the builder removes lines), give the same lines as the plain text list after
// every step, whether the text ends with a line break or not.
TEST(Memo1Lines, RandomEditsMatchThePlainTextList) {
    std::mt19937 random(20060603);
    for (const bool finalBreak : {true, false}) {
        std::string initial;
        for (int n = 0; n < 300; ++n)
            initial += (n ? "\r\n" : "") + std::string("line ") + std::to_string(n);
        if (finalBreak)
            initial += "\r\n";
        textArea().setPlainText(QString::fromStdString(initial));
        lintwick::MemoLines memo(textArea());
        trackbacks::TextLines plain(initial);
        int walk = 0; // the direction of the current run of removals
        int at = 0;
        for (int step = 0; step < 6000; ++step) {
            const int count = plain.count();
            ASSERT_EQ(memo.count(), count) << "step " << step;
            const int kind = static_cast<int>(random() % 20); // as many inserts as removes
            if (count == 0 || kind < 9) {
                const int i = count ? static_cast<int>(random() % (count + 1)) : 0;
                const std::string s = "new " + std::to_string(step);
                memo.insert(i, s);
                plain.insert(i, s);
            } else if (kind < 11) {
                const int i = static_cast<int>(random() % count);
                const std::string s = "replaced " + std::to_string(step);
                memo.replace(i, s);
                plain.replace(i, s);
            } else {
                if (kind == 11 || at >= count || at < 0) {
                    walk = static_cast<int>(random() % 3) - 1; // down, stay, up
                    // A new run starts anywhere, or close to where the last one stopped.
                    at = random() % 2 ? static_cast<int>(random() % count)
                                      : at + static_cast<int>(random() % 5) - 2;
                    at = std::clamp(at, 0, count - 1);
                }
                memo.remove(at);
                plain.remove(at);
                at += walk < 0 ? -1 : 0; // staying or walking up both keep the index
            }
            if (step % 7 == 0 && plain.count() > 0) {
                const int i = static_cast<int>(random() % plain.count());
                ASSERT_EQ(memo.read(i), plain.read(i)) << "step " << step;
            }
        }
        EXPECT_EQ(memo.text(), plain.text());
    }
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // listing needs no application
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
