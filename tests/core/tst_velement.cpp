/*
 * Unit tests for the VElement record: construction and reset, the two copy methods, the type-group
 * predicates, each shape setter with its refusal of bad input, tolerance-based comparison,
 * splitting a text into lines and copying them into 8-bit buffers, and the readable description.
 * Most tests start from busyElement(), a record with every field set. A setter that must refuse
 * its input is checked by comparing the result field by field against a fresh busyElement() with
 * expectSameRecord. All elements that need a drawing share the single VGraphic returned by
 * fakeGraphic().
 */
#include "core/velement.h"
#include "core/vgraphic.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Fed to setters to check that they refuse non-finite input.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// The flags every accepting setter leaves, whatever flags the record had before; arc setters add
// REVERSED and setText adds its own text flags on top.
constexpr quint32 kLive = VElement::VISIBLE | VElement::ACTIVE;

// A drawing for elements to belong to; setting a text asks it for the text's layout. Kept
// for the whole run: widgets must not outlive the application object.
VGraphic *fakeGraphic()
{
    // Created on the first call and returned unchanged afterwards, so tests can compare graphic
    // pointers against this one address.
    static VGraphic *const graphic = new VGraphic;
    return graphic;
}

// Field-by-field equality, exact; the record has no operator== of its own.
void expectSameRecord(const VElement &a, const VElement &b, const char *what)
{
    // EXPECT_EQ is exact, and a NaN in any float field never equals itself, so a record that took
    // a NaN fails here.
    EXPECT_EQ(a.flags, b.flags) << what;
    EXPECT_EQ(a.type, b.type) << what;
    EXPECT_EQ(a.graphic, b.graphic) << what;
    EXPECT_EQ(a.left, b.left) << what;
    EXPECT_EQ(a.top, b.top) << what;
    EXPECT_EQ(a.right, b.right) << what;
    EXPECT_EQ(a.bottom, b.bottom) << what;
    EXPECT_EQ(a.layer, b.layer) << what;
    EXPECT_EQ(a.contour, b.contour) << what;
    EXPECT_EQ(a.deletedStep, b.deletedStep) << what;
    EXPECT_EQ(a.createdStep, b.createdStep) << what;
    // Index order for the failure message: 0 x1, 1 y1, 2 x2, 3 y2, 4 cx, 5 cy, 6 cr, 7 a1, 8 a2.
    const float fa[] = { a.x1, a.y1, a.x2, a.y2, a.cx, a.cy, a.cr, a.a1, a.a2 };
    const float fb[] = { b.x1, b.y1, b.x2, b.y2, b.cx, b.cy, b.cr, b.a1, b.a2 };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(fa[i], fb[i]) << what << ", float " << i;
    EXPECT_EQ(a.text, b.text) << what;
}

// An element with every field set, as a document would hold it.
VElement busyElement()
{
    VElement e(fakeGraphic(), VElement::TAGGED | VElement::DELETED);
    // setArc replaces the flags with the live set, so the constructor's TAGGED and DELETED are
    // lost and are added again below. The arc has centre (1, 2), radius 3, runs from 10 to 80
    // degrees and sits on layer 4.
    e.setArc(1, 2, 3, 10, 80, false, 4);
    e.flags |= VElement::TAGGED | VElement::DELETED;
    // The bookkeeping fields and the text are set after the setter, so tests can check that later
    // setters leave them alone.
    e.contour = 17;
    e.deletedStep = 5;
    e.createdStep = 3;
    e.text = "kept";
    return e;
}

TEST(VElement, ConstructionAndReset)
{
    // A default record has no type, no flags, no drawing and an empty text.
    const VElement plain;
    EXPECT_EQ(plain.type, VElement::NOTYPE);
    EXPECT_EQ(plain.flags, 0u);
    EXPECT_EQ(plain.graphic, nullptr);
    EXPECT_TRUE(plain.text.isEmpty());

    VElement owned(fakeGraphic(), VElement::TAGGED);
    EXPECT_EQ(owned.graphic, fakeGraphic());
    EXPECT_EQ(owned.flags, quint32(VElement::TAGGED));
    // The two-argument constructor sets only the drawing and the flags; the type stays 0.
    EXPECT_EQ(owned.type, 0);

    VElement e = busyElement();
    // reset clears every field except the drawing, so the expected record is a default one with
    // just the graphic filled in.
    e.reset();
    VElement expected;
    expected.graphic = fakeGraphic();
    expectSameRecord(e, expected, "reset keeps only the graphic");
}

