/*
 * Drives the trim, trim-two, cut and stretch edit commands with clicks through the fixture. Each
 * test checks the drawing's text form, the action step, the status hints and undo/redo. Trim runs
 * are rows of TrimCase that TrimTable::run plays. Stretch runs with earlier marks are StretchCase
 * rows, and the ways a first pick can vanish are GoneCase rows. Each table test calls
 * freshDocument before each row, so no row sees another row's elements. Both fixtures are
 * instantiated through INSTANTIATE_EDIT_PLACES, so each TEST_P runs once for every parameter that
 * macro supplies.
 */
#include "editcommandtest.h"
#include "modalscript.h"

#include "core/vini.h"
#include "core/vlayer.h"
#include "modalscript.h"
#include "widgets/vparameterdialog.h"
#include "widgets/vpushbutton.h"
#include "widgets/vstatuspanel.h"

#include <cmath>
#include <functional>

namespace {

// Adds to PickEditTest a reader for the first status hint, a lookup of the numbered texts the
// hints are compared with, and the layer the layer-removal case takes away.
class TrimCommandTest : public PickEditTest
{
public:
    QString hint1() const { return win->statusPanelWidget()->text1(); }
    static QString text(int number) { return VIni::instance()->getText(number); }
    // Set in AFirstElementThatGoesAwayCountsAsNone just before its pick, and read only by the
    // LayerRemoved takeAway; it stays 0 in the other tests.
    int layer = 0;
};

// A trim or trim-two run: the elements, the two picks, and what the drawing holds after.
struct TrimCase
{
    // Passed to every expectation in run and to SCOPED_TRACE, so a failing row names itself.
    const char *name;
    // The command passed to start; run compares it with "editTrim" to pick the action value it
    // expects, so any other text expects trim two's value.
    const char *slot;
    // Adds the row's elements to the fresh document before the command starts.
    std::function<void(TrimCommandTest &)> build;
    Pick first;
    Pick second;
    // Element texts as shape takes them; the rows write them in lexical order, not in the order
    // the elements were added.
    QStringList expected;
};

class TrimTable : public TrimCommandTest
{
public:
    void run(const TrimCase &c)
    {
        c.build(*this);
        const std::string before = drawing();
        start(c.slot);
        click(c.first.x, c.first.y);
        // ASSERT in this void helper returns only from run, so when the first click picks nothing
        // the table loop goes on with the next row.
        ASSERT_EQ(graphic->actionStep, 2) << c.name;
        click(c.second.x, c.second.y);
        EXPECT_EQ(drawing(), shape(c.expected)) << c.name;
        // Back to the first pick, whatever happened.
        EXPECT_EQ(graphic->actionStep, 1) << c.name;
        EXPECT_EQ(graphic->action, QString(c.slot) == "editTrim" ? 207 : 208) << c.name;
        // Trim and trim two are each one undo step: one undo gives the drawing back, one
        // redo the trimmed elements, both of them.
        const std::string after = drawing();
        // Rows that expect no change (tangent, parallel) skip the undo round trip, and the last
        // check then only confirms the drawing was left alone.
        if (after != before) {
            graphic->undo();
            EXPECT_EQ(drawing(), before) << c.name;
            graphic->redo();
            EXPECT_EQ(drawing(), after) << c.name;
            // The second undo brings the drawing back to before, so the final check holds on both
            // paths.
            graphic->undo();
        }
        EXPECT_EQ(drawing(), before) << c.name;
    }
};

const TrimCase trimCases[] = {
    { "LineLengthenedToTheCrossingBeyondItsEnd",
      "editTrim",
      [](TrimCommandTest &t) {
          // The line ends at x = 50, short of the vertical at x = 100, so trimming to that
          // crossing lengthens it to 100.
          t.addLine(0, 0, 50, 0);
          t.addLine(100, -50, 100, 50);
      },
      { 20, 0 },
      { 100, 20 },
      { "line 0.000,0.000 100.000,0.000", "line 100.000,-50.000 100.000,50.000" } },
    { "LineShortenedKeepsTheClickedSide",
      "editTrim",
      [](TrimCommandTest &t) {
          // The crossing is at x = 50; the click at x = 80 keeps the 50..100 part and drops 0..50.
          t.addLine(0, 0, 100, 0);
          t.addLine(50, -50, 50, 50);
      },
      { 80, 0 },
      { 50, 20 },
      { "line 50.000,-50.000 50.000,50.000", "line 50.000,0.000 100.000,0.000" } },
    { "LineToTheCircleCrossingNearerItsClick",
      "editTrim",
      [](TrimCommandTest &t) {
          // The circle meets the x axis at 80 and 120; the end nearer the click on the line goes
          // to 80.
          t.addLine(0, 0, 50, 0);
          t.addCircle(100, 0, 20);
      },
      { 20, 0 },
      { 86, 14 },
      { "circle 100.000,0.000 r20.000", "line 0.000,0.000 80.000,0.000" } },
    { "CircleOpensOnTheClickedSideOfTwoCrossings",
      "editTrim",
      [](TrimCommandTest &t) {
          // The line y = 10 meets the circle where sin θ = 10/20, at 30° and 150°. The click at
          // the bottom (0, -20) keeps the lower part, which runs clockwise from 30° to 150°.
          t.addCircle(0, 0, 20);
          t.addLine(-50, 10, 50, 10);
      },
      { 0, -20 },
      { 40, 10 },
      { "arc 0.000,0.000 r20.000 30.000-150.000 cw", "line -50.000,10.000 50.000,10.000" } },
    { "CircleAgainstATangentStays",
      "editTrim",
      [](TrimCommandTest &t) {
          // y = 20 only touches the circle of radius 20, which gives no two crossings, so the
          // circle stays whole.
          t.addCircle(0, 0, 20);
          t.addLine(-50, 20, 50, 20);
      },
      { 0, -20 },
      { 40, 20 },
      { "circle 0.000,0.000 r20.000", "line -50.000,20.000 50.000,20.000" } },
    { "ParallelLinesStay",
      "editTrim",
      [](TrimCommandTest &t) {
          // Parallel lines never cross, so the drawing is expected unchanged.
          t.addLine(0, 0, 50, 0);
          t.addLine(0, 30, 50, 30);
      },
      { 20, 0 },
      { 20, 30 },
      { "line 0.000,0.000 50.000,0.000", "line 0.000,30.000 50.000,30.000" } },
    { "TrimTwoMeetsAtTheCorner",
      "editTrim2",
      [](TrimCommandTest &t) {
          // Both lines are cut to the corner (50, 0). The first keeps 0..50 on its clicked side,
          // and the vertical keeps 0..60 on the side clicked at y = 40.
          t.addLine(0, 0, 60, 0);
          t.addLine(50, -10, 50, 60);
      },
      { 10, 0 },
      { 50, 40 },
      { "line 0.000,0.000 50.000,0.000", "line 50.000,0.000 50.000,60.000" } },
    { "TrimTwoLengthensBoth",
      "editTrim2",
      [](TrimCommandTest &t) {
          // Neither line reaches the corner (50, 0); the first grows from 40 to 50 and the
          // vertical grows down from 10 to 0.
          t.addLine(0, 0, 40, 0);
          t.addLine(50, 10, 50, 60);
      },
      { 10, 0 },
      { 50, 40 },
      { "line 0.000,0.000 50.000,0.000", "line 50.000,0.000 50.000,60.000" } },
    { "TrimTwoLeavesATangentCircle",
      "editTrim2",
      [](TrimCommandTest &t) {
          // The same tangent as in the trim table: with trim two, too, no element changes.
          t.addCircle(0, 0, 20);
          t.addLine(-50, 20, 50, 20);
      },
      { 0, -20 },
      { 40, 20 },
      { "circle 0.000,0.000 r20.000", "line -50.000,20.000 50.000,20.000" } },
};

// All rows run inside one test, each in a fresh document and labelled by SCOPED_TRACE.
TEST_P(TrimTable, TrimsThePickedElements)
{
    for (const TrimCase &c : trimCases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        run(c);
    }
}

INSTANTIATE_EDIT_PLACES(TrimTable);

TEST_P(TrimCommandTest, TrimStepsHintsAndTheFirstElementCannotBePickedTwice)
{
    addLine(0, 0, 50, 0);
    addLine(100, -50, 100, 50);
    start("editTrim");
    // Trim leaves the button panels as they are.
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::MainPanel);
    EXPECT_EQ(hint1(), text(391));
    EXPECT_EQ(win->statusPanelWidget()->text3(), text(357));
    // Empty space picks nothing.
    click(20, 40);
    EXPECT_EQ(graphic->actionStep, 1);
    click(20, 0);
    EXPECT_EQ(hint1(), text(392));
    // A second click on the element already picked is not taken as the second element, and the
    // command waits at step 2.
    click(20, 0);
    EXPECT_EQ(graphic->actionStep, 2);
    // A right release goes back to the first pick, a second one ends the command.
    rightClick();
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(hint1(), text(391));
    rightClick();
    // An action of -1 means no command is running; the hint is cleared with it.
    EXPECT_EQ(graphic->action, -1);
    EXPECT_TRUE(hint1().isEmpty());
}

