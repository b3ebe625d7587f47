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
    const void *lf = std::memchr(m_pos, '\n', size_t(m_end - m_pos));
    const char *stop = lf ? static_cast<const char *>(lf) : m_end;
    line = std::string_view(m_pos, size_t(stop - m_pos));
    m_pos = lf ? stop + 1 : m_end;
    return true;
}

bool VDxfScanner::next()
{
    std::string_view codeLine;
    m_valid = nextLine(codeLine) && nextLine(m_value);
    if (!m_valid) {
        m_code = -1;
        m_value = {};
        return false;
    }
    int code = 0;
    VDecimal::toInt(codeLine, code);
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
