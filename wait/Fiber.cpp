// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fibers over the C library's contexts (makecontext/swapcontext). Under AddressSanitizer
// each switch is announced, so that it knows which stack is in use.
#include "wait/Fiber.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <system_error>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define LINTWICK_ASAN_FIBERS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINTWICK_ASAN_FIBERS 1
#endif
#endif

#ifdef LINTWICK_ASAN_FIBERS
#include <sanitizer/common_interface_defs.h>
#endif

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define LINTWICK_VALGRIND_STACKS 1
#endif

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QtGlobal>

#include <exception>
#include <string>

namespace wait {

namespace {

thread_local Fiber* currentFiber = nullptr;

std::size_t pageSize() {
    return std::size_t(::sysconf(_SC_PAGESIZE));
}

// Tells the sanitizer that the stack [bottom, bottom + size) is about to be used; its
// token comes back to finishSwitch() once this stack is in use again. A null token: the
// stack left is never used again.
void startSwitch([[maybe_unused]] void** token, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] std::size_t size) {
#ifdef LINTWICK_ASAN_FIBERS
    __sanitizer_start_switch_fiber(token, bottom, size);
#endif
}

// Back on a stack: the sanitizer hands over the bounds of the one just left.
void finishSwitch([[maybe_unused]] void* token, [[maybe_unused]] const void** bottomLeft,
                  [[maybe_unused]] std::size_t* sizeLeft) {
#ifdef LINTWICK_ASAN_FIBERS
    __sanitizer_finish_switch_fiber(token, bottomLeft, sizeLeft);
#endif
}

// The thread's event dispatcher, watched once: an event loop that is about to wait for
// events while a job runs on a fiber breaks the rules (Fiber.h).
void watchForEventLoopsOnFibers() {
    thread_local bool watched = false;
    QAbstractEventDispatcher* const dispatcher = QAbstractEventDispatcher::instance();
    if (watched || dispatcher == nullptr)
        return;
    watched = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
        if (Fiber::current() != nullptr)
            qFatal("an event loop waits for events on a fiber: a job must wait through "
                   "wait::Wait");
    });
}

} // namespace

struct Fiber::Context {
    ucontext_t own{};
    ucontext_t caller{};
    void* stack = nullptr; // the mapping, its lowest page a guard
    std::size_t mapped = 0;
    // The stack resume() was called on, for the switch back.
    const void* callerBottom = nullptr;
    std::size_t callerSize = 0;
    void* token = nullptr;
    unsigned valgrindStack = 0;

    char* usable() const { return static_cast<char*>(stack) + pageSize(); }
    std::size_t usableSize() const { return mapped - pageSize(); }
};

Fiber::Fiber(std::function<void()> job) : job_(std::move(job)), context_(new Context) {
    Context& c = *context_;
    c.mapped = kStackSize + pageSize();
    c.stack = ::mmap(nullptr, c.mapped, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (c.stack == MAP_FAILED)
        throw std::bad_alloc();
    // A job that runs off its stack ends the program at once, not somebody else's memory.
    ::mprotect(c.stack, pageSize(), PROT_NONE);
    if (::getcontext(&c.own) != 0) {
        ::munmap(c.stack, c.mapped);
        throw std::system_error(errno, std::generic_category(), "getcontext");
    }
    c.own.uc_stack.ss_sp = c.usable();
    c.own.uc_stack.ss_size = c.usableSize();
    c.own.uc_link = nullptr; // the job's end switches back itself
    // makecontext() passes ints: the fiber's address in two halves.
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    ::makecontext(&c.own, reinterpret_cast<void (*)()>(&Fiber::enter), 2,
                  unsigned(std::uint64_t(address) >> 32), unsigned(address & 0xffffffffu));
#ifdef LINTWICK_VALGRIND_STACKS
    // So that valgrind takes a switch to this stack for a switch, not for a huge frame.
    c.valgrindStack = VALGRIND_STACK_REGISTER(c.usable(), c.usable() + c.usableSize());
#endif
}

Fiber::~Fiber() {
    if (started_ && !finished_)
        qFatal("a fiber destroyed while its job waits: its objects, timers and waits would "
               "be left behind");
#ifdef LINTWICK_VALGRIND_STACKS
    VALGRIND_STACK_DEREGISTER(context_->valgrindStack);
#endif
    ::munmap(context_->stack, context_->mapped);
}

Fiber* Fiber::current() {
    return currentFiber;
}

void Fiber::resume() {
    if (running_ || finished_)
        throw std::logic_error("a fiber resumed while it runs, or after it ended");
    watchForEventLoopsOnFibers();
    Context& c = *context_;
    Fiber* const resumer = std::exchange(currentFiber, this);
    started_ = true;
    running_ = true;
    void* token = nullptr;
    startSwitch(&token, c.usable(), c.usableSize());
    ::swapcontext(&c.caller, &c.own);
    finishSwitch(token, nullptr, nullptr);
    running_ = false;
    currentFiber = resumer;
}

void Fiber::suspend() {
    Fiber* const fiber = currentFiber;
    if (!fiber)
        throw std::logic_error("suspend() outside a fiber");
    fiber->switchOut();
}

void Fiber::refuseWaitWhileHandlingAnException() {
    if (currentFiber != nullptr && (std::uncaught_exceptions() > 0 || std::current_exception()))
        qFatal("a job waits on a fiber while an exception is being handled: another job would "
               "run in the middle of it");
}

void Fiber::switchOut() {
    Context& c = *context_;
    startSwitch(&c.token, c.callerBottom, c.callerSize);
    ::swapcontext(&c.own, &c.caller);
    // Resumed, perhaps from another stack than the last time.
    finishSwitch(c.token, &c.callerBottom, &c.callerSize);
}

void Fiber::enter(unsigned high, unsigned low) {
    auto* fiber = reinterpret_cast<Fiber*>(std::uintptr_t(std::uint64_t(high) << 32 | low));
    Context& c = *fiber->context_;
    finishSwitch(nullptr, &c.callerBottom, &c.callerSize);
    fiber->run();
    fiber->finished_ = true;
    // This stack is done with: a null token says so.
    startSwitch(nullptr, c.callerBottom, c.callerSize);
    ::setcontext(&c.caller);
}

void Fiber::run() {
    // An exception cannot cross into the stack that resumed the fiber by unwinding.
    try {
        job_();
    } catch (const std::exception& error) {
        qFatal("a job on a fiber let an exception out: %s", error.what());
    } catch (...) {
        qFatal("a job on a fiber let an exception out");
    }
    job_ = nullptr; // what the job holds goes while the fiber can still destroy it
}

} // namespace wait
