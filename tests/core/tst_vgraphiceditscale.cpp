#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "editsupport.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

// Edits and constructions 17 to 30 m from the origin, where a float step (0.002 from 16,384
// on) is larger than the tolerance. Each result is compared with its exact value, computed
// in double: rounded once, a coordinate lies within half a float step of it.

namespace {

double stepAt(double value)
{
    const float magnitude = float(std::fabs(value));
    return double(std::nextafter(magnitude, std::numeric_limits<float>::infinity())) - magnitude;
}

// How many float steps the stored value lies from the exact one.
double stepsOff(float value, double exact)
{
    return std::fabs(double(value) - exact) / stepAt(exact);
}

// (x, y) turned about (cx, cy) by the exact angle in degrees, in double.
VPointD turnedExactly(double cx, double cy, double x, double y, double degrees)
{
    const double a = degrees * VPi / 180.0;
    const double dx = x - cx, dy = y - cy;
    return { cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a) };
}

class ScaleEdit : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    void SetUp() override
    {
        layer = g.addLayer(QStringLiteral("parts"));
    }

    VElement *last() { return g.elements.back(); }

    VGraphic g;
    int layer = 0;
};

// A mirror copy of a half profile joins the original on the axis: points on a slanted axis
// stay where they are, to the bit, and the others land within half a step of their image.
TEST_F(ScaleEdit, MirrorAtSlantedAxesKeepsPointsOnTheAxis)
{
    struct Row
    {
        const char *name;
        float ax1, ay1, ax2, ay2; // the axis
        float onX, onY; // a point on the axis
        float offX, offY; // a point beside it
    };
    const Row rows[] = {
        { "3-4-5 through the origin, 10 m", 0, 0, 3000, -4000, 6000, -8000, 6000, -7000 },
        { "5-12-13 at 26 m", 20000, 10000, 20500, 11200, 25000, 22000, 24000.5f, 22500.25f },
        { "7-24-25 at 30 m", -30000, 29000, -29930, 29240, -29720, 29960, -29700.75f, 29000 },
        { "8-15-17 at 17 m", 17000, -17000, 17800, -15500, 19400, -12500, 19000.25f, -12400 },
        { "1 in 3 at 22 m", 22000, 1000, 22100, 1300, 22400, 2200, 22400.5f, 2100.25f },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        g.addLine(r.onX, r.onY, r.offX, r.offY, layer, false);
        VElement *original = last();
        g.tagNothing(false);
        original->setFlags(VElement::TAGGED);
        g.editMirror(1, r.ax1, r.ay1, r.ax2, r.ay2, false);
        const VElement *copy = last();
        ASSERT_NE(copy, original);
        EXPECT_EQ(copy->x1, original->x1);
        EXPECT_EQ(copy->y1, original->y1);
        // Image of the other end: A + 2 (v.u) u - v with the exact unit axis direction.
        const double dx = double(r.ax2) - r.ax1, dy = double(r.ay2) - r.ay1;
        const double length = std::hypot(dx, dy);
        const double ux = dx / length, uy = dy / length;
        const double vx = double(r.offX) - r.ax1, vy = double(r.offY) - r.ay1;
        const double along = vx * ux + vy * uy;
        EXPECT_LE(stepsOff(copy->x2, r.ax1 + 2 * along * ux - vx), 0.5001);
        EXPECT_LE(stepsOff(copy->y2, r.ay1 + 2 * along * uy - vy), 0.5001);
    }
}

