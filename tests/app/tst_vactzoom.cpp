#include "app/vactzoom.h"
#include "core/veventcode.h"
#include "core/vpointbehavior.h"
#include "modalscript.h"
#include "viewcommandtest.h"
#include "widgets/vfontdialog.h"
#include "widgets/vstatuspanel.h"

#include <QCursor>
#include <QImage>
#include <QMetaObject>

namespace {

using ZoomCommandTest = ViewCommandTest;

// A square part of side size whose lower left corner is (x, y), shown small in a view of
// ten times its size round it.
struct PartCase
{
    const char *name;
    double x;
    double y;
    double size;
};

const PartCase partCases[] = {
    { "origin", 0, 0, 100 },
    { "sheetMiddle", 5000, 5000, 200 },
    { "farCorner", 25000, 25000, 50 },
    { "farNegative", -25000, 12000, 400 },
};

void showAround(VGraphic *view, const PartCase &c)
{
    view->addRectLines(c.x, c.y, c.x + c.size, c.y + c.size, 0, false);
    const double margin = 4.5 * c.size;
    view->zoomWindow(c.x - margin, c.y + c.size + margin, c.x + c.size + margin, c.y - margin, 0);
    view->renderCanvas();
}

// The part's corners in the view's pixels.
QRectF partPixels(const VGraphic *view, const PartCase &c)
{
    return QRectF(QPointF(view->realToScreenXf(c.x), view->realToScreenYf(c.y + c.size)),
                  QPointF(view->realToScreenXf(c.x + c.size), view->realToScreenYf(c.y)));
}

class ZoomWindowFits : public ZoomCommandTest, public ::testing::WithParamInterface<PartCase>
{
};

TEST_P(ZoomWindowFits, TheDraggedPartFillsTheViewAndTheOutputFollows)
{
    const PartCase &c = GetParam();
    showAround(graphic, c);
    const QRectF before = partPixels(graphic, c);
    ASSERT_LT(before.width(), graphic->width() / 5.0);
    const double zoomBefore = graphic->zoom;

    win->zoomWindow();
    EXPECT_EQ(graphic->action, VActZoom::BehaviorWindow);
    EXPECT_EQ(graphic->actionStep, 1);
    EXPECT_EQ(output->action, VActZoom::BehaviorWindow);
    mouseAt(graphic, int(std::lround(before.left())), int(std::lround(before.top())));
    send(graphic, VEventCode::LeftPressed);
    EXPECT_EQ(graphic->actionStep, 2);
    moveTo(graphic, int(std::lround(before.right())), int(std::lround(before.bottom())));
    send(graphic, VEventCode::LeftReleased);
    EXPECT_EQ(graphic->actionStep, 1);

    // Without a border the limiting direction spans the view. The corners were dragged to
    // whole pixels: half a pixel at each, grown by the zoom, and one of rounding.
    const QRectF after = partPixels(graphic, c);
    const double slack = graphic->zoom / zoomBefore + 1.0;
    const double w = graphic->width();
    const double h = graphic->height();
    EXPECT_GT(graphic->zoom, zoomBefore * 5);
    EXPECT_GT(after.left(), -slack);
    EXPECT_GT(after.top(), -slack);
    EXPECT_LT(after.right(), w + slack);
    EXPECT_LT(after.bottom(), h + slack);
    EXPECT_GT(std::max(after.width() - w, after.height() - h), -2 * slack);
    // The output view took the same scale.
    EXPECT_FLOAT_EQ(output->zoom, graphic->zoom);
    EXPECT_EQ(output->offsetY, graphic->offsetY);
}

INSTANTIATE_TEST_SUITE_P(Placements, ZoomWindowFits, ::testing::ValuesIn(partCases),
                         [](const auto &info) { return std::string(info.param.name); });

struct DragCase
{
    const char *name;
    int dx;
    int dy;
    bool zooms;
};

TEST_F(ZoomCommandTest, AClickOrATwoPixelDragIsNoWindow)
{
    const DragCase cases[] = {
        { "click", 0, 0, false },     { "twoRight", 2, 0, false }, { "twoUpLeft", -2, -2, false },
        { "threeRight", 3, 0, true }, { "threeUp", 0, -3, true },  { "wide", 300, 200, true },
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.name);
        graphic->zoomWindow(-500, 500, 500, -500, 0);
        const float zoom = graphic->zoom;
        const int offsetX = graphic->offsetX;
        win->zoomWindow();
        mouseAt(graphic, 200, 200);
        send(graphic, VEventCode::LeftPressed);
        moveTo(graphic, 200 + c.dx, 200 + c.dy);
        send(graphic, VEventCode::LeftReleased);
        EXPECT_EQ(graphic->zoom != zoom || graphic->offsetX != offsetX, c.zooms);
        // A window goes back to the first corner; a click waits for the drag to go on.
        EXPECT_EQ(graphic->actionStep, c.zooms ? 1 : 2);
        if (!c.zooms) {
            moveTo(graphic, 400, 380);
            send(graphic, VEventCode::LeftReleased);
            EXPECT_NE(graphic->zoom, zoom);
            EXPECT_EQ(graphic->actionStep, 1);
        }
        send(graphic, VEventCode::RightReleased);
        ASSERT_EQ(graphic->action, -1);
    }
}

