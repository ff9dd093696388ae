#include "app/MemoLines.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>

namespace lintwick {
namespace {

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

MemoLines::MemoLines(QPlainTextEdit& memo)
    : document_(*memo.document()), cursor_(&document_),
      undoWasEnabled_(document_.isUndoRedoEnabled()) {
    document_.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
}

MemoLines::~MemoLines() {
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undoWasEnabled_);
}

int MemoLines::count() const {
    const int blocks = document_.blockCount();
    // length() counts the block's separator: 1 is an empty block.
    return document_.lastBlock().length() == 1 ? blocks - 1 : blocks;
}

std::string MemoLines::read(int i) const {
    const QString line = document_.findBlockByNumber(i).text();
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
    const QTextBlock block = document_.findBlockByNumber(i);
    cursor_.setPosition(block.position());
    cursor_.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor_.insertText(fromUtf8(s));
}

void MemoLines::insert(int i, std::string_view s) {
    if (i == document_.blockCount()) {
        // After a last line without a line end: end it, then add s with its own.
        cursor_.movePosition(QTextCursor::End);
        cursor_.insertBlock();
    } else {
        cursor_.setPosition(document_.findBlockByNumber(i).position());
    }
    cursor_.insertText(fromUtf8(s));
    cursor_.insertBlock();
}

void MemoLines::remove(int i) {
    const QTextBlock block = document_.findBlockByNumber(i);
    cursor_.setPosition(block.position());
    // The block's text and its separator; the last block has no separator of its own.
    const bool last = !block.next().isValid();
    cursor_.setPosition(block.position() + block.length() - (last ? 1 : 0),
                        QTextCursor::KeepAnchor);
    cursor_.removeSelectedText();
}

std::string MemoLines::text() const {
    std::string out;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        if (block != document_.begin())
            out += "\r\n";
        out += block.text().toStdString();
    }
    return out;
}

} // namespace lintwick
