#include "layerwidgettest.h"

#include "core/velement.h"
#include "core/vini.h"
#include "core/vlayer.h"

#include <QSignalSpy>

namespace {

// Layers b, a and c are listed a, b, c; the drawing's current layer is the current row.
TEST_F(LayerWidgetTest, ListsTheLayersInNameOrderWithTheCurrentOneCurrent)
{
    EXPECT_EQ(rows(), QStringList({ "a", "b", "c" }));
    EXPECT_EQ(currentRow(), QStringLiteral("b"));
    EXPECT_EQ(currentLayer(), QStringLiteral("b"));
    // A rebuild (any change of the layer table) keeps it so.
    graphic->addLayer(QStringLiteral("0"));
    EXPECT_EQ(rows(), QStringList({ "0", "a", "b", "c" }));
    EXPECT_EQ(currentRow(), QStringLiteral("b"));
    EXPECT_EQ(currentLayer(), QStringLiteral("b"));
}

// The buttons stand top to bottom at the right, the separator below the last; the panel of
// the output has only show-all and hide-all.
TEST_F(LayerWidgetTest, ButtonsAndSeparatorStandAtTheRight)
{
    const struct
    {
        const char *name;
        int tip;
    } buttons[] = { { "showlayers", 191 }, { "hidelayers", 192 },       { "addlayer", 193 },
                    { "removelayer", 194 }, { "renamelayer", 195 }, { "removeemptylayers", 196 } };
    int y = 2;
    for (const auto &b : buttons) {
        const QToolButton *button = panel->findChild<QToolButton *>(QLatin1String(b.name));
        ASSERT_TRUE(button) << b.name;
        EXPECT_EQ(button->geometry(), QRect(76, y, 22, 22)) << b.name;
        EXPECT_EQ(button->toolTip(), ini->getText(b.tip)) << b.name;
        y += 22;
    }
    EXPECT_EQ(panel->findChild<QFrame *>(QStringLiteral("sep1"))->geometry(), QRect(76, y, 22, 6));
    EXPECT_EQ(panel->list()->geometry(), QRect(0, 0, 75, 300));
    EXPECT_EQ(panel->list()->toolTip(), ini->getText(197));
    EXPECT_EQ(panel->sizeHint().width(), 100);

    VLayerWidget output(false);
    output.resize(100, 300);
    output.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&output));
    EXPECT_EQ(output.findChildren<QToolButton *>().size(), 2);
    EXPECT_EQ(output.findChild<QFrame *>(QStringLiteral("sep1"))->geometry(),
              QRect(76, 46, 22, 6));
}

// A click makes a layer current; a double click shows or hides it, its elements with it.
TEST_F(LayerWidgetTest, ClickSelectsAndDoubleClickSwitches)
{
    panel->list()->setCurrentRow(0);
    EXPECT_EQ(currentLayer(), QStringLiteral("a"));
    const int b = graphic->getLayerNumber(QStringLiteral("b"));
    panel->switchLayer(1);
    EXPECT_FALSE(graphic->isLayerVisible(b));
    EXPECT_FALSE(graphic->elements.first()->hasFlags(VElement::VISIBLE));
    panel->switchLayer(1);
    EXPECT_TRUE(graphic->isLayerVisible(b));

    // Show all with everything shown switches nothing; hide all hides all.
    QSignalSpy switched(panel.get(), &VLayerWidget::layerSwitched);
    panel->showLayers();
    EXPECT_EQ(switched.count(), 0);
    panel->hideLayers();
    EXPECT_EQ(switched.count(), 3);
    for (const char *name : { "a", "b", "c" })
        EXPECT_FALSE(graphic->isLayerVisible(graphic->getLayerNumber(QLatin1String(name))));

    // A name no row carries makes the first row current.
    panel->selectLayer(QStringLiteral("c"));
    EXPECT_EQ(currentLayer(), QStringLiteral("c"));
    panel->selectLayer(QStringLiteral("nowhere"));
    EXPECT_EQ(currentLayer(), QStringLiteral("a"));
}

