#include "cam/vcamdialog.h"
#include "core/vini.h"
#include "editcommandtest.h"
#include "modalscript.h"
#include "widgets/vinputpanel.h"
#include "widgets/vstatuspanel.h"

#include <QDialog>
#include <QRadioButton>

// The CAM dialog opened while a command runs and cancelled: the command goes on where it was,
// its hints, its input panel and its picks as they were.

namespace {

class CamCancelTest : public PickEditTest
{
public:
    QString hint1() const { return win->statusPanelWidget()->text1(); }
    static QString text(int number) { return VIni::instance()->getText(number); }
    // Auto CAM from its slot, the CAM dialog cancelled.
    void cancelCam()
    {
        const int shown = runWithModals([this] { start("camAuto"); },
                                        { [](QWidget *top) {
                                            auto *dialog = qobject_cast<VCamDialog *>(top);
                                            ASSERT_TRUE(dialog);
                                            dialog->reject();
                                        } });
        EXPECT_EQ(shown, 1);
    }
};

TEST_P(CamCancelTest, RoundGoesOnWhereItWas)
{
    addLine(0, 0, 50, 0);
    addLine(0, 0, 0, 50);
    start("editRound");
    type(0, QStringLiteral("10"));
    // Keep the elements.
    QRadioButton *keep = win->inputPanelWidget()->radioButton(1);
    ASSERT_TRUE(keep);
    keep->setChecked(true);
    const int round = graphic->action;
    click(30, 0);
    click(0, 30);
    ASSERT_EQ(graphic->actionStep, 3);
    cancelCam();
    EXPECT_EQ(graphic->action, round);
    EXPECT_EQ(graphic->actionStep, 3);
    EXPECT_EQ(hint1(), text(401));
    EXPECT_TRUE(win->inputPanelWidget()->isVisible());
    EXPECT_FALSE(graphic->eventsBlocked);
    // The next click makes the fillet of the radius typed before.
    moveTo(10, 10);
    click(10, 10);
    EXPECT_EQ(drawing(), shape({ "arc 10.000,10.000 r10.000 270.000-180.000 cw",
                                 "line 0.000,0.000 0.000,50.000", "line 0.000,0.000 50.000,0.000" }));
    EXPECT_EQ(graphic->actionStep, 1);
}

TEST_P(CamCancelTest, LinesGoOnFromTheirLastPoint)
{
    addLine(0, -20, 50, -20);
    start("linesNormal");
    const int lines = graphic->action;
    click(0, 0);
    ASSERT_EQ(graphic->actionStep, 2);
    cancelCam();
    EXPECT_EQ(graphic->action, lines);
    EXPECT_EQ(graphic->actionStep, 2);
    click(40, 0);
    EXPECT_EQ(drawing(), shape({ "line 0.000,-20.000 50.000,-20.000",
                                 "line 0.000,0.000 40.000,0.000" }));
}

INSTANTIATE_EDIT_PLACES(CamCancelTest);

} // namespace
