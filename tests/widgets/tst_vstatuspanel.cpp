#include "testsupport.h"

#include "core/vini.h"
#include "widgets/vlabel.h"
#include "widgets/vstatuspanel.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QTest>

class StatusPanelTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ini->fontSize[0] = 8;
        ini->fontSize[1] = 12;
        panel = std::make_unique<VStatusPanel>(nullptr, QStringLiteral("statusPanel"));
        panel->resize(300, 40);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        // The one program-wide progress count starts afresh with a shown value.
        panel->iniProgress(100, QString());
        panel->setProgress(0, 1);
    }

    std::unique_ptr<VStatusPanel> panel;
};

// The message the left third, the command name the last quarter, the two hints the room
// between them around the mouse.
TEST_F(StatusPanelTest, SplitsItselfWithTheMessageInTheLeftThird)
{
    const QFrame *sep1 = panel->findChild<QFrame *>(QStringLiteral("sep1"));
    const QFrame *sep2 = panel->findChild<QFrame *>(QStringLiteral("sep2"));
    ASSERT_TRUE(sep1 && sep2);
    EXPECT_EQ(sep1->geometry(), QRect(100, 2, 2, 36));
    EXPECT_EQ(sep2->geometry(), QRect(225, 2, 2, 36));
    const QList<VLabel *> labels = panel->findChildren<VLabel *>();
    ASSERT_EQ(labels.size(), 5);
    // Message, mouse picture, hints 1 to 3, in the order they were made.
    EXPECT_EQ(labels.at(0)->geometry(), QRect(2, 2, 96, 36));
    EXPECT_EQ(labels.at(1)->geometry(), QRect(153, 2, 19, 36));
    EXPECT_EQ(labels.at(2)->geometry(), QRect(102, 2, 49, 36));
    EXPECT_EQ(labels.at(3)->geometry(), QRect(173, 2, 50, 36));
    EXPECT_EQ(labels.at(4)->geometry(), QRect(227, 2, 71, 36));
    EXPECT_EQ(panel->progressBar()->geometry(), QRect(4, 24, 92, 12));
    EXPECT_EQ(panel->progressBar()->objectName(), QStringLiteral("progressbar"));
    // The texts have the status size, not the program font's.
    EXPECT_EQ(labels.at(0)->font().pointSize(), 8);
    EXPECT_EQ(labels.at(4)->font().pointSize(), 8);
    EXPECT_EQ(labels.at(0)->font().family(), QStringLiteral("helvetica"));
    EXPECT_FALSE(labels.at(1)->pixmap().isNull());
    EXPECT_EQ(labels.at(1)->pixmap().size(), QSize(19, 32));
}