TEST(VElement, CopyGeometryKeepsOwnerAndStepsWhileCopyFromTakesAll)
{
    const VElement src = busyElement();
    // A target with no drawing and its own step numbers, to see that copyGeometryFrom keeps these
    // three fields.
    VElement target(nullptr, 0);
    target.deletedStep = 9;
    target.createdStep = 8;
    target.copyGeometryFrom(&src);
    EXPECT_EQ(target.graphic, nullptr);
    EXPECT_EQ(target.deletedStep, 9);
    EXPECT_EQ(target.createdStep, 8);
    // The expected result is the source with the three kept fields overwritten by the target's
    // values.
    VElement expected = src;
    expected.graphic = nullptr;
    expected.deletedStep = 9;
    expected.createdStep = 8;
    expectSameRecord(target, expected, "copyGeometryFrom");

    VElement full;
    // copyFrom also takes the drawing and both step numbers.
    full.copyFrom(&src);
    expectSameRecord(full, src, "copyFrom");

    // The text is a deep copy.
    full.text[0] = u'K';
    EXPECT_EQ(src.text, "kept");

    VElement unchanged = busyElement();
    // A null source is ignored by both copy methods: the record stays as busyElement() built it.
    unchanged.copyGeometryFrom(nullptr);
    unchanged.copyFrom(nullptr);
    expectSameRecord(unchanged, busyElement(), "null source");
}

TEST(VElement, TypeGroups)
{
    // One row per group code. The codes not listed here are not tested.
    struct Case
    {
        const char *name;
        int group;
        // Accepted types, in the order NOTYPE, POINT, LINE, ARC, CIRCLE, TEXT, RECT, RAPID.
        bool accepts[8];
    };
    // Codes 13 and -1 lie outside the known groups and accept no type, not even NOTYPE.
    const Case cases[] = {
        { "nothing", 0, { false, false, false, false, false, false, false, false } },
        { "every type", 1, { true, true, true, true, true, true, true, true } },
        { "circular", 2, { false, false, false, true, true, false, false, false } },
        { "lines", 3, { false, false, true, false, false, false, false, false } },
        { "lines and arcs", 4, { false, false, true, true, false, false, false, false } },
        { "lines, arcs, circles", 5, { false, false, true, true, true, false, false, false } },
        { "points", 6, { false, true, false, false, false, false, false, false } },
        { "texts", 10, { false, false, false, false, false, true, false, false } },
        { "rapids", 12, { false, false, false, false, false, false, false, true } },
        { "unknown code", 13, { false, false, false, false, false, false, false, false } },
        { "negative", -1, { false, false, false, false, false, false, false, false } },
    };
    // The order must match the columns of the accepts arrays above.
    const int types[] = { VElement::NOTYPE, VElement::POINT, VElement::LINE, VElement::ARC,
                          VElement::CIRCLE, VElement::TEXT,  VElement::RECT, VElement::RAPID };
    for (const Case &c : cases) {
        for (int i = 0; i < 8; ++i) {
            VElement e;
            e.type = types[i];
            EXPECT_EQ(e.isOfTypeGroup(c.group), c.accepts[i]) << c.name << ", type " << types[i];
        }
    }
    for (const int t : types) {
        VElement e;
        e.type = t;
        // isCircular holds just for ARC and CIRCLE; isNotPointTextRect also holds for NOTYPE and
        // RAPID.
        EXPECT_EQ(e.isCircular(), t == VElement::ARC || t == VElement::CIRCLE) << t;
        EXPECT_EQ(e.isNotPointTextRect(),
                  t != VElement::POINT && t != VElement::TEXT && t != VElement::RECT)
            << t;
    }
}

