#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

TEST(VGraphicLayers, NumbersStartAtOneAndReuseTheLowestFree)
{
    VGraphic g;
    QSignalSpy updates(&g, &VGraphic::updateLayers);
    EXPECT_EQ(g.addLayer(QStringLiteral("A")), 1);
    EXPECT_EQ(g.addLayer(QStringLiteral("B")), 2);
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(g.addLayer(QStringLiteral("A")), 1); // known name: nothing changes
    EXPECT_EQ(updates.count(), 2);
    EXPECT_EQ(g.addLayer(QStringLiteral("a")), 3); // names are case-sensitive
    EXPECT_EQ(g.addLayer(QString()), 0);
    EXPECT_EQ(g.addLayer(QStringLiteral("")), 0);
    EXPECT_EQ(g.countLayers(), 3);

    EXPECT_TRUE(g.removeLayer(1, false));
    EXPECT_EQ(g.addLayer(QStringLiteral("C")), 1);
    EXPECT_EQ(g.layers.last()->name, "C");
    EXPECT_TRUE(g.layers.last()->hasFlags(VLayer::VISIBLE | VLayer::USED));

    g.emitUpdateLayers = false;
    g.addLayer(QStringLiteral("quiet"));
    EXPECT_EQ(updates.count(), 5); // four additions and the removal
}

TEST(VGraphicLayers, FindingLayers)
{
    VGraphic g;
    g.addLayer(QStringLiteral("first"));
    g.addLayer(QStringLiteral("second"));
    g.addLayer(QStringLiteral("unused"));
    g.layers.last()->clearFlags(VLayer::USED);

    EXPECT_EQ(g.getLayerNumber(QStringLiteral("second")), 2);
    EXPECT_EQ(g.getLayerNumber(QStringLiteral("Second")), 0);
    EXPECT_EQ(g.getLayerNumber(QStringLiteral("unused")), 0); // only used layers count
    EXPECT_EQ(g.getLayerName(1), "first");
    EXPECT_TRUE(g.getLayerName(3).isNull());
    EXPECT_EQ(g.getLayerIndex(2), 1);
    EXPECT_EQ(g.getLayerIndex(9), -1);
    EXPECT_EQ(g.getLayerAt(0)->name, "first");
    EXPECT_EQ(g.getLayerAt(3), nullptr);
    EXPECT_EQ(g.getLayerAt(-1), nullptr);
    EXPECT_EQ(g.countLayers(), 2);
    // The free number search looks at every layer, used or not.
    EXPECT_EQ(g.addLayer(QStringLiteral("fourth")), 4);

    EXPECT_TRUE(g.isLayerVisible(1));
    g.layers.first()->clearFlags(VLayer::VISIBLE);
    EXPECT_FALSE(g.isLayerVisible(1));
    EXPECT_FALSE(g.isLayerVisible(3));
}

TEST(VGraphicLayers, CurrentLayer)
{
    VGraphic g;
    EXPECT_EQ(g.getCurrentLayer(5), 5);
    EXPECT_EQ(g.getCurrentLayer(0), 1); // makes "default"
    EXPECT_EQ(g.getLayerName(1), "default");
    g.addLayer(QStringLiteral("pen"));
    g.selectLayer(QStringLiteral("pen"));
    EXPECT_EQ(g.currentLayer, 2);
    EXPECT_EQ(g.getCurrentLayer(0), 2);
    g.selectLayer(QStringLiteral("nowhere"));
    EXPECT_EQ(g.currentLayer, 0);

    // New elements never go to a layer that was removed.
    g.selectLayer(QStringLiteral("pen"));
    g.removeLayer(2, false);
    EXPECT_EQ(g.currentLayer, 0);
    g.addPoint(0, 0, 0, false);
    EXPECT_EQ(g.elements.last()->layer, 1);
}

