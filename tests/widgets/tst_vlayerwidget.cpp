#include "testsupport.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "widgets/vlayerwidget.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

class LayerWidgetTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        graphic = std::make_unique<VGraphic>();
        graphic->resize(200, 150);
        for (const char *name : { "b", "a", "c" })
            graphic->addLayer(QLatin1String(name));
        graphic->addLine(0, 0, 10, 0, graphic->getLayerNumber(QStringLiteral("b")), false);
        graphic->currentLayer = graphic->getLayerNumber(QStringLiteral("b"));
        panel = std::make_unique<VLayerWidget>(true, nullptr, QStringLiteral("layers"));
        panel->resize(100, 300);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->setGraphic(graphic.get());
    }

    QStringList rows() const
    {
        QStringList names;
        for (int i = 0; i < panel->list()->count(); ++i)
            names << panel->list()->item(i)->text();
        return names;
    }
    QString currentRow() const
    {
        const QListWidgetItem *item = panel->list()->currentItem();
        return item ? item->text() : QString();
    }
    QString currentLayer() const { return graphic->getLayerName(graphic->currentLayer); }

    TestShell shell;
    std::unique_ptr<VGraphic> graphic;
    std::unique_ptr<VLayerWidget> panel;
};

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
    EXPECT_EQ(shell.messages,
              QStringList({ ini->getText(470), ini->getText(471) + QStringLiteral(" 'A'") }));
    EXPECT_EQ(rows(), QStringList({ "a", "c", "walls" }));
    EXPECT_EQ(currentRow(), QStringLiteral("walls"));
    EXPECT_EQ(currentLayer(), QStringLiteral("walls"));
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

} // namespace
