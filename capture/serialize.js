// Runs in the isolated world: from the body element up to the root element, then the
// root's serialization by the engine, plus the resolved href of every A and AREA in the
// order the serialization holds them (template contents included), joined by U+0000. The C++ side rewrites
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
            // '' keeps the attribute as it stands. A resolved address never holds U+0000, the
            // separator below; an unresolvable one set by a script could: it becomes U+FFFD.
            const href = link && element.hasAttribute('href') ? element.href : '';
            hrefs.push(href.includes('\0') ? href.replaceAll('\0', '\uFFFD') : href);
        }
    };
    collect(root);
    return {
        markup: root.outerHTML,
        // One string is much cheaper to hand over than thousands.
        hrefs: hrefs.join('\0'),
        hrefCount: hrefs.length,
        xml: document.contentType !== 'text/html',
    };
})(%1)