TEST(VGraphicLayers, CountingElements)
{
    VGraphic g;
    const int a = g.addLayer(QStringLiteral("a"));
    const int b = g.addLayer(QStringLiteral("b"));
    g.addLine(0, 0, 1, 1, a, false);
    g.addPoint(0, 0, a, false);
    g.addRapidPoint(0, 0, a);
    g.addCircle(0, 0, 1, 0, 0, false, b, false);
    g.elements.last()->setFlags(VElement::DELETED); // deleted by undo: still alive
    EXPECT_EQ(g.countElements(), 3);
    EXPECT_EQ(g.countLayerElements(a), 3);
    // A layer holds what the user sees on it: the deleted circle is none of it.
    EXPECT_EQ(g.countLayerElements(QStringLiteral("b")), 0);
    EXPECT_EQ(g.countLayerElements(0), -1);
    EXPECT_EQ(g.countLayerElements(QStringLiteral("none")), -1);
    EXPECT_EQ(g.countLayerElements(9), 0);
}

TEST(VGraphicLayers, Renaming)
{
    VGraphic g;
    g.addLayer(QStringLiteral("old"));
    g.addPoint(0, 0, 1, false);
    QSignalSpy updates(&g, &VGraphic::updateLayers);
    EXPECT_TRUE(g.renameLayer(1, QStringLiteral("new")));
    EXPECT_EQ(g.getLayerName(1), "new");
    EXPECT_EQ(g.elements.first()->layer, 1);
    EXPECT_TRUE(g.renameLayer(QStringLiteral("new"), QStringLiteral("newer")));
    EXPECT_EQ(g.getLayerNumber(QStringLiteral("newer")), 1);
    EXPECT_FALSE(g.renameLayer(7, QStringLiteral("x")));
    EXPECT_FALSE(g.renameLayer(QStringLiteral("nothing"), QStringLiteral("x")));
    EXPECT_EQ(updates.count(), 4); // also when nothing matched
}

TEST(VGraphicLayers, RemovingWithAndWithoutElements)
{
    VGraphic g;
    const int keep = g.addLayer(QStringLiteral("keep"));
    const int kill = g.addLayer(QStringLiteral("kill"));
    g.addLine(0, 0, 1, 0, keep, false);
    g.addLine(0, 0, 2, 0, kill, false);
    VElement *victim = g.elements.last();
    g.highlighted = victim;

    EXPECT_TRUE(g.removeLayer(QStringLiteral("kill"), true));
    EXPECT_EQ(g.elements.size(), 2); // still in the list, but dead
    EXPECT_FALSE(victim->hasAnyFlag(VElement::VISIBLE | VElement::ACTIVE));
    EXPECT_EQ(g.highlighted, nullptr);
    EXPECT_EQ(g.countElements(), 1);

    EXPECT_TRUE(g.removeLayer(keep, false));
    EXPECT_TRUE(g.elements.first()->hasFlags(VElement::VISIBLE | VElement::ACTIVE));
    EXPECT_EQ(g.countLayers(), 0);
    EXPECT_FALSE(g.removeLayer(keep, false));
    EXPECT_FALSE(g.removeLayer(QStringLiteral("keep"), false));
}

TEST(VGraphicLayers, RemovingEmptyLayers)
{
    VGraphic g;
    const int empty1 = g.addLayer(QStringLiteral("empty1"));
    const int undone = g.addLayer(QStringLiteral("undone"));
    const int full = g.addLayer(QStringLiteral("full"));
    g.addLayer(QStringLiteral("empty2"));
    g.addPoint(0, 0, undone, true);
    g.startUndoStep();
    g.undo(); // the point is DELETED but still ACTIVE: the user sees none on its layer
    g.addPoint(0, 0, full, false);
    QSignalSpy updates(&g, &VGraphic::updateLayers);

    EXPECT_TRUE(g.removeEmptyLayers());
    EXPECT_EQ(updates.count(), 1);
    EXPECT_EQ(g.countLayers(), 1);
    EXPECT_EQ(g.getLayerIndex(empty1), -1);
    EXPECT_EQ(g.getLayerIndex(undone), -1);
    EXPECT_NE(g.getLayerIndex(full), -1);
    EXPECT_TRUE(g.emitUpdateLayers);
    EXPECT_FALSE(g.removeEmptyLayers());
}

