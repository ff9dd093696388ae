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

    // After the host, each percent-encoded UTF-8 sequence of a non-ASCII character that may
    // stand in an IRI becomes that character; ASCII escapes, invalid sequences and
    // characters an IRI cannot hold (controls, white space, bidirectional formatting,
    // private use, non-characters) keep their escapes. The host stays as the engine has it
    // (punycode).
    const mayStandInIri = (cp) => {
        if (cp < 0xa0 || (cp >= 0xd800 && cp <= 0xf8ff) || (cp >= 0xfdd0 && cp <= 0xfdef))
            return false;
        if ((cp & 0xfffe) === 0xfffe || (cp >= 0xfff0 && cp <= 0xffff) || cp >= 0xf0000 ||
            (cp >= 0xe0000 && cp <= 0xe0fff))
            return false;
        if (cp === 0x61c || cp === 0x200e || cp === 0x200f || (cp >= 0x202a && cp <= 0x202e) ||
            (cp >= 0x2066 && cp <= 0x2069))
            return false;
        return !/\s/u.test(String.fromCodePoint(cp));
    };
    const decodeEscapes = (run) => {
        const bytes = [];
        for (let i = 0; i < run.length; i += 3)
            bytes.push(parseInt(run.substr(i + 1, 2), 16));
        let out = '';
        for (let i = 0; i < bytes.length;) {
            const lead = bytes[i];
            const length = lead >= 0xc2 && lead <= 0xdf ? 2
                         : lead >= 0xe0 && lead <= 0xef ? 3
                         : lead >= 0xf0 && lead <= 0xf4 ? 4 : 0;
            let cp = length === 2 ? lead & 0x1f : length === 3 ? lead & 0x0f : lead & 0x07;
            let ok = length > 0 && i + length <= bytes.length;
            for (let k = 1; ok && k < length; ++k) {
                ok = (bytes[i + k] & 0xc0) === 0x80;
                cp = (cp << 6) | (bytes[i + k] & 0x3f);
            }
            const least = length === 2 ? 0x80 : length === 3 ? 0x800 : 0x10000;
            if (ok && cp >= least && cp <= 0x10ffff && mayStandInIri(cp)) {
                out += String.fromCodePoint(cp);
                i += length;
            } else {
                out += run.substr(3 * i, 3);
                i += 1;
            }
        }
        return out;
    };
    const asIri = (href) => {
        const parts = /^(https?:\/\/[^\/?#]*)(.*)$/is.exec(href);
        return parts[1] + parts[2].replace(/(?:%[0-9A-Fa-f]{2})+/g, decodeEscapes);
    };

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
