/*
 * Checks the geometry that relates two VElements: where lines, circles, arcs, points, texts and
 * empty elements meet, whether two elements are parallel, the middle of the gap between them,
 * their parallels and where those cross, bisectors, and tangents from a point or between two
 * circles. Each intersection goes through intersect(), which gathers the seven outputs of
 * getIntersection into a Hit, and expectHit() compares that Hit field by field with one built by
 * none(), one() or two(). Most tests are tables run under SCOPED_TRACE, so a failure names its
 * row. The last two tests work tens of thousands of units from the origin, where one float step is
 * larger than kTol.
 */
#include "core/velement.h"
#include "testelements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using namespace TestElements;

// Absolute tolerance for every near comparison in this file; the rows marked "within the
// tolerance" use offsets of 0.0005, half of it.
constexpr float kTol = 0.001f;

// Compares the ends in order, so a line with the right points but the opposite direction fails.
void expectLine(const VElement &e, float x1, float y1, float x2, float y2)
{
    EXPECT_EQ(e.type, VElement::LINE);
    EXPECT_NEAR(e.x1, x1, kTol);
    EXPECT_NEAR(e.y1, y1, kTol);
    EXPECT_NEAR(e.x2, x2, kTol);
    EXPECT_NEAR(e.y2, y2, kTol);
}

// Expected outcome of one intersection.
struct Hit
{
    // The defaults stand for "no intersection". Because intersect() starts from them, a comparison
    // with none() passes whether the call writes VNoValue and false or leaves the outputs
    // untouched.
    bool valid1 = false;
    float x1 = VNoValue, y1 = VNoValue;
    bool valid2 = false;
    float x2 = VNoValue, y2 = VNoValue;
    // Expected true only for a single touching point, such as a line grazing a circle or two
    // circles meeting at one point.
    bool tangent = false;
};

Hit none()
{
    return {};
}

// The second slot stays invalid with VNoValue coordinates, so a stray second point fails the
// comparison.
Hit one(float x, float y, bool tangent = false)
{
    return { true, x, y, false, VNoValue, VNoValue, tangent };
}

// The slots are compared one by one, so the order of the two points is part of what each row
// checks.
Hit two(float x1, float y1, float x2, float y2)
{
    return { true, x1, y1, true, x2, y2, false };
}

// Passes the address of every Hit field as an output, so nothing is reported unless
// getIntersection writes it.
Hit intersect(const VElement &a, const VElement &b, bool onElements)
{
    Hit h;
    a.getIntersection(&b, &h.valid1, &h.x1, &h.y1, &h.valid2, &h.x2, &h.y2, &h.tangent, onElements);
    return h;
}

// VNoValue against VNoValue has a difference of zero and passes EXPECT_NEAR, so unset slots can be
// compared like real ones.
void expectHit(const Hit &actual, const Hit &expected)
{
    EXPECT_EQ(actual.valid1, expected.valid1);
    EXPECT_NEAR(actual.x1, expected.x1, kTol);
    EXPECT_NEAR(actual.y1, expected.y1, kTol);
    EXPECT_EQ(actual.valid2, expected.valid2);
    EXPECT_NEAR(actual.x2, expected.x2, kTol);
    EXPECT_NEAR(actual.y2, expected.y2, kTol);
    EXPECT_EQ(actual.tangent, expected.tangent);
}

