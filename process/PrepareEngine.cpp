// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/PrepareEngine.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <ftw.h>
#include <pwd.h>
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

void makeEngineHome() {
    // The user's configuration stays where it is, whatever HOME names from now on.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (!config || !*config) {
        const std::string home = userHome();
        if (!home.empty())
            ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lintwick-engine-XXXXXX";
    if (pattern.size() >= sizeof engineHome || !::mkdtemp(pattern.data()))
        return; // (the engine then writes where it always does)
    std::memcpy(engineHome, pattern.c_str(), pattern.size() + 1);
    ::setenv("HOME", engineHome, 1);
    ::setenv("XDG_DATA_HOME", (pattern + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (pattern + "/cache").c_str(), 1);
    std::atexit(removeEngineHome);
}

} // namespace

void prepareEngine() {
    if (::geteuid() == 0) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        std::fputs("Chromium's sandbox is off, because this program runs as root.\n", stderr);
    }
    if (!engineHome[0])
        makeEngineHome();
}

void removeEngineHome() {
    if (!engineHome[0] || removed.exchange(true))
        return;
    ::nftw(engineHome, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

} // namespace process
