#include "app/vactzoom.h"

#include "app/vappwin.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vpointbehavior.h"
#include "widgets/vstatuspanel.h"

#include <QCursor>
#include <cstdlib>

// The frames are the document's own point behaviours: the rubber rectangle from the
// first corner for zoom window, the view-sized rectangle round the mouse for pan. Both are
// XOR outlines, so drawing one again takes it away.

VActZoom::VActZoom(VGraphic *graphic)
    : m_graphic(graphic)
{
}

VActZoom::~VActZoom() = default;

void VActZoom::serveEvent(int behavior, int code)
{
    if (!m_graphic)
        return;
    if (behavior == BehaviorWindow)
        zoomWindow(code);
    else if (behavior == BehaviorPan)
        zoomPan(code);
}

VGraphic *VActZoom::otherGraphic() const
{
    VGraphic *current = currentGraphic();
    VGraphic *other = m_graphic == current ? outputGraphic() : current;
    return other == m_graphic ? nullptr : other;
}

void VActZoom::followInOtherView()
{
    // A view under simulation or a CAM run keeps its picture until that ends.
    VGraphic *other = otherGraphic();
    if (!other || other->dropsEvents())
        return;
    // Only the drawing and its output share a scale.
    if (m_graphic == currentGraphic() || m_graphic == outputGraphic())
        VAppWin::getAppWin()->synchronizeZoom(m_graphic == outputGraphic());
    other->renderCanvas();
}

void VActZoom::eraseFrame()
{
    if (m_graphic->rubberRectShown)
        m_graphic->toggleRubberRect();
}

void VActZoom::finish()
{
    for (VGraphic *graphic : { m_graphic, otherGraphic() }) {
        // A view that runs no zoom keeps what it does; a view that ran one goes on with the
        // command the zoom interrupted.
        if (!graphic || graphic->dropsEvents()
            || (graphic->action != BehaviorWindow && graphic->action != BehaviorPan))
            continue;
        graphic->setBehavior(VPointBehavior::None);
        graphic->actionStep = -1;
        graphic->action = -1;
        graphic->setCursor(Qt::ArrowCursor);
        graphic->restoreState();
    }
    // The current document's command, if one goes on, shows its hints again.
    VStatusPanel *panel = statusPanel();
    VGraphic *current = currentGraphic();
    if (!panel)
        return;
    if (current && current->action != -1 && current->action != BehaviorWindow
        && current->action != BehaviorPan && current->actZoom) {
        const QString *hints = current->actZoom->m_resumedHints;
        panel->setTexts(hints[0], hints[1], hints[2]);
    } else {
        panel->clear();
    }
}

bool VActZoom::interruptedACommand() const
{
    for (const VGraphic *graphic : { m_graphic, otherGraphic() }) {
        if (graphic && (graphic->action == BehaviorWindow || graphic->action == BehaviorPan)
            && graphic->savedAction != -1)
            return true;
    }
    return false;
}

void VActZoom::keepResumedHints()
{
    // Only the current document's command shows in the status panel; the output's begin
    // comes second and would keep the zoom's own hints.
    VStatusPanel *panel = statusPanel();
    if (!panel || m_graphic != currentGraphic())
        return;
    m_resumedHints[0] = panel->text1();
    m_resumedHints[1] = panel->text2();
    m_resumedHints[2] = panel->text3();
}

void VActZoom::zoomWindow(int code)
{
    VGraphic *g = m_graphic;
    switch (code) {
    case VEventCode::Begin:
        keepResumedHints();
        g->setBehavior(VPointBehavior::FreePoint);
        g->actionStep = 1;
        if (QCursor *cursor = VAppWin::getAppWin()->zoomCursor)
            g->setCursor(*cursor);
        showHints(TextFirstCorner, TextWindowName);
        m_mouseInside = true;
        break;
    case VEventCode::LeftPressed:
        if (g->actionStep != 1)
            break;
        m_firstX = m_lastX = g->mouseX;
        m_firstY = m_lastY = g->mouseY;
        g->actionStep = 2;
        // The rubber rectangle starts at the first corner and follows the mouse.
        g->setBehavior(VPointBehavior::RubberRect);
        showHint1(TextSecondCorner);
        break;
    case VEventCode::MouseMoved:
        if (g->actionStep == 2 && m_mouseInside) {
            m_lastX = g->mouseX;
            m_lastY = g->mouseY;
        }
        break;
    case VEventCode::LeftReleased: {
        if (g->actionStep != 2)
            break;
        m_lastX = g->mouseX;
        m_lastY = g->mouseY;
        // A click, or a drag of a pixel or two, is no window.
        if (std::abs(m_lastX - m_firstX) <= ClickSlack
            && std::abs(m_lastY - m_firstY) <= ClickSlack)
            break;
        g->zoomWindowPixel(m_firstX, m_firstY, m_lastX, m_lastY, 0);
        // Drawing anew takes the rubber rectangle away.
        g->setBehavior(VPointBehavior::FreePoint);
        g->renderCanvas();
        followInOtherView();
        // Started inside a command, one window hands back to it; on its own the zoom
        // window stays for the next window until the right button ends it.
        if (interruptedACommand()) {
            finish();
            break;
        }
        g->actionStep = 1;
        showHint1(TextFirstCorner);
        break;
    }
    case VEventCode::RightReleased:
        // During the drag the right button does nothing.
        if (g->actionStep == 1)
            finish();
        break;
    case VEventCode::MouseLeft:
        // The rubber rectangle itself went with the behaviour's own handling of the code.
        m_mouseInside = false;
        break;
    case VEventCode::MouseEntered:
        m_mouseInside = true;
        break;
    default:
        break;
    }
}

void VActZoom::zoomPan(int code)
{
    VGraphic *g = m_graphic;
    switch (code) {
    case VEventCode::Begin:
        keepResumedHints();
        g->actionStep = 1;
        if (QCursor *cursor = VAppWin::getAppWin()->zoomCursor)
            g->setCursor(*cursor);
        showHints(TextPanCentre, TextPanName);
        m_firstX = g->mouseX;
        m_firstY = g->mouseY;
        // The frame follows the mouse only while the mouse is over this view.
        g->setBehavior(m_mouseInside ? VPointBehavior::CenteredRect : VPointBehavior::None);
        break;
    case VEventCode::MouseMoved:
        if (m_mouseInside) {
            m_firstX = g->mouseX;
            m_firstY = g->mouseY;
        }
        break;
    case VEventCode::LeftReleased: {
        eraseFrame();
        m_firstX = g->mouseX;
        m_firstY = g->mouseY;
        m_lastX = g->width();
        m_lastY = g->height();
        const int halfWidth = m_lastX / 2;
        const int halfHeight = m_lastY / 2;
        g->zoomWindowPixel(m_firstX - halfWidth, m_firstY - halfHeight, m_firstX + halfWidth,
                           m_firstY + halfHeight, 0);
        g->renderCanvas();
        followInOtherView();
        // As the zoom window: inside a command, one pan hands back to it.
        if (interruptedACommand())
            finish();
        break;
    }
    case VEventCode::RightReleased:
        if (g->actionStep == 1)
            finish();
        break;
    case VEventCode::MouseLeft:
        // Ending the behaviour takes the frame away.
        g->setBehavior(VPointBehavior::None);
        m_mouseInside = false;
        break;
    case VEventCode::MouseEntered:
        m_mouseInside = true;
        g->setBehavior(VPointBehavior::CenteredRect);
        break;
    default:
        break;
    }
}