// Many empty layers between used ones, as a DXF layer table gives them: the used layers keep
// their order and their parameter rows, the current layer is forgotten with its layer, and
// the rows freed at the end are empty.
TEST(VGraphicLayers, RemovingManyEmptyLayersKeepsRowsWithTheirLayers)
{
    VGraphic g;
    QList<int> used;
    for (int i = 0; i < 200; ++i) {
        const int number = g.addLayer(QStringLiteral("L%1").arg(i));
        g.setLayerParameter(g.getLayerIndex(number), QLatin1Char('d'), QString::number(i));
        if (i % 40 == 3) {
            g.addLine(25000, i, 26000, i, number, false);
            used.append(number);
        }
    }
    g.currentLayer = g.getLayerNumber(QStringLiteral("L100"));
    EXPECT_TRUE(g.removeEmptyLayers());
    ASSERT_EQ(g.countLayers(), used.size());
    for (int k = 0; k < used.size(); ++k) {
        EXPECT_EQ(g.getLayerIndex(used[k]), k);
        EXPECT_EQ(g.getLayerParameter(k, 0), QString::number(40 * k + 3));
    }
    EXPECT_EQ(g.getLayerParameter(int(used.size()), 0), "");
    EXPECT_EQ(g.getLayerParameter(199, 0), "");
    EXPECT_EQ(g.currentLayer, 0);
}

TEST(VGraphicLayers, SwitchingVisibility)
{
    VGraphic g;
    const int n = g.addLayer(QStringLiteral("n"));
    g.addLine(0, 0, 1, 0, n, false);
    g.addLine(0, 0, 2, 0, n, false);
    g.addLine(0, 0, 3, 0, n, false);
    VElement *plain = g.elements.at(0);
    VElement *odd = g.elements.at(1);
    VElement *deleted = g.elements.at(2);
    odd->clearFlags(VElement::VISIBLE); // hidden on its own, e.g. by an earlier switch
    deleted->clearFlags(VElement::VISIBLE);
    deleted->setFlags(VElement::DELETED);

    g.switchLayer(QStringLiteral("n"));
    EXPECT_FALSE(g.isLayerVisible(n));
    EXPECT_FALSE(plain->hasAnyFlag(VElement::VISIBLE));
    EXPECT_FALSE(odd->hasAnyFlag(VElement::VISIBLE)); // follows the layer, is not inverted
    g.switchLayer(QStringLiteral("n"));
    EXPECT_TRUE(g.isLayerVisible(n));
    EXPECT_TRUE(plain->hasFlags(VElement::VISIBLE));
    EXPECT_TRUE(odd->hasFlags(VElement::VISIBLE));
    EXPECT_FALSE(deleted->hasAnyFlag(VElement::VISIBLE)); // deleted ones stay hidden

    g.switchLayer(QStringLiteral("nothing"));
    EXPECT_TRUE(g.isLayerVisible(n));
}

TEST(VGraphicLayers, SortingMovesWholeLayersWithTheirParameterRows)
{
    VGraphic g;
    for (const char *name : { "delta", "alpha", "Charlie", "bravo" })
        g.addLayer(QString::fromLatin1(name));
    for (int row = 0; row < 4; ++row)
        g.setLayerParameter(row, QLatin1Char('d'), g.layers.at(row)->name);
    g.switchLayer(QStringLiteral("delta"));

    g.sortLayers();
    const char *order[] = { "Charlie", "alpha", "bravo", "delta" }; // byte order
    const int numbers[] = { 3, 2, 4, 1 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.layers.at(i)->name, QString::fromLatin1(order[i])) << i;
        EXPECT_EQ(g.layers.at(i)->number, numbers[i]) << i;
        EXPECT_EQ(g.getLayerParameter(i, 0), QString::fromLatin1(order[i])) << i;
    }
    EXPECT_FALSE(g.isLayerVisible(1)); // "delta" stays hidden
    EXPECT_TRUE(g.isLayerVisible(3));
}

