// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Esc, pressed anywhere in a window while its work runs, cancels it; the key goes no
// further. (A menu or a box of the window takes its own Esc.) Installed on the application,
// so that every widget of the window is covered, the one with the focus included:
//
//   qApp->installEventFilter(new lintwick::EscCancels(
//       window, [window] { return window->isGathering(); },
//       [window] { window->cancelGathers(); }));
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace lintwick {

class EscCancels : public QObject {
public:
    // Owned by window; running says whether there is work to cancel, cancel cancels it.
    EscCancels(QWidget* window, std::function<bool()> running, std::function<void()> cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    std::function<bool()> running_;
    std::function<void()> cancel_;
};

} // namespace lintwick
