#include "core/vgraphic.h"

#include "core/veditpainter.h"
#include "core/velement.h"
#include "core/vmath.h"
#include "core/vrange.h"

#include <cmath>
#include <limits>

// Round and bevel: a fillet arc or a bevel line between two picked elements, which may be
// trimmed to it. The new arc or line lies on the first element's layer: layer 0 is no layer
// of the list, so an undo and redo, the layer visibility and the per-layer NC parameters
// would all miss it there.

namespace {

// Where the element touches the fillet circle, on the element's unbounded line or full
// circle: the element may have to grow to reach the fillet. Only a touching point counts,
// which is the foot of the centre on a line and the point on the centre line for a circle;
// an element that crosses the circle would meet it at a chord point with a kink, and one
// that misses it has no point: either way there is no fillet.
bool tangentPoint(const VElement *element, const VElement &circle, float *x, float *y)
{
    bool valid1 = false;
    bool valid2 = false;
    bool tangent = false;
    element->getIntersection(&circle, &valid1, x, y, &valid2, nullptr, nullptr, &tangent, false);
    return valid1 && tangent;
}

// Whether the point lies on the unbounded line through a and b, within the tolerance.
bool pointOnSegmentLine(float px, float py, float ax, float ay, float bx, float by)
{
    const double dx = double(bx) - ax;
    const double dy = double(by) - ay;
    const double cross = dx * (double(py) - ay) - dy * (double(px) - ax);
    return std::fabs(cross) < double(VTolerance) * std::hypot(dx, dy);
}

// How far (x, y) lies from the element's kept end (its start when the end moves, else its
// end) toward the moved end, measured along the element: negative behind the kept end, where
// a trim would leave a stub running away from the corner. Growing past the moved end toward
// the corner counts as ahead. An arc measures its turn from the kept end in its own sense
// times the radius; a point in the open gap counts behind the kept end in the gap's half
// next to it and past the moved end in the other half. A circle stays whole: always ahead.
double aheadOfKeptEnd(const VElement *element, bool end, float x, float y)
{
    const float keptX = end ? element->x1 : element->x2;
    const float keptY = end ? element->y1 : element->y2;
    const float movedX = end ? element->x2 : element->x1;
    const float movedY = end ? element->y2 : element->y1;
    if (element->type == VElement::LINE) {
        // The projection on the unit direction from the kept end to the moved end.
        const double dx = double(movedX) - keptX;
        const double dy = double(movedY) - keptY;
        const double length = std::hypot(dx, dy);
        if (!(length > 0.0))
            return -std::numeric_limits<double>::infinity();
        return (dx * (double(x) - keptX) + dy * (double(y) - keptY)) / length;
    }
    if (element->type == VElement::ARC) {
        const bool clockwise = element->hasFlags(VElement::REVERSED);
        const auto turn = [&](float px, float py) {
            const float kept = getAngle(element->cx, element->cy, keptX, keptY);
            const float to = getAngle(element->cx, element->cy, px, py);
            const bool forward = clockwise != end;
            return double(forward ? getAngleDiff(kept, to) : getAngleDiff(to, kept));
        };
        const double toMoved = turn(movedX, movedY);
        const double toNew = turn(x, y);
        const double behind = toNew > toMoved + (360.0 - toMoved) / 2.0 ? 360.0 : 0.0;
        return degToRad(toNew - behind) * double(element->cr);
    }
    return std::numeric_limits<double>::infinity();
}

// The one decision of round and bevel whether what they put at the corner fits on a picked
// element whose new end lies `ahead` of its kept end (aheadOfKeptEnd, or for a bevel its
// length to the corner less the distance): on the element, or behind its kept end by no
// more than the tolerance. The element is used up then, and its remnant is no element.
bool fitsOnElement(double ahead)
{
    return ahead >= -double(VTolerance);
}

// Whether a piece of the element is left by a new end `ahead` of its kept end; one at the
// kept end or behind it within the tolerance uses the element up.
bool leavesPiece(double ahead)
{
    return ahead > 0.0;
}

// An element that the round or bevel replaced keeps the TAGGED flag it had.
void keepTag(VElement *element, bool tagged)
{
    element->setFlags(VElement::TAGGED, tagged);
}

} // namespace

