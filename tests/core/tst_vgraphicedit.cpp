/*
 * Checks VGraphic editing, undo and tagging on small drawings in the EditTest fixture. The fixture
 * sets a 200 x 100 view at 2 pixels per millimetre with the origin at pixel (10, 90), and adds a
 * layer named parts. Canvas tests use putMarker to leave a blue dot that only a full repaint would
 * erase, which tells an incremental update apart from a full re-render. Other tests compare
 * element fields, flags, visible counts and nextUndoStep before and after an edit. Refused or
 * empty edits must leave nextUndoStep and the EditSupport::describeAll listing unchanged. TagTest
 * reuses the fixture for the tag functions.
 */
#include "core/vcanvaspainter.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vpainter.h"
#include "core/vrange.h"
#include "editsupport.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr QRgb White = 0xffffff;
constexpr QRgb Black = 0x000000;
constexpr QRgb Red = 0xff0000;
constexpr QRgb Blue = 0x0000ff;

QRgb pixelAt(const VGraphic &g, int x, int y)
{
    return g.canvas().pixel(x, y) & 0xffffff;
}

// Counts elements carrying VISIBLE. Replaced elements stay in the list, so this counts only the
// live ones.
int visibleCount(const VGraphic &g)
{
    int count = 0;
    for (const VElement *e : g.elements)
        count += e->hasFlags(VElement::VISIBLE);
    return count;
}

class EditTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite: the program folder is pointed at the test data before fonts()
    // is first called, and the tests then look fonts up by name.
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    void SetUp() override
    {
        g = std::make_unique<VGraphic>();
        g->emitUpdateLayers = false;
        // A 200 x 100 view, 2 pixels per millimetre, the origin at pixel (10, 90).
        g->resize(200, 100);
        g->zoom = 2.0f;
        g->offsetX = 10;
        g->offsetY = 90;
        // Only the elements on the canvas: no grid, label or origin mark.
        g->clearFlags(VGraphic::ShowGrid | VGraphic::ShowGridLabel | VGraphic::ShowZeroPoint);
        // Every test adds its elements to this layer by its number.
        layer = g->addLayer(QStringLiteral("parts"));
    }

    // A mark that only a full repaint would wipe off.
    void putMarker()
    {
        // The painter draws straight onto the canvas, so the dot at (150, 10) is not an element
        // and no edit redraws it.
        VCanvasPainter painter(g.get(), QColor(Blue));
        painter.painter()->drawPoint(150, 10);
    }

    std::unique_ptr<VGraphic> g;
    int layer = 0;
};

TEST_F(EditTest, CanvasFollowsEveryEditUndoAndRedoWithoutARepaint)
{
    g->addLine(0, 0, 20, 0, layer, false); // screen row 90, columns 10..50
    g->renderCanvas();
    putMarker();
    ASSERT_EQ(pixelAt(*g, 30, 90), Black);

    // tagAll(true) repaints the tagged line red at once.
    g->tagAll(true);
    EXPECT_EQ(pixelAt(*g, 30, 90), Red);

    EditSupport::fillPreview(*g, 0, 0);
    // With 0 copies the line is replaced by one 10 mm higher, which moves it 20 pixels up to row
    // 70.
    g->editMove(0, 0, 0, 0, 10, false, true); // to screen row 70
    EXPECT_EQ(pixelAt(*g, 30, 90), White);
    EXPECT_EQ(pixelAt(*g, 30, 70), Black);

    g->undo();
    EXPECT_EQ(pixelAt(*g, 30, 90), Black);
    EXPECT_EQ(pixelAt(*g, 30, 70), White);
    g->redo();
    EXPECT_EQ(pixelAt(*g, 30, 90), White);
    EXPECT_EQ(pixelAt(*g, 30, 70), Black);

    g->tagAll(true);
    g->editDelete(true);
    EXPECT_EQ(pixelAt(*g, 30, 70), White);
    // Inside the two-pixel frame only the blue marker is left, and a full repaint would have
    // removed it.
    EXPECT_EQ(EditSupport::countNotWhite(g->canvas().copy(2, 2, 196, 96)), 1);
    EXPECT_EQ(pixelAt(*g, 150, 10), Blue) << "the view was repainted";
}

