/*
 * Tests VContourSort's passes on small drawings made with the SortDrawing helpers: building
 * contours (sortByContours), ordering them by way and by enclosure (sortByWay, sortBySize), and
 * turning them to a requested direction (sortByDirection). Each test fills a fresh VGraphic, puts
 * a sorter on it and runs sortByContours before any other pass. It then compares the drawing's
 * chain() string with an expected one, or reads contourCount, the sorter's cont records and
 * element flags. In the expected strings elements print as start>end, with cw or ccw added for
 * circles, and a contour's first element is tagged b and its last e.
 */
#include "sortdrawing.h"
#include "testsupport.h"

#include "files/vcontoursort.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

using namespace SortDrawing;

namespace {

// Runs only the building pass in the given mode and fails the test if it returns false. It returns
// the chain so each case can compare strings. The default, LayersAny, lets contours join across
// layers.
QString built(VGraphic &g, char mode = VCamOptions::LayersAny)
{
    VContourSort sorter(&g);
    EXPECT_TRUE(sorter.sortByContours(mode));
    return chain(g);
}

} // namespace

// --- contour building ---

struct BuildCase
{
    // Shown by PrintTo and used as the gtest instance name.
    const char *name;
    // Fills the empty drawing with the case's elements.
    void (*draw)(VGraphic &);
    // Chain expected after building, read as Latin-1.
    const char *expected;
};

// Lets gtest print a failing parameter by its name instead of the struct's raw bytes.
void PrintTo(const BuildCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty fixture; each parameter carries its own drawing and expectation.
class ContourBuilding : public ::testing::TestWithParam<BuildCase>
{
};

TEST_P(ContourBuilding, JoinsTurnsAndMarks)
{
    // A fresh drawing per case, so element order depends only on the draw function.
    VGraphic g;
    GetParam().draw(g);
    EXPECT_EQ(built(g), QString::fromLatin1(GetParam().expected));
}

// The last argument names each instance after its case. As the expectations show, a lone line is
// turned to run from its end, and an open chain is grown at both ends of its first element and
// then listed from its far end.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContourBuilding,
    ::testing::Values(BuildCase { "LoneLineRunsBackwards", [](VGraphic &g) { line(g, 0, 0, 1, 0); },
                                  "1,0>0,0:be" },
                      BuildCase { "ChainFromItsFirstElement",
                                  [](VGraphic &g) {
                                      // Joined at (1,0); the whole chain comes out reversed,
                                      // starting at the second line's free end (2,0).
                                      line(g, 0, 0, 1, 0);
                                      line(g, 1, 0, 2, 0);
                                  },
                                  "2,0>1,0:b 1,0>0,0:e" },
                      BuildCase { "OpenChainExtendedFromItsStart",
                                  [](VGraphic &g) {
                                      // The first element lies in the middle: the second line
                                      // joins at its start, the third at its end. The built
                                      // contour runs 3 > 2 > 1 > 0.
                                      line(g, 1, 0, 2, 0);
                                      line(g, 0, 0, 1, 0);
                                      line(g, 2, 0, 3, 0);
                                  },
                                  "3,0>2,0:b 2,0>1,0 1,0>0,0:e" },
                      BuildCase { "SquareInAnyOrderAndSense",
                                  [](VGraphic &g) {
                                      // Sides listed out of order, with the top edge running right
                                      // to left. Building turns that edge so the square runs (0,0)
                                      // > (1,0) > (1,1) > (0,1), and every element of a closed
                                      // contour is tagged be.
                                      line(g, 0, 0, 1, 0);
                                      line(g, 0, 1, 1, 1);
                                      line(g, 1, 0, 1, 1);
                                      line(g, 0, 0, 0, 1);
                                  },
                                  "0,0>1,0:be 1,0>1,1:be 1,1>0,1:be 0,1>0,0:be" },
                      BuildCase { "EarlierCandidateWins",
                                  [](VGraphic &g) {
                                      // Both later lines start at (1,0). The one listed first, to
                                      // (2,1), is joined; the other becomes a contour of its own.
                                      line(g, 0, 0, 1, 0);
                                      line(g, 1, 0, 2, 1);
                                      line(g, 1, 0, 2, -1);
                                  },
                                  "2,1>1,0:b 1,0>0,0:e 2,-1>1,0:be" },
                      BuildCase { "StartBeforeEndOfOneCandidate",
                                  [](VGraphic &g) {
                                      // Both ends of the short second line lie near (1,0). Its
                                      // start is tried before its end, so it joins running
                                      // forward, and the third line follows on from (1,0.0005).
                                      line(g, 0, 0, 1, 0);
                                      line(g, 1, 0, 1, 0.0005f);
                                      line(g, 1, 0.0005f, 3, 0);
                                  },
                                  "3,0>1,0.0005:b 1,0.0005>1,0 1,0>0,0:e" },
                      BuildCase { "CirclePointAndTextAreClosedAlone",
                                  [](VGraphic &g) {
                                      // The circle, point and text each stay a single-element
                                      // contour, even though the circle's start (1,0) touches the
                                      // line. The line is left on its own too.
                                      circle(g, 0, 0, 1);
                                      line(g, 1, 0, 2, 0);
                                      point(g, 5, 5);
                                      text(g, 2, 0);
                                  },
                                  "1,0>1,0ccw:be 2,0>1,0:be 5,5>5,5:be 2,0>1,5:be" },
                      BuildCase { "RectangleFirstCountsAsOpen",
                                  [](VGraphic &g) {
                                      // A rectangle listed first joins like an open chain: the
                                      // line from its corner (0,0) is added, and the contour is
                                      // listed from (2,1).
                                      rect(g, 0, 0, 2, 1);
                                      line(g, 0, 0, -1, 0);
                                  },
                                  "2,1>0,0:b 0,0>-1,0:e" },
                      BuildCase { "CircleAtTheFreeEndIsJoined",
                                  [](VGraphic &g) {
                                      // Listed after the line, the circle of radius 2 starts at
                                      // (14,0), the line's free end, so it joins. Reversing the
                                      // contour flips it to cw. In the case above, a circle listed
                                      // first stayed alone.
                                      line(g, 0, 0, 14, 0);
                                      circle(g, 12, 0, 2);
                                  },
                                  "14,0>14,0cw:b 14,0>0,0:e" },
                      BuildCase { "InvisibleElementIsDropped",
                                  [](VGraphic &g) {
                                      // An element without VISIBLE is left out of the contours and
                                      // of the chain.
                                      line(g, 0, 0, 1, 0)->clearFlags(VElement::VISIBLE);
                                      line(g, 5, 0, 6, 0);
                                  },
                                  "6,0>5,0:be" }),
    [](const auto &info) { return std::string(info.param.name); });

