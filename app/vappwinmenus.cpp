#include "app/vappwin.h"

#include "core/vini.h"
#include "widgets/vprogramfont.h"

#include <QMenu>
#include <QMenuBar>

// The menu bar's popups. Their entries are added by the commands that serve them.

namespace {

// Titles: File, Edit, Zoom, CAM, Mode, Options, Window, Help.
constexpr int TextFile = 241;
constexpr int TextEdit = 332;
constexpr int TextZoom = 248;
constexpr int TextCam = 256;
constexpr int TextMode = 259;
constexpr int TextOptions = 263;
constexpr int TextWindow = 265;
constexpr int TextHelp = 266;

} // namespace

void VAppWin::createMenus()
{
    const VIni *ini = VIni::instance();
    QMenuBar *bar = menuBar();
    const QFont font = programFont(1);
    bar->setFont(font);
    const auto popup = [&](int text, const char *name) {
        QMenu *menu = bar->addMenu(ini->getText(text));
        menu->setObjectName(QLatin1String(name));
        menu->setFont(font);
        return menu;
    };
    fileMenu = popup(TextFile, "fileMenu");
    editMenu = popup(TextEdit, "editMenu");
    zoomMenu = popup(TextZoom, "zoomMenu");
    camMenu = popup(TextCam, "camMenu");
    modeMenu = popup(TextMode, "modeMenu");
    optionsMenu = popup(TextOptions, "optionsMenu");
    windowMenu = popup(TextWindow, "windowMenu");
    helpMenu = popup(TextHelp, "helpMenu");
}

QMenu *VAppWin::menu(int index) const
{
    QMenu *const menus[]
        = { fileMenu, editMenu, zoomMenu, camMenu, modeMenu, optionsMenu, windowMenu, helpMenu };
    if (index < 0 || index >= int(std::size(menus)))
        return nullptr;
    return menus[index];
}

void VAppWin::enableMenus(bool enable)
{
    // The Edit popup (undo, redo) stays available.
    for (QMenu *popup :
         { fileMenu, zoomMenu, camMenu, modeMenu, optionsMenu, windowMenu, helpMenu }) {
        if (popup)
            popup->menuAction()->setEnabled(enable);
    }
}

void VAppWin::enableToolBars(bool)
{
    // Tool bars and button panels are never disabled.
}
