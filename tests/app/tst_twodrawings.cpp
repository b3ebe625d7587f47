#include "core/vini.h"
#include "editcommandfixture.h"
#include "widgets/vstatuspanel.h"

#include <QAction>
#include <QMenu>

#include <utility>
#include <vector>

// Two drawings, each with a command half done: the one finished first takes its own points.

namespace {

using Clicks = std::vector<std::pair<double, double>>;

class TwoDrawingsTest : public TaggedEditTest
{
protected:
    void SetUp() override
    {
        TaggedEditTest::SetUp();
        first = graphic;
        ASSERT_GE(win->fileNew(), 0);
        second = win->currentGraphic();
        ASSERT_NE(second, first);
        place(second);
        switchTo(first);
    }

    // Window > the drawing, as the user picks it.
    void switchTo(VGraphic *target)
    {
        QAction *entry = nullptr;
        for (QAction *action : win->windowPopup()->actions()) {
            if (action->data().toInt() == target->menuId)
                entry = action;
        }
        ASSERT_TRUE(entry);
        entry->trigger();
        ASSERT_EQ(win->currentGraphic(), target);
        graphic = target;
    }

    void clickAll(const Clicks &clicks)
    {
        for (const auto &[x, y] : clicks)
            click(x, y);
    }

    VGraphic *first = nullptr;
    VGraphic *second = nullptr;
};

// A command begun in the first drawing, the same command begun in the second with other
// points, then finished in the first.
struct PendingCase
{
    const char *name;
    const char *slot;
    bool tagged;
    Clicks firstClicks;
    Clicks secondClicks;
    std::pair<double, double> last;
    QStringList values; // empty: the last click opens no dialog
    QStringList expected;
};

const PendingCase pendingCases[] = {
    { "Move",
      "editMove",
      true,
      { { 0, 0 } },
      { { 50, 7 } },
      { 3, 4 },
      { "0" },
      { "line 3.000,4.000 13.000,4.000" } },
    { "Mirror",
      "editMirror",
      true,
      { { 20, 0 } },
      { { 60, 30 } },
      { 20, 10 },
      { "0" },
      { "line 40.000,0.000 30.000,0.000" } },
    { "MoveRotate",
      "editMoveRotate",
      true,
      { { 0, 0 }, { 0, 0 } },
      { { 50, 7 }, { 60, 7 } },
      { 20, 0 },
      { "90", "0" },
      { "line 20.000,0.000 20.000,10.000" } },
    { "RotateAboutTwoCentres",
      "editRotateRotate",
      true,
      { { 0, 0 } },
      { { 60, 30 } },
      { 10, 0 },
      { "90", "90", "0" },
      { "line 10.000,10.000 0.000,10.000" } },
    { "Line",
      "linesNormal",
      false,
      { { 0, 20 } },
      { { 50, 7 } },
      { 5, 25 },
      {},
      { "line 0.000,0.000 10.000,0.000", "line 0.000,20.000 5.000,25.000" } },
    { "Rectangle",
      "linesRect",
      false,
      { { 0, 20 } },
      { { 50, 7 } },
      { 5, 25 },
      {},
      { "line 0.000,0.000 10.000,0.000", "line 0.000,20.000 5.000,20.000",
        "line 5.000,20.000 5.000,25.000", "line 5.000,25.000 0.000,25.000",
        "line 0.000,25.000 0.000,20.000" } },
};

TEST_P(TwoDrawingsTest, AHalfDoneCommandTakesItsOwnDrawingsPoints)
{
    for (const PendingCase &c : pendingCases) {
        SCOPED_TRACE(c.name);
        for (VGraphic *g : { second, first }) {
            switchTo(g);
            graphic->deleteElements();
            addLine(0, 0, 10, 0);
            graphic->tagAll(false);
            if (c.tagged)
                startTagged(c.slot);
            else
                start(c.slot);
            clickAll(g == first ? c.firstClicks : c.secondClicks);
        }
        // The first drawing is current now; its command goes on from its own points.
        if (c.values.isEmpty())
            click(c.last.first, c.last.second);
        else
            EXPECT_EQ(clickWith(c.last.first, c.last.second, { values(c.values) }), 1);
        EXPECT_EQ(drawing().join(" | ").toStdString(), c.expected.join(" | ").toStdString());
        // Both commands end; the second drawing is unchanged.
        for (VGraphic *g : { first, second }) {
            switchTo(g);
            rightClick();
            rightClick();
            rightClick();
            EXPECT_EQ(graphic->action, -1);
        }
        EXPECT_EQ(drawing(), QStringList { "line 0.000,0.000 10.000,0.000" });
    }
}

TEST_P(TwoDrawingsTest, EachMoveFinishesWithItsOwnBasePoint)
{
    for (VGraphic *g : { first, second }) {
        switchTo(g);
        addLine(0, 0, 10, 0);
        graphic->tagAll(false);
        startTagged("editMove");
        click(g == first ? 0 : 50, g == first ? 0 : 7);
    }
    switchTo(first);
    EXPECT_EQ(clickWith(0, 17, { values({ "0" }) }), 1);
    EXPECT_EQ(drawing(), QStringList { "line 0.000,17.000 10.000,17.000" });
    switchTo(second);
    EXPECT_EQ(clickWith(49, 8, { values({ "0" }) }), 1);
    EXPECT_EQ(drawing(), QStringList { "line -1.000,1.000 9.000,1.000" });
}

TEST_P(TwoDrawingsTest, AWindowBegunInOneDrawingTagsOnlyThere)
{
    for (VGraphic *g : { first, second }) {
        switchTo(g);
        addLine(0, 0, 10, 0);
        start("tagRange");
        click(g == first ? -5 : 100, g == first ? -5 : 100);
    }
    switchTo(first);
    click(15, 5);
    EXPECT_TRUE(first->elements.at(0)->hasFlags(VElement::TAGGED));
    EXPECT_FALSE(second->elements.at(0)->hasFlags(VElement::TAGGED));
    // The second drawing's window still starts at its own corner.
    switchTo(second);
    click(-5, -5);
    EXPECT_TRUE(second->elements.at(0)->hasFlags(VElement::TAGGED));
}

// The status panel tells what the shown drawing's command waits for.
TEST_P(TwoDrawingsTest, EachDrawingShowsItsOwnCommandsHints)
{
    const auto hint = [this] { return win->statusPanelWidget()->text1(); };
    const auto text = [](int number) { return VIni::instance()->getText(number); };
    addLine(0, 0, 10, 0);
    graphic->tagAll(false);
    startTagged("editMove");
    click(0, 0);
    EXPECT_EQ(hint(), text(369));
    switchTo(second);
    start("tagRange");
    EXPECT_EQ(hint(), text(345));
    switchTo(first);
    EXPECT_EQ(hint(), text(369));
    switchTo(second);
    EXPECT_EQ(hint(), text(345));
    // A drawing without a command shows no hints.
    rightClick();
    switchTo(first);
    switchTo(second);
    EXPECT_EQ(hint(), QString());
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, TwoDrawingsTest, ::testing::Values(0.0, 25000.0));

} // namespace
