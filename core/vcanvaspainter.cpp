/*
 * Opens painters straight onto a document's canvas outside paint events and, when they close,
 * hands the changed area to the graphic through canvasChanged. The first VCanvasPainter creates
 * the painter and records it in the graphic; any opened while it lives reuse that painter between
 * save and restore, and only the creator ends and deletes it. VOverlayPainter draws into a
 * separate mask that is black everywhere else and, on closing, XORs only the touched part of the
 * mask onto the canvas through a nested VCanvasPainter, then blackens that part again.
 */
#include "core/vcanvaspainter.h"

#include "core/vgraphic.h"
#include "core/vpainter.h"

VCanvasPainter::VCanvasPainter(VGraphic *graphic, const QColor &color, bool xorMode)
    : m_graphic(graphic)
{
    if (!graphic)
        return;
    // A resize replaces the canvas image, so it only happens while no painter holds the canvas
    // open.
    if (!graphic->m_canvasPainter && graphic->m_canvas.size() != graphic->size())
        graphic->resizeCanvas();
    if (graphic->m_canvas.isNull())
        return;
    if (graphic->m_canvasPainter) {
        // Qt allows one painter per device: share it and put its state back afterwards.
        m_painter = graphic->m_canvasPainter;
        m_nested = true;
        m_painter->save();
    } else {
        m_painter = new VPainter(&graphic->m_canvas);
        graphic->m_canvasPainter = m_painter;
        m_painter->setClipRect(clipRect(graphic->m_canvas.width(), graphic->m_canvas.height()));
    }
    m_painter->setBrush(Qt::NoBrush);
    m_painter->setPen(color);
    // A true XOR of the pixel bits, so that drawing twice restores the canvas exactly.
    m_painter->setCompositionMode(xorMode ? QPainter::RasterOp_SourceXorDestination
                                          : QPainter::CompositionMode_SourceOver);
}

VCanvasPainter::~VCanvasPainter()
{
    if (!m_painter)
        return;
    if (m_nested) {
        m_painter->restore();
    } else {
        m_painter->end();
        delete m_painter;
        m_graphic->m_canvasPainter = nullptr;
    }
    if (!m_touched.isEmpty())
        m_graphic->canvasChanged(m_touched);
    // Only the outermost painter may resize; a resize asked for while the canvas was open is
    // carried out now that the device is free.
    if (!m_nested && m_graphic->m_canvasResizePending)
        m_graphic->resizeCanvas();
}

void VCanvasPainter::touchAll()
{
    m_touched = m_graphic->m_canvas.rect();
}

QRect VCanvasPainter::clipRect(int width, int height)
{
    // Example: a 100 by 80 canvas gives the rectangle at (2, 2) sized 96 by 76.
    return QRect(2, 2, width - 4, height - 4);
}

VOverlayPainter::VOverlayPainter(VGraphic *graphic, const QColor &color)
    : m_graphic(graphic)
{
    if (!graphic)
        return;
    if (!graphic->m_canvasPainter && graphic->m_canvas.size() != graphic->size())
        graphic->resizeCanvas();
    if (graphic->m_canvas.isNull())
        return;
    // Black is no change under XOR: the mask is black wherever the figure is not.
    QImage &mask = graphic->m_overlayMask;
    if (mask.size() != graphic->m_canvas.size()) {
        mask = QImage(graphic->m_canvas.size(), QImage::Format_RGB32);
        mask.fill(Qt::black);
    }
    m_painter = new VPainter(&mask);
    m_painter->setClipRect(VCanvasPainter::clipRect(mask.width(), mask.height()));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->setPen(color);
}

VOverlayPainter::~VOverlayPainter()
{
    if (!m_painter)
        return;
    m_painter->end();
    delete m_painter;
    QImage &mask = m_graphic->m_overlayMask;
    const QRect area = m_touched & mask.rect();
    if (area.isEmpty())
        return;
    {
        VCanvasPainter canvasPainter(m_graphic, Qt::black, true);
        if (canvasPainter.painter()) {
            canvasPainter.painter()->drawImage(area.topLeft(), mask, area);
            canvasPainter.touch(area);
        }
    }
    // Black again for the next figure.
    QPainter clear(&mask);
    clear.fillRect(area, Qt::black);
}
