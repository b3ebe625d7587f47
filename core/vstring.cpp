#include "core/vstring.h"

#include "core/vdecimal.h"

#include <QIODevice>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// C's isspace for the ASCII range.
bool isCSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

} // namespace

QString getValueText(const QString &line, qsizetype width)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return QString();
    return line.mid(equals + 1, width).trimmed();
}

int getIntValue(const QString &line)
{
    const QByteArray text = getValueText(line, IntValueWidth).toLatin1();
    int value = 0;
    // Anything but a whole decimal number in the int range gives 0.
    if (!VDecimal::toInt(std::string_view(text.constData(), size_t(text.size())), value))
        return 0;
    return value;
}

float getFloatValue(const QString &line)
{
    // The leading plain decimal number; trailing characters are ignored.
    const QByteArray text = getValueText(line, FloatValueWidth).toLatin1();
    const char *begin = text.constData();
    double value = 0.0;
    if (VDecimal::scan(begin, begin + text.size(), value) == begin)
        return 0.0f;
    // A value beyond the float range would become infinite: refused like any non-number.
    if (std::fabs(value) > double(std::numeric_limits<float>::max()))
        return 0.0f;
    return float(value);
}

char getCharValue(const QString &line)
{
    const QString text = getValueText(line, CharValueWidth);
    if (text.isEmpty())
        return 0;
    return text.at(0).toLatin1();
}

QString getStringValue(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return QStringLiteral("");
    const QString text = getValueText(line, StringValueWidth);
    // Nothing after '=' is an absent value, not an empty one.
    if (text.isEmpty())
        return QString();
    return text;
}

bool isNumberChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':';
}

bool isNumber(const QString &text)
{
    if (text.isNull())
        return false;
    for (const QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

bool isPlainDecimal(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < n && isAsciiDigit(text[i]))
            ++i;
        return i > start;
    };
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const bool whole = digits();
    if (i < n && text[i] == u'.') {
        ++i;
        if (!digits())
            return false;
    } else if (!whole) {
        return false;
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == n;
}

bool isBlank(const QString &text)
{
    if (text.isNull())
        return false;
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

namespace {

// Trailing zeros of the decimals and a bare point go; a tiny negative value that rounded to
// "-0" is shown as a plain 0.
QString withoutTrailingZeros(QString text)
{
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace

QString floatToString(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return withoutTrailingZeros(QString::number(value, 'f', 6));
}

QString fieldText(float value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // 39 digits before the point at most, and a float's shortest text has few after it.
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = result.ec == std::errc()
        ? QString::fromLatin1(buffer, result.ptr - buffer)
        : QString::number(double(value), 'f', decimals);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0 && text.size() - point - 1 > decimals)
        text = QString::number(double(value), 'f', decimals);
    return withoutTrailingZeros(text);
}

bool replaceChar(QString &text, QChar from, QChar to)
{
    if (text.isNull() || from.isNull())
        return false;
    bool replaced = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != from)
            continue;
        replaced = true;
        if (to.isNull()) {
            // A 0 ends the text here, as it would end a C string.
            text.truncate(i);
            break;
        }
        text[i] = to;
    }
    return replaced;
}

namespace {

// A small scanf-like reader over one parameter line.
class LineScanner
{
public:
    explicit LineScanner(const QString &text)
        : text(text)
    {
    }

    // "%N[^ \n]": 1..max characters up to a blank or line feed.
    bool word(qsizetype max, QString &out)
    {
        const qsizetype start = pos;
        while (pos < text.size() && pos - start < max && text.at(pos) != QLatin1Char(' ')
               && text.at(pos) != QLatin1Char('\n'))
            ++pos;
        out = text.mid(start, pos - start);
        return pos > start;
    }
    // "%*[c]": one or more of the character c.
    bool skipRun(QChar c)
    {
        const qsizetype start = pos;
        while (pos < text.size() && text.at(pos) == c)
            ++pos;
        return pos > start;
    }
    // "%Ns": white space skipped, then 1..max characters that are not white space.
    bool token(qsizetype max, QString &out)
    {
        while (pos < text.size() && isCSpace(text.at(pos)))
            ++pos;
        const qsizetype start = pos;
        while (pos < text.size() && pos - start < max && !isCSpace(text.at(pos)))
            ++pos;
        out = text.mid(start, pos - start);
        return pos > start;
    }
    // "%c": the next character, whatever it is.
    bool character(QChar &out)
    {
        if (pos >= text.size())
            return false;
        out = text.at(pos++);
        return true;
    }
    // "%N[^\n]": 1..max characters up to a line feed.
    bool rest(qsizetype max, QString &out)
    {
        const qsizetype start = pos;
        while (pos < text.size() && pos - start < max && text.at(pos) != QLatin1Char('\n'))
            ++pos;
        out = text.mid(start, pos - start);
        return pos > start;
    }

private:
    const QString &text;
    qsizetype pos = 0;
};

} // namespace

void parseParameterLine(const QString &line, bool *layerParameter, bool *isFree, QChar *code,
                        QString *label, QString *standardValue, QString *list)
{
    if (line.isNull())
        return;
    QString kind, mode, labelText, valueText, listText;
    QChar codeChar;
    // Each step runs only when the one before it worked.
    LineScanner scan(line);
    const QChar blank(QLatin1Char(' '));
    (void)(scan.word(127, kind) && scan.skipRun(blank) && scan.token(15, mode)
           && scan.skipRun(blank) && scan.skipRun(QLatin1Char('$')) && scan.character(codeChar)
           && scan.token(127, labelText) && scan.token(63, valueText) && scan.skipRun(blank)
           && scan.rest(255, listText));
    if (layerParameter)
        *layerParameter = kind == QLatin1String("LayerParameter");
    if (isFree)
        *isFree = mode == QLatin1String("free");
    if (code)
        *code = codeChar;
    if (label)
        *label = labelText;
    if (standardValue)
        *standardValue = valueText;
    if (list)
        *list = listText;
}

namespace {

// Length of the run of plain text at the start of text: up to '<', '$', '}' or the end.
qsizetype plainTextLength(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('<') || c == QLatin1Char('$') || c == QLatin1Char('}'))
            break;
        ++i;
    }
    return i;
}

