/*
 * Reads and writes the numbers of a line edit. The setters turn a value into its text. getFloat
 * and getInt read the number the text starts with and clamp it rather than fail. numberRefusal
 * checks a whole typed text against a range and builds the message when it is refused. Every parse
 * works on the text's Latin-1 bytes as a start and end pointer, so no terminating zero is needed.
 */
#include "widgets/vlineedit.h"

#include "core/vdecimal.h"
#include "core/vini.h"
#include "core/vstring.h"
#include "widgets/vprogramfont.h"

#include <cmath>
#include <limits>

namespace {

// Language text numbers looked up through VIni for the two refusals.
constexpr int TextNotANumber = 461;
constexpr int TextOutOfRange = 463;

// Start of the text after leading blanks, as the C conversions skip them.
const char *skipBlanks(const char *p, const char *end)
{
    while (p < end
           && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v'))
        ++p;
    return p;
}

} // namespace

VLineEdit::VLineEdit(QWidget *parent, const QString &name)
    : QLineEdit(parent)
{
    setObjectName(name);
    applyProgramFont(this);
}

VLineEdit::~VLineEdit() = default;

void VLineEdit::setFloat(float value)
{
    setText(fieldText(value));
}

void VLineEdit::setInteger(int value)
{
    setText(QString::number(value));
}

float VLineEdit::getFloat() const
{
    const QByteArray bytes = text().toLatin1();
    const char *end = bytes.constData() + bytes.size();
    const char *start = skipBlanks(bytes.constData(), end);
    double value = 0.0;
    // A scan that ends where it began read no number, and the field then counts as 0.
    if (VDecimal::scan(start, end, value) == start)
        return 0.0f;
    // A value beyond the float range is held at the largest float, never infinite.
    const double limit = double(std::numeric_limits<float>::max());
    if (std::fabs(value) > limit)
        value = std::copysign(limit, value);
    return float(value);
}

int VLineEdit::getInt() const
{
    const QByteArray bytes = text().toLatin1();
    const char *end = bytes.constData() + bytes.size();
    const char *p = skipBlanks(bytes.constData(), end);
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    // The bound is one larger for a negative number, since -2147483648 fits an int but 2147483648
    // does not. It is kept positive in a long long and negated only at the end.
    const long long limit
        = negative ? -(long long)std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Clamping stops the loop, so a long digit run cannot overflow. "-99999999999" stops at
        // 2147483648 and returns -2147483648, "12ab" returns 12, and "+" alone returns 0.
        if (value >= limit) {
            value = limit;
            break;
        }
    }
    return int(negative ? -value : value);
}

QString VLineEdit::numberRefusal(const QString &text, double low, double high, double &value)
{
    const VIni *ini = VIni::instance();
    const QByteArray bytes = text.toLatin1();
    // Text beyond Latin-1 turns into '?' here, which is no number either.
    if (!VDecimal::typedToDouble(std::string_view(bytes.constData(), size_t(bytes.size())), value))
        return ini->getText(TextNotANumber) + QLatin1Char(' ') + text;
    // Example: with low 0 and high 10, "12" parses but is refused, and the message holds both
    // bounds followed by the typed text.
    if (value < low || value > high)
        return ini->getText(TextOutOfRange) + QLatin1Char(' ') + floatToString(low)
            + QStringLiteral(" ... ") + floatToString(high) + QStringLiteral(": ") + text;
    return QString();
}
