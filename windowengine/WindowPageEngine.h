// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's engine (app/WindowEngine.h) over Qt WebEngine: the view, drawn without
// OpenGL, made in the window's placeholder, the page capture on it, and its gathers, each a
// gather::GatherJob. The module's entry point makes one (ModuleEntry.cpp); the window's
// tests link this library and make it themselves:
//
//   lintwick::useWindowEngine(windowengine::makeWindowEngine);
#pragma once

#include "app/WindowEngine.h"

namespace windowengine {

// A lintwick::MakeWindowEngine.
lintwick::WindowEngine* makeWindowEngine(QWidget* placeholder);

} // namespace windowengine
