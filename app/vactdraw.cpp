#include "app/vactdraw.h"

#include "app/vappwin.h"
#include "core/veventcode.h"

VActDraw::VActDraw() = default;

VActDraw::~VActDraw() = default;

void VActDraw::serveEvent(int, int code)
{
    // A drawing command takes its points from the snapper: its panel shows while it runs.
    if (code == VEventCode::Begin)
        VAppWin::getAppWin()->changeMenu(VAppWin::SnapPanel, false);
}