// (In the text case above x2/y2 are letter spacing and height, not an end point.)
TEST(ContourBuildingTolerance, StrictlyLessThanTheToleranceInXAndY)
{
    // A second line starts near the first line's end (1,0), with a tolerance of 0.25. A gap of
    // exactly 0.25 in x or in y keeps them apart, while 0.2 in both x and y joins them.
    struct Case
    {
        float x, y;
        bool joined;
    };
    const Case cases[] = { { 1.25f, 0.0f, false },
                           { 1.2f, 0.2f, true },
                           { 1.0f, 0.25f, false },
                           { 1.2f, -0.2f, true },
                           { 0.75f, 0.0f, false } };
    for (const Case &c : cases) {
        VGraphic g;
        // The tolerance is a string on the drawing, so each case sets it before sorting.
        g.tolerance = QStringLiteral("0.25");
        line(g, 0, 0, 1, 0);
        line(g, c.x, c.y, 5, 5);
        VContourSort sorter(&g);
        ASSERT_TRUE(sorter.sortByContours(VCamOptions::LayersAny));
        // The streamed coordinates name the failing case.
        EXPECT_EQ(g.contourCount, c.joined ? 1 : 2) << c.x << "," << c.y;
        // The sorter holds one cont record per contour counted on the drawing.
        EXPECT_EQ(sorter.cont.size(), size_t(g.contourCount));
    }
}

