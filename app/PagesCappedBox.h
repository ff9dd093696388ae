// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The box that tells, after a gather, that the post had more comment pages than a gather
// reads, so that the lines hold the trackbacks of the first pages only:
//
//   lintwick::showPagesCapped(window);
//   // "The post has more than 100 comment pages: only the first 100 read were gathered."
//
// An information box captioned with the application title, over the window and modal to
// it, plain text, one OK button (Enter or Esc close it too); the call returns then.
#pragma once

class QWidget;

namespace lintwick {

void showPagesCapped(QWidget* window);

} // namespace lintwick
