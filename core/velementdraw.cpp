/*
 * Draws an element through its drawing's view, either whole (draw) or piece by piece with the
 * view's simulation delay (drawSimulated). Both map the end points to screen pixels and call
 * setStartPen before the type-specific drawing. setStartPen switches to a state pen and may draw
 * an open-start mark; setEndPen, called afterwards, may draw the open-end mark and brings back the
 * caller's pen, so the two must always run as a pair. The simulated paths report each changed
 * pixel area to the view with canvasChanged and wait after each piece.
 */
#include "core/velement.h"

#include "core/vgraphic.h"
#include "core/vpainter.h"

#include <QPen>
#include <QRect>
#include <algorithm>
#include <cmath>

namespace {

const QColor HighlightColor(192, 192, 192);
const QColor HighlightTaggedColor(220, 140, 140);
const QColor TaggedColor(255, 0, 0);
const QColor BrokenColor(0, 255, 0);
const QColor OpenEndColor(0, 128, 0);
const QColor RapidColor(0, 0, 255);

// The clamp keeps a far-off centre or huge radius from turning into an infinite float. NaN is
// tested first because std::clamp lets NaN through unchanged, so it would otherwise reach the
// painter.
float screenFloat(double value)
{
    return std::isnan(value)
        ? 0.0f
        : float(std::clamp(value, -VGraphic::ScreenLimit, VGraphic::ScreenLimit));
}

// The 4 x 4 pixel square at an open contour end.
void drawOpenMark(VPainter *painter, int sx, int sy)
{
    painter->setPen(OpenEndColor);
    painter->drawRect(sx - 2, sy - 2, 3, 3);
}

// QRect(QPoint, QPoint) includes both corner pixels, so a segment between two equal points still
// gives a 1 x 1 area.
QRect pixelArea(int x1, int y1, int x2, int y2)
{
    return QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                 QPoint(std::max(x1, x2), std::max(y1, y2)));
}

} // namespace

// The order gives highlight precedence over broken, and broken over tagged; broken is shown only
// when the view has ShowBroken. An element in none of these states leaves the pen untouched.
void VElement::setStartPen(VPainter *painter, int sx, int sy) const
{
    const VGraphic *view = graphic ? graphic->view() : nullptr;
    if (!view)
        return;
    if (view->highlighted == this) {
        painter->setPen(hasFlags(TAGGED) ? HighlightTaggedColor : HighlightColor);
    } else if (view->hasFlags(VGraphic::ShowBroken) && hasFlags(BROKEN)) {
        if (hasFlags(OPENBEG))
            drawOpenMark(painter, sx, sy);
        painter->setPen(BrokenColor);
    } else if (hasFlags(TAGGED)) {
        painter->setPen(TaggedColor);
    }
}

// The caller's pen comes back in every case where setStartPen changed it, and also after
// drawOpenMark, which itself switches to OpenEndColor.
void VElement::setEndPen(VPainter *painter, int sx, int sy, const QPen &callerPen) const
{
    const VGraphic *view = graphic ? graphic->view() : nullptr;
    if (!view)
        return;
    if (view->hasFlags(VGraphic::ShowBroken) && hasFlags(BROKEN)) {
        if (hasFlags(OPENEND))
            drawOpenMark(painter, sx, sy);
        painter->setPen(callerPen);
    } else if (view->highlighted == this || hasFlags(TAGGED)) {
        painter->setPen(callerPen);
    }
}

