#include "core/veditpainter.h"

#include "core/velement.h"
#include "core/vgraphic.h"

VEditPainter::VEditPainter(VGraphic *graphic, bool draw)
    : m_graphic(draw ? graphic : nullptr)
{
}

VEditPainter::~VEditPainter()
{
    if (!m_graphic || m_area.isEmpty())
        return;
    // The colours of broken contours follow the whole drawing: a change anywhere may open or
    // close a contour elsewhere.
    if (m_graphic->hasFlags(VGraphic::ShowBroken)) {
        m_graphic->contoursChanged = true;
        m_area = m_graphic->rect();
    }
    m_graphic->redrawArea(m_area);
}

void VEditPainter::note(const VElement *element)
{
    if (m_graphic && element && element->graphic == m_graphic && element->isOnScreen())
        m_area |= m_graphic->screenArea(element);
}
