// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's engine by default: the module lintwick-window-engine.so, opened as
// lintwick-gather opens its own (process/EngineModuleFile.h).
#include "app/WindowEngine.h"

#include "process/EngineModuleFile.h"
#include "texts/ShownText.h"
#include "texts/WindowTexts.h"

#include <stdexcept>

#ifndef LINTWICK_WINDOW_ENGINE_MODULE_NAME
#error "the build gives LINTWICK_WINDOW_ENGINE_MODULE_NAME"
#endif
#ifndef LINTWICK_WINDOW_ENGINE_MODULE_FROM_BINDIR
#error "the build gives LINTWICK_WINDOW_ENGINE_MODULE_FROM_BINDIR"
#endif

namespace lintwick {
namespace {

namespace text = window_texts;

WindowEngine* openModule(QWidget* placeholder) {
    static MakeWindowEngine make = nullptr;
    if (!make) {
        const process::OpenedSymbol opened = process::openEngineModule(
            LINTWICK_WINDOW_ENGINE_MODULE_NAME, LINTWICK_WINDOW_ENGINE_MODULE_FROM_BINDIR,
            kMakeWindowEngineSymbol);
        if (opened.failure == process::OpenedSymbol::Failure::NotFound)
            throw std::runtime_error(text::engineModuleMissing(LINTWICK_WINDOW_ENGINE_MODULE_NAME));
        if (opened.failure == process::OpenedSymbol::Failure::NotLoaded)
            throw std::runtime_error(text::engineModuleNotLoaded(shownText(opened.loaderReason)));
        make = reinterpret_cast<MakeWindowEngine>(opened.symbol);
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
