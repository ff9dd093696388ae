// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A batch's posts gathered several pages at once in the one engine: each post is a
// gather::GatherJob (its gather on a fiber of its own, so that a page that waits holds up no
// other), and the results go to `take` in the posts' order, each as soon as it and every
// post before it are known. Each page has a page capture of its own (and so a page process
// of its own). Each post is gathered in a fresh page capture, with an off-the-record
// profile of its own: no cookie, storage, cache or login of one post reaches the next (each
// reads as a single run of it would), and the page process of a post before, which may
// still be busy, holds up no later one.
//
//   engine::ParallelGathers gathers(4, prepare, postOf, take);
//   gathers.run(addresses.size());   // returns once every page has ended
//
// Posts that come as a list is read are taken as they come: no page is made before it has
// a post, and a page left without one waits, its page process ended, for the next.
//
//   gathers.runOpen(known);   // meanwhile, from the event loop: gathers.add(n), then close()
#pragma once

#include "cli/CapturedPage.h"
#include "gather/Request.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QEventLoop;

namespace capture {
class PageCapture;
}

namespace engine {

class ParallelGathers {
public:
    // Sets up a new page capture (its bound, the signals that stop it).
    using Prepare = std::function<void(capture::PageCapture& pageCapture)>;
    // What is gathered of the post at index `post`: its gather, or (markupOnly, with the
    // classic reading and no check) the page's classic markup alone.
    struct Post {
        gather::Request request;
        bool markupOnly = false;
    };
    using PostOf = std::function<Post(std::size_t post)>;
    // Where the source check of page `page` (0 to pages - 1) tells how far it is.
    using ProgressOf = std::function<gather::VerifyProgress&(std::size_t page)>;
    // The post's result, in order, as the program takes it (a failed job's message, the
    // error box's text, as LoadFailed); false stops the run (no later post starts, those
    // under way are stopped and not handed over).
    using Take = std::function<bool(std::size_t post, const cli::CapturedPage& result)>;
    // The page of `page` has no post now (its post was handed over or is held for its turn).
    using PageFree = std::function<void(std::size_t page)>;

    ParallelGathers(std::size_t pages, Prepare prepare, PostOf postOf, Take take,
                    PageFree pageFree = {}, ProgressOf progressOf = {});
    ~ParallelGathers();
    ParallelGathers(const ParallelGathers&) = delete;
    ParallelGathers& operator=(const ParallelGathers&) = delete;

    // Gathers posts 0 to posts - 1 (dispatching events) and returns once every page has
    // ended.
    void run(std::size_t posts);
    // As run(), with more posts to come by add() (called from the event loop meanwhile):
    // returns once close() was called and every post added was handed over, or once the
    // run was stopped and every page has ended.
    void runOpen(std::size_t posts);
    // Posts posts_ to posts_ + count - 1 are known now.
    void add(std::size_t count);
    // No post follows those added.
    void close();
    // Ends the run as a false take() does: no later post starts, those under way are
    // stopped and not handed over.
    void stop();

private:
    struct Page;
    void runUntilDone();
    void dispatch();
    void freshCapture(Page& page);
    void makeSpare(Page& page);
    void startNext(Page& page);
    void finished(Page& page, cli::CapturedPage result);
    void handOver();
    void quitWhenDone();

    std::size_t pages_;
    Prepare prepare_;
    PostOf postOf_;
    Take take_;
    PageFree pageFree_;
    ProgressOf progressOf_;
    std::vector<std::unique_ptr<Page>> pagesUnderWay_;
    std::map<std::size_t, cli::CapturedPage> known_; // results waiting for their turn
    QEventLoop* loop_ = nullptr;
    std::size_t posts_ = 0;
    std::size_t started_ = 0;
    std::size_t taken_ = 0;
    std::size_t running_ = 0;
    bool closed_ = false;
    bool stopping_ = false;
};

} // namespace engine