TEST_F(ZoomCommandTest, ZoomingInTheOutputRescalesTheDrawing)
{
    output->addLine(0, 0, 1000, 1000, 0, false);
    output->zoomWindow(-2000, 2000, 2000, -2000, 0);
    graphic->zoomWindow(-8000, 8000, 8000, -8000, 0);
    win->zoomWindow();
    mouseAt(output, 100, 100);
    send(output, VEventCode::LeftPressed);
    moveTo(output, 300, 260);
    send(output, VEventCode::LeftReleased);
    EXPECT_EQ(output->actionStep, 1);
    EXPECT_FLOAT_EQ(graphic->zoom, output->zoom);
    // The drawing's own command did not move: it still waits for its first corner.
    EXPECT_EQ(graphic->actionStep, 1);
}

TEST_F(ZoomCommandTest, AWindowOrARightClickHandsBackToTheInterruptedCommand)
{
    win->linesNormal();
    graphic->actionStep = 2;
    graphic->setCursor(Qt::CrossCursor);
    graphic->behavior = VPointBehavior::FreePoint;
    VStatusPanel *status = win->statusPanelWidget();
    const QString lineHint1 = status->text1();
    const QString lineHint3 = status->text3();
    ASSERT_FALSE(lineHint3.isEmpty());
    win->zoomWindow();
    ASSERT_EQ(graphic->action, VActZoom::BehaviorWindow);
    EXPECT_EQ(graphic->cursor().shape(), win->zoomCursor->shape());
    EXPECT_EQ(status->text1(), ini->getText(VActZoom::TextFirstCorner));
    EXPECT_EQ(status->text2(), ini->getText(270));
    EXPECT_EQ(status->text3(), ini->getText(VActZoom::TextWindowName));

    // During the drag the right button is ignored.
    mouseAt(graphic, 50, 50);
    send(graphic, VEventCode::LeftPressed);
    EXPECT_EQ(status->text1(), ini->getText(VActZoom::TextSecondCorner));
    send(graphic, VEventCode::RightReleased);
    EXPECT_EQ(graphic->action, VActZoom::BehaviorWindow);
    EXPECT_EQ(graphic->actionStep, 2);
    moveTo(graphic, 250, 200);
    const float zoom = graphic->zoom;
    send(graphic, VEventCode::LeftReleased);
    EXPECT_NE(graphic->zoom, zoom);

    // One window hands back; so does a right click before any window. Either way the line
    // command goes on at its second point, with its cursor and its hints; the output, which
    // ran nothing before, runs nothing again.
    for (bool rightClick : { false, true }) {
        SCOPED_TRACE(rightClick ? "right click" : "one window");
        if (rightClick) {
            win->zoomWindow();
            ASSERT_EQ(graphic->action, VActZoom::BehaviorWindow);
            send(graphic, VEventCode::RightReleased);
        }
        EXPECT_EQ(graphic->action, 41);
        EXPECT_EQ(graphic->actionStep, 2);
        EXPECT_EQ(graphic->behavior, VPointBehavior::FreePoint);
        EXPECT_EQ(graphic->cursor().shape(), Qt::CrossCursor);
        EXPECT_EQ(output->action, -1);
        EXPECT_EQ(output->actionStep, -1);
        EXPECT_EQ(output->cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(status->text1(), lineHint1);
        EXPECT_EQ(status->text3(), lineHint3);
    }
}

TEST_F(ZoomCommandTest, TheRubberRectangleLeavesWithTheMouseAndComesBack)
{
    win->zoomWindow();
    const QImage clean = graphic->canvas().copy();
    mouseAt(graphic, 60, 60);
    send(graphic, VEventCode::LeftPressed);
    moveTo(graphic, 200, 150);
    EXPECT_TRUE(graphic->rubberRectShown);
    EXPECT_NE(graphic->canvas(), clean);
    send(graphic, VEventCode::MouseLeft);
    EXPECT_FALSE(graphic->rubberRectShown);
    EXPECT_EQ(graphic->canvas(), clean);
    send(graphic, VEventCode::MouseEntered);
    moveTo(graphic, 220, 170);
    EXPECT_TRUE(graphic->rubberRectShown);
    EXPECT_NE(graphic->canvas(), clean);
}

struct PanCase
{
    const char *name;
    double x; // the drawing point clicked
    double y;
};

TEST_F(ZoomCommandTest, PanCentresTheClickedPointAndKeepsTheScale)
{
    const PanCase cases[] = {
        { "origin", 0, 0 },
        { "sheetMiddle", 5000, 5000 },
        { "farCorner", 25000, 25000 },
        { "farNegative", -25000, -20000 },
    };
    for (const PanCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The clicked point lies a third of the view off its centre.
        const double halfWidth = 600;
        graphic->zoomWindow(c.x - 0.5 * halfWidth, c.y + halfWidth, c.x + 1.5 * halfWidth,
                            c.y - halfWidth, 0);
        graphic->renderCanvas();
        win->zoomPan();
        ASSERT_EQ(graphic->action, VActZoom::BehaviorPan);
        send(graphic, VEventCode::MouseEntered);
        mouseOn(graphic, c.x, c.y);
        const int clickX = graphic->mouseX;
        ASSERT_GT(std::abs(clickX - graphic->width() / 2), 50);
        const float zoom = graphic->zoom;
        send(graphic, VEventCode::MouseMoved);
        send(graphic, VEventCode::LeftReleased);

        // The view moved by the distance from the click to the centre, at the same scale
        // (to the pixel an odd view size takes off).
        EXPECT_NEAR(graphic->zoom, zoom, zoom * 0.005);
        const double pixelX = graphic->realToScreenXf(c.x);
        const double pixelY = graphic->realToScreenYf(c.y);
        EXPECT_NEAR(pixelX, graphic->width() / 2, 1.5);
        EXPECT_NEAR(pixelY, graphic->height() / 2, 1.5);
        EXPECT_EQ(graphic->actionStep, 1);
        EXPECT_FLOAT_EQ(output->zoom, graphic->zoom);
        send(graphic, VEventCode::RightReleased);
        ASSERT_EQ(graphic->action, -1);
        ASSERT_EQ(output->action, -1);
    }
}

TEST_F(ZoomCommandTest, ThePanFrameFollowsTheMouseOnlyInsideTheView)
{
    win->zoomPan();
    const QImage clean = graphic->canvas().copy();
    const QImage cleanOutput = output->canvas().copy();
    // The mouse has not come in yet: no frame.
    moveTo(graphic, 300, 300);
    EXPECT_EQ(graphic->canvas(), clean);
    send(graphic, VEventCode::MouseEntered);
    moveTo(graphic, 310, 300);
    EXPECT_TRUE(graphic->rubberRectShown);
    EXPECT_NE(graphic->canvas(), clean);
    send(graphic, VEventCode::MouseLeft);
    EXPECT_EQ(graphic->canvas(), clean);
    // A move that still comes (the one after a repaint) draws nothing outside.
    moveTo(graphic, 320, 300);
    EXPECT_EQ(graphic->canvas(), clean);
    EXPECT_EQ(output->canvas(), cleanOutput);
    send(graphic, VEventCode::MouseEntered);
    moveTo(graphic, 330, 300);
    send(graphic, VEventCode::RightReleased);
    // Ending takes the frame away.
    EXPECT_EQ(graphic->canvas(), clean);
    EXPECT_EQ(graphic->action, -1);
}

TEST_F(ZoomCommandTest, PanStartedInTheOutputMovesBothViews)
{
    output->zoomWindow(-1000, 1000, 1000, -1000, 0);
    graphic->zoomWindow(-9000, 9000, 9000, -9000, 0);
    win->zoomPan();
    send(output, VEventCode::MouseEntered);
    mouseOn(output, 300, -200);
    send(output, VEventCode::LeftReleased);
    EXPECT_NEAR(output->realToScreenXf(300), output->width() / 2, 1.5);
    EXPECT_NEAR(output->realToScreenYf(-200), output->height() / 2, 1.5);
    EXPECT_FLOAT_EQ(graphic->zoom, output->zoom);
    EXPECT_EQ(graphic->offsetY, output->offsetY);
}

TEST_F(ZoomCommandTest, WithoutADocumentTheOutputZoomsAlone)
{
    while (win->currentGraphic())
        win->fileClose();
    output->zoomWindow(-1000, 1000, 1000, -1000, 0);
    win->zoomWindow();
    ASSERT_EQ(output->action, VActZoom::BehaviorWindow);
    mouseAt(output, 10, 10);
    send(output, VEventCode::LeftPressed);
    moveTo(output, 110, 90);
    const float zoom = output->zoom;
    send(output, VEventCode::LeftReleased);
    EXPECT_GT(output->zoom, zoom);
    send(output, VEventCode::RightReleased);
    EXPECT_EQ(output->action, -1);
}

TEST_F(ZoomCommandTest, AnOutputUnderSimulationKeepsItsViewAndItsCommand)
{
    output->zoomWindow(-1000, 1000, 1000, -1000, 0);
    const float outputZoom = output->zoom;
    win->zoomWindow();
    output->simulating = true;
    mouseAt(graphic, 40, 40);
    send(graphic, VEventCode::LeftPressed);
    moveTo(graphic, 140, 120);
    send(graphic, VEventCode::LeftReleased);
    send(graphic, VEventCode::RightReleased);
    EXPECT_EQ(graphic->action, -1);
    EXPECT_FLOAT_EQ(output->zoom, outputZoom);
    EXPECT_EQ(output->action, VActZoom::BehaviorWindow);
    output->simulating = false;
    // Once the run is over the output's zoom ends by its own right click.
    send(output, VEventCode::RightReleased);
    EXPECT_EQ(output->action, -1);
}

} // namespace