void VElement::draw(VPainter *painter, float dx, float dy, bool preview, bool noMarks) const
{
    VGraphic *view = graphic ? graphic->view() : nullptr;
    if (!painter || !view || !hasFlags(VISIBLE | ACTIVE))
        return;
    const VGraphic &g = *view;
    // The shift is added in double, so a preview offset is not first rounded into a float
    // coordinate.
    const int sx = g.realToScreenX(double(x1) + dx);
    const int sy = g.realToScreenY(double(y1) + dy);
    const int ex = g.realToScreenX(double(x2) + dx);
    const int ey = g.realToScreenY(double(y2) + dy);
    // Only an element in a state has a pen of its own; the others leave the pen alone.
    const bool statePens
        = !preview && !noMarks && (hasAnyFlag(TAGGED | BROKEN) || g.highlighted == this);
    // The pen is saved only when setStartPen will change it; otherwise the empty QPen is never
    // used.
    const QPen callerPen = statePens ? painter->pen() : QPen();
    if (statePens)
        setStartPen(painter, sx, sy);

    switch (type) {
    case POINT:
        painter->drawLine(sx, sy - 2, sx, sy + 2);
        painter->drawLine(sx - 2, sy, sx + 2, sy);
        break;
    case LINE:
        painter->drawLine(sx, sy, ex, ey);
        break;
    case ARC:
    case CIRCLE:
        // Centre and radius go in as clamped float pixels, together with the angles, the mapped
        // end pixels and the direction.
        painter->drawArc(screenFloat(g.realToScreenXf(double(cx) + dx)),
                         screenFloat(g.realToScreenYf(double(cy) + dy)),
                         screenFloat(g.realToScreenLength(cr)), a1, a2, sx, sy, ex, ey,
                         hasFlags(REVERSED));
        break;
    case TEXT:
        if (!preview && !text.isEmpty())
            view->drawTextLayout(this, painter);
        break;
    case RECT: {
        // The outline through both corners, whichever way the rectangle was drawn.
        const QPoint corners[] = { { sx, sy }, { ex, sy }, { ex, ey }, { sx, ey }, { sx, sy } };
        painter->drawPolyline(corners, 5);
        break;
    }
    case RAPID:
        if (preview)
            break;
        if (!noMarks) {
            // The pen is saved and restored so that the elements drawn after this one keep the
            // caller's pen.
            const QPen pen = painter->pen();
            painter->setPen(RapidColor);
            painter->drawLine(sx, sy, ex, ey);
            painter->setPen(pen);
        } else {
            // Erasing and XOR previews keep the caller's pen, so a white pen really erases.
            painter->drawLine(sx, sy, ex, ey);
        }
        break;
    default:
        break;
    }

    if (statePens)
        setEndPen(painter, ex, ey, callerPen);
}

void VElement::drawSimulated(VPainter *painter) const
{
    VGraphic *g = graphic ? graphic->view() : nullptr;
    if (!painter || !g || !hasFlags(VISIBLE | ACTIVE))
        return;
    const int sx = g->realToScreenX(x1);
    const int sy = g->realToScreenY(y1);
    // Unlike draw, the pen is always saved and setStartPen always called; for an element in no
    // state, both pen calls change nothing.
    const QPen callerPen = painter->pen();
    setStartPen(painter, sx, sy);

    switch (type) {
    case POINT:
        painter->drawLine(sx, sy - 2, sx, sy + 2);
        painter->drawLine(sx - 2, sy, sx + 2, sy);
        g->canvasChanged(QRect(sx - 2, sy - 2, 5, 5));
        g->simulationDelay();
        break;
    case LINE:
        drawSimulatedLine(painter);
        break;
    case ARC:
    case CIRCLE:
        drawSimulatedArc(painter);
        break;
    case TEXT:
        if (!text.isEmpty()) {
            g->drawTextLayout(this, painter);
            // A text appears at once, not paced; its whole screen area is reported.
            g->canvasChanged(g->screenArea(this));
        }
        break;
    case RAPID: {
        const QPen pen = painter->pen();
        painter->setPen(RapidColor);
        drawSimulatedLine(painter);
        painter->setPen(pen);
        break;
    }
    default:
        break;
    }

    setEndPen(painter, g->realToScreenX(x2), g->realToScreenY(y2), callerPen);
}

