// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/OncePerPress.h"

#include <QKeyEvent>

#include <utility>

namespace lintwick {

OncePerPress::OncePerPress(QList<int> keys, QObject* parent)
    : QObject(parent), keys_(std::move(keys)) {}

bool OncePerPress::eventFilter(QObject* watched, QEvent* event) {
    if (!KeyRepeats::isKeyEvent(event))
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!keys_.contains(key.key()))
        return QObject::eventFilter(watched, event);
    // A repeat is taken here and goes no further: the widget never sees it.
    return repeats_.isRepeat(key) || QObject::eventFilter(watched, event);
}

} // namespace lintwick
