/*
 * Google Test checks of how VElement's transforms (turn, forceDirection, move, rotate, scale,
 * mirror, end moves and trimTo) change an element's points, arc centre and angles, flags and
 * stored bounding box, one element type at a time. Small helpers read the box through getBorders
 * and compare points within 1e-3, or compare every field a transform may touch exactly. The later
 * tests build chains of joined lines and arcs far from the origin and apply one transform to each
 * member. They check that the joints stay shared and that an arc's centre, radius and angles,
 * written with six decimals, give back its stored ends. Each test builds its own elements from the
 * TestElements helpers, so no state passes between tests.
 */
#include "core/varcends.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vrange.h"
#include "testelements.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace TestElements;

// Flags every freshly built line or arc is expected to carry, so flag checks compare against kLive
// plus the marks under test.
constexpr quint32 kLive = VElement::VISIBLE | VElement::ACTIVE;
// Fed to transforms as an argument to check that they refuse any result that is not finite.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Box
{
    // Fields in the order getBorders fills them: left, bottom, right, top.
    float left, bottom, right, top;
};

Box boxOf(const VElement &e)
{
    // Value-initialised, so a side getBorders leaves unwritten reads 0.
    Box b {};
    e.getBorders(&b.left, &b.bottom, &b.right, &b.top);
    return b;
}

void expectBox(const VElement &e, Box expected, const char *what)
{
    const Box b = boxOf(e);
    // Each side of the box is checked within 1e-3; `what` names the case in the failure message.
    EXPECT_NEAR(b.left, expected.left, 1e-3) << what << ": left";
    EXPECT_NEAR(b.bottom, expected.bottom, 1e-3) << what << ": bottom";
    EXPECT_NEAR(b.right, expected.right, 1e-3) << what << ": right";
    EXPECT_NEAR(b.top, expected.top, 1e-3) << what << ": top";
}

void expectPoints(const VElement &e, float x1, float y1, float x2, float y2, const char *what)
{
    EXPECT_NEAR(e.x1, x1, 1e-3) << what << ": x1";
    EXPECT_NEAR(e.y1, y1, 1e-3) << what << ": y1";
    EXPECT_NEAR(e.x2, x2, 1e-3) << what << ": x2";
    EXPECT_NEAR(e.y2, y2, 1e-3) << what << ": y2";
}

// Exact equality of everything a transform may touch.
void expectUnchanged(const VElement &a, const VElement &b, const char *what)
{
    // No tolerance here: a transform that should do nothing must leave every bit in place.
    EXPECT_EQ(a.type, b.type) << what;
    EXPECT_EQ(a.flags, b.flags) << what;
    // Index i in the failure message maps to this order: 0 is x1 and 12 is bottom.
    const float fa[] = { a.x1, a.y1, a.x2,   a.y2,  a.cx,    a.cy,    a.cr,
                         a.a1, a.a2, a.left, a.top, a.right, a.bottom };
    const float fb[] = { b.x1, b.y1, b.x2,   b.y2,  b.cx,    b.cy,    b.cr,
                         b.a1, b.a2, b.left, b.top, b.right, b.bottom };
    // 13 matches the length of both arrays.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(fa[i], fb[i]) << what << ", field " << i;
}

// Arc endpoints must sit at their angles on the circle after every transform.
void expectConsistentArc(const VElement &e, const char *what)
{
    // Each end is recomputed from the centre, the radius and its angle in degrees, and must match
    // within 1e-3.
    EXPECT_NEAR(e.x1, e.cx + e.cr * std::cos(e.a1 * VDegToRad), 1e-3) << what;
    EXPECT_NEAR(e.y1, e.cy + e.cr * std::sin(e.a1 * VDegToRad), 1e-3) << what;
    EXPECT_NEAR(e.x2, e.cx + e.cr * std::cos(e.a2 * VDegToRad), 1e-3) << what;
    EXPECT_NEAR(e.y2, e.cy + e.cr * std::sin(e.a2 * VDegToRad), 1e-3) << what;
    // Both angles must also stay normalised into [0, 360).
    EXPECT_GE(e.a1, 0.0f) << what;
    EXPECT_LT(e.a1, 360.0f) << what;
    EXPECT_GE(e.a2, 0.0f) << what;
    EXPECT_LT(e.a2, 360.0f) << what;
}