TEST(VElement, SettersReplaceFlagsAndKeepBookkeeping)
{
    struct Case
    {
        const char *name;
        void (*set)(VElement &);
        int type;
        float x1, y1, x2, y2;
    };
    // Point and rapid-to get one point, which becomes both ends; the rectangle's corners are
    // stored as given, not sorted.
    const Case cases[] = {
        { "point", [](VElement &e) { e.setPoint(3, 4, 7); }, VElement::POINT, 3, 4, 3, 4 },
        { "line", [](VElement &e) { e.setLine(1, 2, 3, 4, 7); }, VElement::LINE, 1, 2, 3, 4 },
        { "rectangle", [](VElement &e) { e.setRect(5, 6, 1, 2, 7); }, VElement::RECT, 5, 6, 1, 2 },
        { "rapid", [](VElement &e) { e.setRapid(0, 0, -1, 8, 7); }, VElement::RAPID, 0, 0, -1, 8 },
        { "rapid to", [](VElement &e) { e.setRapidTo(2, 9, 7); }, VElement::RAPID, 2, 9, 2, 9 },
    };
    for (const Case &c : cases) {
        // Starting from a tagged, deleted arc shows that each setter drops the old flags and
        // clears the arc fields cr and a1.
        VElement e = busyElement();
        c.set(e);
        EXPECT_EQ(e.type, c.type) << c.name;
        EXPECT_EQ(e.flags, kLive) << c.name;
        EXPECT_EQ(e.layer, 7) << c.name;
        EXPECT_EQ(e.x1, c.x1) << c.name;
        EXPECT_EQ(e.y1, c.y1) << c.name;
        EXPECT_EQ(e.x2, c.x2) << c.name;
        EXPECT_EQ(e.y2, c.y2) << c.name;
        // Fields the type does not use are cleared; bookkeeping and the text stay.
        EXPECT_EQ(e.cr, 0.0f) << c.name;
        EXPECT_EQ(e.a1, 0.0f) << c.name;
        EXPECT_EQ(e.graphic, fakeGraphic()) << c.name;
        EXPECT_EQ(e.contour, 17) << c.name;
        EXPECT_EQ(e.deletedStep, 5) << c.name;
        EXPECT_EQ(e.createdStep, 3) << c.name;
        EXPECT_EQ(e.text, "kept") << c.name;
        // The box is the minimum and maximum of the two ends, with top the larger y, so y grows
        // upward; the rectangle (5, 6)-(1, 2) gives left 1, right 5, bottom 2 and top 6.
        EXPECT_EQ(e.left, std::min(c.x1, c.x2)) << c.name;
        EXPECT_EQ(e.right, std::max(c.x1, c.x2)) << c.name;
        EXPECT_EQ(e.bottom, std::min(c.y1, c.y2)) << c.name;
        EXPECT_EQ(e.top, std::max(c.y1, c.y2)) << c.name;
    }
}

TEST(VElement, SetArcAndCircleNormaliseAnglesAndPlaceEndpoints)
{
    struct Case
    {
        const char *name;
        bool circle;
        float a1, a2;
        bool reversed;
        float storedA1, storedA2;
    };
    // Angles are brought into [0, 360): -90 becomes 270, 720 becomes 0, and a circle's 360 becomes
    // 0. A reversed arc keeps its angles and only gains REVERSED.
    const Case cases[] = {
        { "negative start", false, -90, 90, false, 270, 90 },
        { "two turns", false, 720, 45, false, 0, 45 },
        { "reversed", false, 90, 0, true, 90, 0 },
        { "circle", true, 0, 360, false, 0, 0 },
    };
    for (const Case &c : cases) {
        VElement e;
        if (c.circle)
            e.setCircle(10, 20, 5, c.a1, c.a2, c.reversed, 2);
        else
            e.setArc(10, 20, 5, c.a1, c.a2, c.reversed, 2);
        EXPECT_EQ(e.type, c.circle ? VElement::CIRCLE : VElement::ARC) << c.name;
        EXPECT_EQ(e.flags, kLive | (c.reversed ? VElement::REVERSED : 0u)) << c.name;
        EXPECT_FLOAT_EQ(e.a1, c.storedA1) << c.name;
        EXPECT_FLOAT_EQ(e.a2, c.storedA2) << c.name;
        // Each end lies on the circle at its stored angle: x = cx + r cos a, y = cy + r sin a.
        EXPECT_NEAR(e.x1, 10 + 5 * std::cos(c.storedA1 * VDegToRad), 1e-4) << c.name;
        EXPECT_NEAR(e.y1, 20 + 5 * std::sin(c.storedA1 * VDegToRad), 1e-4) << c.name;
        EXPECT_NEAR(e.x2, 10 + 5 * std::cos(c.storedA2 * VDegToRad), 1e-4) << c.name;
        EXPECT_NEAR(e.y2, 20 + 5 * std::sin(c.storedA2 * VDegToRad), 1e-4) << c.name;
    }
    // A circle's box is the whole circle whatever its angles: centre (1, 1) and radius 2 give -1
    // to 3 on both axes.
    VElement circle;
    circle.setCircle(1, 1, 2, 0, 0, false, 1);
    EXPECT_EQ(circle.left, -1.0f);
    EXPECT_EQ(circle.right, 3.0f);
    EXPECT_EQ(circle.top, 3.0f);
    EXPECT_EQ(circle.bottom, -1.0f);
}

