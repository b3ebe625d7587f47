// The NC code of one element: connecting and closing lines, contour and layer changes, and
// the element's own order, with arcs cut into pieces where the generator limits them.
#include "files/vfilenc.h"

#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vmath.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isPathType(int type)
{
    return type == VElement::LINE || type == VElement::ARC || type == VElement::CIRCLE;
}

// A limit below this (or negative) is no limit: it would cut arcs into countless pieces.
double limitValue(float value)
{
    return std::isfinite(value) && value >= VTolerance ? double(value) : 0.0;
}

} // namespace

QByteArray VFileNc::writeStandard(int role, const VElement *element)
{
    return writeOrder(standardOrders[role], element);
}

QByteArray VFileNc::lineTo(float x, float y, const VElement *owner)
{
    // The line is cut with the contour it belongs to: at its layer's depth and feed.
    VElement line;
    line.setLine(lastX, lastY, x, y, owner ? owner->layer : 0);
    const QByteArray code = writeStandard(OrderLine, &line);
    moveTo(x, y);
    return code;
}

void VFileNc::moveTo(float x, float y)
{
    lastX = x;
    lastY = y;
    m_machine.moveTo(x, y);
}

std::pair<double, double> VFileNc::senseAt(const VElement *element, bool atEnd)
{
    if (!element->isCircular())
        return { double(element->x2) - element->x1, double(element->y2) - element->y1 };
    const double sense = element->hasFlags(VElement::REVERSED) ? -1.0 : 1.0;
    return { -sense * (double(atEnd ? element->y2 : element->y1) - element->cy),
             sense * (double(atEnd ? element->x2 : element->x1) - element->cx) };
}

bool VFileNc::runsAlong(float x, float y, const VElement *next) const
{
    // More than 135 degrees from the sense of the element written last at its end, or from
    // the sense of next at its start: the line goes back over the one, or comes from ahead
    // on the other.
    // The line the machine gets: from the written position to the point as written (the same
    // way as in the drawing, Factor being positive).
    const bool written = m_machine.hasPosition();
    const double ux = written ? m_machine.value(x) - m_machine.x() : double(x) - lastX;
    const double uy = written ? m_machine.value(y) - m_machine.y() : double(y) - lastY;
    const auto against = [&](const VElement *e, bool atEnd) {
        if (!e)
            return false;
        const auto [dx, dy] = senseAt(e, atEnd);
        return ux * dx + uy * dy < -std::sqrt(0.5) * std::hypot(ux, uy) * std::hypot(dx, dy);
    };
    return against(lastWritten(), true) || against(next, false);
}

void VFileNc::startContour(const VElement *first)
{
    contourStartX = first->x1;
    contourStartY = first->y1;
    m_contourElements = 0;
    m_contourFirst->copyGeometryFrom(first);
    m_hasContourFirst = true;
}

QByteArray VFileNc::closeContour()
{
    // Only a gap between two elements is bridged: a lone element whose ends lie within the
    // tolerance would be cut back along itself. A contour that ran past its start is closed
    // already, and one whose first element leads back towards its end: the closing line
    // would cut its last or first element again.
    if (isPathType(lastType) && m_contourElements > 1
        && samePoint(lastX, lastY, contourStartX, contourStartY, m_tolerance)
        && !samePoint(lastX, lastY, contourStartX, contourStartY)
        && !m_machine.atPosition(contourStartX, contourStartY)
        && !runsAlong(contourStartX, contourStartY,
                      m_hasContourFirst ? m_contourFirst.get() : nullptr))
        return lineTo(contourStartX, contourStartY, lastWritten());
    return QByteArray();
}

bool VFileNc::cutsNothing(const VElement *element) const
{
    // The tolerance says which ends are one point, not which elements are cut: a line shorter
    // than it in x and y is still cut (it may be a piece of a curve drawn as fine lines).
    switch (element->type) {
    case VElement::LINE:
        return samePoint(element->x1, element->y1, element->x2, element->y2);
    case VElement::ARC:
        // Its ends may be one point: an arc of almost a full turn is still cut. Only its
        // length says whether there is anything to cut.
        return std::fabs(element->cr) < VTolerance
            || double(element->getAngleLength()) * VDegToRad * std::fabs(double(element->cr))
            < VTolerance;
    case VElement::CIRCLE:
        return std::fabs(element->cr) < VTolerance;
    default:
        return false;
    }
}

double VFileNc::arcStep(const VElement *element) const
{
    double step = limitValue(m_maxArcAngle);
    const double maxLength = limitValue(m_maxArcLength);
    if (element->isCircular() && maxLength != 0.0 && std::fabs(element->cr) >= VTolerance) {
        const double lengthStep = maxLength / std::fabs(double(element->cr)) * VRadToDeg;
        if (step == 0.0 || lengthStep < step)
            step = lengthStep;
    }
    return step;
}