TEST_F(StatusPanelTest, HintsShowTheMousePictureUntilALayoutOrAClear)
{
    EXPECT_FALSE(panel->mousePictureShown());
    panel->setTexts(QStringLiteral("First point"), QStringLiteral("Back"), QStringLiteral("Lines"));
    EXPECT_TRUE(panel->mousePictureShown());
    EXPECT_EQ(panel->text1(), QStringLiteral("First point"));
    EXPECT_EQ(panel->text2(), QStringLiteral("Back"));
    EXPECT_EQ(panel->text3(), QStringLiteral("Lines"));

    panel->resize(600, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->text3(), QStringLiteral("Lines"));
    EXPECT_FALSE(panel->mousePictureShown());
    panel->setText1(QStringLiteral("Next point"));
    EXPECT_TRUE(panel->mousePictureShown());
    // Texts 2 and 3 leave the picture alone; a null first text hides it.
    panel->setText2(QString());
    EXPECT_TRUE(panel->mousePictureShown());
    panel->setText1(QString());
    EXPECT_FALSE(panel->mousePictureShown());
    EXPECT_TRUE(panel->text1().isEmpty());

    panel->setMessage(QStringLiteral("X: 1.0000 / Y: 2.0000"));
    panel->setTexts(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    panel->clear();
    for (const QString &text : { panel->message(), panel->text1(), panel->text2(), panel->text3() })
        EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(panel->mousePictureShown());
}

// The pointer's position takes the message line, except while a message is held there for its
// time: a hint given as a command ends is not wiped by the next move, nor by the end of the
// command.
TEST_F(StatusPanelTest, HeldMessageStandsAgainstThePosition)
{
    const QString position = QStringLiteral("X: 1.0000 / Y: 2.0000");
    panel->setMessage(QStringLiteral("Opened a.dxf"));
    panel->setPosition(position);
    EXPECT_EQ(panel->message(), position);

    // Held far longer than the test runs.
    panel->setMessage(QStringLiteral("Layer shown again"));
    panel->holdMessage(600000);
    panel->setPosition(position);
    EXPECT_EQ(panel->message(), QStringLiteral("Layer shown again"));
    panel->setTexts(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
    panel->clear();
    EXPECT_EQ(panel->message(), QStringLiteral("Layer shown again"));
    EXPECT_TRUE(panel->text1().isEmpty());
    // A message of no time holds nothing.
    panel->holdMessage(0);
    panel->setPosition(position);
    EXPECT_EQ(panel->message(), position);
}

// A message that breaks into more lines than the panel holds (a path) shows in one line with
// its middle left out and whole as the tool tip; once the panel is wide enough, whole again.
TEST_F(StatusPanelTest, LongMessageIsShortenedInTheMiddle)
{
    const QString path = QStringLiteral(
        "NC program written to /home/workshop/orders/2026/december/customer/part-0042.ngc");
    panel->setMessage(path);
    const QLabel *label = panel->findChildren<VLabel *>().at(0);
    EXPECT_EQ(panel->message(), path);
    EXPECT_NE(label->text(), path);
    EXPECT_TRUE(label->text().contains(QChar(0x2026))) << qPrintable(label->text());
    EXPECT_TRUE(label->text().endsWith(QStringLiteral(".ngc"))) << qPrintable(label->text());
    EXPECT_EQ(label->toolTip(), path);

    panel->setMessage(QStringLiteral("Saved"));
    EXPECT_EQ(label->text(), QStringLiteral("Saved"));
    EXPECT_TRUE(label->toolTip().isEmpty());

    panel->setMessage(path);
    panel->resize(3000, 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(label->text(), path);
}

TEST_F(StatusPanelTest, ProgressShowsOnlyPositionsBelowTheTotal)
{
    panel->iniProgress(10, QStringLiteral("Reading"));
    EXPECT_TRUE(panel->progressShown());
    EXPECT_EQ(panel->message(), QStringLiteral("Reading"));
    EXPECT_EQ(panel->progressBar()->maximum(), 10);
    EXPECT_EQ(panel->progressBar()->value(), panel->progressBar()->minimum() - 1);
    panel->setProgress(5, 1);
    EXPECT_EQ(panel->progressBar()->value(), 5);
    panel->setProgress(10, 1);
    EXPECT_EQ(panel->progressBar()->value(), 5);

    // A clear leaves the bar; only the end of the progress hides it.
    panel->clear();
    EXPECT_TRUE(panel->progressShown());
    EXPECT_TRUE(panel->message().isEmpty());
    panel->delProgress();
    EXPECT_FALSE(panel->progressShown());
}

TEST_F(StatusPanelTest, ProgressIsShownEveryNthCall)
{
    panel->iniProgress(100, QString());
    panel->setProgress(1, 1);
    ASSERT_EQ(panel->progressBar()->value(), 1);
    panel->setProgress(7, 3);
    panel->setProgress(8, 3);
    EXPECT_EQ(panel->progressBar()->value(), 1);
    panel->setProgress(9, 3);
    EXPECT_EQ(panel->progressBar()->value(), 9);
    // A position at the total is never shown; the count goes on until one is.
    panel->setProgress(100, 1);
    panel->setProgress(100, 1);
    panel->setProgress(20, 3);
    EXPECT_EQ(panel->progressBar()->value(), 20);
}