TEST(VElementIntersect, Intersections)
{
    struct Case
    {
        const char *name;
        VElement a, b;
        bool onElements;
        Hit expected;
    };
    // onElements true limits the points to the bounded elements, and false extends them, which is
    // why the same separated lines give none() in one row and (15,0) in the next. Worked numbers:
    // a line at y = 3 through a circle of radius 5 meets it at x = ±4, and the arc from 0 to 90
    // keeps only (4,3). Circles of radius 5 and 3 whose centres are 6 apart meet at x = (25 - 9 +
    // 36) / 12 = 4.3333 and y = ±sqrt(25 - 4.3333²) = ±2.4944. With a circle involved, the point
    // with the larger x comes first, and a vertical line gives its upper point first in either
    // direction.
    const Case cases[] = {
        { "crossing lines", line(0, 0, 10, 0), line(5, -5, 5, 5), true, one(5, 0) },
        { "lines apart, on the elements", line(0, 0, 10, 0), line(15, -5, 15, 5), true, none() },
        { "lines apart, unbounded", line(0, 0, 10, 0), line(15, -5, 15, 5), false, one(15, 0) },
        { "collinear lines end to end", line(0, 0, 10, 0), line(10, 0, 20, 0), true, one(10, 0) },
        { "lines sharing their start", line(0, 0, 10, 0), line(0, 0, 0, 10), true, one(0, 0) },
        { "end against end within the tolerance", line(0, 0, 10, 0), line(5, 5, 10.0005f, 0), true,
          one(10, 0) },
        { "parallel lines", line(0, 0, 10, 0), line(0, 5, 10, 5), false, none() },
        { "antiparallel lines", line(0, 0, 10, 0), line(10, 5, 0, 5), false, none() },
        { "line through a circle", line(-10, 0, 10, 0), circle(0, 0, 5), false, two(5, 0, -5, 0) },
        { "the same line run backwards", line(10, 0, -10, 0), circle(0, 0, 5), false,
          two(5, 0, -5, 0) },
        { "vertical line: upper point first", line(3, -10, 3, 10), circle(0, 0, 5), false,
          two(3, 4, 3, -4) },
        { "vertical line downwards", line(3, 10, 3, -10), circle(0, 0, 5), false,
          two(3, 4, 3, -4) },
        { "slanted line", line(-10, -10, 10, 10), circle(0, 0, 5), false,
          two(3.535534f, 3.535534f, -3.535534f, -3.535534f) },
        { "circle first, line second", circle(0, 0, 5), line(-10, 0, 10, 0), false,
          two(5, 0, -5, 0) },
        { "line touching within the tolerance", line(-10, 5.0005f, 10, 5.0005f), circle(0, 0, 5),
          false, one(0, 5.0005f, true) },
        { "line just missing", line(-10, 5.002f, 10, 5.002f), circle(0, 0, 5), false, none() },
        { "line through the arc's span only once",
          line(-10, 3, 10, 3),
          arc(0, 0, 5, 0, 90),
          true,
          { true, 4, 3, false, VNoValue, VNoValue, false } },
        { "the same, unbounded: the full circle", line(-10, 3, 10, 3), arc(0, 0, 5, 0, 90), false,
          two(4, 3, -4, 3) },
        { "crossing circles", circle(0, 0, 5), circle(8, 0, 5), false, two(4, 3, 4, -3) },
        { "circles of different radii", circle(0, 0, 5), circle(6, 0, 3), false,
          two(4.333333f, 2.494438f, 4.333333f, -2.494438f) },
        { "circles one above the other", circle(0, 0, 5), circle(0, 8, 5), false,
          two(3, 4, -3, 4) },
        { "circles on a diagonal", circle(0, 0, 5), circle(5, 5, 5), false, two(5, 0, 0, 5) },
        { "circles touching outside", circle(0, 0, 5), circle(10, 0, 5), false, one(5, 0, true) },
        { "small circle touching inside", circle(0, 0, 2), circle(1, 0, 3), false,
          one(-2, 0, true) },
        { "big circle touched from inside", circle(1, 0, 3), circle(0, 0, 2), false,
          one(-2, 0, true) },
        { "concentric circles", circle(0, 0, 5), circle(0, 0, 3), false, none() },
        { "equal circles", circle(0, 0, 5), circle(0, 0, 5), false, none() },
        { "circles apart", circle(0, 0, 1), circle(10, 0, 1), false, none() },
        { "point at the end of a line", point(10, 0), line(0, 0, 10, 0), true, one(10, 0) },
        { "point inside a line", point(5, 0), line(0, 0, 10, 0), false, none() },
        { "point on a circle", point(5, 0), circle(0, 0, 5), false, none() },
        { "empty element and line", VElement(), line(0, 0, 10, 0), false, none() },
    };
    // Each row runs in its own trace scope, so a failure inside expectHit reports the row's name.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectHit(intersect(c.a, c.b, c.onElements), c.expected);
    }
}

