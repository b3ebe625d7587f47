#include "app/vaction.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "appwinfixture.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/viewtest.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vpointbehavior.h"
#include "widgets/vstatuspanel.h"

#include <QImage>

#include <cstdlib>

namespace {

// The current document of the real main window, 400 x 300 pixels, at a zoom of 2 pixels a
// unit with the drawing's origin at pixel (0, 300): a pixel (px, py) is the point
// (px / 2, (300 - py) / 2).
class SnapTest : public AppWinTest
{
protected:
    void SetUp() override
    {
        AppWinTest::SetUp();
        if (!win->currentGraphic())
            win->fileNew();
        graphic = win->currentGraphic();
        ASSERT_TRUE(graphic);
        snap = VAction::currentSnap();
        ASSERT_TRUE(snap);
        viewtest::setUpView(*graphic, 400, 300, 2.0f, 0, 300);
    }

    VElement *addLine(double x1, double y1, double x2, double y2)
    {
        const int index = graphic->addLine(x1, y1, x2, y2, 0, true);
        graphic->startUndoStep();
        return index >= 0 ? graphic->elements.at(index) : nullptr;
    }
    VElement *addCircle(double cx, double cy, double r)
    {
        const int index = graphic->addCircle(cx, cy, r, 0, 0, false, 0, true);
        graphic->startUndoStep();
        return index >= 0 ? graphic->elements.at(index) : nullptr;
    }
    // Puts the mouse on the pixel of the point.
    void mouseAt(double x, double y)
    {
        graphic->mouseX = graphic->realToScreenX(x);
        graphic->mouseY = graphic->realToScreenY(y);
    }
    QString message() const { return win->statusPanelWidget()->message(); }

