#include "sortdrawing.h"
#include "testsupport.h"

#include "files/vcontoursort.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace SortDrawing;

namespace {

void setOptions(VGraphic &g, char sorting, bool optimization, char direction)
{
    g.camMode = VCamOptions::CamAutomatic;
    g.sorting = sorting;
    g.optimization = optimization;
    g.direction = direction;
}

// A far square listed before a near, clockwise one, and a lone line: enough to see
// building, ordering and turning.
void drawing(VGraphic &g)
{
    polygon(g, { { 100, 100 }, { 101, 100 }, { 101, 101 }, { 100, 101 } });
    polygon(g, { { 10, 10 }, { 10, 11 }, { 11, 11 }, { 11, 10 } });
    line(g, 50, 0, 60, 0);
}

} // namespace

TEST(ContourSortDispatch, OtherCamModeLeavesTheListAlone)
{
    VGraphic g;
    drawing(g);
    setOptions(g, VCamOptions::SortContour, true, VCamOptions::DirectionClockwise);
    g.camMode = 'x';
    const QList<VElement *> before = g.elements;
    const QString chainBefore = chain(g);
    VContourSort sorter(&g);
    EXPECT_TRUE(sorter.sort());
    EXPECT_EQ(g.elements, before);
    EXPECT_EQ(chain(g), chainBefore);
}

TEST(ContourSortDispatch, NothingAsked)
{
    for (char sorting : { VCamOptions::SortAlpha }) {
        VGraphic g;
        drawing(g);
        setOptions(g, sorting, false, VCamOptions::DirectionNone);
        const QList<VElement *> before = g.elements;
        const QString chainBefore = chain(g);
        QSignalSpy changed(&g, &VGraphic::graphicChanged);
        VContourSort sorter(&g);
        EXPECT_TRUE(sorter.sort());
        EXPECT_EQ(g.elements, before);
        EXPECT_EQ(chain(g), chainBefore); // not even contour marks
        EXPECT_EQ(changed.count(), 0);
        EXPECT_TRUE(sorter.cont.empty());
    }
}

// "None" without the shortest way: the pieces of each contour joined, the contours in the
// order of their first elements in the list, each running the way that element was drawn.
TEST(ContourSortDispatch, NoneWithoutShortestWayJoinsContoursInTheirDrawnOrder)
{
    const struct
    {
        const char *name;
        float x, y;
    } places[] = { { "near the origin", 0, 0 }, { "25 m out", 25000, 20000 } };
    for (const auto &p : places) {
        SCOPED_TRACE(p.name);
        VGraphic g;
        // A far open chain listed first: its first line drawn from (x+50) to (x+60), the
        // second piece drawn against it.
        line(g, p.x + 50, p.y, p.x + 60, p.y);
        // A square whose sides are drawn in both senses and listed out of their order.
        line(g, p.x + 10, p.y + 10, p.x + 11, p.y + 10);
        line(g, p.x + 11, p.y + 11, p.x + 11, p.y + 10);
        line(g, p.x + 10, p.y + 11, p.x + 10, p.y + 10);
        line(g, p.x + 61, p.y + 5, p.x + 60, p.y);
        line(g, p.x + 11, p.y + 11, p.x + 10, p.y + 11);
        // A lone line keeps its sense.
        line(g, p.x + 5, p.y + 5, p.x + 1, p.y + 1);
        setOptions(g, VCamOptions::SortNone, false, VCamOptions::DirectionNone);
        VContourSort sorter(&g);
        ASSERT_TRUE(sorter.sort());
        const auto at = [&](float dx, float dy) {
            return number(p.x + dx) + ',' + number(p.y + dy);
        };
        const QString expected = at(50, 0) + ">" + at(60, 0) + ":b " + at(60, 0) + ">" + at(61, 5)
            + ":e " + at(10, 10) + ">" + at(11, 10) + ":be " + at(11, 10) + ">" + at(11, 11)
            + ":be " + at(11, 11) + ">" + at(10, 11) + ":be " + at(10, 11) + ">" + at(10, 10)
            + ":be " + at(5, 5) + ">" + at(1, 1) + ":be";
        EXPECT_EQ(chain(g), expected);
        EXPECT_EQ(g.contourCount, 3);
        ASSERT_EQ(sorter.cont.size(), 3u);
        EXPECT_EQ(sorter.cont[0].first, g.elements.at(0));
        EXPECT_EQ(sorter.cont[0].last, g.elements.at(1));
        EXPECT_EQ(sorter.cont[1].first, g.elements.at(2));
        EXPECT_EQ(sorter.cont[1].last, g.elements.at(5));
    }
}