// A turn swaps a line's ends and swaps the entry/exit and left/right offset marks, while TOOLOFFO
// and TAGGED stay put; a second turn restores the element exactly.
TEST(VElementTransform, TurnSwapsEndsAndMarks)
{
    struct Case
    {
        const char *name;
        quint32 before, after;
    };
    const Case cases[] = {
        { "contour entry", VElement::CONTBEG, VElement::CONTEND },
        { "contour exit", VElement::CONTEND, VElement::CONTBEG },
        { "both contour marks", VElement::CONTBEG | VElement::CONTEND,
          VElement::CONTBEG | VElement::CONTEND },
        { "offset left", VElement::TOOLOFFL, VElement::TOOLOFFR },
        { "offset right", VElement::TOOLOFFR, VElement::TOOLOFFL },
        { "offset off", VElement::TOOLOFFO, VElement::TOOLOFFO },
        { "tagged stays", VElement::TAGGED | VElement::CONTBEG,
          VElement::TAGGED | VElement::CONTEND },
    };
    for (const Case &c : cases) {
        VElement e = line(0, 0, 10, 5);
        e.flags |= c.before;
        const VElement original = e;
        e.turn();
        // Flags must equal kLive plus the swapped marks, so turn adds or drops nothing else.
        EXPECT_EQ(e.flags, kLive | c.after) << c.name;
        expectPoints(e, 10, 5, 0, 0, c.name);
        e.turn();
        // Two turns are the identity, bit for bit.
        expectUnchanged(e, original, c.name);
    }

    // Centre (0,0), radius 10, 0 to 90 degrees: the ends (10,0) and (0,10) swap, the angles swap,
    // and REVERSED is set.
    VElement a = arc(0, 0, 10, 0, 90);
    a.turn();
    EXPECT_EQ(a.flags, kLive | VElement::REVERSED);
    EXPECT_EQ(a.a1, 90.0f);
    EXPECT_EQ(a.a2, 0.0f);
    expectPoints(a, 0, 10, 10, 0, "arc");

    // A text element is left entirely as it was by turn, its CONTBEG mark included.
    VElement text;
    text.setText(1, 2, 0, QString("T"), 0, 5, 0, 0, 0, 0, 0, 1);
    text.flags |= VElement::CONTBEG;
    const VElement textBefore = text;
    text.turn();
    expectUnchanged(text, textBefore, "text");
}

TEST(VElementTransform, ForceDirection)
{
    struct Case
    {
        const char *name;
        bool reversed, counterClockwise, turned;
    };
    const Case cases[] = {
        { "ccw wanted, is ccw", false, true, false },
        { "ccw wanted, is cw", true, true, true },
        { "cw wanted, is ccw", false, false, true },
        { "cw wanted, is cw", true, false, false },
    };
    for (const Case &c : cases) {
        // Each arc starts at 10 and ends at 100 degrees; a1 reads 100 only if forceDirection had
        // to turn it.
        VElement e = arc(0, 0, 5, 10, 100, c.reversed);
        e.forceDirection(c.counterClockwise);
        // After the call, REVERSED is set exactly when clockwise was asked for, whatever the arc's
        // starting sense.
        EXPECT_EQ(e.hasAnyFlag(VElement::REVERSED), !c.counterClockwise) << c.name;
        EXPECT_EQ(e.a1, c.turned ? 100.0f : 10.0f) << c.name;
    }
    // A line has no sense to force, so its points stay.
    VElement l = line(0, 0, 1, 0);
    l.forceDirection(false);
    expectPoints(l, 0, 0, 1, 0, "line");
}

TEST(VElementTransform, MoveByType)
{
    VElement l = line(0, 0, 10, 5);
    l.move(1, -1);
    expectPoints(l, 1, -1, 11, 4, "line");
    expectBox(l, { 1, -1, 11, 4 }, "line");

    // Quarter arc of radius 5 moved to centre (10,20): its box runs from the centre to the centre
    // plus the radius on both axes, {10,20,15,25}.
    VElement a = arc(0, 0, 5, 0, 90);
    a.move(10, 20);
    EXPECT_EQ(a.cx, 10.0f);
    EXPECT_EQ(a.cy, 20.0f);
    expectConsistentArc(a, "arc");
    expectBox(a, { 10, 20, 15, 25 }, "arc");

    // For text, only the place x1, y1 follows the move; x2 and y2 are pinned to values move must
    // not shift.
    VElement text;
    text.setText(1, 2, 0, QString("T"), 0, 5, 0, 0, 3, 4, 6, 1);
    text.move(1, 1);
    EXPECT_EQ(text.x1, 2.0f);
    EXPECT_EQ(text.y1, 3.0f);
    EXPECT_EQ(text.x2, 3.0f); // letter spacing, not a point
    EXPECT_EQ(text.y2, 5.0f);

    // The third argument false skips renewing the box, so it stays at the line's old place
    // {0,0,1,1}.
    VElement stale = line(0, 0, 1, 1);
    stale.move(5, 5, false);
    expectBox(stale, { 0, 0, 1, 1 }, "no recalculation");
}

TEST(VElementTransform, RotateByType)
{
    // A 90 degree turn about the origin maps (x,y) to (-y,x): (1,0)-(2,0) becomes (0,1)-(0,2), a
    // box of zero width.
    VElement l = line(1, 0, 2, 0);
    l.rotate(90, 0, 0);
    expectPoints(l, 0, 1, 0, 2, "line");
    expectBox(l, { 0, 1, 0, 2 }, "line");

    // The centre (10,0) goes to (0,10) and both angles gain 90.
    VElement a = arc(10, 0, 5, 0, 90);
    a.rotate(90, 0, 0);
    EXPECT_NEAR(a.cx, 0, 1e-4);
    EXPECT_NEAR(a.cy, 10, 1e-4);
    EXPECT_FLOAT_EQ(a.a1, 90);
    EXPECT_FLOAT_EQ(a.a2, 180);
    expectConsistentArc(a, "arc");

    // 300-90 = 210 and 350-90 = 260, so angles that start near 360 stay in range after the turn.
    VElement wrap = arc(0, 0, 5, 300, 350);
    wrap.rotate(-90, 0, 0); // stored as 270
    EXPECT_FLOAT_EQ(wrap.a1, 210);
    EXPECT_FLOAT_EQ(wrap.a2, 260);

    // Text at (2,0) with angle 350 turned by 20: 350+20 = 370 wraps to 10.
    VElement text;
    text.setText(2, 0, 0, QString("T"), 0, 5, 350, 0, 0, 0, 0, 1);
    text.rotate(20, 0, 0);
    EXPECT_NEAR(text.x1, 2 * std::cos(20 * VDegToRad), 1e-4);
    EXPECT_NEAR(text.a1, 10, 1e-4);

    struct Case
    {
        const char *name;
        float angle;
    };
    // Angles that amount to no turn at all: rotate must return without touching anything, the box
    // included.
    const Case nothing[] = { { "full turn", 360 },
                             { "below the tolerance", 0.0005f },
                             { "minus a full turn", -360 },
                             { "NaN", kNaN } };
    for (const Case &c : nothing) {
        VElement e = arc(3, 4, 5, 10, 80);
        e.left = -99; // a stale box stays stale: nothing at all happens
        const VElement before = e;
        // The pivot (1,1) is not the arc's centre (3,4), so a real turn would move it.
        e.rotate(c.angle, 1, 1);
        expectUnchanged(e, before, c.name);
    }
}

