// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page engine module's interface: what lintwick-gather asks of it and its one entry
// point. The module (engine/, lintwick-gather-engine.so) holds everything that needs Qt
// WebEngine and is opened (PageEngine.h) only for the commands that load a page.
// It gathers the command's posts in one engine, several pages at once, and hands each
// post's result to the program's PageSink in the posts' order, as soon as it and those
// before it are known, before the engine's teardown.
//
//   class Writer : public cli::PageSink { bool take(std::size_t i, const CapturedPage& p) ... };
//   Writer writer;
//   cli::PageRequest request{command, argv[0], -1, &writer};
//   capture(request);   // capture: the CapturePagesFunction looked up by its symbol
#pragma once

#include "cli/CapturedPage.h"
#include "cli/CommandLine.h"

#include <cstddef>
#include <string>
#include <vector>

namespace cli {

// Receives the posts of the run, then the result of each page, in their order.
class PageSink {
public:
    virtual ~PageSink() = default;
    // The run's posts: the command's addresses, then those its --urls list and its
    // sitemap give; called once, before the first take(), when the command lists posts.
    // allKnown false: the --urls list is read as its lines come, and the posts that follow
    // come by morePosts(), as they are read.
    virtual void posts(std::vector<std::string> addresses, bool allKnown) = 0;
    // The posts after those given so far, as the list gives them (take() may be under way
    // for the earlier ones); allKnown: none follows, the list has ended.
    virtual void morePosts(std::vector<std::string> addresses, bool allKnown) = 0;
    // Lines for standard error about the list (the sitemap's addresses left out, and how
    // many), without the program's name or a line end; before posts() or fail().
    virtual void notes(const std::vector<std::string>& lines) = 0;
    // The posts could not be listed (one line: why); no page is loaded. Of a list read as
    // it comes, after the last take(): the list failed there, and no post followed.
    virtual void fail(const std::string& message) = 0;
    // The result for the post at index. False stops the run: no later page loads
    // (standard output cannot be written, say).
    virtual bool take(std::size_t index, const CapturedPage& page) = 0;
};

struct PageRequest {
    // A Gather or DumpMarkup command, with its options as the command line gave them.
    Command command;
    // argv[0], handed to the application object.
    std::string programPath;
    // Where progress goes (a terminal), or -1 for none: the posts gathered of a batch, and
    // the sources verified.
    int progressFd = -1;
    PageSink* sink = nullptr;
};

// The module's one entry point, looked up by kCapturePagesSymbol. Never throws. When the
// engine cannot be set up, the first post is handed over as LoadFailed with the reason
// (or, when the posts are not known yet, the run fails with it), and no other.
using CapturePagesFunction = void (*)(const PageRequest& request);
inline constexpr const char* kCapturePagesSymbol = "lintwick_gather_capture_pages";

} // namespace cli