TEST_F(LayerWidgetTest, AddKeepsTheCurrentLayer)
{
    shell.textAnswers << QStringLiteral("aa");
    panel->addLayer();
    EXPECT_EQ(shell.prompts, QStringList({ ini->getText(198) }));
    EXPECT_EQ(rows(), QStringList({ "a", "aa", "b", "c" }));
    EXPECT_EQ(currentRow(), QStringLiteral("b"));
    EXPECT_EQ(currentLayer(), QStringLiteral("b"));
    // Cancel changes nothing.
    panel->addLayer();
    EXPECT_EQ(rows().size(), 4);
}

// Removing asks only when the layer holds elements: one element singular, more plural.
TEST_F(LayerWidgetTest, RemoveAsksForLayersWithElements)
{
    const struct
    {
        const char *layer;
        int elements;
        const char *question; // empty: no question
    } rows_[] = {
        { "a", 0, "" },
        { "b", 1, "Layer b holds one element.\nRemove the layer with its element?" },
        { "c", 5, "There are 5 elements on layer 'c'.\nRemove the layer with its elements?" },
    };
    for (const auto &row : rows_) {
        const int number = graphic->getLayerNumber(QLatin1String(row.layer));
        for (int i = graphic->countLayerElements(number); i < row.elements; ++i)
            graphic->addLine(0, i, 10, i, number, false);
    }
    shell.answer = true;
    for (const auto &row : rows_) {
        SCOPED_TRACE(row.layer);
        shell.questions.clear();
        panel->selectLayer(QLatin1String(row.layer));
        panel->removeLayer();
        if (*row.question)
            EXPECT_EQ(shell.questions, QStringList({ QLatin1String(row.question) }));
        else
            EXPECT_TRUE(shell.questions.isEmpty());
        EXPECT_EQ(graphic->getLayerNumber(QLatin1String(row.layer)), 0);
    }
    EXPECT_TRUE(rows().isEmpty());
}

// A line moved from layer b to another one with Change layer: b shows nothing, and removing
// it asks nothing; Undo brings the line back, Redo puts it on the other layer again.
TEST_F(LayerWidgetTest, RemoveTakesOnlyElementsNotDeleted)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        const int b = graphic->addLayer(QStringLiteral("b"));
        graphic->deleteElements();
        graphic->addLine(at, at, at + 10, at + 5, b, true);
        graphic->startUndoStep();
        graphic->tagAll(false);
        graphic->editLayer(QStringLiteral("moved"), false);
        shell.answer = false;
        shell.questions.clear();
        panel->selectLayer(QStringLiteral("b"));
        panel->removeLayer();
        EXPECT_TRUE(shell.questions.isEmpty()) << qPrintable(shell.questions.join(QLatin1Char('|')));
        EXPECT_EQ(graphic->getLayerNumber(QStringLiteral("b")), 0);
        graphic->undo();
        EXPECT_EQ(graphic->countElements(), 2);
        int shown = 0;
        for (const VElement *e : std::as_const(graphic->elements)) {
            if (e->hasFlags(VElement::VISIBLE | VElement::ACTIVE)
                && !e->hasAnyFlag(VElement::DELETED)) {
                ++shown;
                EXPECT_EQ(e->x1, float(at));
                EXPECT_EQ(e->y2, float(at + 5));
            }
        }
        EXPECT_EQ(shown, 1);
        graphic->redo();
        EXPECT_EQ(graphic->countLayerElements(QStringLiteral("moved")), 1);
    }
}

// Renaming refuses an empty name and one another layer has (in any letter case), says why
// and asks again.
TEST_F(LayerWidgetTest, RenameRefusesEmptyAndTakenNames)
{
    panel->selectLayer(QStringLiteral("b"));
    shell.textAnswers << QString() << QStringLiteral("A") << QStringLiteral("walls");
    panel->renameLayer();
    EXPECT_EQ(shell.prompts.size(), 3);
    EXPECT_EQ(shell.prompts.first(), ini->getText(204) + QStringLiteral(" 'b':"));
    EXPECT_EQ(shell.presets.first(), QStringLiteral("b"));
    // The message names the layer that has the name, as it is written.
    EXPECT_EQ(shell.messages,
              QStringList({ ini->getText(470), ini->getText(471) + QStringLiteral(" 'a'") }));
    EXPECT_EQ(rows(), QStringList({ "a", "c", "walls" }));
    EXPECT_EQ(currentRow(), QStringLiteral("walls"));
    EXPECT_EQ(currentLayer(), QStringLiteral("walls"));
}

