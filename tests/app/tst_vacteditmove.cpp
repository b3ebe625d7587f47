/*
 * Checks the commands that transform tagged elements: move, rotate, scale, mirror, move-rotate and
 * rotate-rotate. Clicks give the points, and the last click opens a parameter dialog. That dialog
 * is answered by values(), which types the given texts, or by peek(), which reads what it shows.
 * The tests confirm that each transform makes the expected copies as one undo step. They also
 * check that copy counts are validated with a reason and asked again, and that nothing tagged or a
 * scale to points changes nothing. Further checks cover changes made between clicks, exact float
 * landing far from the origin, and a distinct dialog picture for each command.
 */
#include "app/vsnap.h"
#include "core/vini.h"
#include "editcommandfixture.h"
#include "widgets/vstatuspanel.h"

#include <QImage>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

namespace {

using MoveCommandTest = TaggedEditTest;

// One transforming command on the tagged line from (0, 0) to (10, 0).
struct TransformCase
{
    // Trace label.
    const char *name;
    // Slot that starts the command.
    const char *slot;
    std::vector<std::pair<double, double>> clicks; // the last one opens the dialog
    // Texts typed into the dialog's fields in order.
    QStringList values;
    // Drawing expected afterwards, as drawing() lists it.
    QStringList expected;
};

// Worked rows: rotate 90 with 2 copies turns copy i by i·90 about (0, 0), giving (0, 10) and then
// (-10, 0). Scale 2 with 2 copies gives lengths 20 and 40. Mirroring about x = 20 sends (0, 0) to
// (40, 0) and (10, 0) to (30, 0). A copy count of 0 changes the element in place instead of
// adding.
const TransformCase transformCases[] = {
    { "MoveCopies0MovesTheElement", "editMove", { { 0, 0 }, { 5, 5 } }, { "0" },
      { "line 5.000,5.000 15.000,5.000" } },
    { "MoveCopies1KeepsAndAddsOne", "editMove", { { 0, 0 }, { 5, 5 } }, { "1" },
      { "line 0.000,0.000 10.000,0.000", "line 5.000,5.000 15.000,5.000" } },
    { "MoveCopyIsITimesTheOffset", "editMove", { { 0, 0 }, { 0, 3 } }, { "2" },
      { "line 0.000,0.000 10.000,0.000", "line 0.000,3.000 10.000,3.000",
        "line 0.000,6.000 10.000,6.000" } },
    { "MoveCopiesTypedWithBlanks", "editMove", { { 0, 0 }, { 5, 5 } }, { " 2 " },
      { "line 0.000,0.000 10.000,0.000", "line 5.000,5.000 15.000,5.000",
        "line 10.000,10.000 20.000,10.000" } },
    { "RotateCopyIsITimesTheAngle", "editRotate", { { 0, 0 } }, { "90", "2" },
      { "line 0.000,0.000 10.000,0.000", "line 0.000,0.000 0.000,10.000",
        "line 0.000,0.000 -10.000,0.000" } },
    { "ScaleCopyIsFactorToThePowerI", "editScale", { { 0, 0 } }, { "2", "2" },
      { "line 0.000,0.000 10.000,0.000", "line 0.000,0.000 20.000,0.000",
        "line 0.000,0.000 40.000,0.000" } },
    { "MirrorCopies0ReplacesByTheImage", "editMirror", { { 20, 0 }, { 20, 10 } }, { "0" },
      { "line 40.000,0.000 30.000,0.000" } },
    { "MirrorCopies1KeepsAndAddsTheImage", "editMirror", { { 20, 0 }, { 20, 10 } }, { "1" },
      { "line 0.000,0.000 10.000,0.000", "line 40.000,0.000 30.000,0.000" } },
    { "MoveRotateTurnsAboutTheMovedCentre", "editMoveRotate", { { 0, 0 }, { 0, 0 }, { 20, 0 } },
      { "90", "1" }, { "line 0.000,0.000 10.000,0.000", "line 20.000,0.000 20.000,10.000" } },
    { "RotateRotateTurnsAboutBothCentres", "editRotateRotate", { { 0, 0 }, { 10, 0 } },
      { "90", "90", "1" }, { "line 0.000,0.000 10.000,0.000", "line 10.000,10.000 0.000,10.000" } },
};

TEST_P(MoveCommandTest, EachTransformIsOneUndoStep)
{
    for (const TransformCase &c : transformCases) {
        SCOPED_TRACE(c.name);
        graphic->deleteElements();
        addLine(0, 0, 10, 0);
        graphic->tagAll(false);
        startTagged(c.slot);
        // Every click but the last is a plain pick; the last opens the dialog.
        for (size_t i = 0; i + 1 < c.clicks.size(); ++i)
            click(c.clicks[i].first, c.clicks[i].second);
        // values() answers the dialog with the row's texts, and exactly one dialog must open.
        EXPECT_EQ(clickWith(c.clicks.back().first, c.clicks.back().second, { values(c.values) }),
                  1);
        EXPECT_EQ(drawing(), c.expected);
        // The command waits for the next point.
        EXPECT_GE(graphic->actionStep, 1);
        // Three right clicks step back through any command step and end the command.
        rightClick();
        rightClick();
        rightClick();
        EXPECT_EQ(graphic->action, -1);
        // Undo is tried only when the drawing differs from the starting line, and it must then
        // restore that line in one step.
        if (c.expected.size() > 1 || c.expected.first() != "line 0.000,0.000 10.000,0.000") {
            graphic->undo();
            EXPECT_EQ(drawing(), QStringList{ "line 0.000,0.000 10.000,0.000" });
        }
    }
}

// Every mirror copy would be the same image, lying on the first and cut twice: the dialog
// takes no second copy, says why and asks again.
TEST_P(MoveCommandTest, MirrorMakesNoCopyThatWouldLieOnAnother)
{
    addLine(0, 0, 10, 0);
    graphic->tagAll(false);
    startTagged("editMirror");
    // Picks the first point of the mirror axis; the click below picks the second, making the
    // vertical axis x = 20.
    click(20, 0);
    QString told;
    const int shown = clickWith(20, 10,
                                { values({ "2" }),
                                  [&](QWidget *top) {
                                      auto *box = qobject_cast<QMessageBox *>(top);
                                      ASSERT_TRUE(box);
                                      told = box->text();
                                      box->accept();
                                  },
                                  values({ "1" }) });
    // Three modals in turn: the dialog with 2, the refusal message, then the dialog again, which
    // takes 1.
    EXPECT_EQ(shown, 3);
    EXPECT_TRUE(told.startsWith(VIni::instance()->getText(463))) << told.toStdString();
    // The message ends with the allowed range 0 ... 1 and the typed value 2.
    EXPECT_TRUE(told.endsWith("0 ... 1: 2")) << told.toStdString();
    EXPECT_EQ(drawing(), (QStringList { "line 0.000,0.000 10.000,0.000",
                                        "line 40.000,0.000 30.000,0.000" }));
}

// A scale that would shrink elements to points leaves them out and says so. When nothing is
// left to change, no undo step opens and the drawing is not marked changed.
TEST_P(MoveCommandTest, AScaleToPointsLeavesThemOutAndSaysWhy)
{
    const struct
    {
        const char *name;
        const char *factor;
        const char *copies;
        // The line from (0, 10000) to (100000, 10000) scaled by 0.0001 about (0, 0) becomes (0,
        // 1)-(10, 1), which is long enough to keep.
        bool withLongLine; // a line that keeps its size when scaled
    } rows[] = {
        { "ByATenThousandth", "0.0001", "0", false },
        { "CopiesByATenThousandth", "0.0001", "2", false },
        { "ByAboutNothing", "0.0000001", "0", false },
        { "ByNothing", "0", "1", false },
        { "TheLongLineScaledTheShortLeftOut", "0.0001", "0", true },
    };
    // Scaled by 0.0001 this line would be 0.001 long, so it is left out and stays as it is.
    const QString shortLine = "line 0.000,0.000 10.000,0.000";
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        graphic->deleteElements();
        addLine(0, 0, 10, 0);
        if (row.withLongLine)
            addLine(0, 10000, 100000, 10000);
        graphic->tagAll(false);
        graphic->setModified(false);
        const int step = graphic->nextUndoStep;
        startTagged("editScale");
        QString told;
        // Two modals: the dialog, given the row's factor and copy count, then the message
        // explaining what was left out.
        const int shown = clickWith(0, 0, { values({ row.factor, row.copies }), [&](QWidget *top) {
                                               auto *box = qobject_cast<QMessageBox *>(top);
                                               ASSERT_TRUE(box);
                                               told = box->text();
                                               box->accept();
                                           } });
        rightClick();
        rightClick();
        EXPECT_EQ(shown, 2);
        // Text number 760 is the reason given when elements would shrink to points.
        EXPECT_EQ(told, VIni::instance()->getText(760));
        if (row.withLongLine) {
            EXPECT_EQ(drawing(), (QStringList { shortLine, "line 0.000,1.000 10.000,1.000" }));
            // With the long line changed, exactly one undo step opens and the drawing is marked
            // modified.
            EXPECT_EQ(graphic->nextUndoStep, step + 1);
            EXPECT_TRUE(graphic->isModified());
            continue;
        }
        EXPECT_EQ(drawing(), QStringList { shortLine });
        EXPECT_EQ(graphic->nextUndoStep, step);
        EXPECT_FALSE(graphic->isModified());
    }
}

