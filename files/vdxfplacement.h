#ifndef VDXFPLACEMENT_H
#define VDXFPLACEMENT_H

#include "core/vmath.h"

#include <vector>

class VDrawing;
class VElement;
namespace VDxfText {
struct Groups;
}

// The object coordinates of a DXF entity (group 210/220/230, its extrusion) by DXF's
// arbitrary-axis rule, seen on the drawing plane. An extrusion along +z is the drawing plane
// itself; one along -z (what a sketch mirrored in 3-D exports) puts the entity's plane seen
// from below, x mirrored; any other tilts the plane, which the drawing shows projected.
class VDxfOcs
{
public:
    enum Kind {
        Plain, // +z
        Below, // -z
        Tilted,
        Invalid // no direction: zero or not finite
    };

    VDxfOcs() = default;
    VDxfOcs(double x, double y, double z);

    Kind kind() const { return m_kind; }
    // The world x and y of the object point (x, y) at the elevation z.
    VPointD map(const VPointD &p, double z = 0) const;
    // The object's x and y axes and its normal seen on the drawing plane.
    const VPointD &xAxis() const { return m_xAxis; }
    const VPointD &yAxis() const { return m_yAxis; }
    const VPointD &normal() const { return m_normal; }
    // The normal's z: how much of the plane the projection keeps.
    double normalZ() const { return m_normalZ; }
    // The world z of the object's x and y axes.
    double xAxisZ() const { return m_xAxisZ; }
    double yAxisZ() const { return m_yAxisZ; }

private:
    Kind m_kind = Plain;
    VPointD m_xAxis { 1, 0 };
    VPointD m_yAxis { 0, 1 };
    VPointD m_normal { 0, 0 };
    double m_normalZ = 1;
    double m_xAxisZ = 0;
    double m_yAxisZ = 0;
};

// The heights (z in its block) of what an element of a block draws: a line runs from start to
// end, any other element lies level at start. A curve whose height varies otherwise (one in a
// plane tilted out of its block, a chain a tilted reference made) is not level.
struct VDxfHeight
{
    double start = 0;
    double end = 0;
    bool level = true;
};

// The object coordinates of a 2-D entity (ARC, CIRCLE, LWPOLYLINE, 2-D POLYLINE, TEXT) in the
// drawing plane, seen from above or from below: seen from below x is mirrored, arcs and
// bulges turn the other way.
class VDxfBelow
{
public:
    VDxfBelow() = default;
    explicit VDxfBelow(const VDxfOcs &ocs)
        : m_mirrors(ocs.kind() == VDxfOcs::Below)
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
// point, scaled in x, y and z (a negative scale mirrors), turned by the rotation, then from the
// reference's object coordinates onto the drawing plane. An array reference places every
// copy by its own column and row offset, turned but not scaled. The same map puts an entity
// of a tilted plane onto the drawing plane. Maps (x, y) at height z to
// (a x + b y + g z + e, c x + d y + h z + f) on the drawing and to the world height
// zx x + zy y + zz z + zt, in double: under a tilted reference the height of block content
// moves it on the drawing.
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
        VDxfOcs ocs; // of the reference
        double elevation = 0; // the insertion point's z
        double zScale = 1;
        double baseZ = 0; // of the block
    };

    explicit VDxfPlacement(const Reference &reference);
    // The object coordinates at the elevation onto the drawing plane.
    VDxfPlacement(const VDxfOcs &ocs, double elevation);

    // The point of the drawing plane, at height 0 or z.
    VPointD map(const VPointD &p) const;
    VPointD map(const VPointD &p, double z) const;
    // The world height of the point at height z.
    double height(const VPointD &p, double z) const;
    // Whether the height of a point moves it on the drawing (a tilted reference), and
    // whether every level shape stays level.
    bool liftsHeight() const;
    bool keepsLevel() const;
    // Whether the map can place an element at these heights: one that is not level only
    // where heights do not move anything.
    bool follows(const VDxfHeight &height) const { return height.level || !liftsHeight(); }
    // Whether a circle of radius r stays one: the map stretches it less than the tolerance.
    bool keepsCircle(double r) const;
    // Whether the map flattens a shape of size r to less than the tolerance across: its
    // plane stands edge-on to the drawing.
    bool flattens(double r) const;
    // Whether a text whose baseline runs at the angle (degrees) keeps its shape: its baseline
    // and its height stay square to one another.
    bool keepsText(double degrees) const;
    bool mirrors() const { return m_a * m_d - m_b * m_c < 0; }

    // Adds the element as the placement puts it to the drawing, on the given layer. A circle
    // or arc that stops being circular becomes an ellipse chain, one flattened a line over
    // its extent. A text is stretched along its baseline and its height as the map stretches
    // them (see keepsText). The element lies at the height (see follows); made, when given,
    // gets the height of each element added. Returns the number of elements added.
    int copy(const VElement &element, VDrawing *to, int layer, bool stamp,
             const VDxfHeight &at = VDxfHeight(), std::vector<VDxfHeight> *made = nullptr) const;

private:
    void setMap(double a, double b, double c, double d, double e, double f);
    // The same map for shapes level at height z: the height folded into the offset.
    VDxfPlacement atHeight(double z) const;
    // copy() of an element other than a line, at height 0.
    int copyLevel(const VElement &element, VDrawing *to, int layer, bool stamp) const;
    // Then onto the drawing plane from the object coordinates at the elevation.
    void project(const VDxfOcs &ocs, double elevation);
    // The direction (degrees) that the direction at angle degrees takes.
    double mapAngle(double degrees) const;
    // The image of the unit vector at the angle (degrees).
    VPointD mapDirection(double degrees) const;
    // The largest and smallest stretch of the map.
    double largestScale() const;
    double smallestScale() const;

    double m_a = 1, m_b = 0, m_c = 0, m_d = 1, m_e = 0, m_f = 0;
    double m_g = 0, m_h = 0;
    double m_zx = 0, m_zy = 0, m_zz = 1, m_zt = 0;
};

#endif // VDXFPLACEMENT_H