TEST(VGraphicLayers, RemovingALayerMovesTheRowsBehindIt)
{
    VGraphic g;
    for (const char *name : { "a", "b", "c" })
        g.addLayer(QString::fromLatin1(name));
    for (int row = 0; row < 3; ++row)
        g.setLayerParameter(row, QLatin1Char('d'), g.layers.at(row)->name);
    g.setLayerParameter(255, QLatin1Char('d'), QStringLiteral("last"));

    ASSERT_TRUE(g.removeLayer(QStringLiteral("a"), false));
    EXPECT_EQ(g.getLayerParameter(g.getLayerIndex(2), 0), "b");
    EXPECT_EQ(g.getLayerParameter(g.getLayerIndex(3), 0), "c");
    EXPECT_EQ(g.getLayerParameter(254, 0), "last");
    EXPECT_EQ(g.getLayerParameter(255, 0), "");

    // A layer made in the freed place starts without parameters.
    g.addLayer(QStringLiteral("z"));
    EXPECT_EQ(g.getLayerParameter(g.getLayerIndex(1), 0), "");

    g.clearLayers();
    EXPECT_EQ(g.getLayerParameter(0, 0), "");
    EXPECT_EQ(g.layerParameterString, "d");
}

TEST(VGraphicLayers, AtMost255LayersAndTheRestGoesToDefault)
{
    VGraphic g;
    for (int i = 1; i <= 254; ++i)
        ASSERT_EQ(g.addLayer(QStringLiteral("L%1").arg(i)), i);
    // The last place is kept for "default".
    EXPECT_EQ(g.addLayer(QStringLiteral("one too many")), 255);
    EXPECT_EQ(g.getLayerName(255), "default");
    EXPECT_EQ(g.addLayer(QStringLiteral("another")), 255);
    EXPECT_EQ(g.countLayers(), 255);
    EXPECT_EQ(g.addLayer(QStringLiteral("L7")), 7);

    // With "default" renamed away the list does not grow: the new name fails clearly, the
    // user is told, and new elements go to the layer in the last place, not to the first.
    TestShell shell;
    g.renameLayer(255, QStringLiteral("last"));
    EXPECT_EQ(g.addLayer(QStringLiteral("more")), 0);
    ASSERT_EQ(shell.messages.size(), 1);
    EXPECT_TRUE(shell.messages.first().contains("\"more\""))
        << shell.messages.first().toStdString();
    EXPECT_TRUE(shell.messages.first().contains("\"last\""))
        << shell.messages.first().toStdString();
    EXPECT_EQ(g.layers.size(), 255);
    EXPECT_EQ(g.fallbackLayer(), 255);
    EXPECT_EQ(g.addPoint(0, 0, 0, false), 0);
    EXPECT_EQ(g.elements.first()->layer, 255);
    EXPECT_EQ(g.layers.size(), 255);
}

TEST(VGraphicLayers, Parameters)
{
    VGraphic g;
    g.setParameter(QLatin1Char('a'), QStringLiteral("1"));
    g.setParameter(QLatin1Char('a'), QStringLiteral("2"));
    EXPECT_EQ(g.parameterString, "aa");
    g.startNumber = QStringLiteral("$a");
    EXPECT_EQ(g.getStartNumber(), 1); // the first one is found

    g.clearParameters();
    EXPECT_TRUE(g.parameterString.isEmpty());
    EXPECT_EQ(g.getParameter(0), "");
    for (int i = 0; i < 64; ++i)
        g.setParameter(QChar(u'A' + i), QString::number(i));
    g.setParameter(QLatin1Char('!'), QStringLiteral("overflow"));
    EXPECT_EQ(g.parameterString.size(), 64);
    EXPECT_EQ(g.getParameter(63), "63");
    EXPECT_FALSE(g.parameterString.contains(QLatin1Char('!')));

    g.addLayer(QStringLiteral("x"));
    g.addLayer(QStringLiteral("y"));
    g.setLayerParameter(0, QLatin1Char('d'), QStringLiteral("-1"));
    g.setLayerParameter(1, QLatin1Char('f'), QStringLiteral("200"));
    g.setLayerParameter(1, QLatin1Char('d'), QStringLiteral("-2"));
    EXPECT_EQ(g.layerParameterString, "df");
    EXPECT_EQ(g.getLayerParameter(1, 0), "-2");
    EXPECT_EQ(g.getLayerParameter(1, 1), "200");
    g.setLayerParameter(300, QLatin1Char('x'), QStringLiteral("1"));
    g.setLayerParameter(-1, QLatin1Char('x'), QStringLiteral("1"));
    EXPECT_EQ(g.layerParameterString, "df");

    g.clearLayerParameters();
    EXPECT_TRUE(g.layerParameterString.isEmpty());
    EXPECT_EQ(g.getLayerParameter(0, 0), "");
    EXPECT_EQ(g.getLayerParameter(1, 1), "");
}