// Rotations, also by negative angles and as the i-th copy of many, turn by the exact angle
// i * angle: the result is the float nearest the exact place.
TEST_F(ScaleEdit, RotationsAndRotateCopiesRoundOnce)
{
    struct Row
    {
        const char *name;
        float cx, cy, x, y, angle;
        int copies; // 0: the element itself is turned once
    };
    const Row rows[] = {
        { "-0.3 degrees at 10 m", 0, 0, 10000, 0, -0.3f, 0 },
        { "-0.3 degrees at 30 m", 0, 0, 30000, 1000, -0.3f, 0 },
        { "-123.4 degrees about a far centre, 17 m", 17000, -17000, 25000.5f, 3000.25f, -123.4f, 0 },
        { "49th copy by -7.3 degrees at 9 m", 0, 0, 9000, 0, -7.3f, 49 },
        { "40th copy by 47.9 degrees at 25 m", 0, 0, 25000, 1.5f, 47.9f, 40 },
        { "12th copy by -359.7 degrees at 28 m", 1000, 500, -27000, 500, -359.7f, 12 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        g.addLine(r.cx, r.cy, r.x, r.y, layer, false);
        g.tagNothing(false);
        last()->setFlags(VElement::TAGGED);
        g.editRotate(r.copies, r.angle, r.cx, r.cy, false);
        const int turns = std::max(r.copies, 1);
        const VElement *result = last();
        const VPointD exact = turnedExactly(r.cx, r.cy, r.x, r.y, double(r.angle) * turns);
        EXPECT_LE(stepsOff(result->x2, exact.x), 0.5001) << result->x2 << " " << exact.x;
        EXPECT_LE(stepsOff(result->y2, exact.y), 0.5001) << result->y2 << " " << exact.y;
    }
}

// A move whose reference point lies far from the elements: the displacement is applied to
// the stored coordinates once.
TEST_F(ScaleEdit, MovesWithAFarReferencePointRoundOnce)
{
    struct Row
    {
        const char *name;
        float x, y; // the element's start
        float refX, refY, dx, dy;
        int copies;
    };
    const Row rows[] = {
        { "element near the origin, reference at 25 m", 3.1f, 7.7f, 25000.3f, 17000.7f, 0.05f,
          0.0f, 0 },
        { "element at 30 m, reference at -20 m", 29999.1f, -17.3f, -20000.7f, 3.3f, -0.3f, 1.7f,
          0 },
        { "third copy at 17 m, reference at 25 m", 17000.3f, 17000.9f, 25000.1f, -25000.1f,
          1.1f, -0.7f, 3 },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        g.addLine(r.x, r.y, r.x + 10, r.y + 10, layer, false);
        g.tagNothing(false);
        last()->setFlags(VElement::TAGGED);
        EditSupport::fillPreview(g, r.refX, r.refY);
        g.editMove(r.copies, r.refX, r.refY, r.dx, r.dy, false, false);
        const int times = std::max(r.copies, 1);
        EXPECT_EQ(last()->x1, float(double(r.x) + times * double(r.dx)));
        EXPECT_EQ(last()->y1, float(double(r.y) + times * double(r.dy)));
    }
}

// A polar array of a tooth: copy k's end meets copy k + 1's start, all 49 of them.
TEST(DrawingScale, PolarArraysAtNineMetresCloseEveryJoint)
{
    std::mt19937 random(9049);
    std::uniform_real_distribution<double> radius(8500.0, 9500.0);
    std::uniform_real_distribution<double> pitch(-9.0, -2.0);
    int open = 0;
    int joints = 0;
    for (int array = 0; array < 20; ++array) {
        VGraphic d;
        VQuietChanges quiet(&d);
        const int teeth = d.addLayer(QStringLiteral("teeth"));
        const double r = radius(random);
        const float step = float(pitch(random));
        // The tooth from angle 0 to the pitch: out, across on an arc, back in.
        const VPointD start { r, 0.0 };
        const VPointD end = turnedExactly(0, 0, r, 0, step);
        const VPointD outStart { r + 12.0, 0.0 };
        const VPointD outEnd = turnedExactly(0, 0, r + 12.0, 0, step);
        d.addLine(float(start.x), float(start.y), float(outStart.x), float(outStart.y), teeth,
                  false);
        VElement tip;
        tip.setArcBulge(float(outStart.x), float(outStart.y), float(outEnd.x), float(outEnd.y),
                        -0.1f, quint8(teeth));
        ASSERT_TRUE(tip.hasFlags(VElement::ACTIVE));
        ASSERT_GE(d.addElement(&tip, false), 0);
        d.addLine(float(outEnd.x), float(outEnd.y), float(end.x), float(end.y), teeth, false);
        d.tagAll(false);
        d.editRotate(48, step, 0, 0, false);
        // Copy k (0 the original) of element e is at 3 + (k - 1) * 3 + e, in list order.
        const auto piece = [&](int k, int e) { return d.elements.at(k == 0 ? e : 3 * k + e); };
        for (int k = 0; k < 48; ++k) {
            ++joints;
            const VElement *a = piece(k, 2);
            const VElement *b = piece(k + 1, 0);
            if (!b->isEndpointAt(true, a->x2, a->y2)) {
                ++open;
                ADD_FAILURE() << "array " << array << ", joint " << k << ": " << a->x2 << ", "
                              << a->y2 << " to " << b->x1 << ", " << b->y1;
            }
        }
    }
    EXPECT_EQ(open, 0);
    EXPECT_EQ(joints, 20 * 48);
}

// The fillet centre as a command finds it: the intersection of the parallels at the radius
// that lies inside the corner.
bool filletCentre(const VElement &a, const VElement &b, float radius, double expectedX,
                  double expectedY, float *cx, float *cy)
{
    bool valid[VElement::MaxParallelIntersections];
    float x[VElement::MaxParallelIntersections], y[VElement::MaxParallelIntersections];
    a.getParallelIntersections(&b, valid, x, y, radius);
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < VElement::MaxParallelIntersections; ++i) {
        const double d = std::hypot(x[i] - expectedX, y[i] - expectedY);
        if (valid[i] && d < best) {
            best = d;
            *cx = x[i];
            *cy = y[i];
        }
    }
    return best < 1.0;
}

