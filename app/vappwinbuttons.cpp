#include "app/vappwin.h"

#include "core/vini.h"
#include "widgets/vstatuspanel.h"
#include "widgets/vtoolbutton.h"
#include "widgets/vwidget.h"

#include <QIcon>
#include <QKeySequence>
#include <QShortcut>
#include <QStatusTipEvent>
#include <QToolBar>

// The buttons of the main window: the button panels of the left tool bar, each button at
// its place in the panels' common grid, and the three tool bars across the top.

namespace {

using Slot = void (VAppWin::*)();

// One button of a left panel: its place, the slot clicked() runs, the language text of its
// tool tip and its picture (":/resources/<picture>.xpm").
struct PanelButton
{
    int x;
    int y;
    Slot slot;
    int tip;
    const char *picture;
};

// The panels share one grid: columns at 2 and 34, rows 32 pixels apart from 2.
constexpr int Col0 = 2;
constexpr int Col1 = 34;
constexpr int row(int n) { return 2 + 32 * n; }
constexpr int ButtonSize = 30;

const PanelButton MainButtons[] = {
    { Col0, row(0), &VAppWin::showPointMenu, 12, "showpointmenu" },
    { Col1, row(0), &VAppWin::showLineMenu, 13, "showlinemenu" },
    { Col0, row(1), &VAppWin::showArcMenu, 14, "showarcmenu" },
    { Col1, row(1), &VAppWin::showCircleMenu, 15, "showcirclemenu" },
    { Col0, row(2), &VAppWin::textsNormal, 324, "textsnormal" },
    { Col0, row(3), &VAppWin::showTagMenu, 17, "showtagmenu" },
    { Col1, row(3), &VAppWin::showEditMenu, 350, "showeditmenu" },
    { Col0, row(4), &VAppWin::showCamMenu, 18, "showcammenu" },
};

const PanelButton CamButtons[] = {
    { Col0, row(0), &VAppWin::camAuto, 19, "camauto" },
};

const PanelButton PointButtons[] = {
    { Col0, row(0), &VAppWin::pointsSingle, 21, "pointssingle" },
};

const PanelButton LineButtons[] = {
    { Col0, row(0), &VAppWin::linesNormal, 22, "linesnormal" },
    { Col1, row(0), &VAppWin::linesRect, 23, "linesrect" },
    { Col0, row(1), &VAppWin::linesPara, 24, "linespara" },
    { Col1, row(1), &VAppWin::linesBisector, 25, "linesbisector" },
    { Col0, row(2), &VAppWin::linesTan1, 26, "linestan1" },
    { Col1, row(2), &VAppWin::linesTan2, 27, "linestan2" },
};

const PanelButton ArcButtons[] = {
    { Col0, row(0), &VAppWin::arcsCRAA, 28, "arcscraa" },
    { Col1, row(0), &VAppWin::arcsPPP, 29, "arcsppp" },
    { Col0, row(1), &VAppWin::arcsPara, 30, "arcspara" },
};

const PanelButton CircleButtons[] = {
    { Col0, row(0), &VAppWin::circlesCR, 302, "circlescr" },
};

const PanelButton EditButtons[] = {
    { Col0, row(0), &VAppWin::editMove, 351, "editmove" },
    { Col1, row(0), &VAppWin::editRotate, 352, "editrotate" },
    { Col0, row(1), &VAppWin::editScale, 353, "editscale" },
    { Col1, row(1), &VAppWin::editMirror, 354, "editmirror" },
    { Col0, row(2), &VAppWin::editMoveRotate, 355, "editmoverotate" },
    { Col1, row(2), &VAppWin::editRotateRotate, 356, "editrotaterotate" },
    { Col0, row(3), &VAppWin::editTrim, 357, "edittrim" },
    { Col1, row(3), &VAppWin::editTrim2, 358, "edittrim2" },
    { Col0, row(4), &VAppWin::editCut, 359, "editcut" },
    { Col1, row(4), &VAppWin::editStretch, 360, "editstretch" },
    { Col0, row(5), &VAppWin::editRound, 361, "editround" },
    { Col1, row(5), &VAppWin::editBevel, 362, "editbevel" },
    { Col0, row(6), &VAppWin::editTextElements, 363, "edittextelements" },
    { Col1, row(6), &VAppWin::editText, 364, "edittext" },
    { Col0, row(7), &VAppWin::editDelete, 365, "editdelete" },
    { Col1, row(7), &VAppWin::editLayer, 366, "editlayer" },
    { Col0, row(8), &VAppWin::editZero, 367, "editzero" },
};

const PanelButton TagButtons[] = {
    { Col0, row(0), &VAppWin::tagNothing, 333, "tagnothing" },
    { Col1, row(0), &VAppWin::tagAll, 334, "tagall" },
    { Col0, row(1), &VAppWin::tagElement, 335, "tagelement" },
    { Col1, row(1), &VAppWin::tagContour, 336, "tagcontour" },
    { Col0, row(2), &VAppWin::untagRange, 337, "untagrange" },
    { Col1, row(2), &VAppWin::tagRange, 338, "tagrange" },
    { Col0, row(3), &VAppWin::untagInters, 339, "untaginters" },
    { Col1, row(3), &VAppWin::tagInters, 340, "taginters" },
    { Col0, row(4), &VAppWin::tagInvert, 341, "taginvert" },
    { Col1, row(4), &VAppWin::tagLayer, 342, "taglayer" },
    { Col0, row(5), &VAppWin::tagDoubles, 31, "tagdoubles" },
};

// The tagEnough() button spans both columns below the tag panel.
const PanelButton TagEnoughButton = { Col0, row(6), &VAppWin::tagEnough, 370, "tagenough" };
constexpr int TagEnoughWidth = 60;

// The snap panel, in the order of the modes 1 to 9; the letter clicks the button from any
// panel (0: none).
struct SnapButton
{
    PanelButton button;
    char key;
};

const SnapButton SnapButtons[VAppWin::SnapModes] = {
    { { Col0, row(0), &VAppWin::snapFree, 32, "snapfree" }, 'F' },
    { { Col1, row(0), &VAppWin::snapGrid, 33, "snapgrid" }, 'G' },
    { { Col0, row(1), &VAppWin::snapEndpoints, 34, "snapendpoints" }, 'E' },
    { { Col1, row(1), &VAppWin::snapCenters, 35, "snapcenters" }, 'C' },
    { { Col0, row(2), &VAppWin::snapMiddles, 36, "snapmiddles" }, 'M' },
    { { Col1, row(2), &VAppWin::snapAutoInter, 37, "snapautointer" }, 'X' },
    { { Col0, row(3), &VAppWin::snapManInter, 38, "snapmaninter" }, 0 },
    { { Col1, row(3), &VAppWin::snapDist, 39, "snapdist" }, 'D' },
    { { Col0, row(4), &VAppWin::snapOnElement, 40, "snaponelement" }, 'L' },
};

// One button of a top tool bar: what it runs, its tool tip and status texts, its object
// name (none when empty) and picture; the print preview is a toggle.
struct TopButton
{
    void (*run)(VAppWin *);
    int tip;
    int status;
    const char *name;
    const char *picture;
    bool toggle = false;
};

const TopButton FileBarButtons[] = {
    { [](VAppWin *w) { w->fileNew(); }, 215, 216, "filenew", "filenew" },
    { [](VAppWin *w) { w->fileOpen(); }, 217, 218, "fileopen", "fileopen" },
    { [](VAppWin *w) { w->fileClose(); }, 219, 220, "fileclose", "fileclose" },
    { [](VAppWin *w) { w->fileCloseOutput(); }, 416, 417, "filecloseoutput", "filecloseoutput" },
    { [](VAppWin *w) { w->fileSave(); }, 221, 222, "", "filesave" },
    { nullptr, 0, 0, "", "" }, // separator
    { [](VAppWin *w) { w->filePrintPreview(); }, 223, 224, "printpreview", "fileprintpreview",
      true },
    { [](VAppWin *w) { w->filePrint(); }, 225, 226, "fileprint", "fileprint" },
};

const TopButton ZoomBarButtons[] = {
    { [](VAppWin *w) { w->zoomRedraw(); }, 227, 228, "zoomredraw", "zoomredraw" },
    { [](VAppWin *w) { w->zoomAuto(); }, 229, 230, "zoomauto", "zoomauto" },
    { [](VAppWin *w) { w->zoomIncrease(); }, 231, 232, "zoomincrease", "zoomincrease" },
    { [](VAppWin *w) { w->zoomDecrease(); }, 233, 234, "zoomdecrease", "zoomdecrease" },
    { [](VAppWin *w) { w->zoomWindow(); }, 235, 236, "zoomwindow", "zoomwindow" },
    { [](VAppWin *w) { w->zoomPan(); }, 237, 238, "zoompan", "zoompan" },
    { [](VAppWin *w) { w->zoomTagged(); }, 239, 240, "zoomtagged", "zoomtagged" },
};

const TopButton UndoBarButtons[] = {
    { [](VAppWin *w) { w->undo(); }, 330, 328, "", "undo" },
    { [](VAppWin *w) { w->redo(); }, 331, 329, "", "redo" },
};

constexpr QSize TopButtonSize(22, 21);

QIcon picture(const char *name)
{
    return QIcon(QStringLiteral(":/resources/%1.xpm").arg(QLatin1String(name)));
}

} // namespace

