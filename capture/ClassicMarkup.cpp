// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/ClassicMarkup.h"

#include <QStringList>

#include <QChar>
#include <QString>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_set>

namespace capture {
namespace {

// Writes the serializer's records out as bytes in one forward pass. RecordReader cuts the stream
// into views of the caller's text, which must stay alive during the call. Ready markup goes
// straight to the Output, while a plain subtree goes through putPlain(), which pulls the link
// records following it from the same reader. One Output serves the whole stream, so its line-start
// test and its memory of a CR work across record borders. A malformed record throws, and the
// partial output is dropped.
[[noreturn]] void malformed(const char* what) {
    throw ClassicMarkupError(std::string("unexpected serializer records: ") + what);
}

// The views point at string literals, so they stay valid for the whole run. Lookup is exact, so
// callers must pass the name in upper case.
const std::unordered_set<std::u16string_view>& blockNames() {
    static const std::unordered_set<std::u16string_view> names = [] {
        std::unordered_set<std::u16string_view> set;
        for (const std::u16string_view name : kBlockElements)
            set.insert(name);
        return set;
    }();
    return names;
}

bool isBlock(std::u16string_view upper) {
    return blockNames().contains(upper);
}

// Tells whether a bare value would be misread: white space or ">" would end it early, and an empty
// one would leave nothing after the "=".
bool mustQuote(QStringView value) {
    if (value.isEmpty())
        return true;
    for (QChar c : value) {
        switch (c.unicode()) {
        case ' ':
        case '\t':
        case '\n':
        case '\r':
        case '\f':
        case '"':
        case '\'':
        case '=':
        case '<':
        case '>':
        case '`':
            return true;
        default:
            break;
        }
    }
    return false;
}

// Reads the records in order.
class RecordReader {
public:
    explicit RecordReader(QStringView records) : in_(records) {}

    bool atEnd() const { return pos_ == in_.size(); }
    // Consumes the letter, so a payload() call that follows starts at the length.
    QChar kind() {
        if (atEnd())
            malformed("a record is missing");
        return in_[pos_++];
    }
    // Reads "<length>:<text>" and steps past it. For "17:" the length goes 1, then 17, the colon
    // is skipped, and the next 17 units are returned as a view, whatever they contain.
    QStringView payload() {
        qsizetype length = 0;
        qsizetype digits = 0;
        // isDigit() also accepts digits of other scripts. The ASCII bound keeps the subtraction of
        // '0' correct.
        while (pos_ < in_.size() && in_[pos_].isDigit() && in_[pos_].unicode() < 0x80) {
            length = length * 10 + (in_[pos_].unicode() - '0');
            // Twelve digits keep the length under 10^12, far from overflowing a 64-bit integer; a
            // thirteenth throws.
            if (++digits > 12)
                malformed("length out of range");
            ++pos_;
        }
        if (digits == 0 || pos_ >= in_.size() || in_[pos_] != u':')
            malformed("bad length");
        ++pos_;
        // Compared with what is left, rather than by adding length to pos_, so a huge length
        // cannot overflow the sum.
        if (length > in_.size() - pos_)
            malformed("record longer than the text");
        const QStringView text = in_.mid(pos_, length);
        pos_ += length;
        return text;
    }
    // The href of the next <a> tag: the address, or a null view to keep the attribute's.
    QStringView nextLink() {
        const QChar k = kind();
        if (k == u'K')
            return {};
        if (k != u'L')
            malformed("a link is missing");
        const QStringView address = payload();
        // Null means "keep the attribute", so an empty address must come back as empty but not
        // null: L0: writes an empty href, K leaves the old one.
        return address.isNull() ? QStringView(u"") : address;
    }
    QChar peek() const { return atEnd() ? QChar() : in_[pos_]; }

private:
    QStringView in_;
    qsizetype pos_ = 0;
};

// The bytes being written: UTF-8 with every line end (LF, CR, CR LF) as CR LF and a NUL
// as U+FFFD, into a growing buffer written through a pointer (QByteArray::append for each
// small piece costs more than the copying itself).
class Output {
public:
    explicit Output(qsizetype expected) { grow(expected); }

    void put(QChar c) { put(QStringView(&c, 1)); }
    void put(QStringView text) {
        // putOne() writes without checking for room, so this must come first. A surrogate pair
        // takes four bytes for two units and a line end two for one, both within the bound.
        reserve(3 * text.size()); // at most three bytes a UTF-16 unit
        const char16_t* p = text.utf16();
        const char16_t* const end = p + text.size();
        while (p != end)
            p = putOne(p, end, *p);
    }
    // Maps only a to z, independent of locale; other characters pass through unchanged.
    void putUpper(QStringView name) {
        reserve(3 * name.size());
        const char16_t* p = name.utf16();
        const char16_t* const end = p + name.size();
        while (p != end) {
            const char16_t c = *p;
            p = putOne(p, end, c >= 'a' && c <= 'z' ? char16_t(c - ('a' - 'A')) : c);
        }
    }
    // The output is empty or ends with a line end (every one of which ends with LF).
    bool atLineStart() const { return end_ == begin() || end_[-1] == '\n'; }
    QByteArray take() {
        // Cuts off the unused tail of the buffer. The write pointers are not reset, so nothing may
        // be put after this.
        bytes_.truncate(end_ - begin());
        return std::move(bytes_);
    }

private:
    char* begin() { return bytes_.data(); }
    const char* begin() const { return bytes_.constData(); }

