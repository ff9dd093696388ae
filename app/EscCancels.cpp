// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EscCancels.h"

#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace lintwick {

EscCancels::EscCancels(QWidget* window, std::function<bool()> running, std::function<void()> cancel)
    : QObject(window), window_(window), running_(std::move(running)), cancel_(std::move(cancel)) {}

bool EscCancels::eventFilter(QObject* watched, QEvent* event) {
    // An application-wide filter also sees events for objects that are not widgets, so
    // isWidgetType() must come before the cast; running_() is asked last, only for key presses
    // inside this window.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window_ && running_()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so Esc carrying only that flag still cancels, while
        // Shift+Esc goes on to the widget.
        if (key->key() == Qt::Key_Escape &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            cancel_();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lintwick
