// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's engine module's one entry point (app/WindowEngine.h), the one symbol it
// shows.
#include "windowengine/WindowPageEngine.h"

extern "C" __attribute__((visibility("default"))) lintwick::WindowEngine*
lintwick_make_window_engine(QWidget* placeholder) {
    return windowengine::makeWindowEngine(placeholder);
}
