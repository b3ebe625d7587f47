/*
 * Tests the left tool bar's button panels and the top tool bars of VAppWin, each test starting
 * from the window that the AppWinTest fixture builds. Tables give each panel's buttons as a place,
 * a language text number and a slot name. Two parameterized tests walk those tables: one compares
 * the buttons shown, their geometry and their tips, and the other compares a click with a call of
 * the slot by name. The remaining tests drive the window through its public slots and events, and
 * check the state after start-up, the top tool bars, status tips, right-click back, the back
 * stack, the snap toggles, the snap letters and documents that drop their events.
 */
#include "app/vaction.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "appwinfixture.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vinputpanel.h"
#include "widgets/vlineedit.h"
#include "widgets/vstatuspanel.h"
#include "widgets/vtoolbutton.h"
#include "widgets/vwidget.h"

#include <QMetaObject>
#include <QSet>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// One button as the user finds it: place in the left tool bar, language text of its tool tip
// and the slot a click runs.
struct Button
{
    // Two columns at x 2 and 34, with rows stepping 32 from y 2. A 30-pixel button leaves a
    // 2-pixel gap, so the third button of a panel sits at (2, 34).
    int x;
    int y;
    // Number handed to VIni::getText; the button's tool tip must equal that text.
    int tip;
    const char *slot;
};

struct Panel
{
    const char *name;
    // Passed to changeMenu and panelButtons. The ids are not consecutive: 0 to 5, then 10, 15, 20,
    // 30 and 40.
    int id;
    QList<Button> buttons;
};

// Shared by the tag and secondTag panels. The 11 buttons fill rows y 2 to 162, and the last row
// holds only the left column.
const QList<Button> tagButtons = {
    { 2, 2, 333, "tagNothing" },   { 34, 2, 334, "tagAll" },       { 2, 34, 335, "tagElement" },
    { 34, 34, 336, "tagContour" }, { 2, 66, 337, "untagRange" },   { 34, 66, 338, "tagRange" },
    { 2, 98, 339, "untagInters" }, { 34, 98, 340, "tagInters" },   { 2, 130, 341, "tagInvert" },
    { 34, 130, 342, "tagLayer" },  { 2, 162, 31, "tagDoubles" },
};

// Each panel's list is in the order panelButtons returns, because both tests pair a table entry
// with a button by index. The text panel has no buttons, so switching to it leaves the tool bar
// empty.
const QList<Panel> panels = {
    { "main",
      0,
      { { 2, 2, 12, "showPointMenu" },
        { 34, 2, 13, "showLineMenu" },
        { 2, 34, 14, "showArcMenu" },
        { 34, 34, 15, "showCircleMenu" },
        { 2, 66, 324, "textsNormal" },
        { 2, 98, 17, "showTagMenu" },
        { 34, 98, 350, "showEditMenu" },
        { 2, 130, 18, "showCamMenu" } } },
    { "point", 1, { { 2, 2, 21, "pointsSingle" } } },
    { "line",
      2,
      { { 2, 2, 22, "linesNormal" },
        { 34, 2, 23, "linesRect" },
        { 2, 34, 24, "linesPara" },
        { 34, 34, 25, "linesBisector" },
        { 2, 66, 26, "linesTan1" },
        { 34, 66, 27, "linesTan2" } } },
    { "arc",
      3,
      { { 2, 2, 28, "arcsCRAA" }, { 34, 2, 29, "arcsPPP" }, { 2, 34, 30, "arcsPara" } } },
    { "circle", 4, { { 2, 2, 302, "circlesCR" } } },
    { "text", 5, {} },
    { "tag", 10, tagButtons },
    { "secondTag", 15, tagButtons + QList<Button>{ { 2, 194, 370, "tagEnough" } } },
    { "edit",
      20,
      { { 2, 2, 351, "editMove" },
        { 34, 2, 352, "editRotate" },
        { 2, 34, 353, "editScale" },
        { 34, 34, 354, "editMirror" },
        { 2, 66, 355, "editMoveRotate" },
        { 34, 66, 356, "editRotateRotate" },
        { 2, 98, 357, "editTrim" },
        { 34, 98, 358, "editTrim2" },
        { 2, 130, 359, "editCut" },
        { 34, 130, 360, "editStretch" },
        { 2, 162, 361, "editRound" },
        { 34, 162, 362, "editBevel" },
        { 2, 194, 363, "editTextElements" },
        { 34, 194, 364, "editText" },
        { 2, 226, 365, "editDelete" },
        { 34, 226, 366, "editLayer" },
        { 2, 258, 367, "editZero" } } },
    { "snap",
      30,
      { { 2, 2, 32, "snapFree" },
        { 34, 2, 33, "snapGrid" },
        { 2, 34, 34, "snapEndpoints" },
        { 34, 34, 35, "snapCenters" },
        { 2, 66, 36, "snapMiddles" },
        { 34, 66, 37, "snapAutoInter" },
        { 2, 98, 38, "snapManInter" },
        { 34, 98, 39, "snapDist" },
        { 2, 130, 40, "snapOnElement" } } },
    { "cam", 40, { { 2, 2, 19, "camAuto" } } },
};