// A tiny tolerance joins only equal ends, and far out float neighbours (one step, 0.002 at
// 30,000), but not ends two steps apart; a tolerance of 0 joins exact joins only: the two
// lines meeting end to end are one contour and a circle is closed.
TEST(ContourBuildingTolerance, TinyOrNoTolerance)
{
    VGraphic tiny;
    // With a tolerance of 1e-30, the polygon's own corners still close. The extra line starts
    // 0.004 from (30001,1) and stays a separate contour.
    tiny.tolerance = QStringLiteral("1e-30");
    polygon(tiny, { { 30000, 0 }, { 30001, 0 }, { 30001, 1 } });
    line(tiny, 30001.004f, 1, 30002, 1);
    EXPECT_EQ(built(tiny),
              "30000,0>30001,0:be 30001,0>30001,1:be 30001,1>30000,0:be "
              "30002,1>30001,1:be");
    VGraphic neighbours;
    neighbours.tolerance = QStringLiteral("1e-30");
    line(neighbours, 30000, 1, 30001, 1);
    // std::nextafter gives the float one step above 30001, which the tiny tolerance still joins.
    line(neighbours, std::nextafter(30001.0f, 40000.0f), 1, 30002, 1);
    VContourSort joining(&neighbours);
    ASSERT_TRUE(joining.sortByContours(VCamOptions::LayersAny));
    EXPECT_EQ(neighbours.contourCount, 1);
    VGraphic none;
    // At zero tolerance the lines share (1,0) exactly and join. The circle of radius 1 at (5,0)
    // starts and ends at (6,0) and is closed alone.
    none.tolerance = QStringLiteral("0");
    line(none, 0, 0, 1, 0);
    line(none, 1, 0, 2, 0);
    circle(none, 5, 0, 1);
    EXPECT_EQ(built(none), "2,0>1,0:b 1,0>0,0:e 6,0>6,0ccw:be");
}

TEST(ContourBuildingModes, LayerModeBuildsLayerByLayer)
{
    auto draw = [](VGraphic &g) {
        // The last argument is the layer: the first and last lines are in layer 2, the middle one
        // in layer 1, and all are far apart.
        line(g, 0, 0, 1, 0, 2);
        line(g, 5, 5, 6, 5, 1);
        line(g, 9, 9, 10, 9, 2);
    };
    VGraphic n;
    draw(n);
    // In any-layer mode the separate lines keep drawing order.
    EXPECT_EQ(built(n, VCamOptions::LayersAny), "1,0>0,0:be 6,5>5,5:be 10,9>9,9:be");
    VGraphic l;
    draw(l);
    // One by one, both layer-2 lines come before the layer-1 line listed between them.
    EXPECT_EQ(built(l, VCamOptions::LayersOneByOne), "1,0>0,0:be 10,9>9,9:be 6,5>5,5:be");
}

// Mode 'a' joins only within the layer of a contour's first element, so that the way pass
// can take the layers one by one.
TEST(ContourBuildingModes, AlphabeticModeJoinsWithinOneLayer)
{
    auto draw = [](VGraphic &g) {
        // The layer-2 middle line links the two layer-1 lines end to end.
        line(g, 0, 0, 1, 0, 1);
        line(g, 1, 0, 2, 0, 2);
        line(g, 2, 0, 3, 0, 1);
    };
    VGraphic n;
    draw(n);
    built(n, VCamOptions::LayersAny);
    // Across layers the three lines make one contour.
    EXPECT_EQ(n.contourCount, 1);
    VGraphic a;
    draw(a);
    built(a, VCamOptions::LayersByName);
    // By name, none of the three joins.
    EXPECT_EQ(a.contourCount, 3);
}