TEST_P(TrimCommandTest, CutSplitsAtTheSnappedPointAsOneUndoStep)
{
    addLine(0, 0, 100, 0);
    addCircle(0, 100, 20);
    start("editCut");
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    EXPECT_EQ(win->statusPanelWidget()->text3(), text(359));
    // The click at (30, 0) picks the line, and the click at (40, 0) gives the cut point, so the
    // pieces meet at 40 and not at 30.
    click(30, 0);
    EXPECT_EQ(hint1(), text(396));
    click(40, 0);
    EXPECT_EQ(drawing(),
              shape({ "circle 0.000,100.000 r20.000", "line 0.000,0.000 40.000,0.000",
                      "line 40.000,0.000 100.000,0.000" }));
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(hint1(), text(395));
    graphic->undo();
    const std::string whole
        = shape({ "circle 0.000,100.000 r20.000", "line 0.000,0.000 100.000,0.000" });
    EXPECT_EQ(drawing(), whole);
    // A point off the element, and a circle, change nothing; the command goes back to step 1.
    click(30, 0);
    // The point (40, 5) lies 5 units off the line, so nothing is cut.
    click(40, 5);
    EXPECT_EQ(drawing(), whole);
    EXPECT_EQ(graphic->actionStep, 1);
    // (20, 100) lies on the circle centred at (0, 100) with radius 20; cutting a circle leaves it
    // unchanged.
    click(20, 100);
    click(20, 100);
    EXPECT_EQ(drawing(), whole);
    EXPECT_EQ(graphic->actionStep, 1);
}

