// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in the isolated world once a navigation has finished: stamps the document the
// engine holds with a number of ours (kept in this world only, invisible to the page) and
// tells what kind of document it is, whether it is complete, and, for an XML document the
// engine could not parse, the first line of the parser's error (the engine then holds a
// document of its own making: a parsererror element and what was read up to the error).
// %1 is the stamp for a document not stamped yet.
(function (stamp) {
    'use strict';
    if (!Object.prototype.hasOwnProperty.call(window, '__lintwickDocument'))
        Object.defineProperty(window, '__lintwickDocument', {value: stamp});
    let parserError = null;
    // The engine puts its parsererror element at the top of the root, before what it read;
    // a page's own element of that name, further down, is no error.
    const root = document.documentElement;
    if (document.contentType !== 'text/html' && root !== null) {
        for (let child = root.firstElementChild; child !== null; child = child.nextElementSibling) {
            if (child.localName !== 'parsererror' ||
                child.namespaceURI !== 'http://www.w3.org/1999/xhtml')
                continue;
            const details = child.querySelector('div') || child;
            parserError = (details.textContent || '').trim().split('\n')[0] ||
                'the document is not well-formed';
            break;
        }
    }
    return {
        document: window.__lintwickDocument,
        address: location.href,
        contentType: document.contentType,
        readyState: document.readyState,
        parserError: parserError,
    };
})(%1)
