/*
 * Tests the tag commands on a view: window, fence, element, contour and layer, and the hints each
 * shows. Each test adds elements, shows the view at a place, starts a command through a main
 * window slot, then feeds mouse positions and button codes as the user would. It reads back each
 * element's TAGGED flag in element order. The window and fence tests run at the origin and far out
 * on the sheet. Undo counters are compared before and after to check that tagging leaves the undo
 * history as it was.
 */
#include "app/vacttag.h"
#include "app/vsnap.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vmath.h"
#include "core/vpointbehavior.h"
#include "viewcommandtest.h"
#include "widgets/vstatuspanel.h"

#include <QMetaObject>
#include <vector>

namespace {

using TagCommandTest = ViewCommandTest;

bool isTagged(const VElement *element)
{
    return element->hasFlags(VElement::TAGGED);
}

// One flag per element, in the order of view->elements, so each expected vector follows the order
// in which the test added its elements.
std::vector<bool> tagStates(const VGraphic *view)
{
    std::vector<bool> states;
    for (const VElement *element : view->elements)
        states.push_back(isTagged(element));
    return states;
}

// Snapshot of the view's three undo counters; the defaulted == lets a test compare all three at
// once.
struct UndoState
{
    int undo;
    int redo;
    int next;
    bool operator==(const UndoState &) const = default;
};

UndoState undoState(const VGraphic *view)
{
    return { view->undoStep, view->redoStep, view->nextUndoStep };
}

// Where the drawing lies: near the origin and out at the far end of a large sheet.
struct Place
{
    const char *name;
    double x;
    double y;
};

// The far places put the drawing about 25000 units from the origin, so tagging is checked where
// coordinates are large as well as small.
const Place places[] = {
    { "origin", 0, 0 },
    { "farCorner", 25000, 25000 },
    { "farNegative", -25000, 18000 },
};

// A view of about 0.6 mm a pixel round (x, y) .. (x + 300, y + 300).
void showPlace(VGraphic *view, const Place &p)
{
    // Upper left corner first, then lower right: a 400-unit square that reaches 50 units beyond
    // the 300-unit area on each side.
    view->zoomWindow(p.x - 50, p.y + 350, p.x + 350, p.y - 50, 0);
    view->renderCanvas();
}

// Window or fence from the first to the second drawing point, with clicks as the user
// makes them.
void dragTwoPoints(VGraphic *view, double x1, double y1, double x2, double y2)
{
    // Each corner gets a move before its release, so the command sees the mouse at the point
    // before it is clicked.
    ViewCommandTest::mouseOn(view, x1, y1);
    ViewCommandTest::send(view, VEventCode::MouseMoved);
    ViewCommandTest::send(view, VEventCode::LeftReleased);
    ViewCommandTest::mouseOn(view, x2, y2);
    ViewCommandTest::send(view, VEventCode::MouseMoved);
    ViewCommandTest::send(view, VEventCode::LeftReleased);
}

class TagWindowTest : public TagCommandTest, public ::testing::WithParamInterface<Place>
{
};

TEST_P(TagWindowTest, TheWindowTagsExactlyWhatLiesWhollyInside)
{
    const Place &p = GetParam();
    const double x = p.x;
    const double y = p.y;
    // Indices 0 to 4 in the expected vectors follow these five additions.
    graphic->addLine(x + 10, y + 10, x + 40, y + 40, 0, false); // inside
    graphic->addCircle(x + 60, y + 60, 15, 0, 360, false, 0, false); // inside
    graphic->addLine(x + 50, y + 20, x + 160, y + 20, 0, false); // reaches out
    graphic->addPoint(x + 200, y + 200, 0, false); // outside
    graphic->addLine(x + 90, y + 90, x + 90, y + 99, 0, false); // inside, by the border
    showPlace(graphic, p);
    const UndoState undo = undoState(graphic);

    win->tagRange();
    EXPECT_EQ(graphic->action, VActTag::BehaviorTagRange);
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    // Window from (x, y + 100) to (x + 100, y). The circle spans 45..75 and the short line ends at
    // y + 99, so both lie wholly inside. The line from x + 50 to x + 160 crosses the right edge
    // and stays untagged.
    dragTwoPoints(graphic, x, y + 100, x + 100, y);
    EXPECT_EQ(tagStates(graphic), (std::vector<bool> { true, true, false, false, true }));
    // Once the second corner is taken the command returns to step 1, and its stored first corner
    // is cleared to VNoValue.
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(graphic->actTag->firstX(), VNoValue);

    // The corners in the other order; the element reaching out stays untagged.
    win->untagRange();
    // This window covers x - 5..x + 45 and y - 5..y + 80. Only the first line lies wholly inside,
    // so only it is untagged; the circle spans 45..75 and keeps its tag.
    dragTwoPoints(graphic, x + 45, y + 80, x - 5, y - 5);
    EXPECT_EQ(tagStates(graphic), (std::vector<bool> { false, true, false, false, true }));
    // Tagging makes no undo step.
    EXPECT_EQ(undoState(graphic), undo);
}

TEST_P(TagWindowTest, TheFenceTagsWhatItCrosses)
{
    const Place &p = GetParam();
    const double x = p.x;
    const double y = p.y;
    graphic->addLine(x + 20, y, x + 20, y + 100, 0, false); // crossed
    graphic->addCircle(x + 100, y + 50, 20, 0, 360, false, 0, false); // crossed twice
    graphic->addLine(x + 200, y, x + 200, y + 100, 0, false); // beyond the fence's end
    graphic->addLine(x, y + 80, x + 150, y + 80, 0, false); // parallel above
    showPlace(graphic, p);
    const UndoState undo = undoState(graphic);

    win->tagInters();
    // Fence along y + 50 from x to x + 150. It crosses the first line at x + 20 and the circle at
    // x + 80 and x + 120. It stops short of the line at x + 200 and never meets the line at y +
    // 80.
    dragTwoPoints(graphic, x, y + 50, x + 150, y + 50);
    EXPECT_EQ(tagStates(graphic), (std::vector<bool> { true, true, false, false }));
    win->untagInters();
    // At x + 90 the circle lies at y + 50 ± sqrt(20² - 10²), about y + 32.7 and y + 67.3. The
    // fence from y + 10 to y + 40 crosses it once, so the circle is untagged.
    dragTwoPoints(graphic, x + 90, y + 10, x + 90, y + 40);
    EXPECT_EQ(tagStates(graphic), (std::vector<bool> { true, false, false, false }));
    EXPECT_EQ(undoState(graphic), undo);
}

INSTANTIATE_TEST_SUITE_P(Places, TagWindowTest, ::testing::ValuesIn(places),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TagCommandTest, AFailedSnapKeepsTheStep)
{
    graphic->addLine(0, 0, 100, 0, 0, false);
    graphic->addLine(0, 200, 100, 200, 0, false);
    showPlace(graphic, places[0]);
    // With end point snapping, a click with no end point near it takes no corner.
    graphic->getSnapper()->setEndpointsMode();
    win->tagRange();
    mouseOn(graphic, 50, 100); // no end point near
    send(graphic, VEventCode::LeftReleased);
    EXPECT_EQ(graphic->actionStep, 1);
    // (1, 1) snaps to the end point (0, 0), which becomes the first corner.
    mouseOn(graphic, 1, 1);
    send(graphic, VEventCode::LeftReleased);
    EXPECT_EQ(graphic->actionStep, 2);
    EXPECT_FLOAT_EQ(graphic->actTag->firstX(), 0.0f);
    EXPECT_FLOAT_EQ(graphic->actTag->firstY(), 0.0f);
    mouseOn(graphic, 50, 100);
    send(graphic, VEventCode::LeftReleased);
    EXPECT_EQ(graphic->actionStep, 2);
    EXPECT_EQ(tagStates(graphic), (std::vector<bool> { false, false }));
    // (99, 199) snaps to (100, 200); the window 0..100 by 0..200 holds both lines.
    mouseOn(graphic, 99, 199);
    send(graphic, VEventCode::LeftReleased);
    EXPECT_EQ(tagStates(graphic), (std::vector<bool> { true, true }));
}

TEST_F(TagCommandTest, RightClicksDropTheFirstCornerThenEndTheCommand)
{
    graphic->addLine(10, 10, 20, 20, 0, false);
    showPlace(graphic, places[0]);
    // Starting from the tag panel lets the end of the test check that ending the command returns
    // to that panel.
    win->changeMenu(VAppWin::TagPanel, false);
    win->tagRange();
    ASSERT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    VStatusPanel *status = win->statusPanelWidget();
    // Text 270 is the second hint of every tag command; 345 and 338 are the first hint and the
    // name of the window command, as in the table below.
    EXPECT_EQ(status->text1(), ini->getText(345));
    EXPECT_EQ(status->text2(), ini->getText(270));
    EXPECT_EQ(status->text3(), ini->getText(338));
    EXPECT_EQ(graphic->cursor().shape(), win->drawCursor->shape());

    mouseOn(graphic, 0, 50);
    send(graphic, VEventCode::LeftReleased);
    ASSERT_EQ(graphic->actionStep, 2);
    EXPECT_EQ(status->text1(), ini->getText(346));
    mouseOn(graphic, 50, 0);
    send(graphic, VEventCode::MouseMoved);
    EXPECT_TRUE(graphic->previewElementShown);

    // With a first corner taken, the first right release only drops it and hides the preview.
    send(graphic, VEventCode::RightReleased);
    EXPECT_EQ(graphic->action, VActTag::BehaviorTagRange);
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_FALSE(graphic->previewElementShown);
    EXPECT_EQ(status->text1(), ini->getText(345));
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    // A release now takes a new first corner: the old one is gone.
    mouseOn(graphic, 30, 30);
    send(graphic, VEventCode::LeftReleased);
    mouseOn(graphic, 50, 50);
    send(graphic, VEventCode::LeftReleased);
    // The window from (30, 30) to (50, 50) does not hold the line from (10, 10) to (20, 20).
    EXPECT_FALSE(isTagged(graphic->elements[0]));

    // At step 1 a right release ends the command: no action, no step, arrow cursor, empty hints.
    send(graphic, VEventCode::RightReleased);
    EXPECT_EQ(graphic->action, -1);
    EXPECT_EQ(graphic->actionStep, -1);
    EXPECT_EQ(graphic->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(status->text1().isEmpty());
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::TagPanel);
}

// Clicks on the drawing point after the mouse moved there, as the user picks.
void pickAt(VGraphic *view, double x, double y)
{
    ViewCommandTest::mouseOn(view, x, y);
    ViewCommandTest::send(view, VEventCode::MouseMoved);
    ViewCommandTest::send(view, VEventCode::LeftReleased);
}

TEST_F(TagCommandTest, PickingFlipsTheElementItsContourOrItsLayer)
{
    for (const Place &p : places) {
        SCOPED_TRACE(p.name);
        const double x = p.x;
        const double y = p.y;
        // Clears the last place's elements so that indices start at 0 again in each pass.
        graphic->deleteElements();
        // Layers, in element order: 1, 1, 2, 1, 2. The first three lines join end to end into one
        // contour.
        graphic->addLine(x, y, x + 100, y, 1, false); // contour of three
        graphic->addLine(x + 100, y, x + 100, y + 100, 1, false);
        graphic->addLine(x + 100, y + 100, x, y + 100, 2, false);
        graphic->addLine(x + 200, y, x + 300, y, 1, false); // alone, layer 1
        graphic->addCircle(x + 250, y + 200, 30, 0, 360, false, 2, false);
        showPlace(graphic, p);
        const UndoState undo = undoState(graphic);

        win->tagElement();
        EXPECT_EQ(graphic->behavior, VPointBehavior::SnapNextElement);
        // (x + 50, y + 100) lies on the contour's top line, element 2. Picking it again below
        // flips it back.
        pickAt(graphic, x + 50, y + 100);
        EXPECT_EQ(tagStates(graphic), (std::vector<bool> { false, false, true, false, false }));
        // Nothing under the mouse: nothing changes.
        pickAt(graphic, x + 180, y + 60);
        EXPECT_EQ(tagStates(graphic), (std::vector<bool> { false, false, true, false, false }));
        pickAt(graphic, x + 50, y + 100);
        EXPECT_EQ(tagStates(graphic), (std::vector<bool> { false, false, false, false, false }));
        EXPECT_EQ(graphic->actionStep, 1);

        win->tagContour();
        // Picking element 1 tags the whole contour of elements 0 to 2; picking element 0 untags
        // all three.
        pickAt(graphic, x + 100, y + 50);
        EXPECT_EQ(tagStates(graphic), (std::vector<bool> { true, true, true, false, false }));
        pickAt(graphic, x + 50, y);
        EXPECT_EQ(tagStates(graphic), (std::vector<bool> { false, false, false, false, false }));

        // A layer of tagged and untagged elements follows the picked one.
        graphic->elements[1]->setFlags(VElement::TAGGED);
        win->tagLayer();
        // Element 3 is untagged and on layer 1, so every layer 1 element becomes untagged. Element
        // 1 was tagged and now takes element 3's new state: tagged. Layer 2 is left alone.
        pickAt(graphic, x + 250, y);
        EXPECT_EQ(tagStates(graphic), (std::vector<bool> { true, true, false, true, false }));
        graphic->elements[0]->clearFlags(VElement::TAGGED);
        // Element 1 is tagged, so picking it untags all of layer 1, including element 3.
        pickAt(graphic, x + 100, y + 50);
        EXPECT_EQ(tagStates(graphic), (std::vector<bool> { false, false, false, false, false }));
        EXPECT_EQ(undoState(graphic), undo);

        // These pick commands have one step, so a single right release ends them.
        send(graphic, VEventCode::RightReleased);
        EXPECT_EQ(graphic->action, -1);
        EXPECT_EQ(graphic->behavior, VPointBehavior::None);
    }
}

// The slot is invoked by name; behavior is the expected action value; first, second and name are
// text numbers for the hints.
struct HintCase
{
    const char *slot;
    int behavior;
    int first;
    int second; // 0: one step
    int name;
};

TEST_F(TagCommandTest, EachCommandShowsItsHints)
{
    const HintCase cases[] = {
        { "tagElement", 101, 343, 0, 335 },    { "tagContour", 102, 344, 0, 336 },
        { "untagRange", 103, 345, 346, 337 },  { "tagRange", 104, 345, 346, 338 },
        { "untagInters", 105, 347, 348, 339 }, { "tagInters", 106, 347, 348, 340 },
        { "tagLayer", 107, 349, 0, 342 },
    };
    VStatusPanel *status = win->statusPanelWidget();
    for (const HintCase &c : cases) {
        SCOPED_TRACE(c.slot);
        // The assertion stops the case if no invokable slot has that name.
        ASSERT_TRUE(QMetaObject::invokeMethod(win.get(), c.slot));
        EXPECT_EQ(graphic->action, c.behavior);
        EXPECT_EQ(graphic->actionStep, 1);
        EXPECT_EQ(status->text1(), ini->getText(c.first));
        EXPECT_EQ(status->text2(), ini->getText(270));
        EXPECT_EQ(status->text3(), ini->getText(c.name));
        // A release at pixel (100, 100) moves the two-step commands to their second hint. The
        // extra right release drops that corner before the last one ends the command.
        mouseAt(graphic, 100, 100);
        send(graphic, VEventCode::LeftReleased);
        if (c.second) {
            EXPECT_EQ(graphic->actionStep, 2);
            EXPECT_EQ(status->text1(), ini->getText(c.second));
            send(graphic, VEventCode::RightReleased);
        }
        send(graphic, VEventCode::RightReleased);
        EXPECT_EQ(graphic->action, -1);
        EXPECT_TRUE(status->text3().isEmpty());
    }
}

} // namespace