TEST_P(MoveCommandTest, MoveStaysAtTheTargetForTheNextCopySet)
{
    addLine(0, 0, 10, 0);
    graphic->tagAll(false);
    startTagged("editMove");
    // Text number 368 asks for the base point; 369, checked after the first click, asks for the
    // target.
    EXPECT_EQ(win->statusPanelWidget()->text1(), VIni::instance()->getText(368));
    click(0, 0);
    EXPECT_EQ(win->statusPanelWidget()->text1(), VIni::instance()->getText(369));
    // The preview follows the mouse with the base point on it.
    moveTo(4, 4);
    EXPECT_TRUE(graphic->previewListShown);
    // Each target click opens the dialog and closes the preview. The base point stays, so the next
    // target at (0, -5) copies from (0, 0) again.
    clickWith(0, 5, { values({ "1" }) });
    EXPECT_FALSE(graphic->previewListShown);
    clickWith(0, -5, { values({ "1" }) });
    EXPECT_EQ(drawing(), (QStringList{ "line 0.000,0.000 10.000,0.000",
                                       "line 0.000,5.000 10.000,5.000",
                                       "line 0.000,-5.000 10.000,-5.000" }));
    // A right click goes back to the base point, the next base point counts.
    rightClick();
    EXPECT_EQ(graphic->actionStep, 1);
    // After the right click the command is back to asking for the base point.
    EXPECT_EQ(win->statusPanelWidget()->text1(), VIni::instance()->getText(368));
    click(10, 0);
    clickWith(10, 20, { values({ "1" }) });
    // The new base (10, 0) and target (10, 20) give an offset of (0, 20).
    EXPECT_EQ(drawing().last(), "line 0.000,20.000 10.000,20.000");
}

