#ifndef VMATH_H
#define VMATH_H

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

// The one notion of "equal within the tolerance" in the program: -tolerance < b - a <
// tolerance, with the difference taken in double so that no rounding decides it. Floats
// rounded from decimals keep the written edge: 1.001f - 1.0f is a little above 0.001f.
inline bool withinTolerance(double a, double b, double tolerance = VTolerance)
{
    const double difference = b - a;
    return -tolerance < difference && difference < tolerance;
}

bool compFloat(float a, float b, float tolerance = VTolerance);

// Two points are one when both coordinates are equal within the tolerance.
bool samePoint(float x1, float y1, float x2, float y2, float tolerance = VTolerance);

// The angle brought into [0, 360). Non-finite angles give 0.
float correctAngle(float angle);
void correctAngleRef(float &angle);

// Whether a lies on the counter-clockwise way from `from` to `to`, both ends included.
bool isAngleBetween(float a, float from, float to);

// Direction of the vector from (x1, y1) to (x2, y2) in [0, 360). Components within the
// tolerance of 0 snap to the axes; two equal points give 90.
float getAngle(float x1, float y1, float x2, float y2);

// Counter-clockwise angle from a1 to a2 in [0, 360); equal angles give 0.
float getAngleDiff(float a1, float a2);

float getDistance(float x1, float y1, float x2, float y2);

// Turns (x, y) about (cx, cy) by angle degrees, in place.
void rotatePoint(float cx, float cy, float &x, float &y, float angle);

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
