// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the page engine module (EngineModule.h) hands back to lintwick-gather: the result
// of the gather command on the page (or the page's classic markup, for --dump-markup), or
// why there is none.
//
//   if (page.kind == cli::CapturedPage::Kind::Lines) write(page.text);
#pragma once

#include "gather/Reading.h"

#include <string>
#include <vector>

namespace cli {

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
    // (Lines) The pages of the post read and what they held, whether the most pages a
    // gather reads cut the reading, and how many entries they held.
    std::vector<gather::PageRead> pages;
    bool pagesCapped = false;
    int entries = 0;
    // (verify) The entries dropped, in page order: each one's source, as the page gives
    // it, and why, both made safe to print as part of one line.
    std::vector<gather::DroppedEntry> dropped;
    // (endpoints) The trackback address of each entry in the lines, in page order: its
    // source as the page gives it, the address, which of the three it is as a word
    // (verify::endpointKindName: "advertised", "wordpress", "rule") and, for "rule", why;
    // source and reason made safe to print as part of one line.
    struct Endpoint {
        std::string source;
        std::string address;
        std::string kind;
        std::string reason;
        bool byRule() const { return kind == "rule"; }
    };
    std::vector<Endpoint> endpoints;
};

} // namespace cli