TEST_P(TrimCommandTest, CutTakesEverySnappedPointOfASkewLine)
{
    // Points snapped on the element are rounded to floats: far out they lie up to 0.7 float
    // steps off it, more than the tolerance, and must still cut.
    addLine(0, 0, 200, 123);
    start("editCut");
    // On-element snapping moves each clicked point onto the skew line; the first of each pair of
    // clicks picks an element and the second cuts it there.
    VAction::currentSnap()->setOnElementMode();
    int cuts = 0;
    for (int x = 3; x < 198; x += 2) {
        // y follows the slope 123/200 rounded to a whole unit, e.g. x = 3 gives round(1.845) = 2.
        const double y = std::round(x * 123.0 / 200.0);
        click(x, y);
        ASSERT_EQ(graphic->actionStep, 2) << x;
        click(x, y);
        ++cuts;
        // Each cut adds one element, so after n cuts the drawing holds n + 1. ASSERT ends the test
        // at the first x that fails to cut.
        ASSERT_EQ(elementTexts().size(), cuts + 1) << "cut at " << x;
    }
}

TEST_P(TrimCommandTest, StretchMovesInsideEndsAndWholeElements)
{
    // The window (40, -5)-(80, 20) holds the end (50, 0) of this line and all of the second line,
    // but none of the third.
    addLine(0, 0, 50, 0);
    addLine(60, 10, 70, 10);
    addLine(0, 100, 10, 100);
    // Tagged before, outside the window: stays where it is, and stays tagged.
    graphic->elements.at(2)->setFlags(VElement::TAGGED);
    const std::string before = drawing();
    start("editStretch");
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    EXPECT_EQ(hint1(), text(397));
    click(40, -5);
    EXPECT_EQ(hint1(), text(398));
    moveTo(80, 20);
    // Between the two corners a preview of the window is drawn.
    EXPECT_TRUE(graphic->previewElementShown);
    click(80, 20);
    EXPECT_EQ(hint1(), text(368));
    // Back to the second corner, and on again.
    rightClick();
    EXPECT_EQ(graphic->actionStep, 2);
    EXPECT_EQ(hint1(), text(398));
    click(80, 20);
    // Base point (0, 0) and target (5, 3) give the displacement (5, 3). The end at (50, 0) goes to
    // (55, 3) and the whole second line moves by the same amount.
    click(0, 0);
    EXPECT_EQ(hint1(), text(369));
    click(5, 3);
    EXPECT_EQ(drawing(),
              shape({ "line 0.000,0.000 55.000,3.000", "line 0.000,100.000 10.000,100.000",
                      "line 65.000,13.000 75.000,13.000" }));
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(hint1(), text(397));
    // After the stretch no element keeps end marks, and only the element now at index 2, the third
    // line, carries TAGGED.
    for (const VElement *e : graphic->elements) {
        EXPECT_FALSE(e->hasAnyFlag(VElement::TAGSTP | VElement::TAGEND));
        EXPECT_EQ(e->hasFlags(VElement::TAGGED), e == graphic->elements.at(2));
    }
    graphic->undo();
    EXPECT_EQ(drawing(), before);
}

