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
    // The document's own routing: dropped while a CAM run holds it or its events are off;
    // otherwise the command object whose range holds the running number gets the code.
    if (graphic->eventsBlocked || !graphic->eventsEnabled)
        return;
    const int action = graphic->action;
    if (action >= 1 && action <= 2 && graphic->actZoom)
        graphic->actZoom->serveEvent(action, code);
    else if (action >= 21 && action <= 71 && graphic->actDraw)
        graphic->actDraw->serveEvent(action, code);
    else if (action >= 101 && action <= 107 && graphic->actTag)
        graphic->actTag->serveEvent(action, code);
    else if (action >= 201 && action <= 217 && graphic->actEdit)
        graphic->actEdit->serveEvent(action, code);
    else if (action >= 501 && action <= 502 && graphic->actCam)
        graphic->actCam->serveEvent(action, code);
    if (graphic->action == -1 && code == 13)
        VShell::instance()->backMenu();
}
