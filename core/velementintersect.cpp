// Constructions between elements: intersections, the middle of a gap, parallels, bisectors
// and tangents. Everything is computed in double from the stored floats; the results are
// built as temporaries and copied into the caller's elements.

#include "core/velement.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Up to two intersection points with their validity and the tangency flag.
struct Hits
{
    bool valid1 = false;
    bool valid2 = false;
    bool tangent = false;
    VPointD p1;
    VPointD p2;
};

bool fitsFloat(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(FLT_MAX);
}

bool fitsFloat(const VPointD &p)
{
    return fitsFloat(p.x) && fitsFloat(p.y);
}

template<typename T> void put(T *out, T value)
{
    if (out)
        *out = value;
}

void putHits(const Hits &h, bool *valid1, float *x1, float *y1, bool *valid2, float *x2, float *y2,
             bool *tangent)
{
    put(valid1, h.valid1);
    put(x1, h.valid1 ? float(h.p1.x) : VNoValue);
    put(y1, h.valid1 ? float(h.p1.y) : VNoValue);
    put(valid2, h.valid2);
    put(x2, h.valid2 ? float(h.p2.x) : VNoValue);
    put(y2, h.valid2 ? float(h.p2.y) : VNoValue);
    put(tangent, h.tangent);
}

// A point whose coordinates do not fit a float is no point.
void dropUnstorable(Hits &h)
{
    if (h.valid1 && !fitsFloat(h.p1))
        h.valid1 = false;
    if (h.valid2 && !fitsFloat(h.p2))
        h.valid2 = false;
}

// Two float steps of the largest coordinate magnitude, or the tolerance where that is
// larger. Elements are stored as floats and every constructed point is rounded once: a
// tangent line or circle built from the stored floats (the fillet centre from rounded
// parallels, a tangent rounded into its end points) is off its exact place by about half a
// step per rounding, about 1.4 steps in the distance of a centre from a line. Within this
// tolerance a centre distance d equal to r (or r1 + r2, |r1 - r2|) is touching, and a point
// lies on an element: at 25 m a step is 0.002, twice the tolerance.
constexpr double TouchSteps = 2.0;

double touchTolerance(const VElement &a, const VElement &b)
{
    double magnitude = 0;
    for (const VElement *e : { &a, &b }) {
        for (float v : { e->x1, e->y1, e->x2, e->y2 })
            magnitude = std::max(magnitude, std::fabs(double(v)));
        if (e->isCircular())
            magnitude = std::max({ magnitude, std::fabs(double(e->cx)), std::fabs(double(e->cy)) });
    }
    return std::max(double(VTolerance), TouchSteps * floatStepAt(magnitude));
}

bool isKnownType(int type)
{
    return type >= VElement::POINT && type <= VElement::RAPID;
}

// Replaces target by a copy of source, keeping target's drawing and undo steps.
void copyInto(VElement *target, const VElement &source)
{
    if (!target)
        return;
    target->reset();
    target->copyGeometryFrom(&source);
}

// A LINE from (x, y) of the given length in the direction (ux, uy) (a unit vector).
void makeRay(VElement *out, double x, double y, double ux, double uy, double length)
{
    VElement ray;
    ray.setLine(float(x), float(y), float(x + length * ux), float(y + length * uy), 0);
    copyInto(out, ray);
}

// The sector from ray u to ray v, taken the short way round.
bool isInSector(float m, float u, float v)
{
    if (getAngleDiff(u, v) >= 180.0f)
        return isAngleBetween(m, v, u);
    return isAngleBetween(m, u, v);
}

// (x, y) turned by the angle whose cosine and sine are given.
VPointD turned(double x, double y, double c, double s)
{
    return { x * c - y * s, x * s + y * c };
}

