/*
 * Tests drawing elements through VPainter onto a white 200 × 200 QImage, using a VGraphic whose
 * zoom and offsets map millimetres to pixels with the origin at pixel (100, 100) and y pointing
 * up. Sheet holds the drawing, the image and the painter. add() creates an element belonging to
 * the drawing and appends it to the drawing's list. drawn() ends the painter and gathers the
 * non-white pixels, so it must be the last thing done with a Sheet. The same file also checks
 * VGraphic's simulation delay: the round count computed from the speed slider and the event
 * handling during the wait.
 */
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vpainter.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

// Element drawing onto a plain image, with the screen mapping of a document of the same size.

namespace {

// Pixels are compared with the alpha byte masked off.
constexpr QRgb White = 0xffffff;

class Sheet
{
public:
    // 200 x 200 pixels, 1 pixel per millimetre, the origin in the middle.
    Sheet()
        : image(200, 200, QImage::Format_RGB32)
    {
        // With zoom 1 and offsets 100, a point (x, y) lands on pixel (100 + x, 100 − y), for
        // example the rectangle corner (20, -10) on (120, 110).
        g.resize(200, 200);
        g.zoom = 1.0f;
        g.offsetX = 100;
        g.offsetY = 100;
        image.fill(Qt::white);
        painter.begin(&image);
        painter.setPen(Qt::black);
    }

    VElement *add(const std::function<void(VElement &)> &set)
    {
        // The element is built for this drawing before its setter runs, so setText can ask the
        // drawing for its layout.
        VElement *e = new VElement(&g);
        set(*e);
        g.elements.append(e);
        return e;
    }

    // Pixels that are not white, after the painter has finished.
    QList<QPoint> drawn()
    {
        // Painting must end before the image is read; no drawing is possible on this Sheet
        // afterwards.
        painter.end();
        QList<QPoint> points;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xffffff) != White)
                    points.append(QPoint(x, y));
            }
        }
        return points;
    }

    bool isSet(int x, int y) const { return (image.pixel(x, y) & 0xffffff) != White; }

    VGraphic g;
    QImage image;
    VPainter painter;
};

// Every drawn pixel lies within `slack` of the circle around the screen centre (cx, cy).
void expectOnCircle(const QList<QPoint> &points, double cx, double cy, double r, double slack)
{
    for (const QPoint &p : points) {
        const double d = std::hypot(p.x() - cx, p.y() - cy);
        ASSERT_NEAR(d, r, slack) << p.x() << "," << p.y();
    }
}

} // namespace

TEST(VElementDraw, NothingWithoutADrawingOrWhenNotVisibleAndActive)
{
    struct Case
    {
        const char *name;
        bool withDrawing;
        quint32 cleared;
    };
    // Each case removes one precondition: without a drawing, or without the VISIBLE or ACTIVE
    // flag, neither draw nor drawSimulated paints anything.
    const Case cases[] = {
        { "no drawing", false, 0 },
        { "not visible", true, VElement::VISIBLE },
        { "not active", true, VElement::ACTIVE },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        VElement e(c.withDrawing ? &s.g : nullptr);
        e.setLine(-50, 0, 50, 0, 1);
        e.clearFlags(c.cleared);
        e.draw(&s.painter);
        e.drawSimulated(&s.painter);
        EXPECT_TRUE(s.drawn().isEmpty());
    }
}

TEST(VElementDraw, PreviewLeavesOutTextsRapidsAndPens)
{
    Sheet s;
    VElement *rapid = s.add([](VElement &e) { e.setRapid(-50, 0, 50, 0, 1); });
    VElement *text = s.add(
        [](VElement &e) { e.setText(0, 20, 0, QStringLiteral("A"), 0, 5, 0, 0, 1, 3, 7, 1); });
    VElement *tagged = s.add([](VElement &e) { e.setLine(-50, -20, 50, -20, 1); });
    // TAGGED, BROKEN and OPENBEG would normally change the pen and add an open-end mark, and
    // setBroken turns on the broken display.
    tagged->setFlags(VElement::TAGGED | VElement::BROKEN | VElement::OPENBEG);
    s.g.setBroken(true);
    s.painter.setPen(QColor(10, 20, 30));
    // The last argument asks for a preview: the rapid and the text are left out, and the line is
    // drawn with the painter's current pen.
    rapid->draw(&s.painter, 0, 0, true);
    text->draw(&s.painter, 0, 0, true);
    tagged->draw(&s.painter, 0, 0, true);
    EXPECT_EQ(s.painter.pen().color(), QColor(10, 20, 30));
    const QList<QPoint> points = s.drawn();
    ASSERT_FALSE(points.isEmpty());
    for (const QPoint &p : points) {
        // Only the tagged line at y -20 is drawn, on row 100 + 20 = 120, and the pen set before is
        // still in place afterwards.
        ASSERT_EQ(p.y(), 120);
        EXPECT_EQ(s.image.pixel(p) & 0xffffff, 0x0a141eu) << "no state pen, no open-end mark";
    }
}