TEST_F(EditTest, CopiesKeepTheOriginalsTaggedAndMovesLeaveNoTag)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->tagAll(false);
    EditSupport::fillPreview(*g, 0, 0);
    // With 0 copies the original is replaced: it is marked DELETED, and its rotated copy at index
    // 1 is untagged and ends at y 10.
    g->editRotate(0, 90, 0, 0, false);
    ASSERT_EQ(g->elements.size(), 2);
    EXPECT_TRUE(g->elements[0]->hasFlags(VElement::DELETED));
    EXPECT_FALSE(g->elements[1]->hasFlags(VElement::TAGGED));
    EXPECT_NEAR(g->elements[1]->y2, 10, 1e-4);

    g->elements[1]->setFlags(VElement::TAGGED);
    EditSupport::fillPreview(*g, 0, 0);
    // With 3 copies the original stays tagged and visible, and each copy is scaled by 2 again from
    // the one before, giving end y 20, 40 and 80.
    g->editScale(3, 2, 0, 0, false);
    ASSERT_EQ(g->elements.size(), 5);
    EXPECT_TRUE(g->elements[1]->hasFlags(VElement::TAGGED | VElement::VISIBLE));
    EXPECT_FLOAT_EQ(g->elements[2]->y2, 20);
    EXPECT_FLOAT_EQ(g->elements[3]->y2, 40);
    EXPECT_FLOAT_EQ(g->elements[4]->y2, 80);
}

TEST_F(EditTest, MovingEverythingKeepsTheTagsAndTakesHiddenTagsAlong)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->addLine(0, 5, 10, 5, layer, false);
    g->elements[0]->setFlags(VElement::TAGGED);
    // Both lines are moved here, the untagged one as well. Each copy keeps its original's tag, and
    // the line at y 5 ends up at y 1.
    EditSupport::fillPreview(*g, 0, 0, true);
    g->editMove(0, 0, 0, -3, -4, true, false);
    ASSERT_EQ(g->elements.size(), 4);
    EXPECT_TRUE(g->elements[2]->hasFlags(VElement::TAGGED));
    EXPECT_FALSE(g->elements[3]->hasFlags(VElement::TAGGED));
    EXPECT_FLOAT_EQ(g->elements[3]->y1, 1);
    // Only the two moved lines stay visible.
    EXPECT_EQ(visibleCount(*g), 2);
}

// An edit that changes nothing opens no undo step and leaves the drawing unchanged: an undo
// must never take back nothing, and the drawing must not ask to be saved.
TEST_F(EditTest, AnEditThatChangesNothingOpensNoStep)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->setModified(false);
    const int before = g->nextUndoStep;
    const int layers = g->countLayers();
    EXPECT_FALSE(g->editDelete(false));
    EXPECT_FALSE(g->editLayer(QStringLiteral("new"), false));
    EXPECT_FALSE(g->editTextElements(false));
    EditSupport::fillPreview(*g, 0, 0);
    EXPECT_FALSE(g->editMirror(1, 0, 0, 0, 1, false));
    // Tagged, but every result is left out: scaled to a point, or no copies.
    g->tagAll(false);
    int shrunk = 0;
    // A factor of 1e-5 shrinks the 10 mm line to 0.0001 mm, and shrunk counts it as one element
    // left out.
    EXPECT_FALSE(g->editScale(0, 1e-5f, 0, 0, false, &shrunk));
    EXPECT_EQ(shrunk, 1);
    // Asking for −1 copies makes nothing.
    EXPECT_FALSE(g->editMove(-1, 0, 0, 5, 5, false, false));
    EXPECT_EQ(g->nextUndoStep, before);
    EXPECT_EQ(g->elements.size(), 1);
    EXPECT_EQ(g->countLayers(), layers);
    EXPECT_FALSE(g->canUndo());
    EXPECT_FALSE(g->isModified());
    // Doubling succeeds, opens exactly one step and resets the shrunk count to 0.
    EXPECT_TRUE(g->editScale(0, 2, 0, 0, false, &shrunk));
    EXPECT_EQ(shrunk, 0);
    EXPECT_EQ(g->nextUndoStep, before + 1);
}

