// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/DisplayText.h"

namespace capture {
namespace {

// Copies text one UTF-16 unit at a time, writing controls and the listed invisible formatting
// characters as hex escapes.
bool invisibleFormatting(char16_t c) {
    return c == 0x2028 || c == 0x2029 || (c >= 0x200E && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// Pads with zeros to a fixed width: 0x0D with two digits gives "0d".
QString hex(char16_t c, int digits) {
    return QStringLiteral("%1").arg(int(c), digits, 16, QLatin1Char('0'));
}

} // namespace

QString displayText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Surrogates fall through to the last branch unchanged, so pairs stay whole.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            shown += QStringLiteral("\\x") + hex(c, 2);
        else if (invisibleFormatting(c))
            shown += QStringLiteral("\\u") + hex(c, 4);
        else
            shown += ch;
    }
    return shown;
}

} // namespace capture
