// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One gather of a post, as either front end runs it: the sequential gather (gatherPost(),
// GatherPost.h) on a fiber of its own (wait/Fiber.h), so that it waits where it stands
// while the thread's one event loop goes on, and its end told by a signal.
//
//   auto* job = new gather::GatherJob(capture, request, this);
//   connect(job, &gather::GatherJob::finished, this, [=](const gather::Result& result) {
//       gather::receiveResult(result, memoLines);   // the lines, made again in the text area
//       job->deleteLater();
//   });
//   connect(job, &gather::GatherJob::failed, this, [=](const QString& message) { ... });
//   connect(job, &gather::GatherJob::stopped, this, [=] { ... });
//   job->start();                      // returns at its first wait
//   ...
//   job->cancel();                     // Esc: stopped() follows from the event loop
//
// Exactly one of finished(), failed() and stopped() comes, from the event loop once the
// fiber has ended (never from inside it), so that its receiver may delete the job or start
// another on the same capture. Every other signal comes from the event loop too, never
// from inside the fiber, and none comes once cancel() was called but stopped().
//
// One job at a time on a capture: a front end starts a job only on a capture whose job has
// ended (its ending signal came; running() is false then). Starting a second one while
// the first runs is a programming error that ends the program at once. A press that
// starts over cancels the job under way and starts the next one once stopped() came.
// Likewise a front end that closes while a job runs cancels it and lets the event loop
// run until stopped() came: a job destroyed while it runs ends the program (its fiber
// would be left in the middle of the gather).
//
// finished() also tells of a load that left no document (Result::gathered NoDocument, a
// download say: content None, nothing to show); failed() gives the text the error box
// shows for the failure (FailureMessage.h), the fixed message for one after the load half.
// The job's own progress replaces request.verify.progress; its cancel reaches only its own
// capture and its own source check.
#pragma once

#include "gather/GatherPost.h"
#include "gather/Request.h"

#include <QObject>
#include <QString>

#include <memory>

namespace capture {
class PageCapture;
}

namespace gather {

// Where a gather stands, for the front end's progress and for what a new press does:
// Loading (the typed page or a later comment page loads), Reading (the page's scripts read
// it), Checking (the sources are fetched).
enum class Phase { Loading, Reading, Checking };

class GatherJob : public QObject {
    Q_OBJECT
public:
    GatherJob(capture::PageCapture& capture, Request request, QObject* parent = nullptr);
    // Before start() or once it ended (one of the three ending signals came); destroying a
    // job that runs ends the program at once.
    ~GatherJob() override;
    GatherJob(const GatherJob&) = delete;
    GatherJob& operator=(const GatherJob&) = delete;

    // The body begins on its own fiber; returns at its first wait. Once only; phase() is
    // Loading then.
    void start();
    // Ends it at once, in every phase (the page's load, its scripts, the later comment
    // pages, the source check); stopped() follows from the event loop, whatever the body
    // stopped with. No effect before start() or once it ended.
    void cancel();
    Phase phase() const { return phase_; }
    // From start() until its ending signal is emitted.
    bool running() const { return running_; }
    // After finished(): the result's lines as lintwick-gather writes them (the classic
    // markup with the builder run over it, or pass 2 over the entries' addresses). Empty
    // before, and after failed() or stopped().
    const PlainResultLines& lines() const;

signals:
    void phaseChanged(gather::Phase phase);
    void progress(int done, int total);          // the source check's
    void finished(const gather::Result& result); // the result, its lines' content included
    void failed(const QString& message);         // what the error box shows, as the window's
    void stopped();                              // cancelled

private:
    friend class JobProgress;
    struct Body;
    void setPhase(Phase phase);
    void tellProgress(int done, int total);
    void ended();

    capture::PageCapture& capture_;
    Request request_;
    std::unique_ptr<Body> body_;
    Phase phase_ = Phase::Loading;
    bool started_ = false;
    bool running_ = false;
    bool cancelled_ = false;
};

} // namespace gather
