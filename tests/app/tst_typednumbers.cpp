#include "core/vini.h"
#include "core/vrange.h"
#include "editcommandfixture.h"
#include "editcommandtest.h"
#include "widgets/vstatuspanel.h"

#include <QMessageBox>
#include <QRadioButton>

// Number fields of the edit and construction commands read the whole typed text: a decimal
// point, or a decimal comma where the text holds no other comma. Anything else is refused
// with its reason and asked again; nothing changes meanwhile.

namespace {

QString text(int number)
{
    return VIni::instance()->getText(number);
}

using TypedDialogTest = TaggedEditTest;

// One number typed into a transforming command's dialog, copies 0: the tagged line from
// (0, 0) to (10, 0) is replaced by the result, the same as with the number written with a
// point; or the text is refused with the reason, asked again and the dialog cancelled.
struct DialogCase
{
    const char *name;
    const char *slot;
    const char *typed;
    const char *sameAs; // null: refused
    int reason;
};

const DialogCase dialogCases[] = {
    { "RotateByADecimalComma", "editRotate", "22,5", "22.5", 0 },
    { "RotateByANegativeComma", "editRotate", "-0,75", "-0.75", 0 },
    { "ScaleByADecimalComma", "editScale", "1,5", "1.5", 0 },
    { "ScaleWithBlanks", "editScale", " 0,25 ", "0.25", 0 },
    { "RotateByLetters", "editRotate", "abc", nullptr, 461 },
    { "RotateByACommaAndAPoint", "editRotate", "1,000.5", nullptr, 461 },
    { "ScaleByTwoCommas", "editScale", "1,5,2", nullptr, 461 },
    { "ScaleWithAUnit", "editScale", "1,5x", nullptr, 461 },
    { "ScaleByNothing", "editScale", "", nullptr, 461 },
    { "ScaleBeyondTheDrawingsRange", "editScale", "1e30", nullptr, 463 },
};

TEST_P(TypedDialogTest, NumberRowsTakeTheWholeTextOrAskAgain)
{
    // The line after the command at the centre (0, 0) with the typed number, copies 0.
    const auto run = [&](const char *slot, const QString &typed, const std::vector<Modal> &more) {
        graphic->deleteElements();
        addLine(0, 0, 10, 0);
        graphic->tagAll(false);
        startTagged(slot);
        std::vector<Modal> steps { values({ typed, "0" }) };
        steps.insert(steps.end(), more.begin(), more.end());
        const int shown = clickWith(0, 0, steps);
        rightClick();
        rightClick();
        return shown;
    };
    for (const DialogCase &c : dialogCases) {
        SCOPED_TRACE(c.name);
        const QString typed = QString::fromLatin1(c.typed);
        if (c.sameAs) {
            ASSERT_EQ(run(c.slot, QString::fromLatin1(c.sameAs), {}), 1);
            const QStringList expected = drawing();
            EXPECT_NE(expected, QStringList { "line 0.000,0.000 10.000,0.000" });
            EXPECT_EQ(run(c.slot, typed, {}), 1);
            EXPECT_EQ(drawing(), expected);
            continue;
        }
        QString told;
        QString askedAgain;
        const int shown = run(c.slot, typed,
                              { [&](QWidget *top) {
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
        EXPECT_TRUE(told.startsWith(text(c.reason))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(typed)) << told.toStdString();
        EXPECT_EQ(askedAgain, typed);
        EXPECT_EQ(drawing(), QStringList { "line 0.000,0.000 10.000,0.000" });
    }
}

// A factor the field takes whose result would leave the drawing's range: the line stays and
// a message says why.
TEST_P(TypedDialogTest, AScaleThatWouldLeaveTheDrawingsRangeIsRefused)
{
    addLine(0, 0, 10, 0);
    graphic->tagAll(false);
    const QStringList before = drawing();
    startTagged("editScale");
    QString told;
    const int shown = clickWith(0, 0, { values({ "1e9", "0" }), [&](QWidget *top) {
                                           auto *box = qobject_cast<QMessageBox *>(top);
                                           ASSERT_TRUE(box);
                                           told = box->text();
                                           box->accept();
                                       } });
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(told, text(600));
    EXPECT_EQ(drawing(), before);
    for (const VElement *e : graphic->elements)
        EXPECT_TRUE(isWithinRange(*e));
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, TypedDialogTest, ::testing::Values(0.0, 25000.0));

class TypedPanelTest : public PickEditTest
{
protected:
    // The round or bevel keeps the picked elements.
    void keep()
    {
        QRadioButton *button = win->inputPanelWidget()->radioButton(1);
        ASSERT_TRUE(button);
        button->setChecked(true);
    }
};

TEST_P(TypedPanelTest, AParallelTakesADecimalComma)
{
    addLine(0, 0, 100, 0);
    start("linesPara");
    type(0, QStringLiteral("2,5"));
    click(50, -20);
    EXPECT_EQ(drawing(), "line 0.000,-2.500 100.000,-2.500\nline 0.000,0.000 100.000,0.000");
}

TEST_P(TypedPanelTest, AParallelDistanceThatIsNoNumberIsAskedAgain)
{
    addLine(0, 0, 100, 0);
    const std::string before = drawing();
    start("linesPara");
    type(0, QStringLiteral("2,5mm"));
    click(50, -20);
    EXPECT_EQ(drawing(), before);
    EXPECT_TRUE(win->statusPanelWidget()->message().startsWith(text(461)));
    EXPECT_EQ(graphic->actionStep, 1);
    type(0, QStringLiteral("2,5"));
    click(50, -20);
    EXPECT_EQ(drawing(), "line 0.000,-2.500 100.000,-2.500\nline 0.000,0.000 100.000,0.000");
}

// The round's radius refused at the click that would make the fillet: the command waits
// there for a number; with one the fillet is made.
TEST_P(TypedPanelTest, ARadiusThatIsNoNumberIsAskedAgain)
{
    const struct
    {
        const char *typed;
        int reason;
    } refused[] = { { "abc", 461 }, { "2,5,0", 461 }, { "1e30", 463 } };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.typed);
        freshDocument();
        addLine(-50, 0, 50, 0);
        addLine(0, -50, 0, 50);
        const std::string before = drawing();
        const int step = graphic->nextUndoStep;
        start("editRound");
        keep();
        click(30, 0);
        click(0, 30);
        ASSERT_EQ(graphic->actionStep, 3);
        type(0, QString::fromLatin1(r.typed));
        click(20, 20);
        EXPECT_EQ(graphic->actionStep, 3);
        EXPECT_EQ(drawing(), before);
        EXPECT_EQ(graphic->nextUndoStep, step);
        const QString told = win->statusPanelWidget()->message();
        EXPECT_TRUE(told.startsWith(text(r.reason))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QString::fromLatin1(r.typed))) << told.toStdString();
        type(0, QStringLiteral("2,5"));
        click(20, 20);
        EXPECT_EQ(graphic->actionStep, 1);
        EXPECT_EQ(drawing(),
                  "arc 2.500,2.500 r2.500 270.000-180.000 cw\n"
                  "line -50.000,0.000 50.000,0.000\nline 0.000,-50.000 0.000,50.000");
        rightClick();
    }
}

TEST_P(TypedPanelTest, ABevelDistanceThatIsNoNumberIsAskedAgain)
{
    addLine(0, 0, 50, 0);
    addLine(0, 0, 0, 50);
    const std::string before = drawing();
    start("editBevel");
    keep();
    type(0, QStringLiteral("10"));
    type(1, QStringLiteral("5x"));
    click(30, 0);
    click(0, 30);
    EXPECT_EQ(graphic->actionStep, 2);
    EXPECT_EQ(drawing(), before);
    EXPECT_TRUE(win->statusPanelWidget()->message().startsWith(text(461)));
    type(1, QStringLiteral("2,5"));
    click(0, 30);
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(drawing(),
              "line 0.000,0.000 0.000,50.000\nline 0.000,0.000 50.000,0.000\n"
              "line 10.000,0.000 0.000,2.500");
}

INSTANTIATE_EDIT_PLACES(TypedPanelTest);

} // namespace
