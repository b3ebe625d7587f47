/*
 * Checks how VGraphic renders its drawing onto the RGB32 canvas image: where elements land in
 * pixels, which pen each element state gets, XOR previews, clipping at the frame, resizing,
 * printing and rapid moves. Each test builds a fresh VGraphic and passes it through setUpView,
 * adds elements, then reads pixels back. Screen pixels follow x = 10 + 2·x and y = 90 − 2·y, so
 * the point (20, 10) lands on pixel (50, 70). pixelAt and countNotWhite mask off the alpha byte,
 * and sameBits compares raw bytes for bit-exact restores.
 */
#include "core/vcanvaspainter.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vpainter.h"

#include <QPen>
#include <QResizeEvent>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Colours as 24-bit RGB, matching the masked values that pixelAt and countNotWhite compare
// against.
constexpr QRgb White = 0xffffff;
constexpr QRgb Black = 0x000000;
constexpr QRgb Red = 0xff0000;

// Masks off the alpha byte, so an opaque pixel compares equal to the 24-bit constants above.
QRgb pixelAt(const VGraphic &g, int x, int y)
{
    return g.canvas().pixel(x, y) & 0xffffff;
}

int countNotWhite(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffff) != White;
    }
    return count;
}

// Bit-exact comparison: equal size and equal format mean equal byte counts, so memcmp can read
// sizeInBytes of both images.
bool sameBits(const QImage &a, const QImage &b)
{
    return a.size() == b.size() && a.format() == b.format()
        && std::memcmp(a.constBits(), b.constBits(), size_t(a.sizeInBytes())) == 0;
}

// A 200 x 100 view, 2 pixels per millimetre, the origin at pixel (10, 90); the elements
// only, without grid and origin mark.
void setUpView(VGraphic &g)
{
    g.clearFlags(VGraphic::ShowGrid | VGraphic::ShowGridLabel | VGraphic::ShowZeroPoint);
    g.resize(200, 100);
    g.zoom = 2.0f;
    g.offsetX = 10;
    g.offsetY = 90;
    // Rendering here makes the canvas take the 200 x 100 size and start white before any element
    // is drawn.
    g.renderCanvas();
}

} // namespace

TEST(VGraphicCanvas, CanvasFollowsTheWidgetAndStartsWhite)
{
    VGraphic g;
    setUpView(g);
    EXPECT_EQ(g.canvas().size(), QSize(200, 100));
    EXPECT_EQ(g.canvas().format(), QImage::Format_RGB32);
    EXPECT_EQ(countNotWhite(g.canvas()), 0);

    // A shown widget gets a new canvas with every resize, rendered from the drawing.
    g.addLine(0, 0, 50, 0, 0, false);
    g.show();
    g.resize(300, 120);
    EXPECT_EQ(g.canvas().size(), QSize(300, 120));
    // The offsets are kept across the resize, so x = 25 mm still maps to pixel 60 on row 90.
    EXPECT_EQ(pixelAt(g, 60, 90), Black);
}

TEST(VGraphicCanvas, LineLandsOnTheExpectedPixels)
{
    VGraphic g;
    setUpView(g);
    g.addLine(0, 0, 50, 0, 0, false); // pixels (10, 90) to (110, 90)
    g.addLine(20, 5, 20, 30, 0, false); // pixels (50, 80) to (50, 30)
    g.drawElement(g.elements[0]);
    g.drawElement(g.elements[1]);

    for (int x = 10; x <= 110; ++x)
        ASSERT_EQ(pixelAt(g, x, 90), Black) << x;
    for (int y = 30; y <= 80; ++y)
        ASSERT_EQ(pixelAt(g, 50, y), Black) << y;
    // Both end pixels are painted: 50 mm at 2 px/mm gives 101 pixels and 25 mm gives 51, and no
    // other pixel is touched.
    EXPECT_EQ(countNotWhite(g.canvas()), 101 + 51);
}

