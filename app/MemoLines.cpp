// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MemoLines.h"

#include "trackbacks/TextAreaText.h"

#include <QPlainTextEdit>
#include <QString>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>

namespace lintwick {
namespace {

// A line's text for the document, exactly: QString::fromUtf8 would drop a byte order mark
// at the start, which is part of a line (a trackback address may begin with one or more).
QString lineText(std::string_view s) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    return decoder(QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
}

} // namespace

void showMarkupIn(QPlainTextEdit& memo, std::string_view markup) {
    // Decoded as QString::fromUtf8 does, a leading byte order mark dropped.
    const std::string_view received = trackbacks::receivedText(markup);
    memo.setPlainText(QString::fromUtf8(received.data(), static_cast<qsizetype>(received.size())));
}

MemoLines::MemoLines(QPlainTextEdit& memo)
    : document_(*memo.document()), cursor_(&document_),
      undoWasEnabled_(document_.isUndoRedoEnabled()) {
    document_.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
}

MemoLines::~MemoLines() {
    removePending();
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undoWasEnabled_);
}

int MemoLines::count() const {
    const int blocks = document_.blockCount();
    // length() counts the block's separator: 1 is an empty block.
    // The pending lines are all counted ones: an empty last block is never one of them.
    return (document_.lastBlock().length() == 1 ? blocks - 1 : blocks) - pendingCount_;
}

std::string MemoLines::read(int i) const {
    const QString line = document_.findBlockByNumber(blockNumber(i)).text();
    // Every UTF-16 unit gives at least one UTF-8 byte, so the first kReadLimit units
    // (and the rest of a surrogate pair cut there) hold the first kReadLimit bytes.
    qsizetype units = static_cast<qsizetype>(kReadLimit);
    if (units < line.size() && line.at(units - 1).isHighSurrogate())
        ++units;
    QByteArray bytes = QStringView(line).left(units).toUtf8();
    if (bytes.size() > static_cast<qsizetype>(kReadLimit))
        bytes.truncate(static_cast<qsizetype>(kReadLimit));
    return bytes.toStdString();
}

void MemoLines::replace(int i, std::string_view s) {
    const QTextBlock block = document_.findBlockByNumber(blockNumber(i));
    cursor_.setPosition(block.position());
    cursor_.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor_.insertText(lineText(s));
}

void MemoLines::insert(int i, std::string_view s) {
    removePending();
    if (i == document_.blockCount()) {
        // After a last line without a line end: end it, then add s with its own.
        cursor_.movePosition(QTextCursor::End);
        cursor_.insertBlock();
    } else {
        cursor_.setPosition(document_.findBlockByNumber(i).position());
    }
    cursor_.insertText(lineText(s));
    cursor_.insertBlock();
}

void MemoLines::remove(int i) {
    if (pendingCount_ > 0 && i == pendingFirst_ - 1) {
        --pendingFirst_; // the line just before the pending ones
        ++pendingCount_;
        return;
    }
    if (pendingCount_ > 0 && i == pendingFirst_) {
        ++pendingCount_; // the line just after them, which now has their index
        return;
    }
    removePending();
    pendingFirst_ = i;
    pendingCount_ = 1;
}

void MemoLines::removePending() const {
    if (pendingCount_ == 0)
        return;
    const QTextBlock first = document_.findBlockByNumber(pendingFirst_);
    const QTextBlock last = document_.findBlockByNumber(pendingFirst_ + pendingCount_ - 1);
    pendingCount_ = 0;
    // Each line goes with the line end after it. The last block has none of its own: when
    // it goes, the line end before the first pending line stays, so the text then ends
    // with a line break (or is empty, when the first pending line was line 0).
    const QTextBlock after = last.next();
    cursor_.setPosition(first.position());
    cursor_.setPosition(after.isValid() ? after.position() : last.position() + last.length() - 1,
                        QTextCursor::KeepAnchor);
    cursor_.removeSelectedText();
}

std::string MemoLines::text() const {
    removePending();
    std::string out;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        if (block != document_.begin())
            out += "\r\n";
        out += block.text().toStdString();
    }
    return out;
}

} // namespace lintwick