    // Writes *p as c (the two differ only for upper case), with the pair it may start;
    // returns where the next unit is.
    const char16_t* putOne(const char16_t* p, const char16_t* end, char16_t c) {
        ++p;
        if (c >= 0x20 && c < 0x80) {
            *end_++ = char(c);
            afterCr_ = false;
            return p;
        }
        if (c == u'\r' || c == u'\n') {
            // For "a\r" followed by "\nb" in the next piece, the CR writes both bytes and the LF
            // writes none. Two LFs in a row still give two line ends.
            if (c == u'\r' || !afterCr_) {
                *end_++ = '\r';
                *end_++ = '\n';
            }
            afterCr_ = c == u'\r'; // a CR LF is one line end, even across two pieces
            return p;
        }
        afterCr_ = false;
        if (c == 0) {
            put3(QChar::ReplacementCharacter);
        } else if (c < 0x80) {
            *end_++ = char(c);
        } else if (c < 0x800) {
            *end_++ = char(0xC0 | (c >> 6));
            *end_++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p)) {
            // Steps over the low half as well: D83D DE00 becomes U+1F600, written as F0 9F 98 80.
            // Both halves must be in the same piece, since a high surrogate at its end counts as
            // lone.
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            *end_++ = char(0xF0 | (u >> 18));
            *end_++ = char(0x80 | ((u >> 12) & 0x3F));
            *end_++ = char(0x80 | ((u >> 6) & 0x3F));
            *end_++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            put3(QChar::ReplacementCharacter); // a lone one
        } else {
            put3(c);
        }
        return p;
    }
    void put3(char32_t c) {
        *end_++ = char(0xE0 | (c >> 12));
        *end_++ = char(0x80 | ((c >> 6) & 0x3F));
        *end_++ = char(0x80 | (c & 0x3F));
    }
    void reserve(qsizetype more) {
        if (limit_ - end_ < more)
            grow(more);
    }
    void grow(qsizetype more) {
        // Resizing may move the storage, so the position is kept as an offset and both pointers
        // are set again afterwards.
        const qsizetype used = end_ == nullptr ? 0 : end_ - begin();
        // Doubling keeps the number of reallocations low, and the second term covers a single
        // piece larger than that.
        bytes_.resize(std::max<qsizetype>(2 * bytes_.size(), used + more + 64));
        end_ = begin() + used;
        limit_ = begin() + bytes_.size();
    }

