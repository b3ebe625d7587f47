/*
 * Implements the shared reader of generator files. readFile loads at most MaxFileSize bytes, the
 * constructor opens them in a read-only buffer, and next() walks that buffer line by line. It
 * tracks the current section and, in [Code], gathers each order's lines into m_text with each
 * line's start in m_breaks; order() then splits that joined text into name and template, with and
 * without line breaks, through withBreaks. The static key helpers find a line's key, cut its value
 * to the getter's width and write key lines that keyValue reads back whole; checkValue applies the
 * writer's numeric rules.
 */
#include "files/vgeneratorformat.h"

#include "core/vdecimal.h"
#include "core/vstring.h"

#include <QFile>

#include <cmath>
#include <string_view>

bool VGeneratorFormat::readFile(const QString &path, QByteArray *bytes, bool *tooLarge,
                                QString *error)
{
    bytes->clear();
    if (tooLarge)
        *tooLarge = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // One byte more than allowed tells a larger file, also where no size is known.
    *bytes = file.read(MaxFileSize + 1);
    if (bytes->size() > MaxFileSize) {
        if (tooLarge)
            *tooLarge = true;
        // The first MaxFileSize bytes are still handed back, so a caller can use the head of the
        // file while tooLarge reports the rest.
        bytes->truncate(MaxFileSize);
    }
    return true;
}

bool VGeneratorFormat::isBlank(char c)
{
    // '\t' to '\r' takes in tab, line feed, vertical tab, form feed and carriage return; bytes
    // above 127 are never blanks.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

const QList<QByteArray> &VGeneratorFormat::keyTable(KeyTable table)
{
    // "Pointing" is part of every other pointing key: it comes last.
    static const QList<QByteArray> tables[] = {
        { "ContourStartInHeader", "LayerStartInHeader", "StartNumber", "NumberStep",
          "MaxArcAngle", "MaxArcLength", "Tolerance", "Factor" },
        { "Optimization", "ContourCenter", "Sorting", "Direction" },
        { "Extension" },
        { "PointingAngle", "PointingDepth", "PointingLimit", "PointingMaxLength", "Pointing" },
    };
    // The enum value indexes the array directly, so the enum order and the array order must match.
    return tables[table];
}

QByteArray VGeneratorFormat::lineKey(KeyTable table, const QByteArray &section,
                                     const QByteArray &line)
{
    // Only PointingTable belongs to [Pointing]; the three other tables all belong to [Standards].
    // The section must match exactly, as next() stores it trimmed.
    if (section != (table == PointingTable ? PointingSection : StandardsSection))
        return QByteArray();
    // A substring test in table order: "PointingAngle= 3" also holds "Pointing", but PointingAngle
    // is met first because "Pointing" stands last.
    for (const QByteArray &key : keyTable(table)) {
        if (line.contains(key))
            return key;
    }
    return QByteArray();
}

qsizetype VGeneratorFormat::valueWidth(const QByteArray &key)
{
    if (key == "Sorting" || key == "Direction")
        return CharValueWidth;
    // Of the pointing keys only "Pointing" itself is a whole number; the others are floats. Any
    // key not named here, unknown ones too, gets the string width.
    if (keyTable(PointingTable).contains(key))
        return key == "Pointing" ? IntValueWidth : FloatValueWidth;
    if (key == "ContourStartInHeader" || key == "LayerStartInHeader" || key == "Optimization"
        || key == "ContourCenter")
        return IntValueWidth;
    return StringValueWidth;
}

QString VGeneratorFormat::keyValue(const QByteArray &key, const QByteArray &line)
{
    return getValueText(QString::fromLatin1(line), valueWidth(key));
}

QByteArray VGeneratorFormat::keyLine(const QByteArray &key, const QByteArray &value)
{
    // A value that fills the getter's width would lose its last character to the blank.
    const QByteArray equals = value.size() < valueWidth(key) ? "= " : "=";
    // leftJustified pads short keys to 21 characters without cutting longer ones; for example
    // "Factor" with "2.5" gives "Factor", 15 blanks, "= 2.5" and a line feed.
    return key.leftJustified(KeyFieldWidth, ' ') + equals + value + '\n';
}

const QList<QByteArray> &VGeneratorFormat::checkedKeys()
{
    static const QList<QByteArray> keys
        = { "StartNumber", "NumberStep", "MaxArcAngle", "MaxArcLength", "Tolerance", "Factor" };
    return keys;
}

VGeneratorFormat::ValueCheck VGeneratorFormat::checkValue(const QByteArray &key,
                                                          const QString &value)
{
    const QByteArray bytes = value.toLatin1();
    const std::string_view text = VDecimal::trimmed(std::string_view(bytes.constData(),
                                                                     size_t(bytes.size())));
    // Keys outside checkedKeys() pass unchecked, whatever their value.
    if (text.empty() || !checkedKeys().contains(key))
        return ValueUsable;
    // Line numbers: a negative one is no block number, and a number beyond the int range was
    // once taken as 10 without a word.
    if (key == "StartNumber" || key == "NumberStep") {
        int number = 0;
        if (VDecimal::toInt(text, number))
            return number >= 0 ? ValueUsable : ValueOutOfRange;
        // After an optional sign, text made only of digits is a whole number too large for int, as
        // in "99999999999"; "1.5" or a lone "-" is not whole.
        size_t digits = text.front() == '-' || text.front() == '+' ? 1 : 0;
        const bool whole = digits < text.size()
            && text.find_first_not_of("0123456789", digits) == std::string_view::npos;
        return whole ? ValueOutOfRange : ValueNotWhole;
    }
    double number = 0.0;
    if (!VDecimal::toDouble(text, number))
        return VDecimal::overflows(text) ? ValueOutOfRange : ValueNotDecimal;
    // The document keeps these as floats.
    const float single = float(number);
    if (!std::isfinite(single))
        return ValueOutOfRange;
    // A negative arc limit was taken for none; a tolerance past its limit joins separate
    // contours; a factor must give coordinates.
    const bool usable = key == "Tolerance" ? number >= 0.0 && number <= MaxTolerance
        : key == "Factor"                  ? single > 0.0f
                                           : number >= 0.0;
    return usable ? ValueUsable : ValueOutOfRange;
}

VGeneratorFormat::VGeneratorFormat(const QByteArray &text)
{
    m_buffer.setData(text);
    // The buffer is opened once and next() only reads on from its position, so an object goes
    // through its text a single time.
    m_buffer.open(QIODevice::ReadOnly);
}

QByteArray VGeneratorFormat::trimmed(const QByteArray &line) const
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlank(line.at(begin)))
        ++begin;
    while (end > begin && isBlank(line.at(end - 1)))
        --end;
    return line.mid(begin, end - begin);
}

