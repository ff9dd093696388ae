// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ParallelGathers.h"

#include "capture/PageCapture.h"
#include "cli/RunReport.h"
#include "gather/GatherJob.h"
#include "verify/TrackbackEndpoint.h"

#include <QEventLoop>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <utility>

namespace engine {

namespace {

cli::CapturedPage failedPost(const QString& message) {
    cli::CapturedPage result;
    result.kind = cli::CapturedPage::Kind::LoadFailed;
    result.message = message.toStdString();
    return result;
}

// What a post's job finished with, as the program takes it.
cli::CapturedPage finishedPost(const gather::Result& result, const gather::GatherJob& job,
                               bool markupOnly) {
    cli::CapturedPage page;
    if (result.gathered == gather::Gathered::NoDocument) {
        page.kind = cli::CapturedPage::Kind::NoDocument;
        return page;
    }
    if (markupOnly) {
        page.kind = cli::CapturedPage::Kind::Markup;
        page.text = result.content.markup.toStdString();
        return page;
    }
    page.kind = cli::CapturedPage::Kind::Lines;
    page.text = cli::writtenLines(job.lines().lines());
    page.pages = result.pages;
    page.pagesCapped = result.pagesCapped;
    page.entries = result.entries;
    page.dropped = result.dropped;
    for (const gather::EntryEndpoint& endpoint : result.endpoints)
        page.endpoints.push_back({endpoint.source, endpoint.address,
                                  verify::endpointKindName(endpoint.kind), endpoint.reason});
    return page;
}

} // namespace

struct ParallelGathers::Page {
    std::size_t index = 0;
    std::unique_ptr<QWebEngineView> view;
    std::unique_ptr<capture::PageCapture> capture; // (goes before its view)
    std::unique_ptr<gather::GatherJob> job;        // the gather under way
    std::size_t post = 0;
    bool used = false;     // a post was gathered with this capture
    bool checking = false; // the job's source check has begun
    // The capture of the page's next post, made while this one is gathered, with its page
    // process started (one page at a time only).
    std::unique_ptr<QWebEngineView> spareView;
    std::unique_ptr<capture::PageCapture> spare;
};

ParallelGathers::ParallelGathers(std::size_t pages, Prepare prepare, PostOf postOf, Take take,
                                 PageFree pageFree, ProgressOf progressOf)
    : pages_(std::max<std::size_t>(pages, 1)), prepare_(std::move(prepare)),
      postOf_(std::move(postOf)), take_(std::move(take)), pageFree_(std::move(pageFree)),
      progressOf_(std::move(progressOf)) {}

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
        idle += page->job ? 0 : 1;
    while (pagesUnderWay_.size() < pages_ && idle < posts_ - started_) {
        pagesUnderWay_.push_back(std::make_unique<Page>());
        pagesUnderWay_.back()->index = pagesUnderWay_.size() - 1;
        freshCapture(*pagesUnderWay_.back());
        ++idle;
    }
    for (const std::unique_ptr<Page>& page : pagesUnderWay_)
        if (!page->job && !stopping_ && started_ < posts_)
            startNext(*page);
    // A post that came while the one page is busy: its capture is made meanwhile.
    if (pages_ == 1 && !pagesUnderWay_.empty() && pagesUnderWay_.front()->job && !stopping_ &&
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
    const Post post = postOf_(page.post);
    page.job = std::make_unique<gather::GatherJob>(*page.capture, post.request);
    page.checking = false;
    gather::GatherJob& job = *page.job;
    gather::VerifyProgress* progress = progressOf_ ? &progressOf_(page.index) : nullptr;
    if (progress) {
        QObject::connect(&job, &gather::GatherJob::phaseChanged, &job,
                         [&page, progress](gather::Phase phase) {
                             if (phase == gather::Phase::Checking && !page.checking) {
                                 page.checking = true;
                                 progress->begin();
                             }
                         });
        QObject::connect(&job, &gather::GatherJob::progress, &job,
                         [progress](int done, int total) { progress->advance(done, total); });
    }
    const bool markupOnly = post.markupOnly;
    QObject::connect(&job, &gather::GatherJob::finished, &job,
                     [this, &page, markupOnly](const gather::Result& result) {
                         finished(page, finishedPost(result, *page.job, markupOnly));
                     });
    QObject::connect(&job, &gather::GatherJob::failed, &job, [this, &page](const QString& message) {
        finished(page, failedPost(message));
    });
    QObject::connect(&job, &gather::GatherJob::stopped, &job, [this, &page] {
        cli::CapturedPage stopped;
        stopped.kind = cli::CapturedPage::Kind::Cancelled;
        finished(page, std::move(stopped));
    });
    ++running_;
    job.start();
    // One page at a time, the start of each post's page process is the run's whole wait:
    // the next post's capture is made now, and its process started, while this post is
    // gathered. (With several pages, their starts overlap the other pages' work anyway.)
    if (pages_ == 1 && !stopping_ && started_ < posts_ && !page.spare)
        makeSpare(page);
}

void ParallelGathers::finished(Page& page, cli::CapturedPage result) {
    // Called from the job's own ending signal: it goes once this returns.
    const std::unique_ptr<gather::GatherJob> ended = std::move(page.job);
    if (page.checking && progressOf_)
        progressOf_(page.index).end();
    --running_;
    known_.emplace(page.post, std::move(result));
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
    // Every job under way ends at once, its source check too; no later load of its capture
    // starts.
    for (const std::unique_ptr<Page>& page : pagesUnderWay_)
        if (page->job) {
            page->capture->stop();
            page->job->cancel();
        }
    quitWhenDone();
}

} // namespace engine