TEST_P(MoveCommandTest, DialogShowsTheValuesLastConfirmedAndCancelKeepsThem)
{
    addLine(0, 0, 10, 0);
    graphic->tagAll(false);
    startTagged("editRotate");
    // Confirms angle 45 with 3 copies, so the next dialog should start from these values.
    clickWith(0, 0, { values({ "45", "3" }) });
    QStringList seen;
    const QStringList before = drawing();
    // peek() records the shown values and leaves the drawing as it was, so the dialog applies
    // nothing.
    clickWith(0, 0, { peek(&seen) });
    EXPECT_EQ(seen, (QStringList{ "45", "3" }));
    EXPECT_EQ(drawing(), before);
    seen.clear();
    clickWith(0, 0, { peek(&seen) });
    EXPECT_EQ(seen, (QStringList{ "45", "3" }));
}

TEST_P(MoveCommandTest, TooManyCopiesAreRefusedWithAMessage)
{
    addLine(0, 0, 10, 0);
    addLine(0, 5, 10, 5);
    addLine(0, 9, 10, 9);
    graphic->tagAll(false);
    const QStringList before = drawing();
    const int step = graphic->nextUndoStep;
    startTagged("editMove");
    click(0, 0);
    // 3 elements by 400,000 copies is 1.2 million.
    QString told;
    EXPECT_EQ(clickWith(1, 1,
                        { values({ "400000" }),
                          [&](QWidget *box) {
                              told = qobject_cast<QMessageBox *>(box)->text();
                              box->close();
                          } }),
              2);
    // Text number 477 is the refusal for too many copies; the drawing and undo counter stay as
    // they were.
    EXPECT_EQ(told, VIni::instance()->getText(477));
    EXPECT_EQ(drawing(), before);
    EXPECT_EQ(graphic->nextUndoStep, step);
    // At the bound it is done.
    clickWith(1, 1, { values({ "2" }) });
    // Three lines and two copies of each give 3 + 3·2 = 9 elements.
    EXPECT_EQ(drawing().size(), 9);
}

