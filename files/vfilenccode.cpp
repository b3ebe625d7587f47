// The NC code of one element: connecting and closing lines, contour and layer changes, and
// the element's own order, with arcs cut into pieces where the generator limits them.
#include "files/vfilenc.h"

#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vmath.h"

#include <cmath>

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

QByteArray VFileNc::lineTo(float x, float y)
{
    VElement line;
    line.setLine(lastX, lastY, x, y, 0);
    const QByteArray code = writeStandard(OrderLine, &line);
    lastX = x;
    lastY = y;
    return code;
}

QByteArray VFileNc::closeContour()
{
    if (isPathType(lastType)
        && samePoint(lastX, lastY, contourStartX, contourStartY, graphic->getTolerance())
        && !samePoint(lastX, lastY, contourStartX, contourStartY))
        return lineTo(contourStartX, contourStartY);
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
        return std::fabs(element->cr) < VTolerance
            || samePoint(element->x1, element->y1, element->x2, element->y2);
    case VElement::CIRCLE:
        return std::fabs(element->cr) < VTolerance;
    default:
        return false;
    }
}

bool VFileNc::continuesPath(const VElement *element) const
{
    // After a point the tool is up, and every layer is cut at its own depth: only a path on
    // the same layer goes on. Before the first move there is no position, however large the
    // tolerance.
    const bool positioned = !(lastX == NoPositionX && lastY == NoPositionY);
    return positioned && isPathType(element->type) && isPathType(lastType)
        && element->layer == currentLayer
        && samePoint(element->x1, element->y1, lastX, lastY, graphic->getTolerance());
}

QByteArray VFileNc::getElementCode(const VElement *element)
{
    QByteArray out;
    if (!graphic || !element)
        return out;
    // An element without a cut opens no contour and leaves the bookkeeping as it is.
    if (cutsNothing(element))
        return out;
    const float sx = element->x1;
    const float sy = element->y1;
    const bool path = isPathType(element->type);
    const bool continues = continuesPath(element);
    const bool layerChanged = element->layer != currentLayer;
    // A layer change closes the layer before it, also before the first one: the generator's
    // orders come in pairs.
    const auto changeLayer = [&]() {
        out += writeStandard(OrderLayerEnd, element);
        out += writeStandard(OrderLayerStart, element);
    };

    // 1. A small gap to the last position is bridged by a line.
    if (continues && !samePoint(sx, sy, lastX, lastY))
        out += lineTo(sx, sy);

    // 2. The arc step: the stricter of the angle and the length limit, 0 for none.
    double step = limitValue(graphic->getMaxArcAngle());
    const double maxLength = limitValue(graphic->getMaxArcLength());
    if (element->isCircular() && maxLength != 0.0 && std::fabs(element->cr) >= VTolerance) {
        const double lengthStep = maxLength / std::fabs(double(element->cr)) * VRadToDeg;
        if (step == 0.0 || lengthStep < step)
            step = lengthStep;
    }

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
            out += writeStandard(OrderContourEnd, element);
        if (layerChanged)
            changeLayer();
        contourStartX = sx;
        contourStartY = sy;
        out += writeStandard(OrderContourStart, element);
        lastX = sx;
        lastY = sy;
    } else if (pointHasCode) {
        if (isPathType(lastType))
            out += writeStandard(OrderContourEnd, element);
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
        lastX = element->x2;
        lastY = element->y2;
        break;
    default:
        break;
    }

    // 5. Bookkeeping.
    if (path || (element->type == VElement::POINT && pointHasCode)) {
        currentLayer = element->layer;
        lastType = element->type;
        m_lastWritten->copyGeometryFrom(element);
        m_hasLastWritten = true;
    }
    return out;
}

QByteArray VFileNc::arcCode(const VElement *element, double step)
{
    QByteArray out;
    const bool clockwise = element->hasFlags(VElement::REVERSED);
    const int small = clockwise ? OrderArcCW0_180 : OrderArcCCW0_180;
    const int large = clockwise ? OrderArcCW180_360 : OrderArcCCW180_360;
    // An arc that ends where it starts has no span to cut; only a circle does.
    if (element->type == VElement::ARC
        && samePoint(element->x1, element->y1, element->x2, element->y2))
        return out;
    const double span = element->getAngleLength();
    // An arc the limit allows in one piece (a full circle under a limit of 360 too) is one.
    if (step < VTolerance || span <= step)
        return writeStandard(span > 180.0 ? large : small, element);
    if (span / step > MaxArcPieces)
        step = span / MaxArcPieces;

    const double a1 = element->a1;
    const double r = element->cr;
    double end;
    if (clockwise)
        end = element->type == VElement::CIRCLE
            ? a1 - 360.0
            : (element->a2 > a1 ? element->a2 - 360.0 : element->a2);
    else
        end = element->type == VElement::CIRCLE
            ? a1 + 360.0
            : (element->a2 < a1 ? element->a2 + 360.0 : element->a2);
    const double delta = clockwise ? -step : step;

    // A piece too short to write is joined to the next one, so that a small arc is not lost
    // piece by piece.
    VElement piece;
    piece.copyGeometryFrom(element);
    piece.type = VElement::ARC;
    piece.a1 = float(a1);
    double theta = a1 + delta;
    for (int pieces = 0; (clockwise ? theta > end : theta < end) && pieces < MaxArcPieces;
         ++pieces) {
        piece.x2 = float(element->cx + r * std::cos(degToRad(theta)));
        piece.y2 = float(element->cy + r * std::sin(degToRad(theta)));
        piece.a2 = float(theta);
        if (!samePoint(piece.x1, piece.y1, piece.x2, piece.y2)) {
            out += writeStandard(step > 180.0 ? large : small, &piece);
            piece.x1 = piece.x2;
            piece.y1 = piece.y2;
            piece.a1 = piece.a2;
        }
        theta += delta;
    }
    // The last piece ends exactly at the element's end, unless the pieces already reached it.
    if (samePoint(piece.x1, piece.y1, element->x2, element->y2))
        return out;
    piece.x2 = element->x2;
    piece.y2 = element->y2;
    piece.a2 = element->a2;
    out += writeStandard(piece.getAngleLength() > 180.0f ? large : small, &piece);
    return out;
}
