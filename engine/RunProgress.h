// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How a run of lintwick-gather is going, on one line of a terminal (standard error), each
// new text written over the last and the line cleared before anything else is written
// there: the posts done of a batch ("lintwick-gather: 3 of 12 posts done", or while its
// list is still being read, "lintwick-gather: 3 posts done"), and while
// sources are checked, how far that is ("lintwick-gather: verified 2 of 5 sources", after
// the posts done in a batch; of several posts verified at once, their sources together;
// "read 2 of 5 sources" with --endpoints alone). A single post without --verify or
// --endpoints shows nothing; without a terminal (fd -1) nothing shows.
//
//   cli::RunProgress progress(fd, posts.size(), parallel);
//   request.verify.progress = &progress.ofPage(slot);   // the sources of the page in slot
//   progress.clear(); write(post); progress.postsDone(++done);
#pragma once

#include "gather/Request.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// One line of a terminal, each new text written over the last one, cleared when done.
class ProgressLine {
public:
    explicit ProgressLine(int fd) : fd_(fd) {}
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void show(const std::string& text);
    void clear();

private:
    void write(const std::string& bytes);

    int fd_;
    std::size_t shown_ = 0;
};

class RunProgress {
public:
    // pages: how many are loaded at once, each reporting through ofPage(); verifies: the
    // sources are checked for a link back (--verify), not only read (--endpoints).
    RunProgress(int fd, std::size_t posts, std::size_t pages, bool verifies = true);

    // done posts are written; the others are under way.
    void postsDone(std::size_t done);
    // The run has posts posts now; all of them when allKnown, else more may come and the
    // line counts the posts done without a total. (As the constructor: all known.) Shown
    // from the next postsDone() on.
    void postsKnown(std::size_t posts, bool allKnown);
    // Before a post's own lines go to standard error.
    void clear() { line_.clear(); }
    // What the verification of the page loaded in `page` (0 to pages - 1) reports.
    gather::VerifyProgress& ofPage(std::size_t page) { return pages_[page]; }
    // The post of that page ended, however its verification did.
    void pageEnded(std::size_t page);

private:
    class PageProgress final : public gather::VerifyProgress {
    public:
        explicit PageProgress(RunProgress* run) : run_(run) {}
        void begin() override;
        void advance(int done, int total) override;
        void end() override;

        bool verifying = false;
        int done = 0;
        int total = 0;

    private:
        RunProgress* run_;
    };

    void update();

    ProgressLine line_;
    std::size_t posts_;
    bool allKnown_ = true;
    bool verifies_;
    std::size_t done_ = 0;
    std::vector<PageProgress> pages_;
};

} // namespace engine
