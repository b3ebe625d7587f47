#ifndef VELLIPSECHAIN_H
#define VELLIPSECHAIN_H

#include "core/vmath.h"

#include <functional>

class VDrawing;

// An ellipse (or a circle that a scale made one) drawn as a chain of lines, as the DXF reader
// draws every ellipse: one line per step of the ellipse segment angle setting, the chain
// always ending at the end point itself.
class VEllipseChain
{
public:
    // Smallest step in degrees.
    static constexpr double MinStep = 0.01;

    // Adds the lines through pointAt (the point at a parameter in degrees) from startDeg
    // counter-clockwise over spanDeg (0 to 360). Returns the number of lines added.
    static int add(VDrawing *drawing, const std::function<VPointD(double)> &pointAt,
                   double startDeg, double spanDeg, int layer, bool stamp);
    // The same for a curve whose plane stands edge-on to the drawing: it is drawn as the one
    // line its points cover. Returns the number of lines added (0 or 1).
    static int addFlat(VDrawing *drawing, const std::function<VPointD(double)> &pointAt,
                       double startDeg, double spanDeg, int layer, bool stamp);
};

#endif // VELLIPSECHAIN_H
