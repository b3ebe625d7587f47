#include "app/vaction.h"

#include "app/vactcam.h"
#include "app/vactdraw.h"
#include "app/vactedit.h"
#include "app/vacttag.h"
#include "app/vactzoom.h"
#include "app/vappwin.h"
#include "core/vgraphic.h"
#include "core/vshell.h"

namespace {

VAction::EventTap &eventTap()
{
    static VAction::EventTap tap;
    return tap;
}

} // namespace

VAction::VAction()
    : QObject(nullptr)
{
}

VAction::~VAction() = default;

VGraphic *VAction::currentGraphic()
{
    return VAppWin::getAppWin()->currentGraphic();
}

VGraphic *VAction::outputGraphic()
{
    return VAppWin::getAppWin()->outputGraphic();
}

VSnap *VAction::currentSnap()
{
    VGraphic *graphic = currentGraphic();
    return graphic ? graphic->getSnapper() : nullptr;
}

VStatusPanel *VAction::statusPanel()
{
    return VAppWin::getAppWin()->statusPanelWidget();
}

VInputPanel *VAction::inputPanel()
{
    return VAppWin::getAppWin()->inputPanelWidget();
}

void VAction::setEventTap(EventTap tap)
{
    eventTap() = std::move(tap);
}

void VAction::sendEvent(VGraphic *graphic, int code)
{
    if (!graphic)
        return;
    if (eventTap())
        eventTap()(graphic, code);
    graphic->distributeEvent(code);
}
