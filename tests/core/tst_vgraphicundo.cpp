#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"
#include "editsupport.h"

#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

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
    g.removeLayer(doomed, true);

    g.undo(); // would hide the line, then bring it back by redo
    g.redo();
    EXPECT_FALSE(line->hasAnyFlag(VElement::VISIBLE | VElement::ACTIVE));
    EXPECT_EQ(g.countElements(), 0);
}

// A line deleted before its layer goes is no element of the layer: the undo that brings
// it back still can, onto the fallback layer.
TEST(VGraphicUndo, DeletedElementOutlivesItsLayer)
{
    VGraphic g;
    const int doomed = g.addLayer(QStringLiteral("doomed"));
    g.addLine(0, 0, 1, 0, doomed, true);
    g.startUndoStep();
    VElement *line = g.elements.first();
    deleteInStep(g, line);
    g.startUndoStep();
    g.removeLayer(doomed, true);

    g.undo();
    EXPECT_TRUE(shown(line));
    EXPECT_EQ(g.getLayerName(line->layer), "default");
    g.undo();
    EXPECT_TRUE(hiddenAsDeleted(line));
    g.redo();
    g.redo();
    EXPECT_TRUE(hiddenAsDeleted(line));
    EXPECT_EQ(g.countElements(), 1);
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

namespace {

struct GroupCase
{
    const char *name;
    void (*addGroup)(VGraphic &g); // stamps every element it adds
    int count;
};

const GroupCase groupCases[] = {
    { "two elements in one step",
      [](VGraphic &g) {
          g.addLine(0, 0, 10, 0, 0, true);
          g.addCircle(5, 5, 2, 0, 0, false, 0, true);
      },
      2 },
    { "rectangle of four lines", [](VGraphic &g) { g.addRectLines(0, 0, 10, 5, 0, true); }, 4 },
};

} // namespace

TEST(VGraphicUndo, ElementsStampedInOneStepGoAndComeBackTogether)
{
    for (const GroupCase &c : groupCases) {
        VGraphic g;
        g.addPoint(-1, -1, 0, true);
        g.startUndoStep();
        c.addGroup(g);
        g.startUndoStep();
        g.addPoint(20, 20, 0, true);
        g.startUndoStep();
        ASSERT_EQ(g.elements.size(), 2 + c.count) << c.name;
        VElement *before = g.elements.first();
        VElement *after = g.elements.last();
        const QList<VElement *> group = g.elements.mid(1, c.count);
        for (const VElement *e : group)
            EXPECT_EQ(e->createdStep, 2) << c.name;

        g.undo();
        EXPECT_TRUE(hiddenAsDeleted(after)) << c.name;
        for (const VElement *e : group)
            EXPECT_TRUE(shown(e)) << c.name << ": undoing the later step";
        g.undo();
        for (const VElement *e : group)
            EXPECT_TRUE(hiddenAsDeleted(e)) << c.name << ": one undo takes the whole group";
        EXPECT_TRUE(shown(before)) << c.name;
        EXPECT_EQ(g.countElements(), 1 + c.count + 1) << c.name; // hidden, not dead

        g.redo();
        for (const VElement *e : group)
            EXPECT_TRUE(shown(e)) << c.name << ": one redo brings the whole group";
        EXPECT_TRUE(hiddenAsDeleted(after)) << c.name;
        EXPECT_EQ(g.redoStep, 3) << c.name;
    }
}

TEST(VGraphicUndo, CompactionShiftsTheRegisterDownByFifty)
{
    VGraphic g;
    // A period of three tells every entry from the one fifty places away.
    const char pattern[] = { 'u', 'r', '0' };
    for (int s = 0; s < VGraphic::UndoRegisterSize; ++s)
        g.undoRegister[s] = pattern[s % 3];
    char before[VGraphic::UndoRegisterSize];
    std::copy(std::begin(g.undoRegister), std::end(g.undoRegister), before);

    g.compactUndo();
    EXPECT_EQ(g.undoRegister[0], before[0]);
    for (int s = 1; s <= 200; ++s)
        ASSERT_EQ(g.undoRegister[s], before[s + 50]) << "entry " << s;
    for (int s = 201; s <= 249; ++s)
        ASSERT_EQ(g.undoRegister[s], '0') << "entry " << s;
    for (int s = 250; s < VGraphic::UndoRegisterSize; ++s)
        ASSERT_EQ(g.undoRegister[s], before[s]) << "entry " << s << " is left alone";
}

namespace {

struct CompactCase
{
    const char *name;
    int before;
    int stepAfter; // undoStep, redoStep and element steps
    int nextAfter; // nextUndoStep
};

const CompactCase compactCases[] = {
    { "no step", 0, 0, 1 },
    { "first step", 1, 0, 1 },
    { "last forgotten step", 50, 0, 1 },
    { "first kept step", 51, 1, 1 },
    { "middle step", 120, 70, 70 },
    { "highest step", 249, 199, 199 },
    { "step limit", 250, 200, 200 },
};

} // namespace

TEST(VGraphicUndo, CompactionRenumbersOrForgetsSteps)
{
    for (const CompactCase &c : compactCases) {
        VGraphic g;
        g.addPoint(0, 0, 0, false);
        g.addPoint(1, 0, 0, false);
        VElement *created = g.elements.at(0);
        VElement *deleted = g.elements.at(1);
        created->createdStep = quint8(c.before);
        deleted->deletedStep = quint8(c.before);
        g.undoStep = quint8(c.before);
        g.redoStep = quint8(c.before);
        g.nextUndoStep = quint8(c.before);

        g.compactUndo();
        EXPECT_EQ(g.undoStep, c.stepAfter) << c.name;
        EXPECT_EQ(g.redoStep, c.stepAfter) << c.name;
        EXPECT_EQ(g.nextUndoStep, c.nextAfter) << c.name;
        EXPECT_EQ(created->createdStep, c.stepAfter) << c.name;
        EXPECT_EQ(created->deletedStep, 0) << c.name;
        EXPECT_EQ(deleted->createdStep, 0) << c.name;
        EXPECT_EQ(deleted->deletedStep, c.stepAfter) << c.name;
    }
}

namespace {

struct RedoLayerCase
{
    const char *name;
    bool defaultExists;
};

const RedoLayerCase redoLayerCases[] = {
    { "default layer exists", true },
    { "default layer is made", false },
};

} // namespace

TEST(VGraphicUndo, RedoneElementOfARemovedLayerGoesToDefault)
{
    for (const RedoLayerCase &c : redoLayerCases) {
        VGraphic g;
        const int defaultNumber = c.defaultExists ? g.addLayer(QStringLiteral("default")) : 0;
        const int keep = g.addLayer(QStringLiteral("keep"));
        const int gone = g.addLayer(QStringLiteral("gone"));
        g.addLine(0, 0, 1, 0, gone, true);
        g.addPoint(5, 5, keep, true);
        g.startUndoStep();
        VElement *line = g.elements.at(0);
        VElement *point = g.elements.at(1);
        g.undo();
        ASSERT_TRUE(g.removeLayer(gone, false)) << c.name;

        g.redo();
        EXPECT_TRUE(shown(line)) << c.name;
        EXPECT_TRUE(shown(point)) << c.name;
        EXPECT_EQ(g.getLayerName(line->layer), "default") << c.name;
        EXPECT_EQ(point->layer, keep) << c.name;
        EXPECT_EQ(g.countLayers(), 2) << c.name;
        if (c.defaultExists) {
            EXPECT_EQ(line->layer, defaultNumber) << c.name;
        }
    }
}

namespace {

struct RedoSearchCase
{
    const char *name;
    const char *marks; // register entries from step 1 on
    int redoStep;
    const char *marksAfter;
    int undoStepAfter;
    int redoStepAfter;
};

const RedoSearchCase redoSearchCases[] = {
    { "next step above", "rr", 1, "ur", 1, 2 },
    { "above, over a gap", "r0r", 1, "u0r", 1, 3 },
    { "above before below", "rurr", 3, "ruur", 3, 4 },
    { "below when nothing is above", "0ruur", 5, "0ruuu", 5, 2 },
    { "below, over gaps", "r0u0r", 5, "r0u0u", 5, 1 },
    { "nothing left", "uur", 3, "uuu", 3, 0 },
};

} // namespace

TEST(VGraphicUndo, RedoFindsTheNextStepToRedo)
{
    for (const RedoSearchCase &c : redoSearchCases) {
        VGraphic g;
        const int steps = int(strlen(c.marks));
        // One point per marked step, shown when done, hidden when undone.
        QMap<int, VElement *> byStep;
        for (int s = 1; s <= steps; ++s) {
            const char mark = c.marks[s - 1];
            g.undoRegister[s] = mark;
            if (mark == '0')
                continue;
            g.addPoint(s, 0, 0, false);
            VElement *point = g.elements.last();
            point->createdStep = quint8(s);
            if (mark == 'r') {
                point->clearFlags(VElement::VISIBLE);
                point->setFlags(VElement::DELETED);
            } else {
                g.undoStep = quint8(s);
            }
            byStep.insert(s, point);
        }
        g.nextUndoStep = quint8(steps + 1);
        g.redoStep = quint8(c.redoStep);

        g.redo();
        EXPECT_EQ(std::string(g.undoRegister + 1, size_t(steps)), c.marksAfter) << c.name;
        EXPECT_EQ(g.undoStep, c.undoStepAfter) << c.name;
        EXPECT_EQ(g.redoStep, c.redoStepAfter) << c.name;
        EXPECT_TRUE(shown(byStep.value(c.redoStep))) << c.name;
        if (c.redoStepAfter == 0)
            continue;
        // The step found is the one the next redo brings back.
        ASSERT_TRUE(hiddenAsDeleted(byStep.value(c.redoStepAfter))) << c.name;
        g.redo();
        EXPECT_TRUE(shown(byStep.value(c.redoStepAfter))) << c.name;
        EXPECT_EQ(g.undoRegister[c.redoStepAfter], 'u') << c.name;
    }
}

// A model of undo and redo: a linear history of steps, each the elements it made and the
// elements it deleted. Random adds, deletes, layer hides, undos and redos, checked after every
// operation: an element is shown exactly when it exists and its layer is shown. After a
// compaction an element that neither exists nor comes back with a remaining step has left the
// list.
TEST(VGraphicUndo, RandomHistoryFollowsTheModel)
{
    struct Step
    {
        int number;
        QList<VElement *> made, deleted;
    };
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const auto chance = [&](int percent) { return int(random() % 100) < percent; };
        VGraphic g;
        int layers[3];
        for (int i = 0; i < 3; ++i)
            layers[i] = g.addLayer(QStringLiteral("L%1").arg(i));
        QMap<VElement *, bool> exists;
        QList<Step> done, undone;

        for (int op = 0; op < 1500; ++op) {
            const int before = g.nextUndoStep;
            const int kind = int(random() % 6);
            if (kind == 0) { // draw a few elements on a shown layer
                const int layer = layers[random() % 3];
                if (!g.isLayerVisible(layer))
                    continue;
                Step step { g.nextUndoStep, {}, {} };
                for (int n = 1 + int(random() % 3); n > 0; --n) {
                    const double x = 5000.0 + double(random() % 20000);
                    g.addLine(x, x, x + 10, x, layer, true);
                    step.made.append(g.elements.last());
                    exists[g.elements.last()] = true;
                }
                g.startUndoStep();
                done.append(step);
                undone.clear();
            } else if (kind == 1) { // delete some of what exists
                Step step { g.nextUndoStep, {}, {} };
                for (auto it = exists.begin(); it != exists.end(); ++it) {
                    if (it.value() && chance(20)) {
                        deleteInStep(g, it.key());
                        step.deleted.append(it.key());
                        it.value() = false;
                    }
                }
                if (step.deleted.isEmpty())
                    continue;
                g.startUndoStep();
                done.append(step);
                undone.clear();
            } else if (kind == 2) { // hide or show a layer
                g.switchLayer(QStringLiteral("L%1").arg(random() % 3));
            } else if (kind <= 4) {
                ASSERT_EQ(g.canUndo(), !done.isEmpty());
                g.undo();
                if (!done.isEmpty()) {
                    const Step step = done.takeLast();
                    for (VElement *e : step.made)
                        exists[e] = false;
                    for (VElement *e : step.deleted)
                        exists[e] = true;
                    undone.append(step);
                }
            } else {
                ASSERT_EQ(g.canRedo(), !undone.isEmpty());
                g.redo();
                if (!undone.isEmpty()) {
                    const Step step = undone.takeLast();
                    for (VElement *e : step.made)
                        exists[e] = true;
                    for (VElement *e : step.deleted)
                        exists[e] = false;
                    done.append(step);
                }
            }
            // Compaction forgets the oldest steps: what they did stays for good.
            if (g.nextUndoStep < before) {
                const auto forgotten
                    = [](const Step &s) { return s.number <= VGraphic::UndoCompactBy; };
                done.removeIf(forgotten);
                undone.removeIf(forgotten);
                for (Step &s : done)
                    s.number -= VGraphic::UndoCompactBy;
                for (Step &s : undone)
                    s.number -= VGraphic::UndoCompactBy;
                QSet<VElement *> comesBack;
                for (const Step &s : std::as_const(done))
                    comesBack.unite(QSet<VElement *>(s.deleted.begin(), s.deleted.end()));
                for (const Step &s : std::as_const(undone))
                    comesBack.unite(QSet<VElement *>(s.made.begin(), s.made.end()));
                const QSet<VElement *> listed(g.elements.begin(), g.elements.end());
                for (auto it = exists.begin(); it != exists.end();) {
                    const bool kept = it.value() || comesBack.contains(it.key());
                    ASSERT_EQ(listed.contains(it.key()), kept) << "operation " << op;
                    it = kept ? std::next(it) : exists.erase(it);
                }
            }
            for (auto it = exists.cbegin(); it != exists.cend(); ++it) {
                const VElement *e = it.key();
                ASSERT_EQ(e->hasAnyFlag(VElement::DELETED), !it.value()) << "operation " << op;
                ASSERT_EQ(e->hasAnyFlag(VElement::VISIBLE),
                          it.value() && g.isLayerVisible(e->layer))
                    << "operation " << op;
            }
        }
    }
}

