// Read-only measures of one element: spans, lengths, points along it, directions,
// distances and the small point tests of snapping, tagging, trimming and NC output.

#include "core/varcends.h"
#include "core/velement.h"
#include "core/vgraphic.h"

#include <cfloat>
#include <cmath>

namespace {

// Whether a double result can be stored into a float.
bool storable(double value)
{
    return std::isfinite(value) && std::fabs(value) <= double(FLT_MAX);
}

// A double result stored into a float; VNoValue when it is not finite or does not fit.
float toFloat(double value)
{
    return storable(value) ? float(value) : VNoValue;
}

void put(float *out, double value)
{
    if (out)
        *out = toFloat(value);
}

// Writes a point only when both coordinates are usable, else the no-value mark in both.
void putPoint(float *x, float *y, double px, double py)
{
    // Decided on the values themselves: 32768 is a coordinate like any other, and a point at
    // x = 32768 keeps its y.
    const bool ok = storable(px) && storable(py);
    put(x, ok ? px : double(VNoValue));
    put(y, ok ? py : double(VNoValue));
}

} // namespace

float VElement::getAngleLength() const
{
    if (type == CIRCLE)
        return 360.0f;
    if (type != ARC)
        return 0.0f;
    if (hasFlags(REVERSED)) {
        // Clockwise from a1 down to a2.
        const double s = a1 < a2 ? double(a1) + 360.0 : double(a1);
        return correctAngle(float(s - a2));
    }
    const double e = a2 < a1 ? double(a2) + 360.0 : double(a2);
    return correctAngle(float(e - a1));
}

float VElement::getSignedAngleLength() const
{
    if (type == CIRCLE)
        return hasFlags(REVERSED) ? -360.0f : 360.0f;
    if (type != ARC)
        return 0.0f;
    double d = double(a2) - a1;
    if (!hasFlags(REVERSED) && d < 0)
        d += 360.0;
    else if (hasFlags(REVERSED) && d > 0)
        d -= 360.0;
    return float(d);
}

float VElement::getLength() const
{
    switch (type) {
    case LINE:
    case RAPID:
        return getDistance(x1, y1, x2, y2);
    case ARC:
        // Share of the circumference: span / 360 * 2 pi r.
        return toFloat(double(getAngleLength()) * 2.0 * cr * double(VPiFloat) / 360.0);
    case CIRCLE:
        return toFloat(2.0 * cr * double(VPiFloat));
    default:
        return 0.0f;
    }
}

float VElement::getCenterX() const
{
    switch (type) {
    case POINT:
        return x1;
    case LINE:
    case RECT:
    case RAPID:
        return toFloat((double(x1) + x2) / 2.0);
    case ARC:
    case CIRCLE:
        return cx;
    case TEXT:
        if (hasAnyFlag(TEXTARCCCW | TEXTARCCW | TEXTCENTER))
            return x1;
        return toFloat((double(left) + right) / 2.0);
    default:
        return 0.0f;
    }
}

float VElement::getCenterY() const
{
    switch (type) {
    case POINT:
        return y1;
    case LINE:
    case RECT:
    case RAPID:
        return toFloat((double(y1) + y2) / 2.0);
    case ARC:
    case CIRCLE:
        return cy;
    case TEXT:
        if (hasAnyFlag(TEXTARCCCW | TEXTARCCW | TEXTCENTER))
            return y1;
        return toFloat((double(top) + bottom) / 2.0);
    default:
        return 0.0f;
    }
}

float VElement::getMiddleX() const
{
    if (isCircular()) {
        // Half the span on from a1 in the direction of travel; opposite a1 on a circle.
        const double half = getAngleLength() / 2.0;
        const double angle = hasFlags(REVERSED) ? a1 - half : a1 + half;
        return toFloat(cx + double(cr) * std::cos(degToRad(angle)));
    }
    if (type == POINT || type == LINE || type == RECT || type == RAPID || type == TEXT)
        return getCenterX();
    return 0.0f;
}

float VElement::getMiddleY() const
{
    if (isCircular()) {
        const double half = getAngleLength() / 2.0;
        const double angle = hasFlags(REVERSED) ? a1 - half : a1 + half;
        return toFloat(cy + double(cr) * std::sin(degToRad(angle)));
    }
    if (type == POINT || type == LINE || type == RECT || type == RAPID || type == TEXT)
        return getCenterY();
    return 0.0f;
}