// A transform that leaves every point where it is leaves an arc as it was, to the last bit:
// its angles are not taken anew from its rounded ends, which far out turns a small arc's
// angles by more than the tolerance (30 to 29.9978 degrees at r 9, 20 m out).
TEST(VElementTransform, AnArcLeftInPlaceStaysBitForBit)
{
    // Each entry is a transform that leaves every point where it is; captureless lambdas convert
    // to the plain function pointer.
    const struct
    {
        const char *name;
        void (*apply)(VElement &, float, float);
    } transforms[] = {
        { "move by nothing", [](VElement &e, float, float) { e.move(0, 0); } },
        { "move by nothing with the box", [](VElement &e, float, float) { e.moveWithBox(0, 0); } },
        { "scale by 1", [](VElement &e, float x, float y) { e.scale(1, x, y); } },
        { "rotate by 0", [](VElement &e, float x, float y) { e.rotate(0, x, y); } },
        { "rotate by 360", [](VElement &e, float x, float y) { e.rotate(360, x, y); } },
    };
    // Far places such as 25000 are where float steps are coarse enough for recomputed angles to
    // drift.
    for (const double place : { 0.0, 400.0, 1000.0, 20000.0, 25000.0 }) {
        for (const double radius : { 0.5, 1.0, 9.0 }) {
            VElement arc;
            arc.setArc(VPointD { place + 5, place + 5 }, radius, 30, 200, false, 1);
            // Stops this round unless setArc really made an arc, since the comparisons would mean
            // nothing otherwise.
            ASSERT_EQ(arc.type, VElement::ARC);
            for (const auto &t : transforms) {
                const std::string what = std::string(t.name) + " at " + std::to_string(place)
                    + ", r " + std::to_string(radius);
                VElement moved = arc;
                // The pivot lies off the centre, so scale and rotate still have a real point to
                // work about.
                t.apply(moved, float(place + 2), float(place + 3));
                expectUnchanged(moved, arc, what.c_str());
            }
        }
    }
}

// A rectangle is turned as a whole: turning only its first corner would tear it apart.
TEST(VElementTransform, RotateTurnsBothCornersOfARectangle)
{
    VElement r;
    // Corners (1,1) and (3,2); turning by 90 about the origin maps them to (-1,1) and (-2,3), with
    // the box renewed around both.
    r.setRect(1, 1, 3, 2, 1);
    r.rotate(90, 0, 0);
    expectPoints(r, -1, 1, -2, 3, "rectangle");
    expectBox(r, { -2, 1, -1, 3 }, "rectangle");
}

TEST(VElementTransform, ScaleByType)
{
    VElement c;
    // Circle at (10,0), radius 5, scaled by 2 about the origin: centre (20,0), radius 10, box from
    // 10 to 30 and from -10 to 10.
    c.setCircle(10, 0, 5, 0, 0, false, 1);
    c.scale(2, 0, 0);
    EXPECT_FLOAT_EQ(c.cx, 20);
    EXPECT_FLOAT_EQ(c.cy, 0);
    EXPECT_FLOAT_EQ(c.cr, 10);
    expectConsistentArc(c, "circle");
    expectBox(c, { 10, -10, 30, 10 }, "circle");

    VElement l = line(1, 1, 3, 1);
    // Scaled about its own start (1,1), the start stays and (3,1) goes to 1+2*(3-1) = 7.
    l.scale(3, 1, 1);
    expectPoints(l, 1, 1, 7, 1, "line about its start");

    VElement text;
    text.setText(2, 2, 1, QString("T"), 0, 5, 30, 7, 1, 2, 3, 1);
    // The text's place scales about (1,1): 1+2*(2-1) = 3 on both axes; the other fields are pinned
    // to what scale must give them, with angle a1 unchanged at 30.
    text.scale(2, 1, 1);
    EXPECT_FLOAT_EQ(text.x1, 3);
    EXPECT_FLOAT_EQ(text.y1, 3);
    EXPECT_FLOAT_EQ(text.x2, 2);
    EXPECT_FLOAT_EQ(text.y2, 10);
    EXPECT_FLOAT_EQ(text.cx, 4);
    EXPECT_FLOAT_EQ(text.cy, 6);
    EXPECT_FLOAT_EQ(text.cr, 14);
    EXPECT_FLOAT_EQ(text.a1, 30);
    EXPECT_FLOAT_EQ(text.a2, 1);
}

