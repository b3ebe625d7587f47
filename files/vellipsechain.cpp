#include "files/vellipsechain.h"

#include "core/vdrawing.h"
#include "core/vini.h"

#include <cmath>

namespace {

// Compared as the elements will store them: two values that round to one float are one point.
bool storedSamePoint(const VPointD &a, const VPointD &b)
{
    return samePoint(float(a.x), float(a.y), float(b.x), float(b.y), VTolerance);
}

} // namespace

int VEllipseChain::add(VDrawing *drawing, const std::function<VPointD(double)> &pointAt,
                       double startDeg, double spanDeg, int layer, bool stamp)
{
    double step = double(VIni::instance()->dxfEllipseSegmentAngle);
    if (!(step >= MinStep))
        step = MinStep;
    const double endDeg = startDeg + spanDeg;
    int added = 0;
    VPointD previous = pointAt(startDeg);
    const int steps = int(std::ceil(spanDeg / step));
    for (int i = 1; i < steps; ++i) {
        const double t = startDeg + i * step;
        if (t > endDeg - VTolerance)
            break;
        const VPointD p = pointAt(t);
        if (!storedSamePoint(previous, p)) {
            if (drawing->addLine(previous.x, previous.y, p.x, p.y, layer, stamp) >= 0)
                ++added;
            previous = p;
        }
    }
    const VPointD last = pointAt(endDeg);
    if (!storedSamePoint(previous, last)
        && drawing->addLine(previous.x, previous.y, last.x, last.y, layer, stamp) >= 0)
        ++added;
    return added;
}
