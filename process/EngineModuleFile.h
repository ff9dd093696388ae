// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The opening of an engine module, the one way both programs find theirs: beside the program
// (the build tree), then at its place relative to the installed program's folder
// (`../lib/.../lintwick/NAME`). Once opened a module stays loaded until the program ends: the
// engine's libraries do not unload. No Qt: lintwick-gather opens its module before any.
//
//   const process::OpenedSymbol opened =
//       process::openEngineModule("lintwick-gather-engine.so", fromBindir, "lintwickCapturePages");
//   if (opened.failure == process::OpenedSymbol::Failure::NotFound) ...  // say so, by name
#pragma once

#include <string>
#include <string_view>

namespace process {

struct OpenedSymbol {
    enum class Failure { None, NotFound, NotLoaded };
    void* symbol = nullptr; // the entry point, when failure is None
    Failure failure = Failure::None;
    // The dynamic loader's own words when a module was found but not opened, or its entry
    // point not found in it (not yet made safe to show).
    std::string loaderReason;
};

// name: the module's file name; fromBindir: its path relative to the installed program's
// folder; symbol: its entry point.
OpenedSymbol openEngineModule(std::string_view name, std::string_view fromBindir,
                              const char* symbol);

} // namespace process
