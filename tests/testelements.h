#ifndef TESTELEMENTS_H
#define TESTELEMENTS_H

#include "core/velement.h"

// Temporary elements on layer 1, for the geometry tests.
namespace TestElements {

inline VElement point(float x, float y)
{
    VElement e;
    e.setPoint(x, y, 1);
    return e;
}

inline VElement line(float x1, float y1, float x2, float y2)
{
    VElement e;
    e.setLine(x1, y1, x2, y2, 1);
    return e;
}

inline VElement rapid(float x1, float y1, float x2, float y2)
{
    VElement e;
    e.setRapid(x1, y1, x2, y2, 1);
    return e;
}

inline VElement rect(float x1, float y1, float x2, float y2)
{
    VElement e;
    e.setRect(x1, y1, x2, y2, 1);
    return e;
}

inline VElement arc(float cx, float cy, float r, float a1, float a2, bool reversed = false)
{
    VElement e;
    e.setArc(cx, cy, r, a1, a2, reversed, 1);
    return e;
}

// A full circle that starts and ends at a1.
inline VElement circle(float cx, float cy, float r, float a1 = 0, bool reversed = false)
{
    VElement e;
    e.setCircle(cx, cy, r, a1, a1, reversed, 1);
    return e;
}

} // namespace TestElements

#endif // TESTELEMENTS_H
