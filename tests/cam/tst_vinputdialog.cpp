/*
 * Tests the input dialog in its two frames: a line edit for a value, and a combo box filled from a
 * drawing's layers. They check geometry, focus, keys and the number check. A dialog run modally
 * goes through runAndAnswer or runWithModals, whose steps act on each window as it comes up, in
 * the order given, so exec can return inside the test. The number tests first call the static
 * refusal directly, then set a range with setNumberRange and drive exec. There each refused entry
 * brings up a message box that must be answered before the dialog takes input again. The fixed
 * sizes checked here come from the 256 by 120 default frame.
 */
#include "cam/vinputdialog.h"

#include "cam/vcombobox.h"
#include "camtestsupport.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "modalscript.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

namespace {

using InputDialogTest = CamFolderTest;

// Looks up a language text by its number in the shared VIni instance; the tests compare against
// these texts rather than fixed strings.
QString text(int number)
{
    return VIni::instance()->getText(number);
}

// Runs the dialog and lets the step act on it once it is up.
int runAndAnswer(VInputDialog &dialog, const std::function<void(VInputDialog &)> &step)
{
    // Starts at -1, which is neither QDialog::Accepted nor QDialog::Rejected, so a result that
    // exec never wrote cannot pass as either.
    int result = -1;
    // The single step receives the top window but ignores it and works on the dialog captured by
    // reference; the step itself is captured by value into the lambda.
    runWithModals([&] { result = dialog.exec(); },
                  { [&dialog, step](QWidget *) { step(dialog); } });
    return result;
}

TEST_F(InputDialogTest, LineEditFrameAsTheUserSeesIt)
{
    // Line-edit frame: prompt, maximum length 16, start text, no parent and object name.
    VInputDialog dialog(QStringLiteral("Tolerance:"), 16, QStringLiteral("0.001"), nullptr,
                        QStringLiteral("idlg"));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("idlg"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorrel"));
    EXPECT_TRUE(dialog.isModal());
    // The equal minimum and maximum sizes below keep the frame at 256 by 120.
    EXPECT_EQ(dialog.size(), QSize(256, 120));
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    EXPECT_EQ(dialog.promptLabel()->objectName(), QStringLiteral("ltext"));
    EXPECT_EQ(dialog.promptLabel()->text(), QStringLiteral("Tolerance:"));
    EXPECT_EQ(dialog.promptLabel()->alignment(), Qt::AlignCenter);
    // The label spans 236 = 256 minus a 10-pixel margin on each side.
    EXPECT_EQ(dialog.promptLabel()->geometry(), QRect(10, 10, 236, 30));

    ASSERT_NE(dialog.lineEdit(), nullptr);
    EXPECT_EQ(dialog.comboBox(), nullptr);
    EXPECT_EQ(dialog.lineEdit()->objectName(), QStringLiteral("einput"));
    // The value field is 106 = 256 - 150 wide, starting at x 75, so 75 + 106 leaves 75 on the
    // right as well.
    EXPECT_EQ(dialog.lineEdit()->geometry(), QRect(75, 42, 106, 20));
    EXPECT_EQ(dialog.lineEdit()->maxLength(), 16);
    EXPECT_EQ(dialog.lineEdit()->text(), QStringLiteral("0.001"));
    EXPECT_EQ(dialog.getText(), QStringLiteral("0.001"));

    // Language texts of the buttons, and the row of thirds under the value.
    const struct
    {
        VPushButton *button;
        int text;
        QRect geometry;
    } buttons[] = {
        { dialog.okButton(), 46, QRect(10, 80, 78, 20) },
        { dialog.cancelButton(), 47, QRect(88, 80, 78, 20) },
        { dialog.helpButton(), 48, QRect(166, 80, 78, 20) },
    };
    // Each button is a third of 236 cut down by integer division: 236 / 3 = 78.67 gives 78, so the
    // row ends at 10 + 3 * 78 = 244 and leaves 12 pixels on the right.
    for (const auto &b : buttons) {
        // A missing language text would be empty and could match an empty button text, so
        // emptiness is ruled out first.
        EXPECT_FALSE(text(b.text).isEmpty()) << b.text;
        EXPECT_EQ(b.button->text(), text(b.text)) << b.text;
        EXPECT_EQ(b.button->geometry(), b.geometry) << b.text;
    }

    // The value has the keyboard when the dialog comes up.
    dialog.show();
    // Waits until the window is active, since the focus check means nothing before then.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(QApplication::focusWidget(), dialog.lineEdit());
}

TEST_F(InputDialogTest, TypingIsCutAtTheMaximumLength)
{
    VInputDialog dialog(QStringLiteral("Name:"), 4, QString(), nullptr, QStringLiteral("idlg"));
    // Eight characters typed into a field of maximum length 4 keep only the first four.
    QTest::keyClicks(dialog.lineEdit(), QStringLiteral("abcdefgh"));
    EXPECT_EQ(dialog.getText(), QStringLiteral("abcd"));
}

TEST_F(InputDialogTest, ALongPromptWidensTheDialogAndTheButtonsShareIt)
{
    const QString prompt = QStringLiteral("Name of the new machine generator derived from "
                                          "'a generator with a rather long name':");
    VInputDialog dialog(prompt, 250, QString(), nullptr, QStringLiteral("idlg"));
    const int hint = dialog.promptLabel()->sizeHint().width();
    // The dialog grows to the label's size hint plus two 10-pixel margins; the assertion makes
    // sure this prompt really needs more than the default 256, or the width checks would prove
    // nothing.
    ASSERT_GT(hint + 20, 256);
    EXPECT_EQ(dialog.width(), hint + 20);
    EXPECT_EQ(dialog.height(), 120);
    // The whole prompt fits its label.
    EXPECT_GE(dialog.promptLabel()->width(), hint);
    // The buttons still split the inner width into thirds rounded down, as in the 78-pixel default
    // case.
    const int third = (dialog.width() - 20) / 3;
    EXPECT_EQ(dialog.okButton()->geometry(), QRect(10, 80, third, 20));
    EXPECT_EQ(dialog.cancelButton()->geometry(), QRect(10 + third, 80, third, 20));
    EXPECT_EQ(dialog.helpButton()->geometry(), QRect(10 + 2 * third, 80, third, 20));
    // The value field keeps 75 pixels on each side, so its width is the dialog width minus 150.
    EXPECT_EQ(dialog.lineEdit()->width(), dialog.width() - 150);
}

TEST_F(InputDialogTest, ATallPromptPushesTheValueAndTheButtonsDown)
{
    VInputDialog dialog(QStringLiteral("First line\nSecond line\nThird line\nFourth line"), 16,
                        QString(), nullptr, QStringLiteral("idlg"));
    const int hint = dialog.promptLabel()->sizeHint().height();
    ASSERT_GT(hint, 30);
    // Every pixel the label needs beyond its default 30 goes onto the dialog height and onto the y
    // of everything below it. For example, a hint of 64 gives extra 34, height 154, the value at y
    // 76 and the buttons at y 114.
    const int extra = hint - 30;
    EXPECT_EQ(dialog.height(), 120 + extra);
    EXPECT_EQ(dialog.promptLabel()->height(), hint);
    // Nothing lies over the prompt, and the buttons stay inside the dialog.
    const QRect prompt = dialog.promptLabel()->geometry();
    EXPECT_GE(dialog.lineEdit()->y(), prompt.bottom());
    EXPECT_EQ(dialog.lineEdit()->y(), 42 + extra);
    EXPECT_EQ(dialog.okButton()->y(), 80 + extra);
    EXPECT_LE(dialog.okButton()->geometry().bottom(), dialog.height());
}

TEST_F(InputDialogTest, ComboBoxFrameListsTheLayersOfTheDrawing)
{
    VGraphic drawing;
    drawing.addLayer("cut");
    drawing.addLayer("engrave");
    // Combo-box frame: prompt, start text, kind character, editable flag, source drawing, parent
    // and object name. Kind 'l' with a drawing lists its layers, two here, and getText gives the
    // start text.
    VInputDialog dialog(QStringLiteral("Layer:"), QStringLiteral("engrave"), 'l', false, &drawing,
                        nullptr, QStringLiteral("ldlg"));
    EXPECT_EQ(dialog.lineEdit(), nullptr);
    ASSERT_NE(dialog.comboBox(), nullptr);
    EXPECT_EQ(dialog.comboBox()->objectName(), QStringLiteral("cinput"));
    EXPECT_EQ(dialog.comboBox()->geometry(), QRect(75, 42, 106, 20));
    EXPECT_FALSE(dialog.comboBox()->isEditable());
    EXPECT_EQ(dialog.comboBox()->count(), 2);
    EXPECT_EQ(dialog.getText(), QStringLiteral("engrave"));

    // Another kind, or no drawing, leaves the box empty.
    VInputDialog other(QStringLiteral("Layer:"), QString(), 'p', false, &drawing);
    EXPECT_EQ(other.comboBox()->count(), 0);
    VInputDialog none(QStringLiteral("Layer:"), QString(), 'l', false, nullptr);
    EXPECT_EQ(none.comboBox()->count(), 0);
    EXPECT_TRUE(none.getText().isEmpty());
}

TEST_F(InputDialogTest, AnEditableComboBoxGivesTheTypedText)
{
    VInputDialog dialog(QStringLiteral("Order:"), QStringLiteral("OrderLine"), 'o', true, nullptr,
                        nullptr, QStringLiteral("odlg"));
    // An editable box with no drawing has no entries, yet getText still returns the start text.
    EXPECT_EQ(dialog.getText(), QStringLiteral("OrderLine"));
    const int result = runAndAnswer(dialog, [](VInputDialog &d) {
        // Selecting all first makes the typed text replace the start text instead of being added
        // to it.
        d.comboBox()->lineEdit()->selectAll();
        QTest::keyClicks(d.comboBox()->lineEdit(), QStringLiteral("MyOrder"));
        // Return in the box's edit field accepts the dialog, and getText then reads the typed
        // text.
        QTest::keyClick(d.comboBox()->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.getText(), QStringLiteral("MyOrder"));
}

TEST_F(InputDialogTest, KeysAndButtonsAcceptOrReject)
{
    const struct
    {
        const char *name;
        std::function<void(VInputDialog &)> answer;
        int result;
    } cases[] = {
        { "Return in the value",
          [](VInputDialog &d) { QTest::keyClick(d.lineEdit(), Qt::Key_Return); },
          QDialog::Accepted },
        { "Enter in the value",
          [](VInputDialog &d) { QTest::keyClick(d.lineEdit(), Qt::Key_Enter); },
          QDialog::Accepted },
        { "Return with Cancel focused",
          [](VInputDialog &d) {
              d.cancelButton()->setFocus();
              // The expected result is Accepted: Return here is not taken as a press of the
              // focused Cancel button.
              QTest::keyClick(d.cancelButton(), Qt::Key_Return);
          },
          QDialog::Accepted },
        { "Escape", [](VInputDialog &d) { QTest::keyClick(d.lineEdit(), Qt::Key_Escape); },
          QDialog::Rejected },
        { "OK clicked", [](VInputDialog &d) { d.okButton()->click(); }, QDialog::Accepted },
        { "Cancel clicked", [](VInputDialog &d) { d.cancelButton()->click(); }, QDialog::Rejected },
        { "closed", [](VInputDialog &d) { d.close(); }, QDialog::Rejected },
    };
    // Each case gets a fresh dialog, so no case sees the state the one before left. Since no case
    // types anything, getText must stay 2.5 whether the dialog was accepted or rejected.
    for (const auto &test : cases) {
        VInputDialog dialog(QStringLiteral("Distance:"), 16, QStringLiteral("2.5"), nullptr,
                            QStringLiteral("idlg"));
        EXPECT_EQ(runAndAnswer(dialog, test.answer), test.result) << test.name;
        EXPECT_EQ(dialog.getText(), QStringLiteral("2.5")) << test.name;
    }
}

TEST_F(InputDialogTest, F1PressesHelpWhichLeavesTheDialogOpen)
{
    VInputDialog dialog(QStringLiteral("Distance:"), 16, QStringLiteral("2.5"), nullptr,
                        QStringLiteral("idlg"));
    // The spy counts clicks of the help button, so the test can tell that F1 reached it.
    QSignalSpy help(dialog.helpButton(), &QPushButton::clicked);
    bool openAfterF1 = false;
    const int result = runAndAnswer(dialog, [&](VInputDialog &d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QTest::keyClick(d.lineEdit(), Qt::Key_F1);
        // The button shows itself pressed a moment before it clicks.
        if (help.isEmpty())
            help.wait(2000);
        // Read inside the step, before reject closes the dialog, so it records whether help left
        // the dialog open.
        openAfterF1 = d.isVisible();
        // The step must end the dialog itself, or exec would not return.
        d.reject();
    });
    EXPECT_EQ(help.count(), 1);
    EXPECT_TRUE(openAfterF1);
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(InputDialogTest, NumbersOutsideTheRangeOrNotNumbersAreRefused)
{
    const QString notANumber = text(461);
    const QString outOfRange = text(463);
    // Both refusal texts must exist; with an empty one, the startsWith checks below would pass for
    // any reason.
    ASSERT_FALSE(notANumber.isEmpty());
    ASSERT_FALSE(outOfRange.isEmpty());
    const struct
    {
        const char *typed;
        const QString *reason; // null: taken
        double value;
    } cases[] = {
        { "2.5", nullptr, 2.5 },       { "  2.5  ", nullptr, 2.5 },
        { "1e-3", nullptr, 0.001 },    { "+7", nullptr, 7.0 },
        { "0", nullptr, 0.0 },         { "30000", nullptr, 30000.0 },
        { "", &notANumber, 0 },        { "   ", &notANumber, 0 },
        { "abc", &notANumber, 0 },     { "2.5mm", &notANumber, 0 },
        { "1,5", nullptr, 1.5 },       { "0x10", &notANumber, 0 },
        { "1,000.5", &notANumber, 0 }, { "1,2,3", &notANumber, 0 },
        { "inf", &notANumber, 0 },     { "nan", &notANumber, 0 },
        { "1e999", &notANumber, 0 },   { "2.5\xc2\xb5", &notANumber, 0 },
        { "-0.001", &outOfRange, 0 },  { "30000.5", &outOfRange, 0 },
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        // Starts at -1, so the accepted "0" case proves that refusal really wrote 0.0.
        double value = -1.0;
        // Returns an empty string when the text is a number inside [0, 30000] and writes it to
        // value; otherwise it returns the reason. Per the cases, both bounds are included and
        // surrounding blanks are ignored. A single comma reads as a decimal point ("1,5" gives
        // 1.5), while a comma together with a point, or more than one comma, is refused. Values
        // that are not finite, such as inf, nan or 1e999, count as not numbers.
        const QString reason = VInputDialog::refusal(typed, 0.0, 30000.0, value);
        if (!c.reason) {
            EXPECT_TRUE(reason.isEmpty()) << c.typed << ": " << reason.toStdString();
            EXPECT_DOUBLE_EQ(value, c.value) << c.typed;
        } else {
            EXPECT_TRUE(reason.startsWith(*c.reason)) << c.typed << ": " << reason.toStdString();
            // The reason shows what was typed.
            EXPECT_TRUE(reason.endsWith(typed)) << c.typed;
        }
    }
    // The range is shown as the user would type it.
    double value = 0.0;
    // Bounds 0.5 and 2 print without trailing zeros, joined by " ... ", followed by a colon and
    // the typed text.
    EXPECT_EQ(VInputDialog::refusal(QStringLiteral("5"), 0.5, 2.0, value),
              outOfRange + QStringLiteral(" 0.5 ... 2: 5"));
}

TEST_F(InputDialogTest, ARefusedNumberIsAskedAgainUntilItFits)
{
    VInputDialog dialog(QStringLiteral("Distance:"), 16, QStringLiteral("0.0000"), nullptr,
                        QStringLiteral("idlg"));
    // With a range set, accepting runs the number check, and a refusal shows a message box instead
    // of closing the dialog.
    dialog.setNumberRange(0.0, 100.0);
    QStringList refusals;
    // Builds a step that replaces the field's text and presses Return, for a window expected to be
    // the dialog.
    const auto type = [](const QString &typed) {
        return [typed](QWidget *top) {
            auto *d = qobject_cast<VInputDialog *>(top);
            ASSERT_NE(d, nullptr);
            // The refused text is selected, so typing replaces it.
            d->lineEdit()->selectAll();
            QTest::keyClicks(d->lineEdit(), typed);
            QTest::keyClick(d->lineEdit(), Qt::Key_Return);
        };
    };
    // Records the message box's text and closes it, so the dialog takes input again.
    const auto readRefusal = [&](QWidget *top) {
        auto *box = qobject_cast<QMessageBox *>(top);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QStringLiteral("refusal"));
        refusals << box->text();
        box->accept();
    };
    int result = -1;
    // Five windows come up in turn. First the dialog (abc), then the not-a-number refusal, then
    // the dialog again (250), then the out-of-range refusal, and last the dialog a third time
    // (12.5), which accepts.
    const int shown
        = runWithModals([&] { result = dialog.exec(); },
                        { type(QStringLiteral("abc")), readRefusal,
                          [](QWidget *top) {
                              // Back in the dialog, the refused text selected.
                              auto *d = qobject_cast<VInputDialog *>(top);
                              ASSERT_NE(d, nullptr);
                              // After a refusal, the refused text is selected, so the 250 typed
                              // next replaces abc rather than joining it.
                              EXPECT_EQ(d->lineEdit()->selectedText(), QStringLiteral("abc"));
                              QTest::keyClicks(d->lineEdit(), QStringLiteral("250"));
                              QTest::keyClick(d->lineEdit(), Qt::Key_Return);
                          },
                          readRefusal, type(QStringLiteral("12.5")) });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(shown, 5);
    ASSERT_EQ(refusals.size(), 2);
    EXPECT_TRUE(refusals[0].startsWith(text(461)));
    EXPECT_TRUE(refusals[1].startsWith(text(463)));
    // number() gives the value that passed the check, and getText gives the text it came from.
    EXPECT_EQ(dialog.number(), 12.5);
    EXPECT_EQ(dialog.getText(), QStringLiteral("12.5"));
}

TEST_F(InputDialogTest, CancelAfterARefusalRejects)
{
    VInputDialog dialog(QStringLiteral("Tolerance:"), 16, QStringLiteral("0.001"), nullptr,
                        QStringLiteral("idlg"));
    // Range [0, 1], so -1 is refused as out of range.
    dialog.setNumberRange(0.0, 1.0);
    int result = -1;
    runWithModals([&] { result = dialog.exec(); },
                  { [](QWidget *top) {
                       auto *d = qobject_cast<VInputDialog *>(top);
                       ASSERT_NE(d, nullptr);
                       d->lineEdit()->setText(QStringLiteral("-1"));
                       // Clicking OK runs the same check as Return and brings up the refusal box.
                       d->okButton()->click();
                   },
                    [](QWidget *top) { qobject_cast<QDialog *>(top)->accept(); },
                    [](QWidget *top) { QTest::keyClick(top, Qt::Key_Escape); } });
    // The refusal box is accepted, then Escape in the dialog rejects: a refusal does not end the
    // dialog, and a later cancel still gives Rejected.
    EXPECT_EQ(result, QDialog::Rejected);
}

} // namespace
