/*
 * Checks the float helpers of vmath: tolerance comparison of floats and points, folding angles
 * into [0, 360), direction angles and counterclockwise angle differences, distances, and rotating
 * and mirroring points. Many cases sit 10,000 to 30,000 units out, where one float step is about
 * 0.001 to 0.002, near or above the usual tolerance. NaN and infinity are fed in to pin down what
 * each helper gives back for them. Rotation is also checked against a double reference over
 * thousands of seeded random cases.
 */
#include "core/vmath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

// Non-finite inputs for the tables below; each case lists what the helper must give for them.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(VMath, CompFloatIsStrictWithinTheTolerance)
{
    struct Case
    {
        const char *name;
        float a, b, tolerance;
        bool equal;
    };
    // In [8,192, 16,384) floats lie 2^-10, about 0.000977, apart and in [16,384, 32,768) 2^-9,
    // about 0.00195: at 10,000 one step is within the 0.001 tolerance and two are not, at 30,000
    // one step already exceeds it and still counts as equal; a quarter step, as in 30000.0005f,
    // rounds to 30,000 itself, and near 1e7 the step is 1.
    const Case cases[] = {
        { "difference equal to the tolerance", 1.0f, 1.001f, 0.001f, false },
        { "the same the other way", 1.001f, 1.0f, 0.001f, false },
        { "half the tolerance", 1.0f, 1.0005f, 0.001f, true },
        { "just below the tolerance", 0.0f, 0.00099f, 0.001f, true },
        { "negative values", -5.0f, -5.0004f, 0.001f, true },
        { "equal values", 3.25f, 3.25f, 0.001f, true },
        { "equal huge values", 1.0e7f, 1.0e7f, 0.001f, true },
        // At drawing scale a float step is a sizeable part of the tolerance.
        { "neighbours at 5,000", 5000.0f, std::nextafter(5000.0f, 6000.0f), 0.001f, true },
        { "two steps at 6,000", 6000.0f, 6000.0f + 2 * 0.00048828125f, 0.001f, true },
        { "neighbours at 10,000 (0.000977 apart)", 10000.0f, std::nextafter(10000.0f, 20000.0f),
          0.001f, true },
        { "two steps at 10,000 (0.00195 apart)", 10000.0f, 10000.001953125f, 0.001f, false },
        // Where a step exceeds the tolerance, neighbours are still one value, two steps not.
        { "neighbours at 30,000 (0.00195 apart)", 30000.0f, std::nextafter(30000.0f, 40000.0f),
          0.001f, true },
        { "neighbours at 25,000 downwards", 25000.0f, std::nextafter(25000.0f, 0.0f), 0.001f,
          true },
        { "two steps at 30,000", 30000.0f, 30000.00390625f, 0.001f, false },
        { "neighbours across 16,384", 16384.0f, std::nextafter(16384.0f, 0.0f), 0.001f, true },
        { "a quarter step at 30,000 rounds to equal", 30000.0f, 30000.0005f, 0.001f, true },
        { "neighbouring huge values", 1.0e7f, 1.0e7f + 1.0f, 0.001f, true },
        { "huge values two steps apart", 1.0e7f, 1.0e7f + 2.0f, 0.001f, false },
        { "a large tolerance is not widened", 30000.0f, 30000.0625f, 0.05f, false },
        // A tolerance of 0 takes equal values only, neighbours not even far out.
        { "zero tolerance, equal values", 2.0f, 2.0f, 0.0f, true },
        { "zero tolerance, equal values 25 m out", 25000.0f, 25000.0f, 0.0f, true },
        { "zero tolerance, neighbours", 2.0f, std::nextafter(2.0f, 3.0f), 0.0f, false },
        { "zero tolerance, neighbours 25 m out", 25000.0f, std::nextafter(25000.0f, 0.0f), 0.0f,
          false },
        { "negative tolerance", 2.0f, 2.0f, -1.0f, false },
        { "other tolerance", 10.0f, 10.4f, 0.5f, true },
        { "NaN", kNaN, kNaN, 0.001f, false },
        { "infinity", kInf, kInf, 0.001f, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(compFloat(c.a, c.b, c.tolerance), c.equal) << c.name;
    // The two-argument form uses a default tolerance that takes a difference of 0.0005 at 1.
    EXPECT_TRUE(compFloat(1.0f, 1.0005f)); // default tolerance
}

// In double: the rule takes up to 1.5 float steps of the larger magnitude.
TEST(VMath, WithinToleranceTakesOneAndAHalfFloatStepsFarOut)
{
    // [2^14, 2^15) holds 2^23 floats, so they lie 2^-9 = 1/512 apart, and 1.5 steps are about
    // 0.00293.
    const double step = 1.0 / 512; // of floats in [16,384, 32,768)
    struct Case
    {
        const char *name;
        double a, b;
        bool equal;
    };
    // At 5,000 1.5 steps are only 0.00073, below the tolerance, so the tolerance rejects 0.0011;
    // at 32,768 the step doubles to 1/256, so 4/512 is two steps there, beyond 1.5.
    const Case cases[] = {
        { "1.4 steps at 25,000", 25000.0, 25000.0 + 1.4 * step, true },
        { "1.6 steps at 25,000", 25000.0, 25000.0 + 1.6 * step, false },
        { "1.4 steps at -25,000", -25000.0, -25000.0 - 1.4 * step, true },
        { "0.0011 at 5,000, where the tolerance rules", 5000.0, 5000.0011, false },
        { "no value against a value beyond it", 32768.0, 32768.0 + 4 * step, false },
    };
    for (const Case &c : cases) {
        // Both argument orders, as the step is taken at the larger magnitude.
        EXPECT_EQ(withinTolerance(c.a, c.b), c.equal) << c.name;
        EXPECT_EQ(withinTolerance(c.b, c.a), c.equal) << c.name;
    }
    EXPECT_EQ(floatStepAt(25000.0), step);
    // For -1 the step is the one above magnitude 1, 2^-23, not 2^-24 below it; at 0 the step is 0.
    EXPECT_EQ(floatStepAt(-1.0), std::ldexp(1.0, -23));
    EXPECT_EQ(floatStepAt(0.0), 0.0);
    // Every value equal to one lies within its reach.
    for (double m : { 0.5, 9000.0, 25000.0, 1.0e7 })
        EXPECT_GE(toleranceReach(m), 1.5 * floatStepAt(m * (1 + 1e-6))) << m;
}

TEST(VMath, SamePointNeedsBothCoordinatesWithinTheTolerance)
{
    // 25,000 and its lower neighbour are 1/512 apart, more than the tolerance, yet one point; at
    // 12,000 floats lie 1/1,024 apart, so 12000.002f is two steps off in y.
    EXPECT_TRUE(samePoint(25000.0f, 12000.0f, std::nextafter(25000.0f, 0.0f), 12000.0f));
    EXPECT_TRUE(samePoint(9000.0f, 12000.0f, std::nextafter(9000.0f, 0.0f), 12000.0f));
    EXPECT_FALSE(samePoint(25000.0f, 12000.0f, 25000.0f, 12000.002f));
    EXPECT_FALSE(samePoint(2.0f, 1.0f, 2.0f, 1.001f));
    EXPECT_FALSE(samePoint(kNaN, 0.0f, kNaN, 0.0f));
}

TEST(VMath, CorrectAngleBringsEveryAngleIntoRange)
{
    struct Case
    {
        const char *name;
        float angle, expected;
    };
    // -0.0001 + 360 stays 359.9999 in float, but -1e-8 + 360 rounds to 360.0f, which must still
    // come out as 0.
    const Case cases[] = {
        { "full turn", 360.0f, 0.0f },
        { "two turns back", -720.0f, 0.0f },
        { "two turns and 5", 725.0f, 5.0f },
        { "just below zero", -0.0001f, 359.9999f },
        { "quarter back", -90.0f, 270.0f },
        { "in range", 123.5f, 123.5f },
        { "negative zero", -0.0f, 0.0f },
        { "rounds up to a full turn", -1e-8f, 0.0f },
        { "NaN", kNaN, 0.0f },
        { "infinity", kInf, 0.0f },
        { "minus infinity", -kInf, 0.0f },
    };
    for (const Case &c : cases) {
        const float result = correctAngle(c.angle);
        EXPECT_NEAR(result, c.expected, 1e-4) << c.name;
        // EXPECT_NEAR accepts -0.0, so the sign bit is checked on its own.
        EXPECT_FALSE(std::signbit(result)) << c.name;
        float inPlace = c.angle;
        correctAngleRef(inPlace);
        // The in-place form must give the very float the returning form gives.
        EXPECT_EQ(inPlace, result) << c.name;
    }
}

// Repeated adding or subtracting of 360 never ends for huge angles (x + 360 == x in float).
TEST(VMath, CorrectAngleOfHugeAnglesEnds)
{
    // 16,777,216 is 2^24; at 2^24 * 360 one float step is 512, more than a full turn.
    for (const float angle : { 1e30f, -1e30f, 3.0e38f, 16777216.0f * 360.0f }) {
        const float result = correctAngle(angle);
        EXPECT_GE(result, 0.0f) << angle;
        EXPECT_LT(result, 360.0f) << angle;
    }
}

TEST(VMath, IsAngleBetweenIncludesBothEndsAndWraps)
{
    struct Case
    {
        const char *name;
        float a, from, to;
        bool between;
    };
    // from greater than to means the range runs through 0, as 350 to 10 does; both ends count as
    // inside.
    const Case cases[] = {
        { "wrapped, on zero", 0, 350, 10, true },
        { "wrapped, on the start", 350, 350, 10, true },
        { "wrapped, on the end", 10, 350, 10, true },
        { "wrapped, outside", 180, 350, 10, false },
        { "degenerate range", 10, 10, 10, true },
        { "plain, inside", 45, 0, 90, true },
        { "plain, outside", 91, 0, 90, false },
        { "plain, on the end", 90, 0, 90, true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(isAngleBetween(c.a, c.from, c.to), c.between) << c.name;
}

TEST(VMath, GetAngleSnapsToAxesAndKeepsQuadrants)
{
    struct Case
    {
        const char *name;
        float x1, y1, x2, y2, expected;
    };
    // far below the axis: -0.0011 over 1e6 is about -6.3e-8 degrees, and 360 minus that is 360.0f,
    // so only a result folded to 0 passes both the near-0 and below-360 checks; off the origin: a
    // run of sqrt(3) and a rise of 1 give 30 degrees.
    const Case cases[] = {
        { "equal points", 0, 0, 0, 0, 90 },
        { "down", 0, 0, 0, -1, 270 },
        { "left, slightly up", 0, 0, -1, 0.0005f, 180 },
        { "right, slightly down", 0, 0, 1, -0.0005f, 0 },
        { "up, slightly left", 0, 0, -0.0005f, 1, 90 },
        { "first quadrant", 0, 0, 1, 1, 45 },
        { "second quadrant", 0, 0, -1, 1, 135 },
        { "third quadrant", 0, 0, -1, -1, 225 },
        { "fourth quadrant", 0, 0, 1, -1, 315 },
        { "off the origin", 10, 10, 10 + std::sqrt(3.0f), 11, 30 },
        { "far below the axis", 0, 0, 1e6f, -0.0011f, 0 },
        { "NaN", 0, 0, kNaN, 1, 0 },
    };
    for (const Case &c : cases) {
        const float angle = getAngle(c.x1, c.y1, c.x2, c.y2);
        EXPECT_NEAR(angle, c.expected, 1e-3) << c.name;
        EXPECT_GE(angle, 0.0f) << c.name;
        EXPECT_LT(angle, 360.0f) << c.name;
    }
}

TEST(VMath, GetAngleDiffRunsCounterClockwise)
{
    struct Case
    {
        const char *name;
        float a1, a2, expected;
    };
    // The difference runs counterclockwise from a1 to a2: 10 to 350 is 340, not -20; 10.00001 to
    // 10 gives 359.99999, which rounds to 360.0f and must fold to 0.
    const Case cases[] = {
        { "equal", 10, 10, 0 },
        { "through zero", 350, 10, 20 },
        { "the long way", 10, 350, 340 },
        { "half turn", 0, 180, 180 },
        { "almost a full turn rounds to none", 10.00001f, 10, 0 },
    };
    for (const Case &c : cases) {
        const float d = getAngleDiff(c.a1, c.a2);
        EXPECT_NEAR(d, c.expected, 1e-3) << c.name;
        EXPECT_LT(d, 360.0f) << c.name;
    }
}

TEST(VMath, GetDistance)
{
    EXPECT_FLOAT_EQ(getDistance(0, 0, 3, 4), 5.0f);
    EXPECT_FLOAT_EQ(getDistance(-1, -1, -1, -1), 0.0f);
    EXPECT_FLOAT_EQ(getDistance(1, 2, 1, -2), 4.0f);
    // An infinite coordinate, or a distance of about 4.2e38, past the largest float, gives
    // VNoValue instead of a distance.
    EXPECT_EQ(getDistance(0, 0, kInf, 0), VNoValue);
    EXPECT_EQ(getDistance(0, 0, 3e38f, 3e38f), VNoValue);
}

TEST(VMath, RotatePointTurnsAboutTheCentre)
{
    struct Case
    {
        const char *name;
        float cx, cy, x, y, angle, ex, ey;
    };
    // Positive angles turn counterclockwise in degrees: (1, 0) by 90 about the origin goes to (0,
    // 1).
    const Case cases[] = {
        { "quarter about the origin", 0, 0, 1, 0, 90, 0, 1 },
        { "half about (1, 1)", 1, 1, 2, 1, 180, 0, 1 },
        { "back by a quarter", 0, 0, 0, 2, -90, 2, 0 },
        { "point on the centre", 5, 5, 5, 5, 45, 5, 5 },
        { "eighth", 0, 0, 2, 0, 45, std::sqrt(2.0f), std::sqrt(2.0f) },
    };
    for (const Case &c : cases) {
        float x = c.x;
        float y = c.y;
        rotatePoint(c.cx, c.cy, x, y, c.angle);
        EXPECT_NEAR(x, c.ex, 1e-3) << c.name;
        EXPECT_NEAR(y, c.ey, 1e-3) << c.name;
    }
    float x = 3;
    float y = 4;
    rotatePoint(0, 0, x, y, kNaN);
    EXPECT_EQ(x, 3.0f);
    EXPECT_EQ(y, 4.0f);
}

// Rotated in double and rounded once: the result is the float nearest the exact place, also
// 10 to 30 m from the centre, where a float step is 0.001 to 0.002.
TEST(VMath, RotatePointAtDrawingScaleRoundsOnce)
{
    // Fixed seed, so the 5,000 cases are the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-30000.0f, 30000.0f);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    double worst = 0;
    for (int i = 0; i < 5000; ++i) {
        const float cx = coordinate(random), cy = coordinate(random);
        float x = coordinate(random), y = coordinate(random);
        const float a = angle(random);
        // The reference turns in double by the angle reduced with fmod, without passing through
        // float.
        const double radians = degToRad(std::fmod(double(a), 360.0));
        const double dx = double(x) - cx, dy = double(y) - cy;
        const double ex = cx + dx * std::cos(radians) - dy * std::sin(radians);
        const double ey = cy + dx * std::sin(radians) + dy * std::cos(radians);
        rotatePoint(cx, cy, x, y, a);
        // In units of the float step at the result: at most half a step off.
        const auto steps = [](float value, double exact) {
            const float magnitude = std::fabs(value);
            // The step above the result's magnitude; a correctly rounded result is at most half of
            // it off.
            return std::fabs(value - exact) / (std::nextafter(magnitude, 1e30f) - magnitude);
        };
        worst = std::max({ worst, steps(x, ex), steps(y, ey) });
    }
    EXPECT_LE(worst, 0.5001);
    // A small negative angle is not made positive as a float first (359.7f is 1e-5 off).
    float nx = 10000.0f, ny = 0.0f;
    rotatePoint(0.0f, 0.0f, nx, ny, -0.3f);
    // Adding 360 in float would turn by 359.7f, about 1e-5 degrees off; at 10,000 units that moves
    // the point about 0.0017, close to two float steps of 1/1,024.
    EXPECT_EQ(nx, float(10000.0 * std::cos(degToRad(double(-0.3f)))));
    EXPECT_EQ(ny, float(10000.0 * std::sin(degToRad(double(-0.3f)))));
    // Quarter turns are exact at any distance.
    float x = 25000.5f, y = -12000.25f;
    rotatePoint(10000.0f, 10000.0f, x, y, 90.0f);
    // dx = 15,000.5 and dy = -22,000.25 turn into (22,000.25, 15,000.5), so x = 32,000.25 and y =
    // 25,000.5, both exact floats.
    EXPECT_EQ(x, 32000.25f);
    EXPECT_EQ(y, 25000.5f);
}

TEST(VMath, MirrorPointAtAnAxis)
{
    struct Case
    {
        const char *name;
        float ax1, ay1, ax2, ay2, x, y, ex, ey;
    };
    // The axis is the unbounded line through its two points, so points beyond the segment are
    // mirrored too; equal points give the vertical through them, sending (2, 0) to (0, 0) at x =
    // 1.
    const Case cases[] = {
        { "at the x axis", 0, 0, 10, 0, 1, 1, 1, -1 },
        { "on the axis", 0, 0, 10, 0, 1, 0, 1, 0 },
        { "beyond the axis segment", 0, 0, 1, 0, 50, -3, 50, 3 },
        { "at the diagonal", 0, 0, 1, 1, 1, 0, 0, 1 },
        { "at a vertical", 2, -5, 2, 5, 0, 7, 4, 7 },
        { "at a reversed axis", 10, 0, 0, 0, 3, 2, 3, -2 },
        { "on an axis end", 0, 0, 10, 0, 10, 0, 10, 0 },
        { "equal axis points act as a vertical", 1, 5, 1, 5, 2, 0, 0, 0 },
        // Far out on slanted axes, points on the axis stay to the bit.
        { "on a 3-4-5 axis at 10 m", 0, 0, 3000, -4000, 6000, -8000, 6000, -8000 },
        { "on a 7-24-25 axis at 30 m", -30000, 29000, -29930, 29240, -29720, 29960, -29720,
          29960 },
    };
    for (const Case &c : cases) {
        float x = c.x;
        float y = c.y;
        mirrorPoint(c.ax1, c.ay1, c.ax2, c.ay2, x, y);
        // For points on the axis the result must be the same float, not only within 1e-3: (6000,
        // -8000) is twice (3000, -4000), and (-29720, 29960) lies 4 times (70, 240) from (-30000,
        // 29000).
        if (c.x == c.ex && c.y == c.ey) {
            EXPECT_EQ(x, c.ex) << c.name;
            EXPECT_EQ(y, c.ey) << c.name;
        }
        EXPECT_NEAR(x, c.ex, 1e-3) << c.name;
        EXPECT_NEAR(y, c.ey, 1e-3) << c.name;
    }
}

TEST(VMath, SquareAndFiniteHelpers)
{
    EXPECT_EQ(square(-3.0), 9.0);
    EXPECT_NEAR(degToRad(180.0), VPi, 1e-12);
    EXPECT_NEAR(radToDeg(VPi / 2), 90.0, 1e-12);
    EXPECT_TRUE(allFinite({ 1.0, -2.0, 0.0 }));
    EXPECT_FALSE(allFinite({ 1.0, kNaN }));
    EXPECT_FALSE(allFinite({ kInf }));
}

} // namespace
