#include "app/vappwin.h"

// Which button panel the left tool bar shows, and the way back through the panels shown
// before.

namespace {

constexpr int MainPanel = 0;
constexpr int LastPanel = 40;

} // namespace

void VAppWin::changeMenu(int id, bool back)
{
    if (id == currentMenu)
        return;
    // Ids beyond the panels address the top tool bars; they never become current.
    if (id < MainPanel || id > LastPanel)
        return;
    if (id == MainPanel)
        menuDepth = 0;
    if (!back && menuDepth < BackStackSize)
        menuStack[menuDepth++] = currentMenu;
    currentMenu = id;
}

void VAppWin::backMenu()
{
    if (currentMenu == MainPanel)
        return;
    if (menuDepth > 0)
        --menuDepth;
    changeMenu(menuStack[menuDepth], true);
}