namespace {

// A construction or edit command, started by its slot, with the steps it runs; a command on
// the tagged elements starts once the tag panel says "enough".
struct ResumeCase
{
    const char *slot;
    int steps;
    bool tagged;
};

const ResumeCase resumeCases[] = {
    { "pointsSingle", 1, false }, { "linesNormal", 2, false },   { "linesRect", 2, false },
    { "linesPara", 1, false },    { "linesBisector", 3, false }, { "linesTan1", 2, false },
    { "linesTan2", 2, false },    { "arcsCRAA", 2, false },      { "arcsPPP", 3, false },
    { "arcsPara", 1, false },     { "circlesCR", 2, false },     { "textsNormal", 1, false },
    { "editMove", 2, true },      { "editRotate", 1, true },     { "editScale", 1, true },
    { "editMirror", 2, true },    { "editMoveRotate", 3, true }, { "editRotateRotate", 2, true },
    { "editTrim", 1, false },     { "editTrim2", 2, false },     { "editCut", 1, false },
    { "editStretch", 2, false },  { "editRound", 2, false },     { "editBevel", 2, false },
    { "editZero", 1, false },
};

// What the user sees of a running command.
struct CommandView
{
    int action, step, behavior;
    Qt::CursorShape cursor;
    QString hint1, hint2, hint3;
    bool operator==(const CommandView &) const = default;
};

class ZoomResumeTest : public ZoomCommandTest, public ::testing::WithParamInterface<ResumeCase>
{
protected:
    CommandView view() const
    {
        VStatusPanel *status = win->statusPanelWidget();
        return { graphic->action, graphic->actionStep, graphic->behavior, graphic->cursor().shape(),
                 status->text1(), status->text2(),     status->text3() };
    }
    // The command at the step, as the user left it before asking for the zoom.
    void startAt(int step)
    {
        const ResumeCase &c = GetParam();
        // The text command asks for its text first.
        runWithModals([&] { ASSERT_TRUE(QMetaObject::invokeMethod(win.get(), c.slot)); },
                      { [](QWidget *window) {
                          auto *dialog = qobject_cast<VFontDialog *>(window);
                          ASSERT_TRUE(dialog);
                          dialog->setText(QStringLiteral("AB"));
                          dialog->accept();
                      } });
        if (c.tagged)
            win->tagEnough();
        ASSERT_GE(graphic->action, 21) << c.slot;
        graphic->actionStep = step;
    }
};

TEST_P(ZoomResumeTest, CommandGoesOnAfterOneZoomWindowOrPanInEachStep)
{
    const ResumeCase &c = GetParam();
    graphic->addLine(25000, 25000, 25100, 25050, 0, false);
    graphic->addLine(0, 0, 100, 50, 0, false);
    graphic->tagAll(false);
    for (int step = 1; step <= c.steps; ++step) {
        for (bool pan : { false, true }) {
            SCOPED_TRACE(testing::Message() << "step " << step << (pan ? ", pan" : ", window"));
            startAt(step);
            const CommandView before = view();
            if (pan) {
                win->zoomPan();
                ASSERT_EQ(graphic->action, VActZoom::BehaviorPan);
                send(graphic, VEventCode::MouseEntered);
                moveTo(graphic, 300, 200);
                send(graphic, VEventCode::LeftReleased);
            } else {
                win->zoomWindow();
                ASSERT_EQ(graphic->action, VActZoom::BehaviorWindow);
                mouseAt(graphic, 60, 60);
                send(graphic, VEventCode::LeftPressed);
                moveTo(graphic, 260, 200);
                send(graphic, VEventCode::LeftReleased);
            }
            // The one window or pan hands back: no right click is needed, and the next click
            // belongs to the command again.
            const CommandView after = view();
            EXPECT_EQ(after.action, before.action);
            EXPECT_EQ(after.step, before.step);
            EXPECT_EQ(after.behavior, before.behavior);
            EXPECT_EQ(after.cursor, before.cursor);
            EXPECT_EQ(after.hint1, before.hint1);
            EXPECT_EQ(after.hint2, before.hint2);
            EXPECT_EQ(after.hint3, before.hint3);
            // The output, which ran nothing, runs nothing again.
            EXPECT_EQ(output->action, -1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ZoomResumeTest, ::testing::ValuesIn(resumeCases),
                         [](const auto &info) { return std::string(info.param.slot); });

} // namespace
