// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A bound as the messages name it: whole seconds as seconds, anything else in milliseconds.
//
//   lintwick::timeSpan(std::chrono::seconds(60))         // "60 seconds"
//   lintwick::timeSpan(std::chrono::seconds(1))          // "1 second"
//   lintwick::timeSpan(std::chrono::milliseconds(1500))  // "1500 milliseconds"
#pragma once

#include <chrono>
#include <string>

namespace lintwick {

std::string timeSpan(std::chrono::milliseconds bound);

} // namespace lintwick
