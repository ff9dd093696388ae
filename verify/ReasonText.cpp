// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/ReasonText.h"

#include "texts/ShownText.h"
#include "texts/TimeSpan.h"

namespace verify {

QString oneLine(const QString& text) {
    return QString::fromStdString(lintwick::shownText(text.toStdString()));
}

QString timeoutReason(std::chrono::milliseconds bound) {
    return QString::fromStdString("did not answer within " + lintwick::timeSpan(bound));
}

QString notCheckedReason(std::chrono::milliseconds bound) {
    return QString::fromStdString("not checked within " + lintwick::timeSpan(bound));
}

} // namespace verify
