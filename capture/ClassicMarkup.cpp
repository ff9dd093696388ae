#include "capture/ClassicMarkup.h"

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace capture {
namespace {

bool isSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

constexpr std::array<const char16_t*, 13> kVoid = {u"area",  u"base",   u"br",    u"col",  u"embed",
                                                   u"hr",    u"img",    u"input", u"link", u"meta",
                                                   u"param", u"source", u"track"};
constexpr std::array<const char16_t*, 1> kVoidWbr = {u"wbr"};
// Written by the engine without an end tag, though not void in the classic markup.
constexpr std::array<const char16_t*, 4> kEngineOnlyVoid = {u"basefont", u"bgsound", u"frame",
                                                            u"keygen"};
constexpr std::array<const char16_t*, 7> kRawText = {
    u"script", u"style", u"xmp", u"iframe", u"noembed", u"noframes", u"plaintext"};
constexpr std::array<const char16_t*, 43> kBlock = {
    u"address", u"article", u"aside",    u"blockquote", u"body",   u"dd",     u"div",
    u"dl",      u"dt",      u"fieldset", u"figcaption", u"figure", u"footer", u"form",
    u"h1",      u"h2",      u"h3",       u"h4",         u"h5",     u"h6",     u"head",
    u"header",  u"hr",      u"li",       u"main",       u"nav",    u"ol",     u"p",
    u"pre",     u"section", u"table",    u"tbody",      u"td",     u"tfoot",  u"th",
    u"thead",   u"tr",      u"ul",       u"link",       u"meta",   u"script", u"style",
    u"title"};

enum NameFlag : unsigned {
    kIsVoid = 1,
    kIsEngineOnlyVoid = 2,
    kIsRawText = 4,
    kIsBlock = 8,
    kIsNoscript = 16,
};

// The flags of an element name (ASCII case ignored), found in one table look-up.
unsigned classify(QStringView name) {
    static const auto table = [] {
        std::unordered_map<std::u16string_view, unsigned> map;
        auto add = [&map](const auto& names, unsigned flag) {
            for (const char16_t* n : names)
                map[std::u16string_view(n)] |= flag;
        };
        add(kVoid, kIsVoid);
        add(kVoidWbr, kIsVoid);
        add(kEngineOnlyVoid, kIsEngineOnlyVoid);
        add(kRawText, kIsRawText);
        add(kBlock, kIsBlock);
        map[u"noscript"] |= kIsNoscript;
        return map;
    }();
    constexpr qsizetype kLongest = 10; // "blockquote", "figcaption"
    if (name.size() > kLongest)
        return 0;
    char16_t lower[kLongest];
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        lower[i] = u >= 'A' && u <= 'Z' ? char16_t(u + ('a' - 'A')) : u;
    }
    const auto it = table.find(std::u16string_view(lower, std::size_t(name.size())));
    return it == table.end() ? 0 : it->second;
}

class Writer {
public:
    explicit Writer(qsizetype expected) { out_.reserve(expected + expected / 16); }

    void appendUpper(QStringView name) {
        for (QChar c : name) {
            const char16_t u = c.unicode();
            out_.append(u >= 'a' && u <= 'z' ? QChar(u - ('a' - 'A')) : c);
        }
    }
    void append(QChar c) { out_.append(c); }
    void append(QStringView s) { out_.append(s); }
    void append(QLatin1StringView s) { out_.append(s); }

    // Text as it stands, with every line end (LF, CR, CR LF) written as CR LF.
    void appendLines(QStringView text) {
        const QChar* p = text.data();
        const QChar* end = p + text.size();
        const QChar* run = p;
        while (p != end) {
            const char16_t u = p->unicode();
            if (u == '\n' || u == '\r') {
                out_.append(QStringView(run, p));
                out_.append(QLatin1StringView("\r\n"));
                if (u == '\r' && p + 1 != end && p[1].unicode() == '\n')
                    ++p;
                run = ++p;
            } else {
                ++p;
            }
        }
        out_.append(QStringView(run, end));
    }

    // Decoded text escaped the classic way: & < > and U+00A0; line ends as CR LF.
    void appendEscapedText(QStringView text) {
        QString lines;
        for (QChar c : text) {
            switch (c.unicode()) {
            case '&':
                lines.append(QLatin1StringView("&amp;"));
                break;
            case '<':
                lines.append(QLatin1StringView("&lt;"));
                break;
            case '>':
                lines.append(QLatin1StringView("&gt;"));
                break;
            case 0xA0:
                lines.append(QLatin1StringView("&nbsp;"));
                break;
            default:
                lines.append(c);
            }
        }
        appendLines(lines);
    }

    // A value in double quotes: " written &quot;, line ends as CR LF.
    void appendQuoted(QStringView value) {
        out_.append(QLatin1Char('"'));
        for (qsizetype i = 0; i < value.size(); ++i) {
            const char16_t u = value[i].unicode();
            if (u == '"') {
                out_.append(QLatin1StringView("&quot;"));
            } else if (u == '\r' || u == '\n') {
                out_.append(QLatin1StringView("\r\n"));
                if (u == '\r' && i + 1 < value.size() && value[i + 1].unicode() == '\n')
                    ++i;
            } else {
                out_.append(value[i]);
            }
        }
        out_.append(QLatin1Char('"'));
    }

    void lineBreakBeforeBlock() {
        if (!out_.isEmpty() && !out_.endsWith(QLatin1StringView("\r\n")))
            out_.append(QLatin1StringView("\r\n"));
    }

    QByteArray utf8() const { return out_.toUtf8(); }

private:
    QString out_;
};

// Decodes the character references the engine writes (&amp; &lt; &gt; &quot; &apos;
// &nbsp; and numeric ones); any other "&" stands as it is.
QString decodeReferences(QStringView text) {
    if (!text.contains(QLatin1Char('&')))
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != QLatin1Char('&')) {
            out.append(c);
            ++i;
            continue;
        }
        const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 1);
        if (semi < 0 || semi - i > 10) {
            out.append(c);
            ++i;
            continue;
        }
        const QStringView ref = text.mid(i + 1, semi - i - 1);
        char32_t decoded = 0;
        if (ref == u"amp")
            decoded = '&';
        else if (ref == u"lt")
            decoded = '<';
        else if (ref == u"gt")
            decoded = '>';
        else if (ref == u"quot")
            decoded = '"';
        else if (ref == u"apos")
            decoded = '\'';
        else if (ref == u"nbsp")
            decoded = 0xA0;
        else if (ref.size() >= 2 && ref[0] == QLatin1Char('#')) {
            bool ok = false;
            const uint value = (ref[1] == QLatin1Char('x') || ref[1] == QLatin1Char('X'))
                                   ? ref.mid(2).toUInt(&ok, 16)
                                   : ref.mid(1).toUInt(&ok, 10);
            if (ok && value > 0 && value <= 0x10FFFF)
                decoded = value;
        }
        if (decoded == 0) {
            out.append(c);
            ++i;
            continue;
        }
        if (QChar::requiresSurrogates(decoded)) {
            out.append(QChar(QChar::highSurrogate(decoded)));
            out.append(QChar(QChar::lowSurrogate(decoded)));
        } else {
            out.append(QChar(char16_t(decoded)));
        }
        i = semi + 1;
    }
    return out;
}