// A number of copies that is no plain whole number from 0 to 1000000 is refused with its
// reason and asked again; the value confirmed last stays.
struct TypedCopiesCase
{
    const char *name;
    // Exactly what is typed into the copies field.
    const char *typed;
    // VIni text number the refusal message must start with.
    int reason;
};

// Text number 495 is given for input that is no plain whole number. Text number 463 is given for a
// whole number outside the allowed range, including one past the int range.
const TypedCopiesCase typedCopiesCases[] = {
    { "Exponent", "1e9", 495 },
    { "Fraction", "1.5", 495 },
    { "TrailingLetter", "3x", 495 },
    { "Empty", "", 495 },
    { "Letters", "abc", 495 },
    { "PastTheIntRange", "99999999999", 463 },
    { "Negative", "-1", 463 },
    { "AboveTheResultLimit", "1000001", 463 },
};

TEST_P(MoveCommandTest, CopiesThatAreNoWholeNumberInRangeAreAskedAgain)
{
    addLine(0, 0, 10, 0);
    graphic->tagAll(false);
    startTagged("editMove");
    click(0, 0);
    // A first move confirmed with 1 copy sets the value each later dialog must fall back to.
    clickWith(0, 5, { values({ "1" }) });
    for (const TypedCopiesCase &c : typedCopiesCases) {
        SCOPED_TRACE(c.name);
        const QStringList before = drawing();
        const int step = graphic->nextUndoStep;
        QString told;
        QString askedAgain;
        // Three modals: the dialog with the bad text, the message naming it, and the dialog asked
        // again, which is cancelled.
        const int shown = clickWith(
            0, 20,
            { values({ QString::fromLatin1(c.typed) }),
              [&](QWidget *top) {
                  auto *box = qobject_cast<QMessageBox *>(top);
                  ASSERT_TRUE(box);
                  told = box->text();
                  box->accept();
              },
              [&](QWidget *top) {
                  auto *dialog = qobject_cast<VParameterDialog *>(top);
                  ASSERT_TRUE(dialog);
                  askedAgain = dialog->getStringInput(0);
                  dialog->reject();
              } });
        EXPECT_EQ(shown, 3);
        EXPECT_TRUE(told.startsWith(VIni::instance()->getText(c.reason))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QString::fromLatin1(c.typed))) << told.toStdString();
        // The dialog asked again still shows what was typed, not the last confirmed value.
        EXPECT_EQ(askedAgain, QString::fromLatin1(c.typed));
        EXPECT_EQ(drawing(), before);
        EXPECT_EQ(graphic->nextUndoStep, step);
        // The next dialog shows the number confirmed last, not 0.
        QStringList seen;
        clickWith(0, 20, { peek(&seen) });
        EXPECT_EQ(seen, QStringList{ "1" });
    }
}

