#include "core/velement.h"
#include "core/vrefusedchanges.h"
#include "core/vgraphic.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

void VElement::turn()
{
    if (type == TEXT)
        return;
    std::swap(x1, x2);
    std::swap(y1, y2);
    // Contour entry and exit marks swap roles; an element that is both stays both.
    const quint32 contourMarks = flags & (CONTBEG | CONTEND);
    if (contourMarks == CONTBEG || contourMarks == CONTEND)
        flags ^= CONTBEG | CONTEND;
    // The tool offset keeps its side of the material, which is the other side of the new
    // direction.
    if (flags & TOOLOFFL) {
        flags &= ~TOOLOFFL;
        flags |= TOOLOFFR;
    } else if (flags & TOOLOFFR) {
        flags &= ~TOOLOFFR;
        flags |= TOOLOFFL;
    }
    if (isCircular()) {
        std::swap(a1, a2);
        flags ^= REVERSED;
    }
}

void VElement::forceDirection(bool counterClockwise)
{
    if (!isCircular())
        return;
    if (hasAnyFlag(REVERSED) == counterClockwise)
        turn();
}

void VElement::move(double dx, double dy, bool recalc)
{
    if (!allFinite({ dx, dy }))
        return;
    const VElement before(*this);
    const auto shift = [&](float &x, float &y) {
        x = float(double(x) + dx);
        y = float(double(y) + dy);
    };
    switch (type) {
    case POINT:
    case LINE:
    case RECT:
    case RAPID:
        shift(x1, y1);
        shift(x2, y2);
        break;
    case ARC:
    case CIRCLE:
        shift(cx, cy);
        shift(x1, y1);
        shift(x2, y2);
        break;
    case TEXT:
        shift(x1, y1);
        break;
    default:
        return;
    }
    finishChange(before, recalc);
}

void VElement::rotate(double angle, float ox, float oy, bool recalc)
{
    // Kept in double: a negative angle made positive as a float loses up to 1.5e-5 degrees.
    angle = correctAngleExact(angle);
    if (withinTolerance(angle, 0.0) || !allFinite({ ox, oy }))
        return;
    const VElement before(*this);
    switch (type) {
    case POINT:
    case LINE:
    case RAPID:
    case RECT:
        // A rectangle keeps axis-parallel sides, so turning both corners is exact for quarter
        // turns and keeps its extent close otherwise.
        rotatePoint(ox, oy, x1, y1, angle);
        rotatePoint(ox, oy, x2, y2, angle);
        break;
    case ARC:
    case CIRCLE:
        // The end points turn as points, exactly as the ends of the elements joined to them
        // do; recomputing them from float angles would open the joints of large arcs.
        rotatePoint(ox, oy, cx, cy, angle);
        rotatePoint(ox, oy, x1, y1, angle);
        rotatePoint(ox, oy, x2, y2, angle);
        a1 = correctAngle(a1 + angle);
        a2 = correctAngle(a2 + angle);
        break;
    case TEXT:
        rotatePoint(ox, oy, x1, y1, angle);
        a1 = correctAngle(a1 + angle);
        break;
    default:
        return;
    }
    finishChange(before, recalc);
}

void VElement::scale(float factor, float ox, float oy, bool recalc)
{
    if (!allFinite({ factor, ox, oy }))
        return;
    const VElement before(*this);
    const auto scalePoint = [&](float &x, float &y) {
        x = float(ox + (double(x) - ox) * factor);
        y = float(oy + (double(y) - oy) * factor);
    };
    // Sizes stay positive; a negative factor is a half turn about the centre on top, which
    // turns arc angles and text angles by 180.
    const double size = std::fabs(double(factor));
    switch (type) {
    case POINT:
    case LINE:
    case RECT:
    case RAPID:
        scalePoint(x1, y1);
        scalePoint(x2, y2);
        break;
    case ARC:
    case CIRCLE:
        scalePoint(cx, cy);
        scalePoint(x1, y1);
        scalePoint(x2, y2);
        cr = float(cr * size);
        if (factor < 0) {
            a1 = correctAngle(a1 + 180.0f);
            a2 = correctAngle(a2 + 180.0f);
        }
        break;
    case TEXT:
        scalePoint(x1, y1);
        x2 = float(x2 * size);
        y2 = float(y2 * size);
        cx = float(cx * size);
        cy = float(cy * size);
        cr = float(cr * size);
        if (factor < 0)
            a1 = correctAngle(a1 + 180.0f);
        break;
    default:
        return;
    }
    finishChange(before, recalc);
}

void VElement::mirror(float ax1, float ay1, float ax2, float ay2, bool recalc)
{
    if (!allFinite({ ax1, ay1, ax2, ay2 }))
        return;
    const VElement before(*this);
    switch (type) {
    case POINT:
    case LINE:
    case RECT:
    case RAPID:
        mirrorPoint(ax1, ay1, ax2, ay2, x1, y1);
        mirrorPoint(ax1, ay1, ax2, ay2, x2, y2);
        break;
    case ARC:
    case CIRCLE:
        flags ^= REVERSED;
        mirrorPoint(ax1, ay1, ax2, ay2, x1, y1);
        mirrorPoint(ax1, ay1, ax2, ay2, x2, y2);
        mirrorPoint(ax1, ay1, ax2, ay2, cx, cy);
        calculateAngles();
        break;
    case TEXT:
        flags ^= REVERSED;
        mirrorPoint(ax1, ay1, ax2, ay2, x1, y1);
        break;
    default:
        return;
    }
    finishChange(before, recalc);
}