bool needsQuotes(QStringView value) {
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

[[noreturn]] void malformed(const char* what) {
    throw ClassicMarkupError(std::string("unexpected serialization: ") + what);
}

class Rewriter {
public:
    explicit Rewriter(const ClassicInput& input)
        : in_(input), text_(input.outerHtml), out_(input.outerHtml.size()) {}

    QByteArray run() {
        const qsizetype n = text_.size();
        while (pos_ < n) {
            const qsizetype lt = text_.indexOf(QLatin1Char('<'), pos_);
            const qsizetype textEnd = lt < 0 ? n : lt;
            if (textEnd > pos_)
                text(QStringView(text_).mid(pos_, textEnd - pos_));
            if (lt < 0)
                break;
            pos_ = lt;
            markup();
        }
        if (hrefIndex_ != in_.hrefs.size())
            malformed("fewer links than resolved addresses");
        return out_.utf8();
    }

private:
    QStringView at(qsizetype from, qsizetype count) const {
        return QStringView(text_).mid(from, count);
    }
    bool startsWith(QLatin1StringView s) const {
        return QStringView(text_).mid(pos_).startsWith(s);
    }

    bool inRawText() const {
        if (stack_.empty())
            return false;
        const unsigned parent = stack_.back();
        return (parent & kIsRawText) || (in_.scriptingEnabled && (parent & kIsNoscript));
    }

    void text(QStringView raw) {
        if (!in_.xml) {
            out_.appendLines(raw); // the engine escapes text exactly as the classic markup does
            return;
        }
        const QString decoded = decodeReferences(raw);
        if (inRawText())
            out_.appendLines(decoded);
        else
            out_.appendEscapedText(decoded);
    }

    void markup() {
        if (startsWith(QLatin1StringView("<!--"))) {
            const qsizetype end = text_.indexOf(QLatin1StringView("-->"), pos_ + 4);
            if (end < 0)
                malformed("unterminated comment");
            out_.appendLines(at(pos_, end + 3 - pos_));
            pos_ = end + 3;
        } else if (startsWith(QLatin1StringView("<![CDATA["))) {
            const qsizetype end = text_.indexOf(QLatin1StringView("]]>"), pos_ + 9);
            if (end < 0)
                malformed("unterminated CDATA section");
            const QStringView data = at(pos_ + 9, end - pos_ - 9);
            if (inRawText())
                out_.appendLines(data);
            else
                out_.appendEscapedText(data);
            pos_ = end + 3;
        } else if (startsWith(QLatin1StringView("<?"))) {
            const qsizetype end = text_.indexOf(QLatin1Char('>'), pos_ + 2);
            if (end < 0)
                malformed("unterminated processing instruction");
            out_.appendLines(at(pos_, end + 1 - pos_));
            pos_ = end + 1;
        } else if (startsWith(QLatin1StringView("</"))) {
            endTag();
        } else {
            startTag();
        }
    }

    QStringView tagName(qsizetype from) const {
        qsizetype i = from;
        while (i < text_.size() && !isSpace(text_[i]) && text_[i] != QLatin1Char('>') &&
               text_[i] != QLatin1Char('/'))
            ++i;
        return at(from, i - from);
    }

    void endTag() {
        const QStringView name = tagName(pos_ + 2);
        const qsizetype close = text_.indexOf(QLatin1Char('>'), pos_ + 2 + name.size());
        if (name.isEmpty() || close < 0)
            malformed("bad end tag");
        out_.append(QLatin1StringView("</"));
        out_.appendUpper(name);
        out_.append(QLatin1Char('>'));
        pos_ = close + 1;
        if (!stack_.empty())
            stack_.pop_back();
    }

    // Skips "</name>" right at pos_ when it is there.
    bool skipEndTagOf(QStringView name) {
        const qsizetype len = name.size() + 3;
        if (pos_ + len > text_.size() || !startsWith(QLatin1StringView("</")))
            return false;
        if (at(pos_ + 2, name.size()).compare(name, Qt::CaseInsensitive) != 0 ||
            text_[pos_ + 2 + name.size()] != QLatin1Char('>'))
            return false;
        pos_ += len;
        return true;
    }

    void startTag() {
        const qsizetype nameStart = pos_ + 1;
        const QStringView name = tagName(nameStart);
        if (name.isEmpty())
            malformed("bad start tag");
        // An XML serialization keeps the names' case: only "a" and "area" are links there.
        const Qt::CaseSensitivity linkCase = in_.xml ? Qt::CaseSensitive : Qt::CaseInsensitive;
        const bool isA = name.compare(u"a", linkCase) == 0;
        const bool isLink = isA || name.compare(u"area", linkCase) == 0;
        QString resolvedHref;
        if (isLink) {
            if (hrefIndex_ >= in_.hrefs.size())
                malformed("more links than resolved addresses");
            resolvedHref = in_.hrefs.at(hrefIndex_++);
        }
        const unsigned flags = classify(name);
        if (flags & kIsBlock)
            out_.lineBreakBeforeBlock();
        out_.append(QLatin1Char('<'));
        out_.appendUpper(name);

        qsizetype i = nameStart + name.size();
        const qsizetype n = text_.size();
        bool selfClosed = false;
        for (;;) {
            while (i < n && isSpace(text_[i]))
                ++i;
            if (i >= n)
                malformed("unterminated start tag");
            if (text_[i] == QLatin1Char('>')) {
                ++i;
                break;
            }
            if (text_[i] == QLatin1Char('/') && i + 1 < n && text_[i + 1] == QLatin1Char('>')) {
                selfClosed = true;
                i += 2;
                break;
            }
            // Attribute name: its first character may be anything but space, "/" or ">".
            const qsizetype attrStart = i++;
            while (i < n && text_[i] != QLatin1Char('=') && !isSpace(text_[i]) &&
                   text_[i] != QLatin1Char('>') && text_[i] != QLatin1Char('/'))
                ++i;
            const QStringView attrName = at(attrStart, i - attrStart);
            QString decoded;
            QStringView value;
            if (i + 1 < n && text_[i] == QLatin1Char('=') && text_[i + 1] == QLatin1Char('"')) {
                const qsizetype valueEnd = text_.indexOf(QLatin1Char('"'), i + 2);
                if (valueEnd < 0)
                    malformed("unterminated attribute value");
                value = at(i + 2, valueEnd - i - 2);
                if (value.contains(QLatin1Char('&'))) {
                    decoded = decodeReferences(value);
                    value = decoded;
                }
                i = valueEnd + 1;
            }
            const bool isHref = attrName == u"href";
            if (isLink && isHref && !resolvedHref.isNull())
                value = resolvedHref;
            out_.append(QLatin1Char(' '));
            out_.append(attrName);
            out_.append(QLatin1Char('='));
            if ((isA && isHref) || needsQuotes(value)) {
                out_.appendQuoted(value);
            } else {
                out_.append(value);
            }
        }
        out_.append(QLatin1Char('>'));
        pos_ = i;

        if (flags & kIsVoid) {
            if (!selfClosed)
                skipEndTagOf(name); // a non-HTML element of that name, written empty
            return;
        }
        if (selfClosed || (!in_.xml && (flags & kIsEngineOnlyVoid))) {
            if (!selfClosed)
                skipEndTagOf(name);
            writeEndTag(name);
            return;
        }
        if (!in_.xml && ((flags & kIsRawText) || (in_.scriptingEnabled && (flags & kIsNoscript)))) {
            // Raw text as it stands, up to the element's end tag.
            QString endTag = QLatin1StringView("</") + name.toString().toLower() + QLatin1Char('>');
            const qsizetype end = text_.indexOf(endTag, pos_, Qt::CaseInsensitive);
            if (end < 0)
                malformed("unterminated raw-text element");
            out_.appendLines(at(pos_, end - pos_));
            pos_ = end + endTag.size();
            writeEndTag(name);
            return;
        }
        stack_.push_back(flags);
    }

    void writeEndTag(QStringView name) {
        out_.append(QLatin1StringView("</"));
        out_.appendUpper(name);
        out_.append(QLatin1Char('>'));
    }

    const ClassicInput& in_;
    const QString& text_;
    Writer out_;
    qsizetype pos_ = 0;
    qsizetype hrefIndex_ = 0;
    std::vector<unsigned> stack_; // flags of the open elements (XML input)
};

} // namespace

QByteArray toClassicMarkup(const ClassicInput& input) {
    return Rewriter(input).run();
}

} // namespace capture
