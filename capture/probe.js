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
    if (document.contentType !== 'text/html') {
        const report = document.getElementsByTagNameNS('http://www.w3.org/1999/xhtml',
                                                       'parsererror')[0];
        if (report !== undefined) {
            const details = report.querySelector('div') || report;
            parserError = (details.textContent || '').trim().split('\n')[0] ||
                'the document is not well-formed';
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
