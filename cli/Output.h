// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a run's report: the output to standard output, whole, then the notes and the
// error line to standard error. A failed write of the output turns the run into a failure.
#pragma once

#include "cli/RunReport.h"

namespace cli {

// Returns the exit code.
int deliver(const RunReport& report);

} // namespace cli
