// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One action per key press, however long the key is held: an event filter that keeps the
// repeats of a held key (the keys given, KeyRepeats.h) from the widget it watches.
//
//   editAddress->installEventFilter(
//       new lintwick::OncePerPress({Qt::Key_Return, Qt::Key_Enter}, editAddress));
#pragma once

#include "app/KeyRepeats.h"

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
    KeyRepeats repeats_;
};

} // namespace lintwick
