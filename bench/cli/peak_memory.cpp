// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// peak_memory COMMAND [ARGS...]: runs COMMAND, reads its standard output away (as a pipe, the
// way `hyperfine --output=pipe` does) and writes one line to its own standard output: how
// long COMMAND ran and the peak of the summed resident sets of COMMAND and of every process
// that it started, sampled every 10 ms:
//
//   peak_memory lintwick-gather http://127.0.0.1:8080/page-6m.html
//   elapsed_ms=2034 peak_kb=718212 processes=7 exit=0
//
// `processes` is the most processes alive at one sample. The count holds every engine
// process, however it was started: peak_memory is a child subreaper, so a process whose
// parent ends (a zygote's child, a daemon) stays below it instead of escaping to init, and
// a process that starts a session of its own is still found by its parent. After COMMAND
// ends, what it left behind is given 10 s to end, then killed. Exits with COMMAND's status.
// Linux only: it reads /proc.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSampleMs = 10;
constexpr auto kLeftoverGrace = std::chrono::seconds(10);

struct ProcessInfo {
    pid_t parent = 0;
    long residentPages = 0;
};

// Parent and resident set of every process on the machine, from /proc/PID/stat.
std::unordered_map<pid_t, ProcessInfo> readProcesses() {
    std::unordered_map<pid_t, ProcessInfo> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() ||
            !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        if (!std::getline(file, stat))
            continue; // ended meanwhile
        // "pid (comm) state ppid ...": comm may hold spaces and parentheses.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::vector<std::string> fields; // fields[0] is the state, field 3 of the file
        std::size_t at = close + 2;
        while (at < stat.size() && fields.size() < 22) {
            const std::size_t end = std::min(stat.find(' ', at), stat.size());
            fields.push_back(stat.substr(at, end - at));
            at = end + 1;
        }
        if (fields.size() < 22)
            continue;
        ProcessInfo info;
        info.parent = static_cast<pid_t>(std::atol(fields[1].c_str()));
        info.residentPages = std::atol(fields[21].c_str()); // field 24: rss
        processes.emplace(static_cast<pid_t>(std::atol(name.c_str())), info);
    }
    return processes;
}

// The processes below `root` (not root itself).
std::vector<pid_t> descendants(const std::unordered_map<pid_t, ProcessInfo>& processes,
                               pid_t root) {
    std::unordered_map<pid_t, std::vector<pid_t>> children;
    for (const auto& [pid, info] : processes)
        children[info.parent].push_back(pid);
    std::vector<pid_t> found;
    std::vector<pid_t> todo{root};
    while (!todo.empty()) {
        const pid_t parent = todo.back();
        todo.pop_back();
        for (const pid_t child : children[parent]) {
            found.push_back(child);
            todo.push_back(child);
        }
    }
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: peak_memory COMMAND [ARGS...]\n");
        return 2;
    }
    if (prctl(PR_SET_CHILD_SUBREAPER, 1) != 0) {
        std::perror("peak_memory: cannot become a subreaper");
        return 1;
    }
    int output[2];
    if (pipe(output) != 0) {
        std::perror("peak_memory: pipe");
        return 1;
    }
    const auto start = Clock::now();
    const pid_t command = fork();
    if (command < 0) {
        std::perror("peak_memory: fork");
        return 1;
    }
    if (command == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execvp(argv[1], argv + 1);
        std::perror("peak_memory: cannot run the command");
        _exit(127);
    }
    close(output[1]);

    const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
    const pid_t self = getpid();
    long peakKb = 0;
    std::size_t mostProcesses = 0;
    bool commandEnded = false;
    int status = 0;
    Clock::time_point ended;
    pollfd reader{output[0], POLLIN, 0};
    char buffer[65536];
    for (;;) {
        // Drain the output, waiting at most one sample period for it.
        if (reader.fd >= 0 && poll(&reader, 1, kSampleMs) > 0 &&
            read(reader.fd, buffer, sizeof buffer) <= 0) {
            close(reader.fd);
            reader.fd = -1;
        }
        if (reader.fd < 0)
            usleep(kSampleMs * 1000);

        const auto processes = readProcesses();
        const std::vector<pid_t> below = descendants(processes, self);
        long totalKb = 0;
        for (const pid_t pid : below) {
            const auto found = processes.find(pid);
            if (found != processes.end())
                totalKb += found->second.residentPages * pageKb;
        }
        peakKb = std::max(peakKb, totalKb);
        mostProcesses = std::max(mostProcesses, below.size());

        // Reap whatever ended: the command, and what was left to us.
        for (;;) {
            int childStatus = 0;
            const pid_t reaped = waitpid(-1, &childStatus, WNOHANG);
            if (reaped <= 0)
                break;
            if (reaped == command) {
                commandEnded = true;
                status = childStatus;
                ended = Clock::now();
            }
        }
        if (commandEnded && below.empty())
            break;
        if (commandEnded && Clock::now() - ended > kLeftoverGrace) {
            for (const pid_t pid : below)
                kill(pid, SIGKILL);
        }
    }

    const double elapsedMs = std::chrono::duration<double, std::milli>(ended - start).count();
    const int exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::printf("elapsed_ms=%.0f peak_kb=%ld processes=%zu exit=%d\n", elapsedMs, peakKb,
                mostProcesses, exitCode);
    return exitCode;
}
