// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The browser engine draws with Qt Quick's software renderer, never with OpenGL. Its view
// is hidden and its pages are never shown, so OpenGL buys nothing, and costs twice:
//   - Qt WebEngine makes its OpenGL context as the application object is made, which loads
//     the OpenGL driver: about as long as a plain window takes to start;
//   - the view's widget would ask for OpenGL composition when it first renders, and Qt
//     gives a window that by destroying its native window and making another (on X11 a new
//     window id, framed and mapped anew by the window manager).
//
//   lintwick::prepareSoftwareEngine();       // before the QApplication exists
//   lintwick::Application app(argc, argv);
//   windowengine::useSoftwareEngine();       // the engine's module, before its view exists
//
// prepareSoftwareEngine() puts an empty context in the place of the one Qt WebEngine would
// make (it then makes none; the engine never uses it), and keeps back the one warning of
// the engine that it found no OpenGL. Call it before any other message handler is set.
// It needs Qt GUI alone, so the program runs it without the engine's libraries. Without it
// (the tests), the context is made as usual, and useSoftwareEngine() still keeps OpenGL out
// of the view.
#pragma once

namespace lintwick {

void prepareSoftwareEngine();

} // namespace lintwick