// Slots whose click opens a dialog or runs the CAM command: their buttons are checked by
// place and tip only.
const QSet<QByteArray> interactiveSlots = { "tagDoubles", "snapDist", "camAuto", "textsNormal" };

// isVisibleTo asks about the tool bar rather than the screen, so this also works before the window
// is shown. Tests compare the result with panelButtons as ordered lists, so the order of
// findChildren matters.
QList<VToolButton *> visibleButtons(VAppWin *win)
{
    QList<VToolButton *> shown;
    for (VToolButton *button : win->leftToolBar()->findChildren<VToolButton *>()) {
        if (button->isVisibleTo(win->leftToolBar()))
            shown.append(button);
    }
    return shown;
}

// Each parameter gets its own fixture, so one panel's switching leaves nothing behind for the
// next.
class ButtonPanelTest : public AppWinTest, public ::testing::WithParamInterface<Panel>
{
};

TEST_P(ButtonPanelTest, ShowsExactlyItsButtonsWithTheirPlacesAndTips)
{
    const Panel &panel = GetParam();
    win->changeMenu(panel.id, false);
    const QList<VToolButton *> shown = visibleButtons(win.get());
    ASSERT_EQ(shown.size(), panel.buttons.size());
    const QList<VToolButton *> own = win->panelButtons(panel.id);
    ASSERT_EQ(own.size(), panel.buttons.size());
    for (int i = 0; i < panel.buttons.size(); ++i) {
        const Button &expected = panel.buttons.at(i);
        VToolButton *button = own.at(i);
        SCOPED_TRACE(expected.slot);
        EXPECT_TRUE(shown.contains(button));
        // tagEnough at x 2 spans both columns: 2 + 60 = 62, close to the right edge 34 + 30 = 64
        // of a normal button.
        const int width = QByteArray(expected.slot) == "tagEnough" ? 60 : 30;
        EXPECT_EQ(button->geometry(), QRect(expected.x, expected.y, width, 30));
        EXPECT_EQ(button->toolTip(), VIni::instance()->getText(expected.tip));
        // The right-click back test below relies on this flag.
        EXPECT_TRUE(button->passRightRelease());
        // Unlike the top tool bar buttons, panel buttons carry no object name.
        EXPECT_TRUE(button->objectName().isEmpty());
        // Every button has a picture of its own, small enough for the button.
        const QPixmap picture = button->icon().pixmap(QSize(18, 19));
        EXPECT_FALSE(picture.isNull());
        EXPECT_LE(picture.width(), 18);
        EXPECT_LE(picture.height(), 19);
    }
}

