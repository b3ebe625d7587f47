// The layer panel's changes under undo and redo: no step gives a layer a name that another
// carries in any letter case, elements stay on their own layer, and a double click only
// shows or hides.
#include "layerwidgettest.h"

#include "core/vini.h"

#include <map>
#include <random>

namespace {

class LayerUndoTest : public LayerWidgetTest
{
protected:
    // Does what a user does: "remove a" (the row clicked, the remove button, yes), "add a",
    // "rename a A2", "switch a" (a double click), "removeempty", "draw" (a line on the
    // current layer, one step), "undo", "redo". The words are the verb and its names.
    void run(const QString &action) { act(action.split(QLatin1Char(' '))); }
    void act(const QStringList &words)
    {
        const QString &verb = words.first();
        if (verb == QLatin1String("remove")) {
            select(words.at(1));
            shell.answer = true;
            click("removelayer");
        } else if (verb == QLatin1String("add")) {
            shell.textAnswers << words.at(1);
            click("addlayer");
        } else if (verb == QLatin1String("rename")) {
            select(words.at(1));
            shell.textAnswers << words.at(2);
            click("renamelayer");
        } else if (verb == QLatin1String("switch")) {
            doubleClick(words.at(1));
        } else if (verb == QLatin1String("removeempty")) {
            click("removeemptylayers");
        } else if (verb == QLatin1String("draw")) {
            const double at = double(++drawn);
            graphic->addLine(at, at, at + 10, at + 5, 0, true);
            graphic->startUndoStep();
        } else if (verb == QLatin1String("undo")) {
            graphic->undo();
        } else if (verb == QLatin1String("redo")) {
            graphic->redo();
        } else {
            ADD_FAILURE() << "unknown action " << qPrintable(verb);
        }
    }
    // The name of the layer that holds the live element drawn at (x1, y1) = (at, at).
    QString layerOfLineAt(double at) const
    {
        for (const VElement *e : std::as_const(graphic->elements)) {
            if (e->hasFlags(VElement::ACTIVE) && !e->hasAnyFlag(VElement::DELETED)
                && e->x1 == float(at) && e->y1 == float(at))
                return graphic->getLayerName(e->layer);
        }
        return QStringLiteral("(no such line)");
    }
    // Whether the status panel said that a layer came back renamed.
    bool saidRenamed() const
    {
        const QString lead = ini->getText(720);
        return std::any_of(shell.messages.cbegin(), shell.messages.cend(),
                           [&lead](const QString &m) { return m.startsWith(lead); });
    }