bool VGraphic::editRound(VElement *element1, VElement *element2, float radius, bool trim, bool end1,
                         bool end2, float cx, float cy, float /*angle1*/, float /*angle2*/,
                         bool draw)
{
    if (!isEditable(element1) || !isEditable(element2) || element1 == element2)
        return false;
    // A radius the tolerance cannot tell from 0 gives no arc.
    if (!(radius >= VTolerance))
        return false;
    VElement circle(this);
    circle.setCircle(cx, cy, radius, 0, 360, false, element1->layer);
    // A fillet beyond the drawing's range could not be read back from a file.
    if (!circle.hasFlags(VElement::ACTIVE) || !isWithinRange(circle))
        return false;
    // Without both tangent points there is no fillet: nothing changes.
    float t1x = 0, t1y = 0, t2x = 0, t2y = 0;
    if (!tangentPoint(element1, circle, &t1x, &t1y) || !tangentPoint(element2, circle, &t2x, &t2y))
        return false;
    // Both tangent points in one place: the elements run on in one line (the halves of a cut
    // line) and there is no corner; the arc would span nothing.
    if (samePoint(t1x, t1y, t2x, t2y))
        return false;
    // A fillet larger than a picked element would leave a stub running the wrong way.
    const double ahead1 = aheadOfKeptEnd(element1, end1, t1x, t1y);
    const double ahead2 = aheadOfKeptEnd(element2, end2, t2x, t2y);
    if (trim && (!fitsOnElement(ahead1) || !fitsOnElement(ahead2)))
        return false;

    VElement *fillet = newEditElement(&circle);
    if (!fillet)
        return false;
    elements.append(fillet);
    {
        VEditPainter painter(this, draw);
        if (trim) {
            painter.erase(element1);
            painter.erase(element2);
            // A circle meets its fillet and stays whole.
            const auto replace = [&](VElement *element, bool end, float tx, float ty,
                                     double ahead) {
                if (element->type == VElement::CIRCLE) {
                    VElement *copy = newEditElement(element);
                    if (copy) {
                        elements.append(copy);
                        painter.draw(copy);
                    }
                } else if (leavesPiece(ahead)) {
                    appendTrimmed(element, end, tx, ty, tx, ty, 0, painter);
                }
            };
            replace(element1, end1, t1x, t1y, ahead1);
            replace(element2, end2, t2x, t2y, ahead2);
            const bool tagged1 = element1->hasFlags(VElement::TAGGED);
            const bool tagged2 = element2->hasFlags(VElement::TAGGED);
            markEditDeleted(element1);
            markEditDeleted(element2);
            keepTag(element1, tagged1);
            keepTag(element2, tagged2);
        }
        // The shorter arc between the tangent points: the one that runs clockwise when the
        // counter-clockwise way is longer than a half turn.
        fillet->type = VElement::ARC;
        fillet->x1 = t1x;
        fillet->y1 = t1y;
        fillet->x2 = t2x;
        fillet->y2 = t2y;
        fillet->calculateAngles();
        fillet->clearFlags(VElement::REVERSED);
        if (fillet->getAngleLength() > 180.0f)
            fillet->setFlags(VElement::REVERSED);
        fillet->recalculateBorders();
        painter.draw(fillet);
    }
    finishEdit();
    return true;
}

bool VGraphic::editBevel(VElement *element1, VElement *element2, float distance1, float distance2,
                         bool trim, bool end1, bool end2, float ix, float iy, bool draw)
{
    if (!isEditable(element1) || !isEditable(element2) || element1 == element2)
        return false;
    // A circle has no end at the corner to trim. Without trim its bevel point is taken at
    // the distance along it like along any element.
    if (trim && (element1->type == VElement::CIRCLE || element2->type == VElement::CIRCLE))
        return false;
    // A distance below the tolerance leaves a bevel of no length; a negative one would lead
    // past the corner and lengthen the elements.
    if (!(distance1 >= VTolerance) || !(distance2 >= VTolerance))
        return false;
    VElement c1;
    VElement c2;
    c1.copyGeometryFrom(element1);
    c2.copyGeometryFrom(element2);
    c1.graphic = c2.graphic = this;
    if (!isDegenerateTrim(&c1, end1, ix, iy, ix, iy))
        c1.trimTo(end1, ix, iy, ix, iy, 0);
    if (!isDegenerateTrim(&c2, end2, ix, iy, ix, iy))
        c2.trimTo(end2, ix, iy, ix, iy, 0);
    // A distance longer than the element up to the corner would lead past its far end.
    const double ahead1 = double(c1.getLength()) - double(distance1);
    const double ahead2 = double(c2.getLength()) - double(distance2);
    if (!fitsOnElement(ahead1) || !fitsOnElement(ahead2))
        return false;
    float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
    c1.getDistPoint(&p1x, &p1y, distance1, !end1);
    c2.getDistPoint(&p2x, &p2y, distance2, !end2);
    VElement line;
    line.setLine(p1x, p1y, p2x, p2y, element1->layer);
    if (p1x == VNoValue || p2x == VNoValue || !line.hasFlags(VElement::ACTIVE)
        || samePoint(p1x, p1y, p2x, p2y) || !isWithinRange(line))
        return false;
    // A bevel through the corner lies on elements that run on in one line: there is no
    // corner to cut, and the bevel would only lie over them (cut twice) or split them.
    if (pointOnSegmentLine(ix, iy, p1x, p1y, p2x, p2y))
        return false;

    VElement *bevel = newEditElement(&line);
    if (!bevel)
        return false;
    elements.append(bevel);
    {
        VEditPainter painter(this, draw);
        if (trim) {
            painter.erase(element1);
            painter.erase(element2);
            if (leavesPiece(ahead1))
                appendTrimmed(&c1, end1, p1x, p1y, p1x, p1y, 0, painter);
            if (leavesPiece(ahead2))
                appendTrimmed(&c2, end2, p2x, p2y, p2x, p2y, 0, painter);
            const bool tagged1 = element1->hasFlags(VElement::TAGGED);
            const bool tagged2 = element2->hasFlags(VElement::TAGGED);
            markEditDeleted(element1);
            markEditDeleted(element2);
            keepTag(element1, tagged1);
            keepTag(element2, tagged2);
        }
        painter.draw(bevel);
    }
    finishEdit();
    return true;
}
