#ifndef VDXFSPLINE_H
#define VDXFSPLINE_H

#include "core/vmath.h"

#include <vector>

// The curve of a DXF SPLINE entity: a rational B-spline of the degree (71) over the knots (40)
// with the weights (41) and control points (10/20), or, for a spline that has fit points
// (11/21) only, the cubic through them. The cubic through fit points is the one other
// programs draw: parameters in proportion to the chord lengths, the knots at the fit points,
// end tangents from the start and end tangent (12/22, 13/23) or, lacking them, estimated
// from five points (from the chord between two), each as long as the whole polygon of fit
// points; two fit points without a tangent make the line between them.
//
// A closed spline whose knots fit its points but whose curve does not close over them is
// periodic: its points and knots run on round through the first points again.
//
// Values a file gets wrong fall back to what it most likely meant: knots that do not fit the
// degree and the control points are left out for uniform ones (clamped to the end points,
// or, for a closed spline, running round through the first points again); weights that are
// not one positive weight per point are left out; a degree the points cannot carry is
// lowered.
class VDxfSpline
{
public:
    // Flags (group 70).
    static constexpr int Closed = 1;
    static constexpr int Periodic = 2;
    // Highest degree taken; a higher one is lowered to it.
    static constexpr int MaxDegree = 15;

    struct Groups
    {
        int degree = 3;
        int flags = 0;
        std::vector<double> knots;
        std::vector<double> weights;
        std::vector<VPointD> controlPoints;
        std::vector<VPointD> fitPoints;
        VPointD startTangent;
        VPointD endTangent;
        bool haveStartTangent = false;
        bool haveEndTangent = false;
    };

    // False when the groups define no curve (fewer than two points of either kind).
    bool build(const Groups &groups);

    // The points of the chain that draws the curve: segmentsPerSpan steps on every knot span
    // (one for a spline of degree 1), from the start of the curve to its end, no more than maxPoints (the steps per span
    // shrink to fit). Every point lies on the curve.
    std::vector<VPointD> chain(int segmentsPerSpan, int maxPoints) const;

    // The point at parameter u of the knot range.
    VPointD pointAt(double u) const;
    int degree() const { return m_degree; }
    // Whether the file's knots did not fit its control points, and the curve was drawn on
    // uniform ones: a guess at what it meant.
    bool guessedKnots() const { return m_guessedKnots; }
    const std::vector<double> &knots() const { return m_knots; }
    const std::vector<VPointD> &controlPoints() const { return m_points; }

private:
    bool buildFromControlPoints(const Groups &groups);
    bool buildThroughFitPoints(const Groups &groups);
    // The span k with knots[k] <= u < knots[k + 1] inside the range.
    int spanOf(double u) const;
    // Whether the curve over its knot range ends where it starts.
    bool closes() const;
    // Runs the curve of a periodic spline round through its first points again.
    void wrapPeriodic();

    int m_degree = 0;
    bool m_guessedKnots = false;
    std::vector<double> m_knots;
    std::vector<double> m_weights; // empty: all 1
    std::vector<VPointD> m_points;
};

#endif // VDXFSPLINE_H
