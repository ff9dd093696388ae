// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/PrepareEngine.h"

#include <QLibraryInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include <ftw.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace process {
namespace {

// The private folder, once made (a fixed buffer: removeEngineHome() may run late).
char engineHome[4096] = {};
std::atomic<bool> removed{false};

std::string userHome() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir)
        return user->pw_dir;
    return {};
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    ::remove(path);
    return 0;
}

// The private folders of programs that ended without removing theirs (killed, or ended
// by a signal they did not catch): lintwick-engine-<pid>-..., of this user, whose program
// no longer runs.
void removeFoldersOfEndedPrograms(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code failed;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failed)) {
        const std::string name = entry.path().filename().string();
        static constexpr std::string_view kPrefix = "lintwick-engine-";
        if (name.compare(0, kPrefix.size(), kPrefix) != 0)
            continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + kPrefix.size(), &end, 10);
        struct stat info {};
        if (pid <= 0 || *end != '-' || ::lstat(entry.path().c_str(), &info) != 0 ||
            !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue; // (its program runs, or it is not ours to judge)
        ::nftw(entry.path().c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
}

void makeEngineHome() {
    // The user's configuration stays where it is, whatever HOME names from now on.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (!config || !*config) {
        const std::string home = userHome();
        if (!home.empty())
            ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp && *tmp ? tmp : "/tmp";
    removeFoldersOfEndedPrograms(folder);
    std::string pattern = folder + "/lintwick-engine-" + std::to_string(::getpid()) + "-XXXXXX";
    if (pattern.size() >= sizeof engineHome || !::mkdtemp(pattern.data()))
        return; // (the engine then writes where it always does)
    std::memcpy(engineHome, pattern.c_str(), pattern.size() + 1);
    ::setenv("HOME", engineHome, 1);
    ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
    // Without a runtime folder of the session, Qt would make one of its own in /tmp.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime)
        ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
    std::atexit(removeEngineHome);
}

// The engine's helper processes make a folder "locales" beside their own program
// (Chromium's path of the locales, with create_dir, which the engine's own locales path
// does not override there): as root that is a system folder. Started from a copy of the
// helper program in the private folder, they make it there.
void runHelpersFromEngineHome() {
    if (::geteuid() != 0 || !engineHome[0] || std::getenv("QTWEBENGINEPROCESS_PATH"))
        return;
    struct statvfs disk {};
    if (::statvfs(engineHome, &disk) != 0 || (disk.f_flag & ST_NOEXEC))
        return; // (programs cannot run from there)
    namespace fs = std::filesystem;
    const fs::path helper =
        fs::path(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath).toStdString()) /
        "QtWebEngineProcess";
    const fs::path copy = fs::path(engineHome) / "helper" / "QtWebEngineProcess";
    std::error_code failed;
    fs::create_directory(copy.parent_path(), failed);
    if (failed || !fs::copy_file(helper, copy, failed) || failed)
        return;
    // Made now, so that no helper makes it while the folder is being removed at the end.
    fs::create_directory(copy.parent_path() / "locales", failed);
    ::setenv("QTWEBENGINEPROCESS_PATH", copy.c_str(), 1);
}

} // namespace

void prepareEngine() {
    if (::geteuid() == 0) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        std::fputs("Chromium's sandbox is off, because this program runs as root.\n", stderr);
    }
    if (!engineHome[0]) {
        makeEngineHome();
        runHelpersFromEngineHome();
    }
}

void removeEngineHome() {
    if (!engineHome[0] || removed.exchange(true))
        return;
    ::nftw(engineHome, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace process