// Index of each panel's list in panelButtonLists.
int VAppWin::panelSlot(int panel)
{
    switch (panel) {
    case MainPanel:
        return 0;
    case PointPanel:
        return 1;
    case LinePanel:
        return 2;
    case ArcPanel:
        return 3;
    case CirclePanel:
        return 4;
    case TagPanel:
        return 5;
    case EditPanel:
        return 6;
    case SnapPanel:
        return 7;
    case CamPanel:
        return 8;
    default:
        return -1;
    }
}

void VAppWin::createToolBars()
{
    // Right clicks on the left tool bar and its buttons come to this window: one step back.
    ftoolbar = new VWidget(this, QStringLiteral("ftoolbar"), {}, true);
    ftoolbar->setFrameStyle(QFrame::Panel | QFrame::Raised);

    const VIni *ini = VIni::instance();
    const auto addButton = [&](int panel, const PanelButton &entry, int width) {
        auto *button = new VToolButton(ftoolbar, QString(), true);
        // The keys stay with the drawing.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(picture(entry.picture));
        button->setIconSize(QSize(18, 19));
        button->setToolTip(ini->getText(entry.tip));
        connect(button, &QAbstractButton::clicked, this, entry.slot);
        button->setGeometry(entry.x, entry.y, width, ButtonSize);
        if (panel >= 0)
            panelButtonLists[panelSlot(panel)].append(button);
        return button;
    };
    const auto addPanel = [&](int panel, const auto &entries) {
        for (const PanelButton &entry : entries)
            addButton(panel, entry, ButtonSize);
    };

    // createButtonPanels, in its order.
    addPanel(MainPanel, MainButtons);
    addPanel(CamPanel, CamButtons);
    addPanel(PointPanel, PointButtons);
    addPanel(LinePanel, LineButtons);
    addPanel(ArcPanel, ArcButtons);
    addPanel(CirclePanel, CircleButtons);
    addPanel(EditPanel, EditButtons);

    for (int i = 0; i < SnapModes; ++i) {
        const SnapButton &entry = SnapButtons[i];
        VToolButton *button = addButton(SnapPanel, entry.button, ButtonSize);
        button->setCheckable(true);
        button->setChecked(i == 0);
        if (entry.key) {
            // A window-wide shortcut: a button's own shortcut would work only while its panel
            // is shown. An edit field with the focus still takes the letter first.
            auto *shortcut = new QShortcut(QKeySequence(QChar(entry.key)), this);
            connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        }
    }

    addPanel(TagPanel, TagButtons);
    tagEnoughButtonPtr = addButton(-1, TagEnoughButton, TagEnoughWidth);

    const auto makeToolBar = [&](const char *title, const char *name, const auto &entries) {
        auto *bar = new QToolBar(QLatin1String(title), this);
        bar->setObjectName(QLatin1String(name));
        bar->setMovable(false);
        QMainWindow::addToolBar(Qt::TopToolBarArea, bar);
        for (const TopButton &entry : entries) {
            if (!entry.run) {
                bar->addSeparator();
                continue;
            }
            auto *button = new VToolButton(bar, QLatin1String(entry.name));
            button->setFocusPolicy(Qt::NoFocus);
            button->setIcon(picture(entry.picture));
            button->setIconSize(QSize(18, 19));
            button->setToolTip(ini->getText(entry.tip));
            button->setStatusTip(ini->getText(entry.status));
            button->setCheckable(entry.toggle);
            button->setFixedSize(TopButtonSize);
            const auto run = entry.run;
            connect(button, &QAbstractButton::clicked, this, [this, run] { run(this); });
            bar->addWidget(button);
        }
        return bar;
    };
    fileToolBarPtr = makeToolBar("Tool Bar File", "toolbarfile", FileBarButtons);
    zoomToolBarPtr = makeToolBar("Tool Bar Zoom", "toolbarzoom", ZoomBarButtons);
    undoToolBarPtr = makeToolBar("Tool Bar Undo", "toolbarundo", UndoBarButtons);
}

