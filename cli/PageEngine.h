// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the page engine module and captures the command's pages with it, each result
// handed to the request's sink.
//
//   cli::capturePages({command, argv[0], -1, &sink});
//
// The module lintwick-gather-engine.so is looked for beside the program (the build
// tree), then in the installed program's library folder.
#pragma once

#include "cli/EngineModule.h"

namespace cli {

// When the module cannot be loaded, the first page's result is LoadFailed with the loader's
// message, and no other page is handed over.
void capturePages(const PageRequest& request);

} // namespace cli
