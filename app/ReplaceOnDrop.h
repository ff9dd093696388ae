// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A link, a file or a text dropped on the address box replaces the whole address (a line
// edit would insert it where it was dropped, into the old address):
//
//   editAddress->installEventFilter(new lintwick::ReplaceOnDrop(editAddress));
//
// A dropped link or file gives its address (the first, when several come); a dropped text
// gives its first line, without the spaces around it. The replacement can be undone like
// typing. Text dragged within the address box itself still moves as usual.
#pragma once

#include <QObject>

class QLineEdit;
class QMimeData;

namespace lintwick {

class ReplaceOnDrop : public QObject {
public:
    explicit ReplaceOnDrop(QLineEdit* addressBox);

    // What a drop of `data` puts into the address box; empty when it holds no address.
    static QString droppedAddress(const QMimeData& data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addressBox_;
};

} // namespace lintwick
