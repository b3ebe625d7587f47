/*
 * Drives the arc, circle and text drawing commands through the parameterised DrawCommandTest
 * fixture, once at the origin and once far out, by starting each command and feeding it clicks,
 * mouse moves and right clicks. ArcCommandTest adds a helper for choosing the arc direction and
 * another for reaching the newest element. The tests check the action step, the preview, the
 * geometry and flags of what was added, and how undo groups it. The text test answers the font
 * dialog through runWithModals before placing anything.
 */
#include "app/vactdraw.h"
#include "drawcommandtest.h"
#include "modalscript.h"
#include "widgets/vfontdialog.h"
#include "widgets/vmultilineedit.h"

#include <QRadioButton>

namespace {

class ArcCommandTest : public DrawCommandTest
{
protected:
    // The direction buttons of the arc command's input panel: 0 counter-clockwise.
    void chooseDirection(bool clockwise)
    {
        QRadioButton *button = win->inputPanelWidget()->radioButton(clockwise ? 1 : 0);
        // A failed ASSERT here returns only from this helper, so the calling test goes on unless
        // it checks for a fatal failure.
        ASSERT_TRUE(button);
        button->setChecked(true);
    }
    // Callers must make sure at least one element exists, because last() on an empty list is not
    // allowed.
    const VElement *last() const { return graphic->elements.last(); }
};

TEST_P(ArcCommandTest, ArcFromCentreRadiusAndTwoAngles)
{
    struct Case
    {
        const char *name;
        bool clockwise;
    };
    // Both directions run on the same document, so the element list grows across iterations and
    // the final undo removes only the second arc.
    for (const Case &c : { Case{ "counter-clockwise", false }, Case{ "clockwise", true } }) {
        SCOPED_TRACE(c.name);
        start("arcsCRAA");
        chooseDirection(c.clockwise);
        click(0, 0);
        click(10, 0);
        EXPECT_EQ(graphic->actionStep, 3);
        // The 45-degree piece from the clicked angle follows the mouse.
        moveTo(0, 10);
        EXPECT_TRUE(graphic->previewElementShown);
        click(0, 10);
        // A right click in step 4 goes back to step 3: centre and radius stay.
        rightClick();
        EXPECT_EQ(graphic->actionStep, 3);
        // The centre is at (0,0) and the radius is 10 from (10,0). The click at (0,10) sets the
        // start angle to 90 degrees, and the click at (-10,0) sets the end angle to 180.
        click(0, 10);
        click(-10, 0);
        ASSERT_FALSE(graphic->elements.isEmpty());
        const VElement *arc = last();
        ASSERT_EQ(arc->type, VElement::ARC);
        EXPECT_EQ(double(arc->cx) - base, 0.0);
        EXPECT_FLOAT_EQ(arc->cr, 10.0f);
        EXPECT_FLOAT_EQ(arc->a1, 90.0f);
        EXPECT_FLOAT_EQ(arc->a2, 180.0f);
        EXPECT_EQ(arc->hasFlags(VElement::REVERSED), c.clockwise);
        // The ends are the clicks themselves, also 25 m out.
        EXPECT_EQ(arc->x1, float(base));
        EXPECT_EQ(arc->y1, float(base + 10));
        EXPECT_EQ(arc->x2, float(base - 10));
        EXPECT_EQ(arc->y2, float(base));
        EXPECT_EQ(graphic->actionStep, 1);
        rightClick();
        EXPECT_EQ(graphic->action, -1);
        EXPECT_FALSE(win->inputPanelWidget()->isVisible());
        // The direction chosen last is offered the next time.
        start("arcsCRAA");
        // The comparison turns the panel's answer into a bool that can be matched against the
        // chosen direction.
        EXPECT_EQ(win->inputPanelWidget()->isRadioChecked(1) > 0, c.clockwise);
        rightClick();
    }
    // Each arc is its own undo step.
    graphic->undo();
    EXPECT_EQ(drawing().size(), 1);
}

TEST_P(ArcCommandTest, ArcThroughThreePointsAndCircleFromCentreAndRadius)
{
    start("arcsPPP");
    click(0, 0);
    click(10, 10);
    moveTo(20, 0);
    EXPECT_TRUE(graphic->previewElementShown);
    click(20, 0);
    ASSERT_EQ(graphic->elements.size(), 1);
    EXPECT_EQ(last()->type, VElement::ARC);
    // The points (0,0), (10,10) and (20,0) lie on the circle centred at (10,0) with radius 10, and
    // the tolerance absorbs float rounding 25 m out.
    EXPECT_NEAR(double(last()->cx) - base, 10.0, 0.002);
    EXPECT_NEAR(double(last()->cr), 10.0, 0.002);
    EXPECT_EQ(graphic->actionStep, 1);
    rightClick();

    start("circlesCR");
    click(0, 0);
    click(3, 4);
    ASSERT_EQ(graphic->elements.size(), 2);
    EXPECT_EQ(last()->type, VElement::CIRCLE);
    // The radius is the distance from (0,0) to (3,4), which is 5.
    EXPECT_FLOAT_EQ(last()->cr, 5.0f);
    EXPECT_EQ(double(last()->cx), base);
    // Back from step 2 without adding.
    click(0, 0);
    rightClick();
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(graphic->elements.size(), 2);
}

TEST_P(ArcCommandTest, TextsPlacedByClicksAfterTheDialog)
{
    // Cancel: no command, nothing added.
    runWithModals([&] { start("textsNormal"); },
                  { [](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); } });
    EXPECT_EQ(graphic->action, -1);
    EXPECT_EQ(graphic->actionStep, -1);
    EXPECT_TRUE(graphic->elements.isEmpty());

    runWithModals([&] { start("textsNormal"); },
                  { [](QWidget *window) {
                      auto *dialog = qobject_cast<VFontDialog *>(window);
                      ASSERT_TRUE(dialog);
                      dialog->setText(QStringLiteral("AB"));
                      dialog->accept();
                  } });
    // After the dialog is accepted, the command waits in step 1, and each click adds a copy of the
    // text without leaving the command.
    ASSERT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    moveTo(5, 5);
    EXPECT_TRUE(graphic->previewElementShown);
    click(0, 0);
    click(50, 0);
    click(100, 0);
    ASSERT_EQ(graphic->elements.size(), 3);
    for (const VElement *text : graphic->elements) {
        EXPECT_EQ(text->type, VElement::TEXT);
        EXPECT_EQ(text->textLine(0), QStringLiteral("AB"));
    }
    // The second text is anchored at its own click, 50 units right of the first.
    EXPECT_EQ(double(graphic->elements.at(1)->x1), base + 50);
    graphic->undo();
    EXPECT_EQ(drawing().size(), 2);
    rightClick();
    EXPECT_EQ(graphic->action, -1);
}

INSTANTIATE_TEST_SUITE_P(Places, ArcCommandTest, ::testing::Values(0.0, 25000.0),
                         [](const auto &info) {
                             return info.param == 0.0 ? std::string("origin")
                                                      : std::string("far");
                         });

} // namespace
