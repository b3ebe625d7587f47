/*
 * Tests of VSimulationPanel, a toolbar of push buttons, toggles, separators and a speed slider
 * that drives one attached VGraphic. The fixture shows the panel 400 by 26 pixels and builds a
 * drawing with one line zoomed to fit, but leaves it detached, so each test attaches it with
 * setGraphic. Attaching copies the drawing's view flags into the toggles and its delay into the
 * slider, and later toggles and slider moves change only the attached drawing. The info and layer
 * toggles and the start check go through the TestShell, which records calls and answers whether a
 * simulation is busy.
 */
#include "testsupport.h"

#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vsimulationpanel.h"

#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class SimulationPanelTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        // Built before any drawing and not attached; tests that need a drawing attach it
        // themselves.
        panel = std::make_unique<VSimulationPanel>(nullptr, QStringLiteral("simPanel"));
        panel->resize(400, 26);
        panel->show();
        // The geometry checks need the panel shown and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        graphic = std::make_unique<VGraphic>();
        graphic->resize(200, 150);
        // One line gives the canvas content, so a repaint with other flags shows as a changed
        // image.
        graphic->addLine(0, 0, 100, 50, 0, false);
        graphic->zoomAuto();
    }

    QToolButton *button(const char *name) const
    {
        // Looks the button up by object name and gives null if there is none.
        return panel->findChild<QToolButton *>(QLatin1String(name));
    }
    QSlider *slider() const { return panel->findChild<QSlider *>(QStringLiteral("sspeed")); }

    // Records the panel's info and layer panel requests and answers simulationBusy.
    TestShell shell;
    std::unique_ptr<VSimulationPanel> panel;
    std::unique_ptr<VGraphic> graphic;
};

// Two push buttons, six toggles and three separators from x = 2, then the slider: on a panel
// 400 pixels wide it starts at 200 and is 194 wide.
TEST_F(SimulationPanelTest, LaysItsMembersOutLeftToRight)
{
    const struct
    {
        const char *name;
        int x;
        int width;
        int toolTip;
        bool checkable;
    } rows[] = {
        { "start", 2, 22, 205, false },      { "smooth", 24, 22, 206, false },
        { "sep1", 46, 6, 0, false },         { "rapidmove", 52, 22, 208, true },
        { "details", 74, 22, 209, true },    { "broken", 96, 22, 210, true },
        { "grid", 118, 22, 419, true },      { "sep2", 140, 6, 0, false },
        { "info", 146, 22, 211, true },      { "layer", 168, 22, 213, true },
        { "sep3", 190, 6, 0, false },
    };
    for (const auto &row : rows) {
        const QWidget *member = panel->findChild<QWidget *>(QLatin1String(row.name));
        ASSERT_TRUE(member) << row.name;
        // Every member lies at y = 2 and is 22 high, each starting where the previous one ends:
        // sep1 starts at 46 = 24 + 22.
        EXPECT_EQ(member->geometry(), QRect(row.x, 2, row.width, 22)) << row.name;
        // Only members that are QToolButtons get the tip, toggle and icon checks.
        if (const auto *tool = qobject_cast<const QToolButton *>(member)) {
            EXPECT_EQ(tool->toolTip(), ini->getText(row.toolTip)) << row.name;
            EXPECT_EQ(tool->isCheckable(), row.checkable) << row.name;
            EXPECT_FALSE(tool->isChecked()) << row.name;
            EXPECT_FALSE(tool->icon().isNull()) << row.name;
        }
    }
    ASSERT_TRUE(slider());
    // The slider runs from x = 200 to 394, leaving 6 pixels at the right of the 400-pixel panel.
    EXPECT_EQ(slider()->geometry(), QRect(200, 3, 194, 19));
    EXPECT_EQ(slider()->minimum(), 0);
    EXPECT_EQ(slider()->maximum(), 1000);
    EXPECT_EQ(slider()->pageStep(), 100);
    // The slider starts at its maximum.
    EXPECT_EQ(slider()->value(), 1000);
    EXPECT_EQ(slider()->toolTip(), ini->getText(214));
}

