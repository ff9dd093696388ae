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
//
// The rules of a job on a fiber. Each is a programming error that ends the program at once
// with a message (qFatal), since going on would leave the thread's state broken:
//  - A fiber is destroyed only before its job started or once it ended: a stack left in the
//    middle of a job would leave its objects undestroyed, its timers and waits registered.
//  - A job lets no exception out: it cannot unwind into the stack that resumed it (which
//    may be the event loop's), so one that gets out ends the program with its message.
//  - No event loop runs on a fiber (QEventLoop::exec(), a modal dialog, processEvents that
//    waits): it would hold up every other job until it returned. A job waits through
//    wait::Wait, which suspends it. (Caught when the loop is about to wait for events.)
//  - No wait in a catch handler or in a destructor run by unwinding: the C++ runtime keeps
//    the exceptions being handled per thread, not per stack, so another job would run in
//    the middle of them. (Caught by Wait::exec().)
//  - A wait::Wait waits only on a fiber: off one there is no job to suspend, and a nested
//    event loop in its place would hold up every job until it returned. (Caught by
//    Wait::exec().)
//
// Under the C library's contexts (makecontext/swapcontext), not Boost.Context: a switch
// costs far less than anything a job waits for (a page, a script, a source), the sanitizers
// follow it through their fiber annotations, valgrind through its stack registration, and
// it needs no library beyond the C library.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace wait {

class Fiber {
public:
    // Stacks are reserved, not used: the memory a job touches is what it costs.
    static constexpr std::size_t kStackSize = 8u << 20;

    explicit Fiber(std::function<void()> job);
    // Only once the job has ended, or before it started (see the rules above).
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Runs the job from where it stands until it suspends or ends. Not while it runs
    // (on this fiber, or below it), nor after it ended: that throws std::logic_error.
    void resume();
    bool finished() const { return finished_; }
    bool running() const { return running_; }

    // The fiber whose job runs now, or nullptr on the thread's own stack.
    static Fiber* current();
    // On a fiber: back to where it was resumed, until the next resume().
    static void suspend();

    // Ends the program at once when the caller runs on a fiber inside a catch handler or
    // while an exception unwinds the stack: a wait there is refused (Wait::exec() asks).
    static void refuseWaitWhileHandlingAnException();

private:
    struct Context;
    static void enter(unsigned high, unsigned low);
    void run();
    void switchOut();

    std::function<void()> job_;
    std::unique_ptr<Context> context_;
    bool started_ = false;
    bool running_ = false;
    bool finished_ = false;
};

} // namespace wait