// Removing the current layer leaves a layer marked current, in the list and in the drawing:
// "default" when there is one, where new elements go anyway, else the first one. Undo makes
// the removed layer current again.
TEST_F(LayerWidgetTest, RemovingTheCurrentLayerMarksAnotherCurrent)
{
    const struct
    {
        const char *name;
        bool withDefault;
        const char *next;
    } rows_[] = {
        { "WithoutDefault", false, "a" },
        { "WithDefault", true, "default" },
    };
    for (const auto &row : rows_) {
        SCOPED_TRACE(row.name);
        makeDrawing();
        if (row.withDefault)
            graphic->addLayer(QStringLiteral("default"));
        shell.answer = true;
        panel->selectLayer(QStringLiteral("b"));
        ASSERT_EQ(currentLayer(), QStringLiteral("b"));
        panel->removeLayer();
        ASSERT_EQ(graphic->getLayerNumber(QStringLiteral("b")), 0);
        EXPECT_EQ(currentLayer(), QLatin1String(row.next));
        EXPECT_EQ(currentRow(), QLatin1String(row.next));
        graphic->undo();
        EXPECT_EQ(currentLayer(), QStringLiteral("b"));
        EXPECT_EQ(currentRow(), QStringLiteral("b"));
    }
}

// While the drawing is simulated the layer table stays as it is; showing and hiding still
// work.
TEST_F(LayerWidgetTest, NoTableChangeWhileSimulated)
{
    graphic->simulating = true;
    shell.answer = true;
    shell.textAnswers << QStringLiteral("new") << QStringLiteral("other");
    panel->addLayer();
    panel->selectLayer(QStringLiteral("b"));
    panel->renameLayer();
    panel->removeLayer();
    panel->removeEmptyLayers();
    EXPECT_EQ(rows(), QStringList({ "a", "b", "c" }));
    panel->hideLayers();
    EXPECT_FALSE(graphic->isLayerVisible(graphic->getLayerNumber(QStringLiteral("a"))));
    graphic->simulating = false;
}

// Removing a layer, renaming it and removing the empty layers through the panel's buttons are
// each one undo step: Undo brings back the layer with its number, name, visibility, place,
// parameter row and elements exactly, and touches nothing older; Redo does it again.
TEST_F(LayerWidgetTest, LayerChangesAreUndoSteps)
{
    const struct
    {
        const char *name;
        const char *button;
        const char *layer; // the current row when the button is clicked
        const char *answer; // a rename's new name
    } cases[] = {
        { "remove a hidden layer with two lines", "removelayer", "d", "" },
        { "rename", "renamelayer", "d", "walls" },
        { "remove the empty layers", "removeemptylayers", "d", "" },
    };
    for (const double at : { 0.0, 25000.0 }) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at));
            makeDrawing();
            // Layer d (hidden, parameters of its own) with two lines, and an older line on b
            // that no undo of the layer step may take.
            graphic->addLine(at, at + 1, at + 20, at + 1, graphic->getLayerNumber(QStringLiteral("b")), true);
            graphic->startUndoStep();
            const int d = graphic->addLayer(QStringLiteral("d"));
            graphic->addLine(at, at, at + 10, at + 5, d, true);
            graphic->addLine(at + 10, at + 5, at + 30, at - 2.5, d, true);
            graphic->startUndoStep();
            graphic->setLayerParameter(graphic->getLayerIndex(d), QLatin1Char('z'), QStringLiteral("-2.5"));
            graphic->setLayerParameter(graphic->getLayerIndex(d), QLatin1Char('f'), QStringLiteral("800"));
            graphic->setLayerParameter(0, QLatin1Char('z'), QStringLiteral("-1"));
            graphic->switchLayer(QStringLiteral("d"));
            graphic->currentLayer = d;
            panel->updateLayerList();
            const QStringList before = state();
            const QStringList rowsBefore = rows();

            shell.answer = true;
            if (*c.answer)
                shell.textAnswers << QLatin1String(c.answer);
            panel->selectLayer(QLatin1String(c.layer));
            click(c.button);
            const QStringList after = state();
            ASSERT_NE(after, before);
            EXPECT_NE(rows(), rowsBefore);

            graphic->undo();
            EXPECT_EQ(state(), before);
            EXPECT_EQ(rows(), rowsBefore);
            graphic->redo();
            EXPECT_EQ(state(), after);
            graphic->undo();
            EXPECT_EQ(state(), before);
            // The step before is the drawing of d's lines.
            graphic->undo();
            EXPECT_EQ(graphic->countLayerElements(d), 0);
            EXPECT_EQ(graphic->countLayerElements(QStringLiteral("b")), 2);
        }
    }
}

