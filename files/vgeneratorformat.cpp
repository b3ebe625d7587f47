#include "files/vgeneratorformat.h"

#include "core/vstring.h"

#include <QFile>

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
        bytes->truncate(MaxFileSize);
    }
    return true;
}

bool VGeneratorFormat::isBlank(char c, Mode mode)
{
    const uchar u = uchar(c);
    if (u == ' ' || (u >= '\t' && u <= '\r'))
        return true;
    return mode == KeepLines && (u == 0x85 || u == 0xA0);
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
    return tables[table];
}

QByteArray VGeneratorFormat::lineKey(KeyTable table, const QByteArray &section,
                                     const QByteArray &line)
{
    if (section != (table == PointingTable ? PointingSection : StandardsSection))
        return QByteArray();
    for (const QByteArray &key : keyTable(table)) {
        if (line.contains(key))
            return key;
    }
    return QByteArray();
}

VGeneratorFormat::VGeneratorFormat(const QByteArray &text, Mode mode)
    : m_mode(mode)
{
    m_buffer.setData(text);
    m_buffer.open(QIODevice::ReadOnly);
}

QByteArray VGeneratorFormat::trimmed(const QByteArray &line) const
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isBlank(line.at(begin), m_mode))
        ++begin;
    while (end > begin && isBlank(line.at(end - 1), m_mode))
        --end;
    return line.mid(begin, end - begin);
}

bool VGeneratorFormat::next()
{
    m_isOrder = false;
    m_text.clear();
    while (readTextLine(m_buffer, m_raw, MaxLineLength)) {
        m_line = trimmed(m_raw);
        if (m_line.startsWith('[')) {
            m_section = m_line;
            continue;
        }
        if (m_section != CodeSection)
            return true;
        if (m_line.isEmpty() || m_line.startsWith("//"))
            continue;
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
    const bool keepLines = m_mode == KeepLines;
    const qsizetype limit = keepLines ? MaxOrderText : 2 * MaxOrderText;
    if (keep)
        m_text = keepLines ? m_raw : m_line;
    bool closed = m_raw.contains('}');
    QByteArray raw;
    while (!closed && readTextLine(m_buffer, raw, MaxLineLength)) {
        // Lines past the limit are still passed over up to the closing brace.
        if (keep && m_text.size() <= limit) {
            if (keepLines)
                m_text += '\n';
            m_text += raw;
        }
        closed = raw.contains('}');
    }
}
