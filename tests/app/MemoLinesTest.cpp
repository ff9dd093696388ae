// The line list over the window's text area obeys the same table of rules, and gives the
// same results of the trackback list builder, as the plain text list.
#include "app/MemoLines.h"
#include "app/ErrorBox.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "tests/trackbacks/LineListRules.h"
#include "tests/trackbacks/ParseTrackbacksCases.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

// One window for the whole program; each harness refills its text area.
TfrmTrackback& window() {
    static TfrmTrackback* instance = [] {
        auto* w = new TfrmTrackback;
        w->show();
        return w;
    }();
    return *instance;
}

struct Memo1Harness {
    explicit Memo1Harness(const std::string& text) {
        window().Memo1->setPlainText(QString::fromStdString(text));
        list.emplace(*window().Memo1);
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
    QPlainTextEdit& memo = *window().Memo1;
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

// Text outside ASCII goes in and out as UTF-8; replace and insert take UTF-8 too.
TEST(Memo1Lines, LinesAreUtf8) {
    window().Memo1->setPlainText(QStringLiteral("caf\u00e9\r\n\U0001F600"));
    lintwick::MemoLines lines(*window().Memo1);
    EXPECT_EQ(lines.read(0), "caf\xc3\xa9");
    EXPECT_EQ(lines.read(1), "\xf0\x9f\x98\x80");
    lines.replace(0, "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(window().Memo1->document()->firstBlock().text(), QStringLiteral("\u00e9t\u00e9"));
}

// A cut at 4,096 bytes that falls inside a character outside the BMP keeps the bytes of
// the character's start, as the plain text list does.
TEST(Memo1Lines, ReadLimitInsideASurrogatePair) {
    const std::string line = std::string(4095, 'a') + "\xf0\x9f\x98\x80" + "tail";
    window().Memo1->setPlainText(QString::fromStdString(line));
    lintwick::MemoLines lines(*window().Memo1);
    EXPECT_EQ(lines.read(0), line.substr(0, 4096));
    trackbacks::TextLines plain(line);
    EXPECT_EQ(lines.read(0), plain.read(0));
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // listing needs no window
    capture::prepareEngine();
    lintwick::Application app(argc, argv);
    return RUN_ALL_TESTS();
}
