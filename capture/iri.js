// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the scripts that write addresses (serialize.js, entries.js), which take it in
// where they say LINTWICK_AS_IRI: an expression whose value is asIri(href).
// A resolved address written as an IRI: after the host, each percent-encoded UTF-8
// sequence of a non-ASCII character becomes the character; ASCII escapes, invalid or
// overlong sequences and characters that cannot stand in an IRI (controls, bidi
// formatting, white space and line separators, private use, non-characters) stay
// encoded.
(() => {
    'use strict';
    const hexValue = (s, i) => parseInt(s.substr(i + 1, 2), 16);
    const standsInIri = (cp) => {
        if (cp < 0xa0 || (cp >= 0xd800 && cp < 0xf900) || (cp >= 0xfdd0 && cp < 0xfdf0))
            return false;
        if ((cp & 0xfffe) === 0xfffe || cp >= 0xe0000 && cp < 0xe1000 || cp >= 0xf0000 ||
            (cp >= 0xfff0 && cp <= 0xffff))
            return false;
        if (cp === 0x61c || (cp >= 0x200e && cp <= 0x200f) || (cp >= 0x202a && cp <= 0x202e) ||
            (cp >= 0x2066 && cp <= 0x2069))
            return false;
        return !/\s/u.test(String.fromCodePoint(cp));
    };
    const decodeRun = (run) => {
        // run: one or more "%XX"; bytes are decoded where they form a character that may
        // stand in an IRI, the others keep their escape as written.
        let result = '';
        const count = run.length / 3;
        for (let i = 0; i < count;) {
            const b0 = hexValue(run, 3 * i);
            let length = 0, cp = 0, min = 0;
            if (b0 >= 0xc2 && b0 <= 0xdf) {
                length = 2; cp = b0 & 0x1f; min = 0x80;
            } else if (b0 >= 0xe0 && b0 <= 0xef) {
                length = 3; cp = b0 & 0x0f; min = 0x800;
            } else if (b0 >= 0xf0 && b0 <= 0xf4) {
                length = 4; cp = b0 & 0x07; min = 0x10000;
            }
            let ok = length > 0 && i + length <= count;
            for (let k = 1; ok && k < length; ++k) {
                const b = hexValue(run, 3 * (i + k));
                if ((b & 0xc0) !== 0x80)
                    ok = false;
                else
                    cp = (cp << 6) | (b & 0x3f);
            }
            ok = ok && cp >= min && cp <= 0x10ffff && standsInIri(cp);
            if (ok) {
                result += String.fromCodePoint(cp);
                i += length;
            } else {
                result += run.substr(3 * i, 3);
                i += 1;
            }
        }
        return result;
    };
    const asIri = (href) => {
        if (!href.includes('%'))
            return href;
        const scheme = /^[A-Za-z][A-Za-z0-9+.\-]*:(\/\/)?/.exec(href);
        if (scheme === null)
            return href;
        let start = scheme[0].length;
        if (scheme[1] !== undefined) {
            // Past the authority (user information, host, port): the path, query and
            // fragment start at the first of / ? # (which the authority never holds).
            const rest = href.slice(start).search(/[\/?#]/);
            start = rest < 0 ? href.length : start + rest;
        }
        return href.slice(0, start) +
               href.slice(start).replace(/(?:%[0-9A-Fa-f]{2})+/g, decodeRun);
    };
    return asIri;
})()
