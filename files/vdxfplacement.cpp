#include "files/vdxfplacement.h"

#include "core/vdrawing.h"
#include "core/velement.h"
#include "files/vdxftext.h"
#include "files/vellipsechain.h"
#include "files/vfiledxf.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// An extrusion within this of +z or -z in every axis leaves the plane in the drawing.
constexpr double InPlaneTolerance = 1e-9;
// The arbitrary-axis rule takes world y for normals this close to the z axis.
constexpr double ArbitraryAxisLimit = 1.0 / 64.0;
// The cosine between a text's mapped axes beyond which it would be slanted.
constexpr double TextSlant = 1e-6;

} // namespace

VDxfOcs::VDxfOcs(double x, double y, double z)
{
    const double length = std::hypot(x, y, z);
    if (!std::isfinite(length) || !(length > 0)) {
        m_kind = Invalid;
        return;
    }
    x /= length;
    y /= length;
    z /= length;
    // The arbitrary-axis rule: the object x axis is world y (near the z axis) or world z
    // crossed with the normal; the object y axis the normal crossed with the x axis.
    double ax = -y;
    double ay = x;
    double az = 0;
    if (std::fabs(x) < ArbitraryAxisLimit && std::fabs(y) < ArbitraryAxisLimit) {
        ax = z;
        ay = 0;
        az = -x;
    }
    const double axLength = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= axLength;
    ay /= axLength;
    az /= axLength;
    m_xAxis = VPointD { ax, ay };
    m_yAxis = VPointD { y * az - z * ay, z * ax - x * az };
    m_xAxisZ = az;
    m_yAxisZ = x * ay - y * ax;
    m_normal = VPointD { x, y };
    m_normalZ = z;
    const auto near = [](double value, double target) {
        return std::fabs(value - target) <= InPlaneTolerance;
    };
    const bool square = near(m_xAxis.y, 0) && near(m_yAxis.x, 0) && near(m_yAxis.y, 1);
    if (square && near(m_xAxis.x, 1))
        m_kind = Plain;
    else if (square && near(m_xAxis.x, -1))
        m_kind = Below;
    else
        m_kind = Tilted;
}

VPointD VDxfOcs::map(const VPointD &p, double z) const
{
    return VPointD { p.x * m_xAxis.x + p.y * m_yAxis.x + z * m_normal.x,
                     p.x * m_xAxis.y + p.y * m_yAxis.y + z * m_normal.y };
}

VDxfPlacement::VDxfPlacement(const Reference &r)
{
    // p' = insertion + R (S (p - base) + cellOffset), then from the reference's object
    // coordinates onto the drawing plane.
    const double angle = degToRad(r.rotation);
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    const double ox = r.cellOffset.x - r.xScale * r.base.x;
    const double oy = r.cellOffset.y - r.yScale * r.base.y;
    setMap(cs * r.xScale, -sn * r.yScale, sn * r.xScale, cs * r.yScale,
           r.insertion.x + cs * ox - sn * oy, r.insertion.y + sn * ox + cs * oy);
    // Heights: the block's base height to the insertion point's, scaled by z.
    m_zz = r.zScale;
    project(r.ocs, r.elevation - r.zScale * r.baseZ);
}

VDxfPlacement::VDxfPlacement(const VDxfOcs &ocs, double elevation)
{
    project(ocs, elevation);
}

void VDxfPlacement::setMap(double a, double b, double c, double d, double e, double f)
{
    m_a = a;
    m_b = b;
    m_c = c;
    m_d = d;
    m_e = e;
    m_f = f;
}

void VDxfPlacement::project(const VDxfOcs &ocs, double elevation)
{
    // The object coordinates (x, y, zz z + elevation) of the point at height z go onto the
    // world by the object's axes; the drawing keeps the world x and y.
    // Seen from above or below the plane stays as it is, or is mirrored: exactly so.
    if (ocs.kind() == VDxfOcs::Plain) {
        m_zt = elevation;
        return;
    }
    if (ocs.kind() == VDxfOcs::Below) {
        setMap(-m_a, -m_b, m_c, m_d, -m_e, m_f);
        m_zz = -m_zz;
        m_zt = -elevation;
        return;
    }
    const VPointD x = ocs.xAxis();
    const VPointD y = ocs.yAxis();
    const VPointD n = ocs.normal();
    const double xz = ocs.xAxisZ();
    const double yz = ocs.yAxisZ();
    const double nz = ocs.normalZ();
    const VPointD lift = ocs.map(VPointD { m_e, m_f }, elevation);
    m_zx = xz * m_a + yz * m_c;
    m_zy = xz * m_b + yz * m_d;
    m_zt = xz * m_e + yz * m_f + nz * elevation;
    m_g = n.x * m_zz;
    m_h = n.y * m_zz;
    m_zz = nz * m_zz;
    setMap(x.x * m_a + y.x * m_c, x.x * m_b + y.x * m_d, x.y * m_a + y.y * m_c,
           x.y * m_b + y.y * m_d, lift.x, lift.y);
}

