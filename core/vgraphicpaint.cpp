#include "core/vgraphic.h"

#include "core/vcanvaspainter.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vpainter.h"
#include "core/vsnapsearch.h"

#include <QFont>
#include <QImage>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

// The whole drawing onto a painter (the canvas, the simulation, a printer page) with the
// parts around the elements: origin mark, grid, rapid moves, direction arrows, end squares,
// and the open-contour analysis that colours broken contours.

namespace {

const QColor MarkColor(255, 0, 255);
const QColor ZeroColor(255, 0, 0);

// No view shows more grid points per axis than this; a guard against absurd areas.
constexpr qint64 MaxGridPoints = 200000;
// A start point this near the last end continues the path: no arrow.
constexpr float ArrowJoinTolerance = 0.005f;

// The origin mark: a red cross through the centre and a circle of radius 6 whose lower left
// quarter is filled, on a transparent 25 x 25 picture.
const QImage &zeroPointPicture()
{
    static const QImage picture = [] {
        QImage image(25, 25, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(ZeroColor);
        p.drawLine(0, 12, 24, 12);
        p.drawLine(12, 0, 12, 24);
        p.setBrush(ZeroColor);
        p.drawPie(QRect(6, 6, 12, 12), 180 * 16, 90 * 16);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(6, 6, 12, 12));
        return image;
    }();
    return picture;
}

// Multiples of step at or below value (value >= 0), or the first one strictly below it
// (value < 0): where the grid starts.
double gridStart(double value, double step)
{
    return value >= 0.0 ? std::floor(value / step) * step : (std::ceil(value / step) - 1.0) * step;
}

// From low upwards by step to the first value beyond high: where the grid ends.
double gridEnd(double low, double high, double step)
{
    if (high < low)
        return low;
    return low + (std::floor((high - low) / step) + 1.0) * step;
}

} // namespace

void VGraphic::drawElements(VPainter *painter, bool simulate, bool printing, int parts)
{
    if (!painter || !painter->isActive() || width() <= 0 || height() <= 0)
        return;
    if (printing)
        this->printing = true;
    if ((parts & 0x8) || (parts == 1 && hasFlags(ShowZeroPoint)))
        drawZeroPoint(painter);
    if ((parts & 0x2) || (parts == 1 && hasFlags(ShowGrid)))
        drawGrid(painter);
    if (hasFlags(ShowBroken) && contoursChanged)
        highlightBrokenContours();

    const bool rapids = hasFlags(ShowRapid);
    const bool details = hasFlags(ShowDetails);
    VElement rapid(this);
    auto drawOne = [this, painter, simulate](const VElement *element) {
        if (!simulate) {
            element->draw(painter);
        } else if (smooth) {
            element->drawSimulated(painter);
        } else {
            element->draw(painter);
            canvasChanged(screenArea(element));
            simulationDelay();
        }
    };

    float lastX = 0.0f;
    float lastY = 0.0f;
    // By index: the simulation lets events through between elements.
    for (qsizetype i = 0; i < elements.size(); ++i) {
        // A stopped simulation leaves the rest: the canvas is drawn whole after it.
        if (simulate && simulationStopped)
            break;
        const VElement *element = elements.at(i);
        if (!element->hasFlags(VElement::VISIBLE))
            continue;
        if (rapids && !samePoint(element->x1, element->y1, lastX, lastY)) {
            rapid.setRapid(lastX, lastY, element->x1, element->y1, 0);
            // A printout shows every rapid move, whatever the screen shows.
            if (this->printing || rapid.isOnScreen())
                drawOne(&rapid);
        }
        // Elements off the screen cost only this test.
        if (this->printing || element->isOnScreen()) {
            if (details)
                drawEndpoint(painter, element->x1, element->y1);
            drawOne(element);
            if (details && element->type != VElement::POINT && element->type != VElement::TEXT) {
                if (element->type == VElement::CIRCLE
                    || !samePoint(element->x1, element->y1, lastX, lastY, ArrowJoinTolerance))
                    drawArrow(painter, element->getMiddleX(), element->getMiddleY(),
                              element->getMiddleDirection());
                drawEndpoint(painter, element->x2, element->y2);
            }
        }
        if (element->type == VElement::TEXT) {
            lastX = element->x1;
            lastY = element->y1;
        } else {
            lastX = element->x2;
            lastY = element->y2;
        }
    }
    this->printing = false;
}

