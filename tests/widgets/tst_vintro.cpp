/*
 * Tests the small fixed windows. It checks that the XPM pictures are compiled into the resources
 * at their sizes, and that VIntro centres itself on its parent and draws its version text over the
 * picture. It also checks VAboutDialog's fixed modal layout with its firm and program labels, and
 * that the dialog closes as accepted on Return.
 */
#include "testsupport.h"

#include "widgets/vaboutdialog.h"
#include "widgets/vintro.h"
#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"

#include <QFrame>
#include <QPixmap>
#include <QTest>
#include <QTimer>

using SmallWindowsTest = ProgramFolderTest;

TEST_F(SmallWindowsTest, OurPicturesAreCompiledIn)
{
    const struct
    {
        const char *path;
        QSize size;
    } pictures[] = {
        { ":/resources/mouse.xpm", QSize(19, 32) },    { ":/resources/intro.xpm", QSize(298, 200) },
        { ":/resources/firm.xpm", QSize(32, 30) },     { ":/resources/program.xpm", QSize(32, 32) },
        { ":/resources/document.xpm", QSize(16, 16) },
    };
    for (const auto &picture : pictures) {
        // The ":/" prefix looks the picture up in the compiled-in resources; a missing one gives a
        // null pixmap.
        const QPixmap pixmap(QLatin1String(picture.path));
        EXPECT_FALSE(pixmap.isNull()) << picture.path;
        EXPECT_EQ(pixmap.size(), picture.size) << picture.path;
    }
}

TEST_F(SmallWindowsTest, IntroStandsInTheMiddleOfItsParent)
{
    QWidget parent;
    parent.resize(801, 601);
    VIntro intro(QStringLiteral("2.0.1"), &parent, QStringLiteral("intro"));
    EXPECT_EQ(intro.size(), QSize(298, 200));
    // Centred in 801×601: (801 − 298)/2 = 251 and (601 − 200)/2 = 200, with halves dropped.
    EXPECT_EQ(intro.pos(), QPoint(251, 200));
    EXPECT_EQ(intro.versionText(), QStringLiteral("Version 2.0.1"));
    EXPECT_EQ(intro.objectName(), QStringLiteral("intro"));

    // Without a parent it stays where it is.
    VIntro alone(QStringLiteral("2.0.1"));
    EXPECT_EQ(alone.pos(), QPoint(0, 0));

    // It shows the picture with the version over it.
    const QImage shown = intro.grab().toImage();
    EXPECT_EQ(shown.size(), QSize(298, 200));
    EXPECT_NE(shown.pixelColor(100, 100), QColor(Qt::white));
    bool blackText = false;
    // Any pixel with an HSV value under 60 in this box counts as the version text drawn dark over
    // the picture.
    for (int y = 156; y < 182 && !blackText; ++y) {
        for (int x = 185; x < 285 && !blackText; ++x)
            blackText = shown.pixelColor(x, y).value() < 60;
    }
    EXPECT_TRUE(blackText);
}

TEST_F(SmallWindowsTest, AboutBoxHasItsFixedBuildAndClosesOnReturn)
{
    VAboutDialog about(nullptr, QStringLiteral("about"));
    EXPECT_EQ(about.size(), QSize(250, 194));
    // Equal minimum and maximum sizes make the dialog fixed.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Vantrel"));
    EXPECT_TRUE(about.isModal());
    ASSERT_TRUE(about.findChild<QFrame *>(QStringLiteral("ffirm")));
    const VLabel *icon = about.findChild<VLabel *>(QStringLiteral("liconfirm"));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 30));
    const VLabel *program = about.findChild<VLabel *>(QStringLiteral("linfoprogram"));
    ASSERT_TRUE(program);
    EXPECT_TRUE(program->text().contains(QStringLiteral("2.0.1")));
    EXPECT_TRUE(program->text().contains(QStringLiteral("01/July/1999")));
    ASSERT_TRUE(about.findChild<VLabel *>(QStringLiteral("linfofirm")));

    // exec blocks in its own event loop, so the Return key is queued to arrive once that loop
    // runs; Return accepts the dialog.
    QTimer::singleShot(0, &about, [&about] { QTest::keyClick(&about, Qt::Key_Return); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
}
