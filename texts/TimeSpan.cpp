// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/TimeSpan.h"

namespace lintwick {

std::string timeSpan(std::chrono::milliseconds bound) {
    const auto ms = bound.count();
    if (ms % 1000 != 0)
        return std::to_string(ms) + (ms == 1 ? " millisecond" : " milliseconds");
    const auto s = ms / 1000;
    return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

} // namespace lintwick
