#include "editcommandtest.h"
#include "modalscript.h"

#include "core/vini.h"
#include "widgets/vstatuspanel.h"

#include <QCoreApplication>
#include <QImage>
#include <QRadioButton>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace {

class RoundCommandTest : public PickEditTest
{
public:
    QString hint1() const { return win->statusPanelWidget()->text1(); }
    static QString text(int number) { return VIni::instance()->getText(number); }
    VInputPanel *input() const { return win->inputPanelWidget(); }
    void chooseTrim(bool trim)
    {
        QRadioButton *button = input()->radioButton(trim ? 0 : 1);
        ASSERT_TRUE(button);
        button->setChecked(true);
    }
    // Two lines from the corner (0, 0) along the axes.
    void corner()
    {
        addLine(0, 0, 50, 0);
        addLine(0, 0, 0, 50);
    }
    // Two lines crossing at (0, 0).
    void cross()
    {
        addLine(-50, 0, 50, 0);
        addLine(0, -50, 0, 50);
    }
};

// A round or bevel run on two picked elements: typed values, the trim choice, the picks and,
// for round, where the mouse chooses the fillet.
struct CornerCase
{
    const char *name;
    const char *slot;
    std::function<void(RoundCommandTest &)> build;
    QStringList values;
    bool trim;
    Pick first;
    Pick second;
    Pick quarter;
    QStringList expected;
};

const CornerCase cornerCases[] = {
    { "RoundKeepsTheLines",
      "editRound",
      [](RoundCommandTest &t) { t.cross(); },
      { "10" },
      false,
      { 30, 0 },
      { 0, 30 },
      { 20, 20 },
      { "arc 10.000,10.000 r10.000 270.000-180.000 cw", "line -50.000,0.000 50.000,0.000",
        "line 0.000,-50.000 0.000,50.000" } },
    { "RoundInTheQuarterOfTheMouse",
      "editRound",
      [](RoundCommandTest &t) { t.cross(); },
      { "10" },
      false,
      { 30, 0 },
      { 0, 30 },
      { -20, -20 },
      { "arc -10.000,-10.000 r10.000 90.000-0.000 cw", "line -50.000,0.000 50.000,0.000",
        "line 0.000,-50.000 0.000,50.000" } },
    { "RoundTrimsToTheTangentPoints",
      "editRound",
      [](RoundCommandTest &t) { t.corner(); },
      { "10" },
      true,
      { 30, 0 },
      { 0, 30 },
      { 5, 5 },
      { "arc 10.000,10.000 r10.000 270.000-180.000 cw", "line 0.000,10.000 0.000,50.000",
        "line 10.000,0.000 50.000,0.000" } },
    { "RoundALineAndACircleApart",
      "editRound",
      [](RoundCommandTest &t) {
          t.addLine(-50, 0, 50, 0);
          t.addCircle(0, 30, 10);
      },
      { "15" },
      false,
      { 30, 0 },
      { 0, 20 },
      { 20, 15 },
      { "arc 20.000,15.000 r15.000 270.000-143.130 cw", "circle 0.000,30.000 r10.000",
        "line -50.000,0.000 50.000,0.000" } },
    { "BevelKeepsTheLines",
      "editBevel",
      [](RoundCommandTest &t) { t.corner(); },
      { "10", "5" },
      false,
      { 30, 0 },
      { 0, 30 },
      { 0, 0 },
      { "line 0.000,0.000 0.000,50.000", "line 0.000,0.000 50.000,0.000",
        "line 10.000,0.000 0.000,5.000" } },
    { "BevelOfDistancesWithADecimalComma",
      "editBevel",
      [](RoundCommandTest &t) { t.corner(); },
      { "7,5", "2,5" },
      false,
      { 30, 0 },
      { 0, 30 },
      { 0, 0 },
      { "line 0.000,0.000 0.000,50.000", "line 0.000,0.000 50.000,0.000",
        "line 7.500,0.000 0.000,2.500" } },
    { "RoundOfARadiusWithADecimalComma",
      "editRound",
      [](RoundCommandTest &t) { t.cross(); },
      { "2,5" },
      false,
      { 30, 0 },
      { 0, 30 },
      { 20, 20 },
      { "arc 2.500,2.500 r2.500 270.000-180.000 cw", "line -50.000,0.000 50.000,0.000",
        "line 0.000,-50.000 0.000,50.000" } },
    { "BevelTrimsToItsEnds",
      "editBevel",
      [](RoundCommandTest &t) { t.cross(); },
      { "10", "5" },
      true,
      { 30, 0 },
      { 0, 30 },
      { 0, 0 },
      { "line 0.000,5.000 0.000,50.000", "line 10.000,0.000 0.000,5.000",
        "line 10.000,0.000 50.000,0.000" } },
};

