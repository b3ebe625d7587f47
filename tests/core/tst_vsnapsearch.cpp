/*
 * Checks VSnapSearch's snap searches (endpoint, centre, middle, foot on an element, point along
 * it, intersection, nearest element) and its grid step and grid point helpers. build turns rows of
 * Shape into a VDrawing, most tests doing this twice, near the origin and 25,000 units out. The
 * parameterized test runs each SearchRow through runSearch and expects the exact float, the mouse
 * on failure, or VNoValue. Random drawings compare intersection and nearestElement against a plain
 * walk over every pair and element. Further tests cover the intersection candidate limit, the
 * sheet limit of grid points and zero or non-finite grid input.
 */
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vmath.h"
#include "core/vsnapsearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

// Every table runs near the origin and 25 m out on both axes, where a float step is 0.002:
// a found point must still be the very float of the element's point there.
constexpr double Origins[] = { 0.0, 25000.0 };
// Quiet NaN for the along distance and the grid checks.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// One element of a test drawing, in coordinates relative to the drawing's origin.
struct Shape
{
    enum Kind { Line, Arc, Circle, Point, Rect, Rapid, Text };
    Kind kind;
    // Line, Rect, Rapid: x1 y1 x2 y2. Arc: cx cy r a1 a2. Circle: cx cy r.
    // Point, Text: x1 y1 and what their second point holds (x2 y2).
    double a = 0, b = 0, c = 0, d = 0, e = 0;
    // Hidden shapes lose VISIBLE after they are added, so they sit in the drawing but must not be
    // found.
    bool hidden = false;
};

// Aggregate helpers: fields not listed stay 0 and hidden stays false.
Shape line(double x1, double y1, double x2, double y2)
{
    return { Shape::Line, x1, y1, x2, y2 };
}
// Arc angles are passed on as written, in degrees, as the tables give them.
Shape arc(double cx, double cy, double r, double a1, double a2)
{
    return { Shape::Arc, cx, cy, r, a1, a2 };
}
Shape circle(double cx, double cy, double r)
{
    return { Shape::Circle, cx, cy, r };
}
Shape hidden(Shape s)
{
    s.hidden = true;
    return s;
}

// Only coordinates are shifted by (ox, oy); radii and arc angles stay as written, and Rect and
// Rapid go through VElement setters in float before addElement.
void build(VDrawing &drawing, const std::vector<Shape> &shapes, double ox, double oy)
{
    for (const Shape &s : shapes) {
        int index = -1;
        switch (s.kind) {
        case Shape::Line:
            index = drawing.addLine(ox + s.a, oy + s.b, ox + s.c, oy + s.d, 0, false);
            break;
        case Shape::Arc:
            index = drawing.addArc(ox + s.a, oy + s.b, s.c, s.d, s.e, false, 0, false);
            break;
        case Shape::Circle:
            index = drawing.addCircle(ox + s.a, oy + s.b, s.c, 0, 0, false, 0, false);
            break;
        case Shape::Point:
            index = drawing.addPoint(ox + s.a, oy + s.b, 0, false);
            break;
        case Shape::Text:
            index = drawing.addText(ox + s.a, oy + s.b, 0, QStringLiteral("A"),
                                    VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 1, 0, 0, 0.1, 0.3,
                                    1.5, 0, false);
            break;
        case Shape::Rect: {
            VElement rect;
            rect.setRect(float(ox + s.a), float(oy + s.b), float(ox + s.c), float(oy + s.d), 0);
            index = drawing.addElement(&rect, false);
            break;
        }
        case Shape::Rapid: {
            VElement rapid;
            rapid.setRapid(float(ox + s.a), float(oy + s.b), float(ox + s.c), float(oy + s.d), 0);
            index = drawing.addElement(&rapid, false);
            break;
        }
        }
        // A failed assertion here returns only from build; the calling test goes on with the
        // elements added so far.
        ASSERT_GE(index, 0);
        VElement *element = drawing.elements.at(index);
        // The second point is written after adding, so the rows can check that the search never
        // takes it for an end.
        if (s.kind == Shape::Point || s.kind == Shape::Text) {
            // Whatever the second point holds, it is no end.
            element->x2 = float(ox + s.c);
            element->y2 = float(oy + s.d);
        }
        if (s.hidden)
            element->clearFlags(VElement::VISIBLE);
    }
}

// --- point searches ------------------------------------------------------------------------

enum class Search { Endpoint, Centre, Middle, OnElement, Along, Intersection };
enum class Expect {
    Point, // found, the expected point
    Mouse, // not found: the point is the mouse
    NoPoint, // found, but the point is the no-point value the caller refuses
};