// What was tagged or marked before the stretch: only the window's own elements and end points
// move, the others keep their place and their marks.
struct StretchCase
{
    const char *name;
    // The bits set with setFlags on the far line before the stretch starts.
    quint32 marks; // of the far line (100, 0)-(110, 0), before the stretch
    // When true, the second corner at x = 115 widens the window over the whole far line; otherwise
    // the window (5, -5)-(15, 5) holds only the near line's end (10, 0).
    bool farInWindow;
    QStringList expected;
};

const StretchCase stretchCases[] = {
    { "TaggedOutsideStays",
      VElement::TAGGED,
      false,
      { "line 0.000,0.000 20.000,0.000", "line 100.000,0.000 110.000,0.000" } },
    { "EndMarksOutsideStay",
      VElement::TAGSTP | VElement::TAGEND,
      false,
      { "line 0.000,0.000 20.000,0.000", "line 100.000,0.000 110.000,0.000" } },
    { "TaggedInsideMovesAsAWhole",
      VElement::TAGGED,
      true,
      { "line 0.000,0.000 20.000,0.000", "line 110.000,0.000 120.000,0.000" } },
};

TEST_P(TrimCommandTest, StretchMovesOnlyWhatItsWindowTakes)
{
    for (const StretchCase &c : stretchCases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        addLine(0, 0, 10, 0);
        addLine(100, 0, 110, 0);
        VElement *far = graphic->elements.at(1);
        far->setFlags(c.marks);
        start("editStretch");
        click(5, -5);
        // Base (10, 0) and target (20, 0) shift by 10 in x: the near line's end goes to 20, and a
        // far line inside the window goes to 110..120.
        click(c.farInWindow ? 115 : 15, 5);
        click(10, 0);
        click(20, 0);
        EXPECT_EQ(drawing(), shape(c.expected));
        // The far element is expected to carry DELETED exactly when it was in the window; the
        // drawing then shows it moved, which means its moved form is another element.
        EXPECT_EQ(far->hasFlags(VElement::DELETED), c.farInWindow);
        if (!c.farInWindow) {
            // A far line outside the window keeps its marks bit for bit.
            EXPECT_EQ(far->flags & (VElement::TAGGED | VElement::TAGSTP | VElement::TAGEND),
                      c.marks);
        }
        rightClick();
    }
}

// A user's steps: a part tagged, moved with one copy (the original stays tagged), then
// a window stretched round the end of another line. The old original stays where it is.
TEST_P(TrimCommandTest, StretchAfterAMoveWithACopyLeavesTheTaggedOriginal)
{
    addLine(100, 0, 110, 0);
    addLine(0, 50, 10, 50);
    // Tags a range around the first line (100..110 on y = 0), shifted by base, before the move
    // starts.
    graphic->tagRange(float(base + 99), float(base - 1), float(base + 111), float(base + 1), true,
                      true, false);
    start("editMove");
    start("tagEnough");
    click(100, 0);
    moveTo(100, 20);
    // Press and release go as separate events so that the release, which brings up the parameter
    // dialog, runs inside runWithModals; row 0 set to 1 asks for one copy.
    VAction::sendEvent(graphic, VEventCode::LeftPressed);
    EXPECT_EQ(runWithModals([&] { VAction::sendEvent(graphic, VEventCode::LeftReleased); },
                            { [](QWidget *top) {
                                auto *dialog = qobject_cast<VParameterDialog *>(top);
                                ASSERT_TRUE(dialog);
                                dialog->rowEdit(0)->setText(QStringLiteral("1"));
                                dialog->okButton()->click();
                            } }),
              1);
    rightClick();
    rightClick();
    ASSERT_EQ(drawing(),
              shape({ "line 0.000,50.000 10.000,50.000", "line 100.000,0.000 110.000,0.000",
                      "line 100.000,20.000 110.000,20.000" }));
    // The original at index 0 is still tagged after the move with a copy.
    ASSERT_TRUE(graphic->elements.at(0)->hasFlags(VElement::TAGGED));
    start("editStretch");
    // The window (5, 45)-(15, 55) holds only the end (10, 50) of the other line; the shift from 10
    // to 30 stretches that line to 30, and the tagged line is not moved.
    click(5, 45);
    click(15, 55);
    click(10, 50);
    click(30, 50);
    EXPECT_EQ(drawing(),
              shape({ "line 0.000,50.000 30.000,50.000", "line 100.000,0.000 110.000,0.000",
                      "line 100.000,20.000 110.000,20.000" }));
    EXPECT_TRUE(graphic->elements.at(0)->hasFlags(VElement::TAGGED));
}

