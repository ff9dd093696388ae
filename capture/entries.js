// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in the isolated world: the trackback entries of a post, read from its comments, as
// the link targets of the entries in page order, written as IRIs. The first step that
// applies reads them (steps 1 and 2 alone when the first argument is 'wordpress'):
//   1. WordPress's comment-type marks: elements whose class list holds trackback or
//      pingback (as comment_class() writes them) on a comment item (id comment-N or
//      div-comment-N), on an element inside one or on one around it. The entries are the
//      trackbacks, and the pingbacks too when the second argument is true.
//   2. Pings marked without their kind: an element of class pingback or trackback outside
//      any comment item and without depth-N, holding WordPress's author link, as Twenty
//      Ten and Twenty Eleven write both kinds. Every ping is an entry.
//   3. No marks: an element with id comment-N that announces a trackback in its own header,
//      in the words right before its first link ("Trackback from", "Trackback by",
//      "Trackback:", or "Trackback" alone). Words or a link in what the commenter wrote
//      (a paragraph, a quote, the comment's content block) never count, unless the link is
//      WordPress's own author link (class url, which commenters cannot write) in the same
//      block as the words.
//   4. No comment items at all (no comment-N or div-comment-N ids): the
//      classic rule, on the page's classic markup; this script reads nothing then.
// When steps 1 and 2 find no pings but comments carry comment_class()'s marks, step 1
// applies with no entries: the theme marks its comments, so an unmarked item is a comment.
//
// The address of a marked ping is its author link: among the links of the item itself (not
// of the replies nested in it), the first of class url, else the first in its comment-author
// or wp-block-comment-author-name block. (WordPress strips class attributes from what
// commenters and trackback senders write, so neither can make such a link.) An entry
// without one, or whose link is not an http or https address, gives nothing.
//
// Open shadow roots are read where they stand, as if their nodes were written at the start
// of their hosts; so are declarative ones (<template shadowrootmode=open>, or the older
// shadowroot=open) that the engine left as templates.
//
// The reply: {step: 1 to 4, entries: [the link targets]}.
(function (reading, withPingbacks) {
    'use strict';
    const itemId = /^(?:div-)?comment-(\d+)$/;
    const numberOf = (element) => {
        const match = itemId.exec(element.id);
        return match === null ? null : match[1];
    };
    const depthClass = /(?:^|\s)depth-\d+(?:\s|$)/;

    // The document to read: the page's own, or, when it holds open shadow roots or
    // declarative ones left as templates, a copy with their nodes in a plain element at the
    // start of each host (links resolve as in the page).
    const declarative = 'template[shadowrootmode="open" i], template[shadowroot="open" i]';
    const readDocument = (() => {
        let shadows = document.querySelector(declarative) !== null;
        for (const element of document.getElementsByTagName('*')) {
            if (shadows)
                break;
            shadows = element.shadowRoot !== null;
        }
        if (!shadows)
            return document;
        const copy = document.implementation.createHTMLDocument('');
        const base = copy.createElement('base');
        base.href = document.baseURI;
        const pending = [[document.documentElement, null]]; // [node, parent in the copy]
        let copiedRoot = null;
        while (pending.length !== 0) {
            const [node, parent] = pending.pop();
            const later = [];
            let into;
            const isDeclarative = node instanceof HTMLTemplateElement && node.matches(declarative);
            if (isDeclarative) {
                into = copy.createElement('lintwick-shadow-root');
                later.push(...node.content.childNodes);
            } else {
                into = copy.importNode(node, false);
                if (node.nodeType === Node.ELEMENT_NODE) {
                    const shadow = node.shadowRoot;
                    if (shadow !== null) {
                        const inShadow = copy.createElement('lintwick-shadow-root');
                        into.appendChild(inShadow);
                        for (let i = shadow.childNodes.length - 1; i >= 0; --i)
                            pending.push([shadow.childNodes[i], inShadow]);
                    }
                    if (!(node instanceof HTMLTemplateElement))
                        later.push(...node.childNodes);
                }
            }
            if (parent === null)
                copiedRoot = into;
            else
                parent.appendChild(into);
            for (let i = later.length - 1; i >= 0; --i)
                pending.push([later[i], into]);
        }
        copy.replaceChild(copiedRoot, copy.documentElement);
        copiedRoot.insertBefore(base, copiedRoot.firstChild);
        return copy;
    })();

    // A resolved address written as an IRI, as the classic markup writes it (capture/iri.js).
    const asIri = LINTWICK_AS_IRI;
    const addressOf = (link) => {
        let href = '';
        try {
            href = new URL(link.href).href;
        } catch (e) {
            return null; // not an address
        }
        return /^https?:\/\//i.test(href) ? asIri(href) : null;
    };

    // The item a link belongs to: the number of the nearest comment around it, or the
    // nearest element in `keyless` (marked pings without a comment id around them).
    const ownerOf = (node, keyless) => {
        for (let element = node; element !== null; element = element.parentElement) {
            const number = numberOf(element);
            if (number !== null)
                return number;
            if (keyless.has(element))
                return element;
        }
        return null;
    };
    const within = (scope, link, selector) => {
        const block = link.closest(selector);
        return block !== null && scope.contains(block);
    };
    const authorLink = (scope, key, keyless) => {
        const own = [];
        for (const link of scope.querySelectorAll('a[href]')) {
            if (link instanceof HTMLAnchorElement && ownerOf(link, keyless) === key)
                own.push(link);
        }
        return own.find((link) => link.classList.contains('url')) ||
               own.find((link) =>
                   within(scope, link, '.comment-author, .wp-block-comment-author-name')) ||
               null;
    };

    // A page without comment items or pings (most pages that are not WordPress's) costs
    // one walk of the document that finds nothing.
    if (readDocument.querySelector('[id^="comment-"], [id^="div-comment-"], .trackback, .pingback') ===
        null)
        return {step: reading === 'wordpress' ? 1 : 4, entries: []};

    // Steps 1 and 2: the marked pings, each comment once (its outermost mark counts).
    const pings = Array.from(readDocument.querySelectorAll('.trackback, .pingback'));
    // The comment item of a mark: the mark itself or the nearest item around it, else the
    // first item in it (a theme that writes comment_class() on an element around the item,
    // as <li class="trackback depth-1" id="li-comment-7"><div id="comment-7">), unless that
    // item is a reply, in the list of replies (class children) that WordPress nests there.
    const inReplies = (inner, mark) => {
        for (let up = inner.parentElement; up !== null && up !== mark; up = up.parentElement)
            if (up.classList.contains('children'))
                return true;
        return false;
    };
    const itemOf = (mark) => {
        for (let element = mark; element !== null; element = element.parentElement)
            if (numberOf(element) !== null)
                return {item: element, scope: element};
        for (const inner of mark.querySelectorAll('[id^="comment-"], [id^="div-comment-"]'))
            if (numberOf(inner) !== null)
                return inReplies(inner, mark) ? null : {item: inner, scope: mark};
        return null;
    };
    // On, in or around a comment item, a mark says its kind; elsewhere only without depth-N.
    const typed = [], untyped = [];
    for (const ping of pings) {
        if (itemOf(ping) !== null)
            typed.push(ping);
        else if (!depthClass.test(ping.className))
            untyped.push(ping);
    }
    const readMarks = (marks, wanted) => {
        const keyless = new Set();
        const entries = [];
        const chosen = [];
        const seen = new Set();
        for (const mark of marks) {
            const found = itemOf(mark);
            const key = found === null ? mark : numberOf(found.item);
            if (found === null) {
                // A mark inside another keyless mark is part of it.
                let inner = false;
                for (let up = mark.parentElement; up !== null && !inner; up = up.parentElement)
                    inner = keyless.has(up);
                if (inner)
                    continue;
                keyless.add(mark);
            }
            if (seen.has(key))
                continue;
            seen.add(key);
            chosen.push({mark, scope: found === null ? mark : found.scope, key});
        }
        for (const {mark, scope, key} of chosen) {
            if (!wanted(mark))
                continue;
            const link = authorLink(scope, key, keyless);
            const address = link === null ? null : addressOf(link);
            if (address !== null)
                entries.push(address);
        }
        return entries;
    };
    const wantedKind = (mark) => mark.classList.contains('trackback') || withPingbacks;
    if (typed.length !== 0)
        return {step: 1, entries: readMarks(typed, wantedKind)};
    // Step 2 counts an unmarked ping only where it holds WordPress's own author link.
    const authored = untyped.filter((ping) => ping.querySelector('a.url[href]') !== null);
    if (authored.length !== 0)
        return {step: 2, entries: readMarks(authored, () => true)};
    if (reading === 'wordpress' || readDocument.querySelector('.comment[class*="depth-"]') !== null)
        return {step: 1, entries: []};

    // Step 3: the items that announce a trackback in their own header.
    const items = [];
    for (const element of readDocument.querySelectorAll('[id^="comment-"]'))
        if (/^comment-\d+$/.test(element.id))
            items.push(element);
    if (items.length === 0) {
        let divItems = false;
        for (const element of readDocument.querySelectorAll('[id^="div-comment-"]'))
            divItems = divItems || numberOf(element) !== null;
        if (!divItems)
            return {step: 4, entries: []};
    }
    // What commenters write: comment_text() wraps it in paragraphs, themes in a content block.
    const contentBlocks = 'p, blockquote, .comment-content, .comment-text, .comment-entry, ' +
                          '.commenttext, .comment-body-text, .entry-content';
    const contentBlock = (node, item) => {
        const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
        const block = element.closest(contentBlocks);
        return block !== null && block !== item && item.contains(block) ? block : null;
    };
    const announcement = /\btrackback\s*(?:(?:from|by)\s*)?:?\s*$/i;
    const pageAddress = location.href.split('#')[0];
    // A link to the post itself or to a comment (a comment's permalink, also on another
    // page of the comments), or one that holds no text (an avatar), is no source.
    const isSourceLink = (node) =>
        node instanceof HTMLAnchorElement && node.hasAttribute('href') &&
        node.href.split('#')[0] !== pageAddress && !/^#(?:div-)?comment-\d+$/.test(node.hash) &&
        node.textContent.trim() !== '';
    const announced = (item, number) => {
        const walker = readDocument.createTreeWalker(item, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
            acceptNode: (node) => {
                if (node.nodeType === Node.ELEMENT_NODE && node !== item) {
                    const other = numberOf(node);
                    if (other !== null && other !== number)
                        return NodeFilter.FILTER_REJECT; // a reply nested in the item
                }
                return NodeFilter.FILTER_ACCEPT;
            }
        });
        const pieces = []; // [offset in text, text node]
        let text = '';
        for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
            if (node.nodeType === Node.TEXT_NODE) {
                pieces.push([text.length, node]);
                text += node.data;
                continue;
            }
            if (!isSourceLink(node))
                continue;
            const match = announcement.exec(text);
            if (match === null)
                return null;
            let words = pieces[0][1];
            for (const [offset, piece] of pieces)
                if (offset <= match.index)
                    words = piece;
            const wordsBlock = contentBlock(words, item);
            const linkBlock = contentBlock(node, item);
            const authorLink = node.classList.contains('url');
            if (wordsBlock !== null && !(authorLink && wordsBlock.contains(node)))
                return null;
            if (linkBlock !== null && !authorLink)
                return null;
            return node;
        }
        return null;
    };
    const entries = [];
    for (const item of items) {
        const link = announced(item, numberOf(item));
        const address = link === null ? null : addressOf(link);
        if (address !== null)
            entries.push(address);
    }
    return {step: 3, entries};
})('%1', %2)
