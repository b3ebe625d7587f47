/*
 * Builds the menu bar from a static table whose rows give a popup, a text number, a shortcut and a
 * slot name. Each action runs its slot by name when triggered. The File popup then gets a tail of
 * recent-file actions, marked by the "recent" property. recentEntries and addRecentEntry treat
 * every File action from index FixedFileItems on as that tail, so createMenus has to run before
 * them. menu() turns a Popup value into the matching member pointer.
 */
#include "app/vappwin.h"

#include "core/vini.h"
#include "widgets/vprogramfont.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

// The menu bar: its popups, their entries and the enabling of the popups.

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

// The order has to match the array in menu() and the popup calls in createMenus, because menuTable
// rows and menuEntry callers pass these values as indices.
enum Popup { File, Edit, Zoom, Cam, Mode, Options, Window, Help };

// A menu picture: the picture of the button that runs the same slot; for the others a sheet
// with a coloured band, the colour told apart by the slot's name, so that neighbouring entries
// look different.
QIcon entryIcon(const char *slotName)
{
    // The picture's file name is the slot name in lower case: "fileOpen" looks for
    // ":/resources/fileopen.xpm".
    const QString buttonPicture
        = QStringLiteral(":/resources/%1.xpm").arg(QLatin1String(slotName).toString().toLower());
    if (QFile::exists(buttonPicture))
        return QIcon(buttonPicture);
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // Taking the hash modulo 360 keeps the hue between 0 and 359, so every slot name maps to some
    // band colour.
    const size_t hash = qHash(QByteArray(slotName));
    const QColor band = QColor::fromHsv(int(hash % 360), 180, 200);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(2, 1, 11, 13);
    painter.fillRect(4, 4, 8, 4, band);
    painter.drawLine(4, 10, 11, 10);
    return QIcon(picture);
}

// The recent-file picture: a sheet with a bent arrow back to it.
QIcon recentIcon()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(4, 1, 10, 13);
    painter.setPen(QPen(QColor(0, 0, 160), 2));
    painter.drawLine(1, 12, 1, 7);
    painter.drawLine(1, 7, 8, 7);
    painter.drawLine(6, 5, 8, 7);
    painter.drawLine(6, 9, 8, 7);
    return QIcon(picture);
}

} // namespace

const QList<VAppWin::MenuEntry> &VAppWin::menuTable()
{
    // Built once, on the first call. Rows appear in their popups in this order, and a text of 0
    // marks a separator. The File rows add twelve actions, separators included, ahead of the
    // recent entries.
    static const QList<MenuEntry> table = {
        { File, 242, "Ctrl+N", "fileNew" },
        { File, 243, "Ctrl+O", "fileOpen" },
        { File, 244, "Ctrl+S", "fileSave" },
        { File, 0, "", "" },
        { File, 418, "", "filePrintSetup" },
        { File, 223, "", "filePrintPreview" },
        { File, 245, "Ctrl+P", "filePrint" },
        { File, 0, "", "" },
        { File, 246, "Ctrl+W", "fileClose" },
        { File, 416, "", "fileCloseOutput" },
        { File, 247, "Ctrl+Q", "fileQuit" },
        { File, 0, "", "" },
        { Edit, 330, "U", "undo" },
        { Edit, 331, "Shift+U", "redo" },
        { Zoom, 249, "R", "zoomRedraw" },
        { Zoom, 250, "A", "zoomAuto" },
        { Zoom, 251, "+", "zoomIncrease" },
        { Zoom, 252, "-", "zoomDecrease" },
        { Zoom, 253, "W", "zoomWindow" },
        { Zoom, 254, "Shift+P", "zoomPan" },
        { Zoom, 255, "", "zoomTagged" },
        { Cam, 257, "", "camAuto" },
        { Mode, 260, "Ctrl+1", "setConstructionMode" },
        { Mode, 261, "Ctrl+2", "setComparisonMode" },
        { Mode, 262, "Ctrl+3", "setSimulationMode" },
        { Options, 264, "", "configMachineGenerator" },
        { Help, 267, "", "helpAbout" },
    };
    return table;
}