// Where the unbounded lines through a and b cross; nothing when they are parallel.
Hits lineLineHits(const VElement &a, const VElement &b)
{
    Hits h;
    if (a.isParallelTo(&b))
        return h;
    // Q = Q1 + t (Q2 - Q1) lies on P1P2 when (P2 - P1) x (Q - P1) = 0:
    // t = (d1 x (Q1 - P1)) / (d2 x d1) with d1 = P2 - P1, d2 = Q2 - Q1.
    const double d1x = double(a.x2) - a.x1;
    const double d1y = double(a.y2) - a.y1;
    const double d2x = double(b.x2) - b.x1;
    const double d2y = double(b.y2) - b.y1;
    const double den = d1y * d2x - d1x * d2y;
    if (den == 0.0)
        return h; // a line without length has no direction to cross
    const double t = (d1x * (double(b.y1) - a.y1) - d1y * (double(b.x1) - a.x1)) / den;
    h.valid1 = true;
    h.p1 = { b.x1 + t * d2x, b.y1 + t * d2y };
    dropUnstorable(h);
    return h;
}

// Where the unbounded line meets the full circle of an arc or circle.
Hits lineCircleHits(const VElement &line, const VElement &circle)
{
    Hits h;
    const double r = std::fabs(double(circle.cr));
    VPointD foot;
    if (!line.footOfPerpendicular(circle.cx, circle.cy, &foot.x, &foot.y))
        return h;
    // d: distance of the centre from the line, measured to the foot of the perpendicular.
    const double d = std::hypot(foot.x - circle.cx, foot.y - circle.cy);
    const double touch = touchTolerance(line, circle);
    if (d > r + touch)
        return h;
    if (d > r - touch) {
        // Touching: the foot of the perpendicular is the one common point.
        h.valid1 = true;
        h.tangent = true;
        h.p1 = foot;
    } else {
        // Half chord h = sqrt(r^2 - d^2) on both sides of the foot along the line.
        const double dx = double(line.x2) - line.x1;
        const double dy = double(line.y2) - line.y1;
        const double length = std::hypot(dx, dy);
        const double half = std::sqrt(std::max(0.0, r * r - d * d));
        const VPointD a { foot.x + half * dx / length, foot.y + half * dy / length };
        const VPointD b { foot.x - half * dx / length, foot.y - half * dy / length };
        // The point with the larger x comes first; on a vertical line the upper one.
        const bool aFirst = compFloat(line.x1, line.x2, VTolerance) ? a.y >= b.y : a.x >= b.x;
        h.valid1 = h.valid2 = true;
        h.p1 = aFirst ? a : b;
        h.p2 = aFirst ? b : a;
    }
    dropUnstorable(h);
    return h;
}

// Where the full circles of two arcs or circles meet.
Hits circleCircleHits(const VElement &one, const VElement &other)
{
    Hits h;
    const double r1 = std::fabs(double(one.cr));
    const double r2 = std::fabs(double(other.cr));
    const double dx = double(other.cx) - one.cx;
    const double dy = double(other.cy) - one.cy;
    const double d = std::hypot(dx, dy);
    // Apart, one inside the other, or concentric: no common point.
    const double touch = touchTolerance(one, other);
    if (r1 + r2 + touch < d || r2 + touch < r1 - d || r1 + touch < r2 - d || d < touch)
        return h;
    const double ux = dx / d;
    const double uy = dy / d;
    if (std::fabs(d - (r1 + r2)) < touch || std::fabs(d - (r1 - r2)) < touch) {
        // Touching from outside, or the other inside touching: on the ray towards c2.
        h.valid1 = h.tangent = true;
        h.p1 = { one.cx + r1 * ux, one.cy + r1 * uy };
    } else if (std::fabs(d - (r2 - r1)) < touch) {
        // This circle inside the other, touching on the far side from c2.
        h.valid1 = h.tangent = true;
        h.p1 = { one.cx - r1 * ux, one.cy - r1 * uy };
    } else {
        // The common chord crosses the centre line at a = (d^2 + r1^2 - r2^2) / 2d from c1;
        // its half length is h = sqrt(r1^2 - a^2).
        const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
        const double half = std::sqrt(std::max(0.0, r1 * r1 - a * a));
        const double mx = one.cx + a * ux;
        const double my = one.cy + a * uy;
        // Along the chord: n = (-uy, ux).
        const VPointD p { mx - half * uy, my + half * ux };
        const VPointD q { mx + half * uy, my - half * ux };
        // The point with the larger x comes first; with both centres on one horizontal
        // (a vertical chord) the upper one.
        const bool pFirst = one.cy == other.cy ? ux >= 0 : uy <= 0;
        h.valid1 = h.valid2 = true;
        h.p1 = pFirst ? p : q;
        h.p2 = pFirst ? q : p;
    }
    dropUnstorable(h);
    return h;
}