// Rows are filled by position: name, search, shapes, mouse x and y, range, expect, then the
// expected point, distance and trig, all relative to the origin.
struct SearchRow
{
    const char *name;
    Search search;
    std::vector<Shape> shapes;
    double mouseX, mouseY, range;
    Expect expect;
    double x = 0, y = 0;
    // Along-element distance.
    double distance = 0;
    // Points from sines and cosines may miss the float of the decimal by a step.
    bool trig = false;
};

// gtest prints a parameter through PrintTo when a case fails; the name is shorter than the bytes
// of the whole row.
void PrintTo(const SearchRow &row, std::ostream *os)
{
    *os << row.name;
}

// Only the along search reads the row's distance; the searches write the found point or, when
// nothing is found, the mouse.
bool runSearch(const SearchRow &row, const VSnapSearch &search, float *x, float *y)
{
    switch (row.search) {
    case Search::Endpoint:
        return search.endpoint(x, y);
    case Search::Centre:
        return search.centre(x, y);
    case Search::Middle:
        return search.middle(x, y);
    case Search::OnElement:
        return search.onElement(x, y);
    case Search::Along:
        return search.alongElement(row.distance, x, y);
    case Search::Intersection:
        return search.intersection(x, y);
    }
    // Reached only by a Search value outside its enumerators.
    return false;
}

class SnapSearchTest : public ::testing::TestWithParam<SearchRow>
{
};

TEST_P(SnapSearchTest, FindsThePointNearAndFarOut)
{
    const SearchRow &row = GetParam();
    // A fresh drawing per origin, as both the shapes and the mouse are shifted by it.
    for (const double origin : Origins) {
        SCOPED_TRACE(::testing::Message() << "origin " << origin);
        VDrawing drawing;
        build(drawing, row.shapes, origin, origin);
        const double mx = origin + row.mouseX;
        const double my = origin + row.mouseY;
        const VSnapSearch search(&drawing, mx, my, row.range);
        // -1 is none of the rows' points or mice, so a search that writes nothing fails every
        // branch.
        float x = -1;
        float y = -1;
        const bool found = runSearch(row, search, &x, &y);
        switch (row.expect) {
        case Expect::Mouse:
            EXPECT_FALSE(found);
            // On failure x and y must hold the mouse, rounded to float.
            EXPECT_EQ(x, float(mx));
            EXPECT_EQ(y, float(my));
            break;
        case Expect::NoPoint:
            EXPECT_TRUE(found);
            EXPECT_EQ(x, VNoValue);
            EXPECT_EQ(y, VNoValue);
            break;
        case Expect::Point: {
            EXPECT_TRUE(found);
            const float ex = float(origin + row.x);
            const float ey = float(origin + row.y);
            if (row.trig) {
                // 1.5 float steps at the origin plus 10, plus 1e-6: about 2.4e-6 near 0 and 0.0029
                // at 25,000.
                const double slack = 1.5 * floatStepAt(origin + 10.0) + 1.0e-6;
                EXPECT_NEAR(x, ex, slack);
                EXPECT_NEAR(y, ey, slack);
            } else {
                // Other rows must give the very float of the expected decimal point.
                EXPECT_EQ(x, ex);
                EXPECT_EQ(y, ey);
            }
            break;
        }
        }
    }
}

// Row names become gtest test names, so they stay letters and digits only and unique within a
// table.
std::string rowName(const ::testing::TestParamInfo<SearchRow> &info)
{
    return info.param.name;
}

using S = Search;
using E = Expect;