// Ways in which the trim command's first element goes away between the two picks.
struct GoneCase
{
    const char *name;
    // Runs while the trim command waits for its second pick, and removes the picked line in its
    // own way.
    std::function<void(TrimCommandTest &)> takeAway;
};

const GoneCase goneCases[] = {
    { "Undo", [](TrimCommandTest &t) { t.graphic->undo(); } },
    { "Delete",
      [](TrimCommandTest &t) {
          // The picked line was added last, so it is elements.last().
          t.graphic->elements.last()->setFlags(VElement::TAGGED);
          t.graphic->editDelete(true);
      } },
    { "LayerRemoved",
      [](TrimCommandTest &t) { ASSERT_TRUE(t.graphic->removeLayer(t.layer, true)); } },
    { "RedoOfAnEdit",
      [](TrimCommandTest &t) {
          t.graphic->elements.last()->setFlags(VElement::TAGGED);
          t.graphic->editDelete(true);
          t.graphic->undo();
          // The redo deletes the line again, so the element is gone even though the undo had
          // brought it back.
          t.graphic->redo();
      } },
};

TEST_P(TrimCommandTest, AFirstElementThatGoesAwayCountsAsNone)
{
    for (const GoneCase &c : goneCases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        addLine(100, -50, 100, 50);
        layer = graphic->addLayer(QStringLiteral("picked"));
        // The picked line goes directly onto its own layer so that LayerRemoved can take it away.
        graphic->addLine(base, base, base + 50, base, layer, true);
        // Closing the undo step here makes the Undo case remove just the picked line.
        graphic->startUndoStep();
        const std::string kept = shape({ "line 100.000,-50.000 100.000,50.000" });
        start("editTrim");
        click(20, 0);
        ASSERT_EQ(graphic->actionStep, 2);
        c.takeAway(*this);
        // A mouse move alone is enough to notice the lost element and drop back to step 1.
        moveTo(100, 20);
        EXPECT_EQ(graphic->actionStep, 1);
        click(100, 20);
        // The two clicks pick the vertical line and then the same line again, which is refused, so
        // nothing is trimmed.
        click(100, 20);
        EXPECT_EQ(drawing(), kept);
        rightClick();
        // Two right releases end the command before the next row starts.
        rightClick();
    }
}

TEST_P(TrimCommandTest, AnElementOfAnotherDocumentCountsAsNone)
{
    addLine(0, 0, 50, 0);
    addLine(100, -50, 100, 50);
    VGraphic *first = graphic;
    start("editCut");
    click(20, 0);
    ASSERT_EQ(first->actionStep, 2);
    // A second document picks its own element, then closes.
    win->fileNew();
    graphic = win->currentGraphic();
    ASSERT_NE(graphic, first);
    place(graphic);
    addLine(0, 0, 50, 0);
    start("editCut");
    click(20, 0);
    ASSERT_EQ(graphic->actionStep, 2);
    // The drawing changed: Close asks, and Yes closes it.
    EXPECT_EQ(runWithModals([this] { win->fileClose(); },
                            { [](QWidget *question) { qobject_cast<QDialog *>(question)->accept(); } }),
              1);
    graphic = win->currentGraphic();
    ASSERT_EQ(graphic, first);
    // The first document's command is still at its second step with its own element: the
    // cut point cuts that one.
    moveTo(30, 0);
    // Back in the first document, the element picked before stays valid, so the move keeps step 2.
    EXPECT_EQ(graphic->actionStep, 2);
    click(30, 0);
    EXPECT_EQ(drawing(),
              shape({ "line 0.000,0.000 30.000,0.000", "line 100.000,-50.000 100.000,50.000",
                      "line 30.000,0.000 50.000,0.000" }));
    EXPECT_EQ(graphic->actionStep, 1);
}

INSTANTIATE_EDIT_PLACES(TrimCommandTest);

} // namespace
