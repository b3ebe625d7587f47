#include "editcommandfixture.h"
#include "modalscript.h"
#include "widgets/vinputpanel.h"
#include "widgets/vsimulationpanel.h"

#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// The panels beside the drawing show and work on what the user sees: the input panel only
// the fields of the command running in the shown drawing, the simulation strip's switches
// the view on the screen.

namespace {

class ShownPanelsTest : public TaggedEditTest
{
protected:
    VInputPanel *input() const { return win->inputPanelWidget(); }
    // Mode > construction (0), comparison (1) or simulation (2), as the user picks it.
    void pickMode(int entry)
    {
        constexpr int ModePopup = 4;
        win->menu(ModePopup)->actions().at(entry)->trigger();
    }
    // Ends whatever runs and goes back to the main panel.
    void endCommand()
    {
        for (int i = 0; i < 3; ++i)
            rightClick();
        win->changeMenu(VAppWin::MainPanel, false);
    }
};

constexpr int Construction = 0;
constexpr int Comparison = 1;
constexpr int Simulation = 2;

// A command with typed values, then one without; a text command's dialog is cancelled.
struct FollowerCase
{
    const char *name;
    const char *withPanel;
    const char *next;
    bool tagged;
    bool asks;
};

const FollowerCase followerCases[] = {
    { "RoundThenCircle", "editRound", "circlesCR", false, false },
    { "ArcThenLines", "arcsCRAA", "linesNormal", false, false },
    { "ArcThenText", "arcsCRAA", "textsNormal", false, true },
    { "ParallelThenTagWindow", "linesPara", "tagRange", false, false },
    { "BisectorThenTrim", "linesBisector", "editTrim", false, false },
    { "BevelThenMove", "editBevel", "editMove", true, false },
};

TEST_P(ShownPanelsTest, ACommandWithoutValuesShowsNoInputPanel)
{
    addLine(0, 0, 50, 0);
    graphic->tagAll(false);
    for (const FollowerCase &c : followerCases) {
        SCOPED_TRACE(c.name);
        start(c.withPanel);
        ASSERT_TRUE(input()->isVisible());
        if (c.asks) {
            const auto cancel = [](QWidget *top) {
                auto *dialog = qobject_cast<QDialog *>(top);
                ASSERT_TRUE(dialog);
                dialog->reject();
            };
            EXPECT_EQ(runWithModals([&] { start(c.next); }, { cancel }), 1);
        } else if (c.tagged) {
            startTagged(c.next);
        } else {
            start(c.next);
        }
        EXPECT_FALSE(input()->isVisible());
        EXPECT_TRUE(input()->isEmpty());
        endCommand();
    }
    // The next command with values shows its own fields only.
    start("editRound");
    start("linesPara");
    EXPECT_TRUE(input()->isVisible());
    EXPECT_EQ(input()->rowCount(), 1);
    EXPECT_EQ(input()->radioButton(0), nullptr);
}

TEST_P(ShownPanelsTest, NoInputPanelWithoutADrawing)
{
    start("arcsCRAA");
    ASSERT_TRUE(input()->isVisible());
    while (win->currentGraphic())
        win->fileClose();
    EXPECT_FALSE(input()->isVisible());
    for (const char *slot : { "textsNormal", "linesNormal", "arcsCRAA" }) {
        start(slot);
        EXPECT_FALSE(input()->isVisible()) << slot;
    }
    graphic = nullptr;
}

// The simulation mode shows the NC view alone: the drawing's command waits, its fields with it.
TEST_P(ShownPanelsTest, TheInputPanelWaitsWhileTheDrawingIsHidden)
{
    start("arcsCRAA");
    QRadioButton *clockwise = input()->radioButton(1);
    ASSERT_TRUE(clockwise);
    QTest::mouseClick(clockwise, Qt::LeftButton, {}, QPoint(6, clockwise->height() / 2));
    ASSERT_EQ(input()->isRadioChecked(1), 1);
    pickMode(Simulation);
    EXPECT_FALSE(input()->isVisible());
    pickMode(Comparison);
    EXPECT_TRUE(input()->isVisible());
    pickMode(Simulation);
    pickMode(Construction);
    ASSERT_TRUE(input()->isVisible());
    EXPECT_EQ(input()->isRadioChecked(1), 1);
    EXPECT_EQ(graphic->action, 51);
}

struct SwitchCase
{
    const char *name;
    const char *button;
    quint32 flag;
};

const SwitchCase switchCases[] = {
    { "RapidMoves", "rapidmove", VGraphic::ShowRapid },
    { "Details", "details", VGraphic::ShowDetails },
};

// The drawing was the view last clicked; after a change of mode the strip's switches act on
// the view that is shown, and the buttons show its state.
TEST_P(ShownPanelsTest, TheStripsSwitchesActOnTheShownView)
{
    VGraphic *document = graphic;
    VGraphic *output = win->outputGraphic();
    ASSERT_TRUE(output);
    for (const SwitchCase &c : switchCases) {
        SCOPED_TRACE(c.name);
        pickMode(Construction);
        QTest::mouseClick(document, Qt::LeftButton, {}, QPoint(20, 20));
        ASSERT_TRUE(document->active);
        auto *button = win->simulationPanel()->findChild<QToolButton *>(c.button);
        ASSERT_TRUE(button);
        const bool documentBefore = document->hasFlags(c.flag);
        const bool outputBefore = output->hasFlags(c.flag);

        pickMode(Simulation);
        EXPECT_EQ(button->isChecked(), outputBefore);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(output->hasFlags(c.flag), !outputBefore);
        EXPECT_EQ(document->hasFlags(c.flag), documentBefore);

        pickMode(Construction);
        EXPECT_EQ(button->isChecked(), documentBefore);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(document->hasFlags(c.flag), !documentBefore);
        EXPECT_EQ(output->hasFlags(c.flag), !outputBefore);
    }
}

// Another drawing picked from the Window menu in simulation mode stays hidden: the strip keeps
// to the NC view.
TEST_P(ShownPanelsTest, TheStripKeepsToTheNcViewWhileAnotherDrawingIsPicked)
{
    VGraphic *document = graphic;
    ASSERT_GE(win->fileNew(), 0);
    VGraphic *other = win->currentGraphic();
    switchTo(document);
    pickMode(Simulation);
    switchTo(other);
    VGraphic *output = win->outputGraphic();
    EXPECT_EQ(win->simulationPanel()->graphic(), output);
    auto *button = win->simulationPanel()->findChild<QToolButton *>("rapidmove");
    ASSERT_TRUE(button);
    const bool otherBefore = other->hasFlags(VGraphic::ShowRapid);
    const bool outputBefore = output->hasFlags(VGraphic::ShowRapid);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(output->hasFlags(VGraphic::ShowRapid), !outputBefore);
    EXPECT_EQ(other->hasFlags(VGraphic::ShowRapid), otherBefore);
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, ShownPanelsTest, ::testing::Values(0.0, 25000.0));

} // namespace
