// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The set-up a program needs before the browser engine starts. Call first thing in main(),
// before the QApplication exists:
//
//   process::prepareEngine();
//   QApplication application(argc, argv);
//
// As root, and only as root, it switches Chromium's sandbox off and says so on stderr.
// Everything the engine would keep in the user's home (an off-the-record profile's folder
// under ~/.local/share, the certificate store ~/.pki/nssdb, caches) goes to a private
// folder in the temporary folder instead, removed when the program ends: HOME,
// XDG_DATA_HOME and XDG_CACHE_HOME (and XDG_RUNTIME_DIR, when the session has none) point there,
// while XDG_CONFIG_HOME keeps naming the user's own configuration (the window's settings stay where
// they were). As root, the engine's helper processes run from a copy of their program there, so
// that the folder they make beside it is not made in a system folder. The private folder of a
// program that was killed, and so could not remove it, is removed by the next program that starts.
#pragma once

namespace process {

void prepareEngine();

// Removes the private folder now (also safe when there is none, or twice): for a program
// that ends without running its exit handlers (a fatal error, a signal).
void removeEngineHome();

} // namespace process
