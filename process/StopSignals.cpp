// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/StopSignals.h"

#include "process/PrepareEngine.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace process {
namespace {

std::atomic<int> caughtSignal{0};
int wakePipe[2] = {-1, -1};
// The signals that stop the program: ^C, kill's own, and a terminal that went away.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction formerActions[std::size(kStopSignals)] = {};
// Wakes the watchdog (a thread of its own, for the program's whole life) on a signal.
int watchdogPipe[2] = {-1, -1};
std::atomic<bool> watching{false}; // a StopSignals exists
// The page captures a signal stops (one each for the pages a run loads at once), and the
// one watch of the wake pipe, which lives with the application object.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> stoppedCaptures;
// What else a signal does (the window closes), each while its context lives.
std::vector<std::pair<QPointer<QObject>, std::function<void()>>> stopActions;
QPointer<QSocketNotifier> wakeWatch;

void stopCaptures() {
    for (const auto& [pageCapture, stop] : stoppedCaptures)
        if (pageCapture)
            stop();
    const auto actions = stopActions; // (an action may add another)
    for (const auto& [context, action] : actions)
        if (context)
            action();
}

void watchWakePipe() {
    if (wakePipe[0] < 0 || wakeWatch)
        return;
    wakeWatch =
        new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(wakeWatch, &QSocketNotifier::activated, wakeWatch, [] {
        char bytes[16];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        stopCaptures();
    });
}

// The processes this one started, and theirs (the engine's helpers: its zygotes start
// the page processes), read from /proc.
std::vector<pid_t> descendants() {
    std::multimap<pid_t, pid_t> children; // parent -> child
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid <= 0 || *end)
                continue;
            char path[64];
            std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
            FILE* stat = std::fopen(path, "re");
            if (!stat)
                continue;
            // pid (comm) state ppid: the name may hold spaces and parentheses.
            char line[1024] = {};
            const size_t read = std::fread(line, 1, sizeof line - 1, stat);
            std::fclose(stat);
            line[read] = 0;
            const char* close = std::strrchr(line, ')');
            long parent = 0;
            if (close && std::sscanf(close + 1, " %*c %ld", &parent) == 1)
                children.emplace(pid_t(parent), pid_t(pid));
        }
        ::closedir(proc);
    }
    std::vector<pid_t> found;
    std::vector<pid_t> next{::getpid()};
    while (!next.empty()) {
        const pid_t parent = next.back();
        next.pop_back();
        const auto [first, last] = children.equal_range(parent);
        for (auto it = first; it != last; ++it) {
            found.push_back(it->second);
            next.push_back(it->second);
        }
    }
    return found;
}

// When the orderly stop has not ended the program 0.8 s after a signal (the engine
// waits on something that never comes), the engine's processes are killed and the
// program ends by the signal.
void watchdog() {
    for (;;) {
        char byte = 0;
        const ssize_t got = ::read(watchdogPipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        const int number = caughtSignal.load();
        if (!watching.load() || number == 0)
            continue;
        timespec pause{0, 800 * 1000 * 1000};
        while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
        for (const pid_t helper : descendants())
            ::kill(helper, SIGKILL);
        removeEngineHome();
        std::signal(number, SIG_DFL);
        ::kill(::getpid(), number);
    }
}

void startWatchdog() {
    static const bool started = [] {
        if (::pipe2(watchdogPipe, O_CLOEXEC) != 0)
            return false;
        std::thread(watchdog).detach();
        return true;
    }();
    (void)started;
}

void onSignal(int number) {
    int expected = 0;
    caughtSignal.compare_exchange_strong(expected, number);
    const char byte = 1;
    if (wakePipe[1] >= 0) [[maybe_unused]]
        const ssize_t written = ::write(wakePipe[1], &byte, 1);
    if (watchdogPipe[1] >= 0) [[maybe_unused]]
        const ssize_t written = ::write(watchdogPipe[1], &byte, 1);
}

} // namespace

StopSignals::StopSignals() {
    startWatchdog();
    watching = true;
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &action, &formerActions[i]);
}

StopSignals::~StopSignals() {
    watching = false;
    stoppedCaptures.clear();
    stopActions.clear();
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
        ::sigaction(kStopSignals[i], &formerActions[i], nullptr);
    for (int& end : wakePipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    if (const int number = caughtSignal.load()) {
        removeEngineHome(); // (the exit handlers do not run)
        std::signal(number, SIG_DFL);
        std::raise(number);
    }
}

int StopSignals::caught() {
    return caughtSignal.load();
}

void StopSignals::stopFirst(QObject* pageCapture, std::function<void()> stop) {
    std::erase_if(stoppedCaptures, [](const auto& held) { return held.first.isNull(); });
    stoppedCaptures.emplace_back(pageCapture, stop);
    watchWakePipe();
    if (caught())
        stop();
}

void StopSignals::whenCaught(QObject* context, std::function<void()> action) {
    std::erase_if(stopActions, [](const auto& held) { return held.first.isNull(); });
    stopActions.emplace_back(context, action);
    watchWakePipe();
    if (caught())
        QMetaObject::invokeMethod(context, action, Qt::QueuedConnection);
}

} // namespace process