void VElement::moveStartPoint(double dx, double dy, bool recalc)
{
    moveCorner(x1, y1, dx, dy, recalc);
}

void VElement::moveEndPoint(double dx, double dy, bool recalc)
{
    moveCorner(x2, y2, dx, dy, recalc);
}

void VElement::moveCorner(float &x, float &y, double dx, double dy, bool recalc)
{
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return;
    if (type != POINT && type != LINE && type != RECT && type != RAPID)
        return;
    const VElement before(*this);
    // The displacement in double, the sum rounded once.
    x = float(double(x) + dx);
    y = float(double(y) + dy);
    finishChange(before, recalc);
}

void VElement::trimTo(bool atEnd, float x, float y, float ex, float ey, float keepAngle)
{
    if (!allFinite({ x, y }))
        return;
    switch (type) {
    case LINE:
    case ARC:
        if (atEnd) {
            x2 = x;
            y2 = y;
        } else {
            x1 = x;
            y1 = y;
        }
        if (type == ARC)
            calculateAngles(); // the radius stays; only the angles follow the new point
        break;
    case CIRCLE:
        if (!allFinite({ ex, ey }))
            return;
        type = ARC;
        x1 = x;
        y1 = y;
        x2 = ex;
        y2 = ey;
        calculateAngles();
        // The kept part is the one that holds keepAngle.
        setFlags(REVERSED, !isAngleBetween(keepAngle, a1, a2));
        break;
    default:
        return;
    }
    // Intersection filters and picking read the box, so it follows the new end at once.
    recalculateBorders();
}

void VElement::calculateEndpoints()
{
    if (!isCircular())
        return;
    x1 = float(cx + cr * std::cos(degToRad(a1)));
    y1 = float(cy + cr * std::sin(degToRad(a1)));
    x2 = float(cx + cr * std::cos(degToRad(a2)));
    y2 = float(cy + cr * std::sin(degToRad(a2)));
}

void VElement::calculateAngles()
{
    if (!isCircular())
        return;
    a1 = getAngle(cx, cy, x1, y1);
    a2 = getAngle(cx, cy, x2, y2);
}

namespace {

// Whether the counter-clockwise way from `from` to `to` passes the axis direction `axis`
// strictly inside (the endpoints already bound the box).
bool passesAxis(float from, float to, float axis)
{
    return (from < axis && to > axis) || (to < from && to > axis) || (to < from && from < axis);
}

} // namespace

void VElement::recalculateBorders()
{
    switch (type) {
    case POINT:
        left = right = x1;
        top = bottom = y1;
        break;
    case LINE:
    case ARC:
    case RECT:
    case RAPID:
        left = std::min(x1, x2);
        right = std::max(x1, x2);
        top = std::max(y1, y2);
        bottom = std::min(y1, y2);
        if (type == ARC) {
            // A clockwise arc covers the counter-clockwise way from a2 to a1.
            const float from = hasAnyFlag(REVERSED) ? a2 : a1;
            const float to = hasAnyFlag(REVERSED) ? a1 : a2;
            if (passesAxis(from, to, 180.0f))
                left = std::min(left, cx - cr);
            if (to < from)
                right = std::max(right, cx + cr); // the way wraps through 0
            if (passesAxis(from, to, 270.0f))
                bottom = std::min(bottom, cy - cr);
            if (passesAxis(from, to, 90.0f))
                top = std::max(top, cy + cr);
        }
        break;
    case CIRCLE:
        left = cx - cr;
        top = cy + cr;
        right = cx + cr;
        bottom = cy - cr;
        break;
    case TEXT:
        recalculateTextBorders();
        break;
    default:
        break;
    }
}

void VElement::recalculateTextBorders()
{
    // A text's box is the extent of its strokes as the owning drawing lays them out with its
    // stroke fonts. A text without any stroke (blanks only, letters the font lacks, no
    // drawing to lay it out) keeps a point box at its position, never the inverted start box,
    // which every tag window would select.
    if (type != TEXT)
        return;
    constexpr float Empty = std::numeric_limits<float>::infinity();
    float l = Empty, t = -Empty, r = -Empty, b = Empty;
    if (graphic)
        graphic->textToElements(this, false, false, nullptr, true, &l, &t, &r, &b);
    if (l > r || b > t) {
        l = r = x1;
        b = t = y1;
    }
    left = l;
    top = t;
    right = r;
    bottom = b;
}

void VElement::getBorders(float *outLeft, float *outBottom, float *outRight, float *outTop) const
{
    if (outLeft)
        *outLeft = left;
    if (outBottom)
        *outBottom = bottom;
    if (outRight)
        *outRight = right;
    if (outTop)
        *outTop = top;
}

bool VElement::isOnScreen() const
{
    const VGraphic *view = graphic ? graphic->view() : nullptr;
    if (!view)
        return false;
    // Screen y grows downwards: the bottom of the box has the largest screen y.
    return view->realToScreenX(right) >= 0 && view->realToScreenY(bottom) >= 0
        && view->realToScreenX(left) <= view->width()
        && view->realToScreenY(top) <= view->height();
}

namespace {

// Changes refused so far on this thread; the edits compare it around a transform.
thread_local int t_refusedChanges = 0;

} // namespace

int refusedElementChanges()
{
    return t_refusedChanges;
}

void VElement::finishChange(const VElement &before, bool recalc)
{
    if (recalc)
        recalculateBorders();
    // A result that floats cannot hold never reaches the drawing.
    if (!isFinite()) {
        *this = before;
        ++t_refusedChanges;
    }
}