// The drawing commands pass the index the add operation returned; an index out of the list,
// or 0, stands for the element just appended.
TEST(VGraphicCanvas, DrawElementAtDrawsTheNewElementForIndexesOutOfTheList)
{
    struct Case
    {
        const char *name;
        int index;
        int row; // screen row of the line expected on the canvas
    };
    // The three lines at y = 0, 10 and 20 mm map to rows 90, 70 and 50; every case except index 1
    // expects the last line, on row 50.
    const Case cases[] = {
        { "an index in the list", 1, 70 },
        { "zero", 0, 50 },
        { "one past the end", 3, 50 },
        { "negative", -4, 50 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        setUpView(g);
        g.addLine(0, 0, 50, 0, 0, false); // row 90
        g.addLine(0, 10, 50, 10, 0, false); // row 70
        g.addLine(0, 20, 50, 20, 0, false); // row 50
        g.drawElementAt(c.index);
        // Exactly one line of 101 pixels, so each call draws a single element and not the whole
        // list.
        EXPECT_EQ(countNotWhite(g.canvas()), 101);
        EXPECT_EQ(pixelAt(g, 30, c.row), Black);
    }
}

TEST(VGraphicCanvas, NothingIsDrawnOnTheFrame)
{
    VGraphic g;
    setUpView(g);
    // Runs across the whole widget and beyond.
    g.addLine(-100, 10, 200, 10, 0, false);
    g.addLine(0, -100, 0, 100, 0, false);
    g.renderCanvas();
    const QImage &c = g.canvas();
    // The line at y = 10 mm spans pixels −190 to 410, and the line at x = 0 spans rows 290 to
    // −110, so both cross the two-pixel border on every side; those rows and columns must stay
    // white.
    for (int x = 0; x < 200; ++x) {
        for (int y : { 0, 1, 98, 99 })
            ASSERT_EQ(c.pixel(x, y) & 0xffffff, White) << x << "," << y;
    }
    for (int y = 0; y < 100; ++y) {
        for (int x : { 0, 1, 198, 199 })
            ASSERT_EQ(c.pixel(x, y) & 0xffffff, White) << x << "," << y;
    }
    // Column 2, column 197 and row 2 are the first pixels inside the border, and they are painted.
    EXPECT_EQ(pixelAt(g, 2, 70), Black);
    EXPECT_EQ(pixelAt(g, 197, 70), Black);
    EXPECT_EQ(pixelAt(g, 10, 2), Black);
}

TEST(VGraphicCanvas, ErasingWithTheWhitePenClearsTheElement)
{
    VGraphic g;
    setUpView(g);
    const int kinds[] = {
        g.addLine(0, 0, 50, 20, 0, false),
        g.addArc(40, 20, 15, 10, 200, false, 0, false),
        g.addPoint(70, 10, 0, false),
        g.addRapidPoint(5, 5, 0),
    };
    // Turns the rapid point into a move from (5, 5) to (80, 30), giving it a visible length to
    // erase.
    g.elements[kinds[3]]->setRapid(5, 5, 80, 30, 1);
    // The tagged line is drawn red; erasing must still clear it, so the white pen covers every
    // state colour.
    g.elements[kinds[0]]->setFlags(VElement::TAGGED);
    for (int index : kinds)
        g.drawElement(g.elements[index]);
    EXPECT_GT(countNotWhite(g.canvas()), 100);
    for (int index : kinds)
        g.eraseElement(g.elements[index]);
    EXPECT_EQ(countNotWhite(g.canvas()), 0);
}

TEST(VGraphicCanvas, TaggedElementIsRedAndThePenComesBack)
{
    VGraphic g;
    setUpView(g);
    g.addLine(0, 10, 50, 10, 0, false); // screen y 70
    g.addLine(0, 20, 50, 20, 0, false); // screen y 50
    g.elements[0]->setFlags(VElement::TAGGED);
    g.renderCanvas();
    EXPECT_EQ(pixelAt(g, 60, 70), Red);
    EXPECT_EQ(pixelAt(g, 60, 50), Black);

    // The caller's pen is back after a tagged element, and untouched by an untagged one.
    VCanvasPainter canvasPainter(&g, QColor(0, 0, 200));
    VPainter *p = canvasPainter.painter();
    ASSERT_NE(p, nullptr);
    g.elements[0]->draw(p);
    EXPECT_EQ(p->pen().color(), QColor(0, 0, 200));
    g.elements[1]->draw(p);
    EXPECT_EQ(p->pen().color(), QColor(0, 0, 200));
}

TEST(VGraphicCanvas, StatePens)
{
    struct Case
    {
        const char *name;
        quint32 flags;
        bool highlighted;
        bool showBroken;
        QRgb expected;
    };
    // Tagged alone gives red, and highlighting gives its own colours with and without the tag.
    // Broken shows green only while setBroken is on, and it wins over tagged.
    const Case cases[] = {
        { "plain", 0, false, false, Black },
        { "tagged", VElement::TAGGED, false, false, Red },
        { "highlighted", 0, true, false, 0xc0c0c0 },
        { "highlighted and tagged", VElement::TAGGED, true, false, 0xdc8c8c },
        { "broken while broken contours are shown", VElement::BROKEN, false, true, 0x00ff00 },
        { "broken while they are not", VElement::BROKEN, false, false, Black },
        { "broken and tagged", VElement::BROKEN | VElement::TAGGED, false, true, 0x00ff00 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        setUpView(g);
        g.setBroken(c.showBroken);
        g.addLine(0, 10, 50, 10, 0, false);
        g.elements[0]->setFlags(c.flags);
        if (c.highlighted)
            g.highlighted = g.elements[0];
        g.drawElement(g.elements[0]);
        // The point x = 25 mm, y = 10 mm is pixel (60, 70), the middle of the line.
        EXPECT_EQ(pixelAt(g, 60, 70), c.expected);
    }
}

TEST(VGraphicCanvas, OpenContourEndsAreMarked)
{
    VGraphic g;
    setUpView(g);
    g.setBroken(true);
    g.addLine(0, 10, 50, 10, 0, false); // (10, 70) to (110, 70)
    g.elements[0]->setFlags(VElement::BROKEN | VElement::OPENBEG | VElement::OPENEND);
    g.drawElement(g.elements[0]);
    const QRgb darkGreen = 0x008000;
    // The 4 x 4 squares from (x - 2, y - 2).
    EXPECT_EQ(pixelAt(g, 8, 68), darkGreen);
    EXPECT_EQ(pixelAt(g, 11, 71), darkGreen);
    EXPECT_EQ(pixelAt(g, 8, 72), White);
    EXPECT_EQ(pixelAt(g, 108, 71), darkGreen);
    // Away from the ends the line keeps the broken-contour colour from StatePens.
    EXPECT_EQ(pixelAt(g, 60, 70), 0x00ff00u);
}

TEST(VGraphicCanvas, XorDrawnTwiceRestoresTheCanvasBitForBit)
{
    VGraphic g;
    setUpView(g);
    g.addLine(0, 0, 90, 40, 0, false);
    g.addCircle(40, 20, 12, 0, 0, false, 0, false);
    g.addLine(0, 40, 90, 0, 0, false);
    g.elements[2]->setFlags(VElement::TAGGED);
    g.renderCanvas();
    const QImage before = g.canvas().copy();

    VElement preview(&g);
    preview.setArc(45, 15, 30, 100, 350, false, 1);
    // Draws the arc in XOR mode, shifted by (3.5, −2) mm; the second call below uses the same
    // arguments, so it cancels this one.
    g.paintElement(&preview, Qt::cyan, true, 3.5f, -2.0f, false, true);
    const QImage once = g.canvas().copy();
    EXPECT_FALSE(sameBits(before, once));
    // The pixel bits are XORed with cyan: white shows red, black shows cyan; the unused alpha
    // byte stays opaque.
    int changed = 0;
    for (int y = 0; y < once.height(); ++y) {
        const auto *was = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *now = reinterpret_cast<const QRgb *>(once.constScanLine(y));
        for (int x = 0; x < once.width(); ++x) {
            if (was[x] == now[x])
                continue;
            ++changed;
            // Each changed pixel must differ from before by exactly the cyan XOR, so no pixel gets
            // any other value.
            ASSERT_EQ(now[x], (was[x] ^ 0x0000ffffu) | 0xff000000u) << x << "," << y;
        }
    }
    // More than 100 changed pixels shows that the preview reached the canvas, so the bit
    // comparison is not passing on an untouched image.
    EXPECT_GT(changed, 100);
    g.paintElement(&preview, Qt::cyan, true, 3.5f, -2.0f, false, true);
    EXPECT_TRUE(sameBits(before, g.canvas()));

    // The same through nested canvas painters.
    {
        // Element 0 is XORed twice through the outer painter. Element 1 is XORed once inside the
        // scope and once after it. Both pairs cancel only if the nested painting lands on the same
        // canvas.
        VCanvasPainter outer(&g, Qt::cyan, true);
        g.elements[0]->draw(outer.painter(), 0, 0, false, true);
        g.paintElement(g.elements[1], Qt::cyan, true, 0, 0, false, true);
        g.elements[0]->draw(outer.painter(), 0, 0, false, true);
    }
    g.paintElement(g.elements[1], Qt::cyan, true, 0, 0, false, true);
    EXPECT_TRUE(sameBits(before, g.canvas()));
}

TEST(VGraphicCanvas, PaintEventShowsTheCanvas)
{
    VGraphic g;
    setUpView(g);
    g.addLine(0, 10, 50, 10, 0, false);
    g.elements[0]->setFlags(VElement::TAGGED);
    g.show();
    g.renderCanvas();
    // grab() goes through the paint event, so the widget image shows the rendered canvas: the red
    // line on row 70 and nothing on row 40 (y = 25 mm).
    const QImage shown = g.grab().toImage();
    EXPECT_EQ(shown.pixel(60, 70) & 0xffffff, Red);
    EXPECT_EQ(shown.pixel(60, 40) & 0xffffff, White);
}

TEST(VGraphicCanvas, ResizeWhileAPainterIsOpenWaitsForIt)
{
    VGraphic g;
    g.show();
    setUpView(g);
    g.addLine(0, 10, 50, 10, 0, false);
    {
        // While this painter is open the resize waits, and the old 200 x 100 canvas stays current
        // until the painter is destroyed at the end of the scope.
        VCanvasPainter canvasPainter(&g, Qt::black);
        g.resize(250, 150);
        // The painter still draws into the old canvas.
        EXPECT_EQ(g.canvas().size(), QSize(200, 100));
        g.elements[0]->draw(canvasPainter.painter());
    }
    // Once the painter has closed, the canvas has the new size and still shows the line at (60,
    // 70).
    EXPECT_EQ(g.canvas().size(), QSize(250, 150));
    EXPECT_EQ(pixelAt(g, 60, 70), Black);
}

TEST(VGraphicCanvas, OnlyElementsOnTheScreenAreDrawn)
{
    VGraphic g;
    setUpView(g);
    // Far right and far below the view.
    g.addLine(5000, 10, 5050, 10, 0, false);
    g.addCircle(20, -3000, 10, 0, 0, false, 0, false);
    g.renderCanvas();
    // The line at 5000 mm would start at pixel 10010, and the circle centre lies on row 6090; both
    // are far outside the 200 x 100 view.
    EXPECT_EQ(countNotWhite(g.canvas()), 0);
    // A line that only crosses the view is drawn there.
    g.addLine(-5000, 10, 5000, 10, 0, false);
    // Both ends lie off screen, yet the part at x = 45 mm (pixel 100) is painted.
    g.renderCanvas();
    EXPECT_EQ(pixelAt(g, 100, 70), Black);
}

TEST(VGraphicCanvas, RapidMovesJoinTheElementsWhenSwitchedOn)
{
    VGraphic g;
    setUpView(g);
    g.addLine(10, 10, 20, 10, 0, false);
    g.addText(40, 10, 0, QStringLiteral("A"), 0x12000, 5, 0, 0, 1, 3, 7, 0, false);
    g.addLine(40, 30, 50, 30, 0, false);
    g.setRapid(true);
    g.renderCanvas();
    const QRgb blue = 0x0000ff;
    // From the origin to the first start, from its end to the text, from the text on.
    EXPECT_EQ(pixelAt(g, 15, 85), blue); // (2.5, 2.5) on the way to (10, 10)
    EXPECT_EQ(pixelAt(g, 70, 70), blue); // (30, 10)
    EXPECT_EQ(pixelAt(g, 90, 50), blue); // (40, 20)
    g.setRapid(false);
    g.renderCanvas();
    // With rapid moves switched off, the pixel on the move from (20, 10) to the text is white
    // again.
    EXPECT_EQ(pixelAt(g, 70, 70), White);
}

// A printout is larger than the widget: elements beyond the widget are drawn all the same.
TEST(VGraphicCanvas, PrintingDrawsElementsOffTheWidget)
{
    VGraphic g;
    setUpView(g);
    g.addLine(200, 0, 250, 0, 0, false); // pixels 410 to 510 of row 90
    for (bool printing : { false, true }) {
        SCOPED_TRACE(printing ? "printing" : "screen");
        // The 600 x 200 page is wider than the 200-pixel widget, so pixel 450 of row 90 falls on
        // the line only on the page.
        QImage page(600, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        VPainter painter(&page);
        painter.setPen(Qt::black);
        g.drawElements(&painter, false, printing, 1);
        painter.end();
        // The line appears only when printing is true, and in both runs drawElements leaves the
        // printing member false afterwards.
        EXPECT_EQ((page.pixel(450, 90) & 0xffffff) == Black, printing);
        EXPECT_FALSE(g.printing);
    }
}

TEST(VGraphicCanvas, SimulatedDrawingReachesTheCanvas)
{
    for (bool smooth : { false, true }) {
        SCOPED_TRACE(smooth ? "smooth" : "element by element");
        VGraphic g;
        setUpView(g);
        g.addLine(0, 10, 50, 10, 0, false);
        g.addCircle(60, 25, 10, 0, 0, false, 0, false);
        g.smooth = smooth;
        {
            VCanvasPainter canvasPainter(&g, Qt::black);
            // Both the smooth run and the element-by-element run must leave every element on the
            // canvas.
            g.drawElements(canvasPainter.painter(), true, false, 1);
        }
        EXPECT_EQ(pixelAt(g, 60, 70), Black);
        EXPECT_EQ(pixelAt(g, 150, 40), Black); // the circle's point at 0 degrees
    }
}
