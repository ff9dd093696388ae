// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A job run on a stack of its own, so that several jobs that wait (for a page, a script, a
// source) share the thread's one event loop: each waits where it stands, and picks up from
// there when its wait ends, in whatever order the waits end. Nested event loops cannot do
// that: an outer wait returns only once every inner one has.
//
//   wait::Fiber fiber([&] { result = gatherPost(...); });  // waits through wait::Wait
//   fiber.resume();            // runs the job until it first waits (or ends)
//   // the event loop runs; each Wait that ends resumes its fiber from the loop
//
// One thread only: a fiber is resumed on the thread that made it. Without the job's
// co-operation nothing switches: a fiber gives the thread back only in suspend().
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>

namespace wait {

class Fiber {
public:
    // Stacks are reserved, not used: the memory a job touches is what it costs.
    static constexpr std::size_t kStackSize = 8u << 20;

    explicit Fiber(std::function<void()> job);
    // Only once the job has ended, or before it started: a stack left in the middle of a
    // job would leave its objects undestroyed.
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Runs the job from where it stands until it suspends or ends. Not while it runs
    // (on this fiber, or below it). An exception the job let out is thrown here, once.
    void resume();
    bool finished() const { return finished_; }
    bool running() const { return running_; }

    // The fiber whose job runs now, or nullptr on the thread's own stack.
    static Fiber* current();
    // On a fiber: back to where it was resumed, until the next resume().
    static void suspend();

private:
    struct Context;
    static void enter(unsigned high, unsigned low);
    void run();
    void switchOut();

    std::function<void()> job_;
    std::unique_ptr<Context> context_;
    std::exception_ptr escaped_;
    bool running_ = false;
    bool finished_ = false;
};

} // namespace wait
