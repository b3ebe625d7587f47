#ifndef VDXFFLATARC_H
#define VDXFFLATARC_H

#include "core/vmath.h"

// When an arc of a drawing file is too flat to be one. The reader draws such an arc as the
// line between its ends, and the writer writes it so.

// An arc whose span is no more than this (degrees) is the line between its ends. Its middle
// lies r (1 - cos(s / 2)) ~ r s^2 / 8 off its chord (s in radians), s / 8 of its length: at
// 0.001 degrees (s = 1.75e-5) two millionths of it.
inline constexpr double DxfFlatArcSpan = VTolerance;

// Whether an arc of the span (degrees, as arcFileSpan gives it) is too flat to be drawn as
// one; a span of one turn is a circle.
inline bool isFlatArcSpan(double span)
{
    return !withinTolerance(span, 360.0) && withinTolerance(span, 0.0, DxfFlatArcSpan);
}

#endif // VDXFFLATARC_H