TEST_P(RoundCommandTest, JoinsThePickedElementsAsOneUndoStep)
{
    for (const CornerCase &c : cornerCases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        c.build(*this);
        const std::string before = drawing();
        start(c.slot);
        for (int row = 0; row < c.values.size(); ++row)
            type(row, c.values.at(row));
        chooseTrim(c.trim);
        click(c.first.x, c.first.y);
        ASSERT_EQ(graphic->actionStep, 2);
        click(c.second.x, c.second.y);
        if (QString(c.slot) == "editRound") {
            ASSERT_EQ(graphic->actionStep, 3);
            EXPECT_EQ(hint1(), text(401));
            moveTo(c.quarter.x, c.quarter.y);
            EXPECT_TRUE(graphic->previewElementShown);
            click(c.quarter.x, c.quarter.y);
        }
        EXPECT_EQ(drawing(), shape(c.expected));
        EXPECT_EQ(graphic->actionStep, 1);
        graphic->undo();
        EXPECT_EQ(drawing(), before);
        rightClick();
        EXPECT_EQ(graphic->action, -1);
        EXPECT_FALSE(input()->isVisible());
    }
}

// Values that would make junk: a bevel of no length or one past the corner, a fillet of no
// size or between the halves of a cut line. The click changes nothing, opens no undo step,
// and the status panel says why.
struct JunkCornerCase
{
    const char *name;
    const char *slot;
    std::function<void(RoundCommandTest &)> build;
    QStringList values;
    Pick first;
    Pick second;
    Pick quarter;
    int reason;
};

const JunkCornerCase junkCornerCases[] = {
    { "BevelOfDistance0", "editBevel", [](RoundCommandTest &t) { t.corner(); }, { "0", "0" },
      { 30, 0 }, { 0, 30 }, { 0, 0 }, 486 },
    { "BevelOfATinyDistance", "editBevel", [](RoundCommandTest &t) { t.corner(); },
      { "1e-300", "1e-300" }, { 30, 0 }, { 0, 30 }, { 0, 0 }, 486 },
    { "BevelOfANegativeDistance", "editBevel", [](RoundCommandTest &t) { t.corner(); },
      { "-5", "-5" }, { 30, 0 }, { 0, 30 }, { 0, 0 }, 486 },
    { "RoundOfRadius0", "editRound", [](RoundCommandTest &t) { t.corner(); }, { "0" }, { 30, 0 },
      { 0, 30 }, { 5, 5 }, 487 },
    // Collinear lines have no corner: a bevel would split them into collinear pieces, or lie
    // over them and be cut twice.
    { "BevelOfTheHalvesOfACutLine", "editBevel",
      [](RoundCommandTest &t) {
          t.addLine(0, 0, 50, 0);
          t.addLine(50, 0, 100, 0);
      },
      { "5", "5" }, { 20, 0 }, { 80, 0 }, { 0, 0 }, 489 },
    { "RoundOfTheHalvesOfACutLine", "editRound",
      [](RoundCommandTest &t) {
          t.addLine(-50, 0, 0, 0);
          t.addLine(0, 0, 50, 0);
      },
      { "10" }, { -20, 0 }, { 20, 0 }, { 0, 10 }, 488 },
};

