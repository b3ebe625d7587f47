/*
 * Checks the VGraphic add functions: the index each one returns, the layer and owner a new element
 * gets, when createdStep is stamped from nextUndoStep, how the parameters are stored and which
 * inputs are refused. addCases lists one lambda per add function together with the element type
 * and count it should produce, so one test can run each of them with and without stamping. Refused
 * input must return −1, leave the element list untouched and keep outOfMemoryFlag clear.
 */
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vlayer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

TEST(VGraphicCreate, FirstElementOfAnEmptyDocumentMakesLayerDefault)
{
    VGraphic g;
    // The first add into a document without layers creates layer 1, named default, and puts the
    // element on it.
    EXPECT_EQ(g.addPoint(0, 0, 0, false), 0);
    ASSERT_EQ(g.layers.size(), 1);
    EXPECT_EQ(g.layers.first()->name, "default");
    EXPECT_EQ(g.layers.first()->number, 1);
    EXPECT_EQ(g.elements.first()->layer, 1);
    EXPECT_EQ(g.elements.first()->graphic, &g);
    EXPECT_EQ(g.elements.first()->createdStep, 0);
}

namespace {

using AddFunction = std::function<int(VGraphic &, int layer, bool stamp)>;

// Pairs an add call with the element type it must create; rectangles add their four sides in one
// call.
struct AddCase
{
    const char *name;
    AddFunction add;
    int type;
    int count; // elements one call makes
};

const AddCase addCases[] = {
    { "point", [](VGraphic &g, int l, bool s) { return g.addPoint(1, 2, l, s); }, VElement::POINT,
      1 },
    { "line", [](VGraphic &g, int l, bool s) { return g.addLine(0, 0, 3, 4, l, s); },
      VElement::LINE, 1 },
    { "arc", [](VGraphic &g, int l, bool s) { return g.addArc(0, 0, 5, 0, 90, false, l, s); },
      VElement::ARC, 1 },
    { "arc through three points",
      [](VGraphic &g, int l, bool s) { return g.addArcPPP(1, 0, 0, 1, -1, 0, l, s); },
      VElement::ARC, 1 },
    { "circle", [](VGraphic &g, int l, bool s) { return g.addCircle(0, 0, 5, 0, 0, false, l, s); },
      VElement::CIRCLE, 1 },
    { "bulge arc", [](VGraphic &g, int l, bool s) { return g.addArcBulge(0, 0, 2, 0, 1, l, s); },
      VElement::ARC, 1 },
    { "rectangle", [](VGraphic &g, int l, bool s) { return g.addRectLines(0, 0, 10, 5, l, s); },
      VElement::LINE, 4 },
    { "text",
      [](VGraphic &g, int l, bool s) {
          return g.addText(1, 1, 0, QStringLiteral("Ab"), VElement::TEXTSTRAIGHT, 10, 0, 0, 2, 6,
                           14, l, s);
      },
      VElement::TEXT, 1 },
    { "copy of an element",
      [](VGraphic &g, int l, bool s) {
          // The source belongs to no graphic; the element stored in g takes its layer l from the
          // source.
          VElement source;
          source.setLine(0, 0, 1, 1, quint8(l));
          return g.addElement(&source, s);
      },
      VElement::LINE, 1 },
};

} // namespace

TEST(VGraphicCreate, EveryAddReturnsTheNewIndexOnTheLayerAndStampsOnRequest)
{
    for (const AddCase &c : addCases) {
        for (bool stamp : { false, true }) {
            VGraphic g;
            // The element goes on layer 2, and the point added before it makes the expected index
            // 1.
            const int layer = g.addLayer(QStringLiteral("one"));
            g.addLayer(QStringLiteral("two"));
            g.addPoint(9, 9, layer, false);
            // Stamping copies this value into createdStep, so stamped elements must carry 7 and
            // unstamped ones 0.
            g.nextUndoStep = 7;
            QSignalSpy changed(&g, &VGraphic::graphicChanged);

            EXPECT_EQ(c.add(g, 2, stamp), 1) << c.name;
            ASSERT_EQ(g.elements.size(), 1 + c.count) << c.name;
            EXPECT_GE(changed.count(), 1) << c.name;
            for (int i = 1; i <= c.count; ++i) {
                const VElement *e = g.elements.at(i);
                EXPECT_EQ(e->type, c.type) << c.name;
                EXPECT_EQ(e->layer, 2) << c.name;
                EXPECT_EQ(e->graphic, &g) << c.name;
                // Every new element starts visible and active, with deletedStep 0.
                EXPECT_TRUE(e->hasFlags(VElement::VISIBLE | VElement::ACTIVE)) << c.name;
                EXPECT_EQ(e->createdStep, stamp ? 7 : 0) << c.name;
                EXPECT_EQ(e->deletedStep, 0) << c.name;
            }
        }
    }
}

