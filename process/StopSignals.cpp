// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/StopSignals.h"

#include "capture/PageCapture.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace process {
namespace {

std::atomic<int> caughtSignal{0};
int wakePipe[2] = {-1, -1};
struct sigaction formerInt{};
struct sigaction formerTerm{};

void onSignal(int number) {
    int expected = 0;
    caughtSignal.compare_exchange_strong(expected, number);
    if (wakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    }
}

} // namespace

StopSignals::StopSignals() {
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        wakePipe[0] = wakePipe[1] = -1;
    struct sigaction action{};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &formerInt);
    ::sigaction(SIGTERM, &action, &formerTerm);
}

StopSignals::~StopSignals() {
    ::sigaction(SIGINT, &formerInt, nullptr);
    ::sigaction(SIGTERM, &formerTerm, nullptr);
    for (int& end : wakePipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
    if (const int number = caughtSignal.load()) {
        std::signal(number, SIG_DFL);
        std::raise(number);
    }
}

int StopSignals::caught() {
    return caughtSignal.load();
}

void StopSignals::stopCapture(capture::PageCapture* pageCapture) {
    if (wakePipe[0] >= 0) {
        auto* notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, pageCapture);
        QObject::connect(notifier, &QSocketNotifier::activated, pageCapture, [pageCapture] {
            char bytes[16];
            while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
            }
            pageCapture->stop();
        });
    }
    if (caught())
        pageCapture->stop();
}

} // namespace process