    QByteArray bytes_;
    char* end_ = nullptr;
    char* limit_ = nullptr;
    bool afterCr_ = false;
};

// A value as the engine wrote it: & " and U+00A0 as &amp; &quot; &nbsp; (perhaps < and >
// as &lt; &gt;); nothing else is a reference there.
QStringView decoded(QStringView escaped, QString& buffer) {
    // Without a reference the input view itself is returned and nothing is copied. Otherwise the
    // result views the buffer and holds only until the buffer is next changed.
    if (!escaped.contains(u'&'))
        return escaped;
    static constexpr std::array<std::pair<std::u16string_view, char16_t>, 5> kReferences = {
        {{u"&amp;", u'&'},
         {u"&quot;", u'"'},
         {u"&nbsp;", u'\u00a0'},
         {u"&lt;", u'<'},
         {u"&gt;", u'>'}}};
    buffer.resize(0);
    qsizetype i = 0;
    while (i < escaped.size()) {
        const qsizetype amp = escaped.indexOf(u'&', i);
        if (amp < 0) {
            buffer.append(escaped.mid(i));
            break;
        }
        buffer.append(escaped.mid(i, amp - i));
        const QStringView rest = escaped.mid(amp);
        // The default for an "&" that starts none of the five references: it is copied as it
        // stands and the scan moves on by one unit.
        i = amp + 1;
        QChar c = u'&';
        for (const auto& [reference, character] : kReferences) {
            if (rest.startsWith(QStringView(reference.data(), qsizetype(reference.size())))) {
                c = character;
                // Skipping the whole reference prevents double decoding: "&amp;lt;" gives "&lt;",
                // not "<".
                i = amp + qsizetype(reference.size());
                break;
            }
        }
        buffer.append(c);
    }
    return buffer;
}

// Only the double quote is escaped, as it alone would end the value. An "&" is written unchanged.
void putQuoted(Output& out, QStringView value) {
    out.put(u'"');
    qsizetype i = 0;
    while (i < value.size()) {
        const qsizetype quote = value.indexOf(u'"', i);
        if (quote < 0) {
            out.put(value.mid(i));
            break;
        }
        out.put(value.mid(i, quote - i));
        out.put(u"&quot;");
        i = quote + 1;
    }
    out.put(u'"');
}

bool isSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

// One plain serialization with its tags rewritten.
void putPlain(Output& out, QStringView html, RecordReader& links) {
    // One buffer serves all attribute values in turn, so each value must be written before the
    // next is decoded.
    QString buffer;
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const qsizetype lt = html.indexOf(u'<', i);
        if (lt < 0) {
            out.put(html.mid(i));
            break;
        }
        out.put(html.mid(i, lt - i));
        i = lt + 1;
        const bool endTag = i < n && html[i] == u'/';
        if (endTag)
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !isSpace(html[i]) && html[i] != u'>' && html[i] != u'/')
            ++i;
        // An empty name, as in "< " or "<>", and a tag cut off by the end of the text are both
        // refused. After this, html[i] can be read.
        if (i == nameStart || i >= n)
            malformed("bad tag in a plain subtree");
        const QStringView name = html.mid(nameStart, i - nameStart);
        if (endTag) {
            if (html[i] != u'>')
                malformed("bad end tag in a plain subtree");
            ++i;
            out.put(u"</");
            out.putUpper(name);
            out.put(u'>');
            continue;
        }
        // The longest names that matter, such as BLOCKQUOTE, have 10 units. A longer name leaves
        // upperName empty, which matches neither "A" nor a block element.
        char16_t upper[12];
        std::u16string_view upperName;
        if (name.size() <= qsizetype(std::size(upper))) {
            for (qsizetype k = 0; k < name.size(); ++k) {
                const char16_t c = name[k].unicode();
                upper[k] = c >= 'a' && c <= 'z' ? char16_t(c - ('a' - 'A')) : c;
            }
            upperName = std::u16string_view(upper, std::size_t(name.size()));
        }
        const bool isA = upperName == u"A";
        // Taken for every A tag, even one without an href attribute, because the stream holds one
        // link record for each. Skipping one would shift all later links.
        const QStringView href = isA ? links.nextLink() : QStringView();
        // With no output yet, "<div><p>a</p></div>" becomes "<DIV>", CR LF, "<P>a</P></DIV>": DIV
        // starts the output, while P follows a ">".
        if (isBlock(upperName) && !out.atLineStart())
            out.put(u"\r\n");
        out.put(u'<');
        out.putUpper(name);
        // Attributes as the engine writes them:  name="value"
        while (i < n && html[i] != u'>') {
            if (html[i] != u' ')
                malformed("bad attribute in a plain subtree");
            const qsizetype attributeStart = ++i;
            if (i < n && html[i] == u'=')
                ++i; // a name may start with "="
            while (i < n && html[i] != u'=' && !isSpace(html[i]) && html[i] != u'>')
                ++i;
            const QStringView attribute = html.mid(attributeStart, i - attributeStart);
            // Only the form name="value" is accepted, so an attribute without a value also throws.
            // The test of i + 1 guards the two reads after it.
            if (i + 1 >= n || html[i] != u'=' || html[i + 1] != u'"')
                malformed("bad attribute in a plain subtree");
            const qsizetype valueStart = i + 2;
            // The next quote always ends the value, because a quote inside it is written as
            // &quot;.
            const qsizetype valueEnd = html.indexOf(u'"', valueStart);
            if (valueEnd < 0)
                malformed("unterminated value in a plain subtree");
            i = valueEnd + 1;
            const bool isHref = attribute == u"href";
            const QStringView value =
                isHref && !href.isNull()
                    ? href
                    : decoded(html.mid(valueStart, valueEnd - valueStart), buffer);
            out.put(u' ');
            out.put(attribute);
            out.put(u'=');
            // class="x" is written as class=x, while title="a b" keeps its quotes. The attribute
            // name keeps its case.
            if ((isA && isHref) || mustQuote(value))
                putQuoted(out, value);
            else
                out.put(value);
        }
        if (i >= n)
            malformed("unterminated tag in a plain subtree");
        ++i;
        out.put(u'>');
    }
}

} // namespace

QByteArray writeClassicMarkup(QStringView records) {
    // The extra quarter is a first guess for added line ends and multi-byte characters; the buffer
    // grows if it falls short.
    Output out(records.size() + records.size() / 4);
    RecordReader reader(records);
    while (!reader.atEnd()) {
        const QChar kind = reader.kind();
        if (kind == u'C')
            out.put(reader.payload());
        else if (kind == u'E')
            putPlain(out, reader.payload(), reader);
        else
            malformed("unknown record");
    }
    return out.take();
}

// Uses a fresh Output, so a CR at the end of one call does not absorb an LF at the start of the
// next.
QByteArray encodeClassicMarkup(QStringView markup) {
    Output out(markup.size() + markup.size() / 4);
    out.put(markup);
    return out.take();
}

QString blockElementNames() {
    QStringList names;
    for (const std::u16string_view name : kBlockElements)
        names.append(QString::fromUtf16(name.data(), qsizetype(name.size())));
    return names.join(u' ');
}

} // namespace capture
