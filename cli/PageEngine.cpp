// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PageEngine.h"

#include "texts/ProgramMessages.h"
#include "texts/ShownText.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#ifndef LINTWICK_ENGINE_MODULE_NAME
#error "the build gives LINTWICK_ENGINE_MODULE_NAME"
#endif
#ifndef LINTWICK_ENGINE_MODULE_FROM_BINDIR
#error "the build gives LINTWICK_ENGINE_MODULE_FROM_BINDIR"
#endif

namespace cli {
namespace {

namespace messages = lintwick::program_messages;

std::vector<std::filesystem::path> moduleCandidates() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / LINTWICK_ENGINE_MODULE_NAME,
            (folder / LINTWICK_ENGINE_MODULE_FROM_BINDIR).lexically_normal()};
}

void failed(const PageRequest& request, std::string message) {
    CapturedPage page;
    page.kind = CapturedPage::Kind::LoadFailed;
    page.message = std::move(message);
    request.sink->take(0, page);
}

} // namespace

void capturePages(const PageRequest& request) {
    void* module = nullptr;
    std::string loaderMessage = messages::cannotFindEngine(LINTWICK_ENGINE_MODULE_NAME);
    for (const std::filesystem::path& candidate : moduleCandidates()) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        // Kept loaded until the program ends: the engine's libraries do not unload.
        module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module)
            break;
        loaderMessage = messages::cannotLoadEngine(lintwick::shownText(dlerror()));
    }
    if (!module)
        return failed(request, loaderMessage);

    auto capture = reinterpret_cast<CapturePagesFunction>(dlsym(module, kCapturePagesSymbol));
    if (!capture)
        return failed(request, messages::cannotLoadEngine(lintwick::shownText(dlerror())));
    capture(request);
}

} // namespace cli