// Direction from the centre to p in [0, 360), in double.
double directionFrom(double cx, double cy, const VPointD &p)
{
    const double angle = radToDeg(std::atan2(p.y - cy, p.x - cx));
    return angle < 0.0 ? angle + 360.0 : angle;
}

// Whether p lies on the drawn element or within the touch tolerance of one of its ends.
// Decided in double, before p is rounded to float: at 25 m from the origin the rounding alone
// moves a point by up to 0.0014, more than the tolerance.
bool liesOn(const VElement &e, const VPointD &p, double touch)
{
    const auto near = [&](double x, double y) { return std::hypot(p.x - x, p.y - y) < touch; };
    if (near(e.x1, e.y1) || near(e.x2, e.y2))
        return true;
    switch (e.type) {
    case VElement::LINE: {
        // The foot lies on the segment when 0 <= (P - P1).(P2 - P1) <= |P2 - P1|^2; the
        // distance is the height |(P2 - P1) x (P - P1)| / |P2 - P1|.
        const double dx = double(e.x2) - e.x1;
        const double dy = double(e.y2) - e.y1;
        const double lengthSquared = dx * dx + dy * dy;
        const double vx = p.x - e.x1;
        const double vy = p.y - e.y1;
        const double along = vx * dx + vy * dy;
        if (!(lengthSquared > 0) || along < 0 || along > lengthSquared)
            return false;
        return std::fabs(dx * vy - dy * vx) / std::sqrt(lengthSquared) < touch;
    }
    case VElement::ARC:
    case VElement::CIRCLE: {
        if (e.type == VElement::ARC) {
            const double angle = directionFrom(e.cx, e.cy, p);
            const double from = e.hasFlags(VElement::REVERSED) ? e.a2 : e.a1;
            const double to = e.hasFlags(VElement::REVERSED) ? e.a1 : e.a2;
            const bool within
                = from <= to ? from <= angle && angle <= to : angle >= from || angle <= to;
            if (!within)
                return false;
        }
        return std::fabs(std::hypot(p.x - e.cx, p.y - e.cy) - e.cr) < touch;
    }
    default:
        return false;
    }
}

} // namespace

void VElement::getIntersection(const VElement *other, bool *valid1, float *ix1, float *iy1,
                               bool *valid2, float *ix2, float *iy2, bool *tangent,
                               bool onElements) const
{
    if (!other)
        return;
    Hits h;
    putHits(h, valid1, ix1, iy1, valid2, ix2, iy2, tangent);
    // Texts never intersect; neither does an element that was never made (type 0).
    if (type == TEXT || other->type == TEXT || !isKnownType(type) || !isKnownType(other->type))
        return;

    // Elements that meet end to end meet there, whatever their directions.
    if (!isCircular() && !other->isCircular()) {
        const VPointD ends[2] = { { x1, y1 }, { x2, y2 } };
        for (const VPointD &e : ends) {
            if (other->isEndpointAt(true, float(e.x), float(e.y))
                || other->isEndpointAt(false, float(e.x), float(e.y))) {
                h.valid1 = true;
                h.p1 = e;
                putHits(h, valid1, ix1, iy1, valid2, ix2, iy2, tangent);
                return;
            }
        }
    }

    // Border boxes that do not overlap (with the touch tolerance) cannot share a point.
    const double touch = touchTolerance(*this, *other);
    if (onElements
        && (other->right + touch < left || other->top + touch < bottom
            || right < other->left - touch || top < other->bottom - touch))
        return;

    if (type == LINE && other->type == LINE)
        h = lineLineHits(*this, *other);
    else if (type == LINE && other->isCircular())
        h = lineCircleHits(*this, *other);
    else if (isCircular() && other->type == LINE)
        h = lineCircleHits(*other, *this);
    else if (isCircular() && other->isCircular())
        h = circleCircleHits(*this, *other);

    if (onElements) {
        const auto onBoth
            = [&](const VPointD &p) { return liesOn(*this, p, touch) && liesOn(*other, p, touch); };
        if (h.valid1 && !onBoth(h.p1))
            h.valid1 = false;
        if (h.valid2 && !onBoth(h.p2))
            h.valid2 = false;
    }
    putHits(h, valid1, ix1, iy1, valid2, ix2, iy2, tangent);
}

