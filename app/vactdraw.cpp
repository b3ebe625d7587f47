#include "app/vactdraw.h"

#include <QtGlobal>

VActDraw::VActDraw() = default;

VActDraw::~VActDraw() = default;

void VActDraw::serveEvent(int behavior, int code)
{
    Q_UNUSED(behavior);
    Q_UNUSED(code);
}