bool VGeneratorFormat::next()
{
    m_isOrder = false;
    m_text.clear();
    m_breaks.clear();
    while (readTextLine(m_buffer, m_raw, MaxLineLength)) {
        m_line = trimmed(m_raw);
        // A section line only changes section() and is never handed out as an item itself.
        if (m_line.startsWith('[')) {
            m_section = m_line;
            continue;
        }
        // Outside [Code] every line is handed on, empty ones included.
        if (m_section != CodeSection)
            return true;
        if (m_line.isEmpty() || m_line.startsWith("//"))
            continue;
        // Orders past MaxOrders are still gathered so that their later lines are consumed and not
        // taken for new orders.
        const bool keep = m_orders < MaxOrders;
        gather(keep);
        if (!keep)
            continue;
        ++m_orders;
        m_isOrder = true;
        return true;
    }
    m_line.clear();
    return false;
}

void VGeneratorFormat::gather(bool keep)
{
    // A name and a template may each reach MaxOrderText.
    constexpr qsizetype Limit = 2 * MaxOrderText;
    if (keep)
        m_text = m_line;
    // The '}' is looked for in the raw first line; an order that closes there reads no further
    // lines.
    bool closed = m_raw.contains('}');
    QByteArray raw;
    while (!closed && readTextLine(m_buffer, raw, MaxLineLength)) {
        // Lines past the limit are still passed over up to the closing brace.
        if (keep && m_text.size() <= Limit) {
            // Lines are joined without separators; the offset where each one begins is what
            // withBreaks later turns into "\n".
            m_breaks.append(m_text.size());
            // The limit is tested before the line is added, so the text may pass Limit by up to
            // one line.
            m_text += raw;
        }
        closed = raw.contains('}');
    }
}

QByteArray VGeneratorFormat::withBreaks(qsizetype begin, qsizetype end, bool from,
                                        bool through) const
{
    QByteArray out;
    qsizetype at = begin;
    for (const qsizetype line : m_breaks) {
        // Breaks strictly between begin and end always give a "\n"; one at begin only with from,
        // one at end only with through.
        if (line < begin || line > end || (line == begin && !from) || (line == end && !through))
            continue;
        out += m_text.mid(at, line - at);
        out += '\n';
        at = line;
    }
    out += m_text.mid(at, end - at);
    return out;
}

VGeneratorFormat::Order VGeneratorFormat::order() const
{
    Order order;
    if (!m_isOrder)
        return order;
    const QByteArray &text = m_text;
    qsizetype nameEnd = 0;
    // The first line was trimmed, so the name runs from the start to the first blank.
    while (nameEnd < text.size() && !isBlank(text.at(nameEnd)))
        ++nameEnd;
    order.name = text.left(qMin(nameEnd, MaxOrderText));
    order.lines = withBreaks(0, text.size(), false, false);
    // The template follows the first run of '{' and ends at the next '}'.
    const qsizetype brace = text.indexOf('{');
    // A '{' at position 0 gives no template, as does no '{' at all (indexOf gives -1).
    order.hasTemplate = brace > 0;
    if (!order.hasTemplate)
        return order;
    qsizetype open = brace;
    while (open < text.size() && text.at(open) == '{')
        ++open;
    qsizetype close = text.indexOf('}', open);
    // closed tells that the '}' was reached within the length limit; only then does a break at
    // close belong to the code lines.
    const bool closed = close >= 0 && close - open <= MaxOrderText;
    if (close < 0)
        close = text.size();
    close = qMin(close, open + MaxOrderText);
    order.code = text.mid(open, close - open);
    // Example: lines "A {" and "B}" join to "A {B}" with a break at 3; brace 2, open 3, close 4
    // give prefix "A ", code "B" and codeLines "\nB".
    order.prefix = withBreaks(0, brace, false, true);
    // The line breaks inside the run of braces are no part of either.
    order.codeLines = withBreaks(open, close, true, closed);
    return order;
}