void VElement::getIntersectionLineLine(const VElement *other, bool *valid, float *ix,
                                       float *iy) const
{
    const Hits h = other ? lineLineHits(*this, *other) : Hits();
    put(valid, h.valid1);
    put(ix, h.valid1 ? float(h.p1.x) : VNoValue);
    put(iy, h.valid1 ? float(h.p1.y) : VNoValue);
}

void VElement::getIntersectionLineCircle(const VElement *circle, bool *valid1, float *ix1,
                                         float *iy1, bool *valid2, float *ix2, float *iy2,
                                         bool *tangent) const
{
    const Hits h = circle ? lineCircleHits(*this, *circle) : Hits();
    putHits(h, valid1, ix1, iy1, valid2, ix2, iy2, tangent);
}

void VElement::getIntersectionCircleCircle(const VElement *other, bool *valid1, float *ix1,
                                           float *iy1, bool *valid2, float *ix2, float *iy2,
                                           bool *tangent) const
{
    const Hits h = other ? circleCircleHits(*this, *other) : Hits();
    putHits(h, valid1, ix1, iy1, valid2, ix2, iy2, tangent);
}

bool VElement::isParallelTo(const VElement *other) const
{
    if (!other)
        return false;
    if (type == LINE && other->type == LINE) {
        // One direction, either way round: the difference folded to [0, 180) is about 0.
        const double d
            = std::fmod(std::fabs(double(getDirection1()) - other->getDirection1()), 180.0);
        return d < VTolerance || 180.0 - d < VTolerance;
    }
    if (isCircular() && other->isCircular())
        return compFloat(cx, other->cx, VTolerance) && compFloat(cy, other->cy, VTolerance);
    return false;
}

void VElement::getMiddleBetween(const VElement *other, bool *valid, float *x, float *y) const
{
    put(valid, false);
    put(x, VNoValue);
    put(y, VNoValue);
    if (!other)
        return;
    if (type == LINE && other->isCircular())
        getMiddleBetweenLineCircle(other, valid, x, y);
    else if (isCircular() && other->type == LINE)
        other->getMiddleBetweenLineCircle(this, valid, x, y);
    else if (isCircular() && other->isCircular())
        getMiddleBetweenCircles(other, valid, x, y);
}

void VElement::getMiddleBetweenLineCircle(const VElement *circle, bool *valid, float *x,
                                          float *y) const
{
    put(valid, false);
    put(x, VNoValue);
    put(y, VNoValue);
    if (!circle)
        return;
    const double r = std::fabs(double(circle->cr));
    VPointD foot;
    if (!footOfPerpendicular(circle->cx, circle->cy, &foot.x, &foot.y))
        return;
    const double d = std::hypot(foot.x - circle->cx, foot.y - circle->cy);
    if (d < r + touchTolerance(*this, *circle))
        return; // they meet (or touch, as the intersections say): there is no gap
    // From the centre towards the foot, halfway across the gap: r + (d - r) / 2.
    const double along = (r + (d - r) / 2.0) / d;
    const VPointD m { circle->cx + along * (foot.x - circle->cx),
                      circle->cy + along * (foot.y - circle->cy) };
    if (!fitsFloat(m))
        return;
    put(valid, true);
    put(x, float(m.x));
    put(y, float(m.y));
}