TEST(VElementDraw, ShiftMovesTheDrawing)
{
    Sheet s;
    VElement *point = s.add([](VElement &e) { e.setPoint(10, 10, 1); });
    // The shift is added to the coordinates: (10, 10) moves to (-20, 15), which lands on pixel
    // (80, 85).
    point->draw(&s.painter, -30.0f, 5.0f);
    // The cross of two 4-pixel lines around (80, 85).
    const QList<QPoint> points = s.drawn();
    // The two strokes span rows 83 to 87 and columns 78 to 82, five pixels each, and share the
    // centre: 5 + 5 − 1 = 9.
    EXPECT_EQ(points.size(), 9);
    for (QPoint p : { QPoint(80, 83), QPoint(80, 87), QPoint(78, 85), QPoint(82, 85) })
        EXPECT_TRUE(points.contains(p)) << p.x() << "," << p.y();
}

TEST(VElementDraw, RectangleOutlineRunsThroughBothCorners)
{
    Sheet s;
    // Corners (20, -10) and (-30, 40) map to pixels x 70 to 120 and y 60 to 110.
    VElement *rect = s.add([](VElement &e) { e.setRect(20, -10, -30, 40, 1); });
    rect->draw(&s.painter);
    const QList<QPoint> points = s.drawn();
    for (QPoint p : { QPoint(120, 110), QPoint(70, 60), QPoint(70, 110), QPoint(120, 60) })
        EXPECT_TRUE(points.contains(p)) << p.x() << "," << p.y();
    // Two rows of 51 pixels, plus two columns of 49 without the corners already counted.
    EXPECT_EQ(points.size(), 2 * 51 + 2 * 49);
}

TEST(VElementDraw, ArcsAsPolylines)
{
    struct Case
    {
        const char *name;
        float a1, a2;
        bool reversed;
        // A pixel on the drawn part, and one on the part not drawn (or -1).
        double onAngle, offAngle;
    };
    // Radius 60 around the origin. A reversed arc runs clockwise. Equal angles give a full turn,
    // and so does a span of 0.005 degrees.
    const Case cases[] = {
        { "quarter counter-clockwise", 0, 90, false, 45, 200 },
        { "clockwise from 300 to 60 runs through 180", 300, 60, true, 180, 0 },
        { "counter-clockwise from 300 to 60 runs through 0", 300, 60, false, 0, 180 },
        { "full turn when a1 equals a2", 30, 30, false, 210, -1 },
        { "from 0 to 0.005 is a full turn", 0, 0.005f, false, 180, -1 },
        { "reversed full turn", 90, 90, true, 270, -1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        VElement *arc = s.add([&c](VElement &e) { e.setArc(0, 0, 60, c.a1, c.a2, c.reversed, 1); });
        arc->draw(&s.painter);
        // Where an angle on the drawn circle lands: y is flipped, as in the screen mapping.
        const auto pixel = [](double angle) {
            return QPoint(int(100 + 60 * std::cos(angle * VDegToRad)),
                          int(100 - 60 * std::sin(angle * VDegToRad)));
        };
        // A 3 × 3 search, because truncated polyline points may miss the exact pixel by one.
        auto near = [&s](QPoint p) {
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (s.isSet(p.x() + dx, p.y() + dy))
                        return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(near(pixel(c.onAngle)));
        if (c.offAngle >= 0) {
            EXPECT_FALSE(near(pixel(c.offAngle)));
        }
        // Points truncate toward zero: up to a pixel off in x and in y.
        expectOnCircle(s.drawn(), 100, 100, 60, 2.0);
    }
}

TEST(VElementDraw, ArcPolylineStartsAndEndsOnTheGivenPoints)
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    VPainter p(&image);
    p.setPen(Qt::black);
    // End points a little off the circle, as truncated screen points are.
    p.drawArc(50.0f, 50.0f, 30.0f, 0.0f, 180.0f, 81, 49, 19, 51, false);
    p.end();
    // The polyline is anchored on the given end pixels, even though they lie off the circle.
    EXPECT_NE(image.pixel(81, 49) & 0xffffff, White);
    EXPECT_NE(image.pixel(19, 51) & 0xffffff, White);
    // The arc passes the top pixel (50, 20) and not the bottom (50, 80), so the angles run
    // counter-clockwise with y pointing up.
    EXPECT_NE(image.pixel(50, 20) & 0xffffff, White);
    EXPECT_EQ(image.pixel(50, 80) & 0xffffff, White);
}

TEST(VElementDraw, TinyCircleIsOnePoint)
{
    Sheet s;
    // At zoom 0.1 the radius 4 is 0.4 pixels and the centre (20, 30) lands on (102, 97).
    s.g.zoom = 0.1f;
    VElement *circle = s.add([](VElement &e) { e.setCircle(20, 30, 4, 0, 0, false, 1); });
    circle->draw(&s.painter);
    const QList<QPoint> points = s.drawn();
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.first(), QPoint(102, 97));
}

