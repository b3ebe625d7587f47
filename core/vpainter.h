#ifndef VPAINTER_H
#define VPAINTER_H

#include <QPainter>

// The painter of the drawing view: a QPainter that also draws arcs as polylines whose step
// follows the radius in pixels. No fields of its own, so it is used like a QPainter.
class VPainter : public QPainter
{
public:
    VPainter() = default;
    explicit VPainter(QPaintDevice *device);

    // Screen units throughout: centre (cx, cy) and radius r in pixels, angles a1, a2 in
    // degrees counter-clockwise (screen y grows downwards), (x1, y1) and (x2, y2) the arc's
    // end points in pixels, where the polyline starts and ends exactly. With a2 at or just
    // after a1 the arc is a full turn. A radius up to half a pixel draws one point.
    void drawArc(float cx, float cy, float r, float a1, float a2, int x1, int y1, int x2, int y2,
                 bool reversed);
};

#endif // VPAINTER_H
