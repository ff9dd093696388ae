// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in the isolated world: what the loaded page says of the post's comment pages, when
// WordPress breaks its comments into pages.
//  - numbers: the comment-page numbers of the page's links to the same post (same scheme,
//    host and port; same path once a /comment-page-N/ segment is taken out; the same p and
//    page_id), whatever the link: Older/Newer, page numbers, comment permalinks
//    (?cpage=N#comment-M, .../comment-page-N/#comment-M); never a link a commenter wrote.
//  - pretty: whether those links write the number in the path (.../comment-page-N/, true),
//    in the query (cpage=N, false), or null when no link has one.
//  - current: the number of this page, 0 when it shows none: its own address, the
//    permalinks of the comments it holds, or the current mark of its page numbers
//    (paginate_comments_links(), the comments-pagination block).
//  - responses: the count of its comments heading above its first comment item ("68
//    Responses to …", "Comments (68)"), or -1.
// The reply: {numbers: [N, ...], pretty, current, responses}.
(function () {
    'use strict';
    const pagePattern = /\/comment-page-(\d{1,6})(?=\/|$)/;
    // The post an address names, without its comment-page number, and that number.
    const postOf = (url) => {
        let number = 0;
        let pretty = null;
        let path = url.pathname;
        const inPath = pagePattern.exec(path);
        if (inPath !== null) {
            number = Number(inPath[1]);
            pretty = true;
            path = path.slice(0, inPath.index) + path.slice(inPath.index + inPath[0].length);
        }
        const query = url.searchParams;
        const cpage = query.get('cpage');
        if (cpage !== null && /^\d{1,6}$/.test(cpage)) {
            number = Number(cpage);
            pretty = false;
        }
        if (!path.endsWith('/'))
            path += '/';
        const key = [url.protocol, url.host, path, query.get('p') || '', query.get('page_id') || '']
                        .join(' ');
        return {key, number, pretty};
    };
    const here = postOf(new URL(location.href));
    // A link names a page of this post only at this post's scheme and host: its address
    // (the engine's serialization of it) starts so, or holds user information before the
    // host. Most links of a page (the commenters' sites) are left at that, unparsed.
    const hereHttp = /^https?:$/.test(location.protocol);
    const schemePrefix = location.protocol + '//';
    const hostPrefix = schemePrefix + location.host + '/';
    const mayNamePost = (href) =>
        hereHttp && (href.startsWith(hostPrefix) ||
                     (href.startsWith(schemePrefix) && href.includes('@')));
    // What a commenter wrote names no page: a link in a comment's text (its paragraphs, a
    // quotation, the theme's content block), inside a comment item.
    const itemId = /^(?:div-)?comment-\d+$/;
    const contentBlocks = 'p, blockquote, .comment-content, .comment-text, .comment-entry, ' +
                          '.commenttext, .comment-body-text';
    const commenterWrote = (link) => {
        const block = link.closest(contentBlocks);
        for (let up = block; up !== null; up = up.parentElement)
            if (itemId.test(up.id))
                return true;
        return false;
    };

    const numbers = new Set();
    let pretty = null;
    let current = here.number;
    // Permalinks to the comments on this page name its number.
    let ownNumber = 0;
    const linkNumbers = []; // [link, number]
    const links = document.querySelectorAll('a[href]');
    for (let i = 0, n = links.length; i < n; ++i) { // (by index: no iterator steps)
        const link = links[i];
        // (An SVG drawing's link holds no address string: no page is named so.)
        if (!(link instanceof HTMLAnchorElement))
            continue;
        const href = link.href;
        if (!mayNamePost(href) || commenterWrote(link))
            continue;
        let url;
        try {
            url = new URL(href);
        } catch (e) {
            continue;
        }
        if (!/^https?:$/.test(url.protocol))
            continue;
        const post = postOf(url);
        if (post.key !== here.key || post.number <= 0)
            continue;
        numbers.add(post.number);
        linkNumbers.push([link, post.number]);
        if (pretty === null)
            pretty = post.pretty;
        const target = /^#((?:div-)?comment-\d+)$/.exec(url.hash);
        if (ownNumber === 0 && target !== null && document.getElementById(target[1]) !== null)
            ownNumber = post.number;
    }
    // The permalinks of its own comments say best where they are; else the current mark of
    // page numbers that stand among links to the post's pages (not the post's own pages,
    // wp_link_pages()).
    if (current === 0)
        current = ownNumber;
    if (current === 0 && linkNumbers.length !== 0) { // (a mark counts only among those links)
        const marks = document.querySelectorAll(
            '.page-numbers.current, [aria-current="page"]:not(.post-page-numbers)');
        for (const mark of marks) {
            const shown = /^\s*(\d{1,6})\s*$/.exec(mark.textContent);
            if (shown === null)
                continue;
            let among = false;
            let nav = mark.parentElement;
            for (let up = 0; up < 3 && nav !== null && !among; ++up, nav = nav.parentElement)
                among = linkNumbers.some(([link]) => nav.contains(link));
            if (among) {
                current = Number(shown[1]);
                break;
            }
        }
    }
    numbers.delete(current);

    // The comments heading: the last heading before the first comment item that counts
    // responses.
    let responses = -1;
    const numberedSelector = '[id^="comment-"], [id^="div-comment-"]';
    let firstItem = document.querySelector(numberedSelector); // mostly the one
    if (firstItem !== null && !itemId.test(firstItem.id)) {
        firstItem = null;
        for (const element of document.querySelectorAll(numberedSelector)) {
            if (itemId.test(element.id)) {
                firstItem = element;
                break;
            }
        }
    }
    // The headings before an element, in document order: those around it and in what
    // stands before it in each element around it, looked into where little stands there;
    // else every heading of the page (the loop below stops at the element).
    const headingSelector = 'h1, h2, h3, h4, h5, h6, .comments-title, #comments-title';
    const headingsBefore = (element) => {
        const around = [];
        for (let up = element; up !== null; up = up.parentElement)
            around.push(up);
        const found = [];
        let looked = 0;
        for (let i = around.length - 1; i > 0; --i) {
            if (around[i].matches(headingSelector))
                found.push(around[i]);
            for (let before = around[i].firstElementChild; before !== around[i - 1];
                 before = before.nextElementSibling) {
                if (++looked > 64)
                    return document.querySelectorAll(headingSelector);
                if (before.matches(headingSelector))
                    found.push(before);
                found.push(...before.querySelectorAll(headingSelector));
            }
        }
        return found;
    };
    if (firstItem !== null) {
        const counted =
            /(\d[\d,.]*)\s*(?:responses?|comments?|thoughts?|replies|reactions?|trackbacks?|pingbacks?)\b|\b(?:responses?|comments?|replies)\s*[(\[](\d[\d,.]*)[)\]]/i;
        for (const heading of headingsBefore(firstItem)) {
            if (!(heading.compareDocumentPosition(firstItem) & Node.DOCUMENT_POSITION_FOLLOWING))
                break;
            const match = counted.exec(heading.textContent);
            if (match !== null)
                responses = Number((match[1] || match[2]).replace(/[,.]/g, ''));
        }
    }
    return {numbers: Array.from(numbers).sort((a, b) => a - b), pretty, current, responses};
})()
