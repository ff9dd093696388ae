// The text area's line list: trackbacks::LineList over a QPlainTextEdit, with exactly the
// rules of trackbacks::TextLines (see trackbacks/LineList.h).
//
//   {
//       MemoLines lines(*memo);            // one batch of edits begins
//       trackbacks::ParseTrackbacks(lines);
//   }                                       // the batch ends: the text area lays out once
//
// The document holds one block per line and always has a last block. A document with one
// empty block is the empty text (0 lines); an empty last block after other blocks is the
// line break that ends the text, which the count does not see. Lines are UTF-8 for the
// list and UTF-16 inside the document; the read limit counts UTF-8 bytes.
//
// Each operation finds its block by number (logarithmic in the number of lines) and edits
// the document through one cursor. While the list exists, all its edits form one edit
// block of the document with undo and redo off, so the text area lays out and repaints
// once, when the list goes, however many lines were edited. The text area's undo history
// is cleared by a batch. Reads see every edit at once.
#pragma once

#include "trackbacks/LineList.h"

#include <QTextCursor>

#include <string>
#include <string_view>

class QPlainTextEdit;
class QTextDocument;

namespace lintwick {

class MemoLines final : public trackbacks::LineList {
public:
    explicit MemoLines(QPlainTextEdit& memo);
    ~MemoLines() override;
    MemoLines(const MemoLines&) = delete;
    MemoLines& operator=(const MemoLines&) = delete;

    int count() const override;
    std::string read(int i) const override;
    void replace(int i, std::string_view s) override;
    void insert(int i, std::string_view s) override;
    void remove(int i) override;

    // The whole text, every line end written as CR LF.
    std::string text() const;

private:
    QTextDocument& document_;
    QTextCursor cursor_; // holds the edit block open and does every edit
    bool undoWasEnabled_;
};

} // namespace lintwick