// A line moved from A to B with Change layer, then A removed: Undo brings A back, the next Undo
// the line onto A, never onto a layer "default" (a layer carries the cutting depth).
TEST_F(LayerWidgetTest, UndoAfterRemovingTheLayerALineLeftPutsItBackOnIt)
{
    for (const double at : { 0.0, 25000.0 }) {
        SCOPED_TRACE(at);
        makeDrawing();
        const int a = graphic->getLayerNumber(QStringLiteral("a"));
        graphic->addLine(at, at, at + 10, at + 5, a, true);
        graphic->startUndoStep();
        graphic->tagLayer(a, true, false);
        graphic->editLayer(QStringLiteral("c"), false);
        panel->selectLayer(QStringLiteral("a"));
        click("removelayer");
        EXPECT_TRUE(shell.questions.isEmpty());
        ASSERT_EQ(graphic->getLayerNumber(QStringLiteral("a")), 0);
        // A new layer cannot take a's number while undo can bring a back.
        shell.textAnswers << QStringLiteral("new");
        click("addlayer");
        EXPECT_NE(graphic->getLayerNumber(QStringLiteral("new")), a);

        graphic->undo();
        EXPECT_EQ(graphic->getLayerNumber(QStringLiteral("a")), a);
        graphic->undo();
        EXPECT_EQ(graphic->countLayerElements(QStringLiteral("a")), 1);
        EXPECT_EQ(graphic->countLayerElements(QStringLiteral("c")), 0);
        EXPECT_EQ(graphic->getLayerNumber(QStringLiteral("default")), 0);
        graphic->redo();
        graphic->redo();
        EXPECT_EQ(graphic->getLayerNumber(QStringLiteral("a")), 0);
        EXPECT_EQ(graphic->countLayerElements(QStringLiteral("c")), 1);
    }
}

// Add refuses a name that another layer has in any letter case, as Rename does, says why and
// asks again.
TEST_F(LayerWidgetTest, AddRefusesANameTakenInAnyCase)
{
    shell.textAnswers << QStringLiteral("B") << QStringLiteral("  ") << QStringLiteral("walls");
    click("addlayer");
    EXPECT_EQ(shell.prompts.size(), 3);
    EXPECT_EQ(shell.messages,
              QStringList({ ini->getText(471) + QStringLiteral(" 'b'"), ini->getText(470) }));
    EXPECT_EQ(rows(), QStringList({ "a", "b", "c", "walls" }));
    EXPECT_EQ(currentLayer(), QStringLiteral("b"));
}

// The list is wide enough for the longest layer name (a reader gives names like these), up to
// a quarter of the document panel; short names keep the usual width.
TEST_F(LayerWidgetTest, WideEnoughForTheLongestName)
{
    EXPECT_EQ(panel->sizeHint().width(), VLayerWidget::MinWidth);
    const QString name = QStringLiteral("Outer contour 3 mm deep");
    graphic->addLayer(name);
    const int wanted = panel->list()->fontMetrics().horizontalAdvance(name)
        + panel->list()->iconSize().width() + VLayerWidget::ButtonStrip;
    EXPECT_GE(panel->sizeHint().width(), wanted);
    EXPECT_LE(panel->sizeHint().width(), VLayerWidget::MaxWidth);
    graphic->addLayer(QString(200, QLatin1Char('x')));
    EXPECT_EQ(panel->sizeHint().width(), VLayerWidget::MaxWidth);
}

} // namespace
