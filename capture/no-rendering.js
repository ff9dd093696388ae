// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in the isolated world as each document is created and again once it is parsed:
// gives the document a constructed style sheet (document.adoptedStyleSheets: no element
// and no attribute of the document changes) that makes the root element's content
// "content-visibility: hidden". The engine then neither lays out nor paints the page for
// show; a script of the page that asks for a box (offsetHeight, getBoundingClientRect)
// still gets the box the page would have, since the engine lays out what is asked for.
// The sheet lives in this world only; a page that replaces its adopted style sheets
// drops it, and the page is then laid out as usual (slower, with the same markup), unless
// the second run puts it back.
(function () {
    'use strict';
    if (!Object.prototype.hasOwnProperty.call(window, '__lintwickNoRendering')) {
        const sheet = new CSSStyleSheet();
        sheet.replaceSync(':root { content-visibility: hidden !important; }');
        Object.defineProperty(window, '__lintwickNoRendering', {value: sheet});
    }
    const sheet = window.__lintwickNoRendering;
    const adopted = document.adoptedStyleSheets;
    if (!adopted.includes(sheet))
        document.adoptedStyleSheets = [...adopted, sheet];
})();