void VElement::getMiddleBetweenCircles(const VElement *other, bool *valid, float *x, float *y) const
{
    put(valid, false);
    put(x, VNoValue);
    put(y, VNoValue);
    if (!other)
        return;
    const double r1 = std::fabs(double(cr));
    const double r2 = std::fabs(double(other->cr));
    const double dx = double(other->cx) - cx;
    const double dy = double(other->cy) - cy;
    const double d = std::hypot(dx, dy);
    // Unit vector from c1 to c2; from one centre every way is alike, so take 90 degrees.
    const double ux = d > 0 ? dx / d : 0.0;
    const double uy = d > 0 ? dy / d : 1.0;
    // Signed distance from c1 along u to the middle of the narrowest part of the gap; within
    // the touch tolerance of the intersections they meet.
    const double touch = touchTolerance(*this, *other);
    double along;
    if (r1 + r2 + touch < d)
        along = r1 + (d - r1 - r2) / 2.0; // apart: between c1 + r1 u and c2 - r2 u
    else if (r2 + touch < r1 - d)
        along = (d + r2 + r1) / 2.0; // the other inside: between c2 + r2 u and c1 + r1 u
    else if (r1 + touch < r2 - d)
        along = -(r1 + r2 - d) / 2.0; // this inside: between c1 - r1 u and c2 - r2 u
    else
        return; // they meet
    const VPointD m { cx + along * ux, cy + along * uy };
    if (!fitsFloat(m))
        return;
    put(valid, true);
    put(x, float(m.x));
    put(y, float(m.y));
}

void VElement::getParallels(VElement *first, VElement *second, float distance) const
{
    // Left of a line or grown (first), right of a line or shrunk (second).
    VElement firstParallel;
    VElement secondParallel;
    if (std::isfinite(distance)) {
        if (type == LINE) {
            // Shift by the distance along the left normal (-dy, dx) / |d|, and against it.
            const double dx = double(x2) - x1;
            const double dy = double(y2) - y1;
            const double length = std::hypot(dx, dy);
            double nx, ny;
            if (length > 0) {
                nx = -dy / length;
                ny = dx / length;
            } else {
                const double normal = degToRad(correctAngle(getDirection1() + 90.0f));
                nx = std::cos(normal);
                ny = std::sin(normal);
            }
            const double ox = distance * nx;
            const double oy = distance * ny;
            firstParallel.setLine(float(x1 + ox), float(y1 + oy), float(x2 + ox), float(y2 + oy),
                                  0);
            secondParallel.setLine(float(x1 - ox), float(y1 - oy), float(x2 - ox), float(y2 - oy),
                                   0);
        } else if (isCircular()) {
            // Concentric, with the radius grown and shrunk; only positive radii exist.
            const bool reversed = hasFlags(REVERSED);
            const float outer = float(double(cr) + distance);
            const float inner = float(double(cr) - distance);
            if (outer > 0) {
                if (type == ARC)
                    firstParallel.setArc(cx, cy, outer, a1, a2, reversed, 0);
                else
                    firstParallel.setCircle(cx, cy, outer, a1, a2, reversed, 0);
            }
            if (inner > 0) {
                if (type == ARC)
                    secondParallel.setArc(cx, cy, inner, a1, a2, reversed, 0);
                else
                    secondParallel.setCircle(cx, cy, inner, a1, a2, reversed, 0);
            }
        }
    }
    if (first)
        copyInto(first, firstParallel);
    if (second)
        copyInto(second, secondParallel);
}

bool VElement::getParallel(VElement *result, float px, float py, float distance) const
{
    if (!result)
        return false;
    VElement first;
    VElement second;
    getParallels(&first, &second, distance);
    const bool firstMade = first.hasFlags(VISIBLE);
    const bool secondMade = second.hasFlags(VISIBLE);
    // The side is decided by the unbounded distance, so a pick beyond the ends of the
    // element still chooses the parallel on its side.
    bool takeFirst = firstMade;
    if (firstMade && secondMade)
        takeFirst
            = first.getDistanceToPoint(px, py, true) < second.getDistanceToPoint(px, py, true);
    copyInto(result, takeFirst ? first : second);
    return result->hasFlags(VISIBLE);
}