TEST(VElement, SetTextStoresEveryField)
{
    VElement e = busyElement();
    // The positional arguments land in x1, y1, a2 (the font, going by the comparison test below),
    // text, flags added to the live set, y2, a1 (the angle), cr (the radius), x2, cx (word
    // spacing), cy (line distance) and layer. The contour is kept.
    e.setText(1, 2, 3, QString("A\nB"), VElement::TEXTSTRAIGHT | VElement::TEXTCENTER, 5, 400, 7,
              0.5f, 1.5f, 8, 9);
    EXPECT_EQ(e.type, VElement::TEXT);
    EXPECT_EQ(e.flags, kLive | VElement::TEXTSTRAIGHT | VElement::TEXTCENTER);
    EXPECT_EQ(e.x1, 1.0f);
    EXPECT_EQ(e.y1, 2.0f);
    EXPECT_EQ(e.a2, 3.0f);
    EXPECT_EQ(e.text, "A\nB");
    EXPECT_EQ(e.y2, 5.0f);
    EXPECT_EQ(e.a1, 400.0f); // the text angle is stored as given
    EXPECT_EQ(e.cr, 7.0f);
    EXPECT_EQ(e.x2, 0.5f);
    EXPECT_EQ(e.cx, 1.5f);
    EXPECT_EQ(e.cy, 8.0f);
    EXPECT_EQ(e.layer, 9);
    EXPECT_EQ(e.contour, 17);

    VElement latin;
    // The char-pointer overload reads the bytes as Latin-1, so byte 0xe9 becomes the single
    // character U+00E9.
    latin.setText(0, 0, 0, "caf\xe9", 0, 1, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(latin.text, QString(QChar(u'c')) + "af" + QChar(0xe9));

    // An empty QString and a null char pointer are both refused, leaving every field as it was.
    for (const char *name : { "empty text", "null text" }) {
        VElement untouched = busyElement();
        if (std::strcmp(name, "empty text") == 0)
            untouched.setText(1, 1, 0, QString(), 0, 1, 0, 0, 0, 0, 0, 1);
        else
            untouched.setText(1, 1, 0, static_cast<const char *>(nullptr), 0, 1, 0, 0, 0, 0, 0, 1);
        expectSameRecord(untouched, busyElement(), name);
    }
}

// No NaN or infinity may reach a record: a setter given one changes nothing.
TEST(VElement, SettersRefuseNonFiniteNumbers)
{
    struct Case
    {
        const char *name;
        void (*set)(VElement &);
    };
    // Each setter is given one non-finite argument, except the huge-radius arc: there every input
    // is finite, but an end such as 3e38 + 3e38 cos 0 = 6e38 overflows past the float maximum of
    // about 3.4e38.
    const Case cases[] = {
        { "point", [](VElement &e) { e.setPoint(kNaN, 0, 1); } },
        { "line",
          [](VElement &e) { e.setLine(0, 0, std::numeric_limits<float>::infinity(), 0, 1); } },
        { "arc", [](VElement &e) { e.setArc(0, 0, kNaN, 0, 90, false, 1); } },
        { "arc of huge radius", [](VElement &e) { e.setArc(3e38f, 0, 3e38f, 0, 90, false, 1); } },
        { "circle", [](VElement &e) { e.setCircle(0, 0, 1, kNaN, 0, false, 1); } },
        { "arc through points", [](VElement &e) { e.setArcPPP(0, 0, kNaN, 1, 2, 0, 1); } },
        { "bulge", [](VElement &e) { e.setArcBulge(0, 0, 1, 0, kNaN, 1); } },
        { "rectangle", [](VElement &e) { e.setRect(0, kNaN, 1, 1, 1); } },
        { "text",
          [](VElement &e) { e.setText(0, 0, 0, QString("x"), 0, kNaN, 0, 0, 0, 0, 0, 1); } },
        { "rapid", [](VElement &e) { e.setRapidTo(kNaN, 0, 1); } },
    };
    for (const Case &c : cases) {
        VElement e = busyElement();
        c.set(e);
        expectSameRecord(e, busyElement(), c.name);
    }
}

TEST(VElement, SetArcThroughThreePoints)
{
    VElement ccw;
    // The points (10, 0), (0, 10), (-10, 0) lie on the circle of radius 10 around the origin. The
    // middle point is above, so the arc runs counter-clockwise from 0 to 180 degrees and its box
    // reaches y 10.
    ccw.setArcPPP(10, 0, 0, 10, -10, 0, 3);
    EXPECT_EQ(ccw.type, VElement::ARC);
    EXPECT_EQ(ccw.flags, kLive);
    EXPECT_EQ(ccw.layer, 3);
    EXPECT_NEAR(ccw.cx, 0, 1e-4);
    EXPECT_NEAR(ccw.cy, 0, 1e-4);
    EXPECT_NEAR(ccw.cr, 10, 1e-4);
    EXPECT_NEAR(ccw.a1, 0, 1e-3);
    EXPECT_NEAR(ccw.a2, 180, 1e-3);
    EXPECT_NEAR(ccw.top, 10, 1e-3);

    VElement cw;
    // With the middle point at (0, -10) the way runs below, clockwise, so REVERSED is set and the
    // box reaches down to -10.
    cw.setArcPPP(10, 0, 0, -10, -10, 0, 3);
    EXPECT_EQ(cw.flags, kLive | VElement::REVERSED);
    EXPECT_NEAR(cw.bottom, -10, 1e-3);

    // An off-centre circle: the points stay on it.
    VElement off;
    // Centre (4, 2), radius 3: P1 is at 180 degrees, P2 at 90 and P3 at 0, so the way through P2
    // runs clockwise and the arc ends on P3 at (7, 2).
    off.setArcPPP(1, 2, 4, 5, 7, 2, 1);
    EXPECT_NEAR(off.cx, 4, 1e-4);
    EXPECT_NEAR(off.cy, 2, 1e-4);
    EXPECT_NEAR(off.cr, 3, 1e-4);
    EXPECT_NEAR(off.x2, 7, 1e-3);
    EXPECT_NEAR(off.y2, 2, 1e-3);
    EXPECT_EQ(off.flags, quint32(kLive | VElement::REVERSED)); // (4, 5) lies on the clockwise way

    struct Case
    {
        const char *name;
        float x1, y1, x2, y2, x3, y3;
    };
    // Three collinear points, or any two equal, define no circle, and the record is left as it
    // was.
    const Case degenerate[] = {
        { "collinear", 0, 0, 1, 1, 2, 2 },
        { "collinear, middle outside", 0, 0, 5, 0, 2, 0 },
        { "first two equal", 1, 1, 1, 1, 5, 0 },
        { "last two equal", 0, 0, 5, 0, 5, 0 },
        { "first and last equal", 0, 0, 5, 5, 0, 0 },
    };
    for (const Case &c : degenerate) {
        VElement e = busyElement();
        e.setArcPPP(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 1);
        expectSameRecord(e, busyElement(), c.name);
    }
}

// A flat arc (radius 40 m) through three points of a nesting sheet: it starts on P1 and ends
// on P3 exactly, so the contour it belongs to stays closed.
TEST(VElement, SetArcThroughThreePointsEndsOnTheGivenPoints)
{
    struct Case
    {
        const char *name;
        float x1, y1, x2, y2, x3, y3;
    };
    // In the first case the chord is 1000 and the sagitta 3.1, so the radius is (500² + 3.1²) / (2
    // × 3.1), about 40300 mm. At such a radius a centre rounded to float would put computed ends
    // off the given points.
    const Case cases[] = {
        { "flat arc at 25 m", 25000.0f, 5000.0f, 25500.0f, 5003.1f, 26000.0f, 5000.0f },
        { "flat clockwise arc", 30000.0f, 28000.0f, 29500.0f, 27996.9f, 29000.0f, 28000.0f },
        { "half circle off the origin", 12000.25f, 8000.0f, 12010.25f, 8010.0f, 12020.25f,
          8000.0f },
    };
    for (const Case &c : cases) {
        VElement e;
        e.setArcPPP(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, 1);
        ASSERT_EQ(e.type, VElement::ARC) << c.name;
        // Exact equality: the ends are the given first and third points, bit for bit.
        EXPECT_EQ(e.x1, c.x1) << c.name;
        EXPECT_EQ(e.y1, c.y1) << c.name;
        EXPECT_EQ(e.x2, c.x3) << c.name;
        EXPECT_EQ(e.y2, c.y3) << c.name;
        // The middle point must lie on the arc within 0.01.
        EXPECT_LT(e.getDistanceToPoint(c.x2, c.y2, false), 0.01f) << c.name;
    }
}

TEST(VElement, RadiusNotAboveZeroMakesNoArcOrCircle)
{
    // Minus zero is refused like zero and negative radii.
    const float radii[] = { -5.0f, 0.0f, -0.0f };
    for (float r : radii) {
        VElement arc = busyElement();
        arc.setArc(10, 10, r, 0, 90, false, 1);
        expectSameRecord(arc, busyElement(), "arc");
        VElement circle = busyElement();
        circle.setCircle(10, 10, r, 0, 0, false, 1);
        expectSameRecord(circle, busyElement(), "circle");
    }
    VElement bulge = busyElement();
    // Equal ends give a zero chord, so no arc can be made and the record is left alone.
    bulge.setArcBulge(7, 7, 7, 7, 0.5f, 1);
    expectSameRecord(bulge, busyElement(), "bulge between one point twice");
}

TEST(VElement, SetArcBulge)
{
    struct Case
    {
        const char *name;
        float bulge;
        bool reversed;
        float cx, cy, cr, a1, a2;
    };
    // Ends (0, 0) and (2, 0). Bulge 1 is a half circle around (1, 0). Bulge tan(π/8) is a quarter
    // turn with radius √2 around (1, 1). With bulge 2 the sagitta is 2 × 1 = 2, the radius (1 + 4)
    // / (2 × 2) = 1.25 and the centre 2 − 1.25 below the chord at y -0.75, which puts (0, 0) at
    // 143.13 degrees. A negative bulge mirrors the arc and sets REVERSED.
    const Case cases[] = {
        { "counter-clockwise half circle", 1, false, 1, 0, 1, 180, 0 },
        { "clockwise half circle", -1, true, 1, 0, 1, 180, 0 },
        { "quarter", float(std::tan(VPi / 8)), false, 1, 1, float(std::sqrt(2.0)), 225, 315 },
        { "more than half a turn", 2, false, 1, -0.75f, 1.25f, 143.1301f, 36.8699f },
        { "clockwise, more than half", -2, true, 1, 0.75f, 1.25f, 216.8699f, 323.1301f },
    };
    for (const Case &c : cases) {
        VElement e;
        e.setArcBulge(0, 0, 2, 0, c.bulge, 4);
        EXPECT_EQ(e.type, VElement::ARC) << c.name;
        EXPECT_EQ(e.flags, kLive | (c.reversed ? VElement::REVERSED : 0u)) << c.name;
        EXPECT_EQ(e.layer, 4) << c.name;
        EXPECT_NEAR(e.cx, c.cx, 1e-4) << c.name;
        EXPECT_NEAR(e.cy, c.cy, 1e-4) << c.name;
        EXPECT_NEAR(e.cr, c.cr, 1e-4) << c.name;
        EXPECT_NEAR(e.a1, c.a1, 1e-3) << c.name;
        EXPECT_NEAR(e.a2, c.a2, 1e-3) << c.name;
        // The points are kept as given.
        EXPECT_EQ(e.x1, 0.0f) << c.name;
        EXPECT_EQ(e.x2, 2.0f) << c.name;
        EXPECT_EQ(e.y2, 0.0f) << c.name;
    }
    VElement below;
    // A positive bulge bends the arc below the chord: counter-clockwise from 180 to 0 degrees
    // through 270, so bottom is -1 and top 0.
    below.setArcBulge(0, 0, 2, 0, 1, 1);
    EXPECT_NEAR(below.bottom, -1, 1e-4);
    EXPECT_NEAR(below.top, 0, 1e-4);

    VElement straight = busyElement();
    // Bulge 0 gives a straight line with no radius and the ordinary line box.
    straight.setArcBulge(1, 2, 3, 4, 0, 5);
    EXPECT_EQ(straight.type, VElement::LINE);
    EXPECT_EQ(straight.flags, kLive);
    EXPECT_EQ(straight.cr, 0.0f);
    EXPECT_EQ(straight.right, 3.0f);
}

// A bulge too small to bend the segment visibly is a line, not an arc with a radius of
// millions whose centre carries only rounding noise.
TEST(VElement, TinyBulgeMakesALine)
{
    // Every value here is below 1e-6 in size and gives a line that keeps the given end.
    for (const float bulge : { 1e-7f, -5e-7f, 9.9e-7f }) {
        VElement e;
        e.setArcBulge(0, 0, 10, 0, bulge, 1);
        EXPECT_EQ(e.type, VElement::LINE) << bulge;
        EXPECT_EQ(e.x2, 10.0f) << bulge;
    }
    VElement arc;
    // Bulge 1e-5 on a chord of 10 has a sagitta of 5e-5 and so a radius of about 25 / 1e-4 =
    // 250000, still an arc.
    arc.setArcBulge(0, 0, 10, 0, 1e-5f, 1);
    EXPECT_EQ(arc.type, VElement::ARC);
    EXPECT_GE(arc.cr, 5.0f); // never below half the chord
}

TEST(VElement, CompareByTypeFlagsAndGeometry)
{
    VElement line;
    line.setLine(0, 0, 10, 0, 1);
    VElement reversed = line;
    reversed.turn();
    // The last argument lets a turned element, its ends swapped, count as equal; without it the
    // reversed line differs.
    EXPECT_FALSE(line.compare(&reversed, VTolerance, false));
    EXPECT_TRUE(line.compare(&reversed, VTolerance, true));
    // A null element to compare with counts as equal.
    EXPECT_TRUE(line.compare(nullptr, VTolerance, false));

    struct Case
    {
        const char *name;
        void (*change)(VElement &);
        bool equal;
    };
    // Layer, contour, step numbers and the box are not compared. A shift of 0.0005 passes and
    // 0.002 fails, so VTolerance lies between the two. Flags and type are compared exactly.
    const Case cases[] = {
        { "identical", [](VElement &) {}, true },
        { "other layer, contour and steps",
          [](VElement &e) {
              e.layer = 9;
              e.contour = 3;
              e.createdStep = 2;
              e.left = -50;
          },
          true },
        { "within the tolerance", [](VElement &e) { e.x2 += 0.0005f; }, true },
        { "beyond the tolerance", [](VElement &e) { e.x2 += 0.002f; }, false },
        { "tagged", [](VElement &e) { e.flags |= VElement::TAGGED; }, false },
        { "other type", [](VElement &e) { e.type = VElement::RAPID; }, false },
    };
    for (const Case &c : cases) {
        VElement other = line;
        c.change(other);
        EXPECT_EQ(line.compare(&other, VTolerance, false), c.equal) << c.name;
    }

    VElement arc;
    arc.setArc(0, 0, 5, 0, 90, false, 1);
    VElement bigger = arc;
    // Only the radius differs, and that alone makes the arcs differ.
    bigger.cr = 5.5f; // same endpoints field values, other radius
    EXPECT_FALSE(arc.compare(&bigger, VTolerance, false));
    VElement arcBack = arc;
    arcBack.turn();
    EXPECT_TRUE(arc.compare(&arcBack, VTolerance, true));
    // An arc lies where its centre, radius and ends lie: angles that differ by more than the
    // tolerance at the same points (a small arc far out) are the same arc; ends that differ
    // are not.
    VElement far;
    // Radius 0.5 far from the origin. The ends are not moved when the angles change, and the arcs
    // still count as equal, so arcs are compared by their ends rather than by their angles.
    far.setArc(VPointD { 25005.0, 25005.0 }, 0.5, 30, 200, false, 1);
    VElement sameEnds = far;
    sameEnds.a1 += 0.05f;
    sameEnds.a2 -= 0.05f;
    EXPECT_TRUE(far.compare(&sameEnds, VTolerance, false));
    VElement otherEnd = far;
    otherEnd.x2 += 0.01f;
    EXPECT_FALSE(far.compare(&otherEnd, VTolerance, false));

    VElement text;
    text.setText(0, 0, 0, QString("AB"), 0, 5, 0, 0, 1, 1, 1, 1);
    VElement otherText = text;
    otherText.text = "AC";
    // Different strings never match, even with turned elements allowed.
    EXPECT_FALSE(text.compare(&otherText, VTolerance, true));
    otherText.text = "AB";
    EXPECT_TRUE(text.compare(&otherText, VTolerance, false));
}

// Two texts with the same position, spacing and height but another font, angle, radius, word
// spacing or line distance are different texts.
TEST(VElement, CompareTextsSeesEveryLayoutField)
{
    struct Case
    {
        const char *name;
        void (*change)(VElement &);
    };
    // One layout field changed per case; each must make the texts differ, with or without turned
    // elements allowed.
    const Case cases[] = {
        { "font", [](VElement &e) { e.a2 = 2; } },
        { "angle", [](VElement &e) { e.a1 = 45; } },
        { "radius", [](VElement &e) { e.cr = 20; } },
        { "word spacing", [](VElement &e) { e.cx = 3; } },
        { "line distance", [](VElement &e) { e.cy = 4; } },
    };
    VElement text;
    text.setText(1, 2, 0, QString("Hello"), VElement::TEXTSTRAIGHT, 5, 0, 0, 1, 1, 1, 1);
    for (const Case &c : cases) {
        VElement other = text;
        c.change(other);
        EXPECT_FALSE(text.compare(&other, VTolerance, false)) << c.name;
        EXPECT_FALSE(text.compare(&other, VTolerance, true)) << c.name;
    }
}

TEST(VElement, TextLines)
{
    VElement text;
    text.setText(0, 0, 0, QString("A\nB"), 0, 1, 0, 0, 0, 0, 0, 1);
    // A text record counts its lines; a line index out of range, or negative, copies an empty
    // string.
    EXPECT_EQ(text.getNumberOfTextLines(), 2);
    char buffer[16];
    text.getTextLine(1, buffer, 15);
    EXPECT_STREQ(buffer, "B");
    text.getTextLine(0, buffer, 15);
    EXPECT_STREQ(buffer, "A");
    text.getTextLine(2, buffer, 15);
    EXPECT_STREQ(buffer, "");
    text.getTextLine(-1, buffer, 15);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(text.textLine(1), "B");

    VElement line;
    line.setLine(0, 0, 1, 1, 1);
    line.text = "not a text";
    // A record that is not a text reports -1 lines and gets an empty buffer, whatever its text
    // field holds.
    EXPECT_EQ(line.getNumberOfTextLines(), -1);
    std::strcpy(buffer, "junk");
    line.getTextLine(0, buffer, 15);
    EXPECT_STREQ(buffer, "");

    // At most maxLength characters and the NUL; the byte behind stays untouched.
    VElement hello;
    hello.setText(0, 0, 0, QString("Hello\r\nWorld"), 0, 1, 0, 0, 0, 0, 0, 1);
    std::memset(buffer, 'x', sizeof buffer);
    // maxLength 3 copies "Wor" and puts the NUL at buffer[3]; buffer[4] keeps its 'x'.
    hello.getTextLine(1, buffer, 3);
    EXPECT_STREQ(buffer, "Wor");
    EXPECT_EQ(buffer[4], 'x');
    // maxLength 0 copies nothing but still writes the NUL.
    hello.getTextLine(0, buffer, 0);
    EXPECT_STREQ(buffer, "");
    hello.getTextLine(0, nullptr, 5); // does nothing

    // 8-bit output: Latin-1 as it stands, anything beyond as '?'; a NUL ends the text.
    VElement wide;
    wide.setText(0, 0, 0, QString(QChar(0xe9)) + QChar(0x20ac), 0, 1, 0, 0, 0, 0, 0, 1);
    wide.getTextLine(0, buffer, 15);
    EXPECT_STREQ(buffer, "\xe9?");
    VElement withNul;
    withNul.setText(0, 0, 0, QString("A") + QChar(0) + "\nB", 0, 1, 0, 0, 0, 0, 0, 1);
    // The NUL after "A" ends the text, so the break and "B" behind it are not counted.
    EXPECT_EQ(withNul.getNumberOfTextLines(), 1);
    withNul.getTextLine(0, buffer, 15);
    EXPECT_STREQ(buffer, "A");
}

// Blank lines are lines: each CR or LF breaks, except that CR LF and LF CR are one break.
TEST(VElement, TextLineBreaksKeepBlankLines)
{
    struct Case
    {
        const char *name;
        const char *text;
        QStringList lines;
    };
    // Each character pairs with at most one partner of the other kind, so two CRs are two breaks,
    // and a break at either end gives an empty line there.
    const Case cases[] = {
        { "blank line", "A\n\nB", { "A", "", "B" } },
        { "CR LF", "A\r\nB", { "A", "B" } },
        { "LF CR", "A\n\rB", { "A", "B" } },
        { "single CR", "A\rB", { "A", "B" } },
        { "two CRs", "A\r\rB", { "A", "", "B" } },
        { "blank CR LF line", "A\r\n\r\nB", { "A", "", "B" } },
        { "leading break", "\nB", { "", "B" } },
        { "trailing break", "A\n", { "A", "" } },
    };
    for (const Case &c : cases) {
        VElement e;
        e.setText(0, 0, 0, c.text, 0, 1, 0, 0, 0, 0, 0, 1);
        // Both ways of reading a line, the 8-bit buffer and the QString, must give the same lines.
        ASSERT_EQ(e.getNumberOfTextLines(), c.lines.size()) << c.name;
        for (int i = 0; i < c.lines.size(); ++i) {
            char buffer[8];
            // The buffer holds 7 characters and the NUL, enough for every line here.
            e.getTextLine(i, buffer, 7);
            EXPECT_EQ(QString::fromLatin1(buffer), c.lines[i]) << c.name << ", line " << i;
            EXPECT_EQ(e.textLine(i), c.lines[i]) << c.name << ", line " << i;
        }
    }
}

} // namespace