// The tangent point on a line: the foot of the stored fillet centre on it, in double.
VPointD footOn(const VElement &line, float cx, float cy)
{
    VPointD foot;
    line.footOfPerpendicular(cx, cy, &foot.x, &foot.y);
    return foot;
}

struct Corner
{
    double x, y; // where the two lines meet
    double direction1, direction2; // from the corner along each line, degrees
    float radius;
    bool exactCentre; // the exact centre rounded once instead of the parallels' crossing
};

// Rounds the corner of two lines that end and start there; the fillet's ends must be the
// feet of its centre on the lines (within 0.001 in each coordinate) and nothing refused.
void expectRounded(VGraphic &g, int layer, const Corner &c, const std::string &what)
{
    SCOPED_TRACE(what);
    const double u1 = degToRad(c.direction1), u2 = degToRad(c.direction2);
    const double length1 = 40.0 + 3 * c.radius, length2 = 55.0 + 3 * c.radius;
    g.addLine(float(c.x + length1 * std::cos(u1)), float(c.y + length1 * std::sin(u1)),
              float(c.x), float(c.y), layer, false);
    VElement *first = g.elements.back();
    g.addLine(float(c.x), float(c.y), float(c.x + length2 * std::cos(u2)),
              float(c.y + length2 * std::sin(u2)), layer, false);
    VElement *second = g.elements.back();
    // The exact centre on the bisector, r / sin(half the corner angle) from the corner.
    const double half = std::remainder(c.direction2 - c.direction1, 360.0) / 2.0;
    const double bisector = degToRad(c.direction1 + half);
    const double away = c.radius / std::fabs(std::sin(degToRad(half)));
    const double ex = c.x + away * std::cos(bisector), ey = c.y + away * std::sin(bisector);
    float cx = float(ex), cy = float(ey);
    if (!c.exactCentre)
        ASSERT_TRUE(filletCentre(*first, *second, c.radius, ex, ey, &cx, &cy));
    const VElement l1 = *first, l2 = *second;
    ASSERT_TRUE(g.editRound(first, second, c.radius, true, true, false, cx, cy, 0, 0, false));
    // The fillet comes first, then the trimmed lines.
    const VElement *fillet = g.elements.at(g.elements.size() - 3);
    ASSERT_EQ(fillet->type, VElement::ARC);
    const VPointD t1 = footOn(l1, cx, cy), t2 = footOn(l2, cx, cy);
    EXPECT_NEAR(fillet->x1, t1.x, 0.001);
    EXPECT_NEAR(fillet->y1, t1.y, 0.001);
    EXPECT_NEAR(fillet->x2, t2.x, 0.001);
    EXPECT_NEAR(fillet->y2, t2.y, 0.001);
}

