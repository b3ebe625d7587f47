#include "core/vmath.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Brings a double angle into [0, 360) after it was rounded to float. The test catches values
// such as -1e-8 that only round up to 360 as floats.
float normalizedAngle(double angle)
{
    const float result = float(correctAngleExact(angle));
    if (result >= 360.0f || result == 0.0f)
        return 0.0f; // also turns -0 into 0
    return result;
}

} // namespace

double floatStepAt(double magnitude)
{
    magnitude = std::fabs(magnitude);
    if (!std::isfinite(magnitude))
        return magnitude;
    if (magnitude < double(FLT_MIN))
        return 0.0;
    // Floats in [2^e, 2^(e+1)) lie 2^(e-23) apart; past the largest float, the last step.
    return std::ldexp(1.0, std::min(std::ilogb(magnitude), FLT_MAX_EXP - 1) - 23);
}

bool compFloat(float a, float b, float tolerance)
{
    return withinTolerance(a, b, tolerance);
}

bool samePoint(float x1, float y1, float x2, float y2, float tolerance)
{
    return withinTolerance(x1, x2, tolerance) && withinTolerance(y1, y2, tolerance);
}

float correctAngle(double angle)
{
    return normalizedAngle(angle);
}

// fmod keeps huge angles cheap.
double correctAngleExact(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    double a = std::fmod(angle, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

void correctAngleRef(float &angle)
{
    angle = normalizedAngle(angle);
}

bool isAngleBetween(float a, float from, float to)
{
    if (from <= to)
        return from <= a && a <= to;
    return a >= from || a <= to; // the range wraps through 0
}

float getAngle(float x1, float y1, float x2, float y2)
{
    const double dx = double(x2) - double(x1);
    const double dy = double(y2) - double(y1);
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return 0.0f;
    // Nearly axis-parallel vectors snap to the axis, so that drawn horizontals and verticals
    // keep exact directions.
    if (compFloat(x1, x2, VTolerance))
        return y2 >= y1 ? 90.0f : 270.0f;
    if (compFloat(y1, y2, VTolerance))
        return x2 >= x1 ? 0.0f : 180.0f;
    const double t = radToDeg(std::fabs(std::atan(dy / dx)));
    double angle;
    if (dx > 0)
        angle = dy > 0 ? t : 360.0 - t;
    else
        angle = dy > 0 ? 180.0 - t : 180.0 + t;
    return normalizedAngle(angle);
}

float getAngleDiff(float a1, float a2)
{
    double to = a2;
    if (a1 >= a2)
        to += 360.0;
    const double d = to - double(a1);
    if (d >= 360.0)
        return 0.0f;
    return normalizedAngle(d);
}

VArcSweep arcSweep(float a1, float a2, bool reversed)
{
    double end = a2;
    if (!reversed && double(a2) - DrawnArcOverlap < a1)
        end += 360.0;
    else if (reversed && a1 < double(a2) + DrawnArcOverlap)
        end -= 360.0;
    VArcSweep sweep;
    sweep.from = degToRad(a1);
    const double to = degToRad(end);
    sweep.span = reversed ? sweep.from - to : to - sweep.from;
    sweep.reversed = reversed;
    return sweep;
}

float getDistance(float x1, float y1, float x2, float y2)
{
    const double d = std::sqrt(square(double(x2) - x1) + square(double(y2) - y1));
    const float result = float(d);
    return std::isfinite(result) ? result : VNoValue;
}

void rotatePoint(float cx, float cy, float &x, float &y, double angle)
{
    if (!allFinite({ cx, cy, x, y, angle }))
        return;
    // With d = P - C: P' = C + R(angle) d, in double and rounded once at the end, so that a
    // point 30 m from the centre lands within a float step of its exact place. Quarter turns
    // use exact sines, so that axis-parallel lines stay axis-parallel.
    const double dx = double(x) - cx;
    const double dy = double(y) - cy;
    double c, s;
    const double turn = correctAngleExact(angle);
    if (turn == 0.0) {
        c = 1.0;
        s = 0.0;
    } else if (turn == 90.0) {
        c = 0.0;
        s = 1.0;
    } else if (turn == 180.0) {
        c = -1.0;
        s = 0.0;
    } else if (turn == 270.0) {
        c = 0.0;
        s = -1.0;
    } else {
        const double radians = degToRad(turn);
        c = std::cos(radians);
        s = std::sin(radians);
    }
    const float nx = float(double(cx) + dx * c - dy * s);
    const float ny = float(double(cy) + dx * s + dy * c);
    if (std::isfinite(nx) && std::isfinite(ny)) {
        x = nx;
        y = ny;
    }
}

void mirrorPoint(float ax1, float ay1, float ax2, float ay2, float &x, float &y)
{
    if (!allFinite({ ax1, ay1, ax2, ay2, x, y }))
        return;
    // A point on an end of the axis lies on it.
    if ((compFloat(x, ax1) && compFloat(y, ay1)) || (compFloat(x, ax2) && compFloat(y, ay2)))
        return;
    // Axis through A1 with the unit direction u = (A2 - A1) / |A2 - A1|, taken from the
    // difference in double: a direction through a float angle is off by up to 1e-7 radians,
    // which moves points on the axis by 0.003 at 30 m. Axes within the tolerance of the
    // coordinate axes snap to them like every direction; equal points give the vertical.
    // With v = P - A1 the image is A1 + 2(v.u)u - v.
    double ux, uy;
    if (compFloat(ax1, ax2)) {
        ux = 0.0;
        uy = 1.0;
    } else if (compFloat(ay1, ay2)) {
        ux = 1.0;
        uy = 0.0;
    } else {
        const double dx = double(ax2) - ax1;
        const double dy = double(ay2) - ay1;
        const double length = std::hypot(dx, dy);
        ux = dx / length;
        uy = dy / length;
    }
    const double vx = double(x) - ax1;
    const double vy = double(y) - ay1;
    const double along = vx * ux + vy * uy;
    const float nx = float(ax1 + 2.0 * along * ux - vx);
    const float ny = float(ay1 + 2.0 * along * uy - vy);
    if (std::isfinite(nx) && std::isfinite(ny)) {
        x = nx;
        y = ny;
    }
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}
