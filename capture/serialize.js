// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in the isolated world: from the body element up to the root element, then a walk of
// the root's nodes that writes their classic markup. Every tag, attribute and text comes
// from the node itself, except in plain subtrees, whose serialization by the engine is
// unambiguous (see plainNames). The result is one string of records, read by their
// lengths, never by their content (capture/ClassicMarkup.h):
//   C<n>:<n characters of classic markup>
//   E<n>:<n characters of the engine's serialization of a plain subtree>, then for each
//        <a> tag in it: L<n>:<the address to write as its href> or K (keep the href).
// Line ends and NUL characters are left as they are: the C++ side writes each line end
// as CR LF, a NUL as U+FFFD, and encodes UTF-8.
// %1 is the stamp of the document that is to be serialized, %2 whether the page's scripts
// run (NOSCRIPT then holds raw text), %3 whether parts may be taken from the engine (false
// only in tests, which check that both ways give the same markup), %4 the block-level
// elements (capture/ClassicMarkup.h holds the list), %5 the most characters the records
// may hold: a longer markup, or one longer than a string can be, is {error: 'toolarge'}.
// A string longer than a script's strings can be comes from the engine as an empty one,
// without an error (a text node of 600 MB, say): an empty string where the node says there
// is more is taken for such a one.
(function (stamp, scripting, blockNames, limit) {
    'use strict';
    try {
    if (window.__lintwickDocument !== stamp)
        return {error: 'changed'};
    let root = document.body;
    if (root === null)
        return {error: 'nobody'};
    while (root.parentElement !== null)
        root = root.parentElement;

    const XHTML = 'http://www.w3.org/1999/xhtml';
    const xmlDocument = document.contentType !== 'text/html';
    // A malformed XHTML page: the engine shows what it parsed up to the error, after a
    // parsererror element of its own at the top of the root. That is no document to gather.
    if (xmlDocument) {
        for (let child = root.firstElementChild; child !== null; child = child.nextElementSibling) {
            if (child.localName === 'parsererror' && child.namespaceURI === XHTML) {
                const reason = child.querySelector('div'); // the parser's own words
                return {error: 'malformed',
                        reason: reason === null ? '' : reason.textContent.trim()};
            }
        }
    }
    // Whether an element of a raw-text name holds raw text. In an HTML document only the HTML
    // elements of exactly those local names do (as in the engine's own serialization); in an
    // XHTML document every element of such a name does.
    const rawLocalNames = new Set(['script', 'style', 'xmp', 'iframe', 'noembed', 'noframes',
                                   'plaintext', 'noscript']);
    const holdsRawText = (element) =>
        xmlDocument || (element.namespaceURI === XHTML && rawLocalNames.has(element.localName));
    // In an HTML document the engine's own serialization is taken where it is already
    // classic markup but for its tags: the contents of an element without element children
    // (innerHTML) and plain subtrees (below). %3 false walks every node instead: the two
    // give the same markup, and each DOM read costs a call into the engine.
    const leafContents = !xmlDocument && %3;
    const plainSubtrees = leafContents;

    const VOID = 1, BLOCK = 2, RAW = 4, NO_END_TAG = 8, A = 16, LINK = 32, TEMPLATE = 64;
    const kinds = new Map();
    const addKind = (names, kind) => {
        for (const name of names.split(' '))
            kinds.set(name, (kinds.get(name) || 0) | kind);
    };
    addKind('AREA BASE BR COL EMBED HR IMG INPUT LINK META PARAM SOURCE TRACK WBR', VOID);
    addKind(blockNames, BLOCK);
    addKind('SCRIPT STYLE XMP IFRAME NOEMBED NOFRAMES PLAINTEXT', RAW);
    if (scripting)
        addKind('NOSCRIPT', RAW);
    // Written without an end tag (and without their children) by the engine itself.
    addKind('AREA BASE BASEFONT BGSOUND BR COL EMBED FRAME HR IMG INPUT KEYGEN LINK MENUITEM ' +
                'META PARAM SOURCE TRACK WBR',
            NO_END_TAG);
    addKind('A', A | LINK);
    addKind('AREA', LINK);
    addKind('TEMPLATE', TEMPLATE);

    // Per tag name as the DOM gives it: the name in ASCII upper case and what kind it is.
    const tags = new Map();
    const tagOf = (tagName) => {
        let tag = tags.get(tagName);
        if (tag === undefined) {
            const upper = /^[\x00-\x7f]*$/.test(tagName)
                              ? tagName.toUpperCase()
                              : tagName.replace(/[a-z]+/g, (s) => s.toUpperCase());
            const kind = kinds.get(upper) || 0;
            tag = {start: '<' + upper, open: '<' + upper + '>',
                   end: kind & VOID ? '' : '</' + upper + '>', kind};
            tags.set(tagName, tag);
        }
        return tag;
    };

    // A resolved address written as an IRI (capture/iri.js).
    const asIri = LINTWICK_AS_IRI;

    // The href of an A or AREA: its resolved address as an IRI; where it does not resolve
    // (the engine then gives a mangled address), the attribute as the page wrote it.
    const hrefOf = (link) => {
        const href = link.href;
        try {
            new URL(href);
        } catch (e) {
            return link.getAttributeNS(null, 'href');
        }
        return asIri(href);
    };

    // A value stands bare unless it is empty or holds white space or one of " ' = < > `.
    const mustQuote = /[ \t\n\r\f"'=<>`]/;
    const quoted = (value) =>
        '"' + (value.includes('"') ? value.replace(/"/g, '&quot;') : value) + '"';

    const attributes = (element, tag) => {
        let written = '';
        const list = element.attributes;
        for (let i = 0, n = list.length; i < n; ++i) {
            const attribute = list[i];
            const name = attribute.name;
            let value = attribute.value;
            const isHref = name === 'href';
            if (isHref && (tag.kind & LINK) && attribute.namespaceURI === null &&
                (element instanceof HTMLAnchorElement || element instanceof HTMLAreaElement))
                value = hrefOf(element);
            written += ' ' + name + '=' +
                       ((isHref && (tag.kind & A)) || value === '' || mustQuote.test(value)
                            ? quoted(value)
                            : value);
        }
        return written;
    };

    const escapes = /[&<>\u00a0]/;
    const escapeAll = /[&<>\u00a0]/g;
    const escapeOf = {'&': '&amp;', '<': '&lt;', '>': '&gt;', '\u00a0': '&nbsp;'};
    const escapeOne = (c) => escapeOf[c];

    // Plain subtrees, taken whole from the engine (outerHTML) in an HTML document: their
    // elements all have local names of the list below (so no raw text, no template, no
    // void element), none is nested deeper than 1,000 elements, and they hold no comment
    // or processing instruction. In the
    // engine's serialization of such a subtree every "<" starts a tag (text escapes it, a
    // quoted value cannot end early), so its tags are found without doubt; the rest is
    // already classic markup. The C++ side rewrites those tags (ClassicMarkup).
    const plainNames = 'p a li div span cite b i em strong ul ol dd dt dl small code pre ' +
                       'blockquote h1 h2 h3 h4 h5 h6 table tbody tr td th thead tfoot caption ' +
                       'abbr acronym address article aside bdi bdo big center del dfn ' +
                       'figcaption figure font footer header ins kbd label main mark nav q s ' +
                       'samp section strike sub sup time tt u var'; // the most frequent first
    const notPlain = new Set();      // nodes that are not plain or hold one that is not
    const holdsNotPlain = new Set(); // nodes that hold one that is not plain
    if (plainSubtrees) {
        const mark = (node) => {
            notPlain.add(node);
            for (node = node.parentNode; node !== null && !holdsNotPlain.has(node);
                 node = node.parentNode) {
                holdsNotPlain.add(node);
                notPlain.add(node);
            }
        };
        const notPlainName = ':not(' + plainNames.split(' ').join(',') + ')';
        for (const element of root.querySelectorAll(notPlainName))
            mark(element);
        const others = document.createTreeWalker(
            root, NodeFilter.SHOW_COMMENT | NodeFilter.SHOW_PROCESSING_INSTRUCTION);
        for (let other = others.nextNode(); other !== null; other = others.nextNode())
            mark(other);
        // The engine's serializer recurses: nothing nested deeper than this is taken from it.
        const deep = 1000;
        for (const element of root.querySelectorAll('*' + ' > *'.repeat(deep)))
            mark(element);
        // An open shadow root is written too (below), which outerHTML leaves out.
        const all = root.getElementsByTagName('*');
        for (let i = 0, n = all.length; i < n; ++i)
            if (all[i].shadowRoot !== null)
                mark(all[i]);
        notPlain.add(root);
    }
    // The links of a plain subtree, in the order of their <a> tags in its serialization:
    // each as the address to put in place of its href, or null to keep it. Undefined when
    // a link has two attributes named href (one of them namespaced): which of them is its
    // own the serialization does not tell, so the subtree is walked.
    const linksOf = (element, withItself) => {
        const hrefs = [];
        const add = (link) => {
            const tagName = link.tagName;
            if (tagName !== 'A' && tagName !== 'a') // a prefixed one (x:a) is no <a> tag
                return true;
            const names = link.getAttributeNames();
            const at = names.indexOf('href');
            if (at !== names.lastIndexOf('href'))
                return false;
            hrefs.push(at >= 0 && link instanceof HTMLAnchorElement ? hrefOf(link) : null);
            return true;
        };
        if (withItself && !add(element))
            return undefined;
        for (const link of element.querySelectorAll('a'))
            if (!add(link))
                return undefined;
        return hrefs;
    };

    // Where the engine gave an empty string for one too long for a script: as for a string
    // too long to make here.
    const tooLong = () => new RangeError('longer than a string can be');
    // The node's own string, as long as the node says (CharacterData's length is read
    // without making a string).
    const dataOf = (node) => {
        const data = node.data;
        if (data.length === 0 && node.length !== 0)
            throw tooLong();
        return data;
    };
    // An element's serialization, never empty for an element (outerHTML), nor for one that
    // holds more than empty text (innerHTML).
    const htmlOf = (node, outer) => {
        const html = outer ? node.outerHTML : node.innerHTML;
        if (html.length === 0 && node.firstChild !== null) {
            for (let child = node.firstChild; child !== null; child = child.nextSibling)
                if (child.nodeType !== 3 || child.length !== 0)
                    throw tooLong();
        }
        if (html.length === 0 && outer)
            throw tooLong();
        return html;
    };

    // A plain serialization as an E record, with one link record for each of its <a> tags.
    const writePlain = (html, links) => {
        records += 'C' + out.length + ':' + out + 'E' + html.length + ':' + html;
        for (const href of links)
            records += href === null ? 'K' : 'L' + href.length + ':' + href;
        out = '';
    };

    // An element's open shadow root is written as a declarative one would stand in the
    // page: <TEMPLATE shadowrootmode=open> with the shadow root's nodes, as the first child
    // of its host, before the host's own children.
    const shadowStart = '<TEMPLATE shadowrootmode=open>';
    const shadowEnd = '</TEMPLATE>';
    const SHADOW = 2; // (in openContents: the walk is in a shadow root, not a template's contents)

    // The walk, without recursion (a script can nest elements as deep as it likes). For
    // each open element: its end tag, whether its text is raw, and, for a template or a
    // shadow host, its own child nodes, written after its contents or its shadow root.
    const openElements = [];
    const openEnds = [];
    const openRaw = [];
    const openLater = [];
    const openContents = []; // whether the walk is in that template's contents
    let inContents = 0;      // how many template contents the walk is in (where nothing
                             // was checked for plain subtrees)
    let records = ''; // what is written so far, but for out
    let out = '';     // the classic markup written since the last record
    let atLineStart = true; // the output is empty or ends with a line end
    let raw = false;        // the current parent holds raw text
    let node = root;
    walk: for (;;) {
        const type = node.nodeType;
        const plainLinks = type === 1 && plainSubtrees && inContents === 0 && !notPlain.has(node)
                               ? linksOf(node, true)
                               : undefined;
        if (plainLinks !== undefined) {
            writePlain(htmlOf(node, true), plainLinks);
            atLineStart = false; // it ends with an end tag
        } else if (type === 1) { // element
            const tag = tagOf(node.tagName);
            const kind = tag.kind;
            const start = node.hasAttributes() ? tag.start + attributes(node, tag) + '>' : tag.open;
            out += (kind & BLOCK) && !atLineStart ? '\r\n' + start : start;
            atLineStart = false;
            let childLinks;
            const shadow = node.shadowRoot;
            const elementChildren =
                leafContents && (kind & (TEMPLATE | NO_END_TAG)) === 0 && shadow === null
                    ? node.childElementCount
                    : -1;
            if (elementChildren === 0) {
                // Only text, comments and processing instructions: the engine's HTML
                // serialization of them is their classic markup (same escapes, same raw text).
                out += htmlOf(node, false) + tag.end;
            } else if (elementChildren > 0 && (kind & RAW) === 0 && inContents === 0 &&
                       !holdsNotPlain.has(node) &&
                       (childLinks = linksOf(node, false)) !== undefined) {
                // Not plain itself (body, for one), but all it holds is.
                writePlain(htmlOf(node, false), childLinks);
                out += tag.end;
            } else {
                let first = node.firstChild;
                let later = null;
                let contents = false;
                if (shadow !== null) {
                    out += shadowStart;
                    later = first;
                    first = shadow.firstChild;
                    contents = SHADOW;
                    if (first === null) {
                        out += shadowEnd;
                        first = later;
                        later = null;
                        contents = false;
                    }
                } else if ((kind & TEMPLATE) && node instanceof HTMLTemplateElement) {
                    later = first;
                    first = node.content.firstChild;
                    contents = first !== null;
                    if (first === null) {
                        first = later;
                        later = null;
                    }
                }
                if (first === null) {
                    out += tag.end;
                } else {
                    openElements.push(node);
                    openEnds.push(tag.end);
                    openRaw.push(raw);
                    openLater.push(later);
                    openContents.push(contents);
                    if (contents)
                        ++inContents;
                    raw = (kind & RAW) !== 0 && holdsRawText(node);
                    node = first;
                    continue walk;
                }
            }
        } else if (type === 3 || type === 4) { // text, CDATA section
            const text = dataOf(node);
            if (text.length !== 0) {
                out += raw || !escapes.test(text) ? text : text.replace(escapeAll, escapeOne);
                const last = text.charCodeAt(text.length - 1);
                atLineStart = last === 10 || last === 13;
            }
        } else if (type === 8) { // comment
            out += '<!--' + dataOf(node) + '-->';
            atLineStart = false;
        } else if (type === 7) { // processing instruction
            out += '<?' + node.target + ' ' + dataOf(node) + '?>'; // as the engine writes it
            atLineStart = false;
        }
        if (records.length + out.length > limit)
            return {error: 'toolarge'};
        // On to the next node: the next sibling, else the end of the parent.
        for (;;) {
            if (openElements.length === 0)
                break walk;
            const next = node.nextSibling;
            if (next !== null) {
                node = next;
                continue walk;
            }
            const top = openLater.length - 1;
            if (openContents[top]) { // the end of a template's contents or of a shadow root
                if (openContents[top] === SHADOW) {
                    out += shadowEnd;
                    atLineStart = false;
                }
                openContents[top] = false;
                --inContents;
            }
            if (openLater[top] !== null) {
                node = openLater[top];
                openLater[top] = null;
                continue walk;
            }
            const end = openEnds.pop(); // '' for a void element (which has no end tag)
            if (end !== '') {
                out += end;
                atLineStart = false;
            }
            raw = openRaw.pop();
            openLater.pop();
            openContents.pop();
            node = openElements.pop();
        }
    }
    if (records.length + out.length > limit)
        return {error: 'toolarge'};
    return {markup: records + 'C' + out.length + ':' + out};
    } catch (e) {
        if (e instanceof RangeError) // a string longer than the engine can make
            return {error: 'toolarge'};
        throw e;
    }
})(%1, %2, '%4', %5)