TEST(ContourBuildingTable, RecordsPointAtTheirRuns)
{
    VGraphic g;
    // A closed triangle of three elements, then an open chain of two lines.
    polygon(g, { { 0, 0 }, { 1, 0 }, { 1, 1 } });
    line(g, 5, 0, 6, 0);
    line(g, 6, 0, 7, 0);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sortByContours(VCamOptions::LayersAny));
    ASSERT_EQ(g.contourCount, 2);
    ASSERT_EQ(sorter.cont.size(), 2u);
    // first and last point at elements in the drawing as reordered by building. For the open
    // chain, element 3 is the line that now runs 7 > 6.
    EXPECT_EQ(sorter.cont[0].first, g.elements.at(0));
    EXPECT_EQ(sorter.cont[0].last, g.elements.at(2));
    EXPECT_EQ(sorter.cont[1].first, g.elements.at(3));
    EXPECT_EQ(sorter.cont[1].last, g.elements.at(4));
    // Freshly built records have outer 1 and done 0; bySize below checks the opposite after its
    // pass.
    for (const auto &record : sorter.cont) {
        EXPECT_EQ(record.outer, 1);
        EXPECT_EQ(record.done, 0);
    }
    // With true, chain adds each element's contour index after a slash.
    EXPECT_EQ(chain(g, true), "0,0>1,0:be/0 1,0>1,1:be/0 1,1>0,0:be/0 7,0>6,0:b/1 6,0>5,0:e/1");
    // Building leaves no element with the CONV flag.
    for (const VElement *e : g.elements)
        EXPECT_FALSE(e->hasAnyFlag(VElement::CONV));
}

TEST(ContourSortPasses, NoDrawingFails)
{
    // A sorter with no drawing fails every single pass, yet sort() returns true.
    VContourSort sorter;
    EXPECT_FALSE(sorter.sortByContours(VCamOptions::LayersAny));
    EXPECT_FALSE(sorter.sortByWay(VCamOptions::LayersAny));
    EXPECT_FALSE(sorter.sortBySize());
    EXPECT_FALSE(sorter.sortByLayers());
    EXPECT_FALSE(sorter.sortByDirection(VCamOptions::DirectionClockwise));
    EXPECT_TRUE(sorter.sort());
}

TEST(ContourSortPasses, SimulatedDrawingIsLeftAsItIs)
{
    VGraphic g;
    line(g, 10, 0, 0, 0);
    line(g, 0, 10, 10, 10);
    line(g, 10, 0, 10, 10);
    line(g, 0, 10, 0, 0);
    // These settings ask for automatic CAM with contour sorting, optimization and clockwise
    // direction.
    g.camMode = VCamOptions::CamAutomatic;
    g.sorting = VCamOptions::SortContour;
    g.optimization = true;
    g.direction = VCamOptions::DirectionClockwise;
    const QString before = chain(g);
    // While simulating, sort() and every pass return false and the chain stays unchanged.
    g.simulating = true;
    VContourSort sorter(&g);
    EXPECT_FALSE(sorter.sort());
    EXPECT_FALSE(sorter.sortByContours(VCamOptions::LayersAny));
    EXPECT_FALSE(sorter.sortByWay(VCamOptions::LayersAny));
    EXPECT_FALSE(sorter.sortBySize());
    EXPECT_FALSE(sorter.sortByLayers());
    EXPECT_FALSE(sorter.sortByDirection(VCamOptions::DirectionClockwise));
    EXPECT_EQ(chain(g), before);
    g.simulating = false;
    // Once simulating is cleared, the same sorter's sort() succeeds and reorders the elements.
    EXPECT_TRUE(sorter.sort());
    EXPECT_NE(chain(g), before);
}

// --- way and enclosure ordering ---

namespace {

QString byWay(VGraphic &g, char mode = VCamOptions::LayersAny)
{
    // Builds and then runs the way pass in the same layer mode.
    VContourSort sorter(&g);
    EXPECT_TRUE(sorter.sortByContours(mode));
    EXPECT_TRUE(sorter.sortByWay(mode));
    return chain(g);
}

QString bySize(VGraphic &g)
{
    // Builds with LayersAny and runs the size pass. It then checks that every record was marked
    // done with outer cleared.
    VContourSort sorter(&g);
    EXPECT_TRUE(sorter.sortByContours(VCamOptions::LayersAny));
    EXPECT_TRUE(sorter.sortBySize());
    for (const auto &record : sorter.cont) {
        EXPECT_EQ(record.done, 1);
        EXPECT_EQ(record.outer, 0);
    }
    return chain(g);
}

} // namespace