// Rapid moves and rectangles scale and mirror like lines; a negative factor is a half turn and
// keeps the radius positive.
TEST(VElementTransform, ScaleAndMirrorTreatRapidsAndRectanglesLikeLines)
{
    struct Case
    {
        const char *name;
        int type;
        bool mirror;
        float x1, y1, x2, y2;
    };
    // Both element types are built from (1,2)-(3,4), so each case's expected points hold for
    // either type.
    const Case cases[] = {
        { "scaled rapid", VElement::RAPID, false, 2, 4, 6, 8 },
        { "scaled rectangle", VElement::RECT, false, 2, 4, 6, 8 },
        { "mirrored rapid", VElement::RAPID, true, 1, -2, 3, -4 },
        { "mirrored rectangle", VElement::RECT, true, 1, -2, 3, -4 },
    };
    for (const Case &c : cases) {
        VElement e;
        if (c.type == VElement::RAPID)
            e.setRapid(1, 2, 3, 4, 1);
        else
            e.setRect(1, 2, 3, 4, 1);
        // Mirroring across the x axis through (0,0)-(10,0) negates y; scaling by 2 about the
        // origin doubles both coordinates.
        if (c.mirror)
            e.mirror(0, 0, 10, 0);
        else
            e.scale(2, 0, 0);
        expectPoints(e, c.x1, c.y1, c.x2, c.y2, c.name);
        // For both types the box is the min and max of the two points.
        expectBox(e,
                  { std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                    std::max(c.y1, c.y2) },
                  c.name);
    }
}

TEST(VElementTransform, ScaleByANegativeFactorIsAHalfTurn)
{
    // Quarter arc at (10,0), radius 5, scaled by -2: centre -20, radius 10 stays positive, angles
    // gain 180 to 180..270, and a half turn keeps the sense, so no REVERSED.
    VElement a = arc(10, 0, 5, 0, 90);
    a.scale(-2, 0, 0);
    EXPECT_FLOAT_EQ(a.cx, -20);
    EXPECT_FLOAT_EQ(a.cr, 10);
    EXPECT_FLOAT_EQ(a.a1, 180);
    EXPECT_FLOAT_EQ(a.a2, 270);
    EXPECT_EQ(a.flags, kLive);
    expectConsistentArc(a, "arc");
    // Centre (-20,0), radius 10, from 180 to 270 degrees: x from -30 to -20, y from -10 to 0.
    expectBox(a, { -30, -10, -20, 0 }, "arc");

    VElement text;
    text.setText(2, 0, 0, QString("T"), 0, 5, 10, 0, 1, 1, 1, 1);
    // The text's place is negated and its angle turns by a half: 10+180 = 190.
    text.scale(-1, 0, 0);
    EXPECT_FLOAT_EQ(text.x1, -2);
    EXPECT_FLOAT_EQ(text.y2, 5);
    EXPECT_FLOAT_EQ(text.a1, 190);

    VElement zero = arc(1, 1, 5, 0, 90);
    // A zero factor collapses the radius to 0, yet every field must stay finite.
    zero.scale(0, 0, 0);
    EXPECT_EQ(zero.cr, 0.0f);
    EXPECT_TRUE(zero.isFinite());
}

TEST(VElementTransform, MirrorByType)
{
    // Mirroring in the x axis turns the quarter from 0..90 into a clockwise sweep between 0 and
    // 270, stored with REVERSED and the box {0,-10,10,0}.
    VElement a = arc(0, 0, 10, 0, 90);
    a.mirror(0, 0, 10, 0);
    EXPECT_EQ(a.flags, kLive | VElement::REVERSED);
    EXPECT_NEAR(a.a1, 0, 1e-3);
    EXPECT_NEAR(a.a2, 270, 1e-3);
    expectConsistentArc(a, "arc");
    expectBox(a, { 0, -10, 10, 0 }, "arc");

    // An arc at (5,5), radius 1, from 90 to 180, mirrored in the y axis: the centre goes to x -5,
    // 90 stays 90, 180 goes to 0, and the sense flips.
    VElement shifted = arc(5, 5, 1, 90, 180);
    shifted.mirror(0, 0, 0, 1); // the y axis
    EXPECT_NEAR(shifted.cx, -5, 1e-4);
    EXPECT_NEAR(shifted.a1, 90, 1e-3);
    EXPECT_NEAR(shifted.a2, 0, 1e-3);
    EXPECT_TRUE(shifted.hasAnyFlag(VElement::REVERSED));

    VElement l = line(0, 1, 5, 2);
    l.mirror(0, 0, 1, 0);
    expectPoints(l, 0, -1, 5, -2, "line");
    expectBox(l, { 0, -2, 5, -1 }, "line");

    // For text, each mirror toggles REVERSED, so two mirrors clear it again.
    VElement text;
    text.setText(1, 1, 0, QString("T"), 0, 5, 0, 0, 0, 0, 0, 1);
    text.mirror(0, 0, 1, 0);
    EXPECT_TRUE(text.hasAnyFlag(VElement::REVERSED));
    EXPECT_FLOAT_EQ(text.y1, -1);
    text.mirror(0, 0, 1, 0);
    EXPECT_FALSE(text.hasAnyFlag(VElement::REVERSED));
}

