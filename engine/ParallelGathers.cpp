// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ParallelGathers.h"

#include "capture/PageCapture.h"
#include "gather/VerifyEntries.h"
#include "wait/Fiber.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <exception>
#include <utility>

namespace engine {

namespace {

cli::CapturedPage failedPost(const char* message) {
    cli::CapturedPage result;
    result.kind = cli::CapturedPage::Kind::LoadFailed;
    result.message = message;
    return result;
}

} // namespace

struct ParallelGathers::Page {
    std::size_t index = 0;
    std::unique_ptr<QWebEngineView> view;
    std::unique_ptr<capture::PageCapture> capture; // (goes before its view)
    std::unique_ptr<wait::Fiber> fiber;            // the gather under way
    std::size_t post = 0;
    bool used = false; // a post was gathered with this capture
    cli::CapturedPage result;
    // The capture of the page's next post, made while this one is gathered, with its page
    // process started (one page at a time only).
    std::unique_ptr<QWebEngineView> spareView;
    std::unique_ptr<capture::PageCapture> spare;
};

ParallelGathers::ParallelGathers(std::size_t pages, Prepare prepare, Gather gather, Take take,
                                 PageFree pageFree)
    : pages_(std::max<std::size_t>(pages, 1)), prepare_(std::move(prepare)),
      gather_(std::move(gather)), take_(std::move(take)), pageFree_(std::move(pageFree)) {}

ParallelGathers::~ParallelGathers() = default;

void ParallelGathers::run(std::size_t posts) {
    posts_ = posts;
    closed_ = true;
    runUntilDone();
}

void ParallelGathers::runOpen(std::size_t posts) {
    posts_ = posts;
    runUntilDone();
}

void ParallelGathers::add(std::size_t count) {
    posts_ += count;
    dispatch();
}

void ParallelGathers::close() {
    closed_ = true;
    quitWhenDone();
}

void ParallelGathers::runUntilDone() {
    dispatch();
    if (running_ == 0 && (closed_ || stopping_))
        return;
    QEventLoop loop;
    loop_ = &loop;
    loop.exec();
    loop_ = nullptr;
}

void ParallelGathers::quitWhenDone() {
    if (running_ == 0 && (closed_ || stopping_) && loop_)
        loop_->quit();
}

void ParallelGathers::dispatch() {
    if (stopping_)
        return;
    // A page for each post waiting, up to their number: each costs a page process.
    std::size_t idle = 0;
    for (const std::unique_ptr<Page>& page : pagesUnderWay_)
        idle += page->fiber ? 0 : 1;
    while (pagesUnderWay_.size() < pages_ && idle < posts_ - started_) {
        pagesUnderWay_.push_back(std::make_unique<Page>());
        pagesUnderWay_.back()->index = pagesUnderWay_.size() - 1;
        freshCapture(*pagesUnderWay_.back());
        ++idle;
    }
    for (const std::unique_ptr<Page>& page : pagesUnderWay_)
        if (!page->fiber && !stopping_ && started_ < posts_)
            startNext(*page);
    // A post that came while the one page is busy: its capture is made meanwhile.
    if (pages_ == 1 && !pagesUnderWay_.empty() && pagesUnderWay_.front()->fiber && !stopping_ &&
        started_ < posts_ && !pagesUnderWay_.front()->spare)
        makeSpare(*pagesUnderWay_.front());
}

void ParallelGathers::freshCapture(Page& page) {
    page.capture.reset();
    if (page.spare) {
        page.view = std::move(page.spareView);
        page.capture = std::move(page.spare);
        return;
    }
    page.view = std::make_unique<QWebEngineView>();
    page.capture = std::make_unique<capture::PageCapture>(page.view.get());
    prepare_(*page.capture);
}

void ParallelGathers::makeSpare(Page& page) {
    page.spareView = std::make_unique<QWebEngineView>();
    page.spare = std::make_unique<capture::PageCapture>(page.spareView.get());
    prepare_(*page.spare);
    // The engine starts a page process for a page's first document: an empty one, which
    // the post's load replaces.
    page.spare->page()->setUrl(QUrl(QStringLiteral("about:blank")));
}

void ParallelGathers::startNext(Page& page) {
    // Each post reads as a single run of it would: in a capture, and so a profile, of its
    // own, with no cookie, storage or cache of the post before.
    if (page.used)
        freshCapture(page);
    page.used = true;
    page.post = started_++;
    page.fiber = std::make_unique<wait::Fiber>([this, &page] {
        try {
            page.result = gather_(*page.capture, page.post, page.index);
        } catch (const std::exception& error) {
            page.result = failedPost(error.what());
        } catch (...) {
            page.result = failedPost("the page engine failed");
        }
        // Once this fiber has ended: the page's next post starts from the event loop.
        QMetaObject::invokeMethod(
            &context_, [this, &page] { finished(page); }, Qt::QueuedConnection);
    });
    ++running_;
    page.fiber->resume();
    // One page at a time, the start of each post's page process is the run's whole wait:
    // the next post's capture is made now, and its process started, while this post is
    // gathered. (With several pages, their starts overlap the other pages' work anyway.)
    if (pages_ == 1 && !stopping_ && started_ < posts_ && !page.spare)
        makeSpare(page);
}

void ParallelGathers::finished(Page& page) {
    page.fiber.reset();
    --running_;
    known_.emplace(page.post, std::exchange(page.result, {}));
    if (pageFree_)
        pageFree_(page.index);
    handOver();
    if (!stopping_ && started_ < posts_)
        startNext(page);
    else if (!stopping_)
        page.capture->discardPage(); // nothing for it now: its page process ends now
    quitWhenDone();
}

void ParallelGathers::handOver() {
    for (auto next = known_.find(taken_); !stopping_ && next != known_.end();
         next = known_.find(taken_)) {
        const cli::CapturedPage result = std::move(next->second);
        known_.erase(next);
        if (!take_(taken_, result)) {
            stop();
            return;
        }
        ++taken_;
    }
}

void ParallelGathers::stop() {
    stopping_ = true;
    known_.clear();
    for (const std::unique_ptr<Page>& page : pagesUnderWay_)
        if (page->fiber)
            page->capture->stop();
    // A post whose sources are being checked ends at once too.
    gather::cancelVerifications();
    quitWhenDone();
}

} // namespace engine