TEST(VElementIntersect, TextsAndNullTakeNoPart)
{
    VElement t;
    // The text is tried both as the element that asks and as the other element, and neither case
    // may produce a point.
    t.setText(0, 0, 0, QStringLiteral("x"), VElement::TEXTLEFT, 5, 0, 0, 1, 1, 1, 1);
    expectHit(intersect(t, line(0, 0, 10, 0), false), none());
    expectHit(intersect(line(0, 0, 10, 0), t, false), none());

    // valid starts true and x at 1 so any write would show; the remaining outputs are null, which
    // the call has to accept when the other element is null.
    bool valid = true;
    float x = 1;
    line(0, 0, 1, 1)
        .getIntersection(nullptr, &valid, &x, nullptr, nullptr, nullptr, nullptr, nullptr, false);
    EXPECT_TRUE(valid) << "a null other writes nothing";
    EXPECT_EQ(x, 1.0f);
}

// Short lines give a small denominator; dividing only above a fixed size gave the other
// line's start instead of the crossing.
TEST(VElementIntersect, ShortLinesStillMeetWhereTheyCross)
{
    // Worked: the first line covers only x from 0 to 0.01 on y = 0, and the vertical line sits at
    // x = 5, so they meet only as unbounded lines, at (5,0). In the second pair, y = x and the
    // line through (2,0) and (1.99,0.01), which is x + y = 2, meet at (1,1).
    expectHit(intersect(line(0, 0, 0.01f, 0), line(5, -0.01f, 5, 0.01f), false), one(5, 0));
    expectHit(intersect(line(1, 1, 1.02f, 1.02f), line(2, 0, 1.99f, 0.01f), false), one(1, 1));
}

// A line that is nearly vertical but not within the tolerance: the slope form took it for
// parallel to the axis and missed both points.
TEST(VElementIntersect, NearlyVerticalLineMeetsACircleInStableForm)
{
    // Worked: x = 0.0015 · (y + 1000) / 2000, so at y = ±5 x is 0.00075 give or take 0.0000038,
    // inside kTol. The upward line reports the upper point first and the downward line the lower
    // one.
    expectHit(intersect(line(0, -1000, 0.0015f, 1000), circle(0, 0, 5), false),
              two(0.00075f, 5, 0.00075f, -5));
    expectHit(intersect(line(0, 1000, 0.0015f, -1000), circle(0, 0, 5), false),
              two(0.00075f, -5, 0.00075f, 5));
}

// Centres whose y differ by a hair: the chord form divided by that difference.
TEST(VElementIntersect, CirclesWithNearlyEqualCentreHeightsInStableForm)
{
    // The centres are 8 apart with radii of 5, so the points are (4,±3), with (4,-3) reported
    // first.
    expectHit(intersect(circle(0, 0, 5), circle(8, 1e-6f, 5), false), two(4, -3, 4, 3));
    // The larger x comes first, whichever circle asks.
    expectHit(intersect(circle(8, 1e-6f, 5), circle(0, 0, 5), false), two(4, -3, 4, 3));
}

TEST(VElementIntersect, Parallelism)
{
    // Going by the assertions below, lines are parallel in either direction and circles or arcs
    // count as parallel when their centres coincide within the tolerance, whatever their radii or
    // spans. c2 is 0.0005 from c1's centre, c3 a whole unit away.
    const VElement base = line(0, 0, 10, 0);
    const VElement backwards = line(10, 3, 0, 3);
    const VElement crossing = line(0, 0, 10, 1);
    const VElement c1 = arc(1, 1, 5, 0, 90);
    const VElement c2 = circle(1.0005f, 1, 2);
    const VElement c3 = circle(2, 1, 2);
    EXPECT_TRUE(base.isParallelTo(&backwards));
    EXPECT_FALSE(base.isParallelTo(&crossing));
    EXPECT_TRUE(c1.isParallelTo(&c2));
    EXPECT_FALSE(c1.isParallelTo(&c3));
    EXPECT_FALSE(base.isParallelTo(&c1));
    EXPECT_FALSE(base.isParallelTo(nullptr));
}

