#include "files/vdxfscanner.h"

#include "files/vdecimal.h"

#include <cstring>

VDxfScanner::VDxfScanner(const char *text, qint64 length)
    : m_begin(text)
    , m_pos(text)
    , m_end(text ? text + qMax<qint64>(length, 0) : text)
{
}

bool VDxfScanner::nextLine(std::string_view &line)
{
    if (m_pos >= m_end)
        return false;
    // Most lines are a few bytes long, where a plain loop beats a library call per line;
    // longer ones (texts) go to memchr.
    constexpr ptrdiff_t ShortLine = 24;
    const char *stop = m_pos;
    const char *shortEnd = m_end - m_pos > ShortLine ? m_pos + ShortLine : m_end;
    while (stop < shortEnd && *stop != '\n')
        ++stop;
    if (stop == shortEnd && stop < m_end) {
        const void *lf = std::memchr(stop, '\n', size_t(m_end - stop));
        stop = lf ? static_cast<const char *>(lf) : m_end;
    }
    line = std::string_view(m_pos, size_t(stop - m_pos));
    m_pos = stop < m_end ? stop + 1 : m_end;
    return true;
}

bool VDxfScanner::readCode(int &code, bool &numeric)
{
    // The usual code line: blanks, up to nine digits, the line end. Anything else takes the
    // general way.
    const char *p = m_pos;
    while (p < m_end && *p == ' ')
        ++p;
    const char *digits = p;
    int value = 0;
    while (p < m_end && p - digits < 9 && *p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        ++p;
    }
    if (p > digits && p < m_end && *p == '\n') {
        code = value;
        numeric = true;
        m_pos = p + 1;
        return true;
    }
    std::string_view line;
    if (!nextLine(line))
        return false;
    code = 0;
    numeric = VDecimal::toInt(line, code);
    return true;
}

bool VDxfScanner::next()
{
    int code = 0;
    bool numeric = false;
    m_pairStart = m_pos - m_begin;
    m_valid = readCode(code, numeric) && nextLine(m_value);
    m_numeric = m_valid && numeric;
    if (!m_valid) {
        m_code = -1;
        m_value = {};
        return false;
    }
    m_code = code;
    return true;
}

std::string_view VDxfScanner::value() const
{
    return VDecimal::trimmed(m_value);
}

double VDxfScanner::number() const
{
    double v = 0;
    VDecimal::toDouble(m_value, v);
    return v;
}

int VDxfScanner::integer() const
{
    int v = 0;
    VDecimal::toInt(m_value, v);
    return v;
}
