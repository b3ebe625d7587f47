#include "files/vdxfstring.h"

#include <QStringDecoder>

#include <array>

namespace {

using namespace std::literals;

constexpr struct
{
    std::string_view name;
    VDxfString::CodePage page;
} CodePageNames[] = {
    { "ANSI_1250"sv, VDxfString::CodePage::Ansi1250 },
    { "ANSI_1251"sv, VDxfString::CodePage::Ansi1251 },
    { "ANSI_1252"sv, VDxfString::CodePage::Ansi1252 },
    { "ANSI_1253"sv, VDxfString::CodePage::Ansi1253 },
    { "ANSI_1254"sv, VDxfString::CodePage::Ansi1254 },
    { "ANSI_1255"sv, VDxfString::CodePage::Ansi1255 },
    { "ANSI_1256"sv, VDxfString::CodePage::Ansi1256 },
    { "ANSI_1257"sv, VDxfString::CodePage::Ansi1257 },
    { "ANSI_1258"sv, VDxfString::CodePage::Ansi1258 },
};

// "\U+" and four hexadecimal digits.
constexpr qsizetype EscapeLength = 7;
constexpr char16_t Diameter = 0x00D8;
constexpr char16_t Degree = 0x00B0;
constexpr char16_t PlusMinus = 0x00B1;
// A caret and the letter after it stand for a control character, ^@ to ^_; a caret and a
// blank for the caret itself.
constexpr char16_t Caret = u'^';
constexpr char16_t FirstCaretLetter = 0x40;
constexpr char16_t LastCaretLetter = 0x5F;

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

int hexDigit(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The letter of the escape at i, or -1 when none starts there.
int escapeAt(const QString &s, qsizetype i)
{
    if (i + EscapeLength > s.size() || s.at(i) != u'\\' || s.at(i + 1) != u'U'
        || s.at(i + 2) != u'+')
        return -1;
    int value = 0;
    for (qsizetype k = i + 3; k < i + EscapeLength; ++k) {
        const int digit = hexDigit(s.at(k).unicode());
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

QString fromCodePage(std::string_view bytes, const char16_t *upperHalf)
{
    QString s(qsizetype(bytes.size()), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        out[i] = b < 0x80 ? char16_t(b) : upperHalf[b - 0x80];
    }
    return s;
}

QString toUnicode(std::string_view bytes, VDxfString::CodePage page)
{
    if (page == VDxfString::CodePage::Utf8) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        if (!decoder.hasError())
            return s;
        page = VDxfString::CodePage::Ansi1252;
    }
    return fromCodePage(bytes, VDxfString::upperHalf(page));
}

// The escapes, and with controlCodes the %% codes, in one pass: what they give is never read
// again as the start of another.
QString expand(const QString &s, bool controlCodes)
{
    if (!s.contains(u'\\') && !(controlCodes && (s.contains(u"%%") || s.contains(Caret))))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size();) {
        const int letter = escapeAt(s, i);
        if (letter >= 0) {
            // A value line holds one line: an escaped control character is a blank.
            out += letter < 0x20 ? u' ' : QChar(char16_t(letter));
            i += EscapeLength;
            continue;
        }
        if (controlCodes && s.at(i) == Caret && i + 1 < s.size()) {
            const char16_t next = s.at(i + 1).unicode();
            if (next == u' ' || (next >= FirstCaretLetter && next <= LastCaretLetter)) {
                // A value line holds one line: a control character is a blank.
                out += next == u' ' ? QChar(Caret) : QChar(u' ');
                i += 2;
                continue;
            }
        }
        if (controlCodes && s.at(i) == u'%' && i + 2 < s.size() && s.at(i + 1) == u'%') {
            const char16_t code = s.at(i + 2).toLower().unicode();
            bool known = true;
            switch (code) {
            case u'c':
                out += QChar(Diameter);
                break;
            case u'd':
                out += QChar(Degree);
                break;
            case u'p':
                out += QChar(PlusMinus);
                break;
            case u'%':
                out += u'%';
                break;
            case u'u':
            case u'o':
            case u'k':
                break;
            default:
                known = false;
                break;
            }
            if (known) {
                i += 3;
                continue;
            }
        }
        out += s.at(i);
        ++i;
    }
    return out;
}

void appendEscape(QByteArray &out, char16_t letter)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    out += "\\U+";
    out += Hex[(letter >> 12) & 0xF];
    out += Hex[(letter >> 8) & 0xF];
    out += Hex[(letter >> 4) & 0xF];
    out += Hex[letter & 0xF];
}

// The byte of a letter in the upper half of a code page; 0 when it has none. Places that the
// code page leaves undefined hold their own number and are never written: other readers
// refuse them.
uchar upperByte(char16_t letter, const char16_t *upperHalf)
{
    for (int b = 0; b < 128; ++b) {
        if (upperHalf[b] == letter && !(letter == char16_t(0x80 + b) && letter < 0xA0))
            return uchar(0x80 + b);
    }
    return 0;
}

QByteArray fromUnicode(const QString &text, VDxfString::CodePage page, bool controlCodes)
{
    const char16_t *half = VDxfString::upperHalf(page);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\\' && escapeAt(text, i) >= 0) {
            appendEscape(out, c);
        } else if (controlCodes && c == u'%'
                   && ((i + 1 < text.size() && text.at(i + 1) == u'%')
                       || (i > 0 && text.at(i - 1) == u'%'))) {
            // Every sign of a run of two or more: a run would read as a control code.
            out += "%%%";
        } else if (controlCodes && c == Caret) {
            // A caret alone would take the letter after it for a control character.
            out += "^ ";
        } else if (c < 0x80) {
            out += char(c);
        } else if (!half) {
            const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size()
                && QChar::isLowSurrogate(text.at(i + 1).unicode());
            if (pair) {
                out += QStringView(text).mid(i, 2).toUtf8();
                ++i;
            } else if (QChar::isSurrogate(c)) {
                appendEscape(out, c);
            } else {
                out += QStringView(text).mid(i, 1).toUtf8();
            }
        } else if (const uchar b = upperByte(c, half)) {
            out += char(b);
        } else {
            appendEscape(out, c);
        }
    }
    return out;
}

} // namespace

VDxfString::CodePage VDxfString::codePageNamed(std::string_view name)
{
    for (const auto &entry : CodePageNames) {
        if (equalNoCase(name, entry.name))
            return entry.page;
    }
    return CodePage::Ansi1252;
}

std::string_view VDxfString::codePageName(CodePage page)
{
    for (const auto &entry : CodePageNames) {
        if (entry.page == page)
            return entry.name;
    }
    return "UTF-8"sv;
}

bool VDxfString::holdsUtf8(std::string_view version)
{
    // "AC" and four digits; the versions count up from AC1006.
    if (version.size() != 6 || upper(version[0]) != 'A' || upper(version[1]) != 'C')
        return false;
    int number = 0;
    for (char c : version.substr(2)) {
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    return number >= 1021;
}

QString VDxfString::decode(std::string_view bytes, CodePage page)
{
    return expand(toUnicode(bytes, page), false);
}

QString VDxfString::decodeText(std::string_view bytes, CodePage page)
{
    return expand(toUnicode(bytes, page), true);
}

QByteArray VDxfString::encode(const QString &text, CodePage page)
{
    return fromUnicode(text, page, false);
}

QByteArray VDxfString::encodeText(const QString &text, CodePage page)
{
    return fromUnicode(text, page, true);
}
