// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/ReadingTexts.h"

namespace lintwick {

std::string readingStepDescription(int step) {
    switch (step) {
    case 1:
        return "step 1, WordPress's comment-type marks";
    case 2:
        return "step 2, pings marked without their kind";
    case 3:
        return "step 3, comment items that announce a trackback";
    case 4:
        return "step 4, the classic rule";
    default:
        return "";
    }
}

} // namespace lintwick
