#include "core/vgraphic.h"

#include "core/vcanvaspainter.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vini.h"
#include "core/vpainter.h"

#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>

// The view keeps what it shows in a canvas image: drawing happens at once, outside paint
// events (the area an edit changed, XOR overlays, the slow simulation), and the paint event
// only copies the canvas to the screen.

void VGraphic::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    if (m_canvas.size() != size())
        painter.fillRect(area, Qt::white);
    painter.drawImage(area.topLeft(), m_canvas, area);
    drawFrame(&painter);
}

void VGraphic::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    resizeCanvas();
}

void VGraphic::resizeCanvas()
{
    // The open painter draws into the present image; it is replaced once that painter closes.
    if (m_canvasPainter) {
        m_canvasResizePending = true;
        return;
    }
    m_canvasResizePending = false;
    if (m_canvas.size() == size())
        return;
    if (width() > 0 && height() > 0) {
        m_canvas = QImage(size(), QImage::Format_RGB32);
        m_canvas.fill(Qt::white);
    } else {
        m_canvas = QImage();
    }
    renderCanvas();
}

void VGraphic::renderCanvas()
{
    // A render that arrives while the drawing is being drawn (the simulation lets events
    // through) waits for the next one.
    if (painting || m_canvasPainter)
        return;
    // A widget without area (a collapsed splitter side) has no canvas, and needs none.
    const bool canvasFits = m_canvas.size() == size() || (m_canvas.isNull() && size().isEmpty());
    if (!canvasFits) {
        resizeCanvas();
        return;
    }
    painting = true;
    if (!m_canvas.isNull()) {
        m_canvas.fill(Qt::white);
        VCanvasPainter canvasPainter(this, Qt::black);
        drawElements(canvasPainter.painter(), false, false, 1);
    }
    painting = false;
    finishFullDrawing();
    update();
    if (moveAfterPaint)
        postMoveAfterPaint();
}

void VGraphic::finishFullDrawing()
{
    if (active)
        drawWidthDebug(true);
    // The overlays went with the old picture.
    rubberRectShown = false;
    snapMarkShown = false;
    previewElementShown = false;
    previewListShown = false;
}

void VGraphic::redrawArea(const QRect &area)
{
    const QRect clip = area & VCanvasPainter::clipRect(width(), height());
    if (clip.isEmpty() || painting)
        return;
    // The overlays go while the area is drawn over, and come back on top: drawn again by XOR
    // at their places later, a part wiped here would stay behind.
    const bool mark = snapMarkShown;
    const bool rectangle = rubberRectShown;
    const bool element = previewElementShown;
    const bool list = previewListShown;
    const auto toggleOverlays = [&] {
        if (mark)
            drawSnapMark(0, 0, false, true);
        if (rectangle)
            toggleRubberRect();
        if (element)
            drawPreviewElement(false, true);
        if (list)
            drawPreviewAt(0, 0, false, true);
    };
    toggleOverlays();
    {
        VCanvasPainter canvasPainter(this, Qt::black);
        VPainter *painter = canvasPainter.painter();
        if (painter) {
            painter->save();
            painter->setClipRect(clip, Qt::IntersectClip);
            painter->fillRect(clip, Qt::white);
            painting = true;
            drawElements(painter, false, false, 1);
            painting = false;
            painter->restore();
            canvasPainter.touch(clip);
        }
    }
    // The frame mark of the active document runs 2 pixels inside the widget.
    if (active && !rect().adjusted(3, 3, -3, -3).contains(clip))
        drawWidthDebug(true);
    toggleOverlays();
}

void VGraphic::postMoveAfterPaint()
{
    // One pending move is enough, however many renders come before it is delivered.
    if (m_movePosted)
        return;
    m_movePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_movePosted = false;
            // The running command draws its preview again.
            if (moveAfterPaint)
                distributeEvent(VEventCode::MouseMoved);
        },
        Qt::QueuedConnection);
}

void VGraphic::paintElement(const VElement *element, const QColor &color, bool xorMode, float dx,
                            float dy, bool preview, bool noMarks)
{
    if (!element || element->graphic != this)
        return;
    VCanvasPainter canvasPainter(this, color, xorMode);
    if (!canvasPainter.painter())
        return;
    element->draw(canvasPainter.painter(), dx, dy, preview, noMarks);
    canvasPainter.touch(screenArea(element, dx, dy));
}

void VGraphic::drawElement(const VElement *element)
{
    paintElement(element, Qt::black, false);
}

void VGraphic::eraseElement(const VElement *element)
{
    paintElement(element, Qt::white, false, 0, 0, false, true);
}

void VGraphic::drawElementAt(int index)
{
    if (elements.isEmpty())
        return;
    if (index <= 0 || index >= elements.size())
        index = int(elements.size()) - 1;
    drawElement(elements.at(index));
}

void VGraphic::canvasChanged(const QRect &area)
{
    update(area);
}

QRect VGraphic::screenArea(const VElement *element, float dx, float dy) const
{
    if (!element)
        return QRect();
    double left = double(element->left) + dx;
    double right = double(element->right) + dx;
    double bottom = double(element->bottom) + dy;
    double top = double(element->top) + dy;
    if (element->type == VElement::TEXT) {
        // The insertion point carries the mark even where the box says otherwise.
        left = std::min(left, double(element->x1) + dx);
        right = std::max(right, double(element->x1) + dx);
        bottom = std::min(bottom, double(element->y1) + dy);
        top = std::max(top, double(element->y1) + dy);
    }
    // Room for the point cross, the open-end squares and the truncation of the corners.
    const VIni *ini = VIni::instance();
    const int margin = std::max({ 2, ini->endpointSize, ini->markSize, ini->arrowSize }) + 2;
    const QRect area(QPoint(realToScreenX(left) - margin, realToScreenY(top) - margin),
                     QPoint(realToScreenX(right) + margin, realToScreenY(bottom) + margin));
    return area & rect();
}