TEST(VGraphicCreate, LayerZeroMeansTheCurrentLayer)
{
    VGraphic g;
    g.addLayer(QStringLiteral("a"));
    const int b = g.addLayer(QStringLiteral("b"));
    g.selectLayer(QStringLiteral("b"));
    g.addLine(0, 0, 1, 1, 0, false);
    EXPECT_EQ(g.elements.last()->layer, b);
    // addRapidPoint takes the layer as its last argument, and 0 means the current layer here as
    // well.
    g.addRapidPoint(5, 5, 0);
    EXPECT_EQ(g.elements.last()->layer, b);
    // Out of the byte range: the current layer too, never a truncated number.
    g.addPoint(0, 0, 257, false);
    EXPECT_EQ(g.elements.last()->layer, b);
}

TEST(VGraphicCreate, RectangleLinesJoinEndToEnd)
{
    VGraphic g;
    // The returned index is that of the first side; each side starts where the previous one ends,
    // closing back at (0, 0).
    EXPECT_EQ(g.addRectLines(0, 0, 10, 5, 0, false), 0);
    ASSERT_EQ(g.elements.size(), 4);
    const float expected[4][4]
        = { { 0, 0, 10, 0 }, { 10, 0, 10, 5 }, { 10, 5, 0, 5 }, { 0, 5, 0, 0 } };
    for (int i = 0; i < 4; ++i) {
        const VElement *e = g.elements.at(i);
        EXPECT_NEAR(e->x1, expected[i][0], 0.001) << "line " << i;
        EXPECT_NEAR(e->y1, expected[i][1], 0.001) << "line " << i;
        EXPECT_NEAR(e->x2, expected[i][2], 0.001) << "line " << i;
        EXPECT_NEAR(e->y2, expected[i][3], 0.001) << "line " << i;
    }
}

TEST(VGraphicCreate, BulgeAndTextFields)
{
    VGraphic g;
    // A bulge of 0 gives a straight line. A bulge of 1 between (0, 0) and (2, 0) gives a half
    // circle with centre x 1 and radius 1, not reversed.
    g.addArcBulge(0, 0, 2, 0, 0, 0, false);
    EXPECT_EQ(g.elements.last()->type, VElement::LINE);
    g.addArcBulge(0, 0, 2, 0, 1, 0, false);
    const VElement *arc = g.elements.last();
    EXPECT_EQ(arc->type, VElement::ARC);
    EXPECT_NEAR(arc->cx, 1.0, 0.001);
    EXPECT_NEAR(arc->cr, 1.0, 0.001);
    EXPECT_FALSE(arc->hasAnyFlag(VElement::REVERSED));

    g.addArc(0, 0, 5, 10, 20, true, 0, false);
    EXPECT_TRUE(g.elements.last()->hasFlags(VElement::REVERSED));

    // Only the layout and alignment bits of the flags are taken.
    g.addText(3, 4, 2, QStringLiteral("Hi"),
              VElement::TEXTARCCCW | VElement::TEXTCENTER | VElement::TAGGED, 12, 30, 50, 1.5, 5,
              16, 0, false);
    const VElement *text = g.elements.last();
    EXPECT_EQ(text->type, VElement::TEXT);
    EXPECT_EQ(text->flags,
              VElement::VISIBLE | VElement::ACTIVE | VElement::TEXTARCCCW | VElement::TEXTCENTER);
    EXPECT_EQ(text->text, "Hi");
    // The arguments fill the fields as follows: the position goes to x1 and y1, the ninth argument
    // 1.5 to x2, the sixth argument 12 to y2, 5 and 16 to cx and cy, 50 to cr, 30 to a1 and the
    // third argument 2 to a2.
    EXPECT_FLOAT_EQ(text->x1, 3);
    EXPECT_FLOAT_EQ(text->y1, 4);
    EXPECT_FLOAT_EQ(text->x2, 1.5f);
    EXPECT_FLOAT_EQ(text->y2, 12);
    EXPECT_FLOAT_EQ(text->cx, 5);
    EXPECT_FLOAT_EQ(text->cy, 16);
    EXPECT_FLOAT_EQ(text->cr, 50);
    EXPECT_FLOAT_EQ(text->a1, 30);
    EXPECT_FLOAT_EQ(text->a2, 2);
}