// Attaching takes the drawing's switches into the toggles without repainting the drawing.
TEST_F(SimulationPanelTest, AttachingShowsTheSwitchesWithoutRepainting)
{
    // Clearing the flags and rendering, then setting new flags without rendering, leaves a canvas
    // that does not match the flags, so any repaint during attaching changes the image.
    graphic->setFlags(VGraphic::ShowGrid | VGraphic::ShowRapid, false);
    graphic->renderCanvas();
    graphic->setFlags(VGraphic::ShowGrid | VGraphic::ShowBroken);
    // A copy, so a later repaint cannot change the image compared.
    const QImage before = graphic->canvas().copy();
    panel->setGraphic(graphic.get());
    EXPECT_TRUE(button("grid")->isChecked());
    EXPECT_TRUE(button("broken")->isChecked());
    EXPECT_FALSE(button("rapidmove")->isChecked());
    EXPECT_FALSE(button("details")->isChecked());
    EXPECT_EQ(graphic->canvas(), before) << "attaching repainted the drawing";
    // Attaching must leave the drawing repainting on its own.
    EXPECT_TRUE(graphic->autoRepaint);

    // A toggle the user presses switches the view and repaints it.
    QTest::mouseClick(button("grid"), Qt::LeftButton);
    EXPECT_FALSE(graphic->hasFlags(VGraphic::ShowGrid));
    // A changed canvas shows the toggle repainted the drawing.
    EXPECT_NE(graphic->canvas(), before);
    QTest::mouseClick(button("details"), Qt::LeftButton);
    EXPECT_TRUE(graphic->hasFlags(VGraphic::ShowDetails));
    QTest::mouseClick(button("rapidmove"), Qt::LeftButton);
    EXPECT_TRUE(graphic->hasFlags(VGraphic::ShowRapid));
}

// The slider drives the attached drawing only, and takes each drawing's own delay.
TEST_F(SimulationPanelTest, SliderDrivesOnlyTheAttachedDrawing)
{
    VGraphic other;
    graphic->setDelay(1000);
    other.setDelay(300);
    panel->setGraphic(graphic.get());
    slider()->setValue(0);
    // Moving the slider sets the attached drawing's delay to the slider value.
    EXPECT_EQ(graphic->delayValue, 0);
    panel->setGraphic(&other);
    // Attaching another drawing moves the slider to that drawing's delay.
    EXPECT_EQ(slider()->value(), 300);
    slider()->setValue(700);
    EXPECT_EQ(other.delayValue, 700);
    // The drawing attached before keeps the delay it had when it was detached.
    EXPECT_EQ(graphic->delayValue, 0);
    panel->setGraphic(nullptr);
    // With no drawing attached, the slider changes no drawing.
    slider()->setValue(50);
    EXPECT_EQ(other.delayValue, 700);
}

// The info and layer toggles ask the main window for both document panels' side panels.
TEST_F(SimulationPanelTest, InfoAndLayerTogglesShowTheSidePanels)
{
    QTest::mouseClick(button("info"), Qt::LeftButton);
    QTest::mouseClick(button("layer"), Qt::LeftButton);
    QTest::mouseClick(button("info"), Qt::LeftButton);
    // Clicking info twice gives one request to show and one to hide; layer was clicked once.
    EXPECT_EQ(shell.infoPanelCalls, QList<bool>({ true, false }));
    EXPECT_EQ(shell.layerPanelCalls, QList<bool>({ true }));
}

// Without a drawing the buttons do nothing; while any drawing is simulated, start and smooth
// start no second simulation.
TEST_F(SimulationPanelTest, NoSecondSimulation)
{
    // With no drawing attached, these clicks must have no effect.
    QTest::mouseClick(button("start"), Qt::LeftButton);
    QTest::mouseClick(button("rapidmove"), Qt::LeftButton);
    panel->setGraphic(graphic.get());
    // The shell now reports that a simulation is already running.
    shell.simulationBusy = true;
    graphic->setDelay(1000);
    const auto before = graphic->canvas().copy();
    QTest::mouseClick(button("start"), Qt::LeftButton);
    QTest::mouseClick(button("smooth"), Qt::LeftButton);
    // Neither button started a simulation or touched the canvas while the shell was busy.
    EXPECT_FALSE(graphic->simulating);
    EXPECT_EQ(graphic->canvas(), before);
    shell.simulationBusy = false;
    QTest::mouseClick(button("start"), Qt::LeftButton);
    EXPECT_FALSE(graphic->simulating) << "the simulation ends inside the call";
}

} // namespace