TEST_F(ScaleEdit, RoundsAreTangentAtDrawingScale)
{
    struct Row
    {
        const char *name;
        Corner corner;
    };
    const Row rows[] = {
        { "square corner at 17 m", { 17000.5, -17000.25, 180, 270, 5, false } },
        { "60 degrees at 22 m", { 22000.1, 3000.7, 17.3, 77.3, 2.5f, false } },
        { "135 degrees at 25 m", { 25000.3, 24000.9, 200.1, 335.1, 16, false } },
        { "35 degrees at 30 m, exact centre", { -29999.3, 29000.1, 101.7, 136.7, 1, true } },
        { "120 degrees at 28 m, exact centre", { 28000.7, -1000.3, 313.3, 73.3, 7.5f, true } },
    };
    for (const Row &r : rows)
        expectRounded(g, layer, r.corner, r.name);
}

// 400 random corners at 25 m (30 to 150 degrees, radius 1 to 16), each with the centre from
// the parallels and with the exact centre rounded once: all rounded, all tangent.
TEST_F(ScaleEdit, RandomFilletsAtTwentyFiveMetresAreAllTangent)
{
    std::mt19937 random(25400);
    std::uniform_real_distribution<double> place(24000.0, 26000.0);
    std::uniform_real_distribution<double> direction(0.0, 360.0);
    std::uniform_real_distribution<double> opening(30.0, 150.0);
    std::uniform_real_distribution<float> radius(1.0f, 16.0f);
    for (int i = 0; i < 400; ++i) {
        const double d1 = direction(random);
        const double sign = (i % 2) ? 1.0 : -1.0;
        const Corner corner { place(random), place(random), d1, d1 + sign * opening(random),
                              radius(random), false };
        Corner exact = corner;
        exact.exactCentre = true;
        expectRounded(g, layer, corner, "corner " + std::to_string(i));
        expectRounded(g, layer, exact, "corner " + std::to_string(i) + ", exact centre");
        if (HasFailure())
            return;
    }
}

// A circle fillet far out touches the circle on the centre line, and a line at its foot.
TEST_F(ScaleEdit, RoundsWithACircleAtDrawingScale)
{
    // Circle radius 40 and a line 48 above its centre; the fillet of radius 5 lies 43 above
    // the centre and 45 from it, so 13.27 to the right.
    const double cx = 25000.5, cy = 18000.25;
    g.addCircle(float(cx), float(cy), 40, 0, 360, false, layer, false);
    VElement *circle = last();
    g.addLine(24900, float(cy + 48), 25100, float(cy + 48), layer, false);
    VElement *line = last();
    const double fx = cx + std::sqrt(45.0 * 45.0 - 43.0 * 43.0), fy = cy + 43;
    ASSERT_TRUE(g.editRound(circle, line, 5, false, false, false, float(fx), float(fy), 0, 0,
                            false));
    const VElement *fillet = last();
    ASSERT_EQ(fillet->type, VElement::ARC);
    // On the circle: C + 40 (F - C) / |F - C| of the stored values; on the line: straight
    // above F.
    const double sx = double(float(fx)) - circle->cx, sy = double(float(fy)) - circle->cy;
    const double d = std::hypot(sx, sy);
    EXPECT_NEAR(fillet->x1, circle->cx + 40 * sx / d, 0.001);
    EXPECT_NEAR(fillet->y1, circle->cy + 40 * sy / d, 0.001);
    EXPECT_NEAR(fillet->x2, float(fx), 0.001);
    EXPECT_NEAR(fillet->y2, line->y1, 0.001);
}