namespace {

struct SortCase
{
    const char *name;
    std::vector<const char *> names; // layer i + 1 gets names[i]
    std::vector<const char *> sorted;
    std::vector<int> numbers; // numbers in sorted order
};

const SortCase sortCases[] = {
    { "prefix first", { "AB", "A" }, { "A", "AB" }, { 2, 1 } },
    { "equal names keep their order", { "X", "X" }, { "X", "X" }, { 1, 2 } },
    { "prefixes and equal names",
      { "ABC", "AB", "A", "AB" },
      { "A", "AB", "AB", "ABC" },
      { 3, 2, 4, 1 } },
    { "upper case before lower case", { "a", "BA", "B" }, { "B", "BA", "a" }, { 3, 2, 1 } },
};

} // namespace

TEST(VGraphicLayers, SortingByNameWithPrefixesAndEqualNames)
{
    for (const SortCase &c : sortCases) {
        VGraphic g;
        // Names may repeat after renaming, so every layer is made under a unique name first.
        for (size_t i = 0; i < c.names.size(); ++i) {
            const int number = g.addLayer(QStringLiteral("tmp%1").arg(i));
            ASSERT_TRUE(g.renameLayer(number, QString::fromLatin1(c.names[i]))) << c.name;
            g.setLayerParameter(int(i), QLatin1Char('n'), QString::number(number));
        }

        g.sortLayers();
        ASSERT_EQ(size_t(g.layers.size()), c.sorted.size()) << c.name;
        for (size_t i = 0; i < c.sorted.size(); ++i) {
            EXPECT_EQ(g.layers.at(i)->name, QString::fromLatin1(c.sorted[i])) << c.name << " " << i;
            EXPECT_EQ(g.layers.at(i)->number, c.numbers[i]) << c.name << " " << i;
            EXPECT_EQ(g.getLayerParameter(int(i), 0), QString::number(c.numbers[i]))
                << c.name << " " << i;
        }
    }
}

TEST(VGraphicLayers, LayerPositionsEndAt254)
{
    VGraphic g;
    for (int i = 1; i <= 254; ++i)
        g.addLayer(QStringLiteral("L%1").arg(i));
    g.addLayer(QStringLiteral("default"));
    ASSERT_EQ(g.layers.size(), 255);

    const VLayer *last = g.getLayerAt(254);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->number, 255);
    EXPECT_EQ(last->name, "default");
    EXPECT_EQ(g.getLayerAt(255), nullptr);
    EXPECT_EQ(g.getLayerAt(256), nullptr);
    EXPECT_EQ(g.getLayerAt(std::numeric_limits<int>::max()), nullptr);

    // Positions are one byte wide even when a list is longer than any drawing may hold.
    g.layers.append(new VLayer(QStringLiteral("extra1"), 256, VLayer::VISIBLE | VLayer::USED));
    g.layers.append(new VLayer(QStringLiteral("extra2"), 257, VLayer::VISIBLE | VLayer::USED));
    EXPECT_EQ(g.getLayerAt(256), nullptr);
}

namespace {

struct SignalCase
{
    const char *name;
    bool (*change)(VGraphic &g); // on a drawing with the layers 1 "one" and 2 "two"
    bool result;
};

const SignalCase signalCases[] = {
    { "rename by number", [](VGraphic &g) { return g.renameLayer(1, QStringLiteral("uno")); },
      true },
    { "rename by name",
      [](VGraphic &g) { return g.renameLayer(QStringLiteral("two"), QStringLiteral("dos")); },
      true },
    { "rename unknown number", [](VGraphic &g) { return g.renameLayer(9, QStringLiteral("x")); },
      false },
    { "rename unknown name",
      [](VGraphic &g) { return g.renameLayer(QStringLiteral("nine"), QStringLiteral("x")); },
      false },
    { "remove by number", [](VGraphic &g) { return g.removeLayer(1, false); }, true },
    { "remove by name with elements",
      [](VGraphic &g) { return g.removeLayer(QStringLiteral("two"), true); }, true },
    { "remove unknown number", [](VGraphic &g) { return g.removeLayer(9, false); }, false },
    { "remove unknown name",
      [](VGraphic &g) { return g.removeLayer(QStringLiteral("nine"), false); }, false },
};

} // namespace

