// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive tools (a screen reader, through AT-SPI) see of the program:
//   - the application's windows, without the browser engine's offscreen Quick windows
//     (one per view, titled "Offscreen", into which the engine renders pages);
//   - the browser view and its place, hidden, as invisible objects without children: the
//     page it loads (a "document web" object once the engine exposes it) stays out of the
//     tree;
//   - the main window's busy state, on while a gather runs, and its change: Qt's event, and
//     on the accessibility bus the "object:state-changed:busy" event that Qt 6.4 does not send
//     itself (its bridge forwards only the checked, active and enabled states);
//   - announcements, spoken where the focus is: the focused control takes the text as its
//     accessible description, until the focus leaves it, and the bus hears the change with
//     its text. A screen reader (Orca) speaks the new description of the object with the
//     focus, and no other's; Qt 6.4 has no announcement event, its bridge drops
//     QAccessible::Alert and sends a description change without its text, and its widgets
//     have no live regions.
//
//   lintwick::installAccessibility(window);
//   lintwick::hideFromAssistiveTools(view);  // once the engine's view exists (it installs the
//                                            // engine's interfaces, which ours come before)
//   lintwick::setAccessibleBusy(window, true);     // the state and its change event
//   lintwick::announce(editAddress, "stopped");     // said while the focus is there
#pragma once

class QString;
class QWidget;

namespace lintwick {

// Installs the interfaces above (once; later calls do not install them again), with
// mainWindow as a main window: assistive tools read its busy state. Called before anything
// asks for the window's interface, which Qt keeps once made.
void installAccessibility(QWidget* mainWindow);

// Shows browser (the engine's view, or its place) as the hidden browser above; ours come
// first again, before the interfaces the engine installed with its view.
void hideFromAssistiveTools(QWidget* browser);

// Sets the window's busy state as assistive tools read it and tells them it changed.
void setAccessibleBusy(QWidget* window, bool busy);
bool isAccessibleBusy(const QWidget* window);

// Says text through control, which has the focus: its description until the focus leaves
// it, then its own again.
void announce(QWidget* control, const QString& text);

} // namespace lintwick
