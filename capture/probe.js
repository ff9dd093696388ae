// Runs in the isolated world once a navigation has finished: stamps the document the
// engine holds with a number of ours (kept in this world only, invisible to the page) and
// tells what kind of document it is. %1 is the stamp for a document not stamped yet.
(function (stamp) {
    'use strict';
    if (!Object.prototype.hasOwnProperty.call(window, '__lintwickDocument'))
        Object.defineProperty(window, '__lintwickDocument', {value: stamp});
    return {
        document: window.__lintwickDocument,
        contentType: document.contentType,
    };
})(%1)