TEST(VElementTransform, MoveOneEnd)
{
    VElement l = line(0, 0, 10, 0);
    // From (0,0) by (-1,2) and later from (10,0) by (1,0): the ends move by offsets, and each move
    // renews the box.
    l.moveStartPoint(-1, 2);
    expectPoints(l, -1, 2, 10, 0, "start");
    expectBox(l, { -1, 0, 10, 2 }, "start");
    l.moveEndPoint(1, 0);
    expectPoints(l, -1, 2, 11, 0, "end");
    expectBox(l, { -1, 0, 11, 2 }, "end");

    // An arc ignores both end moves.
    VElement a = arc(0, 0, 5, 0, 90);
    const VElement before = a;
    a.moveStartPoint(1, 1);
    a.moveEndPoint(1, 1);
    expectUnchanged(a, before, "arc keeps its geometry");
}

TEST(VElementTransform, TrimTo)
{
    struct Case
    {
        const char *name;
        float keepAngle;
        bool reversed;
    };
    const Case circleCases[] = { { "keep 45", 45, false }, { "keep 180", 180, true } };
    for (const Case &c : circleCases) {
        VElement e;
        // Both cases end with angles 0 and 90 and radius 5; the keep angle only decides the sense:
        // 45 lies on the counter-clockwise quarter, 180 on the far side, which is expected as
        // REVERSED.
        e.setCircle(0, 0, 5, 0, 0, false, 1);
        e.trimTo(false, 5, 0, 0, 5, c.keepAngle);
        EXPECT_EQ(e.type, VElement::ARC) << c.name;
        EXPECT_EQ(e.hasAnyFlag(VElement::REVERSED), c.reversed) << c.name;
        EXPECT_NEAR(e.a1, 0, 1e-3) << c.name;
        EXPECT_NEAR(e.a2, 90, 1e-3) << c.name;
        EXPECT_EQ(e.cr, 5.0f) << c.name;
    }

    VElement l = line(0, 0, 10, 0);
    // true trims the end and false the start, each to the given point.
    l.trimTo(true, 4, 0, 0, 0, 0);
    expectPoints(l, 0, 0, 4, 0, "line end");
    l.trimTo(false, 1, 0, 0, 0, 0);
    expectPoints(l, 1, 0, 4, 0, "line start");

    // A half circle of radius 10 trimmed at its end to (0,10) ends at 90 degrees and keeps its
    // radius.
    VElement a = arc(0, 0, 10, 0, 180);
    a.trimTo(true, 0, 10, 0, 0, 0);
    EXPECT_NEAR(a.a2, 90, 1e-3);
    EXPECT_EQ(a.cr, 10.0f);

    VElement p;
    // A point element ignores trimTo.
    p.setPoint(1, 1, 1);
    p.trimTo(true, 5, 5, 0, 0, 0);
    expectPoints(p, 1, 1, 1, 1, "point");
}

// Picking and the intersection filter read the box: it follows a trimmed end at once.
TEST(VElementTransform, TrimToRenewsTheBox)
{
    VElement l = line(0, 0, 10, 0);
    // The end goes to (4,3), so the box grows upward to {0,0,4,3}.
    l.trimTo(true, 4, 3, 0, 0, 0);
    expectBox(l, { 0, 0, 4, 3 }, "line");

    VElement c;
    c.setCircle(0, 0, 5, 0, 0, false, 1);
    // The circle opened to the quarter from 0 to 90 boxes as {0,0,5,5}.
    c.trimTo(false, 5, 0, 0, 5, 45);
    expectBox(c, { 0, 0, 5, 5 }, "circle opened to a quarter");
}

TEST(VElementTransform, BordersByType)
{
    struct Case
    {
        const char *name;
        VElement element;
        Box box;
    };
    VElement point;
    point.setPoint(2, 3, 1);
    VElement text;
    // The stale left and top below must be ignored: the box collapses to (1,2).
    text.type = VElement::TEXT; // without a drawing to lay it out: a point box at its place
    text.x1 = 1;
    text.y1 = 2;
    text.left = -50;
    text.top = 80;
    // Arc boxes take the ends plus each axis angle the sweep passes: 350 to 10 passes 0, so x
    // spans 10*cos 10 = 9.8481 to 10; the clockwise arc with the same angles sweeps the long way
    // and reaches -10 on x and ±10 on y; 170 to 280 passes 180 and 270 and reaches cos 280 = sin
    // 170 = 0.1736; an arc of no span is the single point at 30 degrees.
    const Case cases[] = {
        { "point", point, { 2, 3, 2, 3 } },
        { "line", line(0, 5, 10, -5), { 0, -5, 10, 5 } },
        { "arc through 0", arc(0, 0, 10, 350, 10), { 9.8481f, -1.7365f, 10, 1.7365f } },
        { "clockwise arc through 180", arc(0, 0, 10, 350, 10, true), { -10, -10, 9.8481f, 10 } },
        { "arc through 90", arc(1, 1, 2, 45, 135), { -0.4142f, 2.4142f, 2.4142f, 3 } },
        { "arc through 180 and 270", arc(0, 0, 1, 170, 280), { -1, -1, 0.1736f, 0.1736f } },
        { "arc ending on an axis", arc(0, 0, 1, 0, 180), { -1, 0, 1, 1 } },
        { "arc of no span", arc(0, 0, 1, 30, 30), { 0.866f, 0.5f, 0.866f, 0.5f } },
        { "text", text, { 1, 2, 1, 2 } },
    };
    for (const Case &c : cases) {
        VElement e = c.element;
        e.recalculateBorders();
        expectBox(e, c.box, c.name);
    }

    VElement l = line(0, 5, 10, -5);
    float left = 0, top = 0;
    // Null pointers skip those sides; only left and top are filled.
    l.getBorders(&left, nullptr, nullptr, &top);
    EXPECT_EQ(left, 0.0f);
    EXPECT_EQ(top, 5.0f);
}

