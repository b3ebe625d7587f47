#include "core/velement.h"
#include "core/vdrawing.h"
#include "files/vfilenc.h"
#include "nctestsupport.h"
#include "testelements.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TestElements;

namespace {

class NcExpandTest : public NcWriterTest
{
};

struct ExpandCase
{
    const char *name;
    const char *body;
    const char *factor;
    const char *decimals;
    const char *expected;
};

// Templates expanded for a line from (1, 2) to (12.5, -0.0001) with centre (3, 4).
const ExpandCase expandCases[] = {
    { "coordinates, zero without a sign", "X<X1Abs> Y<Y1Abs> X<X2Abs> Y<Y2Abs>", "1", "3",
      "X1.000 Y2.000 X12.500 Y0.000" },
    { "negative zero of no decimals", "Y<Y2Abs>", "1", "0", "Y0" },
    { "a small negative value keeps its sign", "Y<Y2Abs>", "1", "4", "Y-0.0001" },
    { "factor and decimals", "G1  X<X2Abs>", "2.0", "0", "G1 X25" },
    { "blank runs become one blank", "A   B", "1", "3", "A B" },
    { "a tag of blanks writes them", "A<   >B<  >C", "1", "3", "A   B  C" },
    { "the empty tag is a line break", "A<>B", "1", "3", "A\nB" },
    { "unknown tags write nothing", "A<Nothing></if></mod:3><OrderNone>B", "1", "3", "AB" },
    { "a reference to no parameter stays", "$z$", "1", "3", "$z$" },
    { "line breaks of the file are dropped", "A<NewLine>B", "1", "3", "A\nB" },
    { "centre, relative", "I<IAbs> J<JAbs> I<IRel> J<JRel>", "1", "1", "I3.0 J4.0 I2.0 J2.0" },
    { "angles are not scaled", "<A1> <A2> <A>", "10", "0", "0 0 0" },
    { "decimals are clamped", "<X2Abs>", "1", "40", "12.500000000" },
    { "digit tags are table numbers", "<4>|<004>|<99999999999>", "1", "1", "12.5|12.5|" },
    { "hexadecimal factor is no number", "<X2Abs>", "0x10", "0", "12" },
    { "infinite factor is no number", "<X2Abs>", "inf", "0", "12" },
    { "huge factor is no number", "<X2Abs>", "1e999", "0", "12" },
    { "a tag without its end ends the code", "A<X2Abs", "1", "0", "A12" },
};

TEST_F(NcExpandTest, BuiltInTagsAndLiterals)
{
    for (const ExpandCase &c : expandCases) {
        graphic->factor = QString::fromLatin1(c.factor);
        graphic->decimals = QString::fromLatin1(c.decimals);
        VElement e = line(1, 2, 12.5f, -0.0001f);
        e.cx = 3;
        e.cy = 4;
        EXPECT_EQ(expand(c.body, &e), QByteArray(c.expected)) << c.name;
    }
}

TEST_F(NcExpandTest, CoordinateTagsMoveTheLastPosition)
{
    graphic->decimals = QStringLiteral("3");
    const VElement a = line(0, 0, 10, 5);
    EXPECT_EQ(expand("X<X2Abs> Y<Y2Abs><NewLine>", &a), "X10.000 Y5.000\n");
    EXPECT_EQ(nc->lastX, 10.0f);
    EXPECT_EQ(nc->lastY, 5.0f);
    // Each relative tag measures from the position the tag before it left.
    const VElement b = line(12, 6, 20, 4);
    EXPECT_EQ(expand("<X1Rel> <Y1Rel> <X2Rel> <Y2Rel>", &b), "2.000 1.000 8.000 -2.000");
    EXPECT_EQ(nc->lastX, 20.0f);
    // At drawing scale the float grid shows through, but no other rounding.
    const VElement far = line(25000.125f, -17000.5f, 30000.002f, 5000);
    EXPECT_EQ(expand("<X1Abs> <Y1Abs> <X2Abs>", &far), "25000.125 -17000.500 30000.002");
}

TEST_F(NcExpandTest, AngleTagsOfArcs)
{
    graphic->decimals = QStringLiteral("1");
    const VElement ccw = arc(0, 0, 5, 30, 300);
    const VElement cw = arc(0, 0, 5, 300, 30, true);
    const VElement full = circle(0, 0, 5, 0, true);
    EXPECT_EQ(expand("<A1> <A2> <A>", &ccw), "30.0 300.0 270.0");
    EXPECT_EQ(expand("<A>", &cw), "-270.0");
    EXPECT_EQ(expand("<A>", &full), "-360.0");
}

TEST_F(NcExpandTest, NumberingFollowsStartAndStep)
{
    graphic->startNumber = QStringLiteral("10");
    graphic->numberStep = QStringLiteral("5");
    nc->resetWriterState();
    EXPECT_EQ(expand("N<Number>", nullptr), "N10");
    EXPECT_EQ(expand("N<Number>", nullptr), "N15");
    EXPECT_EQ(expand("N<Number> N<Number>", nullptr), "N20 N25");
    // Numbers and steps may be parameters.
    graphic->setParameter(QLatin1Char('s'), QStringLiteral("100"));
    graphic->startNumber = QStringLiteral("$s");
    nc->resetWriterState();
    EXPECT_EQ(expand("N<Number>", nullptr), "N100");
}

TEST_F(NcExpandTest, ParametersAndLayerParameters)
{
    const int layer = graphic->addLayer(QStringLiteral("cut"));
    graphic->setParameter(QLatin1Char('f'), QStringLiteral("600"));
    graphic->setLayerParameter(graphic->getLayerIndex(layer), QLatin1Char('d'),
                               QStringLiteral("-1.5"));
    graphic->setLayerParameter(graphic->getLayerIndex(layer), QLatin1Char('f'),
                               QStringLiteral("9"));
    VElement e = line(0, 0, 1, 1);
    e.layer = quint8(layer);
    // A drawing parameter wins over a layer parameter of the same letter; values are not
    // expanded again.
    EXPECT_EQ(expand("F$f Z$d $x", &e), "F600 Z-1.5 $x");
    graphic->parameter[0] = QStringLiteral("<X2Abs>$d");
    EXPECT_EQ(expand("$f", &e), "<X2Abs>$d");
    // Layer 0 is no layer of the drawing, and without an element there is no layer: a layer's
    // parameter has no value there, and the expansion fails naming it and its order rather
    // than write the reference into the program.
    VElement noLayer = line(0, 0, 1, 1);
    noLayer.layer = 0;
    for (const VElement *element : { &noLayer, static_cast<VElement *>(nullptr) }) {
        nc->clearError();
        EXPECT_EQ(expand("G1 Z$d", element), "G1 Z");
        EXPECT_EQ(nc->error(), VFileNc::TextParameterWithoutValue);
        EXPECT_TRUE(nc->errorString().endsWith(QLatin1String("$d in T")))
            << qPrintable(nc->errorString());
    }
    // A letter that names no parameter at all is text of the program (some controls take
    // commands that begin with '$').
    nc->clearError();
    EXPECT_EQ(expand("$H $x", nullptr), "$H $x");
    EXPECT_FALSE(nc->hasError());
}

TEST_F(NcExpandTest, ModalBlocksWriteOnlyChanges)
{
    EXPECT_EQ(expand("<mod:1>G01</mod:1>", nullptr), "G01");
    EXPECT_EQ(expand("<mod:1>G01</mod:1>", nullptr), "");
    EXPECT_EQ(expand("<mod:2>G01</mod:2><mod:1>G01</mod:1>", nullptr), "G01");
    EXPECT_EQ(expand("<delmod:1><mod:1>G01</mod:1>", nullptr), "G01");
    // Out of range: the tags go, the text is written every time.
    EXPECT_EQ(expand("<mod:300>G01</mod:300>", nullptr), "G01");
    EXPECT_EQ(expand("<mod:300>G01</mod:300>", nullptr), "G01");
    // The block's expansion counts, not its text; a missing end tag takes the rest.
    graphic->decimals = QStringLiteral("0");
    const VElement a = line(0, 0, 1, 0);
    const VElement b = line(1, 0, 2, 0);
    EXPECT_EQ(expand("<mod:5>X<X2Abs></mod:5>", &a), "X1");
    EXPECT_EQ(expand("<mod:5>X<X2Abs></mod:5>", &a), "");
    EXPECT_EQ(expand("<mod,5>X<X2Abs>", &b), "X2");
    // <mod> is block 0.
    EXPECT_EQ(expand("<mod>M</mod:0>", nullptr), "M");
    EXPECT_EQ(expand("<mod:0>M</mod:0>", nullptr), "");
}

struct ConditionCase
{
    const char *name;
    const char *value; // of parameter a; null: no parameter a
    const char *body;
    const char *expected;
};

const ConditionCase conditionCases[] = {
    { "equal holds", "1", "<if:$a=1>A</if>B", "AB" },
    { "text, not number", "1.0", "<if:$a=1>A</if>B", "B" },
    { "equal fails", "2", "<if:$a=1>A</if>B", "B" },
    { "no parameter keeps", nullptr, "<if:$a=1>A</if>B", "AB" },
    { "unequal fails", "1", "<if:$a!=1>A</if>B", "B" },
    { "unequal holds", "2", "<if:$a!=1>A</if>B", "AB" },
    { "unknown condition keeps", "1", "<if:whatever>A</if>B", "AB" },
    { "unclosed skip ends the code", "2", "A<if:$a=1>B", "A" },
    // A failed outer condition skips its whole block, nested conditions included.
    { "nested, outer fails", "2", "<if:$a=1>A<if:$a!=3>B</if>C</if>D", "D" },
    { "nested, inner fails", "1", "<if:$a=1>A<if:$a=3>B</if>C</if>D", "ACD" },
    { "nested, both hold", "1", "<if:$a=1>A<if:$a!=3>B</if>C</if>D", "ABCD" },
};

TEST_F(NcExpandTest, Conditions)
{
    for (const ConditionCase &c : conditionCases) {
        graphic->clearParameters();
        if (c.value)
            graphic->setParameter(QLatin1Char('a'), QString::fromLatin1(c.value));
        EXPECT_EQ(expand(c.body, nullptr), QByteArray(c.expected)) << c.name;
    }
}

TEST_F(NcExpandTest, PositionConditions)
{
    graphic->decimals = QStringLiteral("0");
    nc->lastX = 5.0005f;
    nc->lastY = 6;
    const VElement here = line(5, 6, 9, 9);
    const VElement there = line(7, 6, 5, 6);
    EXPECT_EQ(expand("<if:poschanged1>G0 X<X1Abs></if>.", &here), ".");
    EXPECT_EQ(expand("<if:poschanged1>G0 X<X1Abs></if>.", &there), "G0 X7.");
    EXPECT_EQ(nc->lastX, 7.0f);
    nc->lastX = 5;
    EXPECT_EQ(expand("<if:poschanged2>E</if>.", &there), ".");
    // Without an element there is no position to go to.
    EXPECT_EQ(expand("<if:poschanged1>G0 X<X1Abs></if>.", nullptr), ".");
}

TEST_F(NcExpandTest, OrdersCallOrders)
{
    graphic->decimals = QStringLiteral("0");
    const VElement e = line(0, 0, 3, 4);
    const QByteArray others = "Up\n  {Z5}\nMove\n  {X<X2Abs><Up>}\n";
    EXPECT_EQ(expand("<Move>;<Up>", &e, others), "X3Z5;Z5");
    // A later definition of a name wins, also over a built-in tag.
    EXPECT_EQ(expand("<Up>", &e, others + "Up\n  {Z9}\nX2Abs\n  {own}\n"), "Z9");
    EXPECT_EQ(expand("<X2Abs>", &e, "X2Abs\n  {own}\n"), "own");
    EXPECT_EQ(nc->writeOrder(-1, &e), "");
    EXPECT_EQ(nc->writeOrder(int(nc->orders.size()), &e), "");
    EXPECT_EQ(nc->writeOrderByName("Nothing", &e), "");
}

TEST_F(NcExpandTest, SelfExpandingOrdersStopWithAnError)
{
    const char *const generators[] = {
        "Loop\n  {x<Loop>}\n",
        "Loop\n  {<B>}\nB\n  {<Loop>}\n",
        "Loop\n  {<mod:1><Loop></mod:1>}\n",
        // No cycle, but text that would double 64 times.
        "A0\n  {xx}\n"
        "A1\n  {<A0><A0>}\n"
        "A2\n  {<A1><A1>}\n"
        "A3\n  {<A2><A2>}\n"
        "A4\n  {<A3><A3>}\n"
        "A5\n  {<A4><A4>}\n"
        "A6\n  {<A5><A5>}\n"
        "A7\n  {<A6><A6>}\n"
        "A8\n  {<A7><A7><A7><A7><A7><A7><A7><A7><A7><A7><A7><A7><A7><A7><A7><A7>}\n"
        "A9\n  {<A8><A8><A8><A8><A8><A8><A8><A8><A8><A8><A8><A8><A8><A8><A8><A8>}\n"
        "A10\n  {<A9><A9><A9><A9><A9><A9><A9><A9><A9><A9><A9><A9><A9><A9><A9><A9>}\n"
        "Loop\n  {<A10><A10><A10><A10><A10><A10><A10><A10><A10><A10><A10><A10>}\n",
    };
    for (const char *text : generators) {
        nc->clearError();
        nc->readFormat(QByteArray("[Code]\n") + text);
        const QByteArray out = nc->writeOrderByName("Loop", nullptr);
        EXPECT_EQ(nc->error(), VFileNc::TextRunawayOrders) << text;
        EXPECT_LE(out.size(), 2 * VFileNc::MaxExpansionOutput);
    }
}

TEST_F(NcExpandTest, NoNumberThatIsNotFiniteIsWritten)
{
    // Elements are finite by their setters; one that is not anyway stops the program.
    VElement e = line(0, 0, 1, 1);
    e.x2 = std::numeric_limits<float>::quiet_NaN();
    const QByteArray out = expand("X<X2Abs> Y<Y2Abs>", &e);
    EXPECT_EQ(nc->error(), VFileNc::TextNotFinite);
    EXPECT_FALSE(out.contains("nan"));
    nc->clearError();
    e.x2 = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(expand("<X2Rel>", &e).contains("inf"));
    EXPECT_EQ(nc->error(), VFileNc::TextNotFinite);
}

struct WordCase
{
    const char *name;
    const char *body;
    const char *others;
    bool withElement;
    const char *concerns; // what the reason names; empty when the expansion succeeds
};

// An address letter is never written without its number: an empty value stops the program
// and the reason names the letter, what gave no value and the order.
TEST_F(NcExpandTest, AWordIsNeverWrittenWithoutItsValue)
{
    const WordCase cases[] = {
        { "empty parameter", "G1 X1 F$f", "", true, "F$f in T" },
        { "blank layer parameter", "G1 Z$d F200", "", true, "Z$d in T" },
        { "in a called order", "<Down>", "Down\n  {G1 Z$d}\n", true, "Z$d in Down" },
        { "in a modal block", "G1<mod:1> F$f</mod:1>", "", true, "F$f in T" },
        { "coordinate without an element", "G0 X<X1Abs>", "", false, "X<X1Abs> in T" },
        { "a value after a blank is no word", "($f)", "", true, "" },
        { "a set value", "Z$z", "", true, "" },
    };
    const int layer = graphic->addLayer(QStringLiteral("cut"));
    graphic->setParameter(QLatin1Char('f'), QString());
    graphic->setParameter(QLatin1Char('z'), QStringLiteral("-1"));
    graphic->setLayerParameter(graphic->getLayerIndex(layer), QLatin1Char('d'),
                               QStringLiteral("  "));
    VElement e = line(0, 0, 1, 1);
    e.layer = quint8(layer);
    for (const WordCase &c : cases) {
        nc->clearError();
        const QByteArray out = expand(c.body, c.withElement ? &e : nullptr, c.others);
        if (!*c.concerns) {
            EXPECT_FALSE(nc->hasError()) << c.name << ": " << qPrintable(nc->errorString());
            continue;
        }
        EXPECT_EQ(nc->error(), VFileNc::TextWordWithoutValue) << c.name;
        EXPECT_TRUE(nc->errorString().endsWith(QLatin1String(c.concerns)))
            << c.name << ": " << qPrintable(nc->errorString());
    }
}

} // namespace