// Direction "None" on a closed outline: its lines, drawn counter-clockwise, decide the sense,
// not the corner arc listed first, which a DXF file keeps counter-clockwise whatever it was.
// Either way the arc stays first and the outline is built alike.
TEST(ContourSortDispatch, DirectionNoneRunsAClosedContourAsItsLines)
{
    const struct
    {
        const char *name;
        float x, y;
    } places[] = { { "near the origin", 0, 0 }, { "25 m out", 25000, 20000 } };
    const struct
    {
        const char *name;
        bool clockwiseArc;
        bool lastLineAgainst;
    } cases[] = {
        { "clockwise arc", true, false },
        { "counter-clockwise arc", false, false },
        { "clockwise arc, one short line drawn against", true, true },
    };
    for (const auto &p : places) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(p.name) + ", " + c.name);
            VGraphic g;
            // A 30 x 20 rectangle whose lower left corner is rounded to R2, the arc first.
            if (c.clockwiseArc)
                arc(g, p.x + 2, p.y + 2, 2, 270, 180, true);
            else
                arc(g, p.x + 2, p.y + 2, 2, 180, 270, false);
            line(g, p.x + 2, p.y, p.x + 30, p.y);
            line(g, p.x + 30, p.y, p.x + 30, p.y + 20);
            line(g, p.x + 30, p.y + 20, p.x, p.y + 20);
            if (c.lastLineAgainst)
                line(g, p.x, p.y + 2, p.x, p.y + 20);
            else
                line(g, p.x, p.y + 20, p.x, p.y + 2);
            setOptions(g, VCamOptions::SortNone, false, VCamOptions::DirectionNone);
            VContourSort sorter(&g);
            ASSERT_TRUE(sorter.sort());
            const auto at = [&](float dx, float dy) {
                return number(p.x + dx) + ',' + number(p.y + dy);
            };
            const QString expected = at(0, 2) + ">" + at(2, 0) + "ccw:be " + at(2, 0) + ">"
                + at(30, 0) + ":be " + at(30, 0) + ">" + at(30, 20) + ":be " + at(30, 20) + ">"
                + at(0, 20) + ":be " + at(0, 20) + ">" + at(0, 2) + ":be";
            EXPECT_EQ(chain(g).toStdString(), expected.toStdString());
            ASSERT_EQ(sorter.cont.size(), 1u);
            EXPECT_EQ(sorter.cont[0].first, g.elements.first());
            EXPECT_EQ(sorter.cont[0].last, g.elements.last());
        }
    }
}

TEST(ContourSortDispatch, EnclosureWithoutOptimizationStillOrdersByWay)
{
    VGraphic g;
    polygon(g, { { -0.5f, -0.5f }, { 10, -0.5f }, { 10, 10 }, { -0.5f, 10 } });
    circle(g, 3, 3, 1);
    circle(g, 50, 50, 1);
    circle(g, 20, 0, 1);
    setOptions(g, VCamOptions::SortContour, false, VCamOptions::DirectionNone);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sort());
    EXPECT_EQ(chain(g),
              "4,3>4,3ccw:be -0.5,-0.5>10,-0.5:be 10,-0.5>10,10:be 10,10>-0.5,10:be "
              "-0.5,10>-0.5,-0.5:be 21,0>21,0ccw:be 51,50>51,50ccw:be");
}

