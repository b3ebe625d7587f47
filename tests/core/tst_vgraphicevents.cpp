#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vpointbehavior.h"
#include "testsupport.h"
#include "viewtest.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewtest;

namespace {

// A shown 200 x 100 document at 2 pixels per millimetre, the origin at (10, 90), whose draw
// command object records what reaches it.
struct EventView
{
    EventView()
    {
        setUpView(g, 200, 100, 2.0f, 10, 90);
        g.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();
        recorder = installRecorder(g);
        snapper = installSnapper(g);
        // The mouse enters first, so that every test starts with it inside the view.
        QTest::mouseMove(&g, QPoint(150, 80));
        QCoreApplication::processEvents();
        recorder->calls.clear();
        recorder->codes.clear();
        recorder->rubberShownAtCall.clear();
    }

    TestShell shell;
    VGraphic g;
    RecordingDraw *recorder = nullptr;
    ChosenSnap *snapper = nullptr;
};

void sendEnter(VGraphic &g)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), g.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&g, &enter);
}

void sendLeave(VGraphic &g)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&g, &leave);
}

} // namespace

// Every toolkit event becomes its code and reaches the command of the running behaviour.
TEST(VGraphicEvents, SyntheticEventsReachTheCommandAsCodes)
{
    EventView v;
    v.g.action = 21;
    v.g.actionStep = 1;
    QTest::mouseMove(&v.g, QPoint(40, 30));
    QTest::mousePress(&v.g, Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mouseRelease(&v.g, Qt::LeftButton, {}, QPoint(40, 30));
    QTest::mousePress(&v.g, Qt::RightButton, {}, QPoint(40, 30));
    QTest::mouseRelease(&v.g, Qt::RightButton, {}, QPoint(40, 30));
    QTest::mousePress(&v.g, Qt::MiddleButton, {}, QPoint(40, 30));
    QTest::keyPress(&v.g, Qt::Key_A);
    QTest::keyRelease(&v.g, Qt::Key_A);
    sendLeave(v.g);
    sendEnter(v.g);
    EXPECT_EQ(v.recorder->codes, (QList<int> { 14, 10, 11, 12, 13, 0, 20, 21, 15, 16 }));
    EXPECT_EQ(v.recorder->calls.first(), QStringLiteral("21:14"));
    // The move set the mouse position; the left press made the document the active one; the
    // leave stopped the snapper first.
    EXPECT_EQ(v.g.mouseX, 40);
    EXPECT_EQ(v.g.mouseY, 30);
    EXPECT_EQ(v.shell.active, &v.g);
    EXPECT_EQ(v.snapper->stops, 1);
    // A command runs: the right release does not step the panels back.
    EXPECT_EQ(v.shell.backMenuCalls, 0);
}

TEST(VGraphicEvents, CodesGoToTheCommandOfTheirRangeOnly)
{
    struct Case
    {
        const char *name;
        int action;
        bool reachesDraw;
    };
    const Case cases[] = {
        { "zoom", 2, false },
        { "first draw command", 21, true },
        { "last draw command", 71, true },
        { "tag", 101, false },
        { "edit", 217, false },
        { "cam", 501, false },
        { "between the ranges", 72, false },
        { "no command", -1, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EventView v;
        v.g.action = c.action;
        v.g.distributeEvent(VEventCode::KeyPressed);
        EXPECT_EQ(v.recorder->calls.size(), c.reachesDraw ? 1 : 0);
    }
}

// The point behaviour sees each code before the command: the rubber rectangle is already on
// the canvas when the command hears of the move.
TEST(VGraphicEvents, PointBehaviourComesBeforeTheCommand)
{
    EventView v;
    QStringList log;
    v.recorder->log = &log;
    v.snapper->log = &log;
    v.g.action = 21;
    v.g.actionStep = 1;
    QTest::mouseMove(&v.g, QPoint(20, 20));
    v.g.setBehavior(VPointBehavior::RubberRect);
    QTest::mouseMove(&v.g, QPoint(60, 50));
    ASSERT_EQ(v.recorder->rubberShownAtCall.size(), 2);
    EXPECT_FALSE(v.recorder->rubberShownAtCall.at(0));
    EXPECT_TRUE(v.recorder->rubberShownAtCall.last());

    // Behaviour 4 asks the snapper, then the command gets the move.
    log.clear();
    v.g.setBehavior(VPointBehavior::SnapNextElement);
    QTest::mouseMove(&v.g, QPoint(70, 50));
    EXPECT_EQ(log, (QStringList { "snapper", "command 14" }));
}

TEST(VGraphicEvents, RightReleaseWithoutCommandStepsThePanelsBackOnce)
{
    EventView v;
    QTest::mousePress(&v.g, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(v.shell.backMenuCalls, 0);
    QTest::mouseRelease(&v.g, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(v.shell.backMenuCalls, 1);

    // A command that ends itself on the right release steps the panels back as well.
    v.g.action = 21;
    v.recorder->onEvent = [&v](int code) {
        if (code == VEventCode::RightReleased)
            v.g.action = -1;
    };
    QTest::mouseClick(&v.g, Qt::RightButton, {}, QPoint(30, 30));
    EXPECT_EQ(v.shell.backMenuCalls, 2);
}

TEST(VGraphicEvents, BlockedOrDisabledEventsReachNobody)
{
    for (bool blocked : { true, false }) {
        SCOPED_TRACE(blocked ? "blocked" : "disabled");
        EventView v;
        v.g.action = 21;
        v.g.actionStep = 1;
        v.g.setBehavior(VPointBehavior::SnapNextElement);
        v.recorder->calls.clear();
        const int searches = v.snapper->searches;
        if (blocked)
            v.g.eventsBlocked = true;
        else
            v.g.eventsEnabled = false;
        QTest::mouseMove(&v.g, QPoint(50, 40));
        QTest::mouseClick(&v.g, Qt::LeftButton, {}, QPoint(50, 40));
        QTest::keyClick(&v.g, Qt::Key_B);
        EXPECT_TRUE(v.recorder->calls.isEmpty());
        EXPECT_EQ(v.snapper->searches, searches);
        // A disabled view does not even follow the mouse.
        EXPECT_EQ(v.g.mouseX != 50, !blocked);
    }
}

// The repaint asks the command for its preview with a posted move, after the paint, never
// from inside it; one move however many renders came before it.
TEST(VGraphicEvents, RepaintPostsTheMoveAfterPainting)
{
    EventView v;
    v.g.action = 21;
    v.g.renderCanvas();
    v.g.renderCanvas();
    v.g.repaint(); // a synchronous paint event
    EXPECT_TRUE(v.recorder->codes.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(v.recorder->codes, QList<int> { VEventCode::MouseMoved });

    v.g.repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.recorder->codes, QList<int> { VEventCode::MouseMoved });

    v.g.moveAfterPaint = false;
    v.g.renderCanvas();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.recorder->codes, QList<int> { VEventCode::MouseMoved });
}

TEST(VGraphicEvents, RubberRectangleWaitsForTheFirstCorner)
{
    EventView v;
    v.g.action = 1;
    v.g.actionStep = 0;
    const QImage before = v.g.canvas().copy();
    QTest::mouseMove(&v.g, QPoint(20, 20));
    v.g.setBehavior(VPointBehavior::RubberRect);
    QTest::mouseMove(&v.g, QPoint(80, 60));
    EXPECT_FALSE(v.g.rubberRectShown);
    EXPECT_TRUE(sameBits(before, v.g.canvas()));

    v.g.actionStep = 1;
    QTest::mouseMove(&v.g, QPoint(81, 60));
    QTest::mouseMove(&v.g, QPoint(80, 60));
    EXPECT_TRUE(v.g.rubberRectShown);
    // XOR cyan on white: the corners of the rectangle from the anchor to the mouse.
    EXPECT_EQ(pixelAt(v.g, 20, 20), Red);
    EXPECT_EQ(pixelAt(v.g, 80, 60), Red);
    EXPECT_EQ(pixelAt(v.g, 50, 60), Red);
    EXPECT_EQ(pixelAt(v.g, 50, 40), White);
}

// The rubber rectangle follows the mouse, leaves with it and comes back; erased, the canvas
// is as it was, bit for bit.
TEST(VGraphicEvents, RubberRectangleAppearsAndVanishesExactly)
{
    EventView v;
    v.g.addLine(0, 0, 80, 40, 0, false);
    v.g.addCircle(40, 20, 15, 0, 0, false, 0, false);
    v.g.renderCanvas();
    const QImage before = v.g.canvas().copy();
    v.g.action = 1;
    v.g.actionStep = 1;
    QTest::mouseMove(&v.g, QPoint(30, 25));
    v.g.setBehavior(VPointBehavior::RubberRect);
    for (QPoint p : { QPoint(90, 70), QPoint(120, 40), QPoint(15, 80) })
        QTest::mouseMove(&v.g, p);
    const QImage shown = v.g.canvas().copy();
    EXPECT_FALSE(sameBits(before, shown));
    sendLeave(v.g);
    EXPECT_FALSE(v.g.rubberRectShown);
    EXPECT_TRUE(sameBits(before, v.g.canvas()));
    sendEnter(v.g);
    EXPECT_TRUE(sameBits(shown, v.g.canvas()));
    // Taken away and put back around other drawing.
    v.g.toggleRubberRect();
    EXPECT_TRUE(sameBits(before, v.g.canvas()));
    v.g.toggleRubberRect();
    EXPECT_TRUE(sameBits(shown, v.g.canvas()));
}

// Ending the centred rectangle erases it.
TEST(VGraphicEvents, CentredRectangleIsErasedWhenTheBehaviourEnds)
{
    EventView v;
    v.g.addLine(0, 0, 80, 40, 0, false);
    v.g.renderCanvas();
    const QImage before = v.g.canvas().copy();
    v.g.action = 2;
    v.g.actionStep = 1;
    QTest::mouseMove(&v.g, QPoint(100, 50));
    v.g.setBehavior(VPointBehavior::CenteredRect);
    QTest::mouseMove(&v.g, QPoint(110, 60));
    QTest::mouseMove(&v.g, QPoint(105, 52));
    EXPECT_TRUE(v.g.rubberRectShown);
    EXPECT_FALSE(sameBits(before, v.g.canvas()));
    v.g.setBehavior(VPointBehavior::None);
    EXPECT_EQ(v.g.behavior, VPointBehavior::None);
    EXPECT_FALSE(v.g.rubberRectShown);
    EXPECT_TRUE(sameBits(before, v.g.canvas()));
}

TEST(VGraphicEvents, SaveAndRestoreState)
{
    EventView v;
    v.g.setCursor(Qt::CrossCursor);
    v.g.action = 21;
    v.g.actionStep = 2;
    v.g.behavior = VPointBehavior::FreePoint;
    v.g.saveState();
    v.g.setCursor(Qt::ArrowCursor);
    v.g.action = 1;
    v.g.actionStep = 0;
    v.g.behavior = VPointBehavior::RubberRect;
    v.g.restoreState();
    EXPECT_EQ(v.g.cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(v.g.action, 21);
    EXPECT_EQ(v.g.actionStep, 2);
    EXPECT_EQ(v.g.behavior, VPointBehavior::FreePoint);
}

// Behaviour 4 highlights the element the snapper finds, once per element, and ends itself
// after every move; with nothing found the old highlight goes.
TEST(VGraphicEvents, SnapNextElementHighlightsAndClears)
{
    EventView v;
    v.g.addLine(0, 10, 50, 10, 0, false); // row 70
    v.g.addLine(0, 30, 50, 30, 0, false); // row 30
    v.g.renderCanvas();
    const QImage before = v.g.canvas().copy();
    VElement *a = v.g.elements[0];
    VElement *b = v.g.elements[1];
    v.g.action = 21;
    v.g.actionStep = 1;

    auto moveWith = [&v](VElement *found, QPoint p) {
        v.snapper->next = found;
        v.g.setBehavior(VPointBehavior::SnapNextElement);
        QTest::mouseMove(&v.g, p);
        EXPECT_EQ(v.g.behavior, VPointBehavior::None);
    };

    moveWith(a, QPoint(60, 70));
    EXPECT_EQ(v.snapper->lastGroup, VElement::GROUP_ALL);
    EXPECT_EQ(v.g.highlighted, a);
    EXPECT_EQ(pixelAt(v.g, 60, 70), HighlightGray);
    EXPECT_EQ(pixelAt(v.g, 60, 30), Black);

    moveWith(b, QPoint(60, 32));
    EXPECT_EQ(v.g.highlighted, b);
    EXPECT_EQ(pixelAt(v.g, 60, 70), Black);
    EXPECT_EQ(pixelAt(v.g, 60, 30), HighlightGray);

    // Nothing under the mouse: no highlight is left, the canvas is as before.
    moveWith(nullptr, QPoint(150, 50));
    EXPECT_EQ(v.g.highlighted, nullptr);
    EXPECT_FALSE(v.g.highlightShown);
    EXPECT_TRUE(sameBits(before, v.g.canvas()));

    // Back on the same element: highlighted again.
    moveWith(b, QPoint(60, 31));
    EXPECT_EQ(pixelAt(v.g, 60, 30), HighlightGray);
}

// The snap mark and the preview element stay on top of the highlight: they are taken away
// around it and come back.
TEST(VGraphicEvents, SnapNextElementKeepsTheOverlaysOnTop)
{
    EventView v;
    v.g.addLine(0, 10, 50, 10, 0, false);
    v.g.renderCanvas();
    v.g.action = 21;
    v.g.actionStep = 1;
    v.g.snapPointValid = true;
    v.g.drawSnapMark(60, 70, true, false);
    v.g.setPreviewElement(VElement::LINE, 20, 0, 20, 40, 0, false);
    v.g.drawPreviewElement(true, false);

    v.snapper->next = v.g.elements[0];
    v.g.setBehavior(VPointBehavior::SnapNextElement);
    QTest::mouseMove(&v.g, QPoint(60, 70));
    EXPECT_TRUE(v.g.snapMarkShown);
    EXPECT_TRUE(v.g.previewElementShown);

    // Without the overlays what is left is the highlighted line alone.
    v.g.drawSnapMark(0, 0, false, false);
    v.g.drawPreviewElement(false, false);
    VGraphic plain;
    setUpView(plain, 200, 100, 2.0f, 10, 90);
    plain.addLine(0, 10, 50, 10, 0, false);
    plain.highlighted = plain.elements[0];
    plain.renderCanvas();
    EXPECT_TRUE(sameBits(plain.canvas(), v.g.canvas()));
}
