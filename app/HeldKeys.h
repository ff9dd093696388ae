// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One action per key press, however long the key is held: an event filter that keeps the
// repeats of a held key (the keys given) from the widget it watches.
//
//   editAddress->installEventFilter(
//       new lintwick::OncePerPress({Qt::Key_Return, Qt::Key_Enter}, editAddress));
//
// Qt marks a repeat as auto-repeated, but on X11 only when it finds the repeat's press
// already queued behind the release it pairs with: while the program is busy (a gather
// waits for its page) repeats come through as plain releases and presses. The X server
// gives both halves of a repeat the same time, which a real release and press never
// share, so a press stamped with the time of the key's last release is a repeat too.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>

namespace lintwick {

class OncePerPress : public QObject {
public:
    OncePerPress(QList<int> keys, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<int> keys_;
    QHash<int, quint64> lastRelease_; // by key: the time of its last release, if stamped
};

} // namespace lintwick