TEST(ContourSortDispatch, LayerPassAloneRegroupsByNameAndClearsMarks)
{
    VGraphic g;
    const int b = g.addLayer(QStringLiteral("B"));
    const int a = g.addLayer(QStringLiteral("A"));
    line(g, 0, 0, 1, 0, b)->setFlags(VElement::CONTBEG);
    line(g, 5, 0, 6, 0, a);
    line(g, 9, 0, 8, 0, b)->setFlags(VElement::CONTEND);
    line(g, 7, 7, 8, 8, a);
    setOptions(g, VCamOptions::SortLayer, false, VCamOptions::DirectionNone);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sort());
    EXPECT_EQ(chain(g), "5,0>6,0 7,7>8,8 0,0>1,0 9,0>8,0");
}

// The table of the layer pass follows the copies, so that the direction pass finds its
// contours: building by layer, regrouping, turning.
TEST(ContourSortDispatch, LayerPassThenDirection)
{
    VGraphic g;
    const int b = g.addLayer(QStringLiteral("B"));
    const int a = g.addLayer(QStringLiteral("A"));
    polygon(g, { { 0, 0 }, { 1, 0 }, { 1, 1 }, { 0, 1 } }, b);
    polygon(g, { { 5, 0 }, { 6, 0 }, { 6, 1 }, { 5, 1 } }, a);
    setOptions(g, VCamOptions::SortLayer, false, VCamOptions::DirectionClockwise);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sort());
    EXPECT_EQ(chain(g), "5,0>5,1 5,1>6,1 6,1>6,0 6,0>5,0 0,0>0,1 0,1>1,1 1,1>1,0 1,0>0,0");
    ASSERT_EQ(sorter.cont.size(), 2u);
    EXPECT_EQ(sorter.cont[1].first, g.elements.at(0));
    EXPECT_EQ(sorter.cont[0].first, g.elements.at(4));
}

TEST(ContourSortDispatch, FullRunReportsOneChangeAndMovesProgress)
{
    TestShell shell;
    VGraphic g;
    drawing(g);
    setOptions(g, VCamOptions::SortContour, true, VCamOptions::DirectionClockwise);
    QSignalSpy changed(&g, &VGraphic::graphicChanged);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sort());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(g.emitGraphicChanged);
    EXPECT_EQ(shell.progressStarts, 3); // building, enclosure, direction
    EXPECT_EQ(shell.progressEnds, 3);
    EXPECT_GT(shell.progressCalls, 0);
    EXPECT_EQ(g.contourCount, 3);
    // Near square first, clockwise as it was drawn; then the line, entered at its nearer
    // end; the far square last, turned clockwise.
    EXPECT_EQ(chain(g).toStdString(),
              "10,10>10,11:be 10,11>11,11:be 11,11>11,10:be 11,10>10,10:be 50,0>60,0:be "
              "100,100>100,101:be 100,101>101,101:be 101,101>101,100:be 101,100>100,100:be");
    for (const VElement *e : g.elements)
        EXPECT_FALSE(e->hasAnyFlag(VElement::CONV));
}

TEST(ContourSortDispatch, InvisibleElementsDisappear)
{
    for (char sorting :
         { VCamOptions::SortNone, VCamOptions::SortLayer, VCamOptions::SortContour }) {
        VGraphic g;
        drawing(g);
        g.elements.at(4)->clearFlags(VElement::VISIBLE);
        setOptions(g, sorting, sorting != VCamOptions::SortLayer, VCamOptions::DirectionNone);
        VContourSort sorter(&g);
        ASSERT_TRUE(sorter.sort());
        EXPECT_EQ(g.elements.size(), 8) << sorting;
    }
}

