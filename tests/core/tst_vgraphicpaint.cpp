#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vpainter.h"
#include "testsupport.h"
#include "viewtest.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace viewtest;

namespace {

// Restores the grid width of the settings after a test changed it.
struct GridWidthGuard
{
    GridWidthGuard()
        : kept(VIni::instance()->gridWidth)
    {
    }
    ~GridWidthGuard() { VIni::instance()->gridWidth = kept; }
    float kept;
};

// The grid dots of one canvas row: their x positions.
QList<int> dotsInRow(const VGraphic &g, int y)
{
    QList<int> xs;
    for (int x = 2; x < g.width() - 2; ++x) {
        if (pixelAt(g, x, y) == Black)
            xs.append(x);
    }
    return xs;
}

} // namespace

// The step is GridWidth times the first power of ten at least 6 pixels wide, 10000 at most.
TEST(VGraphicPaint, GridStepGrowsByPowersOfTen)
{
    struct Case
    {
        const char *name;
        float gridWidth;
        float zoom;
        double originX; // real x at the view's left edge
        int spacing; // pixels between dots
    };
    const Case cases[] = {
        { "0.01 at zoom 1 becomes 10", 0.01f, 1.0f, -50.0, 10 },
        { "0.01 at zoom 100 becomes 0.1", 0.01f, 100.0f, -0.5, 10 },
        { "0.01 at zoom 7 becomes 1", 0.01f, 7.0f, -10.0, 7 },
        { "stops at 10000", 0.01f, 0.0001f, -90000.0, 1 },
        { "at drawing scale", 0.01f, 10.0f, 24000.0, 10 },
        { "a width of 0 is taken as 1e-5", 0.0f, 50000.0f, 30000.0, 50 },
        { "a tiny width at drawing scale", 1e-20f, 80000.0f, -20000.0, 8 },
        { "a negative width", -3.0f, 2.0f, -40.0, 20 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GridWidthGuard guard;
        VIni::instance()->gridWidth = c.gridWidth;
        VGraphic g;
        g.resize(200, 100);
        g.clearFlags(VGraphic::ShowGridLabel | VGraphic::ShowZeroPoint);
        g.zoom = c.zoom;
        g.offsetX = VGraphic::toScreenInt(-c.originX * c.zoom);
        g.offsetY = 50;
        g.renderCanvas();
        // The row of the grid line at y = 0: dots at the step, give or take the truncation of
        // a pixel.
        const QList<int> xs = dotsInRow(g, 50);
        ASSERT_GE(xs.size(), 2);
        for (qsizetype i = 1; i < xs.size(); ++i)
            ASSERT_LE(std::abs(xs[i] - xs[i - 1] - c.spacing), c.spacing > 1 ? 1 : 0) << i;
        EXPECT_NEAR(double(xs.last() - xs.first()) / double(xs.size() - 1), c.spacing, 0.5);
    }
}

TEST(VGraphicPaint, ZeroPointMark)
{
    VGraphic g;
    setUpView(g, 200, 100, 2.0f, 60, 50, true);
    g.clearFlags(VGraphic::ShowGrid);
    g.renderCanvas();
    EXPECT_EQ(pixelAt(g, 60, 50), Red); // the cross
    EXPECT_EQ(pixelAt(g, 48, 50), Red);
    EXPECT_EQ(pixelAt(g, 60, 38), Red);
    EXPECT_EQ(pixelAt(g, 57, 53), Red); // the filled lower left quarter
    EXPECT_EQ(pixelAt(g, 63, 47), White); // the upper right one is empty
    EXPECT_EQ(pixelAt(g, 66, 50), Red); // the circle
    EXPECT_EQ(pixelAt(g, 75, 65), White); // transparent beyond it
}

// Details: start and end squares everywhere, one arrow per joined chain, one on every circle.
TEST(VGraphicPaint, DetailsMarkDirectionAndEnds)
{
    VGraphic g;
    setUpView(g, 300, 120, 2.0f, 10, 110);
    g.addLine(0, 0, 40, 0, 0, false); // starts at the last end (0, 0): no arrow
    g.addLine(40, 0, 80, 0, 0, false); // joined: no arrow
    g.addLine(90, 0, 130, 0, 0, false); // a gap: arrow
    g.addCircle(60, 30, 10, 0, 0, false, 0, false); // always an arrow
    g.setDetails(true);
    g.renderCanvas();
    auto magentaNear = [&g](int x, int y) {
        int count = 0;
        for (int dy = -4; dy <= 4; ++dy) {
            for (int dx = -4; dx <= 4; ++dx)
                count += pixelAt(g, x + dx, y + dy) == Magenta;
        }
        return count;
    };
    EXPECT_EQ(magentaNear(50, 110), 0); // middle of the first line
    EXPECT_EQ(magentaNear(130, 110), 0); // middle of the second
    EXPECT_GT(magentaNear(230, 110), 0); // middle of the third
    const VElement *circle = g.elements[3];
    EXPECT_GT(
        magentaNear(g.realToScreenX(circle->getMiddleX()), g.realToScreenY(circle->getMiddleY())),
        0);
    // End squares: 4 x 4 from (x - 2, y - 2).
    EXPECT_EQ(pixelAt(g, 88, 108), Magenta);
    EXPECT_EQ(pixelAt(g, 91, 111), Magenta);
    EXPECT_EQ(pixelAt(g, 270, 108), Magenta);
}

TEST(VGraphicPaint, ActiveDocumentShowsItsFrameMark)
{
    VGraphic g;
    setUpView(g, 200, 100, 2.0f, 10, 90);
    EXPECT_EQ(pixelAt(g, 2, 50), White);
    g.active = true;
    g.renderCanvas();
    for (QPoint p : { QPoint(2, 50), QPoint(197, 50), QPoint(100, 2), QPoint(100, 97) })
        EXPECT_EQ(pixelAt(g, p.x(), p.y()), Black) << p.x() << "," << p.y();
    EXPECT_EQ(pixelAt(g, 3, 50), White);
    g.drawWidthDebug(false);
    EXPECT_EQ(countNotWhite(g.canvas()), 0);
}

// The open-contour analysis marks chains that do not close.
TEST(VGraphicPaint, BrokenContourAnalysis)
{
    struct Case
    {
        const char *name;
        std::function<void(VGraphic &)> build;
        QList<quint32> expected; // BROKEN | OPENBEG | OPENEND of each element
    };
    constexpr quint32 B = VElement::BROKEN;
    constexpr quint32 S = VElement::OPENBEG;
    constexpr quint32 E = VElement::OPENEND;
    const Case cases[] = {
        { "closed triangle",
          [](VGraphic &g) {
              g.addLine(0, 0, 10, 0, 0, false);
              g.addLine(10, 0, 5, 8, 0, false);
              g.addLine(5, 8, 0, 0, 0, false);
          },
          { 0, 0, 0 } },
        { "open chain",
          [](VGraphic &g) {
              g.addLine(0, 0, 10, 0, 0, false);
              g.addArc(10, 5, 5, 270, 90, false, 0, false);
          },
          { B | S, B | E } },
        { "first element drawn against the chain",
          [](VGraphic &g) {
              g.addLine(10, 0, 0, 0, 0, false); // ends at (0, 0)
              g.addLine(0, 0, 5, 8, 0, false);
              g.addLine(5, 8, 0, 0, 0, false); // ends on the first element's end
          },
          { 0, 0, 0 } },
        { "two open chains",
          [](VGraphic &g) {
              g.addLine(0, 0, 10, 0, 0, false);
              g.addLine(20, 0, 30, 0, 0, false);
          },
          { B | S | E, B | S | E } },
        { "a rapid move starts the chain at its point",
          [](VGraphic &g) {
              g.addRapidPoint(20, 20, 0);
              g.addLine(20, 20, 30, 20, 0, false);
              g.addLine(30, 20, 20, 20, 0, false);
          },
          { 0, 0, 0 } },
        { "within the tolerance at drawing scale",
          [](VGraphic &g) {
              g.addLine(25000, 18000, 25010, 18000, 0, false);
              g.addLine(25010.001f, 18000, 25005, 18008, 0, false);
              g.addLine(25005, 18008, 25000.001f, 18000.001f, 0, false);
          },
          { 0, 0, 0 } },
        { "points and circles are left alone",
          [](VGraphic &g) {
              g.addPoint(3, 3, 0, false);
              g.addCircle(0, 0, 5, 0, 0, false, 0, false);
          },
          { 0, 0 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        c.build(g);
        g.highlightBrokenContours();
        EXPECT_FALSE(g.contoursChanged);
        ASSERT_EQ(g.elements.size(), c.expected.size());
        for (qsizetype i = 0; i < g.elements.size(); ++i)
            EXPECT_EQ(g.elements[i]->flags & (B | S | E), c.expected[i]) << i;
    }
}

// The analysis runs inside the repaint while broken contours are shown.
TEST(VGraphicPaint, RepaintColoursOpenContours)
{
    VGraphic g;
    setUpView(g, 200, 100, 2.0f, 10, 90);
    g.addLine(0, 10, 50, 10, 0, false);
    g.setBroken(true);
    EXPECT_EQ(pixelAt(g, 60, 70), 0x00ff00u);
    EXPECT_EQ(pixelAt(g, 8, 68), 0x008000u); // open start
    EXPECT_EQ(pixelAt(g, 108, 68), 0x008000u); // open end
}

// A picture of a painted document, for a look with the eyes: saved when VANTREL_PICTURE_DIR
// names a folder.
TEST(VGraphicPaint, PaintedDocumentPicture)
{
    VGraphic g;
    setUpView(g, 480, 320, 4.0f, 60, 280, true);
    g.addLine(0, 0, 40, 0, 0, false);
    g.addArc(40, 10, 10, 270, 90, false, 0, false);
    g.addLine(40, 20, 0, 20, 0, false);
    g.addLine(0, 20, 0, 0, 0, false); // closed
    g.addLine(60, 10, 90, 40, 0, false); // open
    g.addLine(90, 40, 100, 20, 0, false);
    g.addCircle(70, 55, 8, 0, 0, false, 0, false);
    g.addText(5, 35, 0, QStringLiteral("Vantrel"), 0x12000, 6, 0, 0, 1, 3, 8, 0, false);
    g.addPoint(20, 50, 0, false);
    g.elements[4]->setFlags(VElement::TAGGED);
    g.setRapid(true);
    g.setDetails(true);
    g.setBroken(true);
    g.active = true;
    g.renderCanvas();
    EXPECT_GT(countNotWhite(g.canvas()), 1000);
    const QByteArray dir = qgetenv("VANTREL_PICTURE_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(g.canvas().save(QDir(QString::fromLocal8Bit(dir)).filePath("painted.png")));
    }
}

// A printout shows every rapid move, also those whose way lies off the widget.
TEST(VGraphicPaint, PrintingDrawsRapidMovesOffTheWidget)
{
    VGraphic g;
    setUpView(g, 200, 100, 2.0f, 10, 90);
    g.addLine(300, 0, 310, 0, 0, false); // pixels 610 to 630
    g.addLine(320, 0, 330, 0, 0, false); // the rapid move between: 630 to 650
    g.setRapid(true);
    for (bool printing : { false, true }) {
        SCOPED_TRACE(printing ? "printing" : "screen");
        QImage page(700, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        VPainter painter(&page);
        painter.setPen(Qt::black);
        g.drawElements(&painter, false, printing, 0);
        painter.end();
        EXPECT_EQ((page.pixel(640, 90) & 0xffffff) == 0x0000ffu, printing);
    }
}
