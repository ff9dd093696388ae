// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowengine/WindowGatherRun.h"

#include "capture/PageCapture.h"

#include <QEventLoop>

#include <utility>

namespace windowengine {

WindowGatherRun::WindowGatherRun(capture::PageCapture& capture, gather::Request request,
                                 lintwick::GatherRunEvents events)
    // A child of the capture, so that it goes at the latest with the capture it ran on.
    : job_(new gather::GatherJob(capture, std::move(request), &capture)) {
    // Each event is called from the job's own connection, which outlives this run while a
    // signal is under way (the job is deleted later).
    if (events.phaseChanged)
        told_.push_back(QObject::connect(job_, &gather::GatherJob::phaseChanged, job_,
                                         std::move(events.phaseChanged)));
    if (events.finished)
        told_.push_back(
            QObject::connect(job_, &gather::GatherJob::finished, job_, std::move(events.finished)));
    if (events.failed)
        told_.push_back(
            QObject::connect(job_, &gather::GatherJob::failed, job_, std::move(events.failed)));
    if (events.stopped)
        told_.push_back(
            QObject::connect(job_, &gather::GatherJob::stopped, job_, std::move(events.stopped)));
}

WindowGatherRun::~WindowGatherRun() {
    if (job_->running())
        endNow();
    job_->deleteLater();
}

void WindowGatherRun::start() {
    job_->start();
}

void WindowGatherRun::cancel() {
    job_->cancel();
}

gather::Phase WindowGatherRun::phase() const {
    return job_->phase();
}

bool WindowGatherRun::running() const {
    return job_->running();
}

void WindowGatherRun::endNow() {
    // Cancelled, the job stops as soon as the event loop resumes its fiber.
    for (const QMetaObject::Connection& connection : told_)
        QObject::disconnect(connection);
    QEventLoop ended;
    QObject::connect(job_, &gather::GatherJob::stopped, &ended, &QEventLoop::quit);
    QObject::connect(job_, &gather::GatherJob::finished, &ended, &QEventLoop::quit);
    QObject::connect(job_, &gather::GatherJob::failed, &ended, &QEventLoop::quit);
    job_->cancel();
    if (job_->running())
        ended.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace windowengine
