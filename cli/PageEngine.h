// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the page engine module and captures one page with it.
//
//   cli::CapturedPage page = cli::capturePage({command, argv[0]});
//
// The module lintwick-gather-engine.so is looked for beside the program (the build
// tree), then in the installed program's library folder.
#pragma once

#include "cli/EngineModule.h"

namespace cli {

// When the module cannot be loaded, the result is LoadFailed with the loader's message.
CapturedPage capturePage(const PageRequest& request);

} // namespace cli
