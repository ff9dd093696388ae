// Runs in the isolated world: from the body element up to the root element, then the
// root's serialization by the engine, plus the resolved href of every A and AREA in the
// order the serialization holds them (template contents included). The C++ side rewrites
// it into classic markup. %1 is the stamp of the document that is to be serialized.
(function (stamp) {
    'use strict';
    if (window.__lintwickDocument !== stamp)
        return {error: 'changed'};
    let root = document.body;
    if (root === null)
        return {error: 'nobody'};
    while (root.parentElement !== null)
        root = root.parentElement;
    const hrefs = [];
    const collect = (scope) => {
        for (const element of scope.querySelectorAll('a, area, template')) {
            if (element instanceof HTMLTemplateElement) {
                if (element.localName === 'template')
                    collect(element.content);
                continue;
            }
            const link = element instanceof HTMLAnchorElement || element instanceof HTMLAreaElement;
            hrefs.push(link && element.hasAttribute('href') ? element.href : null);
        }
    };
    collect(root);
    return {
        markup: root.outerHTML,
        hrefs: hrefs,
        xml: document.contentType !== 'text/html',
    };
})(%1)