    VGraphic *graphic = nullptr;
    VSnap *snap = nullptr;
};

TEST_F(SnapTest, WithoutADocumentNothingIsWritten)
{
    while (win->currentGraphic())
        win->fileClose();
    VSnap orphan;
    float x = 7;
    float y = 8;
    EXPECT_FALSE(orphan.snapPoint(&x, &y, true));
    EXPECT_EQ(x, 7.0f);
    EXPECT_EQ(y, 8.0f);
    // No zoom to follow: the radius stays.
    orphan.recalculateSnapRange();
    EXPECT_EQ(orphan.snapRange(), VSnap::DefaultSnapRange);
}

struct ModeRow
{
    const char *name;
    int mode;
    double mouseX, mouseY; // drawing units, on a pixel
    bool valid;
    float x, y;
    float distance = 0;
};

void PrintTo(const ModeRow &row, std::ostream *os)
{
    *os << row.name;
}

class SnapModeTest : public SnapTest, public ::testing::WithParamInterface<ModeRow>
{
};

// A line from (10, 10) to (50, 10), a circle of radius 10 around (100, 60), and a line
// crossing it from (100, 40) to (100, 80); the radius is 32 pixels, 16 units.
TEST_P(SnapModeTest, SnapsAndMarksThePoint)
{
    const ModeRow &row = GetParam();
    addLine(10, 10, 50, 10);
    addCircle(100, 60, 10);
    addLine(100, 40, 100, 80);
    graphic->renderCanvas();
    const QImage before = graphic->canvas().copy();
    snap->setMode(row.mode);
    if (row.mode == VSnap::Distance)
        snap->setDistMode(row.distance);
    mouseAt(row.mouseX, row.mouseY);
    float x = -1;
    float y = -1;
    EXPECT_EQ(snap->snapPoint(&x, &y, false), row.valid);
    EXPECT_EQ(snap->snapRange(), 16.0f);
    if (!row.valid) {
        EXPECT_FALSE(graphic->snapMarkShown);
        EXPECT_TRUE(viewtest::sameBits(graphic->canvas(), before));
        return;
    }
    EXPECT_EQ(x, row.x);
    EXPECT_EQ(y, row.y);
    EXPECT_EQ(snap->x(), row.x);
    EXPECT_EQ(message(), QString::asprintf("X: %.4f / Y: %.4f", double(row.x), double(row.y)));
    // The mark: a circle of MarkSize pixels around the point's pixel, nothing elsewhere.
    EXPECT_TRUE(graphic->snapMarkShown);
    const int sx = graphic->realToScreenX(row.x);
    const int sy = graphic->realToScreenY(row.y);
    const int s = VIni::instance()->markSize;
    QRect changed;
    for (int py = 0; py < before.height(); ++py) {
        for (int px = 0; px < before.width(); ++px) {
            if (before.pixel(px, py) != graphic->canvas().pixel(px, py))
                changed |= QRect(px, py, 1, 1);
        }
    }
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_LE(std::abs(changed.center().x() - sx), 1);
    EXPECT_LE(std::abs(changed.center().y() - sy), 1);
    EXPECT_LE(changed.width(), 2 * s + 3);

    // A failed snap erases the mark: the canvas is as before.
    mouseAt(180, 140);
    snap->setEndpointsMode();
    EXPECT_FALSE(snap->snapPoint(&x, &y, false));
    EXPECT_FALSE(graphic->snapMarkShown);
    EXPECT_TRUE(viewtest::sameBits(graphic->canvas(), before));
}

const ModeRow ModeRows[] = {
    { "Free", VSnap::Free, 12.5, 13, true, 12.5f, 13.0f },
    { "Grid", VSnap::Grid, 16, 13.5, true, 20.0f, 10.0f },
    { "Endpoints", VSnap::Endpoints, 20, 13, true, 10.0f, 10.0f },
    { "Centers", VSnap::Centers, 92, 62, true, 100.0f, 60.0f },
    { "Middles", VSnap::Middles, 40, 12, true, 30.0f, 10.0f },
    { "AutomaticIntersection", VSnap::AutoIntersection, 102, 48, true, 100.0f, 50.0f },
    { "Distance", VSnap::Distance, 15, 12, true, 12.5f, 10.0f, 2.5f },
    { "DistanceTooLong", VSnap::Distance, 15, 12, false, 0, 0, 41.0f },
    { "OnElement", VSnap::OnElement, 33.5, 14, true, 33.5f, 10.0f },
    { "EndpointsNothingNear", VSnap::Endpoints, 180, 140, false, 0, 0 },
    { "NoSnap", VSnap::NoSnap, 10, 10, false, 0, 0 },
};
INSTANTIATE_TEST_SUITE_P(Modes, SnapModeTest, ::testing::ValuesIn(ModeRows),
                         [](const ::testing::TestParamInfo<ModeRow> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SnapTest, TheRadiusFollowsTheZoom)
{
    EXPECT_EQ(VIni::instance()->snapRange, 32);
    addLine(10, 10, 50, 10);
    snap->setEndpointsMode();
    // 12 units from the start: within 32 pixels at 2 pixels a unit, not at 4.
    mouseAt(10, 22);
    EXPECT_TRUE(snap->snapPoint(nullptr, nullptr, false));
    EXPECT_EQ(snap->snapRange(), 16.0f);
    graphic->zoom = 4.0f;
    mouseAt(10, 22);
    EXPECT_FALSE(snap->snapPoint(nullptr, nullptr, false));
    EXPECT_EQ(snap->snapRange(), 8.0f);
    mouseAt(10, 17);
    EXPECT_TRUE(snap->snapPoint(nullptr, nullptr, false));
}

// A point counts only strictly within +-32767.999 on both axes, however it was found. The
// floats there are 32767.998046875 and 32768: the first counts, the second does not.
TEST_F(SnapTest, PointsAtTheSheetLimitAreRefused)
{
    struct Row
    {
        double x, y;
        bool valid;
    } rows[] = {
        { 32767.998, 0, true }, { 32768, 0, false },       { -32768, 0, false },
        { 0, 32768, false },    { 0, -32768.5, false },    { -32767.998, -32767.99, true },
        { 32767.999, 0, true }, { 0, -32767.9995, false },
    };
    graphic->zoom = 1.0f;
    snap->setEndpointsMode();
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << ", " << row.y);
        graphic->deleteElements();
        addLine(row.x, row.y, row.x / 2, row.y / 2);
        graphic->offsetX = -int(row.x);
        graphic->offsetY = int(row.y);
        graphic->mouseX = 1;
        graphic->mouseY = 1;
        float x = 0;
        float y = 0;
        EXPECT_EQ(snap->snapPoint(&x, &y, false), row.valid);
        // Written all the same.
        EXPECT_EQ(x, float(row.x));
        EXPECT_EQ(y, float(row.y));
    }
}

