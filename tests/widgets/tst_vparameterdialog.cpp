/*
 * Tests of VParameterDialog, a fixed-size modal dialog with a picture in the left column, label
 * and edit rows beside it, and OK, Cancel and Help on the bottom grid row. The fixture loads the
 * shipped language so the button texts can be compared with ini texts, and cell() reads a widget's
 * place in the dialog's grid so the layout is checked by position. Rows are added with addInput,
 * addIntInput or addFloatInput and read back by index as strings, ints or floats. Tests that need
 * exec() run it through runWithModals, which performs the answer while the dialog's modal loop is
 * running.
 */
#include "widgets/vparameterdialog.h"

#include "core/vini.h"
#include "modalscript.h"
#include "testsupport.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"

#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

namespace {

class ParameterDialogTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // The button checks compare against ini->getText, so a language must be loaded before any
        // dialog is built.
        useShippedLanguage();
    }
    static QPixmap picture()
    {
        // Any non-null pixmap will do; the frame test only checks that the picture label holds
        // one.
        QPixmap p(64, 48);
        p.fill(Qt::darkGray);
        return p;
    }
    // Where the widget lies in the grid: row, column, row span, column span.
    static QList<int> cell(const VParameterDialog &dialog, QWidget *widget)
    {
        // indexOf gives -1 for a widget outside the grid; the position then stays {-1, -1, 0, 0},
        // so a comparison fails and shows where the widget is missing.
        const int index = dialog.grid()->indexOf(widget);
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        if (index >= 0)
            dialog.grid()->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        return { row, column, rowSpan, columnSpan };
    }
};