void VAppWin::createMenus()
{
    const VIni *ini = VIni::instance();
    QMenuBar *bar = menuBar();
    const QFont font = programFont(1);
    bar->setFont(font);
    // Captures by reference are sound here because bar, ini and font outlive every call made in
    // this function.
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

    for (const MenuEntry &entry : menuTable()) {
        QMenu *target = menu(entry.popup);
        if (entry.text == 0) {
            target->addSeparator();
            continue;
        }
        // The lambda captures this QByteArray by value, so it keeps its own copy of the slot name.
        const QByteArray slot(entry.slotName);
        // Quit alone has no picture.
        const QIcon icon = slot == "fileQuit" ? QIcon() : entryIcon(entry.slotName);
        QAction *action = target->addAction(icon, ini->getText(entry.text));
        action->setObjectName(QLatin1String(entry.slotName));
        // An empty accelerator gives an empty key sequence, which means the entry has no shortcut.
        action->setShortcut(QKeySequence(QLatin1String(entry.accelerator)));
        // The slot is named in the table; the overload without arguments runs.
        connect(action, &QAction::triggered, this,
                [this, slot] { QMetaObject::invokeMethod(this, slot.constData()); });
    }
    // The recent part: always ten entries, newest first; the empty ones are not shown.
    for (int i = 0; i < VIni::RecentCount; ++i) {
        // Hidden empty entries still count as actions, so the recent tail keeps its full length
        // from the start.
        QAction *recent = fileMenu->addAction(recentIcon(), ini->getRecentFile(i));
        recent->setProperty("recent", true);
        recent->setVisible(!recent->text().isEmpty());
    }
    // QMenu::triggered fires for every File action, including the table's. fileRecent turns down
    // any action without the "recent" property, so only recent entries open a file this way.
    connect(fileMenu, &QMenu::triggered, this, [this](QAction *entry) { fileRecent(entry); });
}

// Matches on the shown text, which is looked up from the same VIni as the entries were. It returns
// the first match, or nullptr when the popup is out of range or nothing matches.
QAction *VAppWin::menuEntry(int popup, int text) const
{
    const QMenu *target = menu(popup);
    if (!target)
        return nullptr;
    const QString wanted = VIni::instance()->getText(text);
    for (QAction *action : target->actions()) {
        if (!action->isSeparator() && action->text() == wanted)
            return action;
    }
    return nullptr;
}

// The result includes the empty names of hidden entries.
QStringList VAppWin::recentEntries() const
{
    QStringList names;
    const QList<QAction *> items = fileMenu->actions();
    for (int i = FixedFileItems; i < items.size(); ++i)
        names.append(items.at(i)->text());
    return names;
}

// Suppose the tail is a…j. Opening c removes c and puts a new c first, giving c, a, b, d…j.
// Opening k drops j and gives k, a…i, so the tail's length never changes.
void VAppWin::addRecentEntry(const QString &name)
{
    QList<QAction *> items = fileMenu->actions();
    bool removed = false;
    // The loop walks a copy of the action list, so removing and deleting items leaves the indices
    // it still visits valid.
    for (int i = FixedFileItems; i < items.size(); ++i) {
        if (items.at(i)->text() == name) {
            fileMenu->removeAction(items.at(i));
            delete items.at(i);
            removed = true;
        }
    }
    items = fileMenu->actions();
    // The recent part keeps ten entries.
    if (!removed && items.size() > FixedFileItems) {
        fileMenu->removeAction(items.last());
        delete items.last();
        items.removeLast();
    }
    auto *recent = new QAction(recentIcon(), name, fileMenu);
    recent->setProperty("recent", true);
    // Inserting before the first recent action puts the new one at the top. When there is no tail
    // yet, passing nullptr appends it instead.
    fileMenu->insertAction(items.size() > FixedFileItems ? items.at(FixedFileItems) : nullptr,
                           recent);
    VIni::instance()->addRecentFile(name);
}

QMenu *VAppWin::menu(int index) const
{
    QMenu *const menus[]
        = { fileMenu, editMenu, zoomMenu, camMenu, modeMenu, optionsMenu, windowMenu, helpMenu };
    // An index outside the Popup range returns nullptr instead of reading past the array.
    if (index < 0 || index >= int(std::size(menus)))
        return nullptr;
    return menus[index];
}

void VAppWin::enableMenus(bool enable)
{
    // The Edit popup (undo, redo) stays available.
    for (QMenu *popup :
         { fileMenu, zoomMenu, camMenu, modeMenu, optionsMenu, windowMenu, helpMenu }) {
        // Disabling a popup's menuAction greys out its title in the bar so the popup cannot open.
        // Null members are skipped.
        if (popup)
            popup->menuAction()->setEnabled(enable);
    }
}

void VAppWin::enableToolBars(bool)
{
    // Tool bars and button panels are never disabled.
}