// A click on a button does what its slot does: the same panel, command number, pending
// command and snap mode.
TEST_P(ButtonPanelTest, EachButtonRunsItsSlot)
{
    const Panel &panel = GetParam();
    VGraphic *graphic = win->currentGraphic();
    ASSERT_TRUE(graphic);
    // The four values a slot can change; the defaulted operator== lets one EXPECT_EQ compare them
    // all.
    struct State
    {
        int menu;
        int action;
        int pending;
        int snapMode;
        bool operator==(const State &) const = default;
    };
    // Going through the main panel first gives the slot call and the click the same starting menu
    // and back stack. The action, the pending action and the snap mode are cleared so that any
    // change comes from the button.
    const auto reset = [&] {
        win->changeMenu(VAppWin::MainPanel, false);
        win->changeMenu(panel.id, false);
        graphic->action = -1;
        graphic->pendingAction = -1;
        win->snapFree();
    };
    const auto state = [&] {
        return State{ win->getCurrentMenu(), graphic->action, graphic->pendingAction,
                      VAction::currentSnap()->mode() };
    };
    const QList<VToolButton *> own = win->panelButtons(panel.id);
    for (int i = 0; i < panel.buttons.size(); ++i) {
        const Button &expected = panel.buttons.at(i);
        // These slots open a modal dialog or run the CAM command, which would stop the test, so
        // they are skipped here.
        if (interactiveSlots.contains(expected.slot))
            continue;
        SCOPED_TRACE(expected.slot);
        reset();
        // Tag enough starts the pending command: give it one.
        graphic->pendingAction = 201;
        // invokeMethod returns false when the window has no slot of that name, so a wrong table
        // entry fails here.
        ASSERT_TRUE(QMetaObject::invokeMethod(win.get(), expected.slot));
        const State bySlot = state();
        // The reset again, with the same pending command, so that the click starts from exactly
        // the state the slot call had.
        reset();
        graphic->pendingAction = 201;
        own.at(i)->click();
        EXPECT_EQ(state(), bySlot);
    }
}

// One instance per panel, named by its name, for example
// LeftToolBar/ButtonPanelTest.EachButtonRunsItsSlot/edit.
INSTANTIATE_TEST_SUITE_P(LeftToolBar, ButtonPanelTest, ::testing::ValuesIn(panels),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppWinTest, AfterStartUpOnlyTheMainPanelShows)
{
    showAt(1280, 800);
    EXPECT_EQ(win->leftToolBar()->objectName(), QStringLiteral("ftoolbar"));
    EXPECT_EQ(win->leftToolBar()->frameStyle(), 0x22);
    EXPECT_EQ(visibleButtons(win.get()), win->panelButtons(VAppWin::MainPanel));
    EXPECT_EQ(win->getCurrentMenu(), 0);
    // Start-up records -1 as the only entry.
    EXPECT_EQ(win->backStack(), QList<int>{ -1 });
    // The free-snap toggle is on although its panel is hidden.
    for (int mode = 1; mode <= VAppWin::SnapModes; ++mode) {
        EXPECT_TRUE(win->snapButton(mode)->isCheckable());
        EXPECT_EQ(win->snapButton(mode)->isChecked(), mode == 1) << mode;
    }
    // The 58 buttons carry 58 different tool tips.
    QSet<QString> tips;
    int count = 0;
    // Panel 5 has no buttons. Panel 10 is left out because secondTag's 12 buttons repeat its 11
    // tip numbers, which would make tips.size() smaller than count.
    for (const int id : { 0, 1, 2, 3, 4, 15, 20, 30, 40 }) {
        for (const VToolButton *button : win->panelButtons(id)) {
            EXPECT_FALSE(button->toolTip().isEmpty());
            tips.insert(button->toolTip());
            ++count;
        }
    }
    // 8 + 1 + 6 + 3 + 1 + 12 + 17 + 9 + 1 = 58, summed over the ids in the loop.
    EXPECT_EQ(count, 58);
    EXPECT_EQ(tips.size(), count);
}