void VElement::getDistPoint(float *x, float *y, float distance, bool fromStart) const
{
    put(x, VNoValue);
    put(y, VNoValue);
    if (!std::isfinite(distance))
        return;
    double px = VNoValue;
    double py = VNoValue;
    if (type == LINE) {
        // Along the unit direction from the start, or against it from the end.
        const double dx = double(x2) - x1;
        const double dy = double(y2) - y1;
        const double length = std::hypot(dx, dy);
        double ux, uy;
        if (length > 0) {
            ux = dx / length;
            uy = dy / length;
        } else {
            ux = std::cos(degToRad(getDirection1()));
            uy = std::sin(degToRad(getDirection1()));
        }
        if (fromStart) {
            px = x1 + distance * ux;
            py = y1 + distance * uy;
        } else {
            px = x2 - distance * ux;
            py = y2 - distance * uy;
        }
    } else if (isCircular()) {
        // A circle without radius has no point at a distance along it.
        if (!(cr > 0))
            return;
        // Arc length to angle: delta = distance / (2 pi r) * 360.
        const double delta = double(distance) / (2.0 * double(VPiFloat) * cr) * 360.0;
        const bool reversed = hasFlags(REVERSED);
        double angle;
        if (fromStart)
            angle = reversed ? a1 - delta : a1 + delta;
        else
            angle = reversed ? a2 + delta : a2 - delta;
        if (!std::isfinite(angle))
            return;
        const VPointD p = pointOnCircle(cx, cy, cr, std::fmod(angle, 360.0));
        px = p.x;
        py = p.y;
    } else {
        return;
    }
    putPoint(x, y, px, py);
}

bool VElement::footOfPerpendicular(double px, double py, double *fx, double *fy) const
{
    // Projection on the line: F = P1 + t (P2 - P1) with t = (P - P1).(P2 - P1) / |P2 - P1|^2.
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    const double lengthSquared = dx * dx + dy * dy;
    if (!(lengthSquared > 0) || !std::isfinite(lengthSquared))
        return false;
    const double t = ((px - x1) * dx + (py - y1) * dy) / lengthSquared;
    if (fx)
        *fx = x1 + t * dx;
    if (fy)
        *fy = y1 + t * dy;
    return true;
}

void VElement::getNearestPointOnElement(float *x, float *y, float px, float py) const
{
    put(x, VNoValue);
    put(y, VNoValue);
    switch (type) {
    case POINT:
        putPoint(x, y, x1, y1);
        break;
    case LINE: {
        if (isEndpointAt(true, px, py)) {
            putPoint(x, y, x1, y1);
            break;
        }
        if (isEndpointAt(false, px, py)) {
            putPoint(x, y, x2, y2);
            break;
        }
        double fx, fy;
        if (footOfPerpendicular(px, py, &fx, &fy))
            putPoint(x, y, fx, fy);
        else
            putPoint(x, y, x1, y1); // a line of no length is its point
        break;
    }
    case ARC:
    case CIRCLE: {
        // On the full circle, along the ray from the centre through P.
        const double dx = double(px) - cx;
        const double dy = double(py) - cy;
        const double d = std::hypot(dx, dy);
        if (d > 0)
            putPoint(x, y, cx + cr * dx / d, cy + cr * dy / d);
        else
            putPoint(x, y, cx, double(cy) + cr); // from the centre every way is equal: 90
        break;
    }
    default:
        break;
    }
}

float VElement::getDirection1() const
{
    switch (type) {
    case LINE:
    case RAPID:
        return getAngle(x1, y1, x2, y2);
    case ARC:
    case CIRCLE:
        // The tangent at a1: a quarter turn on from the radius, against it when clockwise.
        return correctAngle(hasFlags(REVERSED) ? a1 - 90.0f : a1 + 90.0f);
    default:
        return 0.0f;
    }
}

float VElement::getDirection2() const
{
    switch (type) {
    case LINE:
    case RAPID:
        return getAngle(x2, y2, x1, y1);
    case ARC:
    case CIRCLE:
        // Back into the element from a2: the reverse of the tangent of travel there.
        return correctAngle(hasFlags(REVERSED) ? a2 + 90.0f : a2 - 90.0f);
    default:
        return 0.0f;
    }
}

float VElement::getMiddleDirection() const
{
    switch (type) {
    case LINE:
    case RAPID:
        return getDirection1();
    case ARC:
    case CIRCLE: {
        const double half = getAngleLength() / 2.0;
        const double direction
            = hasFlags(REVERSED) ? getDirection1() - half : getDirection1() + half;
        return correctAngle(float(direction));
    }
    default:
        return 0.0f;
    }
}