TEST(VElementDraw, TextDrawsItsStrokesInsideItsBox)
{
    // The font files are read from the test data folder, which must be set before fonts() is asked
    // for a font.
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    ASSERT_GE(fonts()->getFontNumber(QStringLiteral("normal")), 0);
    Sheet s;
    VElement *text = s.add([](VElement &e) {
        // Height 20 at insertion point (10, -10), in the font named "normal".
        e.setText(10, -10, fonts()->getFontNumber(QStringLiteral("normal")), QStringLiteral("AW"),
                  0, 20, 0, 0, 1, 3, 7, 1);
    });
    // The box comes from the strokes: two letters 20 high standing on the insertion point.
    EXPECT_NEAR(text->bottom, -10, 0.5);
    EXPECT_NEAR(text->top, 10, 0.5);
    EXPECT_GT(text->right, 40);
    text->draw(&s.painter);
    const QList<QPoint> points = s.drawn();
    // The strokes must cover enough pixels to show real letters, and each must lie within one
    // pixel of the text's box on screen.
    ASSERT_GT(points.size(), 60);
    for (const QPoint &p : points) {
        EXPECT_GE(p.x(), s.g.realToScreenX(text->left) - 1);
        EXPECT_LE(p.x(), s.g.realToScreenX(text->right) + 1);
        EXPECT_GE(p.y(), s.g.realToScreenY(text->top) - 1);
        EXPECT_LE(p.y(), s.g.realToScreenY(text->bottom) + 1);
    }
}

TEST(VElementDraw, SimulatedLineWalksPixelByPixel)
{
    struct Case
    {
        const char *name;
        float x1, y1, x2, y2;
        int pixels;
    };
    // One pixel per step along the longer axis, both ends included, so the count is the longer
    // extent plus one: 80 + 1 = 81 for "right", 40 + 1 = 41 for "equal extents".
    const Case cases[] = {
        { "right", -40, 10, 40, 10, 81 },
        { "up", 5, -30, 5, 30, 61 },
        { "left", 40, 0, -20, 0, 61 },
        { "down", 0, 30, 0, -30, 61 },
        { "shallow walks along x", -40, -10, 40, 10, 81 },
        { "steep walks along y", -10, -40, 10, 40, 81 },
        { "equal extents", -20, -20, 20, 20, 41 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        VElement *line = s.add([&c](VElement &e) { e.setLine(c.x1, c.y1, c.x2, c.y2, 1); });
        line->drawSimulated(&s.painter);
        const QList<QPoint> points = s.drawn();
        EXPECT_EQ(points.size(), c.pixels);
        // Both end pixels are drawn, wherever the walk starts.
        EXPECT_TRUE(points.contains(QPoint(int(100 + c.x1), int(100 - c.y1))));
        EXPECT_TRUE(points.contains(QPoint(int(100 + c.x2), int(100 - c.y2))));
    }
}

// The walk is clipped to the widget: a line a million pixels long costs no more than the
// pixels inside, and only those are drawn.
TEST(VElementDraw, SimulatedLineFarBeyondTheWidgetIsClipped)
{
    Sheet s;
    // At zoom 1000 the line is 4 million pixels long, and y 0.01 maps to row 100 − 10 = 90.
    s.g.zoom = 1000.0f;
    VElement *line = s.add([](VElement &e) { e.setLine(-2000, 0.01f, 2000, 0.01f, 1); });
    QElapsedTimer timer;
    timer.start();
    line->drawSimulated(&s.painter);
    // Two seconds is far more than 199 pixels need, and far less than a walk over every pixel of
    // the line.
    EXPECT_LT(timer.elapsed(), 2000);
    // Strictly inside the 200-pixel widget: pixels 1 to 199 of row 90.
    const QList<QPoint> points = s.drawn();
    // Columns 0 and 200 are excluded, leaving the 199 columns 1 to 199.
    EXPECT_EQ(points.size(), 199);
    for (const QPoint &p : points)
        ASSERT_EQ(p.y(), 90);
}

TEST(VElementDraw, SimulatedArcFollowsTheCircle)
{
    Sheet s;
    VElement *circle = s.add([](VElement &e) { e.setCircle(0, 0, 50, 0, 0, false, 1); });
    // A tagged element is simulated in pure red, whatever the painter's pen, and the pen is
    // restored afterwards.
    circle->setFlags(VElement::TAGGED);
    s.painter.setPen(QColor(1, 2, 3));
    circle->drawSimulated(&s.painter);
    EXPECT_EQ(s.painter.pen().color(), QColor(1, 2, 3));
    const QList<QPoint> points = s.drawn();
    // The circumference is 2π × 50, about 314 pixels; more than 250 shows a gap-free trace.
    EXPECT_GT(points.size(), 250);
    expectOnCircle(points, 100, 100, 50, 2.0);
    for (const QPoint &p : points)
        ASSERT_EQ(s.image.pixel(p) & 0xffffff, 0xff0000u);
}

TEST(VElementDraw, SimulatedTinyArcIsItsStartPixel)
{
    Sheet s;
    // With radius 1.2 the arc is too small to walk: only the start pixel is drawn, at x 10 + 1.2 =
    // 11.2, truncated to 111, and y 10 mapped to row 90.
    VElement *arc = s.add([](VElement &e) { e.setArc(10, 10, 1.2f, 0, 180, false, 1); });
    arc->drawSimulated(&s.painter);
    const QList<QPoint> points = s.drawn();
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points.first(), QPoint(111, 90));
}