VPointD VDxfPlacement::map(const VPointD &p) const
{
    return VPointD { m_a * p.x + m_b * p.y + m_e, m_c * p.x + m_d * p.y + m_f };
}

VPointD VDxfPlacement::map(const VPointD &p, double z) const
{
    return VPointD { m_a * p.x + m_b * p.y + m_g * z + m_e, m_c * p.x + m_d * p.y + m_h * z + m_f };
}

double VDxfPlacement::height(const VPointD &p, double z) const
{
    return m_zx * p.x + m_zy * p.y + m_zz * z + m_zt;
}

bool VDxfPlacement::liftsHeight() const
{
    return std::fabs(m_g) > InPlaneTolerance || std::fabs(m_h) > InPlaneTolerance;
}

bool VDxfPlacement::keepsLevel() const
{
    return std::fabs(m_zx) <= InPlaneTolerance && std::fabs(m_zy) <= InPlaneTolerance;
}

VDxfPlacement VDxfPlacement::atHeight(double z) const
{
    VDxfPlacement level(*this);
    level.m_e += m_g * z;
    level.m_f += m_h * z;
    level.m_zt += m_zz * z;
    level.m_g = 0;
    level.m_h = 0;
    level.m_zz = 0;
    return level;
}

double VDxfPlacement::largestScale() const
{
    // The singular values s1 >= s2 of the matrix: s1^2 + s2^2 is the sum of its squares,
    // s1 s2 its determinant.
    const double squares = m_a * m_a + m_b * m_b + m_c * m_c + m_d * m_d;
    const double det = std::fabs(m_a * m_d - m_b * m_c);
    return (std::sqrt(std::max(0.0, squares + 2 * det)) + std::sqrt(std::max(0.0, squares - 2 * det)))
        / 2;
}

double VDxfPlacement::smallestScale() const
{
    const double squares = m_a * m_a + m_b * m_b + m_c * m_c + m_d * m_d;
    const double det = std::fabs(m_a * m_d - m_b * m_c);
    return (std::sqrt(std::max(0.0, squares + 2 * det)) - std::sqrt(std::max(0.0, squares - 2 * det)))
        / 2;
}

bool VDxfPlacement::keepsCircle(double r) const
{
    return r * (largestScale() - smallestScale()) < double(VTolerance);
}

bool VDxfPlacement::flattens(double r) const
{
    return r * smallestScale() < double(VTolerance);
}

bool VDxfPlacement::keepsText(double degrees) const
{
    const VPointD along = mapDirection(degrees);
    const VPointD up = mapDirection(degrees + 90.0);
    const double across = along.x * up.x + along.y * up.y;
    return std::fabs(across) <= TextSlant * std::hypot(along.x, along.y) * std::hypot(up.x, up.y);
}

VPointD VDxfPlacement::mapDirection(double degrees) const
{
    const double t = degToRad(degrees);
    return VPointD { m_a * std::cos(t) + m_b * std::sin(t), m_c * std::cos(t) + m_d * std::sin(t) };
}

double VDxfPlacement::mapAngle(double degrees) const
{
    const VPointD d = mapDirection(degrees);
    double result = radToDeg(std::atan2(d.y, d.x));
    if (result < 0)
        result += 360.0;
    return result;
}

