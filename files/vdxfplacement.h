#ifndef VDXFPLACEMENT_H
#define VDXFPLACEMENT_H

#include "core/vmath.h"

class VDrawing;
class VElement;

// Where a block reference puts its block's elements: the block's base point to the insertion
// point, scaled in x and y (a negative scale mirrors), turned by the rotation. An array
// reference places every copy by its own column and row offset, turned but not scaled.
// Maps (x, y) to (a x + b y + e, c x + d y + f), in double.
class VDxfPlacement
{
public:
    struct Reference
    {
        VPointD insertion;
        double xScale = 1;
        double yScale = 1;
        double rotation = 0; // degrees, counter-clockwise
        VPointD base; // of the block
        VPointD cellOffset; // column and row offset of one copy of an array, unscaled
        // The reference's extrusion points down (-z): its plane is seen from below, x mirrored.
        bool seenFromBelow = false;
    };

    explicit VDxfPlacement(const Reference &reference);

    VPointD map(const VPointD &p) const;
    // Whether a circle of radius r stays one: its x and y scales give radii less than the
    // tolerance apart.
    bool keepsCircle(double r) const;
    bool mirrors() const { return m_a * m_d - m_b * m_c < 0; }

    // Adds the element as the placement puts it to the drawing, on the given layer. A circle
    // or arc that stops being circular becomes an ellipse chain. Returns the number of
    // elements added.
    int copy(const VElement &element, VDrawing *to, int layer, bool stamp) const;

private:
    // The direction (degrees) that the direction at angle degrees takes.
    double mapAngle(double degrees) const;

    double m_a = 1, m_b = 0, m_c = 0, m_d = 1, m_e = 0, m_f = 0;
    double m_xScale = 1;
    double m_yScale = 1;
};

#endif // VDXFPLACEMENT_H