// Undoing a deletion on a hidden layer brings the element back hidden, so that neither the
// view nor a CAM copy takes it; showing the layer shows it.
TEST(VGraphicUndo, ReturningElementFollowsItsLayersVisibility)
{
    VGraphic g;
    const int layer = g.addLayer(QStringLiteral("hidden"));
    g.addLine(25000, 0, 26000, 0, layer, true);
    g.startUndoStep();
    VElement *line = g.elements.first();
    deleteInStep(g, line);
    g.startUndoStep();
    g.switchLayer(QStringLiteral("hidden"));
    ASSERT_FALSE(g.isLayerVisible(layer));

    g.undo(); // the deletion
    EXPECT_FALSE(line->hasAnyFlag(VElement::DELETED));
    EXPECT_FALSE(line->hasAnyFlag(VElement::VISIBLE));
    g.undo(); // the creation
    g.redo();
    EXPECT_FALSE(line->hasAnyFlag(VElement::DELETED));
    EXPECT_FALSE(line->hasAnyFlag(VElement::VISIBLE));
    g.switchLayer(QStringLiteral("hidden"));
    EXPECT_TRUE(shown(line));
}

// Lines moved again and again, some points killed with their layer and an undone step that a
// new one replaced: each compaction frees what no remaining step can bring back, the list
// holds the live lines and the copies of the steps that still undo, nothing points at a freed
// element, and every remaining step undoes and redoes.
TEST(VGraphicUndo, CompactionFreesWhatNoStepBringsBack)
{
    VGraphic g;
    VQuietChanges quiet(&g);
    const int layer = g.addLayer(QStringLiteral("parts"));
    const int doomed = g.addLayer(QStringLiteral("doomed"));
    constexpr int lines = 1000;
    constexpr int moves = 300;
    for (int i = 0; i < lines; ++i)
        g.addLine(20000 + i * 0.5, 10000, 20000 + i * 0.5, 10010, layer, false);
    for (int i = 0; i < 5; ++i)
        g.addPoint(i, 0, doomed, false);
    g.removeLayer(doomed, true);
    // A point made and undone, its step then dropped by the first move.
    g.addPoint(-5, -5, layer, true);
    g.startUndoStep();
    g.undo();

    qsizetype longest = 0;
    bool pointed = false;
    for (int m = 1; m <= moves; ++m) {
        g.tagAll(false);
        // Before the move that closes the last step below the limit, the highlight and the
        // snap filter on a deleted line of a step that the compaction forgets.
        if (g.nextUndoStep == VGraphic::UndoStepLimit - 1 && !pointed) {
            for (VElement *e : std::as_const(g.elements)) {
                if (e->hasFlags(VElement::DELETED) && e->deletedStep == 2) {
                    g.highlighted = g.lastHighlighted = g.snapFilterElement = e;
                    pointed = true;
                    break;
                }
            }
            ASSERT_TRUE(pointed);
        }
        EditSupport::fillPreview(g, 0, 0);
        g.editMove(0, 0, 0, 0, 1, false, false);
        longest = std::max(longest, g.elements.size());
        if (pointed && g.highlighted) {
            ADD_FAILURE() << "the highlight points at a freed element after move " << m;
            g.highlighted = g.lastHighlighted = g.snapFilterElement = nullptr;
        }
    }
    ASSERT_TRUE(pointed);
    EXPECT_EQ(g.lastHighlighted, nullptr);
    EXPECT_EQ(g.snapFilterElement, nullptr);
    const int undoable = int(std::count(std::begin(g.undoRegister), std::end(g.undoRegister), 'u'));
    EXPECT_GE(undoable, VGraphic::UndoStepLimit - VGraphic::UndoCompactBy - 1);
    EXPECT_EQ(g.elements.size(), lines * (1 + undoable));
    EXPECT_LE(longest, lines * VGraphic::UndoStepLimit);

    const auto expectLinesAt = [&](double y, const char *when) {
        int count = 0;
        for (const VElement *e : std::as_const(g.elements)) {
            if (!shown(e))
                continue;
            ++count;
            ASSERT_EQ(e->y1, float(y)) << when;
        }
        EXPECT_EQ(count, lines) << when;
    };
    expectLinesAt(10000 + moves, "after the moves");
    int undone = 0;
    for (; g.canUndo(); ++undone)
        g.undo();
    EXPECT_EQ(undone, undoable);
    expectLinesAt(10000 + moves - undoable, "all remaining steps undone");
    while (g.canRedo())
        g.redo();
    expectLinesAt(10000 + moves, "all redone");
}

