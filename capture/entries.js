// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in the isolated world: every comment item of a post's page, in document order, each
// judged on its own evidence, with the link to its source written as an IRI.
//
// A comment item is an element with id comment-N or div-comment-N (one item per number: the
// outermost such element, with those of its number inside it), or a ping marked trackback
// or pingback outside any such item and without depth-N that holds WordPress's author link
// of its own (Twenty Ten and Twenty Eleven write both kinds so, without an id).
//
// Each item is judged by the first of these that applies (the first alone when the
// argument is true):
//   1. WordPress's comment-type class (trackback, pingback; comment with depth-N, as
//      comment_class() writes it) on the item, on an element of its own inside it, or on
//      an element around it (up to the list it stands in). A ping without an id is a ping
//      of untold kind.
//   2. The item's own header announcing it in words right before its author link:
//      "Trackback from", "Trackback by", "Trackback:", a garbled "Trackback<a", and the
//      same for Pingback ("Pingback from", "Pingback:", "Pingback<a"). What a commenter
//      writes (a paragraph, a quote, the comment's content block) and the author's name (a
//      cite, the fn block) never count.
//   3. The list it stands in is announced as pings: by its id or a class (pings, pinglist,
//      trackbacks, ...), or by a heading right before it whose whole text, a count aside,
//      names trackbacks or pingbacks ("3 Pingbacks", "Trackbacks/Pingbacks"). A ping of
//      untold kind.
//   4. Otherwise a comment.
// Replies (items nested in an item, in its list of children or in any list of items) are
// items of their own: nothing of theirs is their parent's.
//
// The source of an item is its author link: among its own links, the first of class url
// (commenters and senders cannot write classes: WordPress strips them), else the first in
// its comment-author or wp-block-comment-author-name block. An item without one takes the
// link its own header announces, as "<div>Trackback from <a href=...>" (not in the
// commenter's text, not the item's bare text, not a link to this post). A source that is
// not an http or https address is none ("").
//
// Open shadow roots are read where they stand, as if their nodes were written at the start
// of their hosts; so are declarative ones (<template shadowrootmode=open>, or the older
// shadowroot=open) that the engine left as templates. A page whose own nodes hold no item
// is looked into only where a comment list can stand in a shadow root: a block container
// (div, section, article, ...) or a custom element. Such a page costs two native queries
// and a look at each of those, however large it is otherwise.
//
// The reply, as JSON text: {"classic": true, "items": []} for a page without comment items
// (unless marks alone are read): the classic rule reads it; else {"classic": false,
// "items": [[id, kind, source], ...]}, id the comment number or "" and kind trackback,
// pingback, ping or comment.
(function (marksOnly) {
    'use strict';
    const itemSelector = '[id^="comment-"], [id^="div-comment-"], .trackback, .pingback';
    const declarative = 'template[shadowrootmode="open" i], template[shadowroot="open" i]';
    // The reply is one string, JSON text: one value handed over, however many items.
    const reply = (classic, items) => JSON.stringify({classic, items});
    const noItems = () => reply(!marksOnly, []);

    // Open shadow roots, which are read where they stand: among these elements, or
    // declarative ones that the engine left as templates.
    const knownElements = // the most frequent first
        'p a li span img br b i em strong cite small code pre ul ol dl dt dd table tbody ' +
        'tr td th thead tfoot caption col colgroup h1 h2 h3 h4 h5 h6 hr abbr acronym ' +
        'address bdi bdo big center del dfn figcaption figure font ins kbd label mark q ' +
        's samp strike sub sup time tt u var picture source video audio track iframe ' +
        'embed object param canvas map area form input button select option optgroup ' +
        'textarea fieldset legend datalist output progress meter details summary dialog ' +
        'menu rp rt ruby wbr data svg math html head title base link meta style script ' +
        'noscript template slot';
    const hasShadowsAmong = (candidates) => {
        for (let i = 0, n = candidates.length; i < n; ++i)
            if (candidates[i].shadowRoot !== null)
                return true;
        return false;
    };

    // The document to read with open shadow roots: a copy with their nodes, and those of
    // declarative ones left as templates, in a plain element at the start of each host
    // (links resolve as in the page).
    const withShadows = () => {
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
    };

    // The reading of a document (the page's own, or its copy with shadow roots): the reply.
    const readFrom = (readDocument) => {
        // A resolved address written as an IRI, as the classic markup writes it (capture/iri.js).
        const asIri = LINTWICK_AS_IRI;
        const addressOf = (link) => {
            let href = '';
            try {
                href = new URL(link.href).href;
            } catch (e) {
                return ''; // not an address
            }
            return /^https?:\/\//i.test(href) ? asIri(href) : '';
        };

        // This post, as its links name it: host, path without its comment page, p and page_id.
        const postKey = (address) => {
            const url = new URL(address);
            const path = url.pathname.replace(/\/comment-page-\d+(?=\/|$)/, '').replace(/\/+$/, '');
            return [url.host, path, url.searchParams.get('p'), url.searchParams.get('page_id')]
                .join('\n');
        };
        const thisPost = postKey(location.href);
        const pointsAtPost = (link) => {
            try {
                return postKey(link.href) === thisPost;
            } catch (e) {
                return false;
            }
        };

        const itemId = /^(?:div-)?comment-(\d+)$/;
        const numberOf = (element) => {
            const match = itemId.exec(element.id);
            return match === null ? null : match[1];
        };
        const depthClass = /(?:^|\s)depth-\d+(?:\s|$)/;
        const isList = (element) => {
            const name = element.localName;
            return name === 'ol' || name === 'ul';
        };
        // Whether an element's class attribute holds a class, as classList.contains() tells
        // (its classes split at ASCII white space), read from the attribute: no classList is
        // made for each element looked at.
        const classTest = (name) =>
            new RegExp('(?:^|[\\t\\n\\f\\r ])' + name + '(?:[\\t\\n\\f\\r ]|$)');
        const trackbackClass = classTest('trackback');
        const pingbackClass = classTest('pingback');
        const commentClass = classTest('comment');
        const childrenClass = classTest('children');
        const urlClass = classTest('url');
        const hasClass = (element, test) => {
            const classes = element.getAttributeNS(null, 'class');
            return classes !== null && test.test(classes);
        };
        // WordPress's comment-type class on an element (comment_class() writes depth-N with it).
        const markOf = (element) => {
            const classes = element.getAttributeNS(null, 'class');
            if (classes === null)
                return null;
            if (trackbackClass.test(classes))
                return 'trackback';
            if (pingbackClass.test(classes))
                return 'pingback';
            if (commentClass.test(classes) && depthClass.test(element.className))
                return 'comment';
            return null;
        };

        // The numbered items, and the elements that begin one (each numbered element, later each
        // ping without an id), mapped to their item.
        const numbered = [];
        const byNumber = new Map();
        const boundary = new Map();
        const candidates = Array.from(readDocument.querySelectorAll(itemSelector));
        for (const element of candidates) {
            const number = numberOf(element);
            if (number === null)
                continue;
            const item = byNumber.get(number);
            if (item === undefined) {
                const created = {id: number, element, wrappers: [], links: []};
                numbered.push(created);
                byNumber.set(number, created);
                boundary.set(element, created);
            } else if (item.element.contains(element)) {
                boundary.set(element, item);
            }
        }

        // A list that holds items of its own (replies), or WordPress's list of children.
        const holdsItems = new Map();
        const isReplies = (element) => {
            if (hasClass(element, childrenClass))
                return true;
            if (!isList(element))
                return false;
            let holds = holdsItems.get(element);
            if (holds === undefined) {
                holds = element.querySelector(itemSelector) !== null;
                holdsItems.set(element, holds);
            }
            return holds;
        };
        // The item a node is part of: the nearest item around it, unless a list of replies
        // stands between them.
        const ownerOf = (node) => {
            let element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
            for (; element !== null; element = element.parentElement) {
                const owner = boundary.get(element);
                if (owner !== undefined)
                    return owner;
                if (isReplies(element))
                    return null;
            }
            return null;
        };
        // The elements around each numbered item that hold no other item, up to the list it
        // stands in: their marks are the item's.
        const itemsWithin = new Map();
        for (const item of numbered)
            for (let up = item.element.parentElement; up !== null; up = up.parentElement)
                itemsWithin.set(up, (itemsWithin.get(up) || 0) + 1);
        const aroundItems = new Set();
        for (const item of numbered) {
            for (let up = item.element.parentElement; up !== null; up = up.parentElement) {
                if (isList(up) || hasClass(up, childrenClass) || itemsWithin.get(up) !== 1 ||
                    ownerOf(up) !== null)
                    break;
                item.wrappers.unshift(up);
                aroundItems.add(up);
            }
        }
        // Every item in document order: the numbered ones where they begin, and the pings
        // without an id (marked, outside any item and around none, without depth-N, holding an
        // author link of class url of their own).
        const items = [];
        for (const element of candidates) {
            const numberedItem = boundary.get(element);
            if (numberedItem !== undefined) {
                if (numberedItem.element === element)
                    items.push(numberedItem);
                continue;
            }
            const kind = markOf(element);
            if ((kind !== 'trackback' && kind !== 'pingback') || numberOf(element) !== null ||
                aroundItems.has(element) || depthClass.test(element.className) ||
                ownerOf(element) !== null)
                continue;
            const ping = {id: '', element, wrappers: [], links: [], kind: 'ping'};
            boundary.set(element, ping);
            let authored = false;
            for (const link of element.querySelectorAll('a.url[href]'))
                authored = authored || ownerOf(link) === ping;
            if (authored)
                items.push(ping);
            else
                boundary.delete(element);
        }
        if (items.length === 0)
            return noItems();

        // The elements of each item's own, from one query of the whole document in document
        // order (one native query, not one per item): those inside its element that are its,
        // not a reply's. (An element is its item's only inside the item's element.)
        const ownElements = (selector, take) => {
            const found = readDocument.querySelectorAll(selector);
            for (let i = 0, n = found.length; i < n; ++i) { // (by index: no iterator steps)
                const element = found[i];
                const owner = ownerOf(element);
                if (owner !== null && owner.element !== element)
                    take(owner, element);
            }
        };
        // Each item's own links.
        ownElements('a[href]', (owner, link) => {
            if (link instanceof HTMLAnchorElement)
                owner.links.push(link);
        });

        // Evidence 1: the item's first mark, from the outermost element around it inwards.
        let innerMarks = null; // item -> the first mark of its own inside it, read once needed
        const marked = (item) => {
            for (const element of [...item.wrappers, item.element]) {
                const mark = markOf(element);
                if (mark !== null)
                    return mark;
            }
            if (innerMarks === null) {
                innerMarks = new Map();
                ownElements('.trackback, .pingback, .comment', (owner, element) => {
                    const mark = innerMarks.has(owner) ? null : markOf(element);
                    if (mark !== null)
                        innerMarks.set(owner, mark);
                });
            }
            return innerMarks.get(item) || null;
        };

        // What commenters write: comment_text() wraps it in paragraphs, themes in a content block;
        // and where the author's name stands.
        const contentBlocks = 'p, blockquote, .comment-content, .comment-text, .comment-entry, ' +
                              '.commenttext, .comment-body, .comment-body-text, .entry-content, ' +
                              '.wp-block-comment-content';
        const nameBlocks = 'cite, .fn, .comment-author-name';
        // Whether a link stands in a content block of its item.
        const inContent = (link, item) => {
            for (let element = link.parentElement;
                 element !== null && boundary.get(element) !== item;
                 element = element.parentElement)
                if (element.matches(contentBlocks))
                    return true;
            return false;
        };
        const announcement =
            /\b(?:(trackback)\s*(?:(?:from|by)\s*)?|(pingback)\s*(?:from\s*)?):?\s*$/i;
        // The kind the item's own header announces right before `link`, in the text of `scope`
        // before it: not in a content or name block that does not hold the link, nor in a reply.
        // The words take at most 14 characters besides white space: 16 decide.
        const announcedBefore = (item, scope, link) => {
            // The nodes before the link, the nearest last: the earlier siblings of the link and
            // of each element around it up to scope.
            // (Each node's parent is the next one around it, the last one's where the walk up
            // stopped: no node is asked for its parent twice.)
            const pending = [];
            const around = [];
            let top = link;
            for (; top !== scope && top !== null; top = top.parentNode)
                around.push(top);
            for (let i = around.length - 1; i >= 0; --i) {
                const parent = i + 1 < around.length ? around[i + 1] : top;
                for (let before = parent.firstChild; before !== around[i];
                     before = before.nextSibling)
                    pending.push(before);
            }
            const pieces = [];
            let visible = 0;
            while (pending.length !== 0 && visible < 16) {
                const node = pending.pop();
                const type = node.nodeType;
                if (type === Node.TEXT_NODE) {
                    const text = node.data;
                    pieces.push(text);
                    visible += text.replace(/\s+/g, '').length;
                } else if (type === Node.ELEMENT_NODE && !boundary.has(node) &&
                           !isReplies(node) && !node.matches(contentBlocks) &&
                           !node.matches(nameBlocks)) {
                    for (let child = node.firstChild; child !== null; child = child.nextSibling)
                        pending.push(child);
                }
            }
            const match = announcement.exec(pieces.reverse().join(''));
            return match === null ? null : match[1] !== undefined ? 'trackback' : 'pingback';
        };
        const inlineElements = 'a, abbr, b, cite, code, em, font, i, small, span, strong, u';

        // The item's author link, else the link its header announces; and the kind announced
        // (for the author link, a function that reads it: it is needed only for an item
        // without marks).
        const sourceOf = (item) => {
            const links = item.links;
            const inAuthorBlock = (link) => {
                const block = link.closest('.comment-author, .wp-block-comment-author-name');
                return block !== null && item.element.contains(block);
            };
            const author = links.find((link) => hasClass(link, urlClass)) ||
                           links.find(inAuthorBlock) || null;
            if (author !== null)
                return {link: author, words: () => announcedBefore(item, item.element, author)};
            for (const link of links) {
                if (pointsAtPost(link) || link.textContent.trim() === '' ||
                    inContent(link, item))
                    continue;
                let header = link.parentElement;
                while (header !== item.element && boundary.get(header) !== item &&
                       header.matches(inlineElements))
                    header = header.parentElement;
                if (header === item.element || boundary.get(header) === item)
                    continue; // the item's bare text: what a commenter wrote, when unwrapped
                const words = announcedBefore(item, header, link);
                if (words !== null)
                    return {link, words: () => words};
            }
            return {link: null, words: () => null};
        };

        // Evidence 3: the list the item stands in, announced as pings.
        const pingWords = /^(?:(?:ping|pingback|trackback)s?[-_]?(?:and[-_]?)?)+(?:list)?$/i;
        const headingNamesPings = (heading) => {
            if (heading === null || !/^h[1-6]$/.test(heading.localName))
                return false;
            const words = heading.textContent.toLowerCase().split(/[^a-z]+/)
                .filter((word) => word !== '' && word !== 'and' && word !== 'one');
            return words.length !== 0 &&
                   words.every((word) => /^(?:trackback|pingback)s?$/.test(word));
        };
        const pingLists = new Map();
        const inPingList = (item) => {
            let list = null;
            for (let up = item.element.parentElement; up !== null && list === null;
                 up = up.parentElement)
                if (isList(up))
                    list = up;
            if (list === null)
                list = item.element.parentElement;
            if (list === null || list.parentElement === null ||
                ownerOf(list.parentElement) !== null)
                return false; // a reply, in a list within another item
            let announced = pingLists.get(list);
            if (announced === undefined) {
                announced = [list.id, ...list.classList].some((token) => pingWords.test(token)) ||
                            headingNamesPings(list.previousElementSibling);
                pingLists.set(list, announced);
            }
            return announced;
        };

        return reply(false, items.map((item) => {
            const {link, words} = sourceOf(item);
            let kind = item.kind || marked(item);
            if (kind === null && !marksOnly)
                kind = words() || (inPingList(item) ? 'ping' : null);
            const source = link === null ? '' : addressOf(link);
            return [item.id, kind || 'comment', source];
        }));
    };

    // The first look: comment items among the page's own nodes, else shadow roots where a
    // comment list could stand in one.
    const lightItems = document.querySelector(itemSelector) !== null;
    const declared = document.querySelector(declarative) !== null;
    if (!lightItems) {
        const blocks = document.querySelectorAll(
            'article, aside, blockquote, body, div, footer, header, main, nav, section, ' +
            ':not(' + knownElements.split(' ').join(', ') + ')');
        return declared || hasShadowsAmong(blocks) ? readFrom(withShadows()) : noItems();
    }
    if (declared)
        return readFrom(withShadows());
    // A page with comment items is read first, and only then looked at element by element
    // for shadow roots: that look makes the engine's wrapper of every element, which slows
    // down all that the reading does after it. With a shadow root the copy is read instead
    // (and what the page's own nodes gave, a failure too, counts no more).
    let read = null;
    let failure = null;
    try {
        read = readFrom(document);
    } catch (e) {
        failure = e;
    }
    // (A tree walker hands over the elements quicker than an index into all of them.)
    const walker = document.createTreeWalker(document, NodeFilter.SHOW_ELEMENT);
    for (let element = walker.nextNode(); element !== null; element = walker.nextNode())
        if (element.shadowRoot !== null)
            return readFrom(withShadows());
    if (failure !== null)
        throw failure;
    return read;
})(%1)