// Manual intersection: the document's behaviour 4 keeps the line, arc or circle under the
// mouse as the found element; here the test sets it as a mouse move would.
class ManualIntersectionTest : public SnapTest
{
protected:
    void SetUp() override
    {
        SnapTest::SetUp();
        across = addLine(0, 0, 100, 0);
        upright = addLine(50, -50, 50, 50);
        ring = addCircle(50, 0, 20);
        parallel = addLine(0, 10, 100, 10);
        snap->setManInterMode();
    }
    // Moves the mouse to the point with the element highlighted and snaps.
    bool move(VElement *found, double x, double y, bool pick)
    {
        snap->setFoundElement(found);
        mouseAt(x, y);
        return snap->snapPoint(&px, &py, pick);
    }

    VElement *across = nullptr;
    VElement *upright = nullptr;
    VElement *ring = nullptr;
    VElement *parallel = nullptr;
    float px = 0;
    float py = 0;
};

TEST_F(ManualIntersectionTest, PicksTwoElementsAndTakesTheNearerCrossing)
{
    graphic->behavior = 0;
    EXPECT_FALSE(move(nullptr, 1, 1, false));
    EXPECT_EQ(graphic->behavior, VPointBehavior::SnapNextElement);
    EXPECT_EQ(graphic->snapFilterType, int(VElement::GROUP_LINE_ARC_CIRCLE));
    EXPECT_EQ(graphic->snapFilterElement, nullptr);
    EXPECT_EQ(px, VNoValue);
    EXPECT_FALSE(graphic->snapMarkShown);

    // The first pick stores the element and gives no point.
    EXPECT_FALSE(move(across, 5, 1, true));
    EXPECT_EQ(snap->firstElement(), across);
    // The highlight moves on to a second element.
    EXPECT_FALSE(move(across, 5, 1, false));
    EXPECT_EQ(graphic->snapFilterElement, across);
    EXPECT_EQ(snap->firstElement(), across);

    EXPECT_TRUE(move(upright, 52, 3, false));
    EXPECT_EQ(px, 50.0f);
    EXPECT_EQ(py, 0.0f);
    EXPECT_TRUE(graphic->snapMarkShown);
    EXPECT_EQ(message(), QStringLiteral("X: 50.0000 / Y: 0.0000"));
    // A line and a circle: the crossing nearer to the mouse.
    EXPECT_TRUE(move(ring, 68, 3, false));
    EXPECT_EQ(px, 70.0f);
    EXPECT_TRUE(move(ring, 33, -2, false));
    EXPECT_EQ(px, 30.0f);
    EXPECT_EQ(py, 0.0f);
    EXPECT_EQ(snap->firstElement(), across);
    // The pick takes the point and ends the attempt.
    EXPECT_TRUE(move(ring, 33, -2, true));
    EXPECT_EQ(px, 30.0f);
    EXPECT_EQ(snap->firstElement(), nullptr);
    EXPECT_FALSE(move(nullptr, 33, -2, false));
    EXPECT_EQ(graphic->snapFilterElement, nullptr);
}

TEST_F(ManualIntersectionTest, ParallelLinesGiveNoPointAndTheNextPickStartsOver)
{
    EXPECT_FALSE(move(across, 5, 1, true));
    EXPECT_FALSE(move(parallel, 5, 9, false));
    EXPECT_FALSE(graphic->snapMarkShown);
    EXPECT_EQ(px, float(5.0));
    EXPECT_FALSE(move(parallel, 5, 9, true));
    EXPECT_EQ(snap->firstElement(), nullptr);
    // Waiting for the first again: this pick stores one.
    EXPECT_FALSE(move(upright, 50, 30, true));
    EXPECT_EQ(snap->firstElement(), upright);
    EXPECT_TRUE(move(parallel, 49, 11, false));
    EXPECT_EQ(px, 50.0f);
    EXPECT_EQ(py, 10.0f);
}

TEST_F(ManualIntersectionTest, APickWithNothingHighlightedKeepsWaiting)
{
    EXPECT_FALSE(move(nullptr, 5, 1, true));
    EXPECT_EQ(snap->firstElement(), nullptr);
    EXPECT_FALSE(move(nullptr, 5, 1, true));
    EXPECT_EQ(snap->firstElement(), nullptr);
    EXPECT_FALSE(move(across, 5, 1, true));
    EXPECT_EQ(snap->firstElement(), across);
}