// Every mirror copy is the same image: however many copies are asked, one is made.
TEST_F(EditTest, MirrorMakesOneImageForAnyNumberOfCopies)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->tagAll(false);
    // The axis runs through (20, 0) and (20, 10), so x 0 maps to 40 and x 10 to 30. Asking for 3
    // copies still adds only one element.
    EXPECT_TRUE(g->editMirror(3, 20, 0, 20, 10, false));
    ASSERT_EQ(g->elements.size(), 2);
    EXPECT_FLOAT_EQ(g->elements[1]->x1, 40);
    EXPECT_FLOAT_EQ(g->elements[1]->x2, 30);
}

// Trimming two elements at their corner is one undo step.
TEST_F(EditTest, TrimOfTwoElementsIsOneStep)
{
    g->addLine(0, 0, 60, 0, layer, false);
    g->addLine(50, -10, 50, 60, layer, false);
    const int before = g->nextUndoStep;
    g->editTrim({ { g->elements[0], true, 0 }, { g->elements[1], false, 0 } }, 50, 0, 50, 0,
                false);
    // Two elements are trimmed in one step, so a single undo brings both originals back.
    EXPECT_EQ(g->nextUndoStep, before + 1);
    EXPECT_EQ(visibleCount(*g), 2);
    g->undo();
    ASSERT_EQ(visibleCount(*g), 2);
    EXPECT_TRUE(g->elements[0]->hasFlags(VElement::VISIBLE));
    EXPECT_TRUE(g->elements[1]->hasFlags(VElement::VISIBLE));
}

TEST_F(EditTest, ChangingTheLayerMakesItAndAHiddenLayerKeepsItsElementsHidden)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->addLine(0, 5, 10, 5, layer, false);
    g->tagAll(false);
    g->elements[1]->clearFlags(VElement::TAGGED);
    g->editLayer(QStringLiteral("new"), false);
    // editLayer created the layer, so it now has a number.
    const int number = g->getLayerNumber(QStringLiteral("new"));
    ASSERT_GT(number, 0);
    ASSERT_EQ(g->elements.size(), 3);
    EXPECT_EQ(g->elements[2]->layer, number);
    EXPECT_FALSE(g->elements[2]->hasFlags(VElement::TAGGED));

    const int steps = g->nextUndoStep;
    g->editLayer(QString(), false);
    EXPECT_EQ(g->nextUndoStep, steps) << "no name, no step";

    // switchLayer hides the layer, as the next assertion requires. An element moved onto it stays
    // hidden, but it is not deleted.
    g->switchLayer(QStringLiteral("new"));
    ASSERT_FALSE(g->isLayerVisible(number));
    g->elements[1]->setFlags(VElement::TAGGED);
    g->editLayer(QStringLiteral("new"), false);
    EXPECT_FALSE(g->elements.last()->hasFlags(VElement::VISIBLE));
    EXPECT_FALSE(g->elements.last()->hasFlags(VElement::DELETED));
}

