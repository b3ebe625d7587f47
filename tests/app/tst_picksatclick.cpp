#include "editcommandtest.h"

#include <QPoint>
#include <QRadioButton>
#include <QTest>

// Picks made with real mouse events, the pointer moved onto each point once, immediately
// before its click: the click takes what lies where it is, whatever the last move found.

namespace {

class PickAtClickTest : public PickEditTest
{
public:
    QPoint pixel(double x, double y) const
    {
        return QPoint(graphic->realToScreenX(base + x), graphic->realToScreenY(base + y));
    }
    // One move onto the pixel, then press and release there.
    void clickPixel(const QPoint &at)
    {
        QTest::mouseMove(graphic, at);
        QTest::mouseClick(graphic, Qt::LeftButton, Qt::NoModifier, at);
    }
    void clickAt(double x, double y) { clickPixel(pixel(x, y)); }
    void chooseTrim(bool trim)
    {
        QRadioButton *button = win->inputPanelWidget()->radioButton(trim ? 0 : 1);
        ASSERT_TRUE(button);
        button->setChecked(true);
    }
    // The rectangle (0, 0)-(300, 200) with its corner at the origin rounded R30.
    void roundedRectangle()
    {
        addLine(30, 0, 300, 0);
        addLine(300, 0, 300, 200);
        addLine(300, 200, 0, 200);
        addLine(0, 200, 0, 30);
        graphic->addArc(float(base + 30), float(base + 30), 30.0f, 180.0f, 270.0f, false, 0, true);
        graphic->startUndoStep();
    }
};

TEST_P(PickAtClickTest, RoundTakesEachPickWhereItIsClicked)
{
    roundedRectangle();
    start("editRound");
    type(0, QStringLiteral("30"));
    chooseTrim(true);
    // Bottom line, right line, the corner; then right line, top line, the corner.
    clickAt(150, 0);
    ASSERT_EQ(graphic->actionStep, 2);
    clickAt(300, 100);
    ASSERT_EQ(graphic->actionStep, 3);
    clickAt(290, 10);
    ASSERT_EQ(graphic->actionStep, 1);
    clickAt(300, 100);
    ASSERT_EQ(graphic->actionStep, 2);
    clickAt(150, 200);
    ASSERT_EQ(graphic->actionStep, 3);
    clickAt(290, 190);
    EXPECT_EQ(drawing(), shape({ "arc 270.000,170.000 r30.000 0.000-90.000",
                                 "arc 270.000,30.000 r30.000 270.000-0.000",
                                 "arc 30.000,30.000 r30.000 180.000-270.000",
                                 "line 0.000,200.000 0.000,30.000",
                                 "line 270.000,200.000 0.000,200.000",
                                 "line 30.000,0.000 270.000,0.000",
                                 "line 300.000,30.000 300.000,170.000" }));
}

// A vertical line is picked on the pixel column it is drawn in, whatever the zoom makes of
// its coordinate, and so is a horizontal one on its row.
TEST_P(PickAtClickTest, ALineIsPickedOnThePixelsItIsDrawnOn)
{
    for (const float zoom : { 1.0f, 1.37f, 0.29f }) {
        SCOPED_TRACE(zoom);
        freshDocument();
        graphic->zoom = zoom;
        graphic->offsetX = -base * zoom + 300;
        graphic->offsetY = base * zoom + 600;
        addLine(0, 0, 300, 0);
        addLine(300, 0, 300, 200);
        start("editTrim");
        clickAt(150, 0);
        ASSERT_EQ(graphic->actionStep, 2);
        clickAt(300, 100);
        EXPECT_EQ(graphic->actionStep, 1);
        rightClick();
    }
}

INSTANTIATE_EDIT_PLACES(PickAtClickTest);

} // namespace
