// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The names of Lintwick's programs and its version, for both front ends: the window sets
// them on its application object, lintwick-gather writes them in --version, --help and
// every line it writes to standard error.
//
//   std::string line = std::string(lintwick::kGatherProgramName) + " " + lintwick::kVersion;
#pragma once

#include "texts/Version.h"

namespace lintwick {

// The window program: its executable and its icon are called so.
inline constexpr char kWindowProgramName[] = "lintwick";
// The command-line tool.
inline constexpr char kGatherProgramName[] = "lintwick-gather";

} // namespace lintwick