TEST(VGraphicCreate, CopiedElementKeepsLayerAndFlagsButNotOwnerOrSteps)
{
    VGraphic g;
    VGraphic other;
    other.addLayer(QStringLiteral("x"));
    // Layer 7 does not exist in g, yet the copy keeps that number.
    const int seven = 7;
    VElement source(&other);
    source.setCircle(1, 2, 3, 0, 0, true, quint8(seven));
    source.setFlags(VElement::TAGGED);
    source.createdStep = 4;
    source.deletedStep = 5;
    EXPECT_EQ(g.addElement(&source, false), 0);
    const VElement *copy = g.elements.first();
    EXPECT_EQ(copy->graphic, &g);
    EXPECT_EQ(copy->layer, seven);
    // The REVERSED flag from setCircle and the TAGGED flag both survive the copy.
    EXPECT_TRUE(copy->hasFlags(VElement::TAGGED | VElement::REVERSED));
    EXPECT_EQ(copy->createdStep, 0);
    EXPECT_EQ(copy->deletedStep, 0);
}

TEST(VGraphicCreate, NothingIsAddedForMissingOrRefusedInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    VElement inactive;
    inactive.setLine(0, 0, 1, 1, 1);
    inactive.clearFlags(VElement::ACTIVE);

    // Each case is refused for its own reason: no element or an inactive one; empty text; three
    // points on one line; NaN, infinite or float-overflowing coordinates; a negative, zero or
    // underflowing radius; a bulge between coinciding end points or ones within the tolerance.
    const std::pair<const char *, AddFunction> refused[] = {
        { "null element", [](VGraphic &g, int, bool s) { return g.addElement(nullptr, s); } },
        { "inactive element",
          [&inactive](VGraphic &g, int, bool s) { return g.addElement(&inactive, s); } },
        { "empty text",
          [](VGraphic &g, int l, bool s) {
              return g.addText(0, 0, 0, QString(), VElement::TEXTSTRAIGHT, 10, 0, 0, 2, 6, 14, l,
                               s);
          } },
        { "collinear arc points",
          [](VGraphic &g, int l, bool s) { return g.addArcPPP(0, 0, 1, 1, 2, 2, l, s); } },
        { "nan point", [nan](VGraphic &g, int l, bool s) { return g.addPoint(nan, 0, l, s); } },
        { "infinite line",
          [inf](VGraphic &g, int l, bool s) { return g.addLine(0, 0, inf, 0, l, s); } },
        { "beyond float",
          [](VGraphic &g, int l, bool s) { return g.addLine(0, 0, 1e300, 0, l, s); } },
        { "nan rectangle",
          [nan](VGraphic &g, int l, bool s) { return g.addRectLines(0, 0, 5, nan, l, s); } },
        { "negative radius",
          [](VGraphic &g, int l, bool s) { return g.addCircle(0, 0, -5, 0, 0, false, l, s); } },
        { "zero radius arc",
          [](VGraphic &g, int l, bool s) { return g.addArc(9000, 9000, 0, 0, 90, false, l, s); } },
        { "radius below the smallest float",
          [](VGraphic &g, int l, bool s) { return g.addCircle(0, 0, 1e-60, 0, 0, false, l, s); } },
        { "bulge between one point twice",
          [](VGraphic &g, int l, bool s) { return g.addArcBulge(25, 25, 25, 25, 1, l, s); } },
        { "bulge between points closer than the tolerance at 25 m",
          [](VGraphic &g, int l, bool s) {
              // At 25000 one float step is about 0.002, so the second x lies within a float step
              // of the first.
              return g.addArcBulge(25000, 25000, 25000.0005, 25000, -0.5, l, s);
          } },
    };
    for (const auto &[name, add] : refused) {
        VGraphic g;
        // One element already in place lets the test see that nothing was appended after it.
        g.addPoint(0, 0, 0, false);
        EXPECT_EQ(add(g, 0, true), -1) << name;
        EXPECT_EQ(g.elements.size(), 1) << name;
        EXPECT_FALSE(g.outOfMemoryFlag) << name;
    }
}

TEST(VGraphicCreate, RapidPointIsNeverStamped)
{
    VGraphic g;
    // addRapidPoint takes no stamp argument, and the element must keep createdStep 0 even though a
    // step is pending.
    g.nextUndoStep = 3;
    EXPECT_EQ(g.addRapidPoint(4, 5, 0), 0);
    const VElement *rapid = g.elements.first();
    EXPECT_EQ(rapid->type, VElement::RAPID);
    EXPECT_EQ(rapid->createdStep, 0);
    EXPECT_FLOAT_EQ(rapid->x1, 4);
    // A rapid point is a zero-length move: its end equals its start (4, 5).
    EXPECT_FLOAT_EQ(rapid->x2, 4);
    EXPECT_FLOAT_EQ(rapid->y2, 5);
    // Rapid moves are not counted as drawing elements.
    EXPECT_EQ(g.countElements(), 0);
}