void VGraphic::drawZeroPoint(VPainter *painter)
{
    if (!painter)
        return;
    const int sx = realToScreenX(0.0);
    const int sy = realToScreenY(0.0);
    if (!printing) {
        const QImage &picture = zeroPointPicture();
        painter->drawImage(sx - picture.width() / 2, sy - picture.height() / 2, picture);
        return;
    }
    const double s = double(VIni::instance()->printZeroSize) * 0.5;
    const int hx = toScreenInt(s * printFactorX);
    const int hy = toScreenInt(s * printFactorY);
    const int rx = toScreenInt(s * 0.5 * printFactorX);
    const int ry = toScreenInt(s * 0.5 * printFactorY);
    painter->setPen(ZeroColor);
    painter->setBrush(Qt::NoBrush);
    painter->drawLine(sx - hx, sy, sx + hx, sy);
    painter->drawLine(sx, sy - hy, sx, sy + hy);
    const QRect circle(sx - rx, sy - ry, 2 * rx, 2 * ry);
    painter->drawEllipse(circle);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ZeroColor);
    painter->drawPie(circle, 180 * 16, 90 * 16);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(Qt::black);
}

double VGraphic::shownGridStep() const
{
    // 6 mm on paper: printing, a printer pixel is 1 / printFactorX mm; on the preview the
    // page is shrunk into the view, and 6 mm are 6 * pagePixelsPerMM of its pixels. The two
    // agree because the page shows the preview's area, only larger.
    double pixelsPerMM = 1.0;
    if (printing)
        pixelsPerMM = double(printFactorX);
    else if (pagePixelsPerMM > 0.0)
        pixelsPerMM = pagePixelsPerMM;
    return VSnapSearch::gridStep(VIni::instance()->gridWidth, double(zoom),
                                 MinGridPixels * pixelsPerMM);
}

void VGraphic::drawGrid(VPainter *painter)
{
    if (!painter)
        return;
    const VIni *ini = VIni::instance();
    const QRect area = printing ? viewRect : rect();
    const double left = std::max(screenToRealX(0), -32768.0);
    const double right = std::min(screenToRealX(area.width()), 32768.0);
    const double top = std::min(screenToRealY(0), 32768.0);
    const double bottom = std::max(screenToRealY(area.height()), -32768.0);

    const double w = shownGridStep();

    const double big = 10.0 * w;
    const double startX = gridStart(left, big);
    const double startY = gridStart(bottom, big);
    const double endX = gridEnd(left, right, big);
    const double endY = gridEnd(bottom, top, big);
    // Counted with integers: adding a small step to a large coordinate may not move it.
    const qint64 countX = std::min(qint64(std::floor((endX - startX) / w + 1.0e-6)), MaxGridPoints);
    const qint64 countY = std::min(qint64(std::floor((endY - startY) / w + 1.0e-6)), MaxGridPoints);

    QVarLengthArray<QPoint, 512> row;
    for (qint64 i = 0; i <= countX; ++i) {
        const int px = realToScreenX(startX + double(i) * w);
        row.clear();
        for (qint64 k = 0; k <= countY; ++k) {
            const int py = realToScreenY(startY + double(k) * w);
            if (printing)
                painter->drawRect(px - 1, py - 1, 2, 2);
            else
                row.append(QPoint(px, py));
        }
        if (!row.isEmpty())
            painter->drawPoints(row.constData(), int(row.size()));
    }

    if (hasFlags(ShowGridLabel)) {
        QFont font(QStringLiteral("helvetica"), ini->fontSize[0]);
        font.setWeight(QFont::Normal);
        painter->setFont(font);
        painter->drawText(QRect(0, 0, area.width() - 4, area.height() - 4),
                          Qt::AlignRight | Qt::AlignBottom, QString::asprintf("%.2f", w));
    }
}

void VGraphic::drawWidthDebug(bool active)
{
    if (width() < 6 || height() < 6)
        return;
    VCanvasPainter canvasPainter(this, active ? Qt::black : Qt::white);
    if (!canvasPainter.painter())
        return;
    // The outline covers the pixels 2 .. w - 3, just inside the frame.
    canvasPainter.painter()->drawRect(2, 2, width() - 5, height() - 5);
    canvasPainter.touchAll();
}

