// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One action per key press, however long the key is held.
//
// OncePerPress: an event filter that keeps the repeats of a held key (the keys given) from
// the widget it watches.
//
//   editAddress->installEventFilter(
//       new lintwick::OncePerPress({Qt::Key_Return, Qt::Key_Enter}, editAddress));
//
// NewPressesOnly: while it lives, a box (a window opened on top) takes only new key presses:
// a key held when the box opened, which its auto-repeat would otherwise press in the box
// (Return on OK, a moment after the box showed), presses nothing there until released and
// pressed again.
//
//   lintwick::NewPressesOnly newPresses(&box);
//   box.exec();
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
#include <QPointer>

class QKeyEvent;
class QWidget;

namespace lintwick {

// Tells the repeats of held keys from new presses, fed with every press and release.
class KeyRepeats {
public:
    // True for a press that repeats a held key; a release is noted and gives false.
    bool isRepeat(const QKeyEvent& key);

private:
    QHash<int, quint64> lastRelease_; // by key: the time of its last release, if stamped
};

class OncePerPress : public QObject {
public:
    OncePerPress(QList<int> keys, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<int> keys_;
    KeyRepeats repeats_;
};

class NewPressesOnly : public QObject {
public:
    // Watches every key of the application that goes to box or to a widget in it.
    explicit NewPressesOnly(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> box_;
    KeyRepeats repeats_;
};

} // namespace lintwick