TEST(VElementTransform, EndpointsAndAngles)
{
    VElement a;
    a.type = VElement::ARC;
    a.cx = 1;
    a.cy = 1;
    a.cr = 2;
    a.a1 = 90;
    a.a2 = 180;
    // From centre (1,1) and radius 2: 90 degrees gives (1,3) and 180 gives (-1,1).
    a.calculateEndpoints();
    expectPoints(a, 1, 3, -1, 1, "endpoints");
    a.x2 = 1;
    a.y2 = -5;
    // The end (1,-5) lies straight below the centre, so a2 becomes 270 while a1 stays 90.
    a.calculateAngles();
    EXPECT_FLOAT_EQ(a.a1, 90);
    EXPECT_FLOAT_EQ(a.a2, 270);

    VElement l = line(0, 0, 1, 1);
    // For a line both calls do nothing.
    l.calculateEndpoints();
    l.calculateAngles();
    expectPoints(l, 0, 0, 1, 1, "line untouched");
    EXPECT_EQ(l.a1, 0.0f);
}

TEST(VElementTransform, TransformsRefuseNonFiniteResults)
{
    struct Case
    {
        const char *name;
        void (*apply)(VElement &);
    };
    const Case cases[] = {
        { "move by NaN", [](VElement &e) { e.move(kNaN, 0); } },
        { "move beyond float range",
          [](VElement &e) {
              // The first move lands near 3e38, still finite; the second would pass the float
              // maximum, so only it is refused, which is why this case is exempt from the
              // unchanged check.
              e.move(3e38f, 3e38f);
              e.move(3e38f, 0);
          } },
        { "scale by NaN", [](VElement &e) { e.scale(kNaN, 0, 0); } },
        { "scale beyond float range", [](VElement &e) { e.scale(1e38f, 0, 0); } },
        { "rotate about NaN", [](VElement &e) { e.rotate(90, kNaN, 0); } },
        { "mirror at NaN", [](VElement &e) { e.mirror(0, 0, kNaN, 1); } },
        { "trim to NaN", [](VElement &e) { e.trimTo(true, kNaN, 0, 0, 0, 0); } },
        { "move an end by NaN", [](VElement &e) { e.moveEndPoint(0, kNaN); } },
    };
    for (const Case &c : cases) {
        // Each case runs on a line and on an arc, and each must stay finite and, but for one case,
        // unchanged.
        for (const VElement &original : { line(10, 10, 20, 30), arc(10, 10, 50, 0, 90) }) {
            VElement e = original;
            c.apply(e);
            EXPECT_TRUE(e.isFinite()) << c.name;
            if (std::string(c.name) != "move beyond float range")
                expectUnchanged(e, original, c.name);
        }
    }
}

// A file reader drops coordinates beyond the drawing's range: a transform never leads there.
TEST(VElementTransform, TransformsRefuseResultsBeyondTheDrawingsRange)
{
    struct Case
    {
        const char *name;
        void (*apply)(VElement &);
        bool held;
    };
    // held says whether the transform takes effect: 9.99e8 is kept and 1.5e9 refused; a half turn
    // about x 6e8 and a mirror in the vertical line x = 6e8 both send x to 1.2e9 - x, beyond the
    // range.
    const Case cases[] = {
        { "move to the edge", [](VElement &e) { e.move(9.99e8, 0); }, true },
        { "move beyond", [](VElement &e) { e.move(1.5e9, 0); }, false },
        { "scale by 1e9", [](VElement &e) { e.scale(1e9f, 0, 0); }, false },
        { "rotate about a far centre", [](VElement &e) { e.rotate(180, 6e8f, 0); }, false },
        { "mirror at a far axis", [](VElement &e) { e.mirror(6e8f, 0, 6e8f, 1); }, false },
        { "move an end beyond", [](VElement &e) { e.moveEndPoint(0, -2e9); }, false },
    };
    for (const Case &c : cases) {
        for (const VElement &original : { line(10, 10, 20, 30), arc(10, 10, 50, 0, 90) }) {
            // Arcs ignore end moves, so this case has nothing to refuse on an arc.
            if (std::string(c.name) == "move an end beyond" && original.type == VElement::ARC)
                continue;
            VElement e = original;
            c.apply(e);
            EXPECT_TRUE(isWithinRange(e)) << c.name;
            if (!c.held)
                expectUnchanged(e, original, c.name);
            else
                EXPECT_NE(e.x1, original.x1) << c.name;
        }
    }
}

TEST(VElementTransform, OnScreenNeedsADrawing)
{
    // Without a drawing there is no screen to be on.
    VElement e = line(0, 0, 10, 10);
    EXPECT_FALSE(e.isOnScreen());
}

