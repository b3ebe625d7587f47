/*
 * Draws an elliptic arc, given as a function from a parameter in degrees to a point, as lines
 * added to the drawing. add walks the parameter in steps of the configured segment angle, at least
 * MinStep, skips points that would store as the previous one and ends on the exact end point.
 * addFlat samples one point per degree and draws a single line between the two extreme samples.
 * Both count only the lines the drawing accepted, that is, where addLine returned 0 or more.
 */
#include "files/vellipsechain.h"

#include "core/vdrawing.h"
#include "core/vini.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Compared as the elements will store them: two values that round to one float are one point.
bool storedSamePoint(const VPointD &a, const VPointD &b)
{
    // Rounding to float first merges steps shorter than float precision instead of producing
    // zero-length lines.
    return samePoint(float(a.x), float(a.y), float(b.x), float(b.y), VTolerance);
}

} // namespace

int VEllipseChain::add(VDrawing *drawing, const std::function<VPointD(double)> &pointAt,
                       double startDeg, double spanDeg, int layer, bool stamp)
{
    double step = double(VIni::instance()->dxfEllipseSegmentAngle);
    // A setting below MinStep, or NaN (which fails every comparison), becomes MinStep.
    if (!(step >= MinStep))
        step = MinStep;
    const double endDeg = startDeg + spanDeg;
    int added = 0;
    VPointD previous = pointAt(startDeg);
    // Span 90 with step 7 gives 13 steps: points at 7 to 84, then a last line from 84 to 90.
    const int steps = int(std::ceil(spanDeg / step));
    for (int i = 1; i < steps; ++i) {
        const double t = startDeg + i * step;
        // A point within tolerance of the end is left out, so the last line is never a sliver.
        if (t > endDeg - VTolerance)
            break;
        const VPointD p = pointAt(t);
        if (!storedSamePoint(previous, p)) {
            if (drawing->addLine(previous.x, previous.y, p.x, p.y, layer, stamp) >= 0)
                ++added;
            // Previous moves on only for a kept point, even when addLine refuses the line.
            previous = p;
        }
    }
    const VPointD last = pointAt(endDeg);
    if (!storedSamePoint(previous, last)
        && drawing->addLine(previous.x, previous.y, last.x, last.y, layer, stamp) >= 0)
        ++added;
    return added;
}

int VEllipseChain::addFlat(VDrawing *drawing, const std::function<VPointD(double)> &pointAt,
                           double startDeg, double spanDeg, int layer, bool stamp)
{
    // Points a degree apart; the line runs between the two farthest apart: the one farthest
    // from any point, and the one farthest from that.
    const int steps = std::max(1, int(std::ceil(spanDeg)));
    std::vector<VPointD> points;
    points.reserve(size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        points.push_back(pointAt(startDeg + spanDeg * i / steps));
    const auto farthestFrom = [&points](const VPointD &p) {
        VPointD best = p;
        double distance = -1;
        for (const VPointD &q : points) {
            const double d = std::hypot(q.x - p.x, q.y - p.y);
            if (d > distance) {
                distance = d;
                best = q;
            }
        }
        return best;
    };
    // The sample farthest from the first lies at one end of the covered segment; the one farthest
    // from that lies at the other.
    const VPointD from = farthestFrom(points.front());
    const VPointD to = farthestFrom(from);
    if (storedSamePoint(from, to))
        return 0;
    return drawing->addLine(from.x, from.y, to.x, to.y, layer, stamp) >= 0 ? 1 : 0;
}