TEST(VGraphicLayers, RenamingAndRemovingSignalOnlyWhenAsked)
{
    for (const SignalCase &c : signalCases) {
        for (const bool emitting : { true, false }) {
            VGraphic g;
            g.addLayer(QStringLiteral("one"));
            g.addLayer(QStringLiteral("two"));
            g.emitUpdateLayers = emitting;
            QSignalSpy updates(&g, &VGraphic::updateLayers);
            EXPECT_EQ(c.change(g), c.result) << c.name << (emitting ? "" : ", quiet");
            EXPECT_EQ(updates.count(), emitting ? 1 : 0) << c.name << (emitting ? "" : ", quiet");
        }
    }
}

TEST(VGraphicLayers, ALayerParameterBeyondSixtyFourLettersStoresNothing)
{
    VGraphic g;
    for (const int row : { 0, 255 }) {
        for (int i = 0; i < VGraphic::ParameterCount; ++i)
            g.setLayerParameter(row, QChar(u'!' + i), QString::number(i));
    }
    g.setLayerParameter(0, QLatin1Char('z'), QStringLiteral("overflow"));
    g.setLayerParameter(255, QLatin1Char('z'), QStringLiteral("overflow"));

    for (const int row : { 0, 255 }) {
        for (int i = 0; i < VGraphic::ParameterCount; ++i)
            ASSERT_EQ(g.getLayerParameter(row, i), QString::number(i)) << row << " " << i;
        EXPECT_EQ(g.getLayerParameter(row, VGraphic::ParameterCount), "") << row;
    }
    // The row after the first must not receive the value either.
    for (int i = 0; i < VGraphic::ParameterCount; ++i)
        ASSERT_EQ(g.getLayerParameter(1, i), "") << i;

    // A letter already known still takes its value.
    g.setLayerParameter(1, QLatin1Char('!'), QStringLiteral("again"));
    EXPECT_EQ(g.getLayerParameter(1, 0), "again");
}

namespace {

// The lines the user sees (not deleted), whatever their layer.
QList<const VElement *> shownElements(const VGraphic &g)
{
    QList<const VElement *> list;
    for (const VElement *e : g.elements) {
        if (e->type == VElement::LINE && e->hasFlags(VElement::ACTIVE)
            && !e->hasAnyFlag(VElement::DELETED))
            list.append(e);
    }
    return list;
}

struct LayerRemovalCase
{
    const char *name;
    // How the line left layer A before A goes: moved to B with Change layer, or its drawing
    // undone.
    bool movedToB;
    // Remove empty layers instead of removing A by itself.
    bool removeEmpty;
    // A new layer made after the removal, which takes A's number.
    bool newLayerAfter;
};

const LayerRemovalCase layerRemovalCases[] = {
    { "moved, A removed", true, false, false },
    { "moved, empty layers removed", true, true, false },
    { "moved, A removed, new layer takes its number", true, false, true },
    { "drawing undone, A removed", false, false, false },
    { "drawing undone, empty layers removed", false, true, false },
};

} // namespace

