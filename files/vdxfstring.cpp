#include "files/vdxfstring.h"

#include <QStringDecoder>

#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

using namespace std::literals;

// The names a DXF header gives its code pages, and the converter of the C library that
// reads each one (none: a table of this program). Where a name stands for a family of
// encodings, the converter is the Windows page that holds the others, as the files come from
// Windows programs: GB2312 reads as GBK, KSC5601 as code page 949.
constexpr struct
{
    std::string_view name;
    VDxfString::CodePage page;
    const char *converter;
} CodePageNames[] = {
    { "ANSI_1250"sv, VDxfString::CodePage::Ansi1250, nullptr },
    { "ANSI_1251"sv, VDxfString::CodePage::Ansi1251, nullptr },
    { "ANSI_1252"sv, VDxfString::CodePage::Ansi1252, nullptr },
    { "ANSI_1253"sv, VDxfString::CodePage::Ansi1253, nullptr },
    { "ANSI_1254"sv, VDxfString::CodePage::Ansi1254, nullptr },
    { "ANSI_1255"sv, VDxfString::CodePage::Ansi1255, nullptr },
    { "ANSI_1256"sv, VDxfString::CodePage::Ansi1256, nullptr },
    { "ANSI_1257"sv, VDxfString::CodePage::Ansi1257, nullptr },
    { "ANSI_1258"sv, VDxfString::CodePage::Ansi1258, nullptr },
    // Plain ASCII files hold nothing beyond it; 1252 reads any byte that strays there.
    { "ASCII"sv, VDxfString::CodePage::Ansi1252, nullptr },
    { "ANSI_874"sv, VDxfString::CodePage::Ansi874, "CP874" },
    { "ANSI_932"sv, VDxfString::CodePage::Ansi932, "CP932" },
    { "ANSI_936"sv, VDxfString::CodePage::Ansi936, "CP936" },
    { "ANSI_949"sv, VDxfString::CodePage::Ansi949, "CP949" },
    { "ANSI_950"sv, VDxfString::CodePage::Ansi950, "CP950" },
    { "ANSI_1361"sv, VDxfString::CodePage::Ansi1361, "JOHAB" },
    { "DOS437"sv, VDxfString::CodePage::Dos437, "CP437" },
    { "DOS850"sv, VDxfString::CodePage::Dos850, "CP850" },
    { "DOS852"sv, VDxfString::CodePage::Dos852, "CP852" },
    { "DOS855"sv, VDxfString::CodePage::Dos855, "CP855" },
    { "DOS857"sv, VDxfString::CodePage::Dos857, "CP857" },
    { "DOS860"sv, VDxfString::CodePage::Dos860, "CP860" },
    { "DOS861"sv, VDxfString::CodePage::Dos861, "CP861" },
    { "DOS863"sv, VDxfString::CodePage::Dos863, "CP863" },
    { "DOS864"sv, VDxfString::CodePage::Dos864, "CP864" },
    { "DOS865"sv, VDxfString::CodePage::Dos865, "CP865" },
    { "DOS866"sv, VDxfString::CodePage::Dos866, "CP866" },
    { "DOS869"sv, VDxfString::CodePage::Dos869, "CP869" },
    { "DOS932"sv, VDxfString::CodePage::Dos932, "CP932" },
    { "MACINTOSH"sv, VDxfString::CodePage::Macintosh, "MACINTOSH" },
    { "BIG5"sv, VDxfString::CodePage::Big5, "CP950" },
    { "KSC5601"sv, VDxfString::CodePage::Ksc5601, "CP949" },
    { "JOHAB"sv, VDxfString::CodePage::Johab, "JOHAB" },
    { "GB2312"sv, VDxfString::CodePage::Gb2312, "GBK" },
    { "ISO8859-1"sv, VDxfString::CodePage::Iso8859_1, "ISO-8859-1" },
    { "ISO8859-2"sv, VDxfString::CodePage::Iso8859_2, "ISO-8859-2" },
    { "ISO8859-3"sv, VDxfString::CodePage::Iso8859_3, "ISO-8859-3" },
    { "ISO8859-4"sv, VDxfString::CodePage::Iso8859_4, "ISO-8859-4" },
    { "ISO8859-5"sv, VDxfString::CodePage::Iso8859_5, "ISO-8859-5" },
    { "ISO8859-6"sv, VDxfString::CodePage::Iso8859_6, "ISO-8859-6" },
    { "ISO8859-7"sv, VDxfString::CodePage::Iso8859_7, "ISO-8859-7" },
    { "ISO8859-8"sv, VDxfString::CodePage::Iso8859_8, "ISO-8859-8" },
    { "ISO8859-9"sv, VDxfString::CodePage::Iso8859_9, "ISO-8859-9" },
    { "ISO8859-10"sv, VDxfString::CodePage::Iso8859_10, "ISO-8859-10" },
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

const char *converterOf(VDxfString::CodePage page)
{
    for (const auto &entry : CodePageNames) {
        if (entry.page == page)
            return entry.converter;
    }
    return nullptr;
}

// The converters from a code page to UTF-8, opened once per thread on first use and closed
// with it. Each conversion starts from the initial state.
class Converters
{
public:
    Converters() { m_open.fill(Unopened); }
    ~Converters()
    {
        for (iconv_t converter : m_open) {
            if (converter != Unopened && converter != Failed)
                iconv_close(converter);
        }
    }
    Converters(const Converters &) = delete;
    Converters &operator=(const Converters &) = delete;

    // Null when the system has no converter of this name.
    iconv_t of(VDxfString::CodePage page, const char *name)
    {
        iconv_t &converter = m_open[size_t(page)];
        if (converter == Unopened) {
            converter = iconv_open("UTF-8", name);
            if (converter == iconv_t(-1))
                converter = Failed;
        }
        return converter == Failed ? nullptr : converter;
    }

private:
    static inline const iconv_t Unopened = nullptr;
    static inline const iconv_t Failed = iconv_t(-1);
    std::array<iconv_t, size_t(VDxfString::CodePage::Iso8859_10) + 1> m_open;
};

iconv_t converterFor(VDxfString::CodePage page)
{
    const char *name = converterOf(page);
    if (!name)
        return nullptr;
    thread_local Converters converters;
    return converters.of(page, name);
}

// The bytes through the converter; a sequence the code page does not define is U+FFFD, one
// cut off at the end as well.
QString convert(std::string_view bytes, iconv_t converter)
{
    static constexpr char Replacement[] = "\xEF\xBF\xBD";
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    // A letter takes at most three bytes of UTF-8 for each byte it has in these code pages.
    out.resize(qsizetype(bytes.size()) * 3 + 4);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = bytes.size();
    char *to = out.data();
    size_t toLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &to, &toLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = to - out.data();
            out.resize(out.size() * 2);
            to = out.data() + used;
            toLeft = size_t(out.size() - used);
            continue;
        }
        if (toLeft < sizeof Replacement) {
            const qsizetype used = to - out.data();
            out.resize(out.size() + qsizetype(sizeof Replacement) * 4);
            to = out.data() + used;
            toLeft = size_t(out.size() - used);
        }
        memcpy(to, Replacement, sizeof Replacement - 1);
        to += sizeof Replacement - 1;
        toLeft -= sizeof Replacement - 1;
        // EILSEQ: the byte starts no letter; EINVAL: the string ends inside one.
        if (errno != EILSEQ)
            break;
        ++in;
        --inLeft;
    }
    out.truncate(to - out.data());
    return QString::fromUtf8(out);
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
    if (const char16_t *half = VDxfString::upperHalf(page))
        return fromCodePage(bytes, half);
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && uchar(c) < 0x80;
    if (iconv_t converter = ascii ? nullptr : converterFor(page))
        return convert(bytes, converter);
    // Plain ASCII reads alike in every one of them; without a converter, as 1252.
    return fromCodePage(bytes, VDxfString::upperHalf(VDxfString::CodePage::Ansi1252));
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
        } else if (page == VDxfString::CodePage::Utf8) {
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
        } else if (const uchar b = half ? upperByte(c, half) : 0) {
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

bool VDxfString::decodes(std::string_view name)
{
    if (name.empty())
        return true;
    for (const auto &entry : CodePageNames) {
        if (equalNoCase(name, entry.name))
            return !entry.converter || converterFor(entry.page);
    }
    return false;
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
