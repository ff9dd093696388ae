// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive tools (a screen reader, through AT-SPI) see of the program:
//   - the application's windows, without the browser engine's offscreen Quick windows
//     (one per view, titled "Offscreen", into which the engine renders pages);
//   - the browser view, hidden, as an invisible object without children: the page it
//     loads (a "document web" object once the engine exposes it) stays out of the tree;
//   - the main window's busy state, on while a gather runs.
//
//   lintwick::installAccessibility();    // once the first QWebEngineView exists (it installs
//                                        // the engine's interfaces, which ours come before)
//   lintwick::setAccessibleBusy(window, true);     // the state and its change event
#pragma once

class QWidget;

namespace lintwick {

// Installs the interfaces above; later calls do nothing.
void installAccessibility();

// Sets the window's busy state as assistive tools read it and tells them it changed.
void setAccessibleBusy(QWidget* window, bool busy);
bool isAccessibleBusy(const QWidget* window);

} // namespace lintwick