TEST_F(AppWinTest, TheTopToolBarsHoldTheirButtonsInOrder)
{
    struct TopButton
    {
        // Expected object name, then the text numbers of the tool tip and the status tip.
        const char *name;
        int tip;
        int status;
    };
    struct Bar
    {
        int id;
        const char *title;
        const char *name;
        QList<TopButton> buttons;
    };
    // An empty name means the button has no object name: the fifth file button and both undo
    // buttons.
    const Bar bars[] = {
        { VAppWin::FileToolBar,
          "Tool Bar File",
          "toolbarfile",
          { { "filenew", 215, 216 },
            { "fileopen", 217, 218 },
            { "fileclose", 219, 220 },
            { "filecloseoutput", 416, 417 },
            { "", 221, 222 },
            { "printpreview", 223, 224 },
            { "fileprint", 225, 226 } } },
        { VAppWin::ZoomToolBar,
          "Tool Bar Zoom",
          "toolbarzoom",
          { { "zoomredraw", 227, 228 },
            { "zoomauto", 229, 230 },
            { "zoomincrease", 231, 232 },
            { "zoomdecrease", 233, 234 },
            { "zoomwindow", 235, 236 },
            { "zoompan", 237, 238 },
            { "zoomtagged", 239, 240 } } },
        { VAppWin::UndoToolBar, "Tool Bar Undo", "toolbarundo", { { "", 330, 328 }, { "", 331, 329 } } },
    };
    showAt(1280, 800);
    const VIni *ini = VIni::instance();
    for (const Bar &bar : bars) {
        SCOPED_TRACE(bar.name);
        QToolBar *toolBar = win->topToolBar(bar.id);
        ASSERT_TRUE(toolBar);
        EXPECT_EQ(toolBar->windowTitle(), QLatin1String(bar.title));
        EXPECT_EQ(toolBar->objectName(), QLatin1String(bar.name));
        EXPECT_EQ(win->toolBarArea(toolBar), Qt::TopToolBarArea);
        EXPECT_TRUE(toolBar->isVisible());
        const QList<VToolButton *> buttons
            = toolBar->findChildren<VToolButton *>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(buttons.size(), bar.buttons.size());
        for (int i = 0; i < buttons.size(); ++i) {
            const TopButton &expected = bar.buttons.at(i);
            VToolButton *button = buttons.at(i);
            EXPECT_EQ(button->objectName(), QLatin1String(expected.name)) << i;
            EXPECT_EQ(button->toolTip(), ini->getText(expected.tip)) << i;
            EXPECT_EQ(button->statusTip(), ini->getText(expected.status)) << i;
            EXPECT_EQ(button->size(), QSize(22, 21)) << i;
            EXPECT_FALSE(button->icon().isNull()) << i;
            // Of all these buttons only print preview is a toggle.
            EXPECT_EQ(button->isCheckable(), QByteArray(expected.name) == "printpreview") << i;
            EXPECT_FALSE(button->isChecked()) << i;
            // The buttons stand left to right in the order of the table.
            if (i > 0)
                EXPECT_GT(button->x(), buttons.at(i - 1)->x()) << i;
        }
    }
    // A click runs the command: zoom in changes the document's scale.
    VGraphic *graphic = win->currentGraphic();
    const float zoom = graphic->zoom;
    win->topToolBar(VAppWin::ZoomToolBar)->findChild<VToolButton *>(QStringLiteral("zoomincrease"))->click();
    EXPECT_GT(graphic->zoom, zoom);
    win->topToolBar(VAppWin::FileToolBar)->findChild<VToolButton *>(QStringLiteral("filenew"))->click();
    // The fixture's one document plus the new one.
    EXPECT_EQ(win->documentCount(), 2);
}

TEST_F(AppWinTest, AStatusTextShowsWhileThePointerRestsOnItsButton)
{
    showAt(1280, 800);
    // A timeout of 0 keeps the message until it is replaced.
    win->showMessage(QStringLiteral("Opened a.dxf"), 0);
    VToolButton *button
        = win->topToolBar(VAppWin::ZoomToolBar)->findChild<VToolButton *>(QStringLiteral("zoomauto"));
    // The event carries zoomauto's status tip, which is text 230 in the zoom table above.
    QStatusTipEvent enter(button->statusTip());
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_EQ(win->statusPanelWidget()->message(), VIni::instance()->getText(230));
    // Leaving the button brings the message back.
    QStatusTipEvent leave{ QString() };
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(win->statusPanelWidget()->message(), QStringLiteral("Opened a.dxf"));
    // A message posted meanwhile is not taken back.
    QCoreApplication::sendEvent(button, &enter);
    // Replaces the tip while the pointer is still on the button, so the leave event must not
    // restore the older message.
    win->showMessage(QStringLiteral("Saved a.dxf"), 0);
    QCoreApplication::sendEvent(button, &leave);
    EXPECT_EQ(win->statusPanelWidget()->message(), QStringLiteral("Saved a.dxf"));
}

