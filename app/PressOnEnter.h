// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Presses a button with Enter or Return (also the keypad's Enter), as Space does: once per
// press, so a held key does not start one gather after another.
//
//   btnGather->installEventFilter(new lintwick::PressOnEnter(btnGather));
#pragma once

#include <QObject>

namespace lintwick {

class PressOnEnter : public QObject {
public:
    // Watches the button it is installed on (a QAbstractButton).
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace lintwick