namespace {

// The live elements in list order: the very records, their flags and their numbers. Undo and
// redo bring back the same records, so a kept state must come back exactly.
QStringList liveState(const VGraphic &g)
{
    QStringList out;
    for (const VElement *e : g.elements) {
        if (!e->hasFlags(VElement::ACTIVE) || e->hasAnyFlag(VElement::DELETED))
            continue;
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(quintptr(e), 0, 16)
                   .arg(e->flags & ~quint32(VElement::TAGGED), 0, 16)
                   .arg(e->layer)
                   .arg(double(e->x1), 0, 'g', 9)
                   .arg(double(e->y1), 0, 'g', 9)
                   .arg(double(e->x2), 0, 'g', 9)
                   .arg(double(e->y2), 0, 'g', 9);
    }
    return out;
}

qint64 hiddenRecords(const VGraphic &g)
{
    return std::count_if(g.elements.cbegin(), g.elements.cend(), [](const VElement *e) {
        return e->hasFlags(VElement::ACTIVE | VElement::DELETED);
    });
}

// The edits of a bounded-history case, one per step.
enum class BoundEdits { MoveAll, Mixed };

struct BoundCase
{
    const char *name;
    double base;
    int lines;
    qint64 limit;
    BoundEdits edits;
    int keptAtLeast; // steps that must still undo at the end
    int keptAtMost;
};

} // namespace