// Elements whose layer number is not in the layer list are still machined, after the
// others, by every pass that regroups by layer.
TEST(ContourSortDispatch, ElementsOnLayersMissingFromTheListAreKept)
{
    for (bool optimization : { false, true }) {
        VGraphic g;
        const int b = g.addLayer(QStringLiteral("B"));
        line(g, 50, 0, 60, 0, 9);
        line(g, 0, 0, 1, 0, b);
        setOptions(g, optimization ? VCamOptions::SortAlpha : VCamOptions::SortLayer, optimization,
                   VCamOptions::DirectionNone);
        VContourSort sorter(&g);
        ASSERT_TRUE(sorter.sort());
        ASSERT_EQ(g.elements.size(), 2) << optimization;
        EXPECT_EQ(g.elements.at(0)->layer, b);
        EXPECT_EQ(g.elements.at(1)->layer, 9);
    }
}

TEST(ContourSortDispatch, LayerParametersFollowTheirLayers)
{
    VGraphic g;
    const int b = g.addLayer(QStringLiteral("B"));
    const int a = g.addLayer(QStringLiteral("A"));
    g.setLayerParameter(g.getLayerIndex(b), QChar('d'), QStringLiteral("-3"));
    g.setLayerParameter(g.getLayerIndex(a), QChar('d'), QStringLiteral("-1"));
    circle(g, 0, 0, 1, false, b);
    circle(g, 9, 0, 1, false, a);
    setOptions(g, VCamOptions::SortAlpha, true, VCamOptions::DirectionNone);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sort());
    EXPECT_EQ(g.getLayerParameter(g.getLayerIndex(b), 0), "-3");
    EXPECT_EQ(g.getLayerParameter(g.getLayerIndex(a), 0), "-1");
    EXPECT_EQ(g.getLayerAt(0)->name, "A");
}

TEST(ContourSortCenterLine, FromTheContourCentre)
{
    VGraphic g;
    polygon(g, { { 0, 0 }, { 4, 0 }, { 4, 4 }, { 0, 4 } });
    line(g, 10, 0, 20, 0);
    circle(g, 30, 0, 2);
    VContourSort sorter(&g);
    ASSERT_TRUE(sorter.sortByContours(VCamOptions::LayersAny));
    VElement approach;
    // First element: the average of all four starts.
    ASSERT_TRUE(sorter.getCenterLine(g.elements.at(0), &approach));
    EXPECT_EQ(approach.type, VElement::LINE);
    // On the contour's layer, so that the NC writer finds that layer's parameters (a depth
    // per layer) for the approach too.
    EXPECT_EQ(approach.layer, g.elements.at(0)->layer);
    EXPECT_NE(approach.layer, 0);
    EXPECT_EQ(approach.flags, VElement::VISIBLE | VElement::ACTIVE);
    EXPECT_FLOAT_EQ(approach.x1, 2);
    EXPECT_FLOAT_EQ(approach.y1, 2);
    EXPECT_FLOAT_EQ(approach.x2, 0);
    EXPECT_FLOAT_EQ(approach.y2, 0);
    // Second element: the starts from it to the last, (4,0), (4,4), (0,4).
    ASSERT_TRUE(sorter.getCenterLine(g.elements.at(1), &approach));
    EXPECT_FLOAT_EQ(approach.x1, 8.0f / 3);
    EXPECT_FLOAT_EQ(approach.y1, 8.0f / 3);
    EXPECT_FLOAT_EQ(approach.x2, 4);
    EXPECT_FLOAT_EQ(approach.y2, 0);
    // Open contour: none.
    EXPECT_FALSE(sorter.getCenterLine(g.elements.at(4), &approach));
    // Circle: centre to start, whatever its contour.
    g.elements.at(5)->contour = 99;
    ASSERT_TRUE(sorter.getCenterLine(g.elements.at(5), &approach));
    EXPECT_FLOAT_EQ(approach.x1, 30);
    EXPECT_FLOAT_EQ(approach.x2, 32);
    EXPECT_FALSE(sorter.getCenterLine(nullptr, &approach));
    EXPECT_FALSE(sorter.getCenterLine(g.elements.at(0), nullptr));
}
