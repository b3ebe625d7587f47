/*
 * Checks the measurements VElement gives for a single element: angular spans and lengths, start,
 * end and middle directions, centre and middle points, distance to a point with or without the
 * element's bounds, points at a distance along it, nearest points, the angle to a point, endpoint
 * tests and which way a pair of points runs. text() builds a text with a fixed border box so that
 * tests dealing with texts do not depend on a layout. The tests are mostly tables run under
 * SCOPED_TRACE and compared within kTol; the last test checks arc ends that are one float step
 * apart near x = 10,000.
 */
#include "core/velement.h"
#include "core/vgraphic.h"
#include "testelements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

namespace {

using namespace TestElements;

constexpr float kTol = 0.001f;

// A text whose border box is given, as the layout would have stored it.
VElement text(float x, float y, quint32 layout, float left, float bottom, float right, float top)
{
    // After setText the four box fields are overwritten with the given values, so only these
    // numbers define the box.
    VElement e;
    e.setText(x, y, 0, QStringLiteral("Ab"), layout, 5, 0, 0, 1, 2, 8, 1);
    e.left = left;
    e.bottom = bottom;
    e.right = right;
    e.top = top;
    return e;
}

// Besides the value, the angle has to lie in [0, 360), so 360 or a negative angle fails even when
// it points the same way.
void expectAngle(float actual, float expected, const char *what)
{
    EXPECT_GE(actual, 0.0f) << what;
    EXPECT_LT(actual, 360.0f) << what;
    EXPECT_NEAR(actual, expected, kTol) << what;
}

TEST(VElementMeasure, SpansAndLengths)
{
    struct Case
    {
        const char *name;
        VElement element;
        float span, signedSpan, length;
    };
    // Worked: a circle of radius 10 has length 2π · 10 = 62.83185, and a clockwise one reports its
    // span as -360. The arc from 350 to 10 crosses 0 and spans 20 degrees, so 10 · 20 · π / 180 =
    // 3.490659; clockwise it spans the other 340. Lines and rapids have a span of 0 but a length,
    // here 5 from a 3-4-5 triangle; rectangles, points and empty elements measure 0 throughout.
    const Case cases[] = {
        { "circle r 10", circle(0, 0, 10), 360, 360, 62.83185f },
        { "clockwise circle", circle(0, 0, 10, 0, true), 360, -360, 62.83185f },
        { "arc through 0", arc(0, 0, 10, 350, 10), 20, 20, 3.490659f },
        { "clockwise arc through 180", arc(0, 0, 10, 350, 10, true), 340, -340, 59.34119f },
        { "arc of no span", arc(0, 0, 10, 45, 45), 0, 0, 0 },
        { "three-quarter arc", arc(0, 0, 2, 90, 0), 270, 270, 9.424778f },
        { "line 3-4-5", line(0, 0, 3, 4), 0, 0, 5 },
        { "rapid", rapid(1, 1, 4, 5), 0, 0, 5 },
        { "point", point(1, 2), 0, 0, 0 },
        { "rectangle", rect(0, 0, 4, 3), 0, 0, 0 },
        { "empty element", VElement(), 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.element.getAngleLength(), c.span, kTol);
        EXPECT_NEAR(c.element.getSignedAngleLength(), c.signedSpan, kTol);
        EXPECT_NEAR(c.element.getLength(), c.length, kTol);
    }
}

TEST(VElementMeasure, Directions)
{
    struct Case
    {
        const char *name;
        VElement element;
        float start, end, middle;
    };
    // The end direction points back along the element, so a rightwards line ends at 180. For the
    // quarter arc from 0 to 90 the start direction at angle 0 is 90, the end direction at 90
    // points back, giving 0, and at the middle angle of 45 the direction is 135. The clockwise arc
    // from 30 to 300 starts at 300, ends at 30 and has its middle at angle 345, where it runs at
    // 255.
    const Case cases[] = {
        { "line to the right", line(0, 0, 10, 0), 0, 180, 0 },
        { "line down-left", line(0, 0, -1, -1), 225, 45, 225 },
        { "rapid upwards", rapid(0, 0, 0, 5), 90, 270, 90 },
        { "arc ending at 90", arc(0, 0, 10, 0, 90), 90, 0, 135 },
        { "clockwise quarter from 90 to 0", arc(0, 0, 10, 90, 0, true), 0, 90, 315 },
        { "clockwise arc from 30 to 300", arc(0, 0, 10, 30, 300, true), 300, 30, 255 },
        { "clockwise circle", circle(0, 0, 10, 0, true), 270, 90, 90 },
        { "counter-clockwise circle", circle(0, 0, 10, 180), 270, 90, 90 },
        { "point", point(3, 3), 0, 0, 0 },
        { "text", text(0, 0, VElement::TEXTLEFT, 0, 0, 1, 1), 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectAngle(c.element.getDirection1(), c.start, "start direction");
        expectAngle(c.element.getDirection2(), c.end, "end direction");
        expectAngle(c.element.getMiddleDirection(), c.middle, "middle direction");
    }
}

// Clockwise arcs used to give a start direction below 0 (a1 - 90) and an end direction
// of 360 or more (a2 + 90).
TEST(VElementMeasure, ClockwiseArcDirectionsStayWithinAFullTurn)
{
    // Worked: 20 - 90 = -70, reported as 290; 300 + 90 = 390, reported as 30; the clockwise span
    // of 80 degrees puts the middle at 340, where the direction is 250.
    const VElement cw = arc(5, 5, 3, 20, 300, true);
    expectAngle(cw.getDirection1(), 290, "start of a clockwise arc starting at 20");
    expectAngle(cw.getDirection2(), 30, "end of a clockwise arc ending at 300");
    expectAngle(cw.getMiddleDirection(), 250, "middle of the same arc");
}

TEST(VElementMeasure, CentreAndMiddle)
{
    struct Case
    {
        const char *name;
        VElement element;
        float centerX, centerY, middleX, middleY;
    };
    // Arcs take their middle at the middle angle: 45 degrees for the quarter arc gives 1 + 10 ·
    // 0.7071 = 8.071068, and the clockwise arc from 0 to 90 has its middle at 225. A circle
    // starting at 30 has its middle at 210, (-4.330127, -2.5). Centred texts and texts on an arc
    // use their insertion point, and left-aligned texts use the middle of their box.
    const Case cases[] = {
        { "point", point(2, 3), 2, 3, 2, 3 },
        { "line", line(0, 0, 10, 4), 5, 2, 5, 2 },
        { "rectangle", rect(0, 0, 4, 2), 2, 1, 2, 1 },
        { "rapid", rapid(-2, 0, 2, 6), 0, 3, 0, 3 },
        { "quarter arc", arc(1, 1, 10, 0, 90), 1, 1, 8.071068f, 8.071068f },
        { "clockwise three-quarter arc", arc(1, 1, 10, 0, 90, true), 1, 1, -6.071068f, -6.071068f },
        { "circle: middle opposite the start", circle(0, 0, 5, 30), 0, 0, -4.330127f, -2.5f },
        { "centred text: its insertion point", text(7, 8, VElement::TEXTCENTER, 0, 0, 20, 10), 7, 8,
          7, 8 },
        { "text on an arc: its insertion point", text(7, 8, VElement::TEXTARCCW, 0, 0, 20, 10), 7,
          8, 7, 8 },
        { "left-aligned text: middle of its box", text(7, 8, VElement::TEXTLEFT, 0, 0, 20, 10), 10,
          5, 10, 5 },
        { "empty element", VElement(), 0, 0, 0, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.element.getCenterX(), c.centerX, kTol);
        EXPECT_NEAR(c.element.getCenterY(), c.centerY, kTol);
        EXPECT_NEAR(c.element.getMiddleX(), c.middleX, kTol);
        EXPECT_NEAR(c.element.getMiddleY(), c.middleY, kTol);
    }
}

TEST(VElementMeasure, DistanceToPoint)
{
    struct Case
    {
        const char *name;
        VElement element;
        float px, py;
        bool unbounded;
        float expected;
    };
    // Bounded distances need the foot of the point to fall within the element, otherwise VNoValue;
    // unbounded ones measure to the whole line or circle. Worked: (0,10) lies 10 / √2 = 7.071 from
    // y = x; for the arc of radius 10, (3,4) lies 10 - 5 = 5 away, and (0,-20) lies 20 - 10 = 10
    // away. A line of no length measures to its single point, 5 from (5,6). Rectangles, rapids,
    // empty elements and texts without a graphic have no distance.
    const Case cases[] = {
        { "line, beyond its end", line(0, 0, 10, 0), 15, 3, false, VNoValue },
        { "line, beyond its end, unbounded", line(0, 0, 10, 0), 15, 3, true, 3 },
        { "line, below it", line(0, 0, 10, 0), 5, -3, false, 3 },
        { "line, before its start", line(0, 0, 10, 0), -3, 4, false, VNoValue },
        { "line, before its start, unbounded", line(0, 0, 10, 0), -3, 4, true, 4 },
        { "line, at its start within the tolerance", line(0, 0, 10, 0), 0.0005f, 0.0005f, false,
          0 },
        { "slanted line", line(0, 0, 10, 10), 0, 10, false, 7.071068f },
        { "line far from the origin", line(10000, 10000, 10010, 10000), 10005, 10002, false, 2 },
        { "line of no length", line(2, 2, 2, 2), 5, 6, false, 5 },
        { "quarter arc, point outside its span", arc(0, 0, 10, 0, 90), 0, -20, false, VNoValue },
        { "quarter arc, unbounded", arc(0, 0, 10, 0, 90), 0, -20, true, 10 },
        { "quarter arc, point within its span", arc(0, 0, 10, 0, 90), 3, 4, false, 5 },
        { "clockwise arc covers the other three quarters", arc(0, 0, 10, 0, 90, true), 0, -20,
          false, 10 },
        { "arc through 0", arc(0, 0, 10, 350, 10), 20, 0, false, 10 },
        { "circle, from its centre", circle(0, 0, 10), 0, 0, false, 10 },
        { "point", point(1, 1), 4, 5, false, 5 },
        { "rectangle has no distance", rect(0, 0, 10, 10), 5, 5, false, VNoValue },
        { "rapid has no distance", rapid(0, 0, 10, 0), 5, 0, false, VNoValue },
        { "text without a drawing", text(0, 0, VElement::TEXTLEFT, 0, 0, 10, 5), 5, 2, false,
          VNoValue },
        { "empty element", VElement(), 0, 0, false, VNoValue },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.element.getDistanceToPoint(c.px, c.py, c.unbounded), c.expected, kTol);
    }
}

TEST(VElementMeasure, TextIsPickedInsideItsBoxAtFifteenPixels)
{
    // With a graphic at zoom 3 a point strictly inside the box gets 5, which is fifteen pixels at
    // that zoom; the border and points outside get VNoValue.
    VGraphic graphic;
    graphic.zoom = 3.0f;
    VElement t = text(0, 0, VElement::TEXTLEFT, 0, 0, 10, 5);
    t.graphic = &graphic;
    EXPECT_NEAR(t.getDistanceToPoint(5, 2, false), 5.0f, kTol);
    EXPECT_EQ(t.getDistanceToPoint(0, 2, false), VNoValue) << "on the border is not inside";
    EXPECT_EQ(t.getDistanceToPoint(11, 2, false), VNoValue);
}

TEST(VElementMeasure, DistPoint)
{
    struct Case
    {
        const char *name;
        VElement element;
        float distance;
        bool fromStart;
        float x, y;
    };
    // Walking is not clamped to the element: 15 along a line of length 10 gives (15,0). A
    // clockwise arc starts at its first angle, so a quarter from 90 goes to (10,0), and back from
    // its end at 0 returns to (0,10).
    const float quarter = 15.707963f; // a quarter of a circle of radius 10
    const Case cases[] = {
        { "line from its start", line(0, 0, 10, 0), 3, true, 3, 0 },
        { "line back from its end", line(0, 0, 10, 0), 3, false, 7, 0 },
        { "line beyond its end", line(0, 0, 10, 0), 15, true, 15, 0 },
        { "slanted line", line(1, 1, 4, 5), 5, true, 4, 5 },
        { "arc from its start", arc(0, 0, 10, 0, 90), quarter, true, 0, 10 },
        { "arc back from its end", arc(0, 0, 10, 0, 90), quarter, false, 10, 0 },
        { "clockwise arc from its start", arc(0, 0, 10, 90, 0, true), quarter, true, 10, 0 },
        { "clockwise arc back from its end", arc(0, 0, 10, 90, 0, true), quarter, false, 0, 10 },
        { "circle, half way round", circle(0, 0, 10), 2 * quarter, true, -10, 0 },
        { "point has none", point(1, 1), 1, true, VNoValue, VNoValue },
        { "rapid has none", rapid(0, 0, 10, 0), 1, true, VNoValue, VNoValue },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        float x = 0, y = 0;
        c.element.getDistPoint(&x, &y, c.distance, c.fromStart);
        EXPECT_NEAR(x, c.x, kTol);
        EXPECT_NEAR(y, c.y, kTol);
    }
}

// The conversion of a distance into an angle divides by the radius.
TEST(VElementMeasure, DistPointOnAnArcWithoutRadiusHasNoValue)
{
    // An arc and a circle of radius 0 both give VNoValue, walking from the start or from the end.
    for (const VElement &e : { arc(3, 4, 0, 0, 90), circle(3, 4, 0) }) {
        float x = 0, y = 0;
        e.getDistPoint(&x, &y, 2, true);
        EXPECT_EQ(x, VNoValue);
        EXPECT_EQ(y, VNoValue);
        e.getDistPoint(&x, &y, 2, false);
        EXPECT_EQ(x, VNoValue);
        EXPECT_EQ(y, VNoValue);
    }
}

TEST(VElementMeasure, NearestPointOnElement)
{
    struct Case
    {
        const char *name;
        VElement element;
        float px, py, x, y;
    };
    // A line's foot is not clamped to its ends, and an arc uses its full circle, so (-20,0) maps
    // to (-10,0). From a circle's centre the nearest point is taken straight above it. A point
    // returns its own position, and a text gives VNoValue.
    const Case cases[] = {
        { "line, foot beyond the end", line(0, 0, 10, 0), 20, 5, 20, 0 },
        { "slanted line", line(0, 0, 10, 10), 0, 10, 5, 5 },
        { "line, at its end within the tolerance", line(0, 0, 10, 0), 10.0004f, 0.0004f, 10, 0 },
        { "arc, on the full circle", arc(0, 0, 10, 0, 90), -20, 0, -10, 0 },
        { "circle, from its centre upwards", circle(1, 1, 10), 1, 1, 1, 11 },
        { "point", point(2, 3), 9, 9, 2, 3 },
        // 32768 is the no-value mark, but also an ordinary coordinate of a large drawing.
        { "point at x = 32768", point(32768, 5), 0, 0, 32768, 5 },
        { "line along y = 32768", line(30000, 32768, 35000, 32768), 31000.5f, 40000, 31000.5f,
          32768 },
        { "line at drawing scale", line(25000, 25000, 26000, 26000), 25000, 26000, 25500, 25500 },
        { "text has none", text(0, 0, VElement::TEXTLEFT, 0, 0, 1, 1), 0, 0, VNoValue, VNoValue },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        float x = 0, y = 0;
        c.element.getNearestPointOnElement(&x, &y, c.px, c.py);
        EXPECT_NEAR(x, c.x, kTol);
        EXPECT_NEAR(y, c.y, kTol);
    }
}

TEST(VElementMeasure, AngleToPoint)
{
    struct Case
    {
        const char *name;
        float px, py;
        bool atStart;
        float expected;
    };
    const VElement l = line(0, 0, 10, 0);
    // Angles are measured from the direction at the chosen end: 0 at the start and 180 at the end.
    // Worked: (15,5) seen from (10,0) lies at 45 degrees, and 45 - 180 = -135; (5,-5) lies at 225,
    // and 225 - 180 = 45.
    const Case cases[] = {
        { "left ahead of the start", 5, 5, true, 45 },
        { "behind the start", -5, -5, true, -135 },
        { "beyond the end, left", 15, 5, false, -135 },
        { "back from the end, right", 5, -5, false, 45 },
    };
    for (const Case &c : cases)
        EXPECT_NEAR(l.getAngleToPoint(c.px, c.py, c.atStart), c.expected, kTol) << c.name;
    // An arc gives 0 for any point.
    EXPECT_EQ(arc(0, 0, 1, 0, 90).getAngleToPoint(5, 5, true), 0.0f);
}

TEST(VElementMeasure, EndpointTests)
{
    struct Case
    {
        const char *name;
        VElement element;
        float x, y;
        bool near;
    };
    // A point counts as near anywhere on the element within the tolerance, not only at its ends,
    // and also just past an end; half a unit past the end, or on the arc's circle outside its
    // span, does not count.
    const Case cases[] = {
        { "on the line within the tolerance", line(0, 0, 10, 0), 5, 0.0005f, true },
        { "just beyond the end", line(0, 0, 10, 0), 10.0005f, 0, true },
        { "half a unit beyond the end", line(0, 0, 10, 0), 10.5f, 0, false },
        { "on the arc", arc(0, 0, 10, 0, 90), 7.0710678f, 7.0710678f, true },
        { "on the arc's circle, outside its span", arc(0, 0, 10, 0, 90), -10, 0, false },
        { "at a text's insertion point", text(50, 50, VElement::TEXTLEFT, 0, 0, 1, 1), 50, 50,
          true },
        // The second point of a text holds its spacing and height, not a place.
        { "at a text's spacing and height", text(50, 50, VElement::TEXTLEFT, 0, 0, 1, 1), 1, 5,
          false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.element.isNearEndpoint(c.x, c.y, kTol), c.near) << c.name;

    const VElement l = line(0, 0, 10, 0);
    // 0.0009 off the start in each axis is near; 0.002 along the line is not, and the end point
    // does not count as the start.
    EXPECT_TRUE(l.isEndpointAt(true, 0.0009f, -0.0009f));
    EXPECT_FALSE(l.isEndpointAt(true, 0.002f, 0));
    EXPECT_FALSE(l.isEndpointAt(true, 10, 0));
    EXPECT_TRUE(l.isEndpointAt(false, 10, 0));
}

TEST(VElementMeasure, SideOfPoint)
{
    struct Case
    {
        const char *name;
        VElement element;
        float px, py, qx, qy;
        bool inDirection;
    };
    // True when going from the first point to the second follows the element's direction. The arc
    // points lie at 10 and 60 degrees, so going from 10 to 60 runs against a clockwise arc, and a
    // point has no direction.
    const Case cases[] = {
        { "line, forwards", line(0, 0, 10, 0), 2, 0, 5, 0, true },
        { "line, backwards", line(0, 0, 10, 0), 5, 0, 2, 0, false },
        { "arc, forwards", arc(0, 0, 10, 0, 90), 9.848f, 1.736f, 5, 8.66f, true },
        { "arc, backwards", arc(0, 0, 10, 0, 90), 5, 8.66f, 9.848f, 1.736f, false },
        { "clockwise arc, counter-clockwise way", arc(0, 0, 10, 90, 0, true), 9.848f, 1.736f, 5,
          8.66f, false },
        { "point", point(0, 0), 0, 0, 1, 1, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.element.getSideOfPoint(c.px, c.py, c.qx, c.qy), c.inDirection) << c.name;
}

} // namespace

// Arc-line joints around x = 10,000, where neighbouring floats lie 0.000977 apart: a line
// drawn from the arc's end as a reader rounds it (a float step or less away) joins the arc.
TEST(VElementMeasure, JointsOneFloatStepApartAtDrawingScaleAreEndpoints)
{
    // A fixed seed makes the 359 random arcs of radius 250 the same on every run.
    std::mt19937 random(359);
    std::uniform_real_distribution<float> place(9000.0f, 11000.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_int_distribution<int> nudge(-1, 1);
    for (int i = 0; i < 359; ++i) {
        const VElement a = arc(place(random), place(random), 250.0f, angle(random), angle(random));
        // The joint starts exactly at the arc's end as stored.
        float x = a.x2, y = a.y2;
        // The loop runs at most once: nudge gives -1, 0 or 1, and only a non-zero value moves x by
        // one float step down or up.
        for (int k = nudge(random); k != 0; k = 0)
            x = std::nextafter(x, k > 0 ? 1e9f : -1e9f);
        for (int k = nudge(random); k != 0; k = 0)
            y = std::nextafter(y, k > 0 ? 1e9f : -1e9f);
        // Confirms the nudged point stayed within 0.001 of the stored end, so only a single float
        // step is under test.
        ASSERT_LT(std::fabs(double(x) - a.x2), 0.001);
        // isEndpointAt with false tests the end, where the arc's second point lies, and has to
        // accept a point one float step off in either coordinate.
        EXPECT_TRUE(a.isEndpointAt(false, x, y)) << i;
    }
}
