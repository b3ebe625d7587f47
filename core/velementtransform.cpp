#include "core/velement.h"

#include "core/varcends.h"
#include "core/vgraphic.h"
#include "core/vrange.h"
#include "core/vrefusedchanges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// How far the six decimals a file keeps of centre, radius and angles can move an end read
// back: half a millionth each from the centre and the radius, and r times half a millionth
// of a degree (8.7e-9 r) from the angle.
double fileDecimalsReach(double radius)
{
    return 1.0e-6 + 1.0e-8 * radius;
}

// The half step round a float value, the smaller one below a power of two.
double halfStepAround(float value)
{
    return 0.5 * floatStepAt(std::nextafter(std::fabs(value), 0.0f));
}

// Whether a coordinate computed in double reads back as the float f: it rounds to f with the
// margin to spare. Where the half step is no larger than a few margins, the file's decimals
// and the float angles' own resolution (r * 5e-7 near 360 degrees) decide the last digits;
// a read-back lands far inside the tolerance whatever is done, and any value is taken there.
bool readsBackAs(double value, float f, double margin)
{
    const double halfStep = halfStepAround(f);
    if (halfStep <= 4.0 * margin)
        return true;
    return float(value) == f && std::fabs(value - double(f)) <= halfStep - margin;
}

// The direction from the centre to a point in degrees, in double, rounded once.
float angleFrom(double centreX, double centreY, float x, float y)
{
    return correctAngle(radToDeg(std::atan2(double(y) - centreY, double(x) - centreX)));
}

// A file keeps of an arc only centre, radius and angles, and the reader makes the ends
// float(c + r (cos a, sin a)) from them (setArc with doubles). A transform, though, rounds
// the ends, the centre, the radius and the angles each on its own, so these drift apart by
// a float step or two; far out (a step is 0.002 at 25 m) the ends read back then miss the
// lines that met them by more than the tolerance. The ends stay as they are, for the joined
// elements went the same way, and centre, radius and angles are chosen to give them back:
//   - for a float centre c the angles are the directions from c to the ends (atan2 in
//     double, rounded once) and the radius the mean of the distances d1, d2 to the ends;
//   - in double, the file's ends are then c + r (cos s, sin s) and the same at s + span
//     (arcFileSpan), with s the start the file gets (a2 for a clockwise arc); the radius
//     puts each (d1 - d2) / 2 off its end along the ray from c, the angle's float adds
//     r * 1e-7 at most across it;
//   - a choice is kept when each of those rounds to its stored end with a margin for the
//     decimals the file keeps, which needs |d1 - d2| within about a float step.
// Tried in order: the centre and radius as they are; the float centres up to two steps
// from it; the float centres round c*, the point of the ends' perpendicular bisector
// nearest the centre, which is as far from both ends in double. Rounding c* moves d1 - d2
// by less than |u1 - u2| times a step (u the unit rays), so one of its neighbours serves.
// On a short arc c* may lie some way along the chord from the old centre (the ends' drift
// times r / chord), but the arc between the ends moves by that shift times chord / 2r only,
// about the drift of the ends themselves. The candidate whose read-back lands nearest is
// kept when none is exact.
void fitArcToEnds(VElement &e)
{
    if (e.type != VElement::ARC)
        return;
    const bool reversed = e.hasAnyFlag(VElement::REVERSED);
    // How far the ends read back from this centre, radius and angles miss the stored ones;
    // 0 when each rounds to its float with the margin to spare.
    const auto readBackMiss = [&](double centreX, double centreY, double r, float b1, float b2) {
        const double start = reversed ? b2 : b1;
        const double end = reversed ? b1 : b2;
        const VPointD first = pointOnCircle(centreX, centreY, r, start);
        const VPointD last = pointOnCircle(centreX, centreY, r, start + arcFileSpan(start, end));
        const VPointD &p1 = reversed ? last : first;
        const VPointD &p2 = reversed ? first : last;
        const double margin = fileDecimalsReach(r);
        double miss = 0;
        const auto add = [&](double value, float f) {
            if (!readsBackAs(value, f, margin))
                miss = std::max(miss, std::fabs(value - double(f)) + halfStepAround(f));
        };
        add(p1.x, e.x1);
        add(p1.y, e.y1);
        add(p2.x, e.x2);
        add(p2.y, e.y2);
        return miss;
    };
    float bestX = e.cx, bestY = e.cy, bestR = e.cr;
    float best1 = angleFrom(e.cx, e.cy, e.x1, e.y1);
    float best2 = angleFrom(e.cx, e.cy, e.x2, e.y2);
    double bestMiss = readBackMiss(e.cx, e.cy, e.cr, best1, best2);
    // The float centres up to two steps from (x, y), the nearest first.
    const auto tryAround = [&](double x, double y) {
        const double stepX = floatStepAt(x);
        const double stepY = floatStepAt(y);
        constexpr int Reach = 2;
        for (int ring = 0; ring <= 2 * Reach && bestMiss > 0; ++ring) {
            for (int i = -Reach; i <= Reach && bestMiss > 0; ++i) {
                for (int j = -Reach; j <= Reach && bestMiss > 0; ++j) {
                    if (std::abs(i) + std::abs(j) != ring)
                        continue;
                    const float centreX = float(x + i * stepX);
                    const float centreY = float(y + j * stepY);
                    const double d1 = std::hypot(double(e.x1) - centreX, double(e.y1) - centreY);
                    const double d2 = std::hypot(double(e.x2) - centreX, double(e.y2) - centreY);
                    const float r = float((d1 + d2) / 2.0);
                    if (!(r > 0.0f))
                        continue;
                    const float b1 = angleFrom(centreX, centreY, e.x1, e.y1);
                    const float b2 = angleFrom(centreX, centreY, e.x2, e.y2);
                    const double miss = readBackMiss(centreX, centreY, r, b1, b2);
                    if (miss < bestMiss) {
                        bestMiss = miss;
                        bestX = centreX;
                        bestY = centreY;
                        bestR = r;
                        best1 = b1;
                        best2 = b2;
                    }
                }
            }
        }
    };
    if (bestMiss > 0)
        tryAround(e.cx, e.cy);
    if (bestMiss > 0) {
        // The centre moved onto the bisector: c* = c - ((c - m) . w / |w|^2) w with m the
        // middle of the ends and w = end - start.
        const double wx = double(e.x2) - e.x1;
        const double wy = double(e.y2) - e.y1;
        const double w2 = wx * wx + wy * wy;
        if (w2 > 0) {
            const double mx = (double(e.x1) + e.x2) / 2.0;
            const double my = (double(e.y1) + e.y2) / 2.0;
            const double along = ((e.cx - mx) * wx + (e.cy - my) * wy) / w2;
            tryAround(e.cx - along * wx, e.cy - along * wy);
        }
    }
    e.cx = bestX;
    e.cy = bestY;
    e.cr = bestR;
    e.a1 = best1;
    e.a2 = best2;
}

