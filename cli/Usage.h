// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The texts lintwick-gather writes for --help and --version, and the hint that closes a
// command-line error. Its name and version are in texts/ProgramNames.h.
#pragma once

#include <string>
#include <string_view>

namespace cli {

// The --help text, ending with a line end.
std::string helpText();
// The --version text: name and version on one line, ending with a line end.
std::string versionText();
// The one stderr line for a wrong command line, ending with a line end.
std::string usageErrorLine(std::string_view problem);

} // namespace cli