QList<VToolButton *> VAppWin::panelButtons(int panel) const
{
    if (panel == SecondTagPanel) {
        QList<VToolButton *> buttons = panelButtonLists[panelSlot(TagPanel)];
        if (tagEnoughButtonPtr)
            buttons.append(tagEnoughButtonPtr);
        return buttons;
    }
    const int slot = panelSlot(panel);
    return slot < 0 ? QList<VToolButton *>() : panelButtonLists[slot];
}

VToolButton *VAppWin::snapButton(int mode) const
{
    const QList<VToolButton *> &buttons = panelButtonLists[panelSlot(SnapPanel)];
    return mode >= 1 && mode <= buttons.size() ? buttons.at(mode - 1) : nullptr;
}

QToolBar *VAppWin::topToolBar(int id) const
{
    switch (id) {
    case FileToolBar:
        return fileToolBarPtr;
    case ZoomToolBar:
        return zoomToolBarPtr;
    case UndoToolBar:
        return undoToolBarPtr;
    default:
        return nullptr;
    }
}

void VAppWin::untoggleSnapMenu(int mode)
{
    shownSnapMode = mode;
    for (int m = 1; m <= SnapModes; ++m) {
        if (VToolButton *button = snapButton(m))
            button->setChecked(m == mode);
    }
}

bool VAppWin::event(QEvent *event)
{
    // The toolkit's status bar is hidden: a button's status text shows in the status panel
    // while the pointer rests on the button, and the message before it comes back after. The
    // text is no message of the drawing: the drawing keeps its own.
    if (event->type() == QEvent::StatusTip && statusPanel) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty()) {
            statusTipShown = true;
            statusPanel->showTip(tip);
        } else if (statusTipShown) {
            statusTipShown = false;
            statusPanel->showTip(QString());
        }
        return true;
    }
    return QMainWindow::event(event);
}
