// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps a page that nobody looks at from being laid out and painted for show, without
// changing its document: the engine's layout of a whole page (most of the time of a big
// page's load) is never done, while a script of the page that measures a box still gets
// it as usual, so the document the page builds, and its markup, stay the same.
//
//   capture::keepFromRendering(page);   // once, before the first load
//
// How: no-rendering.js, run in the isolated world (invisible to the page's scripts) as
// every document (frames too) is created and once it is parsed.
#pragma once

class QWebEnginePage;

namespace capture {

void keepFromRendering(QWebEnginePage* page);

} // namespace capture