// Whole-drawing moves and a mix of edits under a small bound on the records the history holds:
// the oldest steps are forgotten and their hidden copies freed, the history never holds more
// than the bound, and every step kept undoes and redoes to exactly the state it left. A step
// larger than the bound on its own still undoes.
TEST(VGraphicUndo, BoundedHistoryForgetsTheOldestStepsAndKeepsTheRestExact)
{
    const BoundCase cases[] = {
        { "MovesNearTheOrigin", 0, 40, 300, BoundEdits::MoveAll, 5, 7 },
        { "Moves25mOut", 25000, 40, 300, BoundEdits::MoveAll, 5, 7 },
        { "MixedEdits25mOut", 25000, 40, 300, BoundEdits::Mixed, 6, 30 },
        { "MixedEditsNearTheOrigin", -3.5, 40, 300, BoundEdits::Mixed, 6, 30 },
        { "OneStepAboveTheBound", 25000, 40, 30, BoundEdits::MoveAll, 1, 1 },
    };
    constexpr int steps = 40;
    for (const BoundCase &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        VQuietChanges quiet(&g);
        g.undoRecordLimit = c.limit;
        const int other = g.addLayer(QStringLiteral("other"));
        for (int i = 0; i < c.lines; ++i)
            g.addLine(c.base + i, c.base, c.base + i, c.base + 10, 0, false);
        // states[k]: the drawing after step k of the history that stands.
        QList<QStringList> states { liveState(g) };
        const auto tagFirst = [&g](int count) {
            for (VElement *e : std::as_const(g.elements)) {
                if (shown(e) && count-- > 0)
                    e->setFlags(VElement::TAGGED);
            }
        };
        for (int k = 1; k <= steps; ++k) {
            const int kind = c.edits == BoundEdits::MoveAll ? 0 : k % 5;
            if (kind == 0) {
                g.tagAll(false);
                EditSupport::fillPreview(g, 0, 0);
                g.editMove(0, 0, 0, 0.25, -1.5, false, false);
            } else if (kind == 1 || kind == 3) {
                // Some lines: deleted, or moved to the other layer.
                tagFirst(3 + k % 4);
                if (kind == 1)
                    g.editDelete(false);
                else
                    g.editLayer(g.getLayerName(other), false);
            } else if (kind == 2) {
                g.addLine(c.base - k, c.base - k, c.base + k, c.base - k, 0, true);
                g.startUndoStep();
            } else {
                // Two undone steps that a new edit then replaces: what they made is lost.
                g.undo();
                g.undo();
                states.resize(states.size() - 2);
                tagFirst(2);
                EditSupport::fillPreview(g, 0, 0);
                g.editMove(2, 0, 0, -0.5, 0.75, false, false);
            }
            states << liveState(g);
            ASSERT_LE(hiddenRecords(g), std::max<qint64>(c.limit, c.lines)) << "step " << k;
            ASSERT_EQ(g.undoRecords(), hiddenRecords(g)) << "step " << k;
        }
        int kept = 0;
        for (; g.canUndo(); ++kept) {
            g.undo();
            ASSERT_EQ(liveState(g), states.at(states.size() - 2 - kept)) << "undo " << kept + 1;
            ASSERT_EQ(g.undoRecords(), hiddenRecords(g)) << "undo " << kept + 1;
        }
        // The newest steps are the ones kept: the start of the history is gone.
        EXPECT_GE(kept, c.keptAtLeast);
        EXPECT_LE(kept, c.keptAtMost);
        ASSERT_LT(kept, states.size() - 1);
        for (int r = kept - 1; r >= 0; --r) {
            ASSERT_TRUE(g.canRedo());
            g.redo();
            ASSERT_EQ(liveState(g), states.at(states.size() - 1 - r)) << "redo to " << r;
            ASSERT_EQ(g.undoRecords(), hiddenRecords(g)) << "redo to " << r;
        }
        EXPECT_FALSE(g.canRedo());
        EXPECT_EQ(liveState(g), states.last());
    }
}