// A transform that leaves every point of an arc where it was (a move by nothing, a scale by
// 1, a turn too small for the floats) leaves the arc as it was, bit for bit: fitting it
// anew would take its angles from the rounded ends and turn them by up to a float step over
// the radius. Otherwise centre, radius and angles are fitted to the moved ends.
void fitArcUnlessInPlace(VElement &e, const VElement &before)
{
    if (e.x1 == before.x1 && e.y1 == before.y1 && e.x2 == before.x2 && e.y2 == before.y2
        && e.cx == before.cx && e.cy == before.cy && e.cr == before.cr
        && e.flags == before.flags) {
        e.a1 = before.a1;
        e.a2 = before.a2;
        return;
    }
    fitArcToEnds(e);
}

// Whether the counter-clockwise way from `from` to `to` passes the axis direction `axis`
// strictly inside (the endpoints already bound the box).
bool passesAxis(float from, float to, float axis)
{
    return (from < axis && to > axis) || (to < from && to > axis) || (to < from && from < axis);
}

} // namespace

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
    shift(dx, dy, recalc, true);
}

void VElement::moveWithBox(double dx, double dy)
{
    shiftWithBox(dx, dy, true);
}

void VElement::moveForDrawing(double dx, double dy)
{
    shiftWithBox(dx, dy, false);
}

void VElement::shiftWithBox(double dx, double dy, bool fitArc)
{
    const float oldX = x1;
    const float oldY = y1;
    shift(dx, dy, false, fitArc);
    // A refused or vanishing shift leaves the box where it was.
    if (x1 != oldX || y1 != oldY) {
        left = float(left + dx);
        right = float(right + dx);
        top = float(top + dy);
        bottom = float(bottom + dy);
    }
}

void VElement::shift(double dx, double dy, bool recalc, bool fitArc)
{
    if (!allFinite({ dx, dy }))
        return;
    const VElement before(*this);
    const auto shiftPoint = [&](float &x, float &y) {
        x = float(double(x) + dx);
        y = float(double(y) + dy);
    };
    switch (type) {
    case POINT:
    case LINE:
    case RECT:
    case RAPID:
        shiftPoint(x1, y1);
        shiftPoint(x2, y2);
        break;
    case ARC:
    case CIRCLE:
        shiftPoint(cx, cy);
        shiftPoint(x1, y1);
        shiftPoint(x2, y2);
        if (fitArc)
            fitArcUnlessInPlace(*this, before);
        break;
    case TEXT:
        shiftPoint(x1, y1);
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
        fitArcUnlessInPlace(*this, before);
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
        fitArcUnlessInPlace(*this, before);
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
        fitArcUnlessInPlace(*this, before);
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
    // A result that floats cannot hold, or that leaves the drawing's range, never reaches
    // the drawing.
    if (!isFinite() || !isWithinRange(*this)) {
        *this = before;
        ++t_refusedChanges;
    }
}
