#include "core/vini.h"
#include "editcommandfixture.h"
#include "widgets/vinputpanel.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vstatuspanel.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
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

// Values typed in the input panel belong to the drawing whose command they were typed for: a
// radius typed in one drawing and a distance in the other, each command takes its own, and
// its rows come back when its drawing is shown again.
// The message line speaks of the drawing shown: a reason given in one drawing is not shown
// over the other, and comes back with its own drawing.
TEST_P(TwoDrawingsTest, EachDrawingShowsItsOwnMessage)
{
    VStatusPanel *panel = win->statusPanelWidget();
    addLine(0, 0, 50, 0);
    addLine(0, 30, 50, 30);
    start("editRound");
    click(20, 0);
    click(20, 30);
    const QString reason = VIni::instance()->getText(761);
    ASSERT_EQ(panel->message(), reason);
    // The second drawing shows its own last message, the one that said it was made.
    switchTo(second);
    EXPECT_EQ(panel->message(), VIni::instance()->getText(3) + QLatin1Char(' ') + second->fileName);
    switchTo(first);
    EXPECT_EQ(panel->message(), reason);
}

// The last message of a command that has ended stays with its drawing: a move by nothing in
// the first, a line of two clicks on one point in the second, both commands ended by the
// user; each drawing shows its own reason when shown again, and the pointer's next move does
// not wipe it before it is read.
TEST_P(TwoDrawingsTest, EachDrawingKeepsTheMessageOfItsEndedCommand)
{
    VStatusPanel *panel = win->statusPanelWidget();
    const QString stays = VIni::instance()->getText(930);
    const QString samePoint = VIni::instance()->getText(712);
    addLine(0, 0, 10, 0);
    graphic->tagAll(false);
    startTagged("editMove");
    click(0, 0);
    ASSERT_EQ(clickWith(0, 0, { values({ "0" }) }), 1);
    ASSERT_EQ(panel->message(), stays);
    // The user ends the command.
    rightClick();
    rightClick();
    rightClick();
    ASSERT_EQ(graphic->action, -1);
    ASSERT_EQ(panel->message(), stays);

    // The second drawing's own last message is the one that said it was made.
    const QString created = VIni::instance()->getText(3) + QLatin1Char(' ') + second->fileName;
    switchTo(second);
    EXPECT_EQ(panel->message(), created);
    start("linesNormal");
    click(5, 5);
    click(5, 5);
    ASSERT_EQ(panel->message(), samePoint);
    rightClick();
    rightClick();
    rightClick();
    ASSERT_EQ(graphic->action, -1);

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        switchTo(first);
        EXPECT_EQ(panel->message(), stays);
        moveTo(30, 30);
        EXPECT_EQ(panel->message(), stays);
        switchTo(second);
        EXPECT_EQ(panel->message(), samePoint);
    }
}

TEST_P(TwoDrawingsTest, EachCommandTakesTheValuesTypedInItsOwnDrawing)
{
    VInputPanel *input = win->inputPanelWidget();
    const auto typeInto = [input](const QString &value) {
        VLineEdit *field = input->lineEdit(0);
        ASSERT_TRUE(field);
        field->selectAll();
        QTest::keyClicks(field, value);
    };
    // Moved over twice, so that the pick highlights what lies below.
    const auto pickAt = [this](double x, double y) {
        moveTo(x, y);
        click(x, y);
    };
    addLine(0, 0, 50, 0);
    addLine(0, 0, 0, 50);
    start("editRound");
    typeInto(QStringLiteral("10"));
    ASSERT_TRUE(input->radioButton(0));
    // On its round mark: the rest of the wide button takes no click.
    QRadioButton *trim = input->radioButton(0);
    QTest::mouseClick(trim, Qt::LeftButton, {}, QPoint(6, trim->height() / 2));
    ASSERT_EQ(input->isRadioChecked(0), 1);
    pickAt(30, 0);
    pickAt(0, 30);
    ASSERT_EQ(graphic->actionStep, 3);

    switchTo(second);
    EXPECT_FALSE(input->isVisible());
    addLine(0, 0, 100, 0);
    start("linesPara");
    typeInto(QStringLiteral("3"));

    switchTo(first);
    ASSERT_TRUE(input->isVisible());
    ASSERT_EQ(input->rowCount(), 1);
    EXPECT_EQ(input->label(0)->text(), VIni::instance()->getText(402));
    EXPECT_EQ(input->lineEdit(0)->text(), QStringLiteral("10"));
    EXPECT_EQ(input->isRadioChecked(0), 1);
    pickAt(5, 5);
    QStringList lines = drawing().filter(QRegularExpression(QStringLiteral("^line ")));
    lines.sort();
    EXPECT_EQ(lines.join(" | ").toStdString(),
              "line 0.000,10.000 0.000,50.000 | line 10.000,0.000 50.000,0.000");
    QList<float> radii;
    for (const VElement *e : graphic->elements) {
        if (e->type == VElement::ARC && e->hasFlags(VElement::ACTIVE)
            && !e->hasFlags(VElement::DELETED))
            radii << e->cr;
    }
    ASSERT_EQ(radii.size(), 1);
    EXPECT_FLOAT_EQ(radii.at(0), 10.0f);

    switchTo(second);
    ASSERT_TRUE(input->isVisible());
    EXPECT_EQ(input->lineEdit(0)->text(), QStringLiteral("3"));
    EXPECT_EQ(input->radioButton(0), nullptr);
    pickAt(50, 20);
    EXPECT_EQ(drawing(),
              (QStringList { "line 0.000,0.000 100.000,0.000", "line 0.000,3.000 100.000,3.000" }));
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, TwoDrawingsTest, ::testing::Values(0.0, 25000.0));

} // namespace
