// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/FailureMessage.h"

#include "texts/UserMessages.h"
#include "texts/WindowTexts.h"

#include <exception>

namespace gather {

QString failureMessage() noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& e) {
            return QString::fromStdString(lintwick::errorBoxText(e.what()));
        } catch (...) {
            return QString::fromStdString(
                lintwick::errorBoxText(lintwick::window_texts::kUnknownFailure));
        }
    } catch (...) {
        return {}; // no memory left for the text
    }
}

} // namespace gather