TEST(WayOrdering, NearestContourFirstEnteredAtTheNearestCorner)
{
    VGraphic g;
    // The square at (100,100) is listed first, yet the one at (10,10) comes out first, entered at
    // its corner (10,10).
    polygon(g, { { 100, 100 }, { 101, 100 }, { 101, 101 }, { 100, 101 } });
    polygon(g, { { 10, 10 }, { 11, 10 }, { 11, 11 }, { 10, 11 } });
    EXPECT_EQ(byWay(g),
              "10,10>11,10:be 11,10>11,11:be 11,11>10,11:be 10,11>10,10:be "
              "100,100>101,100:be 101,100>101,101:be 101,101>100,101:be 100,101>100,100:be");
}

TEST(WayOrdering, EnteredAtAnEndRunsBackwards)
{
    VGraphic g;
    polygon(g, { { 11, 10 }, { 11, 11 }, { 10, 11 }, { 10, 10 } });
    // After building the contour starts at (11,10); the end of its third element at
    // (10,10) comes before the start of the fourth.
    EXPECT_EQ(byWay(g), "10,10>10,11:be 10,11>11,11:be 11,11>11,10:be 11,10>10,10:be");
}

TEST(WayOrdering, OpenContourEnteredAtItsLastEndIsReversed)
{
    VGraphic g;
    // Building lists the chain from (20,0). The way pass enters at (1,0), its last end, so it
    // turns the chain back to run 1 > 10 > 20.
    line(g, 1, 0, 10, 0);
    line(g, 10, 0, 20, 0);
    EXPECT_EQ(byWay(g), "1,0>10,0:b 10,0>20,0:e");
}

TEST(WayOrdering, EqualDistancesGoToTheEarlierElementAndToTheStart)
{
    VGraphic g;
    circle(g, 9, 0, 1); // starts at (10,0)
    circle(g, -1, 10, 1); // starts at (0,10), as far
    // With both starts equally far, the circle listed first keeps its place.
    EXPECT_EQ(byWay(g), "10,0>10,0ccw:be 0,10>0,10ccw:be");
}

TEST(WayOrdering, LayerModeFinishesTheChosenLayerFirst)
{
    auto draw = [](VGraphic &g) {
        // Layer 1 holds the circles at x 2 and 100, layer 2 the one at x 10.
        circle(g, 2, 0, 1, false, 1);
        circle(g, 100, 0, 1, false, 1);
        circle(g, 10, 0, 1, false, 2);
    };
    VGraphic n;
    draw(n);
    EXPECT_EQ(byWay(n, VCamOptions::LayersAny), "3,0>3,0ccw:be 11,0>11,0ccw:be 101,0>101,0ccw:be");
    VGraphic l;
    draw(l);
    // Layer by layer, the far layer-1 circle comes before the nearer layer-2 circle.
    EXPECT_EQ(byWay(l, VCamOptions::LayersOneByOne),
              "3,0>3,0ccw:be 101,0>101,0ccw:be 11,0>11,0ccw:be");
}

TEST(WayOrdering, AlphabeticModeTakesLayersByName)
{
    VGraphic g;
    // B is added before A, so only name order puts A's circle at x 100 first.
    const int b = g.addLayer(QStringLiteral("B"));
    const int a = g.addLayer(QStringLiteral("A"));
    circle(g, 2, 0, 1, false, b);
    circle(g, 100, 0, 1, false, a);
    EXPECT_EQ(byWay(g, VCamOptions::LayersByName), "101,0>101,0ccw:be 3,0>3,0ccw:be");
}

// With the search starting at 32768 a drawing that far from the origin was emptied.
TEST(WayOrdering, DrawingFarFromTheOriginIsSorted)
{
    VGraphic g;
    // Both contours lie beyond 32768 in x and y; the counts check that no element is lost.
    polygon(g, { { 40001, 40000 }, { 40001, 40001 }, { 40000, 40001 }, { 40000, 40000 } });
    circle(g, 50000, 50000, 5);
    byWay(g);
    // Four sides plus the circle.
    EXPECT_EQ(g.elements.size(), 5);
    VGraphic s;
    polygon(s, { { 40001, 40000 }, { 40001, 40001 }, { 40000, 40001 }, { 40000, 40000 } });
    // A circle of radius 0.25 inside the square; its start (40000.75,40000.5) must lead after the
    // size pass.
    circle(s, 40000.5f, 40000.5f, 0.25f);
    EXPECT_EQ(bySize(s).section(' ', 0, 0), "40000.75,40000.5>40000.75,40000.5ccw:be");
    EXPECT_EQ(s.elements.size(), 5);
}

