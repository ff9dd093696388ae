// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in the isolated world: the author links of the page's WordPress trackback items
// (and of its pingback items when the argument below is true), in page order, as IRIs.
//
// An item is an element whose id is comment-N or div-comment-N (as wp_list_comments,
// comment_class() and the comment-template block write them) and whose class list holds
// trackback (or pingback). When both elements of one comment qualify, the outer counts.
// Its address is its author link: among the links of the item itself (not of the replies
// nested in it), the first of class url, else the first in its comment-author or
// wp-block-comment-author-name block. (WordPress strips class attributes from what
// commenters and trackback senders write, so neither can make such a link.) An item without one, or whose
// author link is not an http or https address, gives nothing. Ordinary comments never
// count, whatever they hold.
(function (withPingbacks) {
    'use strict';
    const itemId = /^(?:div-)?comment-(\d+)$/;
    const numberOf = (element) => {
        const match = itemId.exec(element.id);
        return match === null ? null : match[1];
    };
    const kinds = withPingbacks ? ['trackback', 'pingback'] : ['trackback'];
    const isEntry = (element) =>
        numberOf(element) !== null && kinds.some((kind) => element.classList.contains(kind));

    // The comment number of the nearest item around `node` (itself included).
    const ownerNumber = (node) => {
        for (let element = node; element !== null; element = element.parentElement) {
            const number = numberOf(element);
            if (number !== null)
                return number;
        }
        return null;
    };
    const within = (item, link, selector) => {
        const block = link.closest(selector);
        return block !== null && item.contains(block);
    };

    const authorLink = (item, number) => {
        const own = [];
        for (const link of item.querySelectorAll('a[href]')) {
            if (link instanceof HTMLAnchorElement && ownerNumber(link) === number)
                own.push(link);
        }
        return own.find((link) => link.classList.contains('url')) ||
               own.find((link) =>
                   within(item, link, '.comment-author, .wp-block-comment-author-name')) ||
               null;
    };

    // A resolved address written as an IRI, as the classic markup writes it (capture/iri.js).
    const asIri = LINTWICK_AS_IRI;

    const entries = [];
    for (const item of document.querySelectorAll('[id^="comment-"], [id^="div-comment-"]')) {
        if (!isEntry(item))
            continue;
        const number = numberOf(item);
        let outer = null;
        for (let up = item.parentElement; up !== null && outer === null; up = up.parentElement)
            if (numberOf(up) === number && isEntry(up))
                outer = up;
        if (outer !== null)
            continue; // the outer element of this comment counts
        const link = authorLink(item, number);
        if (link === null)
            continue;
        let href = '';
        try {
            href = new URL(link.href).href;
        } catch (e) {
            continue; // not an address
        }
        if (/^https?:\/\//i.test(href))
            entries.push(asIri(href));
    }
    return {entries};
})(%1)
