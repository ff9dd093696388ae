// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One run of lintwick-gather: the command line read, the asked-for work done, and what
// to write and which exit code to give. The posts of a gather are written as each one is
// gathered (PostOutput.h); their report holds the exit code alone.
#pragma once

#include "cli/RunReport.h"

#include <string_view>
#include <vector>

namespace cli {

// arguments: argv[1] onwards; programPath: argv[0].
RunReport run(std::string_view programPath, const std::vector<std::string_view>& arguments);

} // namespace cli