TEST(EnclosureOrdering, InnerContourFirstEvenWhenTheOuterIsNearer)
{
    VGraphic g;
    // The square's corner (-0.5,-0.5) is about 0.7 from the origin, while the enclosed circle
    // starts at (4,3), 5 away. The circle still comes first.
    polygon(g, { { -0.5f, -0.5f }, { 10, -0.5f }, { 10, 10 }, { -0.5f, 10 } });
    circle(g, 3, 3, 1);
    EXPECT_EQ(bySize(g),
              "4,3>4,3ccw:be -0.5,-0.5>10,-0.5:be 10,-0.5>10,10:be 10,10>-0.5,10:be "
              "-0.5,10>-0.5,-0.5:be");
}

TEST(EnclosureOrdering, EqualOrTouchingBoxesDoNotHoldBack)
{
    VGraphic g;
    // The circle has the same box as the first square, and the second square touches it along x =
    // 1. Neither counts as enclosed: both squares come first and the circle last.
    circle(g, 0.5f, 0.5f, 0.5f); // box 0..1 like the square
    polygon(g, { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
    polygon(g, { { 1, 0 }, { 2, 0 }, { 2, 1 }, { 1, 1 } }); // touches the first square
    EXPECT_EQ(bySize(g),
              "0,0>1,0:be 1,0>1,1:be 1,1>0,1:be 0,1>0,0:be 1,0>2,0:be 2,0>2,1:be "
              "2,1>1,1:be 1,1>1,0:be 1,0.5>1,0.5ccw:be");
}

// Enclosing is strict on all four sides: a circle touching one side of the square from
// inside does not hold it back, and the square, entered at (0,0), comes first.
TEST(EnclosureOrdering, InnerBoxTouchingOneSideDoesNotHoldBack)
{
    struct Case
    {
        float cx, cy;
        bool circleFirst;
    };
    // Circles of radius 1 centred at 1 or 9 in x or y touch a side of the 0..10 square. Only the
    // centred one lies strictly inside.
    const Case cases[]
        = { { 1, 5, false }, { 9, 5, false }, { 5, 1, false }, { 5, 9, false }, { 5, 5, true } };
    for (const Case &c : cases) {
        VGraphic g;
        polygon(g, { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } });
        circle(g, c.cx, c.cy, 1);
        bySize(g);
        ASSERT_EQ(g.elements.size(), 5);
        // Elements 0..3 are the square's sides unless the circle was moved first.
        EXPECT_EQ(g.elements.at(0)->type == VElement::CIRCLE, c.circleFirst) << c.cx << "," << c.cy;
    }
}

TEST(EnclosureOrdering, NestedSquaresFromTheInnermostOut)
{
    VGraphic g;
    // Three nested squares, listed outermost first.
    polygon(g, { { 0, 0 }, { 30, 0 }, { 30, 30 }, { 0, 30 } });
    polygon(g, { { 5, 5 }, { 25, 5 }, { 25, 25 }, { 5, 25 } });
    polygon(g, { { 10, 10 }, { 20, 10 }, { 20, 20 }, { 10, 20 } });
    bySize(g);
    ASSERT_EQ(g.elements.size(), 12);
    // Each square takes four elements. The x1 of each block's first element, 10, 5 and 0, shows
    // the innermost square first and the outer last.
    EXPECT_EQ(g.elements.at(0)->x1, 10);
    EXPECT_EQ(g.elements.at(4)->x1, 5);
    EXPECT_EQ(g.elements.at(8)->x1, 0);
}

// --- contour direction ---

namespace {

QString directed(VGraphic &g, char direction)
{
    // Builds with LayersAny, then turns contours to the given direction.
    VContourSort sorter(&g);
    EXPECT_TRUE(sorter.sortByContours(VCamOptions::LayersAny));
    EXPECT_TRUE(sorter.sortByDirection(direction));
    return chain(g);
}

} // namespace

struct DirectionCase
{
    // Shown by PrintTo and used as the instance name.
    const char *name;
    // Fills the empty drawing.
    void (*draw)(VGraphic &);
    // Direction passed to sortByDirection.
    char direction;
    // Chain expected after building and turning.
    const char *expected;
};

// Prints a failing parameter by its name.
void PrintTo(const DirectionCase &c, std::ostream *os)
{
    *os << c.name;
}

// Empty fixture for the direction cases.
class ContourDirection : public ::testing::TestWithParam<DirectionCase>
{
};

TEST_P(ContourDirection, TurnsWhatRunsTheOtherWay)
{
    // A fresh drawing per case.
    VGraphic g;
    GetParam().draw(g);
    EXPECT_EQ(directed(g, GetParam().direction), QString::fromLatin1(GetParam().expected));
}

namespace {

void ccwSquare(VGraphic &g)
{
    // Corners listed counter-clockwise.
    polygon(g, { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } });
}

void cwSquare(VGraphic &g)
{
    // The same corners listed clockwise.
    polygon(g, { { 0, 0 }, { 0, 1 }, { 1, 1 }, { 1, 0 } });
}

// Listed backwards, so that building leaves it as (0,0)>(1,1)>(2,0)>(3,0).
void zigzag(VGraphic &g)
{
    line(g, 3, 0, 2, 0);
    line(g, 2, 0, 1, 1);
    line(g, 1, 1, 0, 0);
}

// After building: (0,1)>(1,0)>(2,1.0005)>(3,0). The highest points (0,1) and (2,1.0005) are
// one height within 0.001: the left one decides, and there the contour leaves, so it runs
// counter-clockwise (deciding at the right one, where it arrives, would say clockwise).
void flatTop(VGraphic &g)
{
    line(g, 3, 0, 2, 1.0005f);
    line(g, 2, 1.0005f, 1, 0);
    line(g, 1, 0, 0, 1);
}

// Below y = -32768, where a top point search starting there would find no top at all.
void farCwSquare(VGraphic &g)
{
    polygon(g, { { -40000, -40000 }, { -40000, -39999 }, { -39999, -39999 }, { -39999, -40000 } });
}

void shortThenLong(VGraphic &g)
{
    // A line of length 4, then one of length 1. Building lists them 5 > 4 > 0, ending with the
    // longer line, so DirectionSide turns the contour to start there.
    line(g, 0, 0, 4, 0);
    line(g, 4, 0, 5, 0);
}

} // namespace

