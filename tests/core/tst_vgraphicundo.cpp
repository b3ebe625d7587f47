#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Deletes the element the way an edit does: hidden, marked and stamped with the running step.
void deleteInStep(VGraphic &g, VElement *element)
{
    element->clearFlags(VElement::VISIBLE);
    element->setFlags(VElement::DELETED);
    element->deletedStep = g.nextUndoStep;
}

bool shown(const VElement *element)
{
    return element->hasFlags(VElement::VISIBLE) && !element->hasAnyFlag(VElement::DELETED);
}

bool hiddenAsDeleted(const VElement *element)
{
    return !element->hasAnyFlag(VElement::VISIBLE) && element->hasFlags(VElement::DELETED);
}

} // namespace

TEST(VGraphicUndo, FreshDocumentHasNothingToUndoOrRedo)
{
    VGraphic g;
    QSignalSpy changed(&g, &VGraphic::graphicChanged);
    g.undo();
    g.redo();
    EXPECT_EQ(g.undoStep, 0);
    EXPECT_EQ(g.redoStep, 0);
    EXPECT_EQ(g.nextUndoStep, 1);
    EXPECT_EQ(changed.count(), 0);
}

TEST(VGraphicUndo, UndoAndRedoOneCreation)
{
    VGraphic g;
    g.addLine(0, 0, 10, 0, 0, true);
    g.startUndoStep();
    VElement *line = g.elements.first();
    EXPECT_EQ(line->createdStep, 1);
    EXPECT_EQ(g.undoStep, 1);
    EXPECT_EQ(g.nextUndoStep, 2);
    EXPECT_EQ(g.undoRegister[1], 'u');

    line->setFlags(VElement::TAGGED);
    g.highlighted = line;
    QSignalSpy changed(&g, &VGraphic::graphicChanged);
    g.undo();
    EXPECT_TRUE(hiddenAsDeleted(line));
    EXPECT_FALSE(line->hasAnyFlag(VElement::TAGGED));
    EXPECT_EQ(g.highlighted, nullptr);
    EXPECT_EQ(g.undoRegister[1], 'r');
    EXPECT_EQ(g.redoStep, 1);
    EXPECT_EQ(g.undoStep, 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(g.emitGraphicChanged);

    g.redo();
    EXPECT_TRUE(shown(line));
    EXPECT_EQ(g.undoRegister[1], 'u');
    EXPECT_EQ(g.undoStep, 1);
    EXPECT_EQ(g.redoStep, 0);
    EXPECT_EQ(changed.count(), 2);
}

TEST(VGraphicUndo, StepByStepOverCreationDeletionAndEdit)
{
    VGraphic g;
    // Step 1: a line. Step 2: a circle. Step 3: the line is replaced by a longer one.
    g.addLine(0, 0, 10, 0, 0, true);
    g.startUndoStep();
    g.addCircle(5, 5, 1, 0, 0, false, 0, true);
    g.startUndoStep();
    VElement *line = g.elements.at(0);
    VElement *circle = g.elements.at(1);
    deleteInStep(g, line);
    g.addLine(0, 0, 20, 0, 0, true);
    g.startUndoStep();
    VElement *longer = g.elements.at(2);
    // Step 4: the circle is deleted.
    deleteInStep(g, circle);
    g.startUndoStep();

    struct State
    {
        const char *after;
        bool line, circle, longer;
    };
    auto check = [&](const State &s) {
        EXPECT_EQ(shown(line), s.line) << s.after;
        EXPECT_EQ(shown(circle), s.circle) << s.after;
        EXPECT_EQ(shown(longer), s.longer) << s.after;
    };
    check({ "all steps", false, false, true });
    g.undo();
    check({ "undo 4", false, true, true });
    g.undo();
    check({ "undo 3", true, true, false });
    g.undo();
    check({ "undo 2", true, false, false });
    g.undo();
    check({ "undo 1", false, false, false });
    EXPECT_FALSE(g.canUndo());
    g.undo();
    check({ "nothing left to undo", false, false, false });
    g.redo();
    check({ "redo 1", true, false, false });
    g.redo();
    check({ "redo 2", true, true, false });
    g.redo();
    check({ "redo 3", false, true, true });
    g.redo();
    check({ "redo 4", false, false, true });
    EXPECT_FALSE(g.canRedo());
    EXPECT_EQ(g.undoStep, 4);
    g.undo();
    check({ "undo 4 again", false, true, true });
}

TEST(VGraphicUndo, NewChangeAfterUndoDropsTheUndoneBranch)
{
    VGraphic g;
    g.addLine(0, 0, 10, 0, 0, true);
    g.startUndoStep();
    VElement *first = g.elements.at(0);
    g.undo();
    ASSERT_TRUE(g.canRedo());

    g.addPoint(3, 3, 0, true);
    g.startUndoStep();
    VElement *point = g.elements.at(1);
    EXPECT_FALSE(g.canRedo());
    EXPECT_EQ(g.undoRegister[1], '0');
    g.redo();
    EXPECT_TRUE(hiddenAsDeleted(first));
    EXPECT_TRUE(shown(point));

    // Undo goes back through the new history only.
    g.undo();
    EXPECT_TRUE(hiddenAsDeleted(point));
    EXPECT_TRUE(hiddenAsDeleted(first));
    EXPECT_FALSE(g.canUndo());
}

TEST(VGraphicUndo, CompactionForgetsTheOldestFiftySteps)
{
    VGraphic g;
    for (int step = 1; step <= 249; ++step) {
        g.addPoint(step, 0, 0, true);
        g.startUndoStep();
    }
    EXPECT_EQ(g.nextUndoStep, 200);
    EXPECT_EQ(g.undoStep, 199);
    EXPECT_EQ(g.undoRegister[199], 'u');
    EXPECT_EQ(g.undoRegister[200], '0');
    EXPECT_EQ(g.elements.at(49)->createdStep, 0);
    EXPECT_EQ(g.elements.at(50)->createdStep, 1);
    EXPECT_EQ(g.elements.at(248)->createdStep, 199);

    int undone = 0;
    while (g.canUndo() && undone < 1000) {
        g.undo();
        ++undone;
    }
    EXPECT_EQ(undone, 199);
    for (int i = 0; i < 249; ++i)
        ASSERT_EQ(shown(g.elements.at(i)), i < 50) << "element of step " << i + 1;

    // Redo runs upward through all of them again.
    int redone = 0;
    while (g.canRedo() && redone < 1000) {
        g.redo();
        ++redone;
    }
    EXPECT_EQ(redone, 199);
    for (const VElement *e : g.elements)
        ASSERT_TRUE(shown(e));

    // Further steps keep numbering from the compacted counter.
    g.addPoint(0, 1, 0, true);
    g.startUndoStep();
    EXPECT_EQ(g.elements.last()->createdStep, 200);
    EXPECT_EQ(g.undoStep, 200);
}

TEST(VGraphicUndo, DeadElementsStayDead)
{
    VGraphic g;
    const int doomed = g.addLayer(QStringLiteral("doomed"));
    g.addLine(0, 0, 1, 0, doomed, true);
    g.startUndoStep();
    VElement *line = g.elements.first();
    deleteInStep(g, line);
    g.startUndoStep();
    g.removeLayer(doomed, true);

    g.undo(); // would bring back the deleted line
    EXPECT_FALSE(line->hasAnyFlag(VElement::VISIBLE | VElement::ACTIVE));
    g.undo();
    g.redo();
    EXPECT_FALSE(line->hasAnyFlag(VElement::VISIBLE | VElement::ACTIVE));
    EXPECT_EQ(g.countElements(), 0);
}

TEST(VGraphicUndo, RestoredElementOfARemovedLayerGoesToDefault)
{
    VGraphic g;
    const int gone = g.addLayer(QStringLiteral("gone"));
    g.addLine(0, 0, 1, 0, gone, true);
    g.startUndoStep();
    VElement *line = g.elements.first();
    deleteInStep(g, line);
    g.startUndoStep();
    ASSERT_TRUE(g.removeLayer(gone, false));

    g.undo();
    EXPECT_TRUE(shown(line));
    EXPECT_EQ(line->layer, g.getLayerNumber(QStringLiteral("default")));
    EXPECT_NE(line->layer, 0);
}

TEST(VGraphicUndo, ElementMadeAndDeletedWithinOneStepNeverShows)
{
    VGraphic g;
    g.addLine(0, 0, 1, 0, 0, true);
    VElement *scratch = g.elements.first();
    deleteInStep(g, scratch);
    g.addLine(0, 0, 2, 0, 0, true);
    g.startUndoStep();
    g.undo();
    EXPECT_TRUE(hiddenAsDeleted(scratch));
    g.redo();
    EXPECT_TRUE(hiddenAsDeleted(scratch));
    EXPECT_TRUE(shown(g.elements.at(1)));
}