TEST_F(AppWinTest, ARightClickOnAPanelButtonStepsBackOnce)
{
    showAt(1280, 800);
    // Main → line panel by its button → snap panel (a line command begins).
    win->panelButtons(VAppWin::MainPanel).at(1)->click();
    ASSERT_EQ(win->getCurrentMenu(), VAppWin::LinePanel);
    win->changeMenu(VAppWin::SnapPanel, false);
    // The point (5, 5) lies inside the 30 by 30 button. The right release reaches the window
    // because panel buttons pass it on.
    QTest::mouseClick(win->snapButton(3), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::LinePanel);
    EXPECT_EQ(visibleButtons(win.get()), win->panelButtons(VAppWin::LinePanel));
    // The right click does not toggle the snap button.
    EXPECT_TRUE(win->snapButton(1)->isChecked());
    EXPECT_FALSE(win->snapButton(3)->isChecked());
    QTest::mouseClick(win->panelButtons(VAppWin::LinePanel).at(0), Qt::RightButton, {},
                      QPoint(5, 5));
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::MainPanel);
    // Main has nothing left to step back to, so the current panel stays main.
    QTest::mouseClick(win->panelButtons(VAppWin::MainPanel).at(0), Qt::RightButton, {},
                      QPoint(5, 5));
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::MainPanel);
    EXPECT_EQ(visibleButtons(win.get()), win->panelButtons(VAppWin::MainPanel));
}

TEST_F(AppWinTest, SwitchingPanelsFollowsTheBackStack)
{
    struct Step
    {
        const char *name;
        int id; // -1: backMenu()
        int current;
        QList<int> stack;
    };
    // From the state after start-up: main current, -1 recorded.
    const Step steps[] = {
        { "the text panel empties the tool bar", 5, 5, { -1, 0 } },
        { "back to main empties the stack", -1, 0, {} },
        { "a panel id that is current does nothing", 0, 0, {} },
        { "edit", 20, 20, { 0 } },
        { "a top tool bar keeps panel and stack", 80, 20, { 0 } },
        { "so does an id beyond the panels", 99, 20, { 0 } },
        { "snap", 30, 30, { 0, 20 } },
        { "back", -1, 20, { 0 } },
        { "main by switching records the panel left", 0, 0, { 20 } },
        { "main again does nothing", 0, 0, { 20 } },
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        if (step.id < 0)
            win->backMenu();
        else
            win->changeMenu(step.id, false);
        EXPECT_EQ(win->getCurrentMenu(), step.current);
        EXPECT_EQ(win->backStack(), step.stack);
        EXPECT_EQ(visibleButtons(win.get()), win->panelButtons(step.current));
    }

    // Once eight are recorded the rest are not: back runs through the eight only.
    win->changeMenu(0, false);
    // From main with stack {20}, the switches to 1 through 30 push 0, 1, 2, 3, 4, 10 and 20, which
    // fills the eight. The switches to 40, 1, 2 and 20 change the panel without recording
    // anything.
    for (int id : { 1, 2, 3, 4, 10, 20, 30, 40, 1, 2, 20 })
        win->changeMenu(id, false);
    EXPECT_EQ(win->backStack(), (QList<int>{ 20, 0, 1, 2, 3, 4, 10, 20 }));
    // The first step pops the edit panel, which is current: only the depth changes.
    win->backMenu();
    EXPECT_EQ(win->getCurrentMenu(), 20);
    EXPECT_EQ(win->backStackDepth(), 7);
    // Depth drops by one for each back, from 7 to 1, which leaves 20 at the bottom.
    for (int id : { 10, 4, 3, 2, 1, 0 }) {
        win->backMenu();
        EXPECT_EQ(win->getCurrentMenu(), id);
        EXPECT_EQ(visibleButtons(win.get()), win->panelButtons(id));
    }
    // Even with 20 left on the stack, this back keeps main current.
    win->backMenu();
    EXPECT_EQ(win->getCurrentMenu(), 0);
}

TEST_F(AppWinTest, TheSnapTogglesFollowTheCurrentDocument)
{
    VGraphic *first = win->currentGraphic();
    // Mode 3 is the endpoint snap, the third button of the snap panel.
    win->snapEndpoints();
    EXPECT_TRUE(win->snapButton(3)->isChecked());
    win->fileNew();
    VGraphic *second = win->currentGraphic();
    ASSERT_NE(first, second);
    // A new document starts in free snap, whatever the previous one had.
    EXPECT_EQ(VAction::currentSnap()->mode(), 1);
    win->changeMenu(VAppWin::SnapPanel, false);
    for (int mode = 1; mode <= VAppWin::SnapModes; ++mode)
        EXPECT_EQ(win->snapButton(mode)->isChecked(), mode == 1) << mode;
    // Back to the first document: its mode shows when the panel opens again.
    win->backMenu();
    win->showDocument(first->menuId);
    ASSERT_EQ(win->currentGraphic(), first);
    win->changeMenu(VAppWin::SnapPanel, false);
    for (int mode = 1; mode <= VAppWin::SnapModes; ++mode)
        EXPECT_EQ(win->snapButton(mode)->isChecked(), mode == 3) << mode;

    // Without a document the toggles stay, and a click changes nothing.
    win->backMenu();
    // fileClose is repeated until no document is left.
    while (win->currentGraphic())
        win->fileClose();
    win->changeMenu(VAppWin::SnapPanel, false);
    // With no document, the click leaves the toggles as the first document last set them, with
    // mode 3 checked.
    win->snapButton(6)->click();
    for (int mode = 1; mode <= VAppWin::SnapModes; ++mode)
        EXPECT_EQ(win->snapButton(mode)->isChecked(), mode == 3) << mode;
}

