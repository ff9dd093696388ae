// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// While it lives, a box (a window opened on top) takes only new key presses: a key held
// when the box opened, which its auto-repeat would otherwise press in the box (Return on
// OK, a moment after the box showed), presses nothing there until released and pressed
// again (KeyRepeats.h tells the repeats).
//
//   lintwick::NewPressesOnly newPresses(&box);
//   box.exec();
#pragma once

#include "app/KeyRepeats.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace lintwick {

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
