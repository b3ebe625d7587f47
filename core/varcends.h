#ifndef VARCENDS_H
#define VARCENDS_H

#include "core/vmath.h"

#include <cmath>

// How an arc kept as centre, radius and two angles (as drawing files keep it) gets its end
// points back. The reader, the elements and the transforms share these, so that all of them
// derive the very same floats.

// The point at angle degrees on the circle about (cx, cy) of radius r, in double. An arc
// given in double gets its ends as these points rounded once to float.
inline VPointD pointOnCircle(double cx, double cy, double r, double angle)
{
    const double a = degToRad(angle);
    return VPointD { cx + r * std::cos(a), cy + r * std::sin(a) };
}

// The counter-clockwise span from the start angle to the end angle of an arc as files give
// it, in double: a span of one turn stays one turn (0 to 360 is a common way to write a
// circle), any other is taken modulo one turn into [0, 360), so -10 to 370 is 20 degrees
// and 90 to 89.9995 almost a whole turn. An arc read from a file ends at start + span.
inline double arcFileSpan(double start, double end)
{
    double span = end - start;
    if (withinTolerance(span, 360.0))
        return span;
    span = std::fmod(span, 360.0);
    return span < 0 ? span + 360.0 : span;
}

// Whether an arc of the radius and span (degrees, as arcFileSpan gives it) is a whole circle:
// it runs one turn or more, or its ends lie within VTolerance of each other. The ends lie the
// chord of the missing part apart, 2 r sin((360 - span) / 2). Only an arc past half a turn
// closes so: the ends of a nearly flat arc lie close as well (it is the line between them).
inline bool arcClosesCircle(double radius, double span)
{
    if (span >= 360.0)
        return true;
    return span > 180.0
        && 2.0 * std::fabs(radius) * std::sin(degToRad(360.0 - span) / 2.0) <= VTolerance;
}

#endif // VARCENDS_H
