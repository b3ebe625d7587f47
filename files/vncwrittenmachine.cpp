#include "files/vncwrittenmachine.h"

#include "core/velement.h"
#include "core/vmath.h"

#include <algorithm>
#include <charconv>

void VNcWrittenMachine::setFormat(double factor, int decimals, Unit unit)
{
    m_factor = factor;
    m_decimals = std::clamp(decimals, 0, MaxDecimals);
    m_unit = unit;
    m_scale = std::pow(10.0, m_decimals);
    m_step = 1.0 / m_scale;
}

double VNcWrittenMachine::radiusFloor() const
{
    return std::max(0.5 * m_step,
                    m_unit == Inches ? MinArcRadiusInches : MinArcRadiusMillimetres);
}

bool VNcWrittenMachine::appendWritten(QByteArray &out, double value, int decimals)
{
    if (!std::isfinite(value))
        return false;
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return false;
    // A value that rounds to zero is written without a sign.
    const char *first = buffer;
    if (*first == '-' && std::all_of(first + 1, static_cast<const char *>(result.ptr), [](char c) {
            return c == '0' || c == '.';
        }))
        ++first;
    out.append(first, result.ptr - first);
    return true;
}

double VNcWrittenMachine::value(double drawn) const
{
    const double scaled = m_factor * drawn;
    if (!std::isfinite(scaled))
        return NaN;
    // The text holds the scaled value rounded to whole parts of a step; read back it is the
    // double nearest to parts / scale, which the division of two exact doubles gives. The
    // product scaled * scale is off by at most half a unit in its last place: only near a
    // half part (or beyond the exact doubles) can its rounding differ from the text's, and
    // there the text itself decides.
    const double parts = scaled * m_scale;
    constexpr double Exact = 4503599627370496.0; // 2^52
    const double fraction = std::fabs(parts - std::trunc(parts));
    if (std::fabs(parts) < Exact && std::fabs(fraction - 0.5) > std::fabs(parts) * 1e-15 + 1e-300)
        return std::round(parts) / m_scale + 0.0;
    QByteArray text;
    double parsed = NaN;
    if (appendWritten(text, scaled, m_decimals))
        std::from_chars(text.constData(), text.constData() + text.size(), parsed);
    return parsed;
}

void VNcWrittenMachine::clearPosition()
{
    m_x = NaN;
    m_y = NaN;
    clearClose();
}

void VNcWrittenMachine::moveTo(float x, float y)
{
    m_x = std::isnan(m_closeX) ? value(x) : m_closeX;
    m_y = std::isnan(m_closeY) ? value(y) : m_closeY;
}

bool VNcWrittenMachine::onePoint(float x1, float y1, float x2, float y2) const
{
    // Relative words are steps between written points, so points that are one as written are
    // one for every generator.
    return value(x1) == value(x2) && value(y1) == value(y2);
}

bool VNcWrittenMachine::atPosition(float x, float y) const
{
    return value(x) == m_x && value(y) == m_y;
}

std::pair<double, double> VNcWrittenMachine::centre(const VElement *arc, double sx,
                                                    double sy) const
{
    return { sx + (value(arc->cx) - value(arc->x1)), sy + (value(arc->cy) - value(arc->y1)) };
}

bool VNcWrittenMachine::radiusTooSmall(const VElement *arc, double sx, double sy) const
{
    if (!arc->isCircular())
        return false;
    const auto [cx, cy] = centre(arc, sx, sy);
    const bool circle = arc->type == VElement::CIRCLE;
    const double ex = circle ? sx : value(arc->x2);
    const double ey = circle ? sy : value(arc->y2);
    const double r = std::min(std::hypot(sx - cx, sy - cy), std::hypot(ex - cx, ey - cy));
    // NaN (a value that cannot be written) is left to the expansion, which names it.
    return r < radiusFloor();
}

bool VNcWrittenMachine::writesNothing(const VElement *element, double sx, double sy) const
{
    if (element->isCircular() && radiusTooSmall(element, sx, sy))
        return true;
    if (element->type != VElement::LINE
        && !(element->type == VElement::ARC && element->getAngleLength() <= 180.0f))
        return false;
    return value(element->x2) == sx && value(element->y2) == sy;
}

bool VNcWrittenMachine::writesNothing(const VElement *element) const
{
    return writesNothing(element, value(element->x1), value(element->y1));
}

double VNcWrittenMachine::sweep(const VElement *arc) const
{
    const double sx = std::isnan(m_x) ? value(arc->x1) : m_x;
    const double sy = std::isnan(m_y) ? value(arc->y1) : m_y;
    const double ex = std::isnan(m_closeX) ? value(arc->x2) : m_closeX;
    const double ey = std::isnan(m_closeY) ? value(arc->y2) : m_closeY;
    if (sx == ex && sy == ey)
        return 360.0;
    const auto [cx, cy] = centre(arc, sx, sy);
    double turned = (std::atan2(ey - cy, ex - cx) - std::atan2(sy - cy, sx - cx)) * VRadToDeg;
    if (arc->hasFlags(VElement::REVERSED))
        turned = -turned;
    turned -= 360.0 * std::floor(turned / 360.0);
    return turned;
}
