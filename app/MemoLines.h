// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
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
// the document through one cursor. Removals of neighbouring lines, as the builder makes
// them (walking down from the last line, or again and again at one index), are collected
// and carried out as one edit when another kind of edit comes, or when the list goes;
// counts and reads skip the lines collected so far, so every operation keeps its meaning.
// While the list exists, all its edits form one edit block of the document with undo and
// redo off, so the text area lays out and repaints once, when the list goes, however many
// lines were edited. A batch clears the text area's undo history.
#pragma once

#include "trackbacks/LineList.h"

#include <QTextCursor>

#include <string>
#include <string_view>

class QPlainTextEdit;
class QTextDocument;

namespace lintwick {

// Replaces the text area's whole text with markup (UTF-8) as the gather command hands it
// over: zero-terminated, so a NUL ends what the text area receives. The text area then
// decodes it and splits it into blocks by its own rules (trackbacks/TextAreaText.h).
void showMarkupIn(QPlainTextEdit& memo, std::string_view markup);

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
    // The document's block for line i, skipping the lines whose removal is pending.
    int blockNumber(int i) const { return i < pendingFirst_ ? i : i + pendingCount_; }
    // Carries out the pending removal of blocks pendingFirst_ .. + pendingCount_ - 1.
    void removePending() const;

    QTextDocument& document_;
    mutable QTextCursor cursor_; // holds the edit block open and does every edit
    bool undoWasEnabled_;
    mutable int pendingFirst_ = 0;
    mutable int pendingCount_ = 0;
};

} // namespace lintwick