// Each transform with nothing tagged: no dialog, nothing changed, no undo step, and a
// message says why.
struct UntaggedCase
{
    const char *slot;
    std::vector<std::pair<double, double>> clicks; // the last one would open the dialog
};

const UntaggedCase untaggedCases[] = {
    { "editMove", { { 0, 0 }, { 5, 5 } } },
    { "editRotate", { { 0, 0 } } },
    { "editScale", { { 0, 0 } } },
    { "editMirror", { { 20, 0 }, { 20, 10 } } },
    { "editMoveRotate", { { 0, 0 }, { 0, 0 }, { 20, 0 } } },
    { "editRotateRotate", { { 0, 0 }, { 10, 0 } } },
};

TEST_P(MoveCommandTest, NothingTaggedChangesNothingAndSaysSo)
{
    // Fifty lines, none tagged, so there is plenty that could wrongly move.
    for (int i = 0; i < 50; ++i)
        addLine(0, i, 10, i);
    const QStringList before = drawing();
    for (const UntaggedCase &c : untaggedCases) {
        SCOPED_TRACE(c.slot);
        const int step = graphic->nextUndoStep;
        startTagged(c.slot);
        for (size_t i = 0; i + 1 < c.clicks.size(); ++i)
            click(c.clicks[i].first, c.clicks[i].second);
        QString told;
        EXPECT_EQ(clickWith(c.clicks.back().first, c.clicks.back().second,
                            { [&](QWidget *top) {
                                 auto *box = qobject_cast<QMessageBox *>(top);
                                 ASSERT_TRUE(box);
                                 told = box->text();
                                 box->accept();
                             } }),
                  1);
        // Text number 496, the same message delete and change layer show when nothing is tagged.
        EXPECT_EQ(told, VIni::instance()->getText(496));
        EXPECT_EQ(drawing(), before);
        EXPECT_EQ(graphic->nextUndoStep, step);
        // Ends the command so the next slot starts fresh.
        rightClick();
        rightClick();
        rightClick();
    }
}

// Between the clicks of a move, the drawing changes: the move takes what is tagged and shown
// at its last click.
struct BetweenCase
{
    const char *name;
    // Runs on the graphic after the base point click and before the target click.
    std::function<void(VGraphic *)> change;
    // Drawing after a move with 0 copies to (0, 10).
    QStringList expected;
};

TEST_P(MoveCommandTest, ChangesBetweenTheClicksCount)
{
    // Undo removes the line on far, the last one added, so only the first line moves. Hiding far
    // keeps its line at y = 5 and moves only the other.
    const BetweenCase cases[] = {
        { "UndoTakesTheSecondLineAway", [](VGraphic *g) { g->undo(); },
          { "line 0.000,10.000 10.000,10.000" } },
        { "HiddenLayerStaysBehind", [](VGraphic *g) { g->switchLayer("far"); },
          { "line 0.000,5.000 10.000,5.000 hidden", "line 0.000,10.000 10.000,10.000" } },
    };
    for (const BetweenCase &c : cases) {
        SCOPED_TRACE(c.name);
        graphic->deleteElements();
        addLine(0, 0, 10, 0);
        addLine(0, 5, 10, 5, graphic->addLayer("far"));
        graphic->tagAll(false);
        startTagged("editMove");
        click(0, 0);
        c.change(graphic);
        clickWith(0, 10, { values({ "0" }) });
        EXPECT_EQ(drawing(), c.expected);
        rightClick();
        rightClick();
        // Shows far again if the case hid it, so the next case starts with every layer visible.
        if (!graphic->isLayerVisible(graphic->getLayerNumber("far")))
            graphic->switchLayer("far");
    }
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, MoveCommandTest, ::testing::Values(0.0, 25000.0));