TEST(VGraphicDelay, SliderGivesTheNumberOfRounds)
{
    VIni *ini = VIni::instance();
    // delayFactor lives in the shared VIni instance, so it is restored after the cases.
    const int savedFactor = ini->delayFactor;
    struct Case
    {
        const char *name;
        int factor;
        int value;
        int storedValue;
        int count;
    };
    // The slider value is clamped to 0 to 1000; 1000 means no waiting. At 0 the count is the
    // factor times √1000, truncated: 1000 gives 31622 and 10^7 gives 316227766. A result beyond
    // int is clamped to its maximum, and a factor of 0 gives no rounds.
    const Case cases[] = {
        { "fastest", 1000, 1000, 1000, 0 },
        { "slowest", 1000, 0, 0, 31622 },
        { "middle", 1000, 250, 250, 15811 },
        { "below the slider range", 1000, -5, 0, 31622 },
        { "above the slider range", 1000, 5000, 1000, 0 },
        { "a huge factor stays an int", 10000000, 0, 0, 316227766 },
        { "a count beyond int is clamped", 2147483647, 0, 0, 2147483647 },
        { "no factor", 0, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ini->delayFactor = c.factor;
        VGraphic g;
        g.setDelay(c.value);
        EXPECT_EQ(g.delayValue, c.storedValue);
        EXPECT_EQ(g.delayCount, c.count);
    }
    ini->delayFactor = savedFactor;
}

TEST(VGraphicDelay, DelayLetsEventsThrough)
{
    VGraphic g;
    g.delayCount = 32;
    int calls = 0;
    // A queued call only runs when events are processed, so counting it shows whether
    // simulationDelay lets events through.
    QMetaObject::invokeMethod(
        &g, [&calls] { ++calls; }, Qt::QueuedConnection);
    g.simulationDelay();
    EXPECT_EQ(calls, 1);
    // Smooth mode waits a sixteenth.
    g.smooth = true;
    QElapsedTimer timer;
    timer.start();
    g.simulationDelay();
    // The bound only checks that smooth mode still returns in reasonable time.
    EXPECT_LT(timer.elapsed(), 1000);
}

namespace {

// Letters a few pixels high are drawn as one line through the middle of each word: two
// words give two runs of pixels on one row, inside the text's box.
TEST(VElementDraw, TinyTextShowsAsALinePerWord)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    Sheet s;
    // With the text at x -200, its start maps to pixel 50.
    s.g.zoom = 0.25f; // 10 mm letters are 2.5 pixels high
    VElement *text = s.add([](VElement &e) {
        e.setText(-200, 0, fonts()->getFontNumber(QStringLiteral("normal")),
                  QStringLiteral("WORD TWO"), 0, 10, 0, 0, 1, 20, 7, 1);
    });
    text->draw(&s.painter);
    const QList<QPoint> points = s.drawn();
    ASSERT_FALSE(points.isEmpty());
    QList<int> columns;
    for (const QPoint &p : points) {
        // Every pixel must lie on one row: the letters collapse into a single line.
        EXPECT_EQ(p.y(), points.first().y());
        columns.append(p.x());
    }
    std::sort(columns.begin(), columns.end());
    int runs = 1;
    // A new run starts wherever a column is more than one past the previous one; repeated columns
    // start no run.
    for (qsizetype i = 1; i < columns.size(); ++i)
        runs += columns[i] > columns[i - 1] + 1;
    EXPECT_EQ(runs, 2);
    // Both runs must stay within one pixel of the text's box on screen.
    EXPECT_GE(columns.first(), s.g.realToScreenX(text->left) - 1);
    EXPECT_LE(columns.last(), s.g.realToScreenX(text->right) + 1);
}

} // namespace
