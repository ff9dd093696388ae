// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/ReasonText.h"

#include "texts/ShownText.h"
#include "texts/SourceMessages.h"

namespace verify {

// The text goes to shownText() and comes back as UTF-8, so characters outside ASCII survive the
// two conversions.
QString oneLine(const QString& text) {
    return QString::fromStdString(lintwick::shownText(text.toStdString()));
}

QString timeoutReason(std::chrono::milliseconds bound) {
    return QString::fromStdString(lintwick::source_messages::noAnswerWithin(bound));
}

// Verifier raises a negative overall bound to zero before passing it here.
QString notCheckedReason(std::chrono::milliseconds bound) {
    return QString::fromStdString(lintwick::source_messages::notCheckedWithin(bound));
}

} // namespace verify