// Trace of the first row: from the mouse (10.2, 0.5) the end (10, 0.3) is 0.28 away and the start
// (10.7, 0.3) 0.54, so the end wins. Equal distances go to the start, then to the earlier element;
// a distance equal to the range is outside; the second Rect corner and the second points of Point
// and Text are never ends.
const SearchRow EndpointRows[] = {
    { "NearestOfStartsAndEnds",
      S::Endpoint,
      { line(0, 0, 10, 0.3), line(20.3, 5, 30, 5), line(10.7, 0.3, 15, 0) },
      10.2,
      0.5,
      1,
      E::Point,
      10,
      0.3 },
    { "StartBeforeItsOwnEndAtEqualDistance",
      S::Endpoint,
      { line(0, 0, 2, 0) },
      1,
      0,
      1.5,
      E::Point,
      0,
      0 },
    { "EarlierElementWinsATie",
      S::Endpoint,
      { line(5, 5, 0, 0), line(2, 0, 9, 9) },
      1,
      0,
      1.5,
      E::Point,
      0,
      0 },
    { "RectSecondCornerNeverTaken",
      S::Endpoint,
      { { Shape::Rect, 0, 0, 4, 3 } },
      4,
      3.1,
      1,
      E::Mouse },
    { "RectFirstCorner",
      S::Endpoint,
      { { Shape::Rect, 0, 0, 4, 3 } },
      0.2,
      0.1,
      1,
      E::Point,
      0,
      0 },
    { "PointSecondPointNeverTaken",
      S::Endpoint,
      { { Shape::Point, 1, 1, 5, 5 } },
      5,
      5,
      1,
      E::Mouse },
    { "TextSecondPointNeverTaken",
      S::Endpoint,
      { { Shape::Text, 1, 1, 5, 5 } },
      5,
      5.2,
      1,
      E::Mouse },
    { "TextReferencePoint",
      S::Endpoint,
      { { Shape::Text, 1.3, 1, 5, 5 } },
      1.5,
      1,
      1,
      E::Point,
      1.3,
      1 },
    { "NothingBeyondTheRange", S::Endpoint, { line(0, 0, 10, 0) }, 0, 1.5, 1, E::Mouse },
    { "ExactlyAtTheRangeIsOutside", S::Endpoint, { line(0, 0, 10, 0) }, 0, 1, 1, E::Mouse },
    { "HiddenElementsAreNoCandidates",
      S::Endpoint,
      { hidden(line(0, 0, 1, 0)), line(0, 0.5, 5, 5) },
      0,
      0.1,
      1,
      E::Point,
      0,
      0.5 },
    { "OnlyRapidMovesGiveNothing",
      S::Endpoint,
      { { Shape::Rapid, 0, 0, 5, 0 } },
      0,
      0.1,
      1,
      E::Mouse },
    { "EmptyDrawingGivesNothing", S::Endpoint, {}, 0, 0, 1, E::Mouse },
};
INSTANTIATE_TEST_SUITE_P(Endpoints, SnapSearchTest, ::testing::ValuesIn(EndpointRows), rowName);

constexpr double Pi = std::numbers::pi;

