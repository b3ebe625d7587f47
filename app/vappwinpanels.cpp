/*
 * Switches the left tool bar between button panels and keeps a path back through the panels shown
 * before. Each panel is a list of buttons found through panelSlot; showPanelButtons sets the
 * visibility of that list, and the toolBar…Show methods wrap it per panel. changeMenu hides every
 * panel, shows the chosen one, pushes the previous current id onto menuStack and makes the new id
 * current. backMenu pops that stack and calls changeMenu with back set, so going back never pushes
 * again.
 */
#include "app/vappwin.h"

#include "app/vaction.h"
#include "app/vsnap.h"
#include "widgets/vtoolbutton.h"

#include <QToolBar>

// Which button panel the left tool bar shows, and the way back through the panels shown
// before.

namespace {

// Ids from MainPanel up to this one count as panels; any id outside that range is not a panel.
constexpr int LastPanel = VAppWin::CamPanel;

bool isPanel(int id)
{
    return id >= VAppWin::MainPanel && id <= LastPanel;
}

} // namespace

void VAppWin::showPanelButtons(int panel, bool show)
{
    const int slot = panelSlot(panel);
    // An id with no button list (negative slot) changes nothing.
    if (slot < 0)
        return;
    for (VToolButton *button : panelButtonLists[slot]) {
        if (button)
            button->setVisible(show);
    }
}

void VAppWin::toolBarMainShow(bool show)
{
    showPanelButtons(MainPanel, show);
}

void VAppWin::toolBarPointShow(bool show)
{
    showPanelButtons(PointPanel, show);
}

void VAppWin::toolBarLineShow(bool show)
{
    showPanelButtons(LinePanel, show);
}

void VAppWin::toolBarArcShow(bool show)
{
    showPanelButtons(ArcPanel, show);
}

void VAppWin::toolBarCircleShow(bool show)
{
    showPanelButtons(CirclePanel, show);
}

void VAppWin::toolBarTextShow(bool)
{
}

void VAppWin::toolBarTagShow(bool show)
{
    showPanelButtons(TagPanel, show);
}

// The second tag panel is the tag panel's buttons plus one extra button, so hiding it also hides
// the tag panel.
void VAppWin::toolBarTag2Show(bool show)
{
    toolBarTagShow(show);
    if (tagEnoughButtonPtr)
        tagEnoughButtonPtr->setVisible(show);
}

void VAppWin::toolBarEditShow(bool show)
{
    showPanelButtons(EditPanel, show);
}

void VAppWin::toolBarSnapShow(bool show)
{
    showPanelButtons(SnapPanel, show);
}

void VAppWin::toolBarCamShow(bool show)
{
    showPanelButtons(CamPanel, show);
}

void VAppWin::hideAllPanels()
{
    toolBarMainShow(false);
    toolBarPointShow(false);
    toolBarLineShow(false);
    toolBarTag2Show(false);
    toolBarEditShow(false);
    toolBarArcShow(false);
    toolBarCircleShow(false);
    toolBarTextShow(false);
    toolBarSnapShow(false);
    toolBarCamShow(false);
}

void VAppWin::changeMenu(int id, bool back)
{
    // Choosing the panel already shown does nothing, so the back stack never gets the current id
    // pushed onto itself.
    if (id == currentMenu)
        return;
    // Only panel ids clear the left tool bar; showing a top tool bar leaves the current panel in
    // place.
    if (isPanel(id))
        hideAllPanels();
    switch (id) {
    case MainPanel:
        toolBarMainShow(true);
        // The main panel empties the back path. When not going back, the old panel is still pushed
        // below, so depth ends at 1.
        menuDepth = 0;
        break;
    case PointPanel:
        toolBarPointShow(true);
        break;
    case LinePanel:
        toolBarLineShow(true);
        break;
    case ArcPanel:
        toolBarArcShow(true);
        break;
    case CirclePanel:
        toolBarCircleShow(true);
        break;
    case TagPanel:
        toolBarTagShow(true);
        break;
    case SecondTagPanel:
        toolBarTag2Show(true);
        break;
    case EditPanel:
        toolBarEditShow(true);
        break;
    case CamPanel:
        toolBarCamShow(true);
        break;
    case SnapPanel:
        toolBarSnapShow(true);
        // The toggles show the current document's own mode.
        if (VSnap *snap = VAction::currentSnap())
            untoggleSnapMenu(snap->mode());
        break;
    case FileToolBar:
        if (fileToolBarPtr) {
            fileToolBarPtr->hide();
            fileToolBarPtr->show();
        }
        break;
    case ZoomToolBar:
        if (zoomToolBarPtr)
            zoomToolBarPtr->show();
        break;
    case UndoToolBar:
        if (undoToolBarPtr)
            undoToolBarPtr->show();
        break;
    default:
        // The text panel and the other ids up to the CAM panel leave the tool bar empty.
        break;
    }
    // Ids beyond the panels address the top tool bars; they never become current.
    if (!isPanel(id))
        return;
    // Example: Main, then Point, then Line leaves the stack [Main, Point] at depth 2 with Line
    // current. When the stack is full, the panel being left is not recorded.
    if (!back && menuDepth < BackStackSize)
        menuStack[menuDepth++] = currentMenu;
    currentMenu = id;
}

void VAppWin::backMenu()
{
    if (currentMenu == MainPanel)
        return;
    // Example: from Line at depth 2, back lowers depth to 1 and shows Point; back again reaches
    // Main at depth 0.
    if (menuDepth > 0)
        --menuDepth;
    changeMenu(menuStack[menuDepth], true);
}

QList<int> VAppWin::backStack() const
{
    // Oldest first: the first menuDepth entries of the stack.
    return QList<int>(menuStack, menuStack + menuDepth);
}
