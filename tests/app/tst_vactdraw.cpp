#include "app/vactdraw.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "drawcommandtest.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "widgets/vinputpanel.h"
#include "widgets/vlineedit.h"
#include "widgets/vstatuspanel.h"

#include <QMetaObject>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST_P(DrawCommandTest, PointsOnePerClickEachItsOwnUndoStep)
{
    start("pointsSingle");
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    EXPECT_EQ(win->statusPanelWidget()->text1(), VIni::instance()->getText(269));
    EXPECT_EQ(win->statusPanelWidget()->text2(), VIni::instance()->getText(270));
    EXPECT_EQ(win->statusPanelWidget()->text3(), VIni::instance()->getText(21));
    click(3, 4);
    click(-7, 2);
    EXPECT_EQ(drawing(), (QStringList{ "point 3.000,4.000", "point -7.000,2.000" }));
    graphic->undo();
    EXPECT_EQ(drawing(), (QStringList{ "point 3.000,4.000" }));
    rightClick();
    EXPECT_EQ(graphic->action, -1);
    EXPECT_EQ(graphic->actionStep, -1);
    EXPECT_TRUE(win->statusPanelWidget()->text1().isEmpty());
    // The same release stepped the panels back.
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::MainPanel);
}

TEST_P(DrawCommandTest, LinesChainFromEndToEnd)
{
    start("showLineMenu");
    start("linesNormal");
    click(0, 0);
    EXPECT_EQ(win->statusPanelWidget()->text1(), VIni::instance()->getText(275));
    // The preview follows the mouse from the start point.
    moveTo(40, 30);
    EXPECT_TRUE(graphic->previewElementShown);
    click(40, 30);
    click(40, -10);
    EXPECT_EQ(drawing(), (QStringList{ "line 0.000,0.000 40.000,30.000",
                                       "line 40.000,30.000 40.000,-10.000" }));
    // A right click drops the chain, a second ends the command; the panels step back.
    rightClick();
    EXPECT_EQ(graphic->action, 41);
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    rightClick();
    EXPECT_EQ(graphic->action, -1);
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::LinePanel);
    EXPECT_EQ(drawing().size(), 2);
    graphic->undo();
    EXPECT_EQ(drawing(), (QStringList{ "line 0.000,0.000 40.000,30.000" }));
}

TEST_P(DrawCommandTest, ARectangleIsFourLinesUndoneTogether)
{
    start("linesRect");
    click(0, 0);
    EXPECT_EQ(win->statusPanelWidget()->text1(), VIni::instance()->getText(276));
    click(10, 5);
    EXPECT_EQ(drawing(), (QStringList{ "line 0.000,0.000 10.000,0.000",
                                       "line 10.000,0.000 10.000,5.000",
                                       "line 10.000,5.000 0.000,5.000",
                                       "line 0.000,5.000 0.000,0.000" }));
    EXPECT_EQ(graphic->actionStep, 1);
    graphic->undo();
    EXPECT_TRUE(drawing().isEmpty());
}

TEST_P(DrawCommandTest, ParallelAtTheTypedDistanceOnTheMouseSide)
{
    graphic->addLine(base, base, base + 100, base, 0, true);
    graphic->startUndoStep();
    start("linesPara");
    // The panel stays; the input panel offers the last distance.
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::MainPanel);
    EXPECT_TRUE(win->inputPanelWidget()->isVisible());
    EXPECT_FLOAT_EQ(win->inputPanelWidget()->getFloat(0), VActDraw::parallelDistance());
    type(QStringLiteral("12.5"));
    moveTo(50, -20);
    moveTo(50, -20);
    click(50, -20);
    ASSERT_EQ(drawing().size(), 2);
    EXPECT_EQ(drawing().at(1), QStringLiteral("line 0.000,-12.500 100.000,-12.500"));
    // The distance is kept for the next parallel, also in another document.
    rightClick();
    EXPECT_FALSE(win->inputPanelWidget()->isVisible());
    win->fileNew();
    win->linesPara();
    EXPECT_FLOAT_EQ(win->inputPanelWidget()->getFloat(0), 12.5f);
}