// The centre of a line is its middle: from (1, 0.3) the line at y = 0 is 0.3 away and the one at
// 0.8 is 0.5, so (2.25, 0) comes back. Along measures from the nearer end, the start on a tie, and
// wants a distance within [0, length]: the quarter arc of radius 4 is 2π long and the circle 8π,
// so 2π along the circle from angle 0 reaches (0, 4); more than the length, a negative distance or
// NaN gives VNoValue.
const SearchRow ElementRows[] = {
    { "CentreOfTheNearestLine",
      S::Centre,
      { line(0, 0.8, 4, 0.8), line(0, 0, 4.5, 0) },
      1,
      0.3,
      1,
      E::Point,
      2.25,
      0 },
    { "CentreOfAnArc", S::Centre, { arc(10, 10, 5, 0, 90) }, 15.25, 11, 1, E::Point, 10, 10 },
    { "CentreOfACircle", S::Centre, { circle(0.3, 0, 2) }, 0.3, 2.5, 1, E::Point, 0.3, 0 },
    { "CentreFirstOfEquallyNear",
      S::Centre,
      { line(0, 1, 4, 1), line(0, -1, 4.4, -1) },
      2,
      0,
      1.5,
      E::Point,
      2,
      1 },
    { "NoCentreBeyondTheRange", S::Centre, { line(0, 0, 4, 0) }, 2, 1.5, 1, E::Mouse },
    { "NoCentreOfHiddenElements", S::Centre, { hidden(line(0, 0, 4, 0)) }, 2, 0.5, 1, E::Mouse },
    { "MiddleOfALine", S::Middle, { line(0, 0, 3, 1) }, 1.4, 0.6, 1, E::Point, 1.5, 0.5 },
    { "MiddleOfAnArc",
      S::Middle,
      { arc(0, 0, 4, 0, 90) },
      2.9,
      2.9,
      1,
      E::Point,
      4 * std::cos(Pi / 4),
      4 * std::sin(Pi / 4),
      0,
      true },
    { "FootOnALine", S::OnElement, { line(0, 0, 10, 0) }, 3.3, 0.4, 1, E::Point, 3.3, 0 },
    { "FootOnACircle", S::OnElement, { circle(0, 0, 5) }, 0, 5.5, 1, E::Point, 0, 5 },
    { "FootOnAnArc",
      S::OnElement,
      { arc(0, 0, 4, 0, 90) },
      0.2,
      4.4,
      1,
      E::Point,
      4 * 0.2 / std::hypot(0.2, 4.4),
      4 * 4.4 / std::hypot(0.2, 4.4),
      0,
      true },
    { "NoFootBeyondTheRange", S::OnElement, { line(0, 0, 10, 0) }, 3, 1.2, 1, E::Mouse },
    { "AlongFromTheStart", S::Along, { line(0, 0, 10, 0) }, 1, 0.2, 1, E::Point, 2.5, 0, 2.5 },
    { "AlongFromTheNearerEnd", S::Along, { line(0, 0, 10, 0) }, 9, 0.2, 1, E::Point, 7.5, 0, 2.5 },
    { "AlongFromTheStartOnATie",
      S::Along,
      { line(0, 0, 10, 0) },
      5,
      0.2,
      1,
      E::Point,
      2.5,
      0,
      2.5 },
    { "AlongTheWholeLength", S::Along, { line(0, 0, 2, 0) }, 0.5, 0.1, 1, E::Point, 2, 0, 2 },
    { "AlongBeyondTheLength",
      S::Along,
      { line(0, 0, 2, 0) },
      0.5,
      0.1,
      1,
      E::NoPoint,
      0,
      0,
      2.002 },
    { "AlongANegativeDistance", S::Along, { line(0, 0, 2, 0) }, 0.5, 0.1, 1, E::NoPoint, 0, 0, -1 },
    { "AlongNaN", S::Along, { line(0, 0, 2, 0) }, 0.5, 0.1, 1, E::NoPoint, 0, 0, NaN },
    { "AlongAnArc", S::Along, { arc(0, 0, 4, 0, 90) }, 4, 0.3, 1, E::Point, 0, 4, 2 * Pi, true },
    { "AlongAnArcTooShort",
      S::Along,
      { arc(0, 0, 4, 0, 90) },
      4,
      0.3,
      1,
      E::NoPoint,
      0,
      0,
      2 * Pi + 0.01 },
    { "AlongACircle", S::Along, { circle(0, 0, 4) }, 4.2, 0.1, 1, E::Point, 0, 4, 2 * Pi, true },
    { "AlongACircleTooShort",
      S::Along,
      { circle(0, 0, 4) },
      4.2,
      0.1,
      1,
      E::NoPoint,
      0,
      0,
      8 * Pi + 0.01 },
    { "AlongNothingNear", S::Along, { line(0, 0, 10, 0) }, 5, 3, 1, E::Mouse, 0, 0, 1 },
};
INSTANTIATE_TEST_SUITE_P(Elements, SnapSearchTest, ::testing::ValuesIn(ElementRows), rowName);

// NearestOfTwoCrossings: from (0.7, 0.1) the crossing (1, 0) is 0.32 away and (0, 0) 0.71.
// CrossingOfUnboundedLinesOnly: extended, the lines meet at (5.5, 0), 0.22 from the mouse, but
// neither segment reaches it, so nothing is found.
const SearchRow IntersectionRows[] = {
    { "TwoCrossingLines",
      S::Intersection,
      { line(-5, 0, 5, 0), line(0.3, -5, 0.3, 5) },
      0.5,
      0.2,
      1,
      E::Point,
      0.3,
      0 },
    { "NearestOfTwoCrossings",
      S::Intersection,
      { line(-5, 0, 5, 0), line(0, -5, 0, 5), line(1, -5, 1, 5) },
      0.7,
      0.1,
      1,
      E::Point,
      1,
      0 },
    { "LineAndCircleTakeTheNearerPoint",
      S::Intersection,
      { circle(0, 0, 2), line(-5, 0, 5, 0) },
      1.6,
      0.3,
      1,
      E::Point,
      2,
      0 },
    { "CrossingBeyondTheRange",
      S::Intersection,
      { line(-5, 0, 5, 0), line(0, -5, 0, 5) },
      1.5,
      0.1,
      1,
      E::Mouse },
    { "CrossingOfUnboundedLinesOnly",
      S::Intersection,
      { line(-5, 0, 5, 0), line(5.5, -5, 5.5, -0.5) },
      5.3,
      0.1,
      1,
      E::Mouse },
    { "PointsIgnored",
      S::Intersection,
      { { Shape::Point, 0.2, 0, 0.2, 0 }, line(-5, 0, 5, 0) },
      0.3,
      0.1,
      1,
      E::Mouse },
    { "HiddenElementsIgnored",
      S::Intersection,
      { line(-5, 0, 5, 0), hidden(line(0.3, -5, 0.3, 5)) },
      0.5,
      0.2,
      1,
      E::Mouse },
    { "OnlyRapidMovesGiveNothing",
      S::Intersection,
      { { Shape::Rapid, -5, 0, 5, 0 }, { Shape::Rapid, 0, -5, 0, 5 } },
      0.1,
      0.1,
      1,
      E::Mouse },
};
INSTANTIATE_TEST_SUITE_P(Intersections, SnapSearchTest, ::testing::ValuesIn(IntersectionRows),
                         rowName);

