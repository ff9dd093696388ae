// SPDX-License-Identifier: GPL-3.0-or-later
// Text that a server, a page or the engine handed us (an address, a content type, a
// reason), made safe to show in a terminal or a message box: every control character is
// written as a visible escape, so nothing in it can colour a terminal, move its cursor,
// start a new line or reorder the line around it.
//
//   capture::displayText("text/pl\x1b[31main")  // shows text/pl\x1b[31main: a backslash,
//                                               // an x, 1 and b where ESC stood
//   capture::displayText("a\r\nb")             // shows a\x0d\x0ab
//   capture::displayText(u"x\u202Ey")          // shows x\u202ey (a bidirectional override)
#pragma once

#include <QString>

namespace capture {

// C0 controls, DEL and C1 controls become \xHH; the line and paragraph separators, the
// bidirectional embeddings, overrides and isolates, and the BOM become \uHHHH. Everything
// else is kept as it stands.
QString displayText(const QString& text);

} // namespace capture
