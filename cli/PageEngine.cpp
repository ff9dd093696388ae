// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PageEngine.h"

#include "process/EngineModuleFile.h"
#include "texts/ProgramMessages.h"
#include "texts/ShownText.h"

#ifndef LINTWICK_ENGINE_MODULE_NAME
#error "the build gives LINTWICK_ENGINE_MODULE_NAME"
#endif
#ifndef LINTWICK_ENGINE_MODULE_FROM_BINDIR
#error "the build gives LINTWICK_ENGINE_MODULE_FROM_BINDIR"
#endif

namespace cli {
namespace {

namespace messages = lintwick::program_messages;

// Hands over one LoadFailed result at index 0, standing for the whole run. The sink's answer is
// ignored because no later page follows that it could stop. The sink is used without a check, so
// request.sink must be set even when the engine never loads.
void failed(const PageRequest& request, std::string message) {
    CapturedPage page;
    page.kind = CapturedPage::Kind::LoadFailed;
    page.message = std::move(message);
    request.sink->take(0, page);
}

} // namespace

// Every outcome reaches the caller through request.sink, since nothing is returned: either a
// single failure from here, or whatever the module's function hands over during the call.
void capturePages(const PageRequest& request) {
    const process::OpenedSymbol opened = process::openEngineModule(
        LINTWICK_ENGINE_MODULE_NAME, LINTWICK_ENGINE_MODULE_FROM_BINDIR, kCapturePagesSymbol);
    switch (opened.failure) {
    case process::OpenedSymbol::Failure::NotFound:
        return failed(request, messages::cannotFindEngine(LINTWICK_ENGINE_MODULE_NAME));
    case process::OpenedSymbol::Failure::NotLoaded:
        // The loader's own text goes through shownText() before it becomes part of the message.
        return failed(request,
                      messages::cannotLoadEngine(lintwick::shownText(opened.loaderReason)));
    case process::OpenedSymbol::Failure::None:
        break;
    }
    reinterpret_cast<CapturePagesFunction>(opened.symbol)(request);
}

} // namespace cli