bool VFileNc::hasCode(int role) const
{
    const int index = standardOrders[role];
    return index >= 0 && index < orders.size() && !orders.at(index).code.trimmed().isEmpty();
}

int VFileNc::uncutKind(const VElement *element) const
{
    if (cutsNothing(element))
        return -1;
    const bool clockwise = element->hasFlags(VElement::REVERSED);
    switch (element->type) {
    case VElement::POINT:
        return pointHasCode ? -1 : 0;
    case VElement::LINE:
        // An offset line falls back to the plain order when its own is missing.
        if (!hasCode(OrderLine)
            && !(element->hasFlags(VElement::TOOLOFFL) && hasCode(OrderLineOffsetLeft))
            && !(element->hasFlags(VElement::TOOLOFFR) && hasCode(OrderLineOffsetRight))
            && !(element->hasFlags(VElement::TOOLOFFO) && hasCode(OrderLineOffsetOff)))
            return 1;
        return -1;
    case VElement::ARC:
    case VElement::CIRCLE: {
        // Whole, or in pieces of the step (the order of the full pieces).
        const double span = element->getAngleLength();
        const double step = arcStep(element);
        const bool large = step < VTolerance || span <= step ? span > 180.0 : step > 180.0;
        const int role = clockwise ? (large ? OrderArcCW180_360 : OrderArcCW0_180)
                                   : (large ? OrderArcCCW180_360 : OrderArcCCW0_180);
        if (!hasCode(role))
            return element->type == VElement::ARC ? 2 : 3;
        return -1;
    }
    case VElement::RAPID:
        return 4;
    case VElement::RECT:
        return 5;
    default:
        return -1;
    }
}

void VFileNc::countUncut(const VElement *element)
{
    const int kind = uncutKind(element);
    if (kind >= 0)
        ++m_uncut[size_t(kind)];
}

bool VFileNc::isCut(const VElement *element) const
{
    return !cutsNothing(element) && uncutKind(element) < 0;
}

VFileNc::LineKey VFileNc::lineKey(float x1, float y1, float x2, float y2) const
{
    // Lines are one when their ends are one as written, whichever float bits they have.
    const QPair<double, double> a(m_machine.value(x1), m_machine.value(y1));
    const QPair<double, double> b(m_machine.value(x2), m_machine.value(y2));
    return a < b ? qMakePair(a, b) : qMakePair(b, a);
}

VFileNc::PathJoin VFileNc::pathJoin(const VElement *element) const
{
    // After a point the tool is up, and every layer is cut at its own depth: only a path on
    // the same layer goes on. Before the first move there is no position, however large the
    // tolerance.
    const bool positioned = !(lastX == NoPositionX && lastY == NoPositionY);
    if (!(positioned && isPathType(element->type) && isPathType(lastType)
          && element->layer == currentLayer
          && samePoint(element->x1, element->y1, lastX, lastY, m_tolerance)))
        return JoinBreaks;
    // Ends that are one point (or are written as one) get no bridge: there is nothing to turn
    // back along, the contour goes on.
    if (samePoint(element->x1, element->y1, lastX, lastY)
        || m_machine.atPosition(element->x1, element->y1))
        return JoinFromPosition;
    // A bridge leads on. One that would run back towards the start of the element just cut,
    // or along the next element from its end to its start, cuts that element twice: so it
    // goes with elements shorter than the tolerance that meet end to end, or start to start.
    const double gap = std::hypot(double(element->x1) - lastX, double(element->y1) - lastY);
    const VElement *last = lastWritten();
    if (last && std::hypot(double(element->x1) - last->x1, double(element->y1) - last->y1) < gap)
        return JoinBreaks;
    // Nor does one run over a line still to come or cut before (of another layer, say).
    if (m_shortLines.contains(lineKey(lastX, lastY, element->x1, element->y1)))
        return JoinBreaks;
    if (std::hypot(double(element->x2) - lastX, double(element->y2) - lastY) < gap)
        return JoinBreaks;
    // A line that starts back on the element just cut (that one overshot it), or ahead on
    // itself, is the same contour within the tolerance: the tool goes on along it from where
    // it stands. An arc so written would change its radius on the way: it starts anew.
    if (runsAlong(element->x1, element->y1, element))
        return element->type == VElement::LINE ? JoinFromPosition : JoinBreaks;
    return JoinBridge;
}

bool VFileNc::continuesPath(const VElement *element) const
{
    return pathJoin(element) != JoinBreaks;
}

bool VFileNc::passesThrough(const VElement *element) const
{
    // A line or arc too short to be cut that goes on from the path: the path goes on from its
    // end, so that the elements after it join as they join in the drawing.
    return isPathType(element->type) && cutsNothing(element)
        && pathJoin(element) == JoinFromPosition;
}