TEST_F(AppWinTest, SnapLettersWorkFromEveryPanel)
{
    showAt(1280, 800);
    win->activateWindow();
    // Key clicks reach the window's shortcuts only once it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
    // Each letter and the snap mode it selects. F comes last, so free snap is on before the next
    // panel.
    const QPair<Qt::Key, int> letters[] = {
        { Qt::Key_E, 3 }, { Qt::Key_G, 2 }, { Qt::Key_C, 4 }, { Qt::Key_M, 5 },
        { Qt::Key_X, 6 }, { Qt::Key_L, 9 }, { Qt::Key_F, 1 },
    };
    for (const int panel : { 0, 2, 20 }) {
        win->changeMenu(panel, false);
        for (const auto &[key, mode] : letters) {
            QTest::keyClick(win.get(), key);
            EXPECT_EQ(VAction::currentSnap()->mode(), mode) << panel << " " << mode;
            EXPECT_TRUE(win->snapButton(mode)->isChecked()) << panel << " " << mode;
        }
    }
    // Mode 7 has no letter.
    EXPECT_TRUE(win->snapButton(7)->shortcut().isEmpty());
    // An edit field with the focus takes the letter as text.
    VInputPanel *input = win->inputPanelWidget();
    input->addLineEdit(QStringLiteral("X:"), false);
    input->show();
    VLineEdit *field = input->lineEdit(0);
    ASSERT_TRUE(field);
    field->show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_E);
    // Still free, the mode the last F left. The E became text in the field.
    EXPECT_EQ(VAction::currentSnap()->mode(), 1);
    EXPECT_TRUE(field->text().contains(QLatin1Char('e'), Qt::CaseInsensitive));
}

TEST_F(AppWinTest, NoCommandStartsOnADocumentThatDropsItsEvents)
{
    VGraphic *graphic = win->currentGraphic();
    // A null member stands for the simulating flag, which is not a member pointer here.
    const auto blockers = std::initializer_list<std::pair<const char *, bool VGraphic::*>>{
        { "simulated", nullptr },
        { "blocked by the CAM run", &VGraphic::eventsBlocked },
        { "events disabled", &VGraphic::eventsEnabled },
    };
    for (const auto &[name, flag] : blockers) {
        SCOPED_TRACE(name);
        // Each case sets exactly one blocking condition: simulating in the first, eventsBlocked in
        // the second and eventsEnabled cleared in the third.
        graphic->simulating = flag == nullptr;
        graphic->eventsBlocked = flag == &VGraphic::eventsBlocked;
        graphic->eventsEnabled = flag != &VGraphic::eventsEnabled;
        graphic->action = -1;
        // A pending command of 41, so that a command that did start would show in action,
        // pendingAction or savedAction.
        graphic->pendingAction = 41;
        win->changeMenu(VAppWin::MainPanel, false);
        win->linesNormal();
        win->editMove();
        win->tagEnough();
        win->zoomWindow();
        EXPECT_EQ(graphic->action, -1);
        EXPECT_EQ(graphic->pendingAction, 41);
        EXPECT_EQ(graphic->savedAction, -1);
        EXPECT_EQ(win->getCurrentMenu(), VAppWin::MainPanel);
    }
    // All three conditions are cleared, so the same slot now starts and action leaves -1.
    graphic->simulating = false;
    graphic->eventsBlocked = false;
    graphic->eventsEnabled = true;
    win->linesNormal();
    EXPECT_EQ(graphic->action, 41);
}

} // namespace