// Two lines meeting within the touch tolerance beyond the end of one: their point lies
// within the radius of a mouse that is outside that one's widened border box, so the pair is
// never looked at.
TEST(SnapSearchIntersection, IgnoresElementsWhoseWidenedBoxMissesTheMouse)
{
    for (const double origin : Origins) {
        SCOPED_TRACE(::testing::Message() << "origin " << origin);
        // A gap the intersection still bridges: below the touch tolerance, yet a float step.
        const double gap = std::max(0.0008, floatStepAt(origin + 10.0));
        VDrawing drawing;
        build(drawing, { line(0, 0, 10, 0), line(10 + gap, -5, 10 + gap, 5) }, origin, origin);
        // The crossing exists, a radius and a half away from the end of the first line.
        bool valid1 = false, valid2 = false, tangent = false;
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // The last argument is passed as in the full walk below; valid1 and valid2 tell which slot
        // holds a point.
        drawing.elements.at(0)->getIntersection(drawing.elements.at(1), &valid1, &x1, &y1, &valid2,
                                                &x2, &y2, &tangent, true);
        ASSERT_TRUE(valid1 || valid2);
        const double ix = valid1 ? x1 : x2;
        // Beyond the widened box of the first line (its right side + 1), within 1 of the point.
        const double mx = origin + 11.0 + gap / 2;
        ASSERT_LT(mx - ix, 1.0);
        float x = 0, y = 0;
        EXPECT_FALSE(VSnapSearch(&drawing, mx, origin, 1.0).intersection(&x, &y));
        EXPECT_EQ(x, float(mx));
        // With the mouse inside both boxes the same crossing is found.
        EXPECT_TRUE(VSnapSearch(&drawing, origin + 10.9, origin, 1.0).intersection(&x, &y));
        EXPECT_EQ(x, float(ix));
    }
}

// More lines within the radius than the search pairs: the ones nearest to the mouse are kept,
// though they come last in the list.
TEST(SnapSearchIntersection, ManyCandidatesKeepTheNearest)
{
    // 1,000 lines more than the search pairs, so a limit that kept the first ones in the list
    // would lose the two crossing lines added last.
    const int decoys = VSnapSearch::MaxIntersectionCandidates + 1000;
    for (const double origin : Origins) {
        SCOPED_TRACE(::testing::Message() << "origin " << origin);
        std::vector<Shape> shapes;
        // Parallel lines 2 to 9 away: crossed by the horizontal line, but farther.
        for (int i = 0; i < decoys; ++i) {
            // Odd i to the left, even to the right, 2 out for i = 0 and growing towards 9; each
            // crosses the horizontal line within the range of 10.
            const double x = (i % 2 ? -1 : 1) * (2.0 + 7.0 * i / decoys);
            shapes.push_back(line(x, -20, x, 20));
        }
        shapes.push_back(line(-20, 0, 20, 0));
        shapes.push_back(line(0.3, -20, 0.3, 20));
        VDrawing drawing;
        build(drawing, shapes, origin, origin);
        float x = 0, y = 0;
        // From (0.5, 0.1) the crossing (0.3, 0) is 0.22 away, while the nearest decoy crossing,
        // (2, 0), is 1.5 away.
        EXPECT_TRUE(VSnapSearch(&drawing, origin + 0.5, origin + 0.1, 10.0).intersection(&x, &y));
        EXPECT_EQ(x, float(origin + 0.3));
        EXPECT_EQ(y, float(origin));
    }
}