TEST_F(EditTest, TextsBecomeTheirStrokesOnTheirLayerInOneStep)
{
    const int font = fonts()->getFontNumber(QStringLiteral("normal"));
    // The text lies 25 m out, far off the view, so only the fields of its strokes are checked, not
    // pixels.
    g->addText(25000, 12000, font, QStringLiteral("AB"), 0x12000, 10, 0, 0, 2, 6, 14, layer, false);
    g->addLine(0, 0, 10, 0, layer, false);
    g->renderCanvas();
    g->tagAll(true);
    g->editTextElements(true);
    ASSERT_GT(g->elements.size(), 2);
    EXPECT_TRUE(g->elements[0]->hasFlags(VElement::DELETED));
    EXPECT_TRUE(g->elements[1]->hasFlags(VElement::VISIBLE | VElement::TAGGED))
        << "only texts are replaced";
    for (qsizetype i = 2; i < g->elements.size(); ++i) {
        EXPECT_EQ(g->elements[i]->layer, layer);
        // Every stroke is created in the same step that deletes the text, which lets one undo swap
        // them back.
        EXPECT_EQ(g->elements[i]->createdStep, g->elements[0]->deletedStep);
        EXPECT_NE(g->elements[i]->type, VElement::TEXT);
    }
    g->undo();
    EXPECT_EQ(visibleCount(*g), 2);
    EXPECT_EQ(g->elements[0]->type, VElement::TEXT);
    EXPECT_TRUE(g->elements[0]->hasFlags(VElement::VISIBLE));
}

TEST_F(EditTest, TrimAndCutTellTheViews)
{
    g->addLine(0, 0, 10, 0, layer, false);
    QSignalSpy changed(g.get(), &VGraphic::graphicChanged);
    g->editTrim(g->elements[0], true, 5, 0, 0, 0, 0, false);
    // Each edit fires graphicChanged exactly once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(g->editCut(g->elements[1], 2, 0, false));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(EditTest, RefusedEditsChangeNothingAndOpenNoStep)
{
    g->addCircle(0, 0, 5, 0, 0, false, layer, false);
    g->addLine(-10, 20, 10, 20, layer, false);
    g->addLine(0, 0, 10, 0, layer, false);
    const int steps = g->nextUndoStep;
    const QStringList before = EditSupport::describeAll(*g);
    // The fillet circle at (0, 9) with radius 2 misses the line at y = 20.
    EXPECT_FALSE(
        g->editRound(g->elements[0], g->elements[1], 2, true, false, false, 0, 9, 0, 0, true));
    EXPECT_FALSE(g->editCut(g->elements[0], 5, 0, true));
    EXPECT_FALSE(
        g->editBevel(g->elements[2], g->elements[0], 1, 1, true, false, false, 5, 0, true));
    // Rounding an element against itself is refused.
    EXPECT_FALSE(
        g->editRound(g->elements[2], g->elements[2], 1, true, false, true, 1, 1, 0, 0, true));
    // None of the four refused edits opens a step, and every element is described as before.
    EXPECT_EQ(g->nextUndoStep, steps);
    EXPECT_EQ(EditSupport::describeAll(*g), before);
}

TEST_F(EditTest, NothingIsEditedWhileTheSimulationDraws)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->addLine(10, 0, 10, 10, layer, false);
    g->tagAll(false);
    const int steps = g->nextUndoStep;
    const QStringList before = EditSupport::describeAll(*g);
    // While simulating is set every edit is ignored; editCut and editBevel also report false.
    g->simulating = true;
    EditSupport::fillPreview(*g, 0, 0);
    g->editMove(1, 0, 0, 5, 5, false, true);
    g->editRotate(0, 90, 0, 0, true);
    g->editDelete(true);
    g->editLayer(QStringLiteral("other"), true);
    g->editStretch(1, 1, true);
    g->editTrim(g->elements[0], true, 5, 0, 0, 0, 0, true);
    EXPECT_FALSE(g->editCut(g->elements[0], 5, 0, true));
    EXPECT_FALSE(
        g->editBevel(g->elements[0], g->elements[1], 2, 2, true, true, false, 10, 0, true));
    g->simulating = false;
    EXPECT_EQ(g->nextUndoStep, steps);
    EXPECT_EQ(EditSupport::describeAll(*g), before);
}

