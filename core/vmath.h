#ifndef VMATH_H
#define VMATH_H

#include <algorithm>
#include <cmath>
#include <initializer_list>

// Geometry convention of the whole program: millimetres, angles in degrees counted
// counter-clockwise from the positive x axis and kept in [0, 360). Values are stored as
// float and computed in double.

// Two coordinates or angles closer than this are equal.
inline constexpr float VTolerance = 0.001f;
// Result of a coordinate or distance query that has no answer.
inline constexpr float VNoValue = 32768.0f;

inline constexpr double VPi = 3.14159265358979323846;
// Pi as the float that arc lengths and distance-to-angle conversions use.
inline constexpr float VPiFloat = 3.1415927f;
inline constexpr double VDegToRad = 0.017453292519943295;
inline constexpr double VRadToDeg = 57.29577951308232;

// The float step (unit in the last place) at the magnitude m, for finite m: the power of two
// of m's float exponent times 2^-23. Subnormal magnitudes give 0: there the tolerance rules.
// Beyond the float range the step is infinite.
double floatStepAt(double magnitude);

// The one notion of "equal within the tolerance" in the program: -t < b - a < t, with the
// difference taken in double so that no rounding decides it. Floats rounded from decimals
// keep the written edge: 1.001f - 1.0f is a little above 0.001f.
//
// The tolerance t is the given one, widened to 1.5 float steps at the larger magnitude of a
// and b where a step is larger. Beyond 8,192 a float step (2^-10 at 8,192, 2^-9 at 16,384)
// comes near or above 0.001: a point computed in double and rounded once lies within half a
// step of its exact place, so two roundings of one point may be a whole step apart and must
// still be one point. 1.5 steps take one step and leave two steps apart as different points.
// The cheap test first: a step is at most m * 2^-23, so a difference of 1.5 * m * 2^-23 or
// more is never within 1.5 steps, and only near misses need the step itself.
inline bool withinTolerance(double a, double b, double tolerance = VTolerance)
{
    const double difference = b - a;
    if (-tolerance < difference && difference < tolerance)
        return true;
    // A tolerance of 0 takes equal values only; one that is negative or no number makes
    // nothing equal. Neighbours are equal only within a positive tolerance.
    if (!(tolerance > 0))
        return tolerance == 0 && difference == 0;
    const double distance = std::fabs(difference);
    const double magnitude = std::max(std::fabs(a), std::fabs(b));
    constexpr double StepBound = 1.5 / 8388608.0; // 1.5 * 2^-23
    if (!(distance < magnitude * StepBound))
        return false;
    return distance < 1.5 * floatStepAt(magnitude);
}

// A half width of a search window around a value of the given magnitude that holds every
// value equal to it by withinTolerance: the tolerance or the cheap bound of 1.5 steps,
// whichever is larger, with a margin for the window's own rounding and for neighbours of a
// slightly larger magnitude.
inline double toleranceReach(double magnitude, double tolerance = VTolerance)
{
    return std::max(tolerance, std::fabs(magnitude) * (1.5 / 8388608.0)) * 1.0001;
}

bool compFloat(float a, float b, float tolerance = VTolerance);

// Two points are one when both coordinates are equal within the tolerance.
bool samePoint(float x1, float y1, float x2, float y2, float tolerance = VTolerance);

// The angle brought into [0, 360). Non-finite angles give 0. Taken in double, so that a
// negative angle is brought into range before it is rounded to float.
float correctAngle(double angle);
// The same in double, for angles that are kept exact down to a sine and cosine.
double correctAngleExact(double angle);
void correctAngleRef(float &angle);

// Whether a lies on the counter-clockwise way from `from` to `to`, both ends included.
bool isAngleBetween(float a, float from, float to);

// Direction of the vector from (x1, y1) to (x2, y2) in [0, 360). Components within the
// tolerance of 0 snap to the axes; two equal points give 90.
float getAngle(float x1, float y1, float x2, float y2);

// Counter-clockwise angle from a1 to a2 in [0, 360); equal angles give 0.
float getAngleDiff(float a1, float a2);

// The way an arc from a1 to a2 (degrees) is drawn: counter-clockwise, clockwise when
// reversed. from is a1 in radians, span the turn in radians, at(w) the angle after w of it.
// The end is a2, moved a turn on (back when reversed) when it lies at the start or, within
// DrawnArcOverlap, before it:
//   span = rad(a2 + 360 k) - rad(a1), k = 1 when a2 - DrawnArcOverlap < a1, else 0,
// mirrored for reversed arcs: span = rad(a1) - rad(a2 - 360 k), k = 1 when a1 < a2 +
// DrawnArcOverlap. So ends that meet draw the whole circle (a circle runs from a1 to a1),
// and with both angles in [0, 360) the span lies in (0, 360 + DrawnArcOverlap) degrees.
// Outside that range span may be 0 or less: nothing lies between the ends.
inline constexpr double DrawnArcOverlap = 0.01;
struct VArcSweep
{
    double from = 0;
    double span = 0;
    bool reversed = false;

    double at(double way) const { return reversed ? from - way : from + way; }
};
VArcSweep arcSweep(float a1, float a2, bool reversed);

float getDistance(float x1, float y1, float x2, float y2);

// Turns (x, y) about (cx, cy) by angle degrees, in place. The angle stays in double down to
// its sine and cosine: a float angle near 360 is up to 1.5e-5 degrees off, 0.008 at 30 m.
void rotatePoint(float cx, float cy, float &x, float &y, double angle);

// Mirrors (x, y) at the unbounded line through (ax1, ay1) and (ax2, ay2), in place.
void mirrorPoint(float ax1, float ay1, float ax2, float ay2, float &x, float &y);

// A point computed in double, before it is rounded into an element's floats.
struct VPointD
{
    double x = 0;
    double y = 0;
};

inline double square(double x)
{
    return x * x;
}

inline double degToRad(double degrees)
{
    return degrees * VDegToRad;
}

inline double radToDeg(double radians)
{
    return radians * VRadToDeg;
}

// True when every value is finite (no NaN, no infinity).
bool allFinite(std::initializer_list<double> values);

#endif // VMATH_H
