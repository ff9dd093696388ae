// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PressOnEnter.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace lintwick {

// Turns an unmodified Enter or Return press into a click on the watched button and passes other
// events on.
bool PressOnEnter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Keypad Enter carries KeypadModifier, so that bit is masked out; Ctrl+Return is passed
        // on.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                static_cast<QAbstractButton*>(watched)->click();
            // Repeats end here too, without a click.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lintwick
