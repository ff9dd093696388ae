// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's view draws with Qt Quick's software renderer, never with OpenGL: it is hidden
// and its pages are never shown, and the view's widget would otherwise ask for OpenGL
// composition when it first renders, which Qt gives a window by destroying its native
// window and making another (on X11 a new window id, framed and mapped anew by the window
// manager). The program's part before the application exists is app/EngineGraphics.h.
//
//   windowengine::useSoftwareEngine();   // before the engine's view exists
#pragma once

namespace windowengine {

// Later calls do nothing.
void useSoftwareEngine();

} // namespace windowengine
