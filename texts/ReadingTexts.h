// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What each step of the default reading of a post's entries reads, as lintwick-gather
// --verbose names it (the steps themselves are gather::ReadingStep, numbered 1 to 4).
//
//   lintwick::readingStepDescription(3)  // "step 3, comment items that announce a trackback"
#pragma once

#include <string>

namespace lintwick {

// step: 1 to 4; any other number names no step and gives "".
std::string readingStepDescription(int step);

} // namespace lintwick
