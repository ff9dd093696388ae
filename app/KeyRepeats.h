// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Tells the repeats of held keys from new presses, fed with every press and release of the
// keys it watches (OncePerPress and NewPressesOnly ask it).
//
// Qt marks a repeat as auto-repeated, but on X11 only when it finds the repeat's press
// already queued behind the release it pairs with: while the program is busy (a gather
// waits for its page) repeats come through as plain releases and presses. The X server
// gives both halves of a repeat the same time, which a real release and press never
// share, so a press stamped with the time of the key's last release is a repeat too.
#pragma once

#include <QHash>

class QEvent;
class QKeyEvent;

namespace lintwick {

class KeyRepeats {
public:
    // True for a press that repeats a held key; a release is noted and gives false.
    bool isRepeat(const QKeyEvent& key);

    // A key press or release, the events the class reads.
    static bool isKeyEvent(const QEvent* event);

private:
    QHash<int, quint64> lastRelease_; // by key: the time of its last release, if stamped
};

} // namespace lintwick
