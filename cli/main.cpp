// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather: the trackback addresses of a blog post page, without a window.
#include "cli/Output.h"
#include "cli/Run.h"
#include "process/StandardDescriptors.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    // Before anything opens a file: the engine's pipes must not take a closed 0, 1 or 2.
    process::openStandardDescriptors();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return cli::deliver(cli::run(argc > 0 ? argv[0] : "lintwick-gather", arguments));
}
