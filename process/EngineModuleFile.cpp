// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/EngineModuleFile.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace process {
namespace {

// An unreadable /proc/self/exe gives an empty list, which openEngineModule() reports as NotFound.
std::vector<std::filesystem::path> candidates(std::string_view name, std::string_view fromBindir) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = program.parent_path();
    // For a program in /usr/bin, "../lib/lintwick/m.so" becomes /usr/lib/lintwick/m.so; this works
    // on the text alone and follows no symbolic links.
    return {folder / name, (folder / fromBindir).lexically_normal()};
}

// dlerror() returns null when no error is pending, and a std::string must not be built from null.
std::string loaderReason() {
    const char* reason = dlerror();
    return reason ? reason : "";
}

} // namespace

OpenedSymbol openEngineModule(std::string_view name, std::string_view fromBindir,
                              const char* symbol) {
    OpenedSymbol opened;
    opened.failure = OpenedSymbol::Failure::NotFound;
    void* module = nullptr;
    for (const std::filesystem::path& candidate : candidates(name, fromBindir)) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        // RTLD_NOW makes an unresolved function fail here, not at its first call.
        module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module)
            break;
        // The search goes on, but a later candidate that does not exist leaves this failure and
        // reason standing.
        opened.failure = OpenedSymbol::Failure::NotLoaded;
        opened.loaderReason = loaderReason();
    }
    if (!module)
        return opened;
    opened.symbol = dlsym(module, symbol);
    if (!opened.symbol) {
        opened.failure = OpenedSymbol::Failure::NotLoaded;
        opened.loaderReason = loaderReason();
        return opened;
    }
    opened.failure = OpenedSymbol::Failure::None;
    // An earlier candidate that failed to load may have left its reason.
    opened.loaderReason.clear();
    return opened;
}

} // namespace process