    int drawn = 0;
};

// Undo and redo never bring back a name that a layer took meanwhile, in any letter case: the
// layer that returns gets a free name, is still the one that holds its line, and the user is
// told. Two layers of one name would be one in the panel and one in a saved file.
TEST_F(LayerUndoTest, UndoAndRedoGiveNoTakenName)
{
    const struct
    {
        const char *name;
        QStringList actions; // after a line drawn on a
        const char *lineLayer; // the layer that holds the line at the end
        bool renamed; // whether the user was told of a renamed layer
    } cases[] = {
        { "remove a, add a, undo", { "remove a", "add a", "undo" }, "a (2)", true },
        { "rename a to A2, add A, undo", { "rename a A2", "add A", "undo" }, "a (2)", true },
        { "rename a to A2, undo, add A2, redo",
          { "rename a A2", "undo", "add A2", "redo" },
          "A2 (2)",
          true },
        { "remove a, add A, undo, undo the drawing, redo",
          { "remove a", "add A", "undo", "undo", "redo" },
          "a (2)",
          true },
        { "rename a to A2, undo, redo: nothing taken", { "rename a A2", "undo", "redo" }, "A2", false },
        { "remove the empty layers, add C, undo", { "remove a", "removeempty", "add C", "undo" },
          "(no such line)", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        makeDrawing();
        shell.messages.clear();
        drawn = 0;
        select(QStringLiteral("a"));
        run(QStringLiteral("draw"));
        for (const QString &action : c.actions)
            run(action);
        EXPECT_TRUE(clashingNames().isEmpty()) << qPrintable(clashingNames().join(u' '));
        EXPECT_EQ(rows().size(), graphic->countLayers());
        EXPECT_EQ(layerOfLineAt(1).toStdString(), c.lineLayer);
        EXPECT_EQ(saidRenamed(), c.renamed) << qPrintable(shell.messages.join(u'|'));
    }
}

// Removed, brought back and removed again, a layer comes back with its elements a second
// time: never on "default", whose depth is not theirs.
TEST_F(LayerUndoTest, RemovedTwiceAndUndoneTheElementsStayOnTheirLayer)
{
    for (const char *layer : { "a", "b" }) {
        SCOPED_TRACE(layer);
        makeDrawing();
        drawn = 0;
        select(QLatin1String(layer));
        run(QStringLiteral("draw"));
        const QString name = QLatin1String(layer);
        for (const char *action : { "remove", "undo", "remove", "undo" })
            run(QLatin1String(action) + (*action == 'r' ? u' ' + name : QString()));
        EXPECT_EQ(layerOfLineAt(1).toStdString(), layer);
        EXPECT_EQ(graphic->getLayerNumber(QStringLiteral("default")), 0);
        run(QStringLiteral("redo"));
        EXPECT_EQ(graphic->getLayerNumber(name), 0);
        run(QStringLiteral("undo"));
        EXPECT_EQ(layerOfLineAt(1).toStdString(), layer);
    }
}

// A double click shows or hides a layer and leaves the current layer as it was: the next line
// goes onto it, shown. A click still makes a layer current.
TEST_F(LayerUndoTest, DoubleClickLeavesTheCurrentLayer)
{
    ASSERT_EQ(currentLayer().toStdString(), "b");
    const int c = graphic->getLayerNumber(QStringLiteral("c"));
    run(QStringLiteral("switch c"));
    EXPECT_FALSE(graphic->isLayerVisible(c));
    EXPECT_EQ(currentLayer().toStdString(), "b");
    EXPECT_EQ(currentRow().toStdString(), "b");
    run(QStringLiteral("draw"));
    EXPECT_EQ(layerOfLineAt(1).toStdString(), "b");
    EXPECT_TRUE(graphic->isLayerVisible(graphic->getLayerNumber(QStringLiteral("b"))));

    run(QStringLiteral("switch c"));
    EXPECT_TRUE(graphic->isLayerVisible(c));
    EXPECT_EQ(currentLayer().toStdString(), "b");

    QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {},
                      panel->list()->visualItemRect(panel->list()->item(0)).center());
    EXPECT_EQ(currentLayer().toStdString(), "a");
    EXPECT_EQ(currentRow().toStdString(), "a");
}

// Random sequences of what a user does in the panel and the drawing, undo and redo among
// them, seeded so that a failure repeats. After every action the layer names differ in any
// letter case and every line is on the layer it was drawn on.
TEST_F(LayerUndoTest, RandomActionsKeepNamesApartAndLinesOnTheirLayers)
{
    constexpr int Steps = 400;
    const QStringList names = { "a", "A", "b", "B2", "c", "default", "Default", "d" };
    const char *const verbs[] = { "add",  "rename", "remove", "removeempty", "switch",
                                  "draw", "draw",   "undo",   "undo",        "redo" };
    for (const unsigned seed : { 1u, 2u, 3u, 4u, 5u, 6u }) {
        makeDrawing();
        drawn = 0;
        std::mt19937 random(seed);
        const auto pick = [&random](int count) {
            return int(std::uniform_int_distribution<int>(0, count - 1)(random));
        };
        // The layer number each line was drawn on, by its first point.
        std::map<int, int> drawnOn;
        QStringList done;
        for (int step = 0; step < Steps; ++step) {
            const QString verb = QLatin1String(verbs[pick(int(std::size(verbs)))]);
            const QStringList listed = rows();
            const QString row = listed.isEmpty() ? QString() : listed.at(pick(int(listed.size())));
            const QString name = names.at(pick(int(names.size())));
            QStringList action = { verb };
            if (verb == QLatin1String("add"))
                action << name;
            else if (verb == QLatin1String("rename"))
                action << row << name;
            else if (verb == QLatin1String("remove") || verb == QLatin1String("switch"))
                action << row;
            if (action.size() > 1 && action.at(1).isEmpty())
                continue;
            done << action.join(u'/');
            act(action);
            if (verb == QLatin1String("draw"))
                drawnOn[drawn] = graphic->elements.last()->layer;

            const QString trace = QStringLiteral("seed %1, actions: %2").arg(seed).arg(done.join(u','));
            ASSERT_TRUE(clashingNames().isEmpty()) << qPrintable(trace);
            for (const VElement *e : std::as_const(graphic->elements)) {
                if (!e->hasFlags(VElement::ACTIVE) || e->hasAnyFlag(VElement::DELETED))
                    continue;
                const auto it = drawnOn.find(int(e->x1));
                if (it == drawnOn.end())
                    continue; // the drawing's first line, on b
                ASSERT_EQ(int(e->layer), it->second) << "line " << it->first << ", " << qPrintable(trace);
                ASSERT_GE(graphic->getLayerIndex(e->layer), 0) << qPrintable(trace);
            }
        }
    }
}

} // namespace