TEST(VElementIntersect, MiddleBetween)
{
    struct Case
    {
        const char *name;
        VElement a, b;
        bool valid;
        float x, y;
    };
    // Worked: the line y = 0 and the circle of radius 5 around (0,10) leave a gap from y = 0 to 5,
    // so the middle is at 2.5. Circles of radius 2 and 3 whose centres are 10 apart leave the gap
    // from x = 2 to 7, with its middle at 4.5. For a circle inside another, the gap runs from the
    // inner circle's far point at 9.9 to the outer circle at 10, so 9.95; concentric radii 10 and
    // 4 give radius 7, reported at the top.
    const Case cases[] = {
        { "circle above a line", line(-10, 0, 10, 0), circle(0, 10, 5), true, 0, 2.5f },
        { "circle below a line", line(-10, 0, 10, 0), circle(0, -10, 5), true, 0, -2.5f },
        { "arc first, line second", arc(0, 10, 5, 180, 0), line(10, 0, -10, 0), true, 0, 2.5f },
        { "circles apart", circle(0, 0, 2), circle(10, 0, 3), true, 4.5f, 0 },
        { "circles apart on a diagonal", circle(0, 0, 1), circle(6, 8, 1), true, 3, 4 },
        { "two lines", line(0, 0, 10, 0), line(0, 5, 10, 5), false, VNoValue, VNoValue },
        { "point and circle", point(20, 0), circle(0, 0, 5), false, VNoValue, VNoValue },
        { "circle inside a circle", circle(0, 0, 10), circle(5, 0, 4.9f), true, 9.95f, 0 },
        { "the same from the inner circle", circle(5, 0, 4.9f), circle(0, 0, 10), true, 9.95f, 0 },
        { "concentric circles", circle(0, 0, 10), circle(0, 0, 4), true, 0, 7 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // valid starts as the opposite of the expected result, so a call that never writes it
        // fails the check.
        bool valid = !c.valid;
        float x = 0, y = 0;
        c.a.getMiddleBetween(&c.b, &valid, &x, &y);
        EXPECT_EQ(valid, c.valid);
        EXPECT_NEAR(x, c.x, kTol);
        EXPECT_NEAR(y, c.y, kTol);
    }
}

// Elements that meet have no gap between them: no middle is reported.
TEST(VElementIntersect, MiddleBetweenElementsThatMeetIsNotValid)
{
    struct Case
    {
        const char *name;
        VElement a, b;
    };
    const Case cases[] = {
        { "line through a circle", line(-10, 0, 10, 0), circle(0, 0, 5) },
        { "line touching a circle", line(-10, 5, 10, 5), circle(0, 0, 5) },
        { "crossing circles", circle(0, 0, 5), circle(8, 0, 5) },
        { "circles touching", circle(0, 0, 5), circle(10, 0, 5) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // valid starts true and the coordinates at 0, so the test sees that a gap-less pair writes
        // false and VNoValue into all three outputs.
        bool valid = true;
        float x = 0, y = 0;
        c.a.getMiddleBetween(&c.b, &valid, &x, &y);
        EXPECT_FALSE(valid);
        EXPECT_EQ(x, VNoValue);
        EXPECT_EQ(y, VNoValue);
    }
}

TEST(VElementIntersect, Parallels)
{
    VElement first, second;
    // For a rightwards line the first parallel lies at +y and the second at -y, and the layer is
    // expected to be 0.
    line(0, 0, 10, 0).getParallels(&first, &second, 2);
    expectLine(first, 0, 2, 10, 2);
    expectLine(second, 0, -2, 10, -2);
    EXPECT_EQ(first.layer, 0);

    // The trailing true yields a REVERSED arc; with offset 2 its radius 5 gives 7 outside and 3
    // inside, keeping the flag and the end angle.
    const VElement a = arc(0, 0, 5, 0, 90, true);
    a.getParallels(&first, &second, 2);
    EXPECT_EQ(first.type, VElement::ARC);
    EXPECT_NEAR(first.cr, 7, kTol);
    EXPECT_NEAR(second.cr, 3, kTol);
    EXPECT_TRUE(first.hasFlags(VElement::REVERSED));
    EXPECT_NEAR(first.a2, 90, kTol);

    // Radius 1 with offset 2 gives 3 outside; the inner one would have radius -1, so the second
    // output is left as an empty element with no flags.
    circle(0, 0, 1).getParallels(&first, &second, 2);
    EXPECT_EQ(first.type, VElement::CIRCLE);
    EXPECT_NEAR(first.cr, 3, kTol);
    EXPECT_EQ(second.type, VElement::NOTYPE) << "a radius of -1 does not exist";
    EXPECT_EQ(second.flags, 0u);

    point(1, 1).getParallels(&first, &second, 2);
    EXPECT_EQ(first.type, VElement::NOTYPE);
    EXPECT_EQ(second.type, VElement::NOTYPE);

    // Building the parallel of an element into itself.
    VElement self = line(0, 0, 10, 0);
    // Source and first output are the same object and the second output is null; the parallel is
    // still expected to be right.
    self.getParallels(&self, nullptr, 1);
    expectLine(self, 0, 1, 10, 1);
}

TEST(VElementIntersect, ParallelOnTheSideOfThePick)
{
    VElement result;
    // The pick (5,-1) lies below the line, so the parallel at y = -2 is chosen; (5,1) chooses y =
    // 2.
    EXPECT_TRUE(line(0, 0, 10, 0).getParallel(&result, 5, -1, 2));
    expectLine(result, 0, -2, 10, -2);
    EXPECT_TRUE(line(0, 0, 10, 0).getParallel(&result, 5, 1, 2));
    expectLine(result, 0, 2, 10, 2);

    // Only the outer parallel of a small arc exists, wherever the pick lies.
    for (float pickX : { 0.0f, 0.5f, 5.0f }) {
        // With radius 1 and offset 2 the inner radius would be -1, so every pick gets the radius-3
        // arc.
        EXPECT_TRUE(arc(0, 0, 1, 0, 90).getParallel(&result, pickX, 0, 2));
        EXPECT_EQ(result.type, VElement::ARC);
        EXPECT_NEAR(result.cr, 3, kTol);
    }
    EXPECT_FALSE(point(0, 0).getParallel(&result, 1, 1, 2));
    EXPECT_EQ(result.type, VElement::NOTYPE);
}

// A pick beyond the element's ends has no bounded distance to either parallel; the side
// is still the pick's.
TEST(VElementIntersect, ParallelSideIsDecidedByTheUnboundedDistance)
{
    // The pick (15,1) lies past the segment's end but above its line, so the +y parallel wins. The
    // pick (0,-11.5) is outside the arc's span and 11.5 from its centre, 0.5 from radius 12 but
    // 3.5 from radius 8, so radius 12 is chosen.
    VElement result;
    EXPECT_TRUE(line(0, 0, 10, 0).getParallel(&result, 15, 1, 2));
    expectLine(result, 0, 2, 10, 2);
    EXPECT_TRUE(arc(0, 0, 10, 0, 90).getParallel(&result, 0, -11.5f, 2));
    EXPECT_NEAR(result.cr, 12, kTol);
}

TEST(VElementIntersect, ParallelIntersections)
{
    // The call fills eight slots in each array: room for two points from each of the four pairs of
    // parallels.
    bool valid[8];
    float x[8], y[8];
    const VElement vertical = line(0, -10, 0, 10);
    // With offset 1 the parallels are y = ±1 and x = ±1; each pair of lines meets once, so only
    // the first four slots hold points and the last four stay invalid with VNoValue.
    line(-10, 0, 10, 0).getParallelIntersections(&vertical, valid, x, y, 1);
    const float expected[4][2] = { { -1, 1 }, { 1, 1 }, { -1, -1 }, { 1, -1 } };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(valid[i]);
        EXPECT_NEAR(x[i], expected[i][0], kTol);
        EXPECT_NEAR(y[i], expected[i][1], kTol);
    }
    for (int i = 4; i < 8; ++i) {
        EXPECT_FALSE(valid[i]);
        EXPECT_EQ(x[i], VNoValue);
    }

    // A line and a circle: every pair meets twice.
    const VElement c = circle(0, 0, 5);
    // The parallels y = ±1 against circles of radius 4 and 6 meet twice each; slot 0 is the line y
    // = 1 with radius 6, at x = sqrt(36 - 1) = 5.91608.
    line(-10, 0, 10, 0).getParallelIntersections(&c, valid, x, y, 1);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(valid[i]) << i;
    EXPECT_NEAR(x[0], 5.91608f, kTol);
    EXPECT_NEAR(y[0], 1, kTol);
    EXPECT_NEAR(x[1], -5.91608f, kTol);
}

// The inner parallel of a small arc cannot be made; as an empty element it used to meet
// whatever passes through the origin.
TEST(VElementIntersect, ParallelsThatWereNotMadeMeetNothing)
{
    bool valid[8];
    float x[8], y[8];
    const VElement other = line(0, 2, 10, 2);
    // With offset 2 only the radius-3 arc around (0,50) exists, and it stays far above y = 2, so
    // no slot may be valid.
    arc(0, 50, 1, 0, 180).getParallelIntersections(&other, valid, x, y, 2);
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(valid[i]) << i;

    expectHit(intersect(VElement(), line(0, 0, 10, 0), false), none());
}

TEST(VElementIntersect, Bisectors)
{
    VElement a, b, c, d;
    const VElement horizontal = line(-10, 0, 10, 0);
    const VElement vertical = line(0, -10, 0, 10);
    // From the crossing at the origin the four bisectors of length 2 point at 45, 135, 225 and 315
    // degrees, so each end is 2 · cos 45° = 1.414214 along each axis.
    horizontal.getBisectors(&a, &b, &c, &d, &vertical, 0, 0, 2);
    expectLine(a, 0, 0, 1.414214f, 1.414214f);
    expectLine(b, 0, 0, -1.414214f, 1.414214f);
    expectLine(c, 0, 0, -1.414214f, -1.414214f);
    expectLine(d, 0, 0, 1.414214f, -1.414214f);

    struct Case
    {
        const char *name;
        VElement first, second;
        float px, py;
        float direction;
    };
    // The pick selects the sector whose bisector is returned: (-1,2) is in the upper-left quarter,
    // giving 135. For lines at 0 and 45 degrees, (10,1) lies inside the narrow sector, giving
    // 22.5, and (-1,5) in the wide sector from 45 to 180, giving 112.5. The last pair meets at
    // (4,2), and the pick to its upper right gives 45.
    const Case cases[] = {
        { "right angle, upper left", horizontal, vertical, -1, 2, 135 },
        { "right angle, lower right", horizontal, vertical, 1, -3, 315 },
        { "45 degrees, inside", line(0, 0, 10, 0), line(0, 0, 10, 10), 10, 1, 22.5f },
        { "45 degrees, the wide sector", line(0, 0, 10, 0), line(0, 0, 10, 10), -1, 5, 112.5f },
        { "crossing away from the origin", line(2, 2, 12, 2), line(4, 0, 4, 10), 10, 3, 45 },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        VElement result;
        ASSERT_TRUE(k.first.getBisector(&result, &k.second, k.px, k.py, 4));
        EXPECT_NEAR(getAngle(result.x1, result.y1, result.x2, result.y2), k.direction, kTol);
        EXPECT_NEAR(result.getLength(), 4, kTol);
    }

    VElement result;
    const VElement parallel = line(0, 5, 10, 5);
    // Parallel lines have no crossing, so no bisector is made.
    EXPECT_FALSE(line(0, 0, 10, 0).getBisector(&result, &parallel, 1, 1, 4));
}

TEST(VElementIntersect, TangentsFromAPoint)
{
    const VElement c = circle(0, 0, 3);
    VElement a, b;
    // Worked: from (5,0) to a circle of radius 3 the touching points have x = 3² / 5 = 1.8 and y =
    // ±sqrt(9 - 1.8²) = ±2.4; a gets the lower one and b the upper one.
    ASSERT_TRUE(c.getTangents1(&a, &b, 5, 0));
    expectLine(a, 5, 0, 1.8f, -2.4f);
    expectLine(b, 5, 0, 1.8f, 2.4f);

    struct Case
    {
        const char *name;
        float px, py, pickX, pickY;
        bool made;
        float endX, endY;
    };
    // The pick selects the nearer tangent, and on a tie the upper one is returned. A point on the
    // circle, within the tolerance of it, or inside it yields nothing.
    const Case cases[] = {
        { "pick near the upper tangent", 5, 0, 0, 5, true, 1.8f, 2.4f },
        { "pick near the lower tangent", 5, 0, 0, -5, true, 1.8f, -2.4f },
        { "pick on the axis: a tie takes the second", 5, 0, -10, 0, true, 1.8f, 2.4f },
        { "point on the circle", 3, 0, 0, 5, false, 0, 0 },
        { "point on the circle within the tolerance", 3.0005f, 0, 0, 5, false, 0, 0 },
        { "point inside", 1, 0, 0, 5, false, 0, 0 },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        VElement result;
        EXPECT_EQ(c.getTangent1(&result, k.px, k.py, k.pickX, k.pickY), k.made);
        if (k.made)
            expectLine(result, k.px, k.py, k.endX, k.endY);
        else
            EXPECT_EQ(result.type, VElement::NOTYPE);
    }
    EXPECT_FALSE(line(0, 0, 1, 1).getTangents1(&a, &b, 5, 5));
}

TEST(VElementIntersect, TangentsBetweenCircles)
{
    VElement a, b, c, d;
    const VElement unit = circle(0, 0, 1);
    const VElement far = circle(10, 0, 1);
    // Worked: equal radii of 1 with centres 10 apart give outer tangents at y = ±1; the inner
    // tangents cross at (5,0), touching at x = 1 / 5 = 0.2 and y = ±sqrt(1 - 0.04) = ±0.979796. c
    // rises from the lower point and d falls from the upper one.
    ASSERT_TRUE(unit.getTangents2(&a, &b, &c, &d, &far));
    expectLine(a, 0, 1, 10, 1);
    expectLine(b, 0, -1, 10, -1);
    expectLine(c, 0.2f, -0.979796f, 9.8f, 0.979796f);
    expectLine(d, 0.2f, 0.979796f, 9.8f, -0.979796f);

    // Different radii: both ends of every tangent touch their circle at a right angle.
    const VElement small = circle(0, 0, 1);
    const VElement big = circle(10, 3, 2.5f);
    VElement tangents[4];
    ASSERT_TRUE(small.getTangents2(&tangents[0], &tangents[1], &tangents[2], &tangents[3], &big));
    // For each tangent, the start lies on the small circle, the end on the big one, and the line
    // is exactly one radius from each centre, which holds only where it touches at a right angle.
    for (const VElement &t : tangents) {
        EXPECT_NEAR(small.getDistanceToPoint(t.x1, t.y1, true), 0, kTol);
        EXPECT_NEAR(big.getDistanceToPoint(t.x2, t.y2, true), 0, kTol);
        EXPECT_NEAR(t.getDistanceToPoint(0, 0, true), 1, kTol);
        EXPECT_NEAR(t.getDistanceToPoint(10, 3, true), 2.5f, kTol);
    }

    // Overlapping circles have only the outer tangents.
    VElement untouched[2];
    const VElement left = circle(0, 0, 5);
    const VElement right = circle(6, 0, 5);
    // The call still returns true with only the outer pair, and both inner outputs are left empty.
    EXPECT_TRUE(left.getTangents2(&a, &b, &untouched[0], &untouched[1], &right));
    expectLine(a, 0, 5, 6, 5);
    EXPECT_EQ(untouched[0].type, VElement::NOTYPE);
    EXPECT_EQ(untouched[1].type, VElement::NOTYPE);

    struct Case
    {
        const char *name;
        VElement other;
        float pickX, pickY;
        bool made;
        float x1, y1, x2, y2;
    };
    // As with one circle, the pick selects the tangent nearest to it. A circle inside the unit
    // circle, a concentric circle and a line yield nothing and leave the result empty.
    const Case cases[] = {
        { "pick above: outer a", circle(10, 0, 1), 5, 1.2f, true, 0, 1, 10, 1 },
        { "pick below: outer b", circle(10, 0, 1), 5, -1.2f, true, 0, -1, 10, -1 },
        { "pick near the crossing, rising", circle(10, 0, 1), 1, -0.8f, true, 0.2f, -0.979796f,
          9.8f, 0.979796f },
        { "overlapping circles: outer only", circle(5.5f, 0, 5), 3, -4, true, -0.727273f,
          -0.686406f, 1.863636f, -3.432032f },
        { "one circle inside the other", circle(0.5f, 0, 0.2f), 0, 0, false, 0, 0, 0, 0 },
        { "concentric circles", circle(0, 0, 3), 0, 0, false, 0, 0, 0, 0 },
        { "a line is no circle", line(5, 5, 6, 6), 0, 0, false, 0, 0, 0, 0 },
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        VElement result;
        EXPECT_EQ(unit.getTangent2(&result, &k.other, k.pickX, k.pickY), k.made);
        if (k.made)
            expectLine(result, k.x1, k.y1, k.x2, k.y2);
        else
            EXPECT_EQ(result.type, VElement::NOTYPE);
    }
}

// With one circle inside the other no line touches both; the arcsine of a ratio beyond 1
// used to fill the outer tangents with non-numbers.
TEST(VElementIntersect, TangentsBetweenACircleAndOneInsideItAreNone)
{
    VElement a, b, c, d;
    const VElement inner = circle(1, 0, 2);
    // The circle of radius 2 around (1,0) lies wholly inside radius 10, so the call fails, and
    // every output has to be empty with finite fields.
    EXPECT_FALSE(circle(0, 0, 10).getTangents2(&a, &b, &c, &d, &inner));
    for (const VElement *e : { &a, &b, &c, &d }) {
        EXPECT_EQ(e->type, VElement::NOTYPE);
        EXPECT_TRUE(e->isFinite());
    }
}

} // namespace