// Open chains of three elements are turned like closed ones, while the one- and two-element cases
// are left as built. DirectionSide keeps equal end lengths and a single element unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContourDirection,
    ::testing::Values(
        DirectionCase { "CcwSquareToClockwise", ccwSquare, VCamOptions::DirectionClockwise,
                        "0,0>0,1:be 0,1>1,1:be 1,1>1,0:be 1,0>0,0:be" },
        DirectionCase { "CcwSquareStaysCcw", ccwSquare, VCamOptions::DirectionCounterClockwise,
                        "0,0>1,0:be 1,0>1,1:be 1,1>0,1:be 0,1>0,0:be" },
        DirectionCase { "CwSquareStaysCw", cwSquare, VCamOptions::DirectionClockwise,
                        "0,0>0,1:be 0,1>1,1:be 1,1>1,0:be 1,0>0,0:be" },
        DirectionCase { "CwSquareToCcw", cwSquare, VCamOptions::DirectionCounterClockwise,
                        "0,0>1,0:be 1,0>1,1:be 1,1>0,1:be 0,1>0,0:be" },
        DirectionCase { "ZigzagCountsAsClockwise", zigzag, VCamOptions::DirectionCounterClockwise,
                        "3,0>2,0:b 2,0>1,1 1,1>0,0:e" },
        DirectionCase { "ZigzagKeptForClockwise", zigzag, VCamOptions::DirectionClockwise,
                        "0,0>1,1:b 1,1>2,0 2,0>3,0:e" },
        DirectionCase { "TopLeftDecides", flatTop, VCamOptions::DirectionClockwise,
                        "3,0>2,1.0005:b 2,1.0005>1,0 1,0>0,1:e" },
        DirectionCase { "TopLeftDecidesKept", flatTop, VCamOptions::DirectionCounterClockwise,
                        "0,1>1,0:b 1,0>2,1.0005 2,1.0005>3,0:e" },
        DirectionCase { "FarCwSquareStaysCw", farCwSquare, VCamOptions::DirectionClockwise,
                        "-40000,-40000>-40000,-39999:be -40000,-39999>-39999,-39999:be "
                        "-39999,-39999>-39999,-40000:be -39999,-40000>-40000,-40000:be" },
        DirectionCase { "CircleToClockwise", [](VGraphic &g) { circle(g, 0, 0, 1); },
                        VCamOptions::DirectionClockwise, "1,0>1,0cw:be" },
        DirectionCase { "CircleStaysCcw", [](VGraphic &g) { circle(g, 0, 0, 1); },
                        VCamOptions::DirectionCounterClockwise, "1,0>1,0ccw:be" },
        DirectionCase { "SingleLineNeverChanged", [](VGraphic &g) { line(g, 1, 0, 0, 0); },
                        VCamOptions::DirectionClockwise, "0,0>1,0:be" },
        DirectionCase { "TwoLinesNeverChanged",
                        [](VGraphic &g) {
                            // An open L of two lines stays as built, even when asked for
                            // counter-clockwise.
                            line(g, 0, 0, 1, 0);
                            line(g, 1, 0, 1, 1);
                        },
                        VCamOptions::DirectionCounterClockwise, "1,1>1,0:b 1,0>0,0:e" },
        DirectionCase { "LongerLastElementFirst", shortThenLong, VCamOptions::DirectionSide,
                        "0,0>4,0:b 4,0>5,0:e" },
        DirectionCase { "EqualLengthsStay",
                        [](VGraphic &g) {
                            // Both end lines have length 1, so the built order stays.
                            line(g, 0, 0, 1, 0);
                            line(g, 1, 0, 2, 0);
                        },
                        VCamOptions::DirectionSide, "2,0>1,0:b 1,0>0,0:e" },
        DirectionCase { "OneElementNeverTurnedBySize", [](VGraphic &g) { line(g, 0, 0, 3, 0); },
                        VCamOptions::DirectionSide, "3,0>0,0:be" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ContourDirectionArcs, TwoArcsOfACircleTakeTheSenseInPlace)
{
    VGraphic g;
    // Two half arcs of one circle close into a single contour.
    arc(g, 0, 0, 1, 0, 180, false);
    arc(g, 0, 0, 1, 180, 0, false);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sortByContours(VCamOptions::LayersAny));
    ASSERT_EQ(g.contourCount, 1);
    // The first arc's start angle is kept to show it is turned in place, not swapped with the
    // other arc.
    const float firstStart = g.elements.at(0)->a1;
    ASSERT_TRUE(sorter.sortByDirection(VCamOptions::DirectionClockwise));
    for (const VElement *e : g.elements)
        EXPECT_TRUE(e->hasAnyFlag(VElement::REVERSED));
    // Turned in place: the first arc is still the one that covered 0..180.
    EXPECT_EQ(g.elements.at(0)->a2, firstStart);
    // Asking for counter-clockwise clears REVERSED on both arcs again.
    ASSERT_TRUE(sorter.sortByDirection(VCamOptions::DirectionCounterClockwise));
    for (const VElement *e : g.elements)
        EXPECT_FALSE(e->hasAnyFlag(VElement::REVERSED));
}

TEST(ContourDirectionArcs, LineWithArcNeverChanged)
{
    VGraphic g;
    // A line and an arc make a two-element contour, which neither direction changes.
    line(g, -1, 0, 1, 0);
    arc(g, 0, 0, 1, 0, 180, false);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sortByContours(VCamOptions::LayersAny));
    const QString before = chain(g);
    ASSERT_TRUE(sorter.sortByDirection(VCamOptions::DirectionClockwise));
    EXPECT_EQ(chain(g), before);
    ASSERT_TRUE(sorter.sortByDirection(VCamOptions::DirectionCounterClockwise));
    EXPECT_EQ(chain(g), before);
}