void VGraphic::drawArrow(VPainter *painter, float x, float y, float direction)
{
    if (!painter || zoom == 0.0f)
        return;
    const double k = double(VIni::instance()->arrowSize) / double(zoom);
    const double d = degToRad(direction);
    const double turn = degToRad(130.0);
    const QPoint tip(realToScreenX(x + k * std::cos(d)), realToScreenY(y + k * std::sin(d)));
    const QPoint left(realToScreenX(x + k * std::cos(d - turn)),
                      realToScreenY(y + k * std::sin(d - turn)));
    const QPoint right(realToScreenX(x + k * std::cos(d + turn)),
                       realToScreenY(y + k * std::sin(d + turn)));
    painter->setPen(MarkColor);
    painter->drawLine(left, right);
    painter->drawLine(right, tip);
    painter->drawLine(tip, left);
    painter->setPen(Qt::black);
}

void VGraphic::drawEndpoint(VPainter *painter, float x, float y)
{
    const int s = VIni::instance()->endpointSize;
    if (!painter || s <= 0)
        return;
    painter->setPen(MarkColor);
    // 2s pixels wide from (sx - s, sy - s).
    painter->drawRect(realToScreenX(x) - s, realToScreenY(y) - s, 2 * s - 1, 2 * s - 1);
    painter->setPen(Qt::black);
}

void VGraphic::highlightBrokenContours()
{
    const float t = VIni::instance()->brokenContourTolerance;
    float ax = 0.0f; // start of the chain
    float ay = 0.0f;
    float bx = 0.0f; // end of the chain's first element
    float by = 0.0f;
    float ex = VNoValue; // end of the previous element
    float ey = VNoValue;
    qsizetype first = -1;
    VElement *previous = nullptr;

    for (qsizetype i = 0; i < elements.size(); ++i) {
        VElement *element = elements.at(i);
        if (!element->hasFlags(VElement::VISIBLE))
            continue;
        if (element->type == VElement::RAPID) {
            ax = bx = ex = element->x1;
            ay = by = ey = element->y1;
            first = i;
            continue;
        }
        if (element->type != VElement::LINE && element->type != VElement::ARC)
            continue;
        if (!samePoint(element->x1, element->y1, ex, ey, t)) {
            ax = element->x1;
            ay = element->y1;
            bx = element->x2;
            by = element->y2;
            first = i;
            if (previous)
                previous->setFlags(VElement::OPENEND);
            element->setFlags(VElement::OPENBEG);
        }
        element->setFlags(VElement::BROKEN);
        if (samePoint(element->x2, element->y2, ax, ay, t)
            || (i != first && samePoint(element->x2, element->y2, bx, by, t))) {
            for (qsizetype k = std::max<qsizetype>(first, 0); k <= i; ++k)
                elements.at(k)->clearFlags(VElement::BROKEN | VElement::OPENBEG
                                           | VElement::OPENEND);
            ax = element->x2;
            ay = element->y2;
            first = i;
        }
        ex = element->x2;
        ey = element->y2;
        previous = element;
    }
    if (previous && previous->hasFlags(VElement::BROKEN))
        previous->setFlags(VElement::OPENEND);
    contoursChanged = false;
}

void VGraphic::printPage(VPainter *painter, int paperWidth, int paperHeight, double paperWidthMM,
                         double paperHeightMM)
{
    if (!painter || !painter->isActive() || paperWidth <= 0 || paperHeight <= 0)
        return;
    const float keptZoom = zoom;
    const int keptOffsetX = offsetX;
    const int keptOffsetY = offsetY;

    painter->setWindow(0, 0, paperWidth, paperHeight);
    if (paperWidthMM > 0.1 && paperHeightMM > 0.1) {
        // Device pixels per millimetre, whole numbers.
        printFactorX = float(paperWidth / std::max(1, int(paperWidthMM)));
        printFactorY = float(paperHeight / std::max(1, int(paperHeightMM)));
    }
    // The area the view shows fills the page.
    const QRect page(QPoint(0, 0), QPoint(paperWidth - 1, paperHeight - 1));
    zoomWindow(screenToRealX(0), screenToRealY(0), screenToRealX(width()), screenToRealY(height()),
               0, &page);
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    drawElements(painter, false, true, 1);

    zoom = keptZoom;
    offsetX = keptOffsetX;
    offsetY = keptOffsetY;
}
