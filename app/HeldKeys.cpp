// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HeldKeys.h"

#include <QKeyEvent>

#include <utility>

namespace lintwick {

OncePerPress::OncePerPress(QList<int> keys, QObject* parent)
    : QObject(parent), keys_(std::move(keys)) {}

bool OncePerPress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (!keys_.contains(key->key()))
        return QObject::eventFilter(watched, event);
    // Events made without a time (synthetic ones) carry 0: those pair with nothing.
    const quint64 time = key->timestamp();
    if (event->type() == QEvent::KeyRelease) {
        if (time != 0)
            lastRelease_.insert(key->key(), time);
        return QObject::eventFilter(watched, event);
    }
    const bool repeat =
        key->isAutoRepeat() || (time != 0 && lastRelease_.value(key->key(), 0) == time);
    // A repeat is taken here and goes no further: the widget never sees it.
    return repeat || QObject::eventFilter(watched, event);
}

} // namespace lintwick
