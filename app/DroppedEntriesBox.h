// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The box that names the entries the source check dropped, each with its reason, after a
// gather that checked its sources:
//
//   lintwick::showDroppedEntries(window, result.dropped, result.entries);
//   // "The source check dropped 2 of 5 trackbacks:" above the list, then
//   // "http://spam.example/: no link to the post" and so on, one entry a line
//
// A dialog captioned with the application title, over the window and modal to it; the
// list is a read-only text area, scrolled when long, selectable and copyable. Everything
// is plain text: a page's text never renders as markup. OK (the default button), Enter
// or Esc close it; the call returns then.
#pragma once

#include "gather/Request.h"

#include <QString>

#include <vector>

class QWidget;

namespace lintwick {

// The box's texts: its summary line, and its list, one "SOURCE: REASON" line an entry.
QString droppedEntriesSummary(int dropped, int entries);
QString droppedEntriesList(const std::vector<gather::DroppedEntry>& dropped);

void showDroppedEntries(QWidget* window, const std::vector<gather::DroppedEntry>& dropped,
                        int entries);

} // namespace lintwick