TEST(VElementDescription, NamesTypeValuesStateFlagsAndText)
{
    VElement arc;
    // A reversed arc on layer 4; setFlags adds TAGGED and DELETED to the live flags rather than
    // replacing them, as the next checks show.
    arc.setArc(1, 2, 3, 0, 90, true, 4);
    arc.setFlags(VElement::TAGGED | VElement::DELETED);
    const QString d = arc.description();
    // The description starts with the type name, layer and contour, then lists the named flags in
    // a fixed order.
    EXPECT_TRUE(d.startsWith("Typ: ARC layer 4 contour 0 ")) << qPrintable(d);
    EXPECT_TRUE(d.contains(" VISIBLE ACTIVE REVERSED ")) << qPrintable(d);
    EXPECT_TRUE(d.endsWith(" TAGGED")) << qPrintable(d); // DELETED is not among the named flags

    VElement text;
    text.setText(0, 0, 0, QStringLiteral("Hi"), VElement::TEXTSTRAIGHT, 5, 0, 0, 1, 2, 8, 1);
    // A text's description ends with its text flags and the string in double quotes.
    EXPECT_TRUE(text.description().endsWith(" TEXTSTRAIGHT \"Hi\""))
        << qPrintable(text.description());
    // An element without a type is named NONE with its code in parentheses.
    EXPECT_TRUE(VElement().description().startsWith("Typ: NONE(0)"));
    text.dump(); // goes to the silent debug stream: nothing to see, nothing to crash
}
