// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Classic markup, the C++ half: the serializer script (serialize.js, run by the engine in
// the isolated world) hands over the document as records; this writes them as the bytes
// the text area receives.
//
//   // records: C4:<P>a  E17:<a href="x">y</a>  L11:http://h/x/  C4:</P>  (no spaces between)
//   QByteArray bytes = capture::writeClassicMarkup(records);
//   // "<P>a<A href=\"http://h/x/\">y</A></P>"
//
// Records, each read by its length, never by its content:
//   C<n>:<n UTF-16 units of classic markup, as they stand>
//   E<n>:<n units of the engine's HTML serialization of a plain subtree>, followed by one
//        L<n>:<address> (write it as the href) or K (keep the href) for each of its <a>
//        tags, in order.
// A plain subtree (serialize.js decides) has only elements of ordinary names, no raw text,
// no template, no void element, no comment: in its serialization every "<" opens a tag.
// Its tags are rewritten: names in ASCII upper case, values bare unless empty or holding
// white space or " ' = < > ` (an A's href always quoted, " as &quot;, & as it stands), a
// CR LF before the start tag of a block-level element unless the output is empty or ends
// with a line end. Its text is already classic.
// Then, everywhere:
// - every line end (LF, CR, CR LF) becomes CR LF;
// - a NUL becomes U+FFFD, as HTML's parser would have made it (only a script can put one
//   into a document);
// - the rest is encoded as UTF-8, a lone surrogate as U+FFFD.
// Records that break these rules (not what the script writes) raise ClassicMarkupError.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <stdexcept>
#include <string_view>

namespace capture {

class ClassicMarkupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The block-level elements: a CR LF goes before their start tags. The serializer script
// gets the same list from here (blockElementNames()), for the elements it writes itself.
inline constexpr std::array<std::u16string_view, 43> kBlockElements = {
    u"ADDRESS", u"ARTICLE", u"ASIDE",    u"BLOCKQUOTE", u"BODY",   u"DD",     u"DIV",
    u"DL",      u"DT",      u"FIELDSET", u"FIGCAPTION", u"FIGURE", u"FOOTER", u"FORM",
    u"H1",      u"H2",      u"H3",       u"H4",         u"H5",     u"H6",     u"HEAD",
    u"HEADER",  u"HR",      u"LI",       u"MAIN",       u"NAV",    u"OL",     u"P",
    u"PRE",     u"SECTION", u"TABLE",    u"TBODY",      u"TD",     u"TFOOT",  u"TH",
    u"THEAD",   u"TR",      u"UL",       u"LINK",       u"META",   u"SCRIPT", u"STYLE",
    u"TITLE"};
// The same names, separated by spaces.
QString blockElementNames();

QByteArray writeClassicMarkup(QStringView records);

// The last step alone: line ends, NUL and UTF-8.
QByteArray encodeClassicMarkup(QStringView markup);

} // namespace capture
