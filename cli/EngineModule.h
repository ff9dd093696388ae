// SPDX-License-Identifier: GPL-3.0-or-later
// The page engine module's interface: what lintwick-gather asks of it and its one entry
// point. The module (EngineModule.cpp, lintwick-gather-engine.so) holds everything that
// needs Qt WebEngine and is opened (PageEngine.h) only for the commands that load a page.
//
//   cli::PageRequest request{command, argv[0]};
//   cli::CapturedPage page;
//   capture(request, page);   // capture: the CapturePageFunction looked up by its symbol
#pragma once

#include "cli/CapturedPage.h"
#include "cli/CommandLine.h"

#include <string>

namespace cli {

struct PageRequest {
    // A Gather or DumpMarkup command, with its options as the command line gave them.
    Command command;
    // argv[0], handed to the application object.
    std::string programPath;
    // Where the progress of verifying goes (a terminal), or -1 for none.
    int progressFd = -1;
};

// The module's one entry point, looked up by kCapturePageSymbol. Never throws.
using CapturePageFunction = void (*)(const PageRequest& request, CapturedPage& page);
inline constexpr const char* kCapturePageSymbol = "lintwick_gather_capture_page";

} // namespace cli
