// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/HeldKeys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace lintwick {
namespace {

bool isKeyEvent(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

} // namespace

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

OncePerPress::OncePerPress(QList<int> keys, QObject* parent)
    : QObject(parent), keys_(std::move(keys)) {}

bool OncePerPress::eventFilter(QObject* watched, QEvent* event) {
    if (!isKeyEvent(event))
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (!keys_.contains(key.key()))
        return QObject::eventFilter(watched, event);
    // A repeat is taken here and goes no further: the widget never sees it.
    return repeats_.isRepeat(key) || QObject::eventFilter(watched, event);
}

NewPressesOnly::NewPressesOnly(QWidget* box) : box_(box) {
    // On the application, so that the box's focused child (its OK button) is covered too.
    QCoreApplication::instance()->installEventFilter(this);
}

bool NewPressesOnly::eventFilter(QObject* watched, QEvent* event) {
    if (!isKeyEvent(event) || !box_ || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != box_)
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    return repeats_.isRepeat(key) || QObject::eventFilter(watched, event);
}

} // namespace lintwick
