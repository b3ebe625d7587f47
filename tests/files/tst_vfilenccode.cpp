#include "core/velement.h"
#include "core/vdrawing.h"
#include "files/vfilenc.h"
#include "nctestsupport.h"
#include "testelements.h"

#include <gtest/gtest.h>

#include <vector>

using namespace TestElements;

namespace {

// Orders that name themselves and show their element.
const QByteArray markers = "OrderLine\n  {L<X1Abs>,<Y1Abs>-<X2Abs>,<Y2Abs> }\n"
                           "OrderArcCW\n  {CW<A1>-<A2> }\n"
                           "OrderArcCCW\n  {CCW<A1>-<A2> }\n"
                           "OrderPoint\n  {P }\n"
                           "OrderContourStart\n  {CS }\n"
                           "OrderContourEnd\n  {CE }\n"
                           "OrderLayerStart\n  {LS }\n"
                           "OrderLayerEnd\n  {LE }\n";

class NcCodeTest : public NcWriterTest
{
protected:
    // The code of the elements one after the other, from a fresh program start.
    QByteArray code(std::initializer_list<VElement> elements)
    {
        nc->resetWriterState();
        QByteArray out;
        for (const VElement &e : elements)
            out += nc->getElementCode(&e);
        return out;
    }
};

TEST_F(NcCodeTest, GapsClosingLinesAndNewContours)
{
    generator(markers, "Tolerance = 0.01\n");
    graphic->decimals = QStringLiteral("4");
    const VElement first = line(0, 0, 10, 0);
    EXPECT_EQ(code({ first, line(10.005f, 0, 20, 0) }),
              "CE LE LS CS L0.0000,0.0000-10.0000,0.0000 L10.0000,0.0000-10.0050,0.0000 "
              "L10.0050,0.0000-20.0000,0.0000 ");
    EXPECT_EQ(code({ first, line(10.0005f, 0, 20, 0) }),
              "CE LE LS CS L0.0000,0.0000-10.0000,0.0000 L10.0005,0.0000-20.0000,0.0000 ");
    EXPECT_EQ(code({ first, line(10.05f, 0, 20, 0) }),
              "CE LE LS CS L0.0000,0.0000-10.0000,0.0000 CE CS L10.0500,0.0000-20.0000,0.0000 ");
    // A contour that ends just short of its start is closed before the next begins.
    graphic->decimals = QStringLiteral("3");
    EXPECT_EQ(code({ line(0, 0, 10, 0), line(10, 0, 5, 5), line(5, 5, 0, 0.005f),
                     line(50, 50, 60, 50) }),
              "CE LE LS CS L0.000,0.000-10.000,0.000 L10.000,0.000-5.000,5.000 "
              "L5.000,5.000-0.000,0.005 L0.000,0.005-0.000,0.000 CE CS "
              "L50.000,50.000-60.000,50.000 ");
    // One that ends on its first element, short of its start, has passed its start: closing
    // it would cut the first element again.
    EXPECT_EQ(code({ line(0, 0, 10, 0), line(10, 0, 5, 5), line(5, 5, 0.005f, 0),
                     line(50, 50, 60, 50) }),
              "CE LE LS CS L0.000,0.000-10.000,0.000 L10.000,0.000-5.000,5.000 "
              "L5.000,5.000-0.005,0.000 CE CS L50.000,50.000-60.000,50.000 ");
    // Only a gap between two elements is closed: a lone line or arc whose own ends lie
    // within the tolerance is cut once, not cut back along itself.
    EXPECT_EQ(code({ line(0, 0, 0.005f, 0), line(50, 50, 60, 50) }),
              "CE LE LS CS L0.000,0.000-0.005,0.000 CE CS L50.000,50.000-60.000,50.000 ");
    EXPECT_EQ(code({ arc(0, 0, 0.004f, 0, 90), line(50, 50, 60, 50) }),
              "CE LE LS CS CCW0.000-90.000 CE CS L50.000,50.000-60.000,50.000 ");
}

// The tolerance says which ends are one point, not which lines are cut: lines shorter than it
// in x and y are cut one after the other, near the origin and far out.
TEST_F(NcCodeTest, LinesShorterThanTheToleranceAreCut)
{
    generator(markers, "Tolerance = 0.1\n");
    graphic->decimals = QStringLiteral("3");
    const struct
    {
        const char *name;
        float x, y;
    } cases[] = { { "near the origin", 0, 0 }, { "25 m out", 25000, 20000 } };
    const auto number = [](float v) { return QByteArray::number(double(v), 'f', 3); };
    for (const auto &c : cases) {
        const VElement a = line(c.x, c.y, c.x + 0.05f, c.y + 0.04f);
        const VElement b = line(a.x2, a.y2, c.x + 0.09f, c.y);
        const auto order = [&](const VElement &e) {
            return "L" + number(e.x1) + "," + number(e.y1) + "-" + number(e.x2) + ","
                + number(e.y2) + " ";
        };
        EXPECT_EQ(code({ a, b }), "CE LE LS CS " + order(a) + order(b)) << c.name;
    }
}

TEST_F(NcCodeTest, NoPositionBeforeTheFirstMove)
{
    // Even a tolerance that reaches the "no position" mark starts a contour first.
    generator(markers, "Tolerance = 40000\n");
    EXPECT_EQ(code({ line(0, 0, 50000, 0) }), "CE LE LS CS L0,0-50000,0 ");
}

TEST_F(NcCodeTest, LayerChangesAndPoints)
{
    generator(markers);
    VElement a = line(0, 0, 1, 0);
    VElement b = line(1, 0, 2, 0);
    b.layer = 2;
    // Joined lines on two layers: each is cut as a contour of its own layer.
    EXPECT_EQ(code({ a, b }), "CE LE LS CS L0,0-1,0 CE LE LS CS L1,0-2,0 ");
    // A point between contours ends the contour before it.
    EXPECT_EQ(code({ a, point(5, 5), line(7, 7, 8, 8) }), "CE LE LS CS L0,0-1,0 CE P CS L7,7-8,8 ");
    // Without code for points, points write nothing and change nothing.
    generator("OrderLine\n  {L<X2Abs><Y2Abs> }\nOrderContourEnd\n  {CE }\nOrderPoint\n  {}\n");
    EXPECT_EQ(code({ a, point(5, 5), line(1, 0, 2, 0) }), "CE L10 L20 ");
    EXPECT_FALSE(nc->pointHasCode);
}

TEST_F(NcCodeTest, OffsetLinesFallBackToTheLineOrder)
{
    generator(markers + "OrderLineOffsetLeft\n  {G41 X<X2Abs>Y<Y2Abs> }\n");
    VElement left = line(0, 0, 1, 0);
    left.setFlags(VElement::TOOLOFFL);
    VElement right = line(1, 0, 2, 0);
    right.setFlags(VElement::TOOLOFFR);
    EXPECT_EQ(code({ left, right }), "CE LE LS CS G41 X1Y0 L1,0-2,0 ");
}

VElement onLayer(VElement e, int layer)
{
    e.layer = quint8(layer);
    return e;
}

struct SequenceCase
{
    const char *name;
    std::vector<VElement> elements;
    const char *expected;
};

// A path goes on only from the path cut just before it, on its own layer; the first contour
// is lifted into and its layer opened like any other; elements without a cut open nothing.
TEST_F(NcCodeTest, WhatAPathContinues)
{
    const SequenceCase cases[] = {
        { "a path after a point starts its own contour",
          { point(0, 0), line(0, 0, 10, 0), line(10, 0, 10, 10) },
          "LE LS P CS L0,0-10,0 L10,0-10,10 " },
        { "a point inside a contour ends it",
          { line(0, 0, 10, 0), point(10, 0), line(10, 0, 10, 10) },
          "CE LE LS CS L0,0-10,0 CE P CS L10,0-10,10 " },
        { "a layer change inside a path ends the contour",
          { line(0, 0, 10, 0), onLayer(line(10, 0, 10, 10), 2), onLayer(line(10, 10, 0, 0), 2) },
          "CE LE LS CS L0,0-10,0 CE LE LS CS L10,0-10,10 L10,10-0,0 " },
        { "and so does a change back",
          { line(0, 0, 1, 0), onLayer(arc(1, 1, 1, 270, 0), 2), line(2, 1, 3, 1) },
          "CE LE LS CS L0,0-1,0 CE LE LS CS CCW CE LE LS CS L2,1-3,1 " },
        { "a degenerate line opens no contour",
          { line(5, 5, 5, 5), line(0, 0, 1, 0) },
          "CE LE LS CS L0,0-1,0 " },
        { "nor does a degenerate arc",
          { arc(5, 5, 0.0004f, 0, 180), line(0, 0, 1, 0) },
          "CE LE LS CS L0,0-1,0 " },
        { "nor a circle without radius",
          { circle(5, 5, 0.0004f), line(0, 0, 1, 0) },
          "CE LE LS CS L0,0-1,0 " },
        { "a degenerate line inside a contour changes nothing",
          { line(0, 0, 1, 0), onLayer(line(1, 0, 1, 0), 2), line(1, 0, 2, 0) },
          "CE LE LS CS L0,0-1,0 L1,0-2,0 " },
    };
    generator(markers + "OrderArcCCW\n  {CCW }\n");
    for (const SequenceCase &c : cases) {
        nc->resetWriterState();
        QByteArray out;
        for (const VElement &e : c.elements)
            out += nc->getElementCode(&e);
        EXPECT_EQ(out, QByteArray(c.expected)) << c.name;
    }
}

struct ArcCase
{
    const char *name;
    const char *standards;
    VElement element;
    const char *orders; // extra span-specific orders
    const char *expected;
};

TEST_F(NcCodeTest, ArcOrdersAndPieces)
{
    const char *const spanOrders = "OrderArcCCW180_360\n  {BIG<A1>-<A2> }\n"
                                   "OrderArcCW0_180\n  {SMALLCW<A1>-<A2> }\n";
    const ArcCase cases[] = {
        { "ccw over 180, no limit", "", arc(0, 0, 5, 0, 270), spanOrders, "BIG0-270 " },
        { "ccw of 180 is small", "", arc(0, 0, 5, 0, 180), spanOrders, "CCW0-180 " },
        { "cw fallback", "", arc(0, 0, 5, 270, 0, true), spanOrders, "CW270-0 " },
        { "cw of 90", "", arc(0, 0, 5, 90, 0, true), spanOrders, "SMALLCW90-0 " },
        { "angle 90", "MaxArcAngle = 90\n", arc(0, 0, 5, 10, 280), "",
          "CCW10-100 CCW100-190 CCW190-280 " },
        { "angle 100", "MaxArcAngle = 100\n", arc(0, 0, 5, 10, 280), "",
          "CCW10-110 CCW110-210 CCW210-280 " },
        { "cw angle 90", "MaxArcAngle = 90\n", arc(0, 0, 5, 280, 10, true), "",
          "CW280-190 CW190-100 CW100-10 " },
        { "length 10 on radius 5", "MaxArcLength = 10\n", arc(0, 0, 5, 0, 270), "",
          "CCW0-115 CCW115-229 CCW229-270 " },
        { "stricter angle", "MaxArcLength = 10\nMaxArcAngle = 90\n", arc(0, 0, 5, 0, 270), "",
          "CCW0-90 CCW90-180 CCW180-270 " },
        { "circle in quarters", "MaxArcAngle = 90\n", circle(0, 0, 5, 0), "",
          "CCW0-90 CCW90-180 CCW180-270 CCW270-0 " },
        { "circle whole", "", circle(0, 0, 5, 0), spanOrders, "BIG0-0 " },
        { "circle the angle allows whole", "MaxArcAngle = 360\n", circle(0, 0, 5, 0), spanOrders,
          "BIG0-0 " },
        { "circle the length allows whole", "MaxArcLength = 40\n", circle(0, 0, 5, 90), spanOrders,
          "BIG90-90 " },
        { "arc the angle allows whole", "MaxArcAngle = 90\n", arc(0, 0, 5, 0, 90), "", "CCW0-90 " },
        // Pieces whose written ends are one point (whole millimetres here) are joined to the
        // next, not dropped; the last piece is left out when the pieces reached the end as
        // written.
        { "pieces of one written point joined", "MaxArcAngle = 5\n", arc(0, 0, 2, 0, 180), "",
          "CCW0-15 CCW15-45 CCW45-50 CCW50-80 CCW80-105 CCW105-135 CCW135-140 CCW140-170 " },
        { "across zero", "MaxArcAngle = 5\n", arc(0, 0, 50, 350, 10), "",
          "CCW350-355 CCW355-360 CCW360-365 CCW365-10 " },
        // An arc written from a point to the same point would be a full circle: a short one
        // is left out, pieces or not.
        { "short arc of one written point", "", arc(0, 0, 10, 315, 317), spanOrders, "" },
        { "short arc of one written point in pieces", "MaxArcAngle = 1\n",
          arc(0, 0, 10, 315, 317), spanOrders, "" },
        { "negative limit is none", "MaxArcAngle = -5\n", arc(0, 0, 5, 0, 270), "", "CCW0-270 " },
        { "tiny limit is none", "MaxArcLength = 0.0000001\n", arc(0, 0, 5, 0, 270), "",
          "CCW0-270 " },
        { "start equal end", "", arc(0, 0, 5, 10, 10), spanOrders, "" },
        // Ends on one point, but almost a full turn between them: cut as the arc it is, in two
        // halves, since one arc from a point to itself is a full circle.
        { "almost a full turn", "", arc(0, 0, 10, 0, 359.995f), spanOrders,
          "CCW0-180 CCW180-360 " },
        { "almost a full turn of radius 1", "", arc(0, 0, 1, 0, 359.95f), spanOrders,
          "CCW0-180 CCW180-360 " },
        { "almost a full turn in pieces", "MaxArcAngle = 180\n", arc(0, 0, 10, 0, 359.995f), "",
          "CCW0-180 CCW180-360 " },
    };
    for (const ArcCase &c : cases) {
        generator("OrderArcCW\n  {CW<A1>-<A2> }\nOrderArcCCW\n  {CCW<A1>-<A2> }\n"
                      + QByteArray(c.orders),
                  "MaxArcAngle = 0\nMaxArcLength = 0\n" + QByteArray(c.standards));
        EXPECT_EQ(code({ c.element }), QByteArray(c.expected)) << c.name;
        // The position is the arc's end; an arc without a cut leaves it.
        EXPECT_EQ(nc->lastX, *c.expected ? c.element.x2 : VFileNc::NoPositionX) << c.name;
    }
}

TEST_F(NcCodeTest, PiecesPerArcAreCapped)
{
    generator("OrderArcCCW\n  {A}\n", "MaxArcAngle = 0.002\n");
    const QByteArray out = code({ arc(0, 0, 5000, 0, 359) });
    EXPECT_GT(out.size(), 100);
    EXPECT_LE(out.size(), VFileNc::MaxArcPieces + 1);
}

TEST_F(NcCodeTest, ReadingTheGenerator)
{
    graphic->camOptionsSet = false;
    generator("OrderPoint\n  {}\nOrderArcCW\n  {cw}\nname={x}\n",
              "Factor = 2 // Tolerance = 1\n// Factor = 3\nStartNumber = $s\nSorting = l\n"
              "ContourStartInHeader = On\nLayerStartInHeader = 1\n");
    EXPECT_EQ(graphic->factor, QStringLiteral("3"));
    // The earlier key of the table takes the line, whatever the line says.
    EXPECT_EQ(graphic->tolerance, QStringLiteral("2 // Tolerance = 1"));
    EXPECT_EQ(graphic->getTolerance(), 0.001f);
    EXPECT_EQ(graphic->startNumber, QStringLiteral("$s"));
    EXPECT_EQ(graphic->sorting, 'l');
    EXPECT_FALSE(graphic->contourStartInHeader);
    EXPECT_TRUE(graphic->layerStartInHeader);
    EXPECT_FALSE(nc->pointHasCode);
    EXPECT_EQ(nc->standardOrders[VFileNc::OrderPoint], 17);
    EXPECT_EQ(nc->standardOrders[VFileNc::OrderArcCW0_180], 18);
    EXPECT_EQ(nc->standardOrders[VFileNc::OrderArcCW180_360], 18);
    EXPECT_EQ(nc->standardOrders[VFileNc::OrderArcCCW0_180], -1);
    EXPECT_EQ(nc->getOrderIndex("name={x}"), 19);
    EXPECT_EQ(nc->getOrderIndex("12"), 12);
    EXPECT_EQ(nc->getOrderIndex(""), 0);
    EXPECT_EQ(nc->getOrderIndex("X1Abs"), 2);
    // The CAM dialog's choices stay.
    graphic->camOptionsSet = true;
    generator("", "Sorting = a\n[Pointing]\nPointingAngle = 10\n");
    EXPECT_EQ(graphic->sorting, 'l');
    EXPECT_EQ(graphic->pointingAngle, 60.0f);
    graphic->camOptionsSet = false;
    generator("", "[Pointing]\nPointingAngle = 10\nPointing = 1\n");
    EXPECT_EQ(graphic->pointingAngle, 10.0f);
    EXPECT_TRUE(graphic->pointing);
}

TEST_F(NcCodeTest, TemplatesOverSeveralLinesAndCompiledTags)
{
    generator("Two\n  {<X1Abs>\n   <Y1Abs>< X1Abs><if:poschanged1></if><Two:3>}\n");
    const int two = nc->getOrderIndex("Two");
    ASSERT_EQ(two, 17);
    EXPECT_EQ(nc->orders.at(two).code, "<2>   <3>< X1Abs><if:poschanged1></if><17:3>");
}

TEST_F(NcCodeTest, ExtensionFromTheFileName)
{
    VFileNc a(QStringLiteral("/some.dir/part.nc.bak"), graphic.get());
    EXPECT_EQ(graphic->extension, QStringLiteral("NC.BAK"));
    VFileNc b(QStringLiteral("/some.dir/part"), graphic.get());
    EXPECT_EQ(graphic->extension, QString());
}

} // namespace
