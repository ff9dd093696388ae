// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's engine by default: the module lintwick-window-engine.so, looked for beside the
// program (the build tree), then in the installed program's library folder, and kept loaded
// until the program ends (the engine's libraries do not unload).
#include "app/WindowEngine.h"

#include "texts/ShownText.h"
#include "texts/WindowTexts.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#ifndef LINTWICK_WINDOW_ENGINE_MODULE_NAME
#error "the build gives LINTWICK_WINDOW_ENGINE_MODULE_NAME"
#endif
#ifndef LINTWICK_WINDOW_ENGINE_MODULE_FROM_BINDIR
#error "the build gives LINTWICK_WINDOW_ENGINE_MODULE_FROM_BINDIR"
#endif

namespace lintwick {
namespace {

namespace text = window_texts;

std::vector<std::filesystem::path> moduleCandidates() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / LINTWICK_WINDOW_ENGINE_MODULE_NAME,
            (folder / LINTWICK_WINDOW_ENGINE_MODULE_FROM_BINDIR).lexically_normal()};
}

std::string loaderReason() {
    const char* reason = dlerror();
    return shownText(reason ? reason : "");
}

WindowEngine* openModule(QWidget* placeholder) {
    static MakeWindowEngine make = nullptr;
    if (!make) {
        void* module = nullptr;
        std::string failure = text::engineModuleMissing(LINTWICK_WINDOW_ENGINE_MODULE_NAME);
        for (const std::filesystem::path& candidate : moduleCandidates()) {
            std::error_code error;
            if (!std::filesystem::exists(candidate, error))
                continue;
            module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (module)
                break;
            failure = text::engineModuleNotLoaded(loaderReason());
        }
        if (!module)
            throw std::runtime_error(failure);
        make = reinterpret_cast<MakeWindowEngine>(dlsym(module, kMakeWindowEngineSymbol));
        if (!make)
            throw std::runtime_error(text::engineModuleNotLoaded(loaderReason()));
    }
    return make(placeholder);
}

MakeWindowEngine chosen = openModule;

} // namespace

void useWindowEngine(MakeWindowEngine make) {
    chosen = make ? make : openModule;
}

std::unique_ptr<WindowEngine> makeWindowEngine(QWidget* placeholder) {
    return std::unique_ptr<WindowEngine>(chosen(placeholder));
}

} // namespace lintwick