QByteArray VFileNc::getElementCode(const VElement *element)
{
    QByteArray out;
    if (!graphic || !element)
        return out;
    // An element without a cut, or without an order to cut it, opens no contour, moves
    // nowhere and leaves the bookkeeping as it is; inside a path the path goes on through it.
    if (!isCut(element)) {
        if (passesThrough(element)) {
            // Left out where it is written as no move; otherwise the path's step to its end,
            // so that the tool does not fall behind the path.
            if (!m_machine.atPosition(element->x2, element->y2) && hasCode(OrderLine)) {
                out += lineTo(element->x2, element->y2, element);
            } else {
                lastX = element->x2;
                lastY = element->y2;
            }
        }
        return out;
    }
    const float sx = element->x1;
    const float sy = element->y1;
    const bool path = isPathType(element->type);
    const PathJoin join = pathJoin(element);
    const bool continues = join != JoinBreaks;
    const bool bridge = join == JoinBridge;
    // An arc or circle is written from where the machine stands: on a path the written
    // position (the bridge's end after a bridge), else its start. One whose radius the machine
    // would take for none is left out, and named.
    if (element->isCircular()) {
        const bool fromPosition = continues && !bridge && m_machine.hasPosition();
        if (m_machine.radiusTooSmall(element, fromPosition ? m_machine.x() : m_machine.value(sx),
                                     fromPosition ? m_machine.y() : m_machine.value(sy))) {
            ++m_tooSmall[element->type == VElement::CIRCLE ? 1 : 0];
            return out;
        }
    }
    // Within a path an element whose written ends are one point passes on its end; alone it
    // would only go down and up again.
    if (!continues && m_machine.writesNothing(element))
        return out;
    const bool layerChanged = element->layer != currentLayer;
    // The orders that end a contour or a layer see the element they end: its layer's safe
    // height, its coordinates. Before the first element there is none; they see this one.
    const VElement *ending = lastWritten() ? lastWritten() : element;
    // A layer change closes the layer before it, also before the first one: the generator's
    // orders come in pairs.
    const auto changeLayer = [&]() {
        out += writeStandard(OrderLayerEnd, ending);
        out += writeStandard(OrderLayerStart, element);
    };

    // 1. A small gap to the last position is bridged by a line of this contour.
    if (bridge)
        out += lineTo(sx, sy, element);

    // 2. The arc step.
    const double step = arcStep(element);

    // 3. Contours and layers.
    if (path && continues) {
        lastX = sx;
        lastY = sy;
    } else if (path) {
        // Only a path is closed; after a point the last position is the point's.
        out += closeContour();
        // A point's own order leaves the tool up; before anything else the tool is lifted
        // like after a contour.
        if (!(lastType == VElement::POINT && pointHasCode))
            out += writeStandard(OrderContourEnd, ending);
        if (layerChanged)
            changeLayer();
        startContour(element);
        out += writeStandard(OrderContourStart, element);
        moveTo(sx, sy);
    } else if (pointHasCode) {
        if (isPathType(lastType))
            out += writeStandard(OrderContourEnd, ending);
        if (layerChanged)
            changeLayer();
    }

    // 4. The element's own order.
    switch (element->type) {
    case VElement::POINT:
        out += writeStandard(OrderPoint, element);
        break;
    case VElement::LINE:
        if (element->hasFlags(VElement::TOOLOFFL) && standardOrders[OrderLineOffsetLeft] >= 0)
            out += writeStandard(OrderLineOffsetLeft, element);
        else if (element->hasFlags(VElement::TOOLOFFR) && standardOrders[OrderLineOffsetRight] >= 0)
            out += writeStandard(OrderLineOffsetRight, element);
        else if (element->hasFlags(VElement::TOOLOFFO) && standardOrders[OrderLineOffsetOff] >= 0)
            out += writeStandard(OrderLineOffsetOff, element);
        else
            // Also for an offset line whose offset order the generator lacks.
            out += writeStandard(OrderLine, element);
        break;
    case VElement::ARC:
    case VElement::CIRCLE:
        out += arcCode(element, step);
        break;
    default:
        break;
    }

    // 5. Bookkeeping.
    if (path || (element->type == VElement::POINT && pointHasCode)) {
        if (path)
            ++m_contourElements;
        // A line a bridge could run along.
        const float reach = 2.0f * m_tolerance;
        if (element->type == VElement::LINE && std::fabs(element->x2 - element->x1) < reach
            && std::fabs(element->y2 - element->y1) < reach)
            m_shortLines.insert(lineKey(element->x1, element->y1, element->x2, element->y2));
        currentLayer = element->layer;
        lastType = element->type;
        m_lastWritten->copyGeometryFrom(element);
        m_hasLastWritten = true;
    }
    return out;
}