// Bevels far out, and a bevel of a circle, which takes its point at the distance along the
// circle; only trimming a circle is refused.
TEST_F(ScaleEdit, BevelsAtDrawingScale)
{
    struct Row
    {
        const char *name;
        float x, y; // the corner
        double direction1, direction2;
        float distance1, distance2;
    };
    const Row rows[] = {
        { "square corner at 17 m", 17000.5f, -17000.25f, 180, 270, 5, 5 },
        { "slanted at 25 m", 25000.3f, 24000.9f, 200.1, 335.1, 10, 3 },
        { "sharp at 30 m", -29999.3f, 29000.1f, 101.7, 136.7, 2.5f, 7.5f },
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const double u1 = degToRad(r.direction1), u2 = degToRad(r.direction2);
        g.addLine(float(r.x + 50 * std::cos(u1)), float(r.y + 50 * std::sin(u1)), r.x, r.y, layer,
                  false);
        VElement *first = g.elements.back();
        g.addLine(r.x, r.y, float(r.x + 60 * std::cos(u2)), float(r.y + 60 * std::sin(u2)), layer,
                  false);
        VElement *second = g.elements.back();
        ASSERT_TRUE(g.editBevel(first, second, r.distance1, r.distance2, true, true, false, r.x,
                                r.y, false));
        const VElement *bevel = g.elements.at(g.elements.size() - 3);
        ASSERT_EQ(bevel->type, VElement::LINE);
        EXPECT_NEAR(bevel->x1, r.x + r.distance1 * std::cos(u1), 0.002);
        EXPECT_NEAR(bevel->y1, r.y + r.distance1 * std::sin(u1), 0.002);
        EXPECT_NEAR(bevel->x2, r.x + r.distance2 * std::cos(u2), 0.002);
        EXPECT_NEAR(bevel->y2, r.y + r.distance2 * std::sin(u2), 0.002);
    }

    // A circle and a line through its top at 25 m.
    g.addCircle(25000, 20000, 10, 0, 360, false, layer, false);
    VElement *circle = g.elements.back();
    g.addLine(24980, 20010, 25000, 20010, layer, false);
    VElement *line = g.elements.back();
    const qsizetype count = g.elements.size();
    EXPECT_FALSE(g.editBevel(circle, line, 5, 5, true, false, true, 25000, 20010, false));
    EXPECT_EQ(g.elements.size(), count);
    ASSERT_TRUE(g.editBevel(circle, line, 5, 5, false, false, true, 25000, 20010, false));
    ASSERT_EQ(g.elements.size(), count + 1);
    const VElement *bevel = g.elements.back();
    EXPECT_FALSE(circle->hasFlags(VElement::DELETED));
    EXPECT_FALSE(line->hasFlags(VElement::DELETED));
    // On the circle, 5 along it from its start (angle 0): 5 / 10 radians on; on the line 5
    // back from the corner.
    EXPECT_NEAR(bevel->x1, 25000 + 10 * std::cos(0.5), 0.002);
    EXPECT_NEAR(bevel->y1, 20000 + 10 * std::sin(0.5), 0.002);
    EXPECT_NEAR(bevel->x2, 24995, 0.002);
    EXPECT_NEAR(bevel->y2, 20010, 0.002);
}