// The searches against a plain walk over every element and every pair, as the snap modes
// define them, on dense random drawings whose elements often meet at their ends: the cheap
// reach tests and the pair filter may only save time, never change the point.
TEST(SnapSearchAgainstFullWalk, SamePointsAndElements)
{
    for (const double origin : Origins) {
        SCOPED_TRACE(::testing::Message() << "origin " << origin);
        // Fixed seed, so the drawing and the 300 queries are the same on every run.
        std::mt19937 random(4711);
        std::uniform_real_distribution<double> place(0, 100);
        std::uniform_real_distribution<double> size(1, 20);
        std::uniform_real_distribution<double> angle(0, 360);
        std::vector<Shape> shapes;
        double endX = 50, endY = 50;
        for (int i = 0; i < 400; ++i) {
            // Every third shape starts, or is centred, at the end of the last line, so ends meet
            // and crossings at ends are tested.
            const double x = i % 3 == 0 ? endX : place(random);
            const double y = i % 3 == 0 ? endY : place(random);
            const double d = size(random);
            const double a = angle(random) * std::numbers::pi / 180;
            switch (i % 5) {
            case 0:
            case 1:
            case 2:
                shapes.push_back(line(x, y, x + d * std::cos(a), y + d * std::sin(a)));
                endX = x + d * std::cos(a);
                endY = y + d * std::sin(a);
                break;
            case 3:
                shapes.push_back(arc(x, y, d / 2, angle(random), angle(random)));
                break;
            default:
                // i % 5 == 4 alternates: circles where i % 10 == 4, otherwise hidden lines from
                // (x, y) to (y, x).
                shapes.push_back(i % 10 == 4 ? circle(x, y, d / 2) : hidden(line(x, y, y, x)));
                break;
            }
        }
        VDrawing drawing;
        build(drawing, shapes, origin, origin);
        std::uniform_real_distribution<double> radius(0.5, 15);
        int intersections = 0;
        for (int query = 0; query < 300; ++query) {
            const double mx = origin + place(random);
            const double my = origin + place(random);
            const double range = radius(random);
            SCOPED_TRACE(::testing::Message() << "query " << query);

            // The reach test the search is held to: visible, not a point, and the mouse strictly
            // inside the box widened by the range on every side.
            const auto holds = [&](const VElement *e) {
                return e->hasFlags(VElement::VISIBLE) && e->type != VElement::POINT
                    && e->left - range < mx && mx < e->right + range && e->bottom - range < my
                    && my < e->top + range;
            };
            // Crossings must lie strictly within the range; on equal distances the first pair in
            // list order, then its first slot, is kept.
            double best = range;
            float wantX = float(mx), wantY = float(my);
            for (qsizetype i = 0; i < drawing.elements.size(); ++i) {
                const VElement *a = drawing.elements.at(i);
                if (!holds(a))
                    continue;
                for (qsizetype k = i + 1; k < drawing.elements.size(); ++k) {
                    const VElement *b = drawing.elements.at(k);
                    if (!holds(b))
                        continue;
                    bool v[2] = { false, false };
                    bool tangent = false;
                    float px[2] = { 0, 0 }, py[2] = { 0, 0 };
                    a->getIntersection(b, &v[0], &px[0], &py[0], &v[1], &px[1], &py[1], &tangent,
                                       true);
                    for (int n = 0; n < 2; ++n) {
                        // The distance is taken in double from the float crossing.
                        const double d = std::hypot(px[n] - mx, py[n] - my);
                        if (v[n] && d < best) {
                            best = d;
                            wantX = px[n];
                            wantY = py[n];
                        }
                    }
                }
            }
            float x = 0, y = 0;
            const VSnapSearch search(&drawing, mx, my, range);
            // Found only if a crossing was nearer than the range; x and y must be the walk's
            // floats, or the mouse's when there was none.
            EXPECT_EQ(search.intersection(&x, &y), best < range);
            EXPECT_EQ(x, wantX);
            EXPECT_EQ(y, wantY);
            intersections += best < range;

            // Nearest over every visible element of any type, by getDistanceToPoint, strictly
            // within the range and the first one on ties.
            const VElement *nearest = nullptr;
            best = range;
            for (const VElement *e : drawing.elements) {
                const double d = e->getDistanceToPoint(float(mx), float(my), false);
                if (e->hasFlags(VElement::VISIBLE) && d < best) {
                    best = d;
                    nearest = e;
                }
            }
            EXPECT_EQ(search.nearestElement(VElement::GROUP_ALL, nullptr), nearest);
        }
        // The walk found enough crossings to compare.
        EXPECT_GT(intersections, 100);
    }
}

// --- nearest element ---------------------------------------------------------------------

struct NearestRow
{
    const char *name;
    // A group constant or a single type code such as VElement::CIRCLE.
    int group;
    int exclude; // index in the drawing, -1 for none
    double range;
    int expected; // index in the drawing, -1 for none
};

void PrintTo(const NearestRow &row, std::ostream *os)
{
    *os << row.name;
}

class NearestElementTest : public ::testing::TestWithParam<NearestRow>
{
};

