#include "files/vdxfplacement.h"

#include "core/vdrawing.h"
#include "core/velement.h"
#include "files/vdxftext.h"
#include "files/vellipsechain.h"
#include "files/vfiledxf.h"

#include <algorithm>
#include <cmath>

namespace {

bool storedSamePoint(const VPointD &a, const VPointD &b)
{
    return samePoint(float(a.x), float(a.y), float(b.x), float(b.y), VTolerance);
}

// A place the reader could have read from a file: a placement that takes an element beyond
// that drops it, as the reader drops an entity with such a value.
bool plausible(const VPointD &p, double size = 0)
{
    return std::fabs(p.x) <= VFileDxf::MaxValue && std::fabs(p.y) <= VFileDxf::MaxValue
        && size <= VFileDxf::MaxValue;
}

// Counter-clockwise span from one angle to another, in (0, 360].
double spanBetween(double from, double to)
{
    double span = std::fmod(to - from, 360.0);
    if (span <= 0)
        span += 360.0;
    return span;
}

} // namespace

VDxfPlacement::VDxfPlacement(const Reference &r)
    : m_xScale(r.xScale)
    , m_yScale(r.yScale)
{
    // p' = insertion + R (S (p - base) + cellOffset), then x mirrored when seen from below.
    const double angle = degToRad(r.rotation);
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    m_a = cs * r.xScale;
    m_b = -sn * r.yScale;
    m_c = sn * r.xScale;
    m_d = cs * r.yScale;
    const double ox = r.cellOffset.x - r.xScale * r.base.x;
    const double oy = r.cellOffset.y - r.yScale * r.base.y;
    m_e = r.insertion.x + cs * ox - sn * oy;
    m_f = r.insertion.y + sn * ox + cs * oy;
    if (r.seenFromBelow) {
        m_a = -m_a;
        m_b = -m_b;
        m_e = -m_e;
    }
}

VPointD VDxfPlacement::map(const VPointD &p) const
{
    return VPointD { m_a * p.x + m_b * p.y + m_e, m_c * p.x + m_d * p.y + m_f };
}

bool VDxfPlacement::keepsCircle(double r) const
{
    return r * std::fabs(std::fabs(m_xScale) - std::fabs(m_yScale)) < double(VTolerance);
}

double VDxfPlacement::mapAngle(double degrees) const
{
    const double t = degToRad(degrees);
    const double x = m_a * std::cos(t) + m_b * std::sin(t);
    const double y = m_c * std::cos(t) + m_d * std::sin(t);
    double result = radToDeg(std::atan2(y, x));
    if (result < 0)
        result += 360.0;
    return result;
}

int VDxfPlacement::copy(const VElement &element, VDrawing *to, int layer, bool stamp) const
{
    const auto added = [](int index) { return index >= 0 ? 1 : 0; };
    switch (element.type) {
    case VElement::POINT: {
        const VPointD p = map(VPointD { element.x1, element.y1 });
        if (!plausible(p))
            return 0;
        return added(to->addPoint(p.x, p.y, layer, stamp));
    }
    case VElement::LINE: {
        const VPointD p = map(VPointD { element.x1, element.y1 });
        const VPointD q = map(VPointD { element.x2, element.y2 });
        if (!plausible(p) || !plausible(q) || storedSamePoint(p, q))
            return 0;
        return added(to->addLine(p.x, p.y, q.x, q.y, layer, stamp));
    }
    case VElement::ARC:
    case VElement::CIRCLE: {
        const VPointD centre { element.cx, element.cy };
        const double r = element.cr;
        const bool circle = element.type == VElement::CIRCLE;
        const bool reversed = element.hasFlags(VElement::REVERSED);
        const double largest = r * std::max(std::fabs(m_xScale), std::fabs(m_yScale));
        if (!plausible(map(centre), largest))
            return 0;
        if (keepsCircle(r)) {
            const VPointD c = map(centre);
            const double radius = r * (std::fabs(m_xScale) + std::fabs(m_yScale)) / 2.0;
            if (circle)
                return added(to->addCircle(c.x, c.y, radius, 0, 360, false, layer, stamp));
            return added(to->addArc(c.x, c.y, radius, mapAngle(element.a1), mapAngle(element.a2),
                                    reversed != mirrors(), layer, stamp));
        }
        // An ellipse now: its chain runs counter-clockwise over the arc's span.
        const auto pointAt = [&](double degrees) {
            const double t = degToRad(degrees);
            return map(VPointD { centre.x + r * std::cos(t), centre.y + r * std::sin(t) });
        };
        if (circle)
            return VEllipseChain::add(to, pointAt, 0, 360, layer, stamp);
        const double from = reversed ? element.a2 : element.a1;
        const double till = reversed ? element.a1 : element.a2;
        return VEllipseChain::add(to, pointAt, from, spanBetween(from, till), layer, stamp);
    }
    case VElement::TEXT: {
        // Heights follow the y scale, spacings along the line the x scale.
        const VPointD p = map(VPointD { element.x1, element.y1 });
        if (!plausible(p, element.y2 * std::fabs(m_yScale)))
            return 0;
        const double ys = std::fabs(m_yScale);
        const double xs = std::fabs(m_xScale);
        quint32 layout = element.flags & VElement::TEXTFLAGS;
        return added(to->addText(p.x, p.y, int(element.a2), element.text, layout, element.y2 * ys,
                                 mapAngle(element.a1), element.cr * ys, element.x2 * xs,
                                 element.cx * xs, element.cy * ys, layer, stamp));
    }
    default:
        return 0;
    }
}

void VDxfBelow::placeText(VDxfText::Groups &groups) const
{
    if (!m_mirrors)
        return;
    groups.first = point(groups.first);
    groups.second = point(groups.second);
    groups.angle = -groups.angle;
    switch (groups.horizontal) {
    case 2:
        // Right: the alignment point is where the text that reads forward starts.
        if (groups.vertical == 0 && groups.haveSecond)
            groups.first = groups.second;
        groups.horizontal = 0;
        break;
    case 1:
    case 4:
        break;
    case 3:
    case 5:
        // The baseline runs from the first point to the alignment point.
        if (groups.haveSecond)
            std::swap(groups.first, groups.second);
        break;
    default:
        // Left: on the baseline the first point places the text, and it is the right end
        // of the text that reads forward.
        if (groups.vertical == 0)
            groups.haveSecond = false;
        groups.horizontal = 2;
        break;
    }
}