bool isClosingTag(QStringView text, qsizetype pos)
{
    return pos + 1 < text.size() && text.at(pos) == QLatin1Char('<')
        && text.at(pos + 1) == QLatin1Char('/');
}

// Position after the tag that starts at pos: through its '>' or to the end.
qsizetype passTag(QStringView text, qsizetype pos)
{
    const qsizetype close = text.indexOf(QLatin1Char('>'), pos);
    return close < 0 ? text.size() : close + 1;
}

} // namespace

int getItemPosition(QStringView text, int n, bool passClosingTags)
{
    if (text.isEmpty())
        return -1;
    qsizetype pos = text.indexOf(QLatin1Char('{'));
    pos = pos < 0 ? text.size() : pos + 1;
    if (n <= 0)
        return int(pos);
    int count = 0;
    while (count < n) {
        // At the closing brace or the end the position stays, whatever n is.
        if (pos >= text.size() || text.at(pos) == QLatin1Char('}'))
            break;
        const QChar c = text.at(pos);
        if (c == QLatin1Char('<')) {
            const bool closing = isClosingTag(text, pos);
            pos = passTag(text, pos);
            if (!(passClosingTags && closing))
                ++count;
        } else if (c == QLatin1Char('$')) {
            pos = qMin(pos + 2, text.size());
            ++count;
        } else {
            pos += plainTextLength(text.mid(pos));
            ++count;
        }
    }
    if (passClosingTags) {
        while (pos < text.size() && isClosingTag(text, pos))
            pos = passTag(text, pos);
    }
    return int(pos);
}

int getItemLength(QStringView text)
{
    if (text.isEmpty())
        return -1;
    if (text.at(0) == QLatin1Char('<')) {
        for (qsizetype i = 1; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('>'))
                return int(i + 1);
            if (text.at(i) == QLatin1Char('}'))
                return int(i);
        }
        return int(text.size());
    }
    // A reference is '$' and one character; a '$' at the very end stays inside the text.
    if (text.at(0) == QLatin1Char('$'))
        return int(qMin<qsizetype>(2, text.size()));
    return int(plainTextLength(text));
}

bool readTextLine(QIODevice &device, QByteArray &line, qsizetype maxLength)
{
    constexpr qint64 ChunkSize = 4096;
    line.clear();
    if (device.pos() == 0 && device.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF"))
        device.skip(3);
    bool any = false;
    for (;;) {
        const QByteArray chunk = device.peek(ChunkSize);
        if (chunk.isEmpty())
            return any;
        any = true;
        qsizetype end = 0;
        while (end < chunk.size() && chunk.at(end) != '\n' && chunk.at(end) != '\r')
            ++end;
        // Keep at most maxLength bytes; the rest of a longer line is passed over.
        const qsizetype room = qMax<qsizetype>(0, maxLength - line.size());
        line.append(chunk.constData(), qMin(end, room));
        if (end == chunk.size()) {
            device.skip(chunk.size());
            continue;
        }
        device.skip(end + 1);
        // CR LF is one line end; a lone CR ends the line too.
        if (chunk.at(end) == '\r') {
            char next = 0;
            if (device.peek(&next, 1) == 1 && next == '\n')
                device.skip(1);
        }
        return true;
    }
}