// Around the mouse at (5, 0): the line and the circle 1 away (the line first), the arc 0.5;
// a rectangle holding the mouse (rectangles have no distance), a hidden line 0.1 away.
TEST_P(NearestElementTest, FindsTheFirstOfTheNearest)
{
    const NearestRow &row = GetParam();
    for (const double origin : Origins) {
        SCOPED_TRACE(::testing::Message() << "origin " << origin);
        VDrawing drawing;
        build(drawing,
              { line(0, 1, 10, 1),
                circle(5, -2, 1),
                arc(5, -3, 2.5, 0, 180),
                { Shape::Rect, 4, -0.2, 6, 0.2 },
                hidden(line(0, 0.1, 10, 0.1)) },
              origin, origin);
        const VElement *exclude = row.exclude >= 0 ? drawing.elements.at(row.exclude) : nullptr;
        const VElement *found = VSnapSearch(&drawing, origin + 5, origin, row.range)
                                    .nearestElement(row.group, exclude);
        // Rows give -1 where the search must return no element.
        EXPECT_EQ(drawing.findElement(found), row.expected);
    }
}

// With the arc excluded the line and the circle are both 1 away and the line, first in the list,
// wins; at range 1.0 that distance is outside, and at 0.4 even the arc's 0.5 is; the rectangle
// holds the mouse but is never returned.
const NearestRow NearestRows[] = {
    { "AllTypesTakeTheArc", VElement::GROUP_ALL, -1, 1.5, 2 },
    { "LinesOnly", VElement::GROUP_LINE, -1, 1.5, 0 },
    { "CircularTakeTheArc", VElement::GROUP_CIRCULAR, -1, 1.5, 2 },
    { "CircularWithoutTheArc", VElement::GROUP_CIRCULAR, 2, 1.5, 1 },
    { "TieGoesToTheFirstInTheList", VElement::GROUP_LINE_ARC_CIRCLE, 2, 1.5, 0 },
    { "LineOrArcWithoutTheArc", VElement::GROUP_LINE_ARC, 2, 1.5, 0 },
    { "CirclesByTypeCode", VElement::CIRCLE, -1, 1.5, 1 },
    { "RectanglesNeverFound", VElement::RECT, -1, 1.5, -1 },
    { "GroupNone", VElement::GROUP_NONE, -1, 1.5, -1 },
    { "AtTheRangeIsOutside", VElement::GROUP_LINE, -1, 1.0, -1 },
    { "NothingWithinASmallRange", VElement::GROUP_ALL, -1, 0.4, -1 },
};
INSTANTIATE_TEST_SUITE_P(Groups, NearestElementTest, ::testing::ValuesIn(NearestRows),
                         [](const ::testing::TestParamInfo<NearestRow> &info) {
                             return std::string(info.param.name);
                         });

TEST(NearestElement, NoCandidatesWithoutLiveElements)
{
    // Rapid moves alone give no candidate, and a null drawing gives none either.
    VDrawing drawing;
    build(drawing, { { Shape::Rapid, 0, 0, 5, 0 } }, 0, 0);
    EXPECT_EQ(VSnapSearch(&drawing, 1, 0, 1).nearestElement(VElement::GROUP_ALL, nullptr), nullptr);
    EXPECT_EQ(VSnapSearch(nullptr, 1, 0, 1).nearestElement(VElement::GROUP_ALL, nullptr), nullptr);
}

// --- grid ----------------------------------------------------------------------------------

TEST(SnapGrid, StepIsTheFirstWideEnoughPowerOfTenOfTheWidth)
{
    // 0.01 and 0.1 are narrower than 6 pixels at 10 pixels a unit.
    EXPECT_EQ(VSnapSearch::gridStep(0.01f, 10.0, 6.0), 1.0);
    // gridPoint goes to the nearest multiple; 2.5 and -2.5, both halfway, go to the lower one.
    EXPECT_EQ(VSnapSearch::gridPoint(2.5, 1.0), 2.0);
    EXPECT_EQ(VSnapSearch::gridPoint(-2.5, 1.0), -3.0);
    EXPECT_EQ(VSnapSearch::gridPoint(2.51, 1.0), 3.0);
    // The step is the decimal the width is written as, not the float 0.01f.
    EXPECT_EQ(VSnapSearch::gridStep(0.01f, 1000.0, 6.0), 0.01);
    EXPECT_EQ(VSnapSearch::gridStep(0.01f, 10000.0, 6.0), 0.01);
    // At 100 pixels a unit 0.025 is 2.5 pixels, too narrow, and 0.25 is 25; 0.001 and 0.01 give
    // 0.1 and 1 pixel, so 0.1 is the first wide enough.
    EXPECT_EQ(VSnapSearch::gridStep(0.025f, 100.0, 6.0), 0.25);
    EXPECT_EQ(VSnapSearch::gridStep(0.001f, 100.0, 6.0), 0.1);
    // Far out the step stops below the cap.
    EXPECT_LE(VSnapSearch::gridStep(0.01f, 1.0e-9, 6.0), 10000.0);
}

