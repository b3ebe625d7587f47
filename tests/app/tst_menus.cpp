/*
 * Checks the main window's menu bar and command slots against fixed tables: each menu entry's
 * place, text, shortcut, icon and slot, the size of each popup, and the behaviour number each
 * drawing command sets on the current graphic. The parameterized suites run one test per table row
 * and name it after its slot. CommandSlotTest installs an event tap in SetUp and removes it in
 * TearDown, so its tests can count the Begin and MouseMoved events each command sends. A Pending
 * command leaves action at -1 until tagEnough confirms the tagging.
 */
#include "app/vaction.h"
#include "app/vsnap.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vpointbehavior.h"
#include "menuwindowtest.h"
#include "widgets/vfontdialog.h"
#include "modalscript.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>

namespace {

// Indices as passed to win->menu(); the loops over popups 0 to 7 compare against Edit, so the
// order must match the menu bar.
enum Popup { File, Edit, Zoom, Cam, Mode, Options, Window, Help };

// One row of the menu table; a wrong position or slot fails only that row's test, named after the
// slot.
struct ExpectedEntry
{
    int popup;
    // Example: Print setup is at 4 in File because New, Open and Save fill 0 to 2 and a separator
    // fills 3.
    int position; // item index within its popup, separators counted
    // Text id resolved with text(); the test also requires that it resolve to a non-empty string.
    int text;
    const char *accelerator;
    // Serves as the action's object name and, with "()" appended, as the slot signature looked up
    // on VAppWin.
    const char *slot;
};

// The menu bar as a user finds it: popup, place, text, accelerator, slot.
const ExpectedEntry expectedEntries[] = {
    { File, 0, 242, "Ctrl+N", "fileNew" },
    { File, 1, 243, "Ctrl+O", "fileOpen" },
    { File, 2, 244, "Ctrl+S", "fileSave" },
    { File, 4, 418, "", "filePrintSetup" },
    { File, 5, 223, "", "filePrintPreview" },
    { File, 6, 245, "Ctrl+P", "filePrint" },
    { File, 8, 246, "Ctrl+W", "fileClose" },
    { File, 9, 416, "", "fileCloseOutput" },
    { File, 10, 247, "Ctrl+Q", "fileQuit" },
    { Edit, 0, 330, "U", "undo" },
    { Edit, 1, 331, "Shift+U", "redo" },
    { Zoom, 0, 249, "R", "zoomRedraw" },
    { Zoom, 1, 250, "A", "zoomAuto" },
    { Zoom, 2, 251, "+", "zoomIncrease" },
    { Zoom, 3, 252, "-", "zoomDecrease" },
    { Zoom, 4, 253, "W", "zoomWindow" },
    { Zoom, 5, 254, "Shift+P", "zoomPan" },
    { Zoom, 6, 255, "", "zoomTagged" },
    { Cam, 0, 257, "", "camAuto" },
    { Mode, 0, 260, "Ctrl+1", "setConstructionMode" },
    { Mode, 1, 261, "Ctrl+2", "setComparisonMode" },
    { Mode, 2, 262, "Ctrl+3", "setSimulationMode" },
    { Options, 0, 264, "", "configMachineGenerator" },
    { Help, 0, 267, "", "helpAbout" },
};

class MenuEntryTest : public MenuWindowTest, public ::testing::WithParamInterface<ExpectedEntry>
{
};

TEST_P(MenuEntryTest, CarriesItsTextAcceleratorAndSlot)
{
    const ExpectedEntry &e = GetParam();
    QMenu *popup = win->menu(e.popup);
    ASSERT_TRUE(popup);
    const QList<QAction *> items = popup->actions();
    // Asserted rather than expected, because at() past the end would read out of bounds.
    ASSERT_LT(e.position, items.size());
    QAction *entry = items.at(e.position);
    EXPECT_EQ(entry->objectName(), QLatin1String(e.slot));
    EXPECT_FALSE(text(e.text).isEmpty());
    EXPECT_EQ(entry->text(), text(e.text));
    EXPECT_EQ(entry->shortcut(), QKeySequence(QLatin1String(e.accelerator)));
    // Every entry has a picture but Quit.
    EXPECT_EQ(entry->icon().isNull(), QByteArray(e.slot) == "fileQuit");
    // The slot is a real slot of the main window, without arguments.
    const QByteArray signature = QByteArray(e.slot) + "()";
    // indexOfSlot gives -1 when no slot has exactly this signature, so an entry wired to a slot
    // that takes arguments fails here.
    EXPECT_GE(VAppWin::staticMetaObject.indexOfSlot(signature.constData()), 0) << e.slot;
}

// Slot names become test names, so each must be unique and a valid googletest name.
INSTANTIATE_TEST_SUITE_P(MenuBar, MenuEntryTest, ::testing::ValuesIn(expectedEntries),
                         [](const auto &info) { return std::string(info.param.slot); });

TEST_F(MenuWindowTest, PopupsHoldExactlyTheirEntries)
{
    // Counts in Popup order; File grows by the recent-file slots, and -1 marks a popup whose size
    // is not checked here.
    const int counts[] = { VAppWin::FixedFileItems + VIni::RecentCount, 2, 7, 1, 3, 1, -1, 1 };
    for (int popup = 0; popup < 8; ++popup) {
        if (counts[popup] >= 0) {
            EXPECT_EQ(win->menu(popup)->actions().size(), counts[popup]) << popup;
        }
    }
    // Separators after Save, after Print and before the recent part.
    const QList<QAction *> file = win->menu(File)->actions();
    // With the table above: Save at 2, separator 3, print entries 4 to 6, separator 7, Close,
    // Close output and Quit 8 to 10, then the separator before the recent part.
    for (int i : { 3, 7, 11 })
        EXPECT_TRUE(file.at(i)->isSeparator()) << i;
    // The window popup lists the document the window starts with.
    EXPECT_EQ(win->windowPopup()->actions().size(), 1);
}

TEST_F(MenuWindowTest, EntriesRunTheirSlots)
{
    // Triggering by index also pins File 0 to New, Mode 2 to simulation, Mode 0 to construction
    // and File 8 to Close; closing the new document restores the count.
    const int documents = win->documentCount();
    win->menu(File)->actions().at(0)->trigger();
    EXPECT_EQ(win->documentCount(), documents + 1);
    win->menu(Mode)->actions().at(2)->trigger();
    EXPECT_EQ(win->viewMode(), VAppWin::SimulationMode);
    win->menu(Mode)->actions().at(0)->trigger();
    EXPECT_EQ(win->viewMode(), VAppWin::ConstructionMode);
    win->menu(File)->actions().at(8)->trigger();
    EXPECT_EQ(win->documentCount(), documents);
}

TEST_F(MenuWindowTest, EditPopupStaysEnabledWhenMenusAreOff)
{
    // Only Edit keeps its popup enabled while the rest are off.
    win->enableAll(false);
    for (int popup = 0; popup < 8; ++popup)
        EXPECT_EQ(win->menu(popup)->menuAction()->isEnabled(), popup == Edit) << popup;
    win->enableAll(true);
    for (int popup = 0; popup < 8; ++popup)
        EXPECT_TRUE(win->menu(popup)->menuAction()->isEnabled()) << popup;
}

// --- behaviour numbers ---

enum Start { Direct, Pending };

// Expected number is read from graphic->action for Direct and from graphic->pendingAction for
// Pending.
struct CommandCase
{
    const char *slot;
    int behaviour;
    Start start;
};

const CommandCase commandCases[] = {
    { "pointsSingle", 21, Direct },
    { "linesNormal", 41, Direct },
    { "linesRect", 42, Direct },
    { "linesPara", 43, Direct },
    { "linesBisector", 44, Direct },
    { "linesTan1", 45, Direct },
    { "linesTan2", 46, Direct },
    { "arcsCRAA", 51, Direct },
    { "arcsPPP", 52, Direct },
    { "arcsPara", 53, Direct },
    { "circlesCR", 61, Direct },
    { "textsNormal", 71, Direct },
    { "tagElement", 101, Direct },
    { "tagContour", 102, Direct },
    { "untagRange", 103, Direct },
    { "tagRange", 104, Direct },
    { "untagInters", 105, Direct },
    { "tagInters", 106, Direct },
    { "tagLayer", 107, Direct },
    { "editMove", 201, Pending },
    { "editRotate", 202, Pending },
    { "editScale", 203, Pending },
    { "editMirror", 204, Pending },
    { "editMoveRotate", 205, Pending },
    { "editRotateRotate", 206, Pending },
    { "editTrim", 207, Direct },
    { "editTrim2", 208, Direct },
    { "editCut", 209, Direct },
    { "editStretch", 210, Direct },
    { "editRound", 211, Direct },
    { "editBevel", 212, Direct },
    { "editTextElements", 213, Pending },
    { "editText", 214, Direct },
    { "editDelete", 215, Pending },
    { "editLayer", 216, Pending },
    { "editZero", 217, Direct },
    { "camAuto", 501, Direct },
    { "camManual", 502, Direct },
};

class CommandSlotTest : public MenuWindowTest, public ::testing::WithParamInterface<CommandCase>
{
protected:
    void SetUp() override
    {
        MenuWindowTest::SetUp();
        // Records every (graphic, code) pair in the order sent, for the checks below.
        VAction::setEventTap([this](VGraphic *graphic, int code) {
            events.append({ graphic, code });
        });
    }
    void TearDown() override
    {
        // Removed before the base teardown, because the tap captures this fixture and would
        // otherwise go on appending to it.
        VAction::setEventTap({});
        MenuWindowTest::TearDown();
    }
    QList<QPair<VGraphic *, int>> events;
};

TEST_P(CommandSlotTest, SetsItsNumber)
{
    const CommandCase &c = GetParam();
    VGraphic *graphic = win->currentGraphic();
    ASSERT_TRUE(graphic);
    // The text command asks for its text first.
    runWithModals([&] { ASSERT_TRUE(QMetaObject::invokeMethod(win.get(), c.slot)); },
                  { [](QWidget *window) {
                      // The text command gets "A" and is accepted; any other dialog is rejected,
                      // which cancels the layer dialog for editLayer.
                      if (auto *dialog = qobject_cast<VFontDialog *>(window)) {
                          dialog->setText(QStringLiteral("A"));
                          dialog->accept();
                      } else if (auto *other = qobject_cast<QDialog *>(window)) {
                          other->reject();
                      }
                  } });
    if (c.start == Direct) {
        EXPECT_EQ(graphic->action, c.behaviour);
        EXPECT_EQ(graphic->pendingAction, -1);
        // One begin; a command that presets its input panel hears that as a move after it.
        ASSERT_GE(events.size(), 1);
        EXPECT_EQ(events.first(), qMakePair(graphic, VEventCode::Begin));
        // Exactly one Begin; anything after it may only be MouseMoved events for the same graphic.
        EXPECT_EQ(events.count(qMakePair(graphic, VEventCode::Begin)), 1);
        for (qsizetype i = 1; i < events.size(); ++i)
            EXPECT_EQ(events.at(i), qMakePair(graphic, VEventCode::MouseMoved));
    } else {
        // Kept until the tagging is confirmed; the second tag panel shows.
        EXPECT_EQ(graphic->action, -1);
        EXPECT_EQ(graphic->pendingAction, c.behaviour);
        // 15 is the id that showTag2Menu selects in PanelShortcutsSwitchTheButtonPanel.
        EXPECT_EQ(win->getCurrentMenu(), 15);
        EXPECT_TRUE(events.isEmpty());
        // Delete and change layer are over once begun (the layer dialog is cancelled).
        const bool oneShot = c.behaviour == 215 || c.behaviour == 216;
        runWithModals([&] { win->tagEnough(); }, {});
        EXPECT_EQ(graphic->action, oneShot ? -1 : c.behaviour);
        // Confirming again starts the same command again.
        graphic->action = -1;
        runWithModals([&] { win->tagEnough(); }, {});
        EXPECT_EQ(graphic->action, oneShot ? -1 : c.behaviour);
        // One event for each confirmation; nothing was recorded before the first.
        EXPECT_EQ(events.size(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Behaviours, CommandSlotTest, ::testing::ValuesIn(commandCases),
                         [](const auto &info) { return std::string(info.param.slot); });

TEST_F(CommandSlotTest, TagEnoughBeforeAnyPendingCommandStartsNothing)
{
    // No pending command exists yet, so confirming has nothing to start.
    win->tagEnough();
    EXPECT_EQ(win->currentGraphic()->action, -1);
}

TEST_F(CommandSlotTest, ZoomWindowInterruptsTheRunningCommandInBothViews)
{
    VGraphic *graphic = win->currentGraphic();
    VGraphic *output = win->outputGraphic();
    ASSERT_TRUE(graphic && output);
    win->linesNormal();
    // Places the line command at its second point with a rubber rectangle, so the saved values
    // differ from their defaults.
    graphic->actionStep = 2;
    graphic->behavior = VPointBehavior::RubberRect;
    events.clear();
    win->zoomWindow();
    // The zoom takes over both the input graphic and the output graphic.
    EXPECT_EQ(graphic->action, 1);
    EXPECT_EQ(output->action, 1);
    // The line command waits at its second point for the zoom to end.
    EXPECT_EQ(graphic->savedAction, 41);
    EXPECT_EQ(graphic->savedActionStep, 2);
    EXPECT_EQ(graphic->savedBehavior, VPointBehavior::RubberRect);
    // The output graphic had no running command, so nothing is saved there.
    EXPECT_EQ(output->savedAction, -1);
    // One event for each of the two graphics.
    EXPECT_EQ(events.size(), 2);
    // Pan while zoom window runs leaves both alone.
    win->zoomPan();
    EXPECT_EQ(graphic->action, 1);
    EXPECT_EQ(graphic->savedAction, 41);
    EXPECT_EQ(events.size(), 2);
}

TEST_F(CommandSlotTest, WithoutADocumentOnlyTheZoomCommandsStart)
{
    // Closes documents until none is current.
    while (win->currentGraphic())
        win->fileClose();
    win->linesNormal();
    win->editMove();
    win->tagEnough();
    win->undo();
    EXPECT_TRUE(events.isEmpty());
    win->zoomPan();
    // The output graphic remains, so the zoom pan still starts there with action 2.
    EXPECT_EQ(win->outputGraphic()->action, 2);
    EXPECT_EQ(events.size(), 1);
}

TEST_F(CommandSlotTest, TagSlotsTagEveryElementOfTheCurrentDocument)
{
    VGraphic *graphic = win->currentGraphic();
    graphic->addLine(0, 0, 10, 0, 0, false);
    // A circle far from the line, so both elements are distinct and the expected counts are 0 or
    // 2.
    graphic->addCircle(20000, 15000, 5, 0, 360, false, 0, false);
    const auto tagged = [&] {
        int count = 0;
        for (const VElement *element : graphic->elements)
            count += element->hasFlags(VElement::TAGGED);
        return count;
    };
    win->tagAll();
    EXPECT_EQ(tagged(), 2);
    win->tagInvert();
    EXPECT_EQ(tagged(), 0);
    win->tagInvert();
    EXPECT_EQ(tagged(), 2);
    win->tagNothing();
    EXPECT_EQ(tagged(), 0);
    // Only commands, never a behaviour number.
    EXPECT_EQ(graphic->action, -1);
}

TEST_F(CommandSlotTest, SnapSlotsSetTheModeOfTheCurrentDocument)
{
    const QPair<const char *, int> snaps[] = {
        { "snapFree", 1 },     { "snapGrid", 2 },      { "snapEndpoints", 3 },
        { "snapCenters", 4 },  { "snapMiddles", 5 },   { "snapAutoInter", 6 },
        { "snapManInter", 7 }, { "snapOnElement", 9 },
    };
    // Each snap slot sets the mode on the shared current snap; the check runs after each call, so
    // a later slot cannot hide an earlier failure.
    for (const auto &[slot, mode] : snaps) {
        ASSERT_TRUE(QMetaObject::invokeMethod(win.get(), slot));
        EXPECT_EQ(VAction::currentSnap()->mode(), mode) << slot;
    }
}

TEST_F(CommandSlotTest, PanelShortcutsSwitchTheButtonPanel)
{
    const QPair<const char *, int> panels[] = {
        { "showPointMenu", 1 },  { "showLineMenu", 2 },  { "showArcMenu", 3 },
        { "showCircleMenu", 4 }, { "showTextMenu", 5 },  { "showTagMenu", 10 },
        { "showTag2Menu", 15 },  { "showEditMenu", 20 }, { "showSnapMenu", 30 },
        { "showCamMenu", 40 },   { "showMainMenu", 0 },
    };
    // Ends with showMainMenu, which brings the panel back to 0.
    for (const auto &[slot, id] : panels) {
        ASSERT_TRUE(QMetaObject::invokeMethod(win.get(), slot));
        EXPECT_EQ(win->getCurrentMenu(), id) << slot;
    }
}

} // namespace