TEST_F(ParameterDialogTest, FrameAsTheUserSeesIt)
{
    VParameterDialog dialog(nullptr, QStringLiteral("Move"), picture());
    EXPECT_EQ(dialog.objectName(), QStringLiteral("Move"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Move"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.size(), QSize(360, 160));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    QGridLayout *grid = dialog.grid();
    EXPECT_EQ(grid->rowCount(), 8);
    EXPECT_EQ(grid->columnCount(), 4);
    EXPECT_EQ(grid->contentsMargins(), QMargins(8, 8, 8, 8));
    EXPECT_EQ(grid->horizontalSpacing(), 0);
    EXPECT_EQ(grid->verticalSpacing(), 0);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(grid->rowStretch(row), 1) << row;
    // The picture column takes 17 parts of the width and each of the other three takes 8.
    const int stretch[] = { 17, 8, 8, 8 };
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(grid->columnStretch(column), stretch[column]) << column;

    // The picture fills column 0 over all eight grid rows.
    EXPECT_EQ(cell(dialog, dialog.pictureLabel()), QList<int>({ 0, 0, 8, 1 }));
    EXPECT_FALSE(dialog.pictureLabel()->pixmap().isNull());
    const struct
    {
        VPushButton *button;
        int text;
        int column;
    } buttons[] = {
        { dialog.okButton(), 46, 1 },
        { dialog.cancelButton(), 47, 2 },
        { dialog.helpButton(), 48, 3 },
    };
    for (const auto &b : buttons) {
        EXPECT_FALSE(ini->getText(b.text).isEmpty()) << b.text;
        EXPECT_EQ(b.button->text(), ini->getText(b.text)) << b.text;
        // All three buttons sit on the last grid row, row 7, in columns 1 to 3.
        EXPECT_EQ(cell(dialog, b.button), QList<int>({ 7, b.column, 1, 1 })) << b.text;
    }
}

TEST_F(ParameterDialogTest, RowsFillTheGridAndAnEighthLiesOverTheSeventh)
{
    VParameterDialog dialog(nullptr, QStringLiteral("Rotate"), picture());
    // Nine rows are more than the seven grid rows above the buttons.
    for (int i = 0; i < 9; ++i)
        dialog.addInput(QStringLiteral("Row %1").arg(i), QString::number(i * 10));
    ASSERT_EQ(dialog.rowCount(), 9);
    for (int i = 0; i < 9; ++i) {
        // Rows 0 to 6 take grid rows 0 to 6, and every later row lands on row 6 too: i = 8 gives
        // qMin(8, 6) = 6.
        const int row = qMin(i, 6);
        EXPECT_EQ(dialog.rowLabel(i)->text(), QStringLiteral("Row %1").arg(i));
        // The label spans columns 1 and 2, and the edit takes column 3.
        EXPECT_EQ(cell(dialog, dialog.rowLabel(i)), QList<int>({ row, 1, 1, 2 })) << i;
        EXPECT_EQ(cell(dialog, dialog.rowEdit(i)), QList<int>({ row, 3, 1, 1 })) << i;
        // Each row keeps its own index even where it lies over another.
        EXPECT_EQ(dialog.getStringInput(i), QString::number(i * 10)) << i;
    }
    // An index past the last row or below zero reads as a null string, not an empty one.
    EXPECT_TRUE(dialog.getStringInput(9).isNull());
    EXPECT_TRUE(dialog.getStringInput(-1).isNull());
    EXPECT_EQ(dialog.rowEdit(9), nullptr);
}

TEST_F(ParameterDialogTest, NumbersAreShownAsTyped)
{
    VParameterDialog dialog(nullptr, QStringLiteral("Scale"), picture());
    dialog.addFloatInput(QStringLiteral("Factor"), 2.5f);
    dialog.addFloatInput(QStringLiteral("Angle"), 10.0f);
    dialog.addFloatInput(QStringLiteral("Small"), -0.125f);
    dialog.addFloatInput(QStringLiteral("Sheet"), 30000.0f);
    dialog.addIntInput(QStringLiteral("Copies"), 3);
    dialog.addIntInput(QStringLiteral("Negative"), -12);
    // Floats are shown without trailing zeros or a decimal point when whole: 10.0f reads as "10".
    const char *shown[] = { "2.5", "10", "-0.125", "30000", "3", "-12" };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(dialog.getStringInput(i), QString::fromLatin1(shown[i])) << i;
    // The largest float is shown in full and still fits the row.
    dialog.addFloatInput(QStringLiteral("Huge"), std::numeric_limits<float>::max());
    // The row text may be at most 255 characters, and the largest float must read back exactly.
    EXPECT_LE(dialog.getStringInput(6).size(), 255);
    EXPECT_EQ(dialog.getFloatInput(6), std::numeric_limits<float>::max());
}

TEST_F(ParameterDialogTest, RowsReadAsNumbers)
{
    // Ints read only when the whole trimmed text is an integer in range, so "12abc", "2.5" and
    // "2147483648" give 0; floats read the leading number, so "12abc" gives 12 and "1,5" gives 1,
    // while "0x10" and "inf" give 0.
    const struct
    {
        const char *text;
        int asInt;
        float asFloat;
    } cases[] = {
        { "", 0, 0.0f },
        { "12", 12, 12.0f },
        { "  12  ", 12, 12.0f },
        { "+7", 7, 7.0f },
        { "-7", -7, -7.0f },
        { "12abc", 0, 12.0f },
        { "2.5", 0, 2.5f },
        { "1e3", 0, 1000.0f },
        { "abc", 0, 0.0f },
        { "2147483647", 2147483647, 2147483647.0f },
        { "2147483648", 0, 2147483648.0f },
        { "-2147483648", -2147483647 - 1, -2147483648.0f },
        { "1,5", 0, 1.0f },
        { "0x10", 0, 0.0f },
        { "inf", 0, 0.0f },
    };
    VParameterDialog dialog(nullptr, QStringLiteral("Mirror"), picture());
    dialog.addInput(QStringLiteral("Value"), QString());
    for (const auto &c : cases) {
        // One row is reused, and setText replaces its text for each case.
        dialog.rowEdit(0)->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(dialog.getIntInput(0), c.asInt) << c.text;
        EXPECT_EQ(dialog.getFloatInput(0), c.asFloat) << c.text;
    }
    // A row that does not exist reads as 0.
    EXPECT_EQ(dialog.getIntInput(1), 0);
    // A negative index also reads as 0.
    EXPECT_EQ(dialog.getFloatInput(-1), 0.0f);
}

TEST_F(ParameterDialogTest, KeysAndButtonsAcceptOrReject)
{
    const struct
    {
        const char *name;
        // Runs on the dialog while exec() is waiting, then must end the dialog one way or another.
        std::function<void(VParameterDialog &)> answer;
        int result;
    } cases[] = {
        { "Return in a row",
          [](VParameterDialog &d) { QTest::keyClick(d.rowEdit(1), Qt::Key_Return); },
          QDialog::Accepted },
        { "Return with Cancel focused",
          [](VParameterDialog &d) {
              d.cancelButton()->setFocus();
              // Return accepts even when Cancel has the focus.
              QTest::keyClick(d.cancelButton(), Qt::Key_Return);
          },
          QDialog::Accepted },
        { "Escape", [](VParameterDialog &d) { QTest::keyClick(d.rowEdit(0), Qt::Key_Escape); },
          QDialog::Rejected },
        { "OK clicked", [](VParameterDialog &d) { d.okButton()->click(); }, QDialog::Accepted },
        { "Cancel clicked", [](VParameterDialog &d) { d.cancelButton()->click(); },
          QDialog::Rejected },
        { "closed", [](VParameterDialog &d) { d.close(); }, QDialog::Rejected },
    };
    for (const auto &test : cases) {
        VParameterDialog dialog(nullptr, QStringLiteral("Move"), picture());
        dialog.addIntInput(QStringLiteral("Copies"), 0);
        dialog.addFloatInput(QStringLiteral("Angle"), 45.0f);
        // -1 is no dialog result, so a case whose exec() never returns a value fails the check.
        int result = -1;
        runWithModals([&] { result = dialog.exec(); }, { [&](QWidget *) { test.answer(dialog); } });
        EXPECT_EQ(result, test.result) << test.name;
        // No answer may change the values typed into the rows.
        EXPECT_EQ(dialog.getIntInput(0), 0) << test.name;
        EXPECT_EQ(dialog.getFloatInput(1), 45.0f) << test.name;
    }
}

TEST_F(ParameterDialogTest, F1PressesHelpWhichLeavesTheDialogOpen)
{
    VParameterDialog dialog(nullptr, QStringLiteral("Move"), picture());
    dialog.addIntInput(QStringLiteral("Copies"), 0);
    // Counts the Help button's clicks so that F1 can be checked to press it exactly once.
    QSignalSpy help(dialog.helpButton(), &QPushButton::clicked);
    bool openAfterF1 = false;
    int result = -1;
    runWithModals([&] { result = dialog.exec(); }, { [&](QWidget *) {
                      // The key click must reach an active window, or F1 may go nowhere.
                      ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                      QTest::keyClick(dialog.rowEdit(0), Qt::Key_F1);
                      // The button shows itself pressed a moment before it clicks.
                      if (help.isEmpty())
                          help.wait(2000);
                      // Read before reject() so it shows whether Help left the dialog open.
                      openAfterF1 = dialog.isVisible();
                      // Ends exec() so the test can go on; the result is then Rejected.
                      dialog.reject();
                  } });
    EXPECT_EQ(help.count(), 1);
    EXPECT_TRUE(openAfterF1);
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace
