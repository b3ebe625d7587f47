/*
 * Tests the yes/no dialog: which keys, clicks and closes accept or reject it with Yes or No as the
 * default, that it shows the caller's question and button texts, and the size it takes. The answer
 * tests run the real modal loop and answer the dialog from a queued call once exec has started.
 * Each then checks the code that exec returns.
 */
#include "testsupport.h"

#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"
#include "widgets/vyesnodialog.h"

#include <QTest>
#include <QTimer>

using YesNoTest = ProgramFolderTest;

namespace {

// Runs the dialog modally and lets action answer it once it is up.
int runAndAnswer(VYesNoDialog &dialog, const std::function<void(VYesNoDialog &)> &action)
{
    // A zero timer fires only from a running event loop, so the action runs inside exec below.
    // Called directly, the action would act before the dialog runs, and exec would then block.
    // With the dialog as context, the call is dropped if the dialog is gone.
    QTimer::singleShot(0, &dialog, [&dialog, action] { action(dialog); });
    return dialog.exec();
}

} // namespace

TEST_F(YesNoTest, ReturnIsYesEscapeIsNoClosingIsNo)
{
    // Each case names its answer for the failure message, acts on the running dialog and gives the
    // code exec must return.
    const struct
    {
        const char *name;
        std::function<void(VYesNoDialog &)> answer;
        int result;
    } cases[] = {
        { "Return", [](VYesNoDialog &d) { QTest::keyClick(&d, Qt::Key_Return); },
          QDialog::Accepted },
        { "Enter", [](VYesNoDialog &d) { QTest::keyClick(&d, Qt::Key_Enter); }, QDialog::Accepted },
        { "Return with No focused",
          [](VYesNoDialog &d) {
              // Focus on No does not change the answer: the case still expects Accepted, so Return
              // says yes wherever the focus is.
              d.noButton()->setFocus();
              QTest::keyClick(d.noButton(), Qt::Key_Return);
          },
          QDialog::Accepted },
        { "Escape", [](VYesNoDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); },
          QDialog::Rejected },
        { "Yes clicked", [](VYesNoDialog &d) { d.yesButton()->click(); }, QDialog::Accepted },
        { "No clicked", [](VYesNoDialog &d) { d.noButton()->click(); }, QDialog::Rejected },
        { "closed", [](VYesNoDialog &d) { d.close(); }, QDialog::Rejected },
    };
    // A fresh dialog for each case, since an answered dialog has already left its loop.
    for (const auto &test : cases) {
        VYesNoDialog dialog(QStringLiteral("Delete the layer?"), QStringLiteral("Yes"),
                            QStringLiteral("No"), nullptr, QStringLiteral("rmes"));
        EXPECT_EQ(runAndAnswer(dialog, test.answer), test.result) << test.name;
    }
}

// A question whose yes throws work away makes No the default: Return and Enter keep the work,
// wherever the focus is; only a click on Yes says yes.
TEST_F(YesNoTest, WithNoAsDefaultReturnIsNo)
{
    const struct
    {
        const char *name;
        std::function<void(VYesNoDialog &)> answer;
        int result;
    } cases[] = {
        { "Return", [](VYesNoDialog &d) { QTest::keyClick(&d, Qt::Key_Return); },
          QDialog::Rejected },
        { "Enter", [](VYesNoDialog &d) { QTest::keyClick(&d, Qt::Key_Enter); }, QDialog::Rejected },
        { "Return with Yes focused",
          [](VYesNoDialog &d) {
              // This mirrors the first test: focus on Yes still gives Rejected, so with No as the
              // default only a click on Yes accepts.
              d.yesButton()->setFocus();
              QTest::keyClick(d.yesButton(), Qt::Key_Return);
          },
          QDialog::Rejected },
        { "Escape", [](VYesNoDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); },
          QDialog::Rejected },
        { "Yes clicked", [](VYesNoDialog &d) { d.yesButton()->click(); }, QDialog::Accepted },
        { "No clicked", [](VYesNoDialog &d) { d.noButton()->click(); }, QDialog::Rejected },
    };
    for (const auto &test : cases) {
        VYesNoDialog dialog(QStringLiteral("Close it and lose the changes?"), QStringLiteral("Yes"),
                            QStringLiteral("No"), nullptr, QStringLiteral("yesno"),
                            VYesNoDialog::NoIsDefault);
        EXPECT_TRUE(dialog.noButton()->isDefault()) << test.name;
        EXPECT_FALSE(dialog.yesButton()->isDefault()) << test.name;
        EXPECT_EQ(runAndAnswer(dialog, test.answer), test.result) << test.name;
    }
}

TEST_F(YesNoTest, ShowsTheQuestionAndTheCallersButtons)
{
    VYesNoDialog dialog(QStringLiteral("Overwrite?"), QStringLiteral("Sure"),
                        QStringLiteral("Rather not"), nullptr, QStringLiteral("q"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorrel"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.textLabel()->objectName(), QStringLiteral("ltext"));
    EXPECT_EQ(dialog.textLabel()->text(), QStringLiteral("Overwrite?"));
    EXPECT_EQ(dialog.yesButton()->text(), QStringLiteral("Sure"));
    EXPECT_EQ(dialog.noButton()->text(), QStringLiteral("Rather not"));
}

TEST_F(YesNoTest, SizeRule)
{
    // The padded size (width plus 20, height plus 40) becomes 256 by 110 only when it fits within
    // that in both directions: 100 by 20 pads to 120 by 60 and is raised, and 236 by 70 lands
    // exactly on it. Once either side is larger, the padded size stands as it is: 400 by 30 gives
    // 420 by 70, though 70 is under 110.
    EXPECT_EQ(VYesNoDialog::sizeFor(QSize(100, 20)), QSize(256, 110));
    EXPECT_EQ(VYesNoDialog::sizeFor(QSize(236, 70)), QSize(256, 110));
    EXPECT_EQ(VYesNoDialog::sizeFor(QSize(400, 30)), QSize(420, 70));
    EXPECT_EQ(VYesNoDialog::sizeFor(QSize(200, 90)), QSize(220, 130));

    VYesNoDialog shortQuestion(QStringLiteral("Delete?"), QStringLiteral("Yes"),
                               QStringLiteral("No"));
    // A short question gets the fixed minimum, and equal minimum and maximum sizes mean the user
    // cannot resize it.
    EXPECT_EQ(shortQuestion.size(), QSize(256, 110));
    EXPECT_EQ(shortQuestion.minimumSize(), shortQuestion.maximumSize());
}

TEST_F(YesNoTest, ALongQuestionWidensTheDialogAndKeepsItsButtonsClear)
{
    const QString path = QStringLiteral("/home/someone/drawings/customers/2026/plates/")
        + QStringLiteral("front-plate-with-a-very-long-name-revision-7.dxf");
    VYesNoDialog dialog(QStringLiteral("Overwrite the file\n'%1'?").arg(path),
                        QStringLiteral("Yes"), QStringLiteral("No"));
    // The label's own size hint is the size the question needs; the width must be that plus the
    // same 20 that the size rule adds.
    const QSize hint = dialog.textLabel()->sizeHint();
    EXPECT_EQ(dialog.width(), hint.width() + 20);
    dialog.show();
    // Layout geometry is final only once the window is shown and exposed, so the checks below wait
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The question is wholly visible above the buttons.
    EXPECT_GE(dialog.textLabel()->height(), hint.height());
    EXPECT_LE(dialog.textLabel()->geometry().bottom(), dialog.yesButton()->geometry().top());
    EXPECT_LE(dialog.yesButton()->geometry().bottom(), dialog.height());
}