void VElement::getParallelIntersections(const VElement *other, bool valid[MaxParallelIntersections],
                                        float x[MaxParallelIntersections],
                                        float y[MaxParallelIntersections], float distance) const
{
    for (int i = 0; i < MaxParallelIntersections; ++i) {
        if (valid)
            valid[i] = false;
        if (x)
            x[i] = VNoValue;
        if (y)
            y[i] = VNoValue;
    }
    if (!other || type == TEXT || other->type == TEXT)
        return;
    VElement parallels[4];
    getParallels(&parallels[0], &parallels[1], distance);
    other->getParallels(&parallels[2], &parallels[3], distance);
    const int pairs[4][2] = { { 0, 2 }, { 0, 3 }, { 1, 2 }, { 1, 3 } };
    int count = 0;
    for (const auto &pair : pairs) {
        const VElement &a = parallels[pair[0]];
        const VElement &b = parallels[pair[1]];
        // A parallel that could not be made takes part in nothing.
        if (!a.hasFlags(VISIBLE) || !b.hasFlags(VISIBLE))
            continue;
        bool v[2];
        float px[2], py[2];
        a.getIntersection(&b, &v[0], &px[0], &py[0], &v[1], &px[1], &py[1], nullptr, false);
        for (int k = 0; k < 2 && count < MaxParallelIntersections; ++k) {
            if (!v[k])
                continue;
            if (valid)
                valid[count] = true;
            if (x)
                x[count] = px[k];
            if (y)
                y[count] = py[k];
            ++count;
        }
    }
}

void VElement::getBisectors(VElement *a, VElement *b, VElement *c, VElement *d,
                            const VElement *other, float ix, float iy, float length) const
{
    if (!a || !b || !c || !d || !other || type != LINE || other->type != LINE)
        return;
    const float rays[4]
        = { getDirection1(), other->getDirection1(), getDirection2(), other->getDirection2() };
    VElement *outputs[4] = { a, b, c, d };
    // The bisectors of the four sectors are m, m + 90, m + 180 and m + 270 for the mean m of
    // the first two rays; each sector takes the one that lies inside it.
    float m = correctAngle(float((double(rays[0]) + rays[1]) / 2.0));
    for (int i = 0; i < 4; ++i) {
        const float u = rays[i];
        const float v = rays[(i + 1) % 4];
        for (int turns = 0; turns < 4 && !isInSector(m, u, v); ++turns)
            m = correctAngle(m + 90.0f);
        const double angle = degToRad(m);
        makeRay(outputs[i], ix, iy, std::cos(angle), std::sin(angle), length);
    }
}

bool VElement::getBisector(VElement *result, const VElement *other, float px, float py,
                           float length) const
{
    if (!result || !other || type != LINE || other->type != LINE)
        return false;
    bool met = false;
    float ix = VNoValue, iy = VNoValue;
    getIntersection(other, &met, &ix, &iy, nullptr, nullptr, nullptr, nullptr, false);
    if (!met)
        return false;
    VElement bisectors[4];
    getBisectors(&bisectors[0], &bisectors[1], &bisectors[2], &bisectors[3], other, ix, iy, length);
    const float rays[4]
        = { getDirection1(), other->getDirection1(), getDirection2(), other->getDirection2() };
    const float pick = getAngle(ix, iy, px, py);
    for (int i = 0; i < 4; ++i) {
        if (isInSector(pick, rays[i], rays[(i + 1) % 4])) {
            copyInto(result, bisectors[i]);
            return true;
        }
    }
    return false;
}

bool VElement::getTangents1(VElement *a, VElement *b, float px, float py) const
{
    if (!isCircular() || !(cr > 0))
        return false;
    const double dx = double(cx) - px;
    const double dy = double(cy) - py;
    const double distance = std::hypot(dx, dy);
    // The point must lie outside the circle; on it (within the tolerance) there is none.
    if (!(distance > cr) || compFloat(float(distance), cr, VTolerance))
        return false;
    // Right triangle P, contact, centre: the tangent leaves P at t = asin(r / D) to the
    // line P-C and is L = sqrt(D^2 - r^2) = cos(t) D long.
    const double s = cr / distance;
    const double c = std::sqrt(std::max(0.0, 1.0 - s * s));
    const double tangentLength = c * distance;
    const VPointD towardsCentre { dx / distance, dy / distance };
    const VPointD da = turned(towardsCentre.x, towardsCentre.y, c, s);
    const VPointD db = turned(towardsCentre.x, towardsCentre.y, c, -s);
    makeRay(a, px, py, da.x, da.y, tangentLength);
    makeRay(b, px, py, db.x, db.y, tangentLength);
    return true;
}

