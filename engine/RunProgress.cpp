// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RunProgress.h"

#include "texts/PostsMessages.h"
#include "texts/ProgramNames.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {

// Turns the state of a run into one terminal line. The counts and each page's verification state
// are stored as they are reported, and update() builds the whole text anew from them, then shows
// or clears it. postsKnown() and pageEnded() only store, so their change appears with the next
// update.
void ProgressLine::show(const std::string& text) {
    if (fd_ < 0)
        return;
    // Spaces wipe what a longer text before left.
    std::string line = "\r" + text;
    if (text.size() < shown_)
        line += std::string(shown_ - text.size(), ' ');
    // Holds the widest text since the last clear: after 30 characters, a text of 20 gets 10 spaces
    // and this stays 30, so clear() wipes the full width.
    shown_ = std::max(shown_, text.size());
    write(line);
}

void ProgressLine::clear() {
    if (fd_ < 0 || shown_ == 0)
        return;
    // The last return leaves the cursor at the line's start for whatever is written next.
    write("\r" + std::string(shown_, ' ') + "\r");
    shown_ = 0;
}

void ProgressLine::write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        // Interrupted before anything was written: the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // progress is not worth a failure
        done += static_cast<std::size_t>(n);
    }
}

RunProgress::RunProgress(int fd, std::size_t posts, std::size_t pages, bool verifies)
    : line_(fd), posts_(posts), verifies_(verifies),
      pages_(std::max<std::size_t>(pages, 1), PageProgress(this)) {}

void RunProgress::postsDone(std::size_t done) {
    done_ = done;
    update();
}

void RunProgress::postsKnown(std::size_t posts, bool allKnown) {
    posts_ = posts;
    allKnown_ = allKnown;
}

void RunProgress::pageEnded(std::size_t page) {
    pages_[page].verifying = false;
}

void RunProgress::PageProgress::begin() {
    verifying = true;
    // Until advance() gives a total, 0 makes update() name the sources without a count.
    done = total = 0;
    run_->update();
}

void RunProgress::PageProgress::advance(int doneNow, int totalNow) {
    done = doneNow;
    total = totalNow;
    run_->update();
}

void RunProgress::PageProgress::end() {
    verifying = false;
    run_->update();
}

void RunProgress::update() {
    std::string text;
    if (!allKnown_)
        text = lintwick::posts_messages::postsDoneSoFar(done_);
    else if (posts_ > 1)
        text = lintwick::posts_messages::postsDone(done_, posts_);
    bool verifying = false;
    int done = 0;
    int total = 0;
    // Pages at 2 of 4 and 1 of 3 give "3 of 7"; a page that ends leaves both sums.
    for (const PageProgress& page : pages_) {
        verifying = verifying || page.verifying;
        if (page.verifying) {
            done += page.done;
            total += page.total;
        }
    }
    if (verifying)
        text += (text.empty() ? "" : ", ") +
                (total == 0 ? std::string(verifies_ ? "verifying" : "reading") + " the sources"
                            : (verifies_ ? "verified " : "read ") + std::to_string(done) + " of " +
                                  std::to_string(total) + (total == 1 ? " source" : " sources"));
    if (text.empty())
        line_.clear();
    else
        line_.show(std::string(lintwick::kGatherProgramName) + ": " + text);
}

} // namespace engine