TEST_F(EditTest, RoundAndBevelKeepTheTagOfTheReplacedElements)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->addLine(10, 0, 10, 10, layer, false);
    g->elements[0]->setFlags(VElement::TAGGED);
    // A 5 by 5 bevel at the corner (10, 0) gives a chamfer from (5, 0) to (10, 5), which is 5·√2
    // long.
    ASSERT_TRUE(
        g->editBevel(g->elements[0], g->elements[1], 5, 5, true, true, false, 10, 0, false));
    // The replaced first line keeps its tag while marked deleted.
    EXPECT_TRUE(g->elements[0]->hasFlags(VElement::DELETED | VElement::TAGGED));
    EXPECT_NEAR(g->elements[2]->getLength(), 5 * std::sqrt(2.0), 1e-4);
}

TEST_F(EditTest, StretchMovesOnlyTaggedStartPoints)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->elements[0]->setFlags(VElement::TAGSTP | VElement::TAGEND);
    // Both end marks are set, yet only the start point moves by (0, 3). The result carries no end
    // marks, and the marks on the original are cleared too.
    g->editStretch(0, 3, false);
    ASSERT_EQ(g->elements.size(), 2);
    EXPECT_FLOAT_EQ(g->elements[1]->y1, 3);
    EXPECT_FLOAT_EQ(g->elements[1]->y2, 0);
    EXPECT_FALSE(g->elements[1]->hasAnyFlag(VElement::TAGSTP | VElement::TAGEND));
    EXPECT_FALSE(g->elements[0]->hasAnyFlag(VElement::TAGSTP | VElement::TAGEND));
}

// A copy whose result would leave the drawing's range (or that floats cannot hold) is left
// out; a moved element whose result could not be held stays where it was.
TEST_F(EditTest, ResultsBeyondTheDrawingsRangeAreLeftOut)
{
    g->addLine(1e8f, 0, 2e8f, 0, layer, false);
    g->addLine(1, 1, 2, 1, layer, false);
    g->tagAll(false);
    // Scaled by 4 the first line still lies within 1e9, by 16 (the second copy) it does not.
    g->editScale(2, 4.0f, 0, 0, false);
    ASSERT_EQ(g->elements.size(), 5);
    // Copy 1 of the far line lies at 4e8..8e8, and the copies of the near line start at 4 and 16,
    // all within range.
    for (qsizetype k = 2; k < g->elements.size(); ++k)
        EXPECT_TRUE(isWithinRange(*g->elements.at(k))) << k;
    EXPECT_FLOAT_EQ(g->elements.at(2)->x1, 4e8f);
    EXPECT_FLOAT_EQ(g->elements.at(3)->x1, 4.0f);
    EXPECT_FLOAT_EQ(g->elements.at(4)->x1, 16.0f);

    // Replacing: the line that would leave the range stays, the other is replaced.
    g->tagNothing(false);
    g->elements.at(0)->setFlags(VElement::TAGGED);
    g->elements.at(1)->setFlags(VElement::TAGGED);
    // A factor of 10 would put the far line at 1e9..2e9, out of range, so it stays; the near line
    // is replaced by one running from 10 to 20.
    g->editScale(0, 10.0f, 0, 0, false);
    EXPECT_FALSE(g->elements.at(0)->hasFlags(VElement::DELETED));
    EXPECT_TRUE(g->elements.at(1)->hasFlags(VElement::DELETED));
    EXPECT_FLOAT_EQ(g->elements.last()->x1, 10.0f);
    // Past the float range nothing is held: both stay.
    const qsizetype count = g->elements.size();
    g->elements.at(0)->setFlags(VElement::TAGGED);
    g->elements.last()->setFlags(VElement::TAGGED);
    // Both products exceed the float maximum of about 3.4e38, so no replacement is made and the
    // count is unchanged.
    g->editScale(0, 1e38f, 0, 0, false);
    EXPECT_EQ(g->elements.size(), count);
    EXPECT_FALSE(g->elements.last()->hasFlags(VElement::DELETED));
}