// The first element going away, however it goes, counts as none.
TEST_F(ManualIntersectionTest, AFirstElementThatWentAwayCountsAsNone)
{
    const struct
    {
        const char *name;
        void (*takeAway)(VGraphic *, VSnap *, VElement *);
    } ways[] = {
        { "undone", [](VGraphic *g, VSnap *, VElement *) { g->undo(); } },
        { "forgotten", [](VGraphic *, VSnap *s, VElement *e) { s->forgetElement(e); } },
        { "hidden", [](VGraphic *, VSnap *, VElement *e) { e->clearFlags(VElement::VISIBLE); } },
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        // The last line added is the one an undo takes away.
        VElement *first = addLine(60, -50, 60, 50);
        ASSERT_TRUE(first);
        EXPECT_FALSE(move(first, 60, 30, true));
        ASSERT_EQ(snap->firstElement(), first);
        way.takeAway(graphic, snap, first);
        // No crossing with it: the document waits for the first element again.
        EXPECT_FALSE(move(across, 62, 1, false));
        EXPECT_EQ(px, VNoValue);
        EXPECT_EQ(snap->firstElement(), nullptr);
        EXPECT_EQ(graphic->snapFilterElement, nullptr);
        EXPECT_FALSE(move(across, 62, 1, true));
        EXPECT_EQ(snap->firstElement(), across);
        snap->stop();
    }
}

TEST_F(SnapTest, SnapToElementHighlightsAndStopClearsEverything)
{
    VElement *lineNear = addLine(0, 0, 100, 0);
    VElement *circleNear = addCircle(50, 5, 4);
    mouseAt(50, 0.5);
    EXPECT_TRUE(snap->snapToElement(true, VElement::GROUP_ALL, nullptr));
    EXPECT_EQ(snap->foundElement(), lineNear);
    EXPECT_EQ(graphic->highlighted, lineNear);
    EXPECT_TRUE(snap->snapToElement(true, VElement::GROUP_CIRCULAR, nullptr));
    EXPECT_EQ(graphic->highlighted, circleNear);
    EXPECT_TRUE(snap->snapToElement(true, VElement::GROUP_ALL, lineNear));
    EXPECT_EQ(snap->foundElement(), circleNear);
    EXPECT_FALSE(snap->snapToElement(true, VElement::GROUP_LINE, lineNear));
    EXPECT_EQ(snap->foundElement(), nullptr);
    EXPECT_EQ(graphic->highlighted, nullptr);

    // A picked first element and a mark: stop takes both away.
    snap->setManInterMode();
    snap->setFoundElement(lineNear);
    snap->snapPoint(nullptr, nullptr, true);
    EXPECT_EQ(snap->firstElement(), lineNear);
    const QImage before = graphic->canvas().copy();
    snap->setEndpointsMode();
    mouseAt(1, 1);
    EXPECT_TRUE(snap->snapPoint(nullptr, nullptr, false));
    EXPECT_TRUE(graphic->snapMarkShown);
    snap->stop();
    EXPECT_FALSE(graphic->snapMarkShown);
    EXPECT_TRUE(viewtest::sameBits(graphic->canvas(), before));
    EXPECT_EQ(snap->x(), VNoValue);
    EXPECT_EQ(snap->y(), VNoValue);
    EXPECT_EQ(snap->firstElement(), nullptr);
    EXPECT_EQ(graphic->highlighted, nullptr);
}

// Far out a grid-snapped point is the float that typing its decimal gives: a line typed there
// joins it exactly. At 1000 pixels a unit the step is the default width, 0.01.
TEST_F(SnapTest, FarOutAGridPointJoinsATypedLine)
{
    const struct
    {
        int offsetX, mouseX; // the mouse lies at (mouseX - offsetX) / 1000
        int offsetY, mouseY; // and at (offsetY - mouseY) / 1000
        const char *typedX;
        const char *typedY;
    } rows[] = {
        { -16000000, 12, 24567890, -3, "16000.01", "24567.89" },
        { 29999990, -7, -18000000, 303, "-30000", "-18000.30" },
        { -27182818, 0, 25000000, 4, "27182.82", "25000" },
    };
    graphic->zoom = 1000.0f;
    snap->setGridMode();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.typedX);
        graphic->offsetX = row.offsetX;
        graphic->offsetY = row.offsetY;
        graphic->mouseX = row.mouseX;
        graphic->mouseY = row.mouseY;
        float x = 0;
        float y = 0;
        ASSERT_TRUE(snap->snapPoint(&x, &y, false));
        const VElement *typed
            = addLine(std::strtod(row.typedX, nullptr), std::strtod(row.typedY, nullptr), 0, 0);
        EXPECT_EQ(x, typed->x1);
        EXPECT_EQ(y, typed->y1);
    }
}

} // namespace
