#ifndef VDXFPLACEMENT_H
#define VDXFPLACEMENT_H

#include "core/vmath.h"

class VDrawing;
class VElement;
namespace VDxfText {
struct Groups;
}

// The object coordinates of a 2-D entity (ARC, CIRCLE, LWPOLYLINE, 2-D POLYLINE, TEXT) in the
// drawing. An extrusion pointing down (group 230 negative, what a sketch mirrored in 3-D
// exports) puts the entity's plane seen from below: x is mirrored, arcs and bulges turn the
// other way. Any other extrusion places the entity as it stands.
class VDxfBelow
{
public:
    VDxfBelow() = default;
    explicit VDxfBelow(double extrusionZ)
        : m_mirrors(extrusionZ < 0)
    {
    }

    bool mirrors() const { return m_mirrors; }
    VPointD point(const VPointD &p) const { return m_mirrors ? VPointD { -p.x, p.y } : p; }
    // The start angle (degrees) of the counter-clockwise arc that an arc from start over
    // span degrees becomes.
    double arcStart(double start, double span) const
    {
        return m_mirrors ? 180.0 - start - span : start;
    }
    double bulge(double b) const { return m_mirrors ? -b : b; }
    // A mirrored text reads backwards along the mirrored baseline. It is placed as the text
    // that reads forward over the same place: the angle negated, the baseline's ends (and
    // so left and right alignment) swapped.
    void placeText(VDxfText::Groups &groups) const;

private:
    bool m_mirrors = false;
};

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