// A start point 25 m out stretched onto a point near the origin: the displacement is taken in
// double and added once, so the point lands on the target's float itself (a float displacement
// would miss it by a fraction of a float step at 25 m).
TEST_F(EditTest, StretchLandsOnTheTargetFromFarAway)
{
    g->addLine(25000, 0, 25010, 0, layer, false);
    g->elements[0]->setFlags(VElement::TAGSTP);
    const float target = 0.1f;
    // The displacement is worked out in double from the float 0.1 widened to double, so start plus
    // displacement rounds back to exactly that float.
    g->editStretch(double(target) - 25000.0, 0.0, false);
    ASSERT_EQ(g->elements.size(), 2);
    EXPECT_EQ(g->elements[1]->x1, target);
    EXPECT_EQ(g->elements[1]->x2, 25010.0f);
}

// A closed contour 25 m out, turned about a far centre and copied: every joint stays closed.
TEST_F(EditTest, JointsStayClosedAtDrawingScale)
{
    g->addLine(25000.25, 12000.5, 25010.25, 12000.5, layer, false);
    g->addArc(25010.25, 12005.5, 5, 270, 90, false, layer, false);
    g->addLine(25010.25, 12010.5, 25000.25, 12010.5, layer, false);
    g->addLine(25000.25, 12010.5, 25000.25, 12000.5, layer, false);
    g->tagAll(false);
    EditSupport::fillPreview(*g, 0, 0);
    // Two rotated copies of the four elements, then one moved and rotated copy of the originals: 4
    // + 8 + 4 = 16.
    g->editRotate(2, 37, 3000, -7000, false);
    EditSupport::fillPreview(*g, 25000, 12000);
    g->editMoveRotate(1, 13, 123.456f, -77.5f, 25000, 12000, 25005, 12005, false);
    g->tagNothing(false);
    const qsizetype count = g->elements.size();
    ASSERT_EQ(count, 16);
    // Each group of four from index 4 on must form one closed contour: tagging from its first
    // element reaches all four and no element of another group.
    for (qsizetype first = 4; first < count; first += 4) {
        g->tagContour(g->elements[first], true, false);
        for (qsizetype i = 0; i < count; ++i) {
            EXPECT_EQ(g->elements[i]->hasFlags(VElement::TAGGED), i >= first && i < first + 4)
                << "copy at " << first << ", element " << i;
        }
        g->tagNothing(false);
    }
}

class TagTest : public EditTest
{
};

TEST_F(TagTest, DoublesIgnoreStateBitsAndDeletedElements)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->addLine(10, 0, 0, 0, layer, false);
    g->addLine(0, 0, 10, 0, layer, false);
    g->elements[0]->setFlags(VElement::CONTBEG | VElement::BROKEN);
    g->elements[2]->clearFlags(VElement::VISIBLE);
    g->elements[2]->setFlags(VElement::DELETED);
    g->tagDoubles(0.001f, true);
    EXPECT_FALSE(g->elements[0]->hasFlags(VElement::TAGGED));
    EXPECT_TRUE(g->elements[1]->hasFlags(VElement::TAGGED));
    EXPECT_FALSE(g->elements[2]->hasFlags(VElement::TAGGED)) << "a deleted element came along";
}

