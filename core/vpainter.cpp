#include "core/vpainter.h"

#include "core/vgraphic.h"
#include "core/vmath.h"

#include <QPoint>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace {

// Never finer than this step (radians): a full turn has at most 126 segments.
constexpr double MinArcStep = 0.05;
constexpr double MaxArcPoints = 2 * 2 * VPi / MinArcStep;

} // namespace

VPainter::VPainter(QPaintDevice *device)
    : QPainter(device)
{
}

void VPainter::drawArc(float cx, float cy, float r, float a1, float a2, int x1, int y1, int x2,
                       int y2, bool reversed)
{
    if (!(r > 0.5f)) {
        drawPoint(VGraphic::toScreenInt(cx), VGraphic::toScreenInt(cy));
        return;
    }
    // About two pixels per segment.
    double step = 2.0 / r > 1.0 ? 1.0 : std::asin(2.0 / r);
    step = std::max(step, MinArcStep);

    const VArcSweep sweep = arcSweep(a1, a2, reversed);
    // Counted, not stepped, so that no angle can make the loop run long: angles lie in
    // [0, 360), so a way is shorter than two turns.
    const double span = sweep.span;
    const int inner = span > 0.0 ? int(std::min(std::floor(span / step), MaxArcPoints)) : 0;

    QVarLengthArray<QPoint, 160> points;
    points.append(QPoint(x1, y1));
    for (int i = 1; i <= inner; ++i) {
        const double t = sweep.at(i * step);
        points.append(QPoint(VGraphic::toScreenInt(cx + r * std::cos(t)),
                             VGraphic::toScreenInt(cy - r * std::sin(t))));
    }
    points.append(QPoint(x2, y2));
    drawPolyline(points.constData(), int(points.size()));
}
