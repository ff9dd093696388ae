// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/ReasonText.h"

namespace verify {

namespace {

bool isControl(char16_t u) {
    return u < 0x20 || (u >= 0x7f && u < 0xa0);
}

// Line and paragraph separators end a line on some terminals; the bidirectional
// embeddings, overrides and isolates can make a line read differently from what it holds.
bool isLayoutControl(char16_t u) {
    return u == 0x2028 || u == 0x2029 || (u >= 0x202a && u <= 0x202e) ||
           (u >= 0x2066 && u <= 0x2069);
}

} // namespace

QString oneLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (isControl(u))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QChar(u'0'));
        else if (isLayoutControl(u))
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
        else if (u == u'\\')
            out += QStringLiteral("\\\\"); // so that every escape in a reason is ours
        else
            out += c;
    }
    return out;
}

QString boundText(std::chrono::milliseconds bound) {
    const auto ms = bound.count();
    if (ms % 1000 != 0)
        return QStringLiteral("%1 milliseconds").arg(ms);
    if (ms == 1000)
        return QStringLiteral("1 second");
    return QStringLiteral("%1 seconds").arg(ms / 1000);
}

QString timeoutReason(std::chrono::milliseconds bound) {
    return QStringLiteral("did not answer within %1").arg(boundText(bound));
}

QString notCheckedReason(std::chrono::milliseconds bound) {
    return QStringLiteral("not checked within %1").arg(boundText(bound));
}

} // namespace verify