TEST(VElementTransform, OnScreenOverlapsTheWidget)
{
    VGraphic graphic;
    // A 100 by 50 widget at zoom 1; the offsets put the drawing's origin at the bottom left
    // corner.
    graphic.resize(100, 50);
    graphic.zoom = 1.0f;
    graphic.offsetX = 0;
    graphic.offsetY = 50; // y = 0 at the bottom edge, y = 50 at the top
    struct Case
    {
        const char *name;
        float x1, y1, x2, y2;
        bool onScreen;
    };
    // The outside cases lie just one unit past an edge, at -1, 101, 51 and -1.
    const Case cases[] = {
        { "inside", 10, 10, 20, 20, true },
        { "crossing the left edge", -30, 10, 5, 10, true },
        { "covering everything", -500, -500, 500, 500, true },
        { "left of the widget", -30, 10, -1, 20, false },
        { "right of the widget", 101, 10, 150, 20, false },
        { "above the widget", 10, 51, 20, 90, false },
        { "below the widget", 10, -40, 20, -1, false },
    };
    for (const Case &c : cases) {
        // Unlike the elements above, this one is built bound to the drawing, so isOnScreen has a
        // widget to test against.
        VElement e(&graphic, 0);
        e.setLine(c.x1, c.y1, c.x2, c.y2, 1);
        EXPECT_EQ(e.isOnScreen(), c.onScreen) << c.name;
    }
}

} // namespace

// A contour of a nesting sheet, 5 to 30 m from the origin: bulged arcs and lines joined end to
// end. Every transform moves the shared points the same way, so the joints stay closed.
TEST(VElementTransform, JointsStayClosedAfterTransformsAtDrawingScale)
{
    // A fixed seed makes every run draw the same chains.
    std::mt19937 random(4242);
    std::uniform_real_distribution<float> place(5000.0f, 30000.0f);
    std::uniform_real_distribution<float> step(-300.0f, 300.0f);
    std::uniform_real_distribution<float> bulge(-1.5f, 1.5f);
    std::uniform_real_distribution<float> angle(-360.0f, 360.0f);
    std::uniform_real_distribution<float> factor(-3.0f, 3.0f);
    int joints = 0;
    for (int round = 0; round < 400; ++round) {
        // Alternating arcs and lines from one point to the next.
        std::vector<VElement> chain;
        float x = place(random), y = place(random);
        for (int i = 0; i < 6; ++i) {
            const float nx = x + step(random), ny = y + step(random);
            VElement e;
            // Even members are arcs given by a bulge, odd members lines.
            if (i % 2 == 0)
                e.setArcBulge(x, y, nx, ny, bulge(random), 1);
            else
                e.setLine(x, y, nx, ny, 1);
            // An element not left ACTIVE is skipped, and the next one starts at the last accepted
            // end, so the chain stays joined.
            if (!e.hasFlags(VElement::ACTIVE))
                continue;
            chain.push_back(e);
            x = nx;
            y = ny;
        }
        const float ox = place(random), oy = place(random);
        const float a = angle(random), f = factor(random);
        const float ax2 = place(random), ay2 = place(random);
        // round % 4 cycles the four transforms, 100 rounds each; every member of one chain gets
        // the same parameters.
        const int kind = round % 4;
        for (VElement &e : chain) {
            switch (kind) {
            case 0:
                e.move(1234.567f, -987.654f);
                break;
            case 1:
                e.rotate(a, ox, oy);
                break;
            case 2:
                e.mirror(ox, oy, ax2, ay2);
                break;
            default:
                e.scale(f, ox, oy);
                break;
            }
        }
        for (size_t i = 1; i < chain.size(); ++i) {
            ++joints;
            // true names the start: each element's start must sit at its predecessor's end.
            EXPECT_TRUE(chain[i].isEndpointAt(true, chain[i - 1].x2, chain[i - 1].y2))
                << "transform " << kind << ", round " << round << ", joint " << i;
        }
    }
    // At most 5 joints per round over 400 rounds; more than 1000 shows most elements were
    // accepted.
    EXPECT_GT(joints, 1000);
}

// Turning a joined arc and line 10 m from the centre keeps their joint.
TEST(VElementTransform, RotatingAJoinedArcAndLineKeepsTheJoint)
{
    VElement a = arc(10000, 0, 250, 30, 120);
    // The line starts exactly at the arc's end, (a.x2, a.y2).
    VElement l = line(a.x2, a.y2, a.x2 - 400, a.y2 + 17);
    // The turns accumulate on the same two elements rather than starting afresh.
    for (float turn : { 17.3f, 90.0f, 181.7f, -33.3f }) {
        a.rotate(turn, 0, 0);
        l.rotate(turn, 0, 0);
        // false names the end: the arc's end must still meet the line's start.
        EXPECT_TRUE(a.isEndpointAt(false, l.x1, l.y1)) << turn;
        // Centre and end points are each rounded to a float step (0.001 at 10 m), so the
        // ends sit on the circle within a few steps.
        EXPECT_NEAR(a.getDistanceToPoint(a.x1, a.y1, true), 0, 0.003) << turn;
        EXPECT_NEAR(a.getDistanceToPoint(a.x2, a.y2, true), 0, 0.003) << turn;
    }
}

