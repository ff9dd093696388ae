// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/GatherJob.h"

#include "capture/PageCapture.h"
#include "gather/FailureMessage.h"
#include "verify/Verify.h"
#include "wait/Fiber.h"

#include <QMetaObject>
#include <QtGlobal>

#include <optional>
#include <set>
#include <utility>

namespace gather {
namespace {

// The captures a job runs on now: one job at a time on each.
thread_local std::set<const capture::PageCapture*> capturesInUse;

// The list the body's gather fills: lintwick-gather's plain lines, and what they are made
// of for a front end that makes them again in a list of its own.
class JobLines final : public ResultLines {
public:
    void receive(const QByteArray& markup) override {
        content_ = {LinesContent::Kind::Markup, markup, {}};
        plain_.receive(markup);
    }
    void parseTrackbacks() override { plain_.parseTrackbacks(); }
    void receiveTargets(const std::vector<std::string>& targets) override {
        content_ = {LinesContent::Kind::Targets, {}, targets};
        plain_.receiveTargets(targets);
    }
    void receiveAddresses(const std::vector<std::string>& addresses) override {
        content_ = {LinesContent::Kind::Addresses, {}, addresses};
        plain_.receiveAddresses(addresses);
    }
    int addresses() const override { return plain_.addresses(); }

    const PlainResultLines& plain() const { return plain_; }
    LinesContent takeContent() { return std::exchange(content_, {}); }

private:
    PlainResultLines plain_;
    LinesContent content_;
};

} // namespace

// The source check's progress, told by the job.
class JobProgress final : public VerifyProgress {
public:
    explicit JobProgress(GatherJob& job) : job_(job) {}
    void begin() override { job_.setPhase(Phase::Checking); }
    void advance(int done, int total) override { job_.tellProgress(done, total); }
    void end() override {}

private:
    GatherJob& job_;
};

struct GatherJob::Body {
    explicit Body(GatherJob& job) : progress(job) {}
    JobLines lines;
    JobProgress progress;
    verify::VerifyCancel verifyCancel;
    Result result;
    std::optional<QString> failure;
    std::unique_ptr<wait::Fiber> fiber;
    QMetaObject::Connection loading;
};

GatherJob::GatherJob(capture::PageCapture& capture, Request request, QObject* parent)
    : QObject(parent), capture_(capture), request_(std::move(request)),
      body_(std::make_unique<Body>(*this)) {
    request_.verify.progress = &body_->progress;
    request_.verify.cancel = &body_->verifyCancel;
}

GatherJob::~GatherJob() {
    if (running_)
        qFatal("A gather job was destroyed while it ran");
}

const PlainResultLines& GatherJob::lines() const {
    return body_->lines.plain();
}

void GatherJob::start() {
    if (started_)
        qFatal("A gather job was started twice");
    if (!capturesInUse.insert(&capture_).second)
        qFatal("A gather job was started on a page capture whose job has not ended");
    started_ = true;
    running_ = true;
    phase_ = Phase::Loading;
    // The typed page, or a later comment page, loads; once it is complete the page is read.
    body_->loading =
        connect(&capture_, &capture::PageCapture::loadingChanged, this, [this](bool loading) {
            if (phase_ != Phase::Checking)
                setPhase(loading ? Phase::Loading : Phase::Reading);
        });
    body_->fiber = std::make_unique<wait::Fiber>([this] {
        Body& body = *body_;
        try {
            body.result = gatherPost(capture_, request_, body.lines);
        } catch (...) {
            body.failure = failureMessage();
        }
        // The fiber has ended once the event loop runs this.
        QMetaObject::invokeMethod(
            this, [this] { ended(); }, Qt::QueuedConnection);
    });
    body_->fiber->resume();
}

void GatherJob::cancel() {
    if (!running_ || cancelled_)
        return;
    cancelled_ = true;
    // Every wait of this gather ends at once: its loads, its scripts, its source check.
    capture_.cancel();
    body_->verifyCancel.cancel();
}

void GatherJob::setPhase(Phase phase) {
    if (phase == phase_)
        return;
    phase_ = phase;
    QMetaObject::invokeMethod(
        this,
        [this, phase] {
            if (running_ && !cancelled_)
                emit phaseChanged(phase);
        },
        Qt::QueuedConnection);
}

void GatherJob::tellProgress(int done, int total) {
    QMetaObject::invokeMethod(
        this,
        [this, done, total] {
            if (running_ && !cancelled_)
                emit progress(done, total);
        },
        Qt::QueuedConnection);
}

void GatherJob::ended() {
    Body& body = *body_;
    body.fiber.reset();
    disconnect(body.loading);
    capturesInUse.erase(&capture_);
    running_ = false;
    // What the receiver is given lives here: it may delete the job.
    if (cancelled_ || (!body.failure && body.result.gathered == Gathered::Cancelled)) {
        emit stopped();
        return;
    }
    if (body.failure) {
        const QString message = std::move(*body.failure);
        emit failed(message);
        return;
    }
    Result result = std::move(body.result);
    if (result.gathered == Gathered::Lines)
        result.content = body.lines.takeContent();
    emit finished(result);
}

} // namespace gather