TEST_P(DrawCommandTest, BisectorOfTwoPickedLines)
{
    graphic->addLine(base, base, base + 100, base, 0, true);
    graphic->addLine(base, base, base, base + 100, 0, true);
    graphic->startUndoStep();
    start("linesBisector");
    type(QStringLiteral("50"));
    moveTo(60, 2);
    click(60, 2);
    EXPECT_EQ(graphic->actionStep, 2);
    // The first line cannot be the second one: nothing is added over it.
    moveTo(60, 2);
    click(60, 2);
    EXPECT_EQ(drawing().size(), 2);
    moveTo(2, 60);
    moveTo(30, 30);
    moveTo(2, 60);
    click(2, 60);
    ASSERT_EQ(drawing().size(), 3);
    const VElement *bisector = graphic->elements.last();
    EXPECT_NEAR(bisector->getLength(), 50.0, 0.01);
    EXPECT_NEAR(std::fabs(double(bisector->x2) - double(bisector->x1)),
                std::fabs(double(bisector->y2) - double(bisector->y1)), 0.01);
    EXPECT_EQ(graphic->actionStep, 1);
}

TEST_P(DrawCommandTest, ABisectorsFirstLineThatGoesAwayCountsAsNone)
{
    graphic->addLine(base, base, base, base + 100, 0, true);
    graphic->startUndoStep();
    graphic->addLine(base, base, base + 100, base, 0, true);
    graphic->startUndoStep();
    start("linesBisector");
    moveTo(60, 2);
    click(60, 2);
    ASSERT_EQ(graphic->actionStep, 2);
    // The picked line is undone: the next event takes the command back to its first step,
    // and nothing is built on the element that went.
    graphic->undo();
    moveTo(2, 60);
    EXPECT_EQ(graphic->actionStep, 1);
    click(2, 60);
    click(2, 60);
    EXPECT_EQ(drawing(), (QStringList{ "line 0.000,0.000 0.000,100.000" }));
}

TEST_P(DrawCommandTest, TangentFromAPointTouchesTheCircle)
{
    graphic->addCircle(base + 100, base, 10, 0, 360, false, 0, true);
    graphic->startUndoStep();
    start("linesTan1");
    click(0, 0);
    EXPECT_EQ(graphic->actionStep, 2);
    moveTo(100, 11);
    moveTo(99, 10);
    click(99, 10);
    ASSERT_EQ(drawing().size(), 2);
    const VElement *tangent = graphic->elements.last();
    ASSERT_EQ(tangent->type, VElement::LINE);
    EXPECT_NEAR(tangent->x1 - base, 0.0, 0.01);
    EXPECT_NEAR(tangent->y1 - base, 0.0, 0.01);
    // The contact point lies on the circle, on the upper side, where the radius is
    // perpendicular to the line.
    const double cx = double(tangent->x2) - (base + 100);
    const double cy = double(tangent->y2) - base;
    EXPECT_NEAR(std::hypot(cx, cy), 10.0, 0.01);
    EXPECT_GT(cy, 0);
    EXPECT_NEAR(cx * (double(tangent->x2) - tangent->x1) + cy * (double(tangent->y2) - tangent->y1),
                0.0, 1.0);
}

TEST_P(DrawCommandTest, TangentToTwoCircles)
{
    graphic->addCircle(base, base, 10, 0, 360, false, 0, true);
    graphic->addCircle(base + 100, base, 10, 0, 360, false, 0, true);
    graphic->startUndoStep();
    start("linesTan2");
    // Empty space: still step 1.
    click(50, 60);
    EXPECT_EQ(graphic->actionStep, 1);
    click(0, 11);
    EXPECT_EQ(graphic->actionStep, 2);
    moveTo(100, 11);
    moveTo(100, 10);
    click(100, 10);
    ASSERT_EQ(drawing().size(), 3);
    // From the circle picked second to the one picked first.
    EXPECT_EQ(drawing().at(2), QStringLiteral("line 100.000,10.000 0.000,10.000"));
}

// Drawn unseen, a point would not be cut either: the hidden current layer is shown again.
TEST_P(DrawCommandTest, ANewElementOnTheHiddenCurrentLayerShowsTheLayer)
{
    const int layer = graphic->addLayer(QStringLiteral("hidden"));
    graphic->selectLayer(QStringLiteral("hidden"));
    VLayer *hidden = graphic->getLayerAt(graphic->getLayerIndex(layer));
    ASSERT_TRUE(hidden);
    hidden->clearFlags(VLayer::VISIBLE);
    start("pointsSingle");
    click(1, 1);
    ASSERT_EQ(graphic->elements.size(), 1);
    EXPECT_EQ(graphic->elements.first()->layer, layer);
    EXPECT_TRUE(graphic->elements.first()->hasFlags(VElement::VISIBLE));
    EXPECT_TRUE(hidden->hasFlags(VLayer::VISIBLE));
}

INSTANTIATE_TEST_SUITE_P(Places, DrawCommandTest, ::testing::Values(0.0, 25000.0),
                         [](const auto &info) {
                             return info.param == 0.0 ? std::string("origin")
                                                      : std::string("far");
                         });

} // namespace