bool VElement::getTangent1(VElement *result, float px, float py, float pickX, float pickY) const
{
    if (!result)
        return false;
    VElement a;
    VElement b;
    if (!getTangents1(&a, &b, px, py))
        return false;
    // The nearer one; a tie goes to the second.
    const bool takeA
        = a.getDistanceToPoint(pickX, pickY, true) < b.getDistanceToPoint(pickX, pickY, true);
    copyInto(result, takeA ? a : b);
    return true;
}

bool VElement::getTangents2(VElement *a, VElement *b, VElement *c, VElement *d,
                            const VElement *other) const
{
    if (!other || !hasFlags(VISIBLE) || !other->hasFlags(VISIBLE) || !isCircular()
        || !other->isCircular() || !(cr > 0) || !(other->cr > 0))
        return false;
    const double r1 = cr;
    const double r2 = other->cr;
    const double dx = double(other->cx) - cx;
    const double dy = double(other->cy) - cy;
    const double distance = std::hypot(dx, dy);
    if (!(distance > 0) || !std::isfinite(distance))
        return false;
    const double ux = dx / distance;
    const double uy = dy / distance;

    // A tangent with unit normal n touches both circles when n.(c2 - c1) = -(r2 - r1) (outer,
    // both on the side of n) or -(r1 + r2) (crossing): cos(alpha - beta) = -k / D, so
    // alpha = beta +- (90 + asin(k / D)), with beta the direction from c1 to c2.
    auto normals = [&](double k, VPointD *n1, VPointD *n2) {
        const double s = k / distance;
        const double co = std::sqrt(std::max(0.0, 1.0 - s * s));
        // cos and sin of 90 + t are -sin t and cos t.
        *n1 = turned(ux, uy, -s, co);
        *n2 = turned(ux, uy, -s, -co);
    };
    auto makeTangent = [&](VElement *out, const VPointD &n, double sign1) {
        if (!out)
            return;
        VElement line;
        line.setLine(float(cx + sign1 * r1 * n.x), float(cy + sign1 * r1 * n.y),
                     float(other->cx + r2 * n.x), float(other->cy + r2 * n.y), 0);
        copyInto(out, line);
    };

    // One circle inside the other has no tangent at all.
    const bool outer = std::fabs(r2 - r1) < distance;
    const bool inner = r1 + r2 < distance;
    if (outer) {
        VPointD n1, n2;
        normals(r2 - r1, &n1, &n2);
        makeTangent(a, n1, 1.0);
        makeTangent(b, n2, 1.0);
    }
    if (inner) {
        VPointD n1, n2;
        normals(r1 + r2, &n1, &n2);
        makeTangent(c, n1, -1.0);
        makeTangent(d, n2, -1.0);
    }
    return inner || outer;
}

bool VElement::getTangent2(VElement *result, const VElement *other, float pickX, float pickY) const
{
    if (!result || !other)
        return false;
    const double distance = std::hypot(double(other->cx) - cx, double(other->cy) - cy);
    // Neither circle strictly inside the other.
    if (!(other->cr < distance + cr) || !(cr < distance + other->cr))
        return false;
    VElement tangents[4];
    if (!getTangents2(&tangents[0], &tangents[1], &tangents[2], &tangents[3], other))
        return false;
    float measure[4];
    for (int i = 0; i < 4; ++i)
        measure[i] = tangents[i].hasFlags(VISIBLE)
            ? tangents[i].getDistanceToPoint(pickX, pickY, true)
            : VNoValue;
    // A tangent wins only when strictly nearer than every later one; ties go to the later.
    int chosen = 3;
    for (int i = 0; i < 3; ++i) {
        bool nearest = true;
        for (int j = i + 1; j < 4; ++j)
            nearest = nearest && measure[i] < measure[j];
        if (nearest) {
            chosen = i;
            break;
        }
    }
    if (!tangents[chosen].hasFlags(VISIBLE))
        return false;
    copyInto(result, tangents[chosen]);
    return true;
}