// Far from the origin a float step (0.002 at 25,000) is larger than the tolerance: whether a
// crossing lies on both elements is decided before the point is rounded.
TEST(VElementIntersect, CrossingsAtDrawingScaleLieOnBothElements)
{
    // A fixed seed makes the 10,000 random pairs the same on every run.
    std::mt19937 random(20261212);
    std::uniform_real_distribution<double> centre(24000.0, 26000.0);
    std::uniform_real_distribution<double> half(2.0, 400.0);
    std::uniform_real_distribution<double> turn(0.0, VPi);
    std::uniform_real_distribution<double> part(0.1, 0.9);
    int missed = 0;
    for (int i = 0; i < 10000; ++i) {
        // Two segments through one point P at directions at least 10 degrees apart, P well
        // inside both.
        const double px = centre(random), py = centre(random);
        const double t1 = turn(random);
        // The second direction is 10 to 170 degrees past the first, so the lines are never close
        // to parallel.
        const double t2 = t1 + degToRad(10.0) + turn(random) * (160.0 / 180.0);
        const double h1 = half(random), h2 = half(random);
        const double s1 = part(random), s2 = part(random);
        // Segment a has length 2 · h1, from 4 to 800 units, and P lies at fraction s1 of it,
        // between 10 and 90 percent, so the crossing is well inside. The ends are computed in
        // double and rounded to float once.
        const VElement a
            = line(float(px - 2 * h1 * s1 * std::cos(t1)), float(py - 2 * h1 * s1 * std::sin(t1)),
                   float(px + 2 * h1 * (1 - s1) * std::cos(t1)),
                   float(py + 2 * h1 * (1 - s1) * std::sin(t1)));
        const VElement b
            = line(float(px - 2 * h2 * s2 * std::cos(t2)), float(py - 2 * h2 * s2 * std::sin(t2)),
                   float(px + 2 * h2 * (1 - s2) * std::cos(t2)),
                   float(py + 2 * h2 * (1 - s2) * std::sin(t2)));
        // The crossing must be found on both bounded segments even though their rounded ends no
        // longer pass exactly through P.
        const Hit h = intersect(a, b, true);
        if (!h.valid1) {
            ++missed;
            continue;
        }
        // Rounded once: within a float step of where the stored lines cross.
        EXPECT_NEAR(h.x1, px, 0.01);
        EXPECT_NEAR(h.y1, py, 0.01);
    }
    // Every pair must meet; counting the misses instead of failing inside the loop keeps the
    // output to one line.
    EXPECT_EQ(missed, 0);
}

TEST(VElementIntersect, ArcsAndCirclesAtDrawingScale)
{
    // A line through a large arc 28 km out, and two circles 30 km out.
    const Hit lineArc
        = intersect(line(27000, 28000, 29000, 28000), arc(28000, 27000, 1000, 45, 135), true);
    expectHit(lineArc, one(28000, 28000, true));
    const Hit circles = intersect(circle(30000, 30000, 5), circle(30008, 30000, 5), true);
    // The same geometry as the circles 8 apart near the origin, shifted by 30,000: points
    // (30004,30003) and (30004,29997).
    expectHit(circles, two(30004, 30003, 30004, 29997));
    const Hit chord
        = intersect(line(19990, 20003, 20010, 20003), arc(20000, 20000, 5, 0, 90), true);
    expectHit(chord, { true, 20004, 20003, false, VNoValue, VNoValue, false });
}
