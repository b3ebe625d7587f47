#include "core/veditpainter.h"

#include "core/vcanvaspainter.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vpainter.h"

#include <QPen>

VEditPainter::VEditPainter(VGraphic *graphic, bool draw)
    : m_graphic(graphic)
{
    if (!graphic || !draw)
        return;
    m_canvas = std::make_unique<VCanvasPainter>(graphic, Qt::black);
    if (!m_canvas->painter())
        m_canvas.reset();
}

VEditPainter::~VEditPainter()
{
    if (m_canvas && !m_erased.isEmpty())
        m_graphic->redrawArea(m_erased);
}

void VEditPainter::erase(const VElement *element)
{
    if (m_canvas && element && element->graphic == m_graphic && element->isOnScreen())
        m_erased |= m_graphic->screenArea(element);
}

void VEditPainter::draw(const VElement *element)
{
    paint(element, false);
}

void VEditPainter::drawPreview(const VElement *element)
{
    paint(element, true);
}

void VEditPainter::paint(const VElement *element, bool preview)
{
    if (!m_canvas || !element || element->graphic != m_graphic || !element->isOnScreen())
        return;
    VPainter *painter = m_canvas->painter();
    // One pen for every edit: a pen made anew from a colour for each element allocates,
    // which took most of the time of a million copies.
    static const QPen blackPen(Qt::black);
    painter->setPen(blackPen);
    element->draw(painter, 0, 0, preview);
    m_canvas->touch(m_graphic->screenArea(element));
}
