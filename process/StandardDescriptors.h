// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Standard input, output and error made valid at start: a program started with one of them
// closed (`lintwick-gather URL 2>&-`) would otherwise hand that number to the first file it
// opens, a pipe say, and its messages would go there. Each of 0, 1 and 2 that is closed is
// opened on /dev/null: standard input and error as usual, standard output for reading
// only, so that it stays taken while every write to it fails with EBADF ("Bad file
// descriptor"), as it would to the closed one: `lintwick-gather URL >&-` says "cannot
// write to standard output" and fails, as with /dev/full. Both programs call it first
// thing in main(); no Qt.
//
//   int main(int argc, char** argv) {
//       process::openStandardDescriptors();
//       ...
#pragma once

namespace process {

// Returns false only when /dev/null cannot be opened for a closed one (the program then
// goes on as it can).
bool openStandardDescriptors();

} // namespace process
