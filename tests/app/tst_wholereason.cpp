// A refused edit says why in the status panel's message line, and the user reads the whole
// reason there without hovering, at the usual window sizes.
#include "core/vini.h"
#include "core/vshell.h"
#include "editcommandfixture.h"
#include "widgets/vlabel.h"
#include "widgets/vstatuspanel.h"

#include <QFontMetrics>

namespace {

class WholeReasonTest : public TaggedEditTest
{
protected:
    static QString text(int number) { return VIni::instance()->getText(number); }

    // The label shows the text itself, in lines that its height holds, inside the panel,
    // which lies inside the window.
    void expectWhole(const QLabel *label, const QString &expected) const
    {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), expected);
        EXPECT_TRUE(label->toolTip().isEmpty()) << qPrintable(label->toolTip());
        const QRect room = label->contentsRect();
        const QRect needed = QFontMetrics(label->font())
                                 .boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                               int(label->alignment()) | Qt::TextWordWrap,
                                               expected);
        EXPECT_LE(needed.height(), room.height()) << qPrintable(expected);
        EXPECT_LE(needed.width(), room.width()) << qPrintable(expected);
        const VStatusPanel *panel = win->statusPanelWidget();
        EXPECT_TRUE(panel->rect().contains(label->geometry())) << qPrintable(expected);
        EXPECT_TRUE(win->rect().contains(panel->geometry()));
    }
    void expectWholeMessage(int reason) const
    {
        SCOPED_TRACE(reason);
        const VStatusPanel *panel = win->statusPanelWidget();
        ASSERT_EQ(panel->message(), text(reason));
        expectWhole(panel->findChildren<VLabel *>().at(0), text(reason));
        // The hints of a running command stand whole beside it.
        const QList<VLabel *> labels = panel->findChildren<VLabel *>();
        for (int hint = 2; hint < labels.size(); ++hint)
            expectWhole(labels.at(hint), labels.at(hint)->text());
    }
};

const QSize windowSizes[] = { { 1280, 800 }, { 1600, 1000 } };

// Given by the commands' own clicks, the command's hints beside the reason: a round of two
// parallel lines and a move by nothing.
TEST_P(WholeReasonTest, AReasonGivenByAClickStandsWhole)
{
    for (const QSize &size : windowSizes) {
        SCOPED_TRACE(size.width());
        showAt(size.width(), size.height());
        graphic->deleteElements();
        addLine(0, 0, 50, 0);
        addLine(0, 30, 50, 30);
        start("editRound");
        click(20, 0);
        click(20, 30);
        expectWholeMessage(761);
        rightClick();
        rightClick();
        rightClick();

        graphic->tagAll(false);
        startTagged("editMove");
        click(0, 0);
        EXPECT_EQ(clickWith(0, 0, { values({ "0" }) }), 1);
        expectWholeMessage(930);
        rightClick();
        rightClick();
        rightClick();
    }
}

// Every reason a refused click or edit gives, as the commands hand it to the main window.
TEST_P(WholeReasonTest, EveryReasonOfARefusalStandsWhole)
{
    const int reasons[] = { 486, 487, 488, 489, 712, 713, 714, 715, 761, 930, 931, 932 };
    for (const QSize &size : windowSizes) {
        SCOPED_TRACE(size.width());
        showAt(size.width(), size.height());
        // The round command's prompts beside it, the longest of them first.
        start("editRound");
        win->statusPanelWidget()->setText1(text(401));
        for (const int reason : reasons) {
            VShell::instance()->showHint(text(reason), 5000);
            expectWholeMessage(reason);
        }
        rightClick();
    }
}

INSTANTIATE_TEST_SUITE_P(NearAndFar, WholeReasonTest, ::testing::Values(0.0, 25000.0));

} // namespace
