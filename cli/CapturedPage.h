// SPDX-License-Identifier: GPL-3.0-or-later
// What the page engine module hands back to lintwick-gather: the result of the gather
// command on the page (or the page's classic markup, for --dump-markup), or why there is
// none. The module (PageEngineModule.cpp) holds everything that needs Qt WebEngine and is
// loaded only for the commands that load a page, so that --markup, --help and --version
// start without the engine's libraries.
#pragma once

#include "gather/Reading.h"

#include <string>
#include <vector>

namespace cli {

struct PageRequest {
    std::string address;
    int timeoutSeconds = 60;
    // argv[0], handed to the application object.
    std::string programPath;
    // The markup itself is wanted, not the trackback lines.
    bool dumpMarkup = false;
    // Which entries of the page are its trackbacks; with the pingbacks or not.
    gather::EntryReading reading = gather::EntryReading::Auto;
    bool pingbacks = false;
    // Only entries whose source page links back to the post are kept.
    bool verify = false;
    int jobs = 8;
    int sourceTimeoutSeconds = 15;
    // Where the progress of verifying goes (a terminal), or -1 for none.
    int progressFd = -1;
};

struct CapturedPage {
    enum class Kind {
        Lines,       // the gather command ran: text holds its lines, each ended by LF
        Markup,      // (dumpMarkup) text holds the page's classic markup
        NoDocument,  // the load ended without a document
        Cancelled,   // the load was stopped before it was complete
        LoadFailed,  // the load half failed: message is the engine's own
        GatherFailed // a failure after the load half: the gather command's fixed message
    };
    Kind kind = Kind::LoadFailed;
    std::string text;
    std::string message;
    // (Lines) The step that read the entries, and how many it read.
    gather::ReadingStep step = gather::ReadingStep::Classic;
    int entries = 0;
    // (verify) The entries dropped, in page order: each one's source, as the page gives
    // it, and why, both made safe to print as part of one line.
    struct Dropped {
        std::string source;
        std::string reason;
    };
    std::vector<Dropped> dropped;
};

// The module's one entry point, looked up by kCapturePageSymbol. Never throws.
using CapturePageFunction = void (*)(const PageRequest& request, CapturedPage& page);
inline constexpr const char* kCapturePageSymbol = "lintwick_gather_capture_page";

} // namespace cli
