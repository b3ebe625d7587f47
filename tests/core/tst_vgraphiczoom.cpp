#include "core/velement.h"
#include "core/vgraphic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Extent
{
    float left, top, right, bottom;
};

Extent borders(const VGraphic &g)
{
    Extent e {};
    g.getBorders(&e.left, &e.top, &e.right, &e.bottom);
    return e;
}

// Screen position of every corner of the element's box lies inside the widget, at least
// `margin` pixels from its edges.
void expectOnScreen(const VGraphic &g, const VElement *e, int margin)
{
    for (float x : { e->left, e->right }) {
        const int sx = g.realToScreenX(x);
        EXPECT_GE(sx, margin) << x;
        EXPECT_LE(sx, g.width() - margin) << x;
    }
    for (float y : { e->bottom, e->top }) {
        const int sy = g.realToScreenY(y);
        EXPECT_GE(sy, margin) << y;
        EXPECT_LE(sy, g.height() - margin) << y;
    }
}

} // namespace

TEST(VGraphicZoom, ExtentCases)
{
    struct Case
    {
        const char *name;
        void (*fill)(VGraphic &);
        Extent expected;
    };
    const Case cases[] = {
        { "empty document", [](VGraphic &) {}, { -20, 200, 300, -20 } },
        { "the origin counts", [](VGraphic &g) { g.addPoint(5, 5, 0, false); }, { 0, 5, 5, 0 } },
        { "vertical line is widened",
          [](VGraphic &g) { g.addLine(0, 0, 0, 50, 0, false); },
          { -10, 50, 10, 0 } },
        { "a line far out reaches back to the origin",
          [](VGraphic &g) { g.addLine(20000, 15000, 20100, 15000, 0, false); },
          { 0, 15000, 20100, 0 } },
        { "circle at drawing scale",
          [](VGraphic &g) { g.addCircle(-25000, -8000, 100, 0, 0, false, 0, false); },
          { -25100, 0, 0, -8100 } },
        { "hidden elements do not count",
          [](VGraphic &g) {
              g.addLine(0, 0, 1000, 1000, 0, false);
              g.elements.last()->clearFlags(VElement::VISIBLE);
          },
          { -20, 200, 300, -20 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        c.fill(g);
        const Extent e = borders(g);
        EXPECT_FLOAT_EQ(e.left, c.expected.left);
        EXPECT_FLOAT_EQ(e.top, c.expected.top);
        EXPECT_FLOAT_EQ(e.right, c.expected.right);
        EXPECT_FLOAT_EQ(e.bottom, c.expected.bottom);
    }
}

TEST(VGraphicZoom, ZoomAutoOnAnEmptyDocumentFitsTheDefaultArea)
{
    VGraphic g;
    g.resize(400, 300);
    g.zoomAuto();
    // 320 mm wide into 400 - 2 * 40 pixels; the height is centred.
    EXPECT_FLOAT_EQ(g.zoom, 1.0f);
    EXPECT_EQ(g.offsetX, 60);
    EXPECT_EQ(g.offsetY, 240);
    EXPECT_EQ(g.realToScreenX(-20), 40);
    EXPECT_EQ(g.realToScreenX(300), 360);
    EXPECT_EQ(g.realToScreenY(200), 40);
    EXPECT_EQ(g.realToScreenY(-20), 260);
    EXPECT_EQ(g.viewRect, QRect(0, 0, 400, 300));
}

TEST(VGraphicZoom, ZoomAutoFitsADrawingFarFromTheOrigin)
{
    VGraphic g;
    g.resize(640, 480);
    g.addLine(25000, 12000, 25200, 12100, 0, false);
    g.addArc(25100, 12050, 80, 30, 250, false, 0, false);
    g.zoomAuto();
    for (const VElement *e : g.elements)
        expectOnScreen(g, e, 39);
    // The origin belongs to the extent: it lies on the screen too.
    EXPECT_GE(g.realToScreenX(0), 39);
    EXPECT_LE(g.realToScreenY(0), 480 - 39);
}

TEST(VGraphicZoom, ZoomInAndOutKeepTheCentre)
{
    VGraphic g;
    g.resize(400, 300);
    g.zoomAuto();
    const double centreX = g.screenToRealX(200);
    const double centreY = g.screenToRealY(150);

    g.zoomIn(2.0);
    // Twice the scale, less the 40-pixel border on the limiting side (the height here).
    EXPECT_NEAR(g.zoom, 2.0 * (300 - 80) / 300.0, 1e-5);
    EXPECT_NEAR(g.screenToRealX(200), centreX, 1.0 / g.zoom);
    EXPECT_NEAR(g.screenToRealY(150), centreY, 1.0 / g.zoom);

    g.zoomAuto();
    g.zoomOut(1.5);
    EXPECT_NEAR(g.zoom, (300 - 80) / 300.0 / 1.5, 1e-5);
    EXPECT_NEAR(g.screenToRealX(200), centreX, 1.0 / g.zoom);
    EXPECT_NEAR(g.screenToRealY(150), centreY, 1.0 / g.zoom);
}

TEST(VGraphicZoom, ZoomWindowFitsTheLimitingDirection)
{
    VGraphic g;
    g.resize(400, 300);
    // Corners given the wrong way round are swapped.
    g.zoomWindow(200, 0, 0, 50, 20);
    EXPECT_FLOAT_EQ(g.zoom, (400.0f - 40.0f) / 200.0f);
    EXPECT_EQ(g.realToScreenX(0), 20);
    // 1.8 as a float lies just below: the truncation takes the pixel before.
    EXPECT_EQ(g.realToScreenX(200), 379);

    // The pixel form fits what lies under a rubber band: here the middle of the right half.
    const double midX = g.screenToRealX(200);
    const double rightX = g.screenToRealX(400);
    const double topY = g.screenToRealY(75);
    g.zoomWindowPixel(200, 75, 400, 225, 0);
    EXPECT_NEAR(g.zoom, 3.6, 1e-4);
    EXPECT_NEAR(g.realToScreenX(midX), 0, 1);
    EXPECT_NEAR(g.realToScreenX(rightX), 400, 1);
    EXPECT_NEAR(g.realToScreenY(topY), 0, 1);

    // Into a given pixel area: its size sets the scale, and it is kept for printing.
    const QRect area(100, 50, 200, 100);
    g.zoomWindow(0, 100, 100, 0, 0, &area);
    EXPECT_FLOAT_EQ(g.zoom, 1.0f);
    EXPECT_EQ(g.viewRect, area);
}

TEST(VGraphicZoom, ZoomTaggedFitsOnlyTheTaggedElements)
{
    VGraphic g;
    g.resize(500, 400);
    g.addLine(0, 0, 30000, 30000, 0, false);
    g.addLine(5000, 5000, 5010, 5020, 0, false);
    g.addCircle(5030, 5010, 5, 0, 0, false, 0, false);
    g.elements[1]->setFlags(VElement::TAGGED);
    g.elements[2]->setFlags(VElement::TAGGED);
    g.zoomTagged();
    expectOnScreen(g, g.elements[1], 39);
    expectOnScreen(g, g.elements[2], 39);
    // The extent is 35 x 20 mm: the width limits, 420 pixels for 35 mm.
    EXPECT_NEAR(g.zoom, 420.0 / 35.0, 1e-3);

    // Nothing tagged: the whole drawing.
    for (VElement *e : g.elements)
        e->clearFlags(VElement::TAGGED);
    g.zoomTagged();
    expectOnScreen(g, g.elements[0], 39);
}

TEST(VGraphicZoom, TwoViewsHeldAtOneScale)
{
    VGraphic drawing;
    drawing.resize(600, 400);
    drawing.addLine(100, 100, 300, 200, 0, false);
    drawing.zoomAuto();
    VGraphic output;
    output.resize(300, 400);
    output.synchronizeZoom(&drawing);
    EXPECT_EQ(output.zoom, drawing.zoom);
    EXPECT_EQ(output.offsetX, drawing.offsetX - 150);
    EXPECT_EQ(output.offsetY, drawing.offsetY);
    // The centres show the same point.
    EXPECT_NEAR(output.screenToRealX(150), drawing.screenToRealX(300), 1e-9);
    EXPECT_NEAR(output.screenToRealY(200), drawing.screenToRealY(200), 1e-9);

    const float before = output.zoom;
    output.synchronizeZoom(nullptr);
    EXPECT_EQ(output.zoom, before);
}

TEST(VGraphicZoom, ScreenAndDrawingCoordinatesRoundTripAtDrawingScale)
{
    VGraphic g;
    g.zoom = 3.7f;
    g.offsetX = -90000;
    g.offsetY = 80000;
    for (double x : { 25000.123, -5000.5, 29999.998 }) {
        const int sx = g.realToScreenX(x);
        EXPECT_LE(std::abs(g.screenToRealX(sx) - x), 1.0 / g.zoom) << x;
        const int sy = g.realToScreenY(x);
        EXPECT_LE(std::abs(g.screenToRealY(sy) - x), 1.0 / g.zoom) << x;
    }
}

// Zoom requests that would leave no usable mapping are bounded: the zoom stays in its range,
// the offsets are plain ints, and the window still lands where it was asked to.
TEST(VGraphicZoom, ZoomStaysInASaneRange)
{
    struct Case
    {
        const char *name;
        double left, top, right, bottom;
    };
    const Case cases[] = {
        { "a ten-thousandth of a millimetre far out", 30000, 30000.0001, 30000.0001, 30000 },
        { "a single point far out", -29999, 12000, -29999, 12000 },
        { "an absurdly large window", -1e30, 1e30, 1e30, -1e30 },
        { "a window beyond float range", -1e300, 1e300, 1e300, -1e300 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        g.resize(400, 300);
        g.zoomWindow(c.left, c.top, c.right, c.bottom, 40);
        EXPECT_TRUE(std::isfinite(g.zoom));
        EXPECT_GE(g.zoom, VGraphic::MinZoom);
        EXPECT_LE(g.zoom, VGraphic::MaxZoom);
        if (std::abs(c.left) < 1e6) {
            // The middle of the window is the middle of the view.
            EXPECT_NEAR(g.realToScreenX((c.left + c.right) / 2), 200, 2);
            EXPECT_NEAR(g.realToScreenY((c.top + c.bottom) / 2), 150, 2);
        }
    }
}

TEST(VGraphicZoom, UnusableRequestsChangeNothing)
{
    VGraphic g;
    g.resize(400, 300);
    g.zoomAuto();
    const float zoom = g.zoom;
    const int offsetX = g.offsetX;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    g.zoomWindow(nan, 0, 10, 10, 40);
    g.zoomWindow(0, std::numeric_limits<double>::infinity(), 10, 10, 40);
    g.zoomIn(0.0);
    g.zoomIn(nan);
    g.zoomOut(-2.0);
    EXPECT_EQ(g.zoom, zoom);
    EXPECT_EQ(g.offsetX, offsetX);
}

TEST(VGraphicZoom, WidgetTooSmallForTheBorderFitsWithout)
{
    VGraphic g;
    g.resize(60, 50);
    g.addLine(0, 0, 100, 100, 0, false);
    g.zoomAuto();
    EXPECT_GT(g.zoom, 0.0f);
    expectOnScreen(g, g.elements[0], 0);

    // No size at all: the zoom is left as it was.
    VGraphic none;
    none.resize(0, 0);
    none.zoomAuto();
    EXPECT_FLOAT_EQ(none.zoom, 1.0f);
}