TEST_P(RoundCommandTest, JunkChangesNothingAndSaysWhy)
{
    for (const JunkCornerCase &c : junkCornerCases) {
        for (const bool trim : { true, false }) {
            SCOPED_TRACE(std::string(c.name) + (trim ? " trimming" : " keeping"));
            freshDocument();
            c.build(*this);
            const std::string before = drawing();
            const int step = graphic->nextUndoStep;
            start(c.slot);
            for (int row = 0; row < c.values.size(); ++row)
                type(row, c.values.at(row));
            chooseTrim(trim);
            click(c.first.x, c.first.y);
            ASSERT_EQ(graphic->actionStep, 2);
            win->statusPanelWidget()->setMessage(QString());
            click(c.second.x, c.second.y);
            if (QString(c.slot) == "editRound") {
                ASSERT_EQ(graphic->actionStep, 3);
                click(c.quarter.x, c.quarter.y);
            }
            EXPECT_EQ(graphic->actionStep, 1);
            EXPECT_EQ(drawing(), before);
            EXPECT_EQ(graphic->nextUndoStep, step);
            // The reason stays while the mouse looks for the next element.
            moveTo(c.first.x, c.first.y);
            EXPECT_EQ(win->statusPanelWidget()->message(), text(c.reason));
            rightClick();
        }
    }
}

