// Classic markup: rewrites the engine's own serialization of an element (its outerHTML)
// into the markup the classic engine wrote, which is what the trackback list builder
// matches ("Trackback from <A href=\"...\"").
//
//   capture::ClassicInput input;
//   input.outerHtml = QStringLiteral("<a href='x' class=\"a b\">T&amp;C</a>") ... // from the
//   engine input.hrefs = {QStringLiteral("http://host/x")};   // resolved href of each A/AREA, in
//   order QByteArray classic = capture::toClassicMarkup(input);
//   // <A href="http://host/x" class="a b">T&amp;C</A>
//
// The rules (pure string work, no engine needed):
// - element names in ASCII upper case; no end tag for the void elements AREA BASE BR COL
//   EMBED HR IMG INPUT LINK META PARAM SOURCE TRACK WBR (other elements always get one);
// - attributes in the order given, names as given; a value is bare unless it is empty,
//   holds white space or one of " ' = < > `, or is the href of an A; in quotes a " is
//   written &quot;, otherwise every character (& included) stands as the DOM holds it;
// - the href of an A or AREA is replaced by the resolved address given in `hrefs` (one
//   entry per A and AREA start tag, in order; a null string keeps the attribute's value);
// - text keeps the escapes & < > and &nbsp; (U+00A0); the text of the raw-text elements
//   SCRIPT STYLE XMP IFRAME NOEMBED NOFRAMES PLAINTEXT (and NOSCRIPT when scripting is on)
//   is written as it stands; comments as <!--...-->;
// - every line end (LF, CR, CR LF) becomes CR LF, and a CR LF goes before the start tag
//   of each block-level element unless the output is empty or already ends with one;
// - UTF-8 output.
// The input is the engine's HTML serialization (`xml` false) or, for XHTML documents, its
// XML serialization (`xml` true: self-closed empty elements, character references in text
// and values). Malformed input (not what the engine writes) raises ClassicMarkupError.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace capture {

class ClassicMarkupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ClassicInput {
    QString outerHtml;
    QStringList hrefs;            // resolved href of each A and AREA start tag, in order
    bool xml = false;             // outerHtml is an XML serialization (XHTML document)
    bool scriptingEnabled = true; // NOSCRIPT holds raw text
};

QByteArray toClassicMarkup(const ClassicInput& input);

} // namespace capture