float VElement::getAngleToPoint(float px, float py, bool atStart) const
{
    if (type != LINE)
        return 0.0f;
    double angle = atStart ? double(getAngle(x1, y1, px, py)) - getDirection1()
                           : double(getAngle(x2, y2, px, py)) - getDirection2();
    if (angle > 180.0)
        angle -= 360.0;
    else if (angle < -180.0)
        angle += 360.0;
    return float(angle);
}

float VElement::getDistanceToPoint(float px, float py, bool unbounded) const
{
    switch (type) {
    case POINT:
        return getDistanceToPointPoint(px, py);
    case LINE:
        return getDistanceToPointLine(px, py, unbounded);
    case ARC:
        return getDistanceToPointArc(px, py, unbounded);
    case CIRCLE:
        return getDistanceToPointCircle(px, py);
    case TEXT:
        return getDistanceToPointText(px, py);
    default:
        return VNoValue;
    }
}

float VElement::getDistanceToPointPoint(float px, float py) const
{
    if (type != POINT)
        return VNoValue;
    return getDistance(x1, y1, px, py);
}

float VElement::getDistanceToPointLine(float px, float py, bool unbounded) const
{
    if (isEndpointAt(true, px, py) || isEndpointAt(false, px, py))
        return 0.0f;
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    const double lengthSquared = dx * dx + dy * dy;
    if (!(lengthSquared > 0))
        return getDistance(x1, y1, px, py); // a line of no length is its point
    const double vx = double(px) - x1;
    const double vy = double(py) - y1;
    if (!unbounded) {
        // The foot lies on the segment when 0 <= (P - P1).(P2 - P1) <= |P2 - P1|^2.
        const double along = vx * dx + vy * dy;
        if (along < 0 || along > lengthSquared)
            return VNoValue;
    }
    // Height of the parallelogram over the segment: |(P2 - P1) x (P - P1)| / |P2 - P1|.
    return toFloat(std::fabs(dx * vy - dy * vx) / std::sqrt(lengthSquared));
}

float VElement::getDistanceToPointArc(float px, float py, bool unbounded) const
{
    if (!unbounded) {
        // Only where P is seen from the centre within the arc's span.
        const float angle = getAngle(cx, cy, px, py);
        const bool within
            = hasFlags(REVERSED) ? isAngleBetween(angle, a2, a1) : isAngleBetween(angle, a1, a2);
        if (!within)
            return VNoValue;
    }
    return getDistanceToPointCircle(px, py);
}

float VElement::getDistanceToPointCircle(float px, float py) const
{
    // Radial distance from the circle: | |P - C| - r |.
    return toFloat(std::fabs(std::hypot(double(px) - cx, double(py) - cy) - cr));
}

float VElement::getDistanceToPointText(float px, float py) const
{
    const VGraphic *view = graphic ? graphic->view() : nullptr;
    if (type != TEXT || !view)
        return VNoValue;
    if (!(left < px && px < right && bottom < py && py < top))
        return VNoValue;
    if (!(view->zoom > 0))
        return 0.0f;
    return toFloat(15.0 / view->zoom);
}

bool VElement::isEndpointAt(bool atStart, float x, float y) const
{
    if (atStart)
        return compFloat(x1, x, VTolerance) && compFloat(y1, y, VTolerance);
    return compFloat(x2, x, VTolerance) && compFloat(y2, y, VTolerance);
}

bool VElement::isNearEndpoint(float x, float y, float tolerance) const
{
    if (getDistanceToPoint(x, y, false) < tolerance)
        return true;
    if (getDistance(x1, y1, x, y) < tolerance)
        return true;
    // The second point of a TEXT holds its spacing and height, not a place.
    return type != TEXT && getDistance(x2, y2, x, y) < tolerance;
}

bool VElement::getSideOfPoint(float px, float py, float qx, float qy) const
{
    switch (type) {
    case LINE: {
        // Q -> P against the line's direction means P comes first.
        double d = std::fabs(double(getDirection1()) - getAngle(qx, qy, px, py));
        if (d > 180.0)
            d = 360.0 - d;
        return d >= 90.0;
    }
    case ARC:
    case CIRCLE: {
        const bool counterClockwise
            = getAngleDiff(getAngle(cx, cy, px, py), getAngle(cx, cy, qx, qy)) <= 180.0f;
        return hasFlags(REVERSED) ? !counterClockwise : counterClockwise;
    }
    default:
        return false;
    }
}