// Near-equal lines and arcs 20 m out, some reversed, some a float step off, some beyond the
// tolerance: the same elements are tagged as by comparing every pair in list order.
TEST_F(TagTest, DoublesAreThoseOfThePairwiseComparison)
{
    // Seed 5 gives the same drawing on every run. Points sit on a 0.5 mm grid 20 m out, and off
    // adds 0, 0.0006, 0.0012 or 0.0018, straddling the 0.001 tolerance.
    QRandomGenerator random(5);
    for (int i = 0; i < 600; ++i) {
        const float x = 20000 + float(random.bounded(20)) * 0.5f;
        const float y = 15000 + float(random.bounded(20)) * 0.5f;
        const float off = float(random.bounded(4)) * 0.0006f;
        if (i % 3 == 0)
            g->addArc(x, y, 3 + off, 10, 100 + off * 100, i % 2 == 0, layer, false);
        else if (i % 2 == 0)
            g->addLine(x + off, y, x + 5, y + 5, layer, false);
        else
            g->addLine(x + 5, y + 5, x + off, y, layer, false);
    }
    // expected[b] is true when any earlier element compares equal to b, so only the later element
    // of each matching pair is tagged.
    std::vector<bool> expected(size_t(g->elements.size()), false);
    for (qsizetype a = 0; a < g->elements.size(); ++a) {
        for (qsizetype b = a + 1; b < g->elements.size(); ++b)
            expected[size_t(b)]
                = expected[size_t(b)] || g->elements[a]->compare(g->elements[b], 0.001f, true);
    }
    g->tagDoubles(0.001f, false);
    int tagged = 0;
    for (qsizetype i = 0; i < g->elements.size(); ++i) {
        EXPECT_EQ(g->elements[i]->hasFlags(VElement::TAGGED), expected[size_t(i)]) << i;
        tagged += expected[size_t(i)];
    }
    // The bounds rule out a result where almost nothing or almost everything is tagged.
    EXPECT_GT(tagged, 50);
    EXPECT_LT(tagged, 590);
}

TEST_F(TagTest, InvertPassesDeletedElementsAndNothingKeepsEndMarks)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->addLine(0, 5, 10, 5, layer, false);
    g->elements[1]->clearFlags(VElement::VISIBLE);
    g->elements[1]->setFlags(VElement::DELETED);
    g->tagInvert(false);
    EXPECT_TRUE(g->elements[0]->hasFlags(VElement::TAGGED));
    // Inverting passes over the deleted line, which stays untagged.
    EXPECT_FALSE(g->elements[1]->hasFlags(VElement::TAGGED));
    g->elements[0]->setFlags(VElement::TAGSTP);
    // tagNothing clears TAGGED but leaves the start mark in place.
    g->tagNothing(false);
    EXPECT_TRUE(g->elements[0]->hasFlags(VElement::TAGSTP));
    EXPECT_FALSE(g->elements[0]->hasFlags(VElement::TAGGED));
}

TEST_F(TagTest, TextsJoinNoContourAndHaveNoEndPoints)
{
    const int font = fonts()->getFontNumber(QStringLiteral("normal"));
    g->addLine(0, 0, 10, 0, layer, false);
    // Its spacing and height (x2, y2) are 10, 0: the end of the line.
    g->addText(30, 30, font, QStringLiteral("A"), 0x12000, 0.001f, 0, 0, 10, 6, 14, layer, false);
    g->elements[1]->x2 = 10;
    g->elements[1]->y2 = 0;
    // Neither contour tagging from the line nor a range around its end at (10, 0) may reach the
    // text.
    g->tagContour(g->elements[0], true, false);
    EXPECT_FALSE(g->elements[1]->hasFlags(VElement::TAGGED));
    g->tagRange(-1, -1, 11, 1, true, false, true);
    EXPECT_FALSE(g->elements[1]->hasAnyFlag(VElement::TAGSTP | VElement::TAGEND));
}

TEST_F(TagTest, ContourOfAnAlreadyTaggedElementTagsItsNeighbours)
{
    g->addLine(0, 0, 10, 0, layer, false);
    g->addLine(10, 0, 10, 10, layer, false);
    g->addLine(20, 20, 30, 20, layer, false);
    g->elements[0]->setFlags(VElement::TAGGED);
    g->tagContour(g->elements[0], true, false);
    EXPECT_TRUE(g->elements[1]->hasFlags(VElement::TAGGED));
    EXPECT_FALSE(g->elements[2]->hasFlags(VElement::TAGGED));
    VGraphic other;
    // A null element and an element from another document are both ignored, so element 0 stays
    // tagged.
    g->tagContour(nullptr, false, false);
    other.tagContour(g->elements[0], false, false);
    EXPECT_TRUE(g->elements[0]->hasFlags(VElement::TAGGED)) << "another document's element";
}

} // namespace
