// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KeyRepeats.h"

#include <QKeyEvent>

namespace lintwick {

bool KeyRepeats::isKeyEvent(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

bool KeyRepeats::isRepeat(const QKeyEvent& key) {
    // Events made without a time (synthetic ones) carry 0: those pair with nothing.
    const quint64 time = key.timestamp();
    if (key.type() == QEvent::KeyRelease) {
        if (time != 0)
            lastRelease_.insert(key.key(), time);
        return false;
    }
    return key.isAutoRepeat() || (time != 0 && lastRelease_.value(key.key(), 0) == time);
}

} // namespace lintwick