// A fillet or bevel larger than a picked line would trim it past its far end, leaving a stub
// that runs away from the corner: refused with the reason, nothing changed, no step.
TEST_P(RoundCommandTest, LargerThanAPickedLineIsRefusedWithAReason)
{
    const struct
    {
        const char *name;
        const char *slot;
        QStringList values;
        bool trim;
        int reason;
    } rows[] = {
        { "RoundTrimming", "editRound", { "25" }, true, 488 },
        { "BevelTrimming", "editBevel", { "30", "10" }, true, 489 },
        { "BevelKeeping", "editBevel", { "30", "10" }, false, 489 },
        { "BevelKeepingTheOtherWay", "editBevel", { "10", "40" }, false, 489 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        freshDocument();
        addLine(0, 0, 20, 0);
        addLine(20, 0, 20, 30);
        const std::string before = drawing();
        graphic->setModified(false);
        const int step = graphic->nextUndoStep;
        start(row.slot);
        for (int i = 0; i < row.values.size(); ++i)
            type(i, row.values.at(i));
        chooseTrim(row.trim);
        click(10, 0);
        ASSERT_EQ(graphic->actionStep, 2);
        win->statusPanelWidget()->setMessage(QString());
        click(20, 15);
        if (QString(row.slot) == "editRound") {
            ASSERT_EQ(graphic->actionStep, 3);
            click(15, 5);
        }
        EXPECT_EQ(drawing(), before);
        EXPECT_EQ(graphic->nextUndoStep, step);
        EXPECT_FALSE(graphic->isModified());
        EXPECT_EQ(win->statusPanelWidget()->message(), text(row.reason));
        rightClick();
        rightClick();
    }
    // The same round that just fits is made: the bottom line is used up to its start.
    freshDocument();
    addLine(0, 0, 20, 0);
    addLine(20, 0, 20, 30);
    start("editRound");
    type(0, QStringLiteral("19"));
    chooseTrim(true);
    click(10, 0);
    click(20, 15);
    click(15, 5);
    EXPECT_EQ(drawing(), shape({ "arc 1.000,19.000 r19.000 270.000-0.000", "line 0.000,0.000 1.000,0.000",
                                 "line 20.000,19.000 20.000,30.000" }));
}

// Round and bevel take a fillet or bevel up to the far end of a picked line the same way: a
// new end on the line, or past its far end by no more than the tolerance, fits and uses the
// line up to that end (a piece shorter than the tolerance is no element); one further out
// is refused with the reason. The bottom line (0, 0)-(20, 0) meets (20, 0)-(20, 30); the
// radius or first distance is the line's length plus the row's amount.
TEST_P(RoundCommandTest, UpToTheFarEndOfALineFitsAndUsesItUp)
{
    enum Left { Piece, Nothing, PieceOrNothing, Refused };
    const struct
    {
        const char *name;
        double beyond;
        Left left;
    } amounts[] = {
        { "AHundredthShort", -0.01, Piece },
        { "AThousandthShort", -0.001, PieceOrNothing },
        { "HalfAThousandthShort", -0.0005, Nothing },
        { "Exactly", 0.0, Nothing },
        { "HalfAThousandthLonger", 0.0005, Nothing },
        { "TwoThousandthsLonger", 0.002, Refused },
        { "ATenthLonger", 0.1, Refused },
    };
    for (const char *slot : { "editRound", "editBevel" }) {
        const bool round = QString(slot) == "editRound";
        for (const auto &row : amounts) {
            SCOPED_TRACE(std::string(slot) + " " + row.name);
            freshDocument();
            addLine(0, 0, 20, 0);
            addLine(20, 0, 20, 30);
            const std::string before = drawing();
            graphic->setModified(false);
            const int step = graphic->nextUndoStep;
            start(slot);
            const QString amount = QString::number(20.0 + row.beyond, 'f', 4);
            type(0, amount);
            if (!round)
                type(1, QStringLiteral("10"));
            chooseTrim(true);
            click(10, 0);
            ASSERT_EQ(graphic->actionStep, 2);
            win->statusPanelWidget()->setMessage(QString());
            click(20, 15);
            if (round) {
                ASSERT_EQ(graphic->actionStep, 3);
                click(15, 5);
            }
            if (row.left == Refused) {
                EXPECT_EQ(drawing(), before);
                EXPECT_EQ(graphic->nextUndoStep, step);
                EXPECT_FALSE(graphic->isModified());
                EXPECT_EQ(win->statusPanelWidget()->message(), text(round ? 488 : 489));
            } else {
                EXPECT_GT(graphic->nextUndoStep, step);
                EXPECT_TRUE(graphic->isModified());
                EXPECT_TRUE(win->statusPanelWidget()->message().isEmpty());
                // What is left of the bottom line, and the new element's end at its side.
                QList<const VElement *> pieces;
                double nearest = 1e9;
                for (const VElement *e : graphic->elements) {
                    if (!e->hasFlags(VElement::ACTIVE) || e->hasFlags(VElement::DELETED))
                        continue;
                    if (e->type == VElement::LINE && e->y1 == e->y2 && e->y1 == float(base))
                        pieces << e;
                    const bool added = round ? e->type == VElement::ARC
                                             : e->type == VElement::LINE && e->y1 != e->y2
                                                 && e->x1 != e->x2;
                    if (!added)
                        continue;
                    for (const auto &[x, y] : { std::pair(e->x1, e->y1), std::pair(e->x2, e->y2) })
                        nearest = std::min(nearest, std::hypot(double(x) - (base - row.beyond),
                                                               double(y) - base));
                }
                // The fillet or bevel ends where the amount puts it, to a float step 25 m out.
                EXPECT_LT(nearest, 0.0025);
                if (row.left == Nothing)
                    EXPECT_TRUE(pieces.isEmpty());
                if (row.left == Piece) {
                    ASSERT_EQ(pieces.size(), 1);
                    EXPECT_EQ(pieces.first()->x1, float(base));
                    EXPECT_NEAR(pieces.first()->x2, base - row.beyond, 0.0025);
                }
                if (row.left == PieceOrNothing && !pieces.isEmpty()) {
                    ASSERT_EQ(pieces.size(), 1);
                    EXPECT_LE(pieces.first()->getLength(), 0.002f);
                }
            }
            rightClick();
            rightClick();
        }
    }
}

// The view shows what the drawing holds after the command: a fillet that keeps the elements
// leaves their corner pieces on the screen, as a full render draws them.
TEST_P(RoundCommandTest, TheViewShowsTheDrawingAfterAFillet)
{
    for (const bool trim : { false, true }) {
        SCOPED_TRACE(trim ? "trimming" : "keeping");
        freshDocument();
        corner();
        graphic->renderCanvas();
        start("editRound");
        type(0, QStringLiteral("20"));
        chooseTrim(trim);
        click(30, 0);
        click(0, 30);
        moveTo(10, 10);
        click(10, 10);
        // While the command goes on, with the pointer away from every element, and after it.
        moveTo(200, 200);
        QCoreApplication::processEvents();
        ASSERT_EQ(graphic->actionStep, 1);
        QImage shown = graphic->canvas().copy();
        graphic->renderCanvas();
        EXPECT_TRUE(shown == graphic->canvas());
        rightClick();
        ASSERT_EQ(graphic->action, -1);
        QCoreApplication::processEvents();
        shown = graphic->canvas().copy();
        graphic->renderCanvas();
        EXPECT_TRUE(shown == graphic->canvas());
        if (trim)
            EXPECT_EQ(drawing(), shape({ "arc 20.000,20.000 r20.000 270.000-180.000 cw",
                                         "line 0.000,20.000 0.000,50.000",
                                         "line 20.000,0.000 50.000,0.000" }));
        else
            EXPECT_EQ(drawing(), shape({ "arc 20.000,20.000 r20.000 270.000-180.000 cw",
                                         "line 0.000,0.000 0.000,50.000",
                                         "line 0.000,0.000 50.000,0.000" }));
    }
}

TEST_P(RoundCommandTest, ThePreviewFollowsATypedRadius)
{
    cross();
    start("editRound");
    type(0, QStringLiteral("10"));
    click(30, 0);
    click(0, 30);
    moveTo(20, 20);
    ASSERT_TRUE(graphic->previewElementShown);
    EXPECT_FLOAT_EQ(graphic->previewElement->cr, 10.0f);
    type(0, QStringLiteral("5"));
    EXPECT_FLOAT_EQ(graphic->previewElement->cr, 5.0f);
    EXPECT_NEAR(graphic->previewElement->cx - base, 5.0, 0.002);
    // Right releases step back: to the second pick, the first, and out.
    rightClick();
    EXPECT_EQ(graphic->actionStep, 2);
    EXPECT_EQ(hint1(), text(400));
    rightClick();
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(hint1(), text(399));
    rightClick();
    EXPECT_EQ(graphic->action, -1);
}

// Elements that meet nowhere have no corner: the second pick changes nothing, the status
// panel says why, and the command waits for another second element.
TEST_P(RoundCommandTest, ElementsWithoutACornerAreRefusedWithAReason)
{
    const struct
    {
        const char *name;
        Pick from1, to1, from2, to2;
        Pick first, second;
    } rows[] = {
        { "Parallel", { 0, 0 }, { 50, 0 }, { 0, 30 }, { 50, 30 }, { 20, 0 }, { 20, 30 } },
        { "OnOneLineApart", { 0, 0 }, { 40, 0 }, { 60, 0 }, { 100, 0 }, { 20, 0 }, { 80, 0 } },
        { "OnOneLineOverlapping", { 0, 0 }, { 60, 0 }, { 40, 0 }, { 100, 0 }, { 10, 0 },
          { 90, 0 } },
    };
    for (const auto &row : rows) {
        for (const char *slot : { "editRound", "editBevel" }) {
            SCOPED_TRACE(std::string(row.name) + " " + slot);
            freshDocument();
            addLine(row.from1.x, row.from1.y, row.to1.x, row.to1.y);
            addLine(row.from2.x, row.from2.y, row.to2.x, row.to2.y);
            const std::string before = drawing();
            const int step = graphic->nextUndoStep;
            start(slot);
            click(row.first.x, row.first.y);
            ASSERT_EQ(graphic->actionStep, 2);
            win->statusPanelWidget()->setMessage(QString());
            click(row.second.x, row.second.y);
            EXPECT_EQ(graphic->actionStep, 2);
            EXPECT_EQ(drawing(), before);
            EXPECT_EQ(graphic->nextUndoStep, step);
            EXPECT_EQ(win->statusPanelWidget()->message(), text(761));
            // The reason stands while the mouse moves on.
            moveTo(row.second.x + 2, row.second.y + 2);
            EXPECT_EQ(win->statusPanelWidget()->message(), text(761));
            rightClick();
            rightClick();
        }
    }
}

TEST_P(RoundCommandTest, ValuesAndTheTrimChoiceStayForTheNextCommand)
{
    start("editRound");
    type(0, QStringLiteral("7.5"));
    chooseTrim(true);
    cross();
    click(30, 0);
    click(0, 30);
    click(20, 20);
    rightClick();
    start("editBevel");
    type(0, QStringLiteral("3"));
    type(1, QStringLiteral("4"));
    chooseTrim(false);
    click(30, 0);
    click(0, 30);
    rightClick();
    freshDocument();
    start("editRound");
    EXPECT_FLOAT_EQ(input()->getFloat(0), 7.5f);
    EXPECT_EQ(input()->isRadioChecked(0), 1);
    start("editBevel");
    EXPECT_FLOAT_EQ(input()->getFloat(0), 3.0f);
    EXPECT_FLOAT_EQ(input()->getFloat(1), 4.0f);
    EXPECT_EQ(input()->isRadioChecked(1), 1);
}

TEST_P(RoundCommandTest, PicksThatGoAwayCountAsNone)
{
    // The second element is undone while round waits for the fillet's quarter: no arc.
    addLine(-50, 0, 50, 0);
    addLine(0, -50, 0, 50);
    start("editRound");
    click(30, 0);
    click(0, 30);
    ASSERT_EQ(graphic->actionStep, 3);
    graphic->undo();
    moveTo(20, 20);
    EXPECT_EQ(graphic->actionStep, 1);
    click(20, 20);
    EXPECT_EQ(drawing(), shape({ "line -50.000,0.000 50.000,0.000" }));
    // Each document keeps its own picks: a bevel begun in another document and closed with
    // it leaves this one's first pick alone.
    start("editBevel");
    VGraphic *first = graphic;
    click(30, 0);
    ASSERT_EQ(first->actionStep, 2);
    freshDocument();
    addLine(0, 0, 50, 0);
    addLine(0, 0, 0, 50);
    start("editBevel");
    click(30, 0);
    ASSERT_EQ(graphic->actionStep, 2);
    // The drawing changed: Close asks, and Yes closes it.
    EXPECT_EQ(runWithModals([this] { win->fileClose(); },
                            { [](QWidget *question) { qobject_cast<QDialog *>(question)->accept(); } }),
              1);
    graphic = win->currentGraphic();
    ASSERT_EQ(graphic, first);
    moveTo(0, 30);
    EXPECT_EQ(graphic->actionStep, 2);
    EXPECT_EQ(drawing(), shape({ "line -50.000,0.000 50.000,0.000" }));
}

// Round and bevel each show their own corner on both choices, trimmed and kept, and none
// is the picture of another button.
TEST_P(RoundCommandTest, EachCommandShowsItsOwnCornerPictures)
{
    QList<QImage> pictures;
    for (const char *slot : { "editRound", "editBevel" }) {
        SCOPED_TRACE(slot);
        start(slot);
        for (int choice : { 0, 1 }) {
            QRadioButton *button = input()->radioButton(choice);
            ASSERT_TRUE(button);
            const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
            EXPECT_FALSE(picture.isNull());
            EXPECT_LE(picture.height(), VInputPanel::RowHeight);
            EXPECT_FALSE(pictures.contains(picture));
            pictures.append(picture);
        }
        rightClick();
    }
    for (const char *button : { "edittrim", "editround", "editbevel" }) {
        const QImage other(QStringLiteral(":/resources/%1.xpm").arg(QLatin1String(button)));
        EXPECT_FALSE(pictures.contains(other.convertToFormat(pictures.first().format()))) << button;
    }
}

INSTANTIATE_EDIT_PLACES(RoundCommandTest);

} // namespace