int VDxfPlacement::copy(const VElement &element, VDrawing *to, int layer, bool stamp,
                        const VDxfHeight &at, std::vector<VDxfHeight> *made) const
{
    if (element.type == VElement::LINE) {
        // Each end at its own height.
        const VPointD s { element.x1, element.y1 };
        const VPointD e { element.x2, element.y2 };
        const VPointD p = map(s, at.start);
        const VPointD q = map(e, at.end);
        if (!plausible(p) || !plausible(q) || storedSamePoint(p, q))
            return 0;
        if (to->addLine(p.x, p.y, q.x, q.y, layer, stamp) < 0)
            return 0;
        if (made)
            made->push_back(VDxfHeight { height(s, at.start), height(e, at.end), true });
        return 1;
    }
    const VDxfPlacement level = atHeight(at.start);
    const qsizetype before = to->elements.size();
    const int count = level.copyLevel(element, to, layer, stamp);
    if (!made)
        return count;
    // The placed shape lies in one plane: the height of each point added follows from where
    // it lands (a chain of lines a tilted map made of a circle gets the heights of its ends).
    const double det = level.m_a * level.m_d - level.m_b * level.m_c;
    const bool seen = std::fabs(det) > InPlaneTolerance;
    const auto heightAt = [&](double x, double y) {
        const double dx = x - level.m_e;
        const double dy = y - level.m_f;
        const VPointD local { (level.m_d * dx - level.m_b * dy) / det,
                              (level.m_a * dy - level.m_c * dx) / det };
        return level.height(local, 0);
    };
    for (qsizetype i = before; i < to->elements.size(); ++i) {
        const VElement &e = *to->elements[i];
        if (e.type == VElement::LINE && seen)
            made->push_back(VDxfHeight { heightAt(e.x1, e.y1), heightAt(e.x2, e.y2), true });
        else if (e.type == VElement::POINT)
            made->push_back(VDxfHeight { level.height(VPointD { element.x1, element.y1 }, 0),
                                         level.height(VPointD { element.x1, element.y1 }, 0),
                                         true });
        else {
            // A circle, arc or text: level only where the map keeps level shapes so.
            const bool round = e.type == VElement::ARC || e.type == VElement::CIRCLE;
            const double z = seen ? heightAt(round ? e.cx : e.x1, round ? e.cy : e.y1) : 0.0;
            made->push_back(VDxfHeight { z, z, seen && keepsLevel() });
        }
    }
    return count;
}

int VDxfPlacement::copyLevel(const VElement &element, VDrawing *to, int layer, bool stamp) const
{
    const auto added = [](int index) { return index >= 0 ? 1 : 0; };
    switch (element.type) {
    case VElement::POINT: {
        const VPointD p = map(VPointD { element.x1, element.y1 });
        if (!plausible(p))
            return 0;
        return added(to->addPoint(p.x, p.y, layer, stamp));
    }
    case VElement::ARC:
    case VElement::CIRCLE: {
        const VPointD centre { element.cx, element.cy };
        const double r = element.cr;
        const bool circle = element.type == VElement::CIRCLE;
        const bool reversed = element.hasFlags(VElement::REVERSED);
        if (!plausible(map(centre), r * largestScale()))
            return 0;
        if (keepsCircle(r)) {
            const VPointD c = map(centre);
            const double radius = r * (largestScale() + smallestScale()) / 2.0;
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
        const double from = circle ? 0.0 : (reversed ? element.a2 : element.a1);
        const double span
            = circle ? 360.0 : spanBetween(from, reversed ? element.a1 : element.a2);
        if (flattens(r))
            return VEllipseChain::addFlat(to, pointAt, from, span, layer, stamp);
        return VEllipseChain::add(to, pointAt, from, span, layer, stamp);
    }
    case VElement::TEXT: {
        // Heights follow the stretch across the baseline, spacings along the line the stretch
        // along it.
        const VPointD p = map(VPointD { element.x1, element.y1 });
        const VPointD along = mapDirection(element.a1);
        const VPointD up = mapDirection(element.a1 + 90.0);
        const double xs = std::hypot(along.x, along.y);
        const double ys = std::hypot(up.x, up.y);
        if (!plausible(p, element.y2 * ys))
            return 0;
        quint32 layout = element.flags & VElement::TEXTFLAGS;
        double angle = mapAngle(element.a1);
        if (mirrors() && (layout & (VElement::TEXTARCCW | VElement::TEXTARCCCW)) == 0) {
            // A mirrored text reads backwards along the mirrored baseline: it comes in as the
            // text that reads forward over the same place, its ends (and so left and right
            // alignment) swapped, as a text mirrored by its own extrusion does.
            angle = std::fmod(angle + 180.0, 360.0);
            const quint32 side = layout & (VElement::TEXTLEFT | VElement::TEXTRIGHT);
            layout &= ~(VElement::TEXTLEFT | VElement::TEXTRIGHT);
            if (side != VElement::TEXTRIGHT && (layout & VElement::TEXTCENTER) == 0)
                layout |= VElement::TEXTRIGHT;
            else if (side == VElement::TEXTRIGHT)
                layout |= VElement::TEXTLEFT;
        }
        return added(to->addText(p.x, p.y, int(element.a2), element.text, layout, element.y2 * ys,
                                 angle, element.cr * ys, element.x2 * xs, element.cx * xs,
                                 element.cy * ys, layer, stamp));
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