// Lines built tangent to circles far out, rounded into their end points, touch them at one
// point: the foot of the centre.
TEST(DrawingScale, TangentLinesTouchCirclesAtOnePoint)
{
    struct Row
    {
        const char *name;
        double cx, cy, r, normal; // the tangent point lies at the normal's direction
    };
    const Row rows[] = {
        { "horizontal, on top, 25 m", 25000.5, 17000.25, 40, 90 },
        { "3-4-5 slant at 30 m", -29000.3, 29500.7, 250, 53.130102354155978 },
        { "steep at 17 m", 17000, -17000, 3, 271.3 },
    };
    std::mt19937 random(1000);
    std::uniform_real_distribution<double> place(24000.0, 26000.0);
    std::uniform_real_distribution<double> size(1.0, 500.0);
    std::uniform_real_distribution<double> turn(0.0, 360.0);
    std::vector<Row> all(std::begin(rows), std::end(rows));
    for (int i = 0; i < 1000; ++i)
        all.push_back({ "random at 25 m", place(random), place(random), size(random), turn(random) });
    int two = 0, none = 0;
    for (const Row &r : all) {
        VElement circle;
        circle.setCircle(float(r.cx), float(r.cy), float(r.r), 0, 360, false, 1);
        const double n = degToRad(r.normal);
        // From the stored circle: the tangent point and 30 to each side along the tangent.
        const double tx = circle.cx + circle.cr * std::cos(n), ty = circle.cy + circle.cr * std::sin(n);
        VElement line;
        line.setLine(float(tx + 30 * std::sin(n)), float(ty - 30 * std::cos(n)),
                     float(tx - 30 * std::sin(n)), float(ty + 30 * std::cos(n)), 1);
        bool valid1 = false, valid2 = false, tangent = false;
        float x = 0, y = 0;
        line.getIntersection(&circle, &valid1, &x, &y, &valid2, nullptr, nullptr, &tangent, true);
        two += valid2;
        none += !valid1;
        if (valid1 && !valid2) {
            // The foot of the stored centre on the stored line, rounded once.
            VPointD foot;
            line.footOfPerpendicular(circle.cx, circle.cy, &foot.x, &foot.y);
            EXPECT_TRUE(tangent) << r.name;
            EXPECT_NEAR(x, foot.x, 0.001) << r.name;
            EXPECT_NEAR(y, foot.y, 0.001) << r.name;
        }
    }
    EXPECT_EQ(two, 0);
    EXPECT_EQ(none, 0);
}

// An ARC and the LINE that continues it, one float step apart at 25 m, are one contour.
TEST_F(ScaleEdit, ElementsOneFloatStepApartJoin)
{
    g.addArc(25000, 17000, 10, 0, 90, false, layer, false);
    const VElement *a = last();
    const float x = a->x2, y = std::nextafter(a->y2, 1e9f);
    g.addLine(x, y, x - 20, y, layer, false);
    g.addLine(x - 20, y, 25010, 17000, layer, false);
    ASSERT_TRUE(last()->isEndpointAt(false, a->x1, a->y1));
    g.tagContour(g.elements.at(0), true, false);
    for (const VElement *e : g.elements)
        EXPECT_TRUE(e->hasFlags(VElement::TAGGED));
}

// A text far out (a drawing in world coordinates) has the box of its strokes, and a window
// around it tags it.
TEST_F(ScaleEdit, TextsFarOutHaveTheirOwnBoxAndAWindowTagsThem)
{
    const int font = fonts()->getFontNumber(QStringLiteral("normal"));
    const int index = g.addText(100000, 20000, font, QStringLiteral("H"),
                                VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 10, 0, 0, 2, 6, 14,
                                layer, false);
    ASSERT_GE(index, 0);
    const VElement *text = g.elements.at(index);
    EXPECT_GE(text->left, 99999.0f);
    EXPECT_GE(text->bottom, 19999.0f);
    EXPECT_LE(text->right, 100020.0f);
    EXPECT_LE(text->top, 20011.0f);
    g.tagRange(99990, 19990, 100030, 20030, true, false, false);
    EXPECT_TRUE(text->hasFlags(VElement::TAGGED));
}

} // namespace