struct TypedRow
{
    const char *mouse;
    const char *typed;
    float gridWidth;
};

// At 16 to 30 m a grid point is the very float that typing its decimal gives, so a typed line
// joins a grid-snapped one.
TEST(SnapGrid, FarOutAGridPointIsTheFloatOfItsDecimal)
{
    // 29999.9951 is past the halfway point 29999.995, so it snaps up to 30000; 25000.0374 is 0.748
    // steps of 0.05 past 25000 and goes to 25000.05.
    const TypedRow rows[] = {
        { "16000.0123", "16000.01", 0.01f },   { "-16000.0177", "-16000.02", 0.01f },
        { "18000.3049", "18000.30", 0.01f },   { "24567.8949", "24567.89", 0.01f },
        { "-27182.8183", "-27182.82", 0.01f }, { "29999.9951", "30000", 0.01f },
        { "16000.1234", "16000.123", 0.001f }, { "-21474.8364", "-21474.836", 0.001f },
        { "25000.0374", "25000.05", 0.05f },
    };
    for (const TypedRow &row : rows) {
        SCOPED_TRACE(row.mouse);
        // At 1e5 pixels a unit every width here is wide enough, so the step is the width itself.
        const double step = VSnapSearch::gridStep(row.gridWidth, 1.0e5, 6.0);
        const double mouse = std::strtod(row.mouse, nullptr);
        const float typed = float(std::strtod(row.typed, nullptr));
        EXPECT_EQ(float(VSnapSearch::gridPoint(mouse, step)), typed);
        // The mirror of each mouse must snap to the mirror of its point, as none lies halfway.
        EXPECT_EQ(float(VSnapSearch::gridPoint(-mouse, step)), -typed);
    }
}

TEST(SnapGrid, PointsStayWithinTheSheetLimit)
{
    for (const double step : { 0.01, 1.0, 0.3, 7.0, 9999.99 }) {
        SCOPED_TRACE(step);
        for (const double c : { 32767.5, 40000.0, 1.0e9, 1.0e300 }) {
            EXPECT_LE(VSnapSearch::gridPoint(c, step), 32768.0);
            EXPECT_GE(VSnapSearch::gridPoint(-c, step), -32768.0);
            // Beyond the limit: the last multiple within it.
            if (c > 32768.0) {
                EXPECT_GT(VSnapSearch::gridPoint(c, step), 32768.0 - step - 1e-9);
            }
        }
    }
    // 32,768 is itself a multiple of 1, so 40,000 comes back to exactly that.
    EXPECT_EQ(VSnapSearch::gridPoint(40000.0, 1.0), 32768.0);
    // Non-finite coordinates, and zero, negative or NaN steps below, must still give a finite
    // point.
    for (const double c : { NaN, std::numeric_limits<double>::infinity() }) {
        EXPECT_TRUE(std::isfinite(VSnapSearch::gridPoint(c, 1.0)));
    }
    for (const double step : { 0.0, -1.0, NaN }) {
        EXPECT_TRUE(std::isfinite(VSnapSearch::gridPoint(5.0, step)));
    }
}

TEST(SnapGrid, HostileWidthsAndZoomsGiveAFiniteStep)
{
    const float widths[] = { 0.0f,
                             -1.0f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(),
                             1.0e-30f,
                             std::numeric_limits<float>::denorm_min(),
                             1.0e30f,
                             std::numeric_limits<float>::max() };
    // Zero, negative, NaN and tiny zooms are crossed with each width; every pair must give a
    // finite, positive step that gridPoint can use.
    const double zooms[] = { 0.0, -5.0, NaN, 1.0e-300, 10.0 };
    for (const float width : widths) {
        for (const double zoom : zooms) {
            SCOPED_TRACE(::testing::Message() << width << " at zoom " << zoom);
            const double step = VSnapSearch::gridStep(width, zoom, 6.0);
            EXPECT_TRUE(std::isfinite(step));
            EXPECT_GT(step, 0.0);
            EXPECT_TRUE(std::isfinite(VSnapSearch::gridPoint(12345.678, step)));
        }
    }
    // Too small a width counts as the smallest one.
    EXPECT_EQ(VSnapSearch::gridStep(0.0f, 1.0e9, 6.0), VSnapSearch::MinGridWidth);
}

} // namespace