QByteArray VFileNc::arcMove(const VElement *arc, bool large)
{
    const bool clockwise = arc->hasFlags(VElement::REVERSED);
    // Rounded ends can swap places on a short arc: the machine would go round the other way.
    // The arc is then a line to its end, at most a few steps long.
    if (arc->type == VElement::ARC && !large && m_machine.sweep(arc) > 180.0 + arc->getAngleLength())
        return lineTo(arc->x2, arc->y2, arc);
    const int role = clockwise ? (large ? OrderArcCW180_360 : OrderArcCW0_180)
                               : (large ? OrderArcCCW180_360 : OrderArcCCW0_180);
    return writeStandard(role, arc);
}

QByteArray VFileNc::arcCode(const VElement *element, double step)
{
    QByteArray out;
    const bool clockwise = element->hasFlags(VElement::REVERSED);
    const bool circle = element->type == VElement::CIRCLE;
    const double span = element->getAngleLength();
    // A circle ends where it starts as written: at the written position.
    struct CloseOnStart
    {
        VNcWrittenMachine &machine;
        ~CloseOnStart() { machine.clearClose(); }
    } closing { m_machine };
    // Written from the position (before any, from its start); wherever the pieces go, the
    // position ends at the arc's end.
    if (!m_machine.hasPosition())
        m_machine.setPosition(m_machine.value(element->x1), m_machine.value(element->y1));
    const double startX = m_machine.x();
    const double startY = m_machine.y();
    const auto ended = [&]() {
        if (circle)
            m_machine.setClose(startX, startY);
        moveTo(element->x2, element->y2);
    };
    // An arc written from the position to the same point is read as a full circle, and one
    // that the rounding turned the other way round goes round the other way: a short one moves
    // nowhere (or is a line to its end), one of almost a full turn is cut in two halves.
    if (!circle) {
        const double sweep = m_machine.sweep(element);
        const bool onePoint = m_machine.atPosition(element->x2, element->y2);
        if (onePoint || std::fabs(sweep - span) > 180.0) {
            if (span <= 180.0) {
                if (!onePoint)
                    out += lineTo(element->x2, element->y2, element);
                ended();
                return out;
            }
            if (step < VTolerance || step > span / 2.0)
                step = span / 2.0;
        }
    }
    // An arc the limit allows in one piece (a full circle under a limit of 360 too) is one.
    if (step < VTolerance || span <= step) {
        if (circle)
            m_machine.setClose(startX, startY);
        out += arcMove(element, span > 180.0);
        ended();
        return out;
    }
    if (span / step > MaxArcPieces)
        step = span / MaxArcPieces;

    const double a1 = element->a1;
    const double r = element->cr;
    double end;
    if (clockwise)
        end = circle ? a1 - 360.0 : (element->a2 > a1 ? element->a2 - 360.0 : element->a2);
    else
        end = circle ? a1 + 360.0 : (element->a2 < a1 ? element->a2 + 360.0 : element->a2);
    const double delta = clockwise ? -step : step;

    // Each piece is judged as the machine gets it, from where it stands: one that would
    // write nothing (its end where the machine stands, or a radius the machine takes for
    // none) is joined to the next one, so that a small arc is not lost piece by piece.
    VElement piece;
    piece.copyGeometryFrom(element);
    piece.type = VElement::ARC;
    piece.a1 = float(a1);
    double pieceStart = a1;
    bool wrotePiece = false;
    double theta = a1 + delta;
    for (int pieces = 0; (clockwise ? theta > end : theta < end) && pieces < MaxArcPieces;
         ++pieces) {
        piece.x2 = float(element->cx + r * std::cos(degToRad(theta)));
        piece.y2 = float(element->cy + r * std::sin(degToRad(theta)));
        piece.a2 = float(theta);
        if (!m_machine.writesNothing(&piece, m_machine.x(), m_machine.y())) {
            out += arcMove(&piece, std::fabs(theta - pieceStart) > 180.0);
            moveTo(piece.x2, piece.y2);
            piece.x1 = piece.x2;
            piece.y1 = piece.y2;
            piece.a1 = piece.a2;
            pieceStart = theta;
            wrotePiece = true;
        }
        theta += delta;
    }
    // The last piece ends exactly at the element's end (a circle's where it started), unless
    // the pieces already reached it as written. A circle none of whose pieces could be written
    // is one move round.
    if (circle)
        m_machine.setClose(startX, startY);
    if (circle && !wrotePiece) {
        out += arcMove(element, true);
    } else if (!(circle ? (m_machine.x() == startX && m_machine.y() == startY)
                        : m_machine.atPosition(element->x2, element->y2))) {
        piece.x2 = element->x2;
        piece.y2 = element->y2;
        piece.a2 = element->a2;
        out += arcMove(&piece, std::fabs(end - pieceStart) > 180.0);
    }
    ended();
    return out;
}