void VElement::drawSimulatedLine(VPainter *painter) const
{
    VGraphic *g = graphic->view(); // drawSimulated made sure there is one
    const int sx = g->realToScreenX(x1);
    const int sy = g->realToScreenY(y1);
    const int ex = g->realToScreenX(x2);
    const int ey = g->realToScreenY(y2);

    // The walking axis moves one pixel per step, the other follows the direction of travel.
    const double direction = getDirection1();
    bool alongX;
    double stepX;
    double stepY;
    // The four axis directions are caught first, so tan is never evaluated at 90 or 270 degrees.
    // Example: at 30 degrees with ex > sx, stepX = 1 and stepY = -tan 30 = -0.577.
    if (withinTolerance(direction, 0.0)) {
        alongX = true, stepX = 1.0, stepY = 0.0;
    } else if (withinTolerance(direction, 90.0)) {
        alongX = false, stepX = 0.0, stepY = -1.0;
    } else if (withinTolerance(direction, 180.0)) {
        alongX = true, stepX = -1.0, stepY = 0.0;
    } else if (withinTolerance(direction, 270.0)) {
        alongX = false, stepX = 0.0, stepY = 1.0;
    } else if (std::abs(qint64(ex) - sx) > std::abs(qint64(ey) - sy)) {
        alongX = true;
        stepX = ex >= sx ? 1.0 : -1.0;
        stepY = -std::tan(degToRad(direction)) * stepX;
    } else {
        alongX = false;
        stepY = ey >= sy ? 1.0 : -1.0;
        stepX = -stepY / std::tan(degToRad(direction));
    }

    // Pixels 0..count, counted with an integer and clipped to the widget: a line that runs
    // far off the screen costs no more than the pixels inside.
    const qint64 count = alongX ? std::abs(qint64(ex) - sx) : std::abs(qint64(ey) - sy);
    double first = 0.0;
    double last = double(count);
    // Solves -1 < start + i * step < size for i. floor and ceil widen the range by up to one step;
    // isInside in the loop makes the exact test. Example: sx = -100, stepX = 1, width 800 gives
    // first = 99. A constant coordinate that lies outside empties the range by setting last to -1.
    auto clip = [&first, &last](double start, double step, int size) {
        // Keep the steps i at which start + i * step can lie in 0 < value < size.
        if (step == 0.0) {
            if (start <= -1.0 || start >= size)
                last = -1.0;
            return;
        }
        double a = (-1.0 - start) / step;
        double b = (size - start) / step;
        if (a > b)
            std::swap(a, b);
        first = std::max(first, std::floor(a));
        last = std::min(last, std::ceil(b));
    };
    clip(sx, stepX, g->width());
    clip(sy, stepY, g->height());

    // When clipping leaves first above last, no pixel is drawn.
    for (qint64 i = qint64(first); i <= qint64(last); ++i) {
        const int px = int(sx + double(i) * stepX);
        const int py = int(sy + double(i) * stepY);
        if (!g->isInside(px, py))
            continue;
        painter->drawPoint(px, py);
        g->canvasChanged(QRect(px, py, 1, 1));
        g->simulationDelay();
    }
}

void VElement::drawSimulatedArc(VPainter *painter) const
{
    VGraphic *g = graphic->view(); // drawSimulated made sure there is one
    const int sx = g->realToScreenX(x1);
    const int sy = g->realToScreenY(y1);
    const double pixels = double(cr) * g->zoom;
    // A radius of 1.4 pixels or less, or NaN (the negated test catches it), becomes a single pixel
    // at the start point.
    if (!(pixels > 1.4)) {
        painter->drawPoint(sx, sy);
        g->canvasChanged(QRect(sx, sy, 1, 1));
        return;
    }
    // About one pixel per piece, never finer than 0.01 radians.
    constexpr double MinStep = 0.01;
    // asin(1 / pixels) is the angle that moves about one pixel along the circle. At a radius of
    // 100 pixels it is about 0.01; at 1000 pixels it is 0.001, raised to MinStep.
    const double step = std::max(1.0 / pixels > 1.0 ? MinStep : std::asin(1.0 / pixels), MinStep);
    const VArcSweep sweep = arcSweep(a1, a2, hasFlags(REVERSED));
    const double span = sweep.span;
    // The cap of 4 pi / MinStep pieces bounds the loop. floor leaves the remainder of the sweep to
    // the closing line below.
    const int pieces = span > 0.0 ? int(std::min(std::floor(span / step), 4.0 * VPi / MinStep)) : 0;

    QPoint current(sx, sy);
    // The first piece is tested against the origin of the screen, as the walk always was.
    bool previousInside = g->isInside(0, 0);
    for (int i = 1; i <= pieces; ++i) {
        const double t = sweep.at(i * step);
        const QPoint next(g->realToScreenX(cx + double(cr) * std::cos(t)),
                          g->realToScreenY(cy + double(cr) * std::sin(t)));
        const bool inside = g->isInside(next.x(), next.y());
        // A piece with either end inside is drawn, so pieces that cross the border appear. Pieces
        // wholly outside are skipped, but current still advances.
        if (inside || previousInside) {
            painter->drawLine(current, next);
            g->canvasChanged(pixelArea(current.x(), current.y(), next.x(), next.y()));
            g->simulationDelay();
        }
        current = next;
        previousInside = inside;
    }
    const int ex = g->realToScreenX(x2);
    const int ey = g->realToScreenY(y2);
    // The closing line covers the part of the sweep shorter than one step and ends exactly on the
    // stored end point; it is drawn without a delay.
    painter->drawLine(current.x(), current.y(), ex, ey);
    g->canvasChanged(pixelArea(current.x(), current.y(), ex, ey));
}
