#include "app/vactzoom.h"

#include <QtGlobal>

VActZoom::VActZoom(VGraphic *graphic)
    : m_graphic(graphic)
{
}

VActZoom::~VActZoom() = default;

void VActZoom::serveEvent(int behavior, int code)
{
    Q_UNUSED(behavior);
    Q_UNUSED(code);
}
