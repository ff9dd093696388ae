// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/StartupGuard.h"

#include "texts/ProgramNames.h"

namespace lintwick {
namespace {

// Built in one place so that a fatal Qt message and a direct call of fail() start their line with
// the same words.
QByteArray linePrefix() {
    return QByteArray(kWindowProgramName) + ": cannot start: ";
}

} // namespace

StartupGuard::StartupGuard() : guard_(linePrefix(), process::FatalMessageGuard::Others::PassedOn) {}

// Static, so it needs no guard object and builds the prefix afresh.
void StartupGuard::fail(const QString& reason) {
    process::FatalMessageGuard::fail(linePrefix(), reason);
}

} // namespace lintwick