// A line on layer A leaves it (Change layer to B, or its drawing undone); A then shows nothing
// and holds nothing to ask about. Removing A (alone or as an empty layer) keeps the line for
// the step that brings it back: undo and redo give exactly the one line each time.
TEST(VGraphicLayers, RemovingALayerKeepsWhatUndoBringsBack)
{
    for (const double origin : { 0.0, 25000.0 }) {
        for (const LayerRemovalCase &c : layerRemovalCases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(origin));
            VGraphic g;
            const int a = g.addLayer(QStringLiteral("A"));
            g.addPoint(origin, origin, g.addLayer(QStringLiteral("keep")), false);
            g.addLine(origin + 1.5, origin - 2.25, origin + 31.5, origin + 17.75, a, true);
            g.startUndoStep();
            const VElement *drawn = g.elements.last();
            const struct
            {
                float x1, y1, x2, y2;
            } original = { drawn->x1, drawn->y1, drawn->x2, drawn->y2 };
            if (c.movedToB) {
                g.tagLayer(a, true, false);
                g.editLayer(QStringLiteral("B"), false);
            } else {
                g.undo();
            }
            ASSERT_EQ(shownElements(g).size(), c.movedToB ? 1 : 0);
            EXPECT_EQ(g.countLayerElements(QStringLiteral("A")), 0);

            if (c.removeEmpty) {
                EXPECT_TRUE(g.removeEmptyLayers());
            } else {
                EXPECT_TRUE(g.removeLayer(QStringLiteral("A"), true));
            }
            EXPECT_EQ(g.getLayerNumber(QStringLiteral("A")), 0);
            EXPECT_NE(g.getLayerNumber(QStringLiteral("keep")), 0);
            if (c.newLayerAfter) {
                EXPECT_EQ(g.addLayer(QStringLiteral("C")), a);
            }

            // Back before the move (or the drawing done again): the line as it was drawn,
            // on the fallback layer, never on a layer that took A's number.
            if (c.movedToB)
                g.undo();
            else
                g.redo();
            QList<const VElement *> shown = shownElements(g);
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first()->type, VElement::LINE);
            EXPECT_EQ(shown.first()->x1, original.x1);
            EXPECT_EQ(shown.first()->y1, original.y1);
            EXPECT_EQ(shown.first()->x2, original.x2);
            EXPECT_EQ(shown.first()->y2, original.y2);
            EXPECT_EQ(g.getLayerName(shown.first()->layer), "default");
            EXPECT_TRUE(shown.first()->hasFlags(VElement::VISIBLE));

            if (c.movedToB) {
                g.redo();
                shown = shownElements(g);
                ASSERT_EQ(shown.size(), 1);
                EXPECT_EQ(g.getLayerName(shown.first()->layer), "B");
                EXPECT_EQ(shown.first()->x1, original.x1);
                EXPECT_EQ(shown.first()->y2, original.y2);
                g.undo();
                EXPECT_EQ(shownElements(g).size(), 1);
            } else {
                g.undo();
                EXPECT_EQ(shownElements(g).size(), 0);
            }
        }
    }
}

// Counting takes the elements shown on the layer and those of a hidden layer, never the
// deleted ones; removing the layer with its elements kills exactly those.
TEST(VGraphicLayers, CountingAndRemovingTakeTheElementsNotDeleted)
{
    VGraphic g;
    const int a = g.addLayer(QStringLiteral("A"));
    g.addLine(25000, 25000, 25010, 25000, a, true);
    g.addLine(25000, 25001, 25010, 25001, a, true);
    g.addLine(25000, 25002, 25010, 25002, a, true);
    g.startUndoStep();
    VElement *gone = g.elements.at(0);
    gone->clearFlags(VElement::VISIBLE);
    gone->setFlags(VElement::DELETED);
    gone->deletedStep = g.nextUndoStep;
    g.startUndoStep();
    EXPECT_EQ(g.countLayerElements(a), 2);
    g.switchLayer(QStringLiteral("A")); // hidden: still two on it
    EXPECT_EQ(g.countLayerElements(QStringLiteral("A")), 2);

    EXPECT_TRUE(g.removeLayer(a, true));
    EXPECT_FALSE(g.elements.at(1)->hasAnyFlag(VElement::ACTIVE));
    EXPECT_FALSE(g.elements.at(2)->hasAnyFlag(VElement::ACTIVE));
    EXPECT_TRUE(gone->hasFlags(VElement::ACTIVE | VElement::DELETED));
    g.undo();
    EXPECT_EQ(g.countElements(), 1);
    ASSERT_EQ(shownElements(g).size(), 1);
    EXPECT_EQ(shownElements(g).first(), gone);
}