namespace {

// A value as a drawing file keeps it: six decimals.
double asWritten(double value)
{
    // Formats in fixed notation with six decimals and parses the text back to a double.
    return QByteArray::number(value, 'f', 6).toDouble();
}

// The end points an arc gets back from a file that keeps its centre, radius and angles
// (counter-clockwise from the start, a clockwise arc from its end), as the reader makes them.
void endsReadBack(const VElement &a, float *ends)
{
    // A clockwise arc is written counter-clockwise from a2 to a1, so start and end swap for it.
    const bool reversed = a.hasFlags(VElement::REVERSED);
    const double start = asWritten(reversed ? a.a2 : a.a1);
    const double end = asWritten(reversed ? a.a1 : a.a2);
    const double cx = asWritten(a.cx), cy = asWritten(a.cy), r = asWritten(a.cr);
    const VPointD first = pointOnCircle(cx, cy, r, start);
    // The far end is found from the start angle plus the span arcFileSpan gives, not from the end
    // angle itself.
    const VPointD last = pointOnCircle(cx, cy, r, start + arcFileSpan(start, end));
    // Maps the read-back points back to the stored order of x1 and x2.
    const VPointD &p1 = reversed ? last : first;
    const VPointD &p2 = reversed ? first : last;
    ends[0] = float(p1.x);
    ends[1] = float(p1.y);
    ends[2] = float(p2.x);
    ends[3] = float(p2.y);
}

struct ArcChainCase
{
    const char *name;
    float x, y; // lower left corner of the rounded plate corner
    float radius;
    bool reversed;
    // Where the ends must come back: exactly the stored floats far out; near the origin,
    // where a float angle and the decimals of the file limit it, within a tenth of the
    // tolerance.
    float slack;
};

// Cases near the origin allow 1e-4; the far ones must come back exactly, slack 0.
const ArcChainCase arcChainCases[] = {
    { "originCounterClockwise", 10, 20, 10, false, 1e-4f },
    { "originClockwise", -40, 35, 2.5f, true, 1e-4f },
    { "farCounterClockwise", 25000, 25000, 10, false, 0 },
    { "farClockwise", 25120, 24890, 10, true, 0 },
    { "farSmallRadius", 24000.5f, 26000.25f, 0.8f, false, 0 },
    { "farLargeRadius", 28000, 21000, 900, true, 0 },
    { "farNegative", -25000, -23000, 10, false, 0 },
};

// The fixture only carries the parameter; each run builds its own elements.
class ArcTransformChain : public ::testing::TestWithParam<ArcChainCase>
{
};

// A rounded corner (line, arc, line) put through a chain of scales, turns, moves and mirrors:
// after every step the lines still meet the arc's ends, and the arc's centre, radius and
// angles give those very ends back as a file read back does.
TEST_P(ArcTransformChain, EndsLinesAndFileValuesStayOneSet)
{
    const ArcChainCase &c = GetParam();
    const float r = c.radius;
    // A quarter from 180 to 270 whose centre sits the radius in from the corner, so it rounds the
    // plate's lower left.
    VElement a = arc(c.x + r, c.y + r, r, 180, 270);
    if (c.reversed)
        a.turn();
    // The lines meet the arc's stored ends; a mirror turns the arc's sense, not its ends.
    const bool inAtEnd = a.hasFlags(VElement::REVERSED);
    // The in line comes down from (x, y+100) to the arc's entry end; the out line runs from the
    // other end to (x+200, y).
    VElement in = line(c.x, c.y + 100, inAtEnd ? a.x2 : a.x1, inAtEnd ? a.y2 : a.y1);
    VElement out = line(inAtEnd ? a.x1 : a.x2, inAtEnd ? a.y1 : a.y2, c.x + 200, c.y);
    const float ox = c.x + 400, oy = c.y + 200;
    // Eight steps, a negative scale and a mirror among them, so the arc's sense flips along the
    // way.
    const std::function<void(VElement &)> steps[] = {
        [&](VElement &e) { e.scale(1.37f, c.x, c.y); },
        [&](VElement &e) { e.rotate(33, ox, oy); },
        [&](VElement &e) { e.move(-123.456, 78.9); },
        [&](VElement &e) { e.rotate(-12.5, ox - 300, oy + 100); },
        [&](VElement &e) { e.mirror(ox, oy, ox + 17.3f, oy + 101.1f); },
        [&](VElement &e) { e.scale(-0.73f, ox, oy); },
        [&](VElement &e) { e.rotate(271.3, c.x, c.y); },
        [&](VElement &e) { e.move(0.0007, -0.0013); },
    };
    // Three rounds of eight steps let rounding errors build up over 24 transforms.
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < std::size(steps); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", step " << i);
            // Each step is applied to all three elements alike.
            for (VElement *e : { &in, &a, &out })
                steps[i](*e);
            const bool reversed = a.hasFlags(VElement::REVERSED);
            // The lines meet the arc exactly, as before the step.
            EXPECT_EQ(in.x2, inAtEnd ? a.x2 : a.x1);
            EXPECT_EQ(in.y2, inAtEnd ? a.y2 : a.y1);
            EXPECT_EQ(out.x1, inAtEnd ? a.x1 : a.x2);
            EXPECT_EQ(out.y1, inAtEnd ? a.y1 : a.y2);
            float ends[4];
            endsReadBack(a, ends);
            EXPECT_NEAR(ends[0], a.x1, c.slack);
            EXPECT_NEAR(ends[1], a.y1, c.slack);
            EXPECT_NEAR(ends[2], a.x2, c.slack);
            EXPECT_NEAR(ends[3], a.y2, c.slack);
            // Still a quarter circle, its ends on it. Each step rounds the ends to a float step
            // (0.002 far out), which turns the span by that much over the radius.
            EXPECT_NEAR(getAngleDiff(reversed ? a.a2 : a.a1, reversed ? a.a1 : a.a2), 90,
                        radToDeg(0.02 / a.cr));
            // The start must lie on the circle within 0.003.
            EXPECT_NEAR(a.getDistanceToPoint(a.x1, a.y1, true), 0, 0.003);
        }
    }
}

// Each instance is named after its case's name field.
INSTANTIATE_TEST_SUITE_P(Placements, ArcTransformChain, ::testing::ValuesIn(arcChainCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