// The base point is an element's end far out, the target an end near the origin: the copy
// begins exactly on the target, although the offset has no exact float.
class MoveFarTest : public TaggedEditTest
{
};

TEST_P(MoveFarTest, BasePointLandsExactlyOnTheSnappedTarget)
{
    // Both ends on the screen: 50 mm a pixel.
    graphic->zoom = 0.02f;
    graphic->offsetX = 100;
    graphic->offsetY = 700;
    // The moved line starts at (25000.1, 25000.3), and the target line at (0.0013, -0.0007). The
    // offset between them, about (-25000.0987, -25000.3007), has no exact float.
    const int moved = graphic->addLine(25000.1, 25000.3, 24000.0, 25000.3, 0, true);
    const int target = graphic->addLine(0.0013, -0.0007, 1000.0, 0.0, 0, true);
    graphic->startUndoStep();
    // Only this line is tagged; the target line must stay put.
    graphic->elements.at(moved)->setFlags(VElement::TAGGED);
    // With endpoint snapping, the clicks below land on the two lines' start points.
    graphic->getSnapper()->setEndpointsMode();
    const VElement *from = graphic->elements.at(moved);
    const VElement *to = graphic->elements.at(target);
    startTagged("editMove");
    // base is set to 0 so that clicks are absolute coordinates.
    base = 0;
    click(25000.0, 25000.0);
    clickWith(0.0, 0.0, { values({ "1" }) });
    const VElement *copy = graphic->elements.last();
    ASSERT_NE(copy, from);
    // Exact equality: the copy's start must be the target's float, not base plus a rounded offset.
    EXPECT_EQ(copy->x1, to->x1);
    EXPECT_EQ(copy->y1, to->y1);
}

// The coordinates here are absolute, so a single run with base 0 is enough.
INSTANTIATE_TEST_SUITE_P(Far, MoveFarTest, ::testing::Values(0.0));

} // namespace

namespace {

// Each transforming command's dialog shows a picture of its own, 125 x 135.
TEST_P(MoveCommandTest, EachDialogShowsItsOwnPicture)
{
    // Distinct images seen so far; a row that repeats a command adds no new one.
    QList<QImage> pictures;
    for (const TransformCase &c : transformCases) {
        SCOPED_TRACE(c.name);
        graphic->deleteElements();
        addLine(0, 0, 10, 0);
        graphic->tagAll(false);
        startTagged(c.slot);
        for (size_t i = 0; i + 1 < c.clicks.size(); ++i)
            click(c.clicks[i].first, c.clicks[i].second);
        QImage shown;
        clickWith(c.clicks.back().first, c.clicks.back().second, { [&shown](QWidget *top) {
                      // The picture is the QLabel named picture. The dialog is then rejected, so
                      // the drawing is not changed.
                      auto *label = top->findChild<QLabel *>(QStringLiteral("picture"));
                      ASSERT_TRUE(label);
                      shown = label->pixmap().toImage();
                      qobject_cast<QDialog *>(top)->reject();
                  } });
        EXPECT_EQ(shown.size(), QSize(125, 135));
        // Several rows of the table run one command: one picture per command.
        if (std::none_of(pictures.cbegin(), pictures.cend(),
                         [&shown](const QImage &seen) { return seen == shown; }))
            pictures.append(shown);
        rightClick();
        rightClick();
        rightClick();
        EXPECT_EQ(graphic->action, -1);
    }
    // The ten rows use six commands, so six distinct pictures means each command has its own
    // picture and shows the same one on every run.
    EXPECT_EQ(pictures.size(), 6);
}

} // namespace
