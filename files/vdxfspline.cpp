#include "files/vdxfspline.h"

#include <algorithm>
#include <cmath>

namespace {

VPointD operator+(const VPointD &a, const VPointD &b)
{
    return VPointD { a.x + b.x, a.y + b.y };
}

VPointD operator-(const VPointD &a, const VPointD &b)
{
    return VPointD { a.x - b.x, a.y - b.y };
}

VPointD operator*(double f, const VPointD &a)
{
    return VPointD { f * a.x, f * a.y };
}

double length(const VPointD &a)
{
    return std::hypot(a.x, a.y);
}

double crossLength(const VPointD &a, const VPointD &b)
{
    return std::fabs(a.x * b.y - a.y * b.x);
}

bool isFinitePoint(const VPointD &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Knots that rise from 0 by 1, the first and last degree + 1 of them equal when clamped.
std::vector<double> uniformKnots(int points, int degree, bool clamped)
{
    std::vector<double> knots;
    const int count = points + degree + 1;
    knots.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        if (clamped)
            knots.push_back(double(std::clamp(i - degree, 0, points - degree)));
        else
            knots.push_back(double(i));
    }
    return knots;
}

// Knots a B-spline of so many points and this degree can run over: as many as it needs,
// finite, never falling, and spanning a range.
bool fits(const std::vector<double> &knots, int points, int degree)
{
    if (knots.size() != size_t(points + degree + 1))
        return false;
    for (size_t i = 0; i < knots.size(); ++i) {
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    }
    return knots[size_t(degree)] < knots[size_t(points)];
}

// The direction of the curve at the first (atEnd false) or last fit point, estimated from
// five points: the chords beyond the ends continued by their differences (at least two fit
// points).
VPointD estimatedTangent(const std::vector<VPointD> &p, bool atEnd)
{
    const size_t n = p.size();
    // Two points give no differences of chords: the chord itself.
    if (n < 3)
        return p.back() - p.front();
    // The chords q1 .. q(n-1) between the points, and two more at either end.
    const auto q = [&](long k) -> VPointD {
        const long last = long(n) - 1;
        if (k >= 1 && k <= last)
            return p[size_t(k)] - p[size_t(k - 1)];
        if (k == 0)
            return 2.0 * (p[1] - p[0]) - (p[2] - p[1]);
        if (k == -1) {
            const VPointD q0 = 2.0 * (p[1] - p[0]) - (p[2] - p[1]);
            return 2.0 * q0 - (p[1] - p[0]);
        }
        const VPointD qn = 2.0 * (p[n - 1] - p[n - 2]) - (p[n - 2] - p[n - 3]);
        if (k == last + 1)
            return qn;
        return 2.0 * qn - (p[n - 1] - p[n - 2]);
    };
    const long k = atEnd ? long(n) - 1 : 0;
    const double v1 = crossLength(q(k - 1), q(k));
    const double v2 = crossLength(q(k + 1), q(k + 2));
    // Points on a line give no weights: the two chords count alike.
    const double alpha = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
    return (1.0 - alpha) * q(k) + alpha * q(k + 1);
}

// The tangent scaled to the length, or the estimate when the file gives none usable.
VPointD endDerivative(bool given, const VPointD &tangent, const std::vector<VPointD> &points,
                      bool atEnd, double total)
{
    VPointD t = tangent;
    if (!given || !isFinitePoint(t) || !(length(t) > 0))
        t = estimatedTangent(points, atEnd);
    const double l = length(t);
    if (!(l > 0) || !std::isfinite(l))
        t = atEnd ? points.back() - points[points.size() - 2] : points[1] - points[0];
    return (total / length(t)) * t;
}

} // namespace

bool VDxfSpline::build(const Groups &groups)
{
    m_degree = 0;
    m_guessedKnots = false;
    m_knots.clear();
    m_weights.clear();
    m_points.clear();
    if (groups.controlPoints.size() >= 2)
        return buildFromControlPoints(groups);
    return buildThroughFitPoints(groups);
}

bool VDxfSpline::buildFromControlPoints(const Groups &groups)
{
    const int n = int(groups.controlPoints.size());
    const int degree = std::min(std::clamp(groups.degree, 1, MaxDegree), n - 1);
    m_points = groups.controlPoints;
    const bool weighted = groups.weights.size() == size_t(n)
        && std::all_of(groups.weights.begin(), groups.weights.end(),
                       [](double w) { return std::isfinite(w) && w > 0; });
    if (weighted)
        m_weights = groups.weights;
    m_degree = degree;
    const bool closed = (groups.flags & (Closed | Periodic)) != 0;
    if (fits(groups.knots, n, degree)) {
        m_knots = groups.knots;
        // A closed spline written periodic lists its points once, with knots running on
        // evenly past the ends: it runs round through its first points again.
        if (closed && n > degree && m_knots.front() < m_knots[size_t(degree)] && !closes())
            wrapPeriodic();
        return true;
    }
    const auto wrap = [&] {
        // A closed spline that lists its points once runs through the first ones again.
        for (int i = 0; i < degree; ++i) {
            m_points.push_back(m_points[size_t(i)]);
            if (weighted)
                m_weights.push_back(m_weights[size_t(i)]);
        }
    };
    if (closed && fits(groups.knots, n + degree, degree)) {
        wrap();
        m_knots = groups.knots;
        return true;
    }
    // No knots of the file's fit: the curve is a guess.
    m_guessedKnots = true;
    if (closed && n > degree) {
        wrap();
        m_knots = uniformKnots(n + degree, degree, false);
        return true;
    }
    m_knots = uniformKnots(n, degree, true);
    return true;
}

bool VDxfSpline::closes() const
{
    const VPointD start = pointAt(m_knots[size_t(m_degree)]);
    const VPointD end = pointAt(m_knots[m_points.size()]);
    return std::hypot(end.x - start.x, end.y - start.y) <= double(VTolerance);
}

void VDxfSpline::wrapPeriodic()
{
    // The knots repeat with the period of the points: k(i + n) = k(i) + (k(n) - k(0)).
    const size_t n = m_points.size();
    const double period = m_knots[n] - m_knots[0];
    for (int i = 0; i < m_degree; ++i) {
        m_points.push_back(m_points[size_t(i)]);
        if (!m_weights.empty())
            m_weights.push_back(m_weights[size_t(i)]);
        m_knots.push_back(m_knots[m_knots.size() - n] + period);
    }
}

bool VDxfSpline::buildThroughFitPoints(const Groups &groups)
{
    // Repeated points have no chord to put a parameter on.
    std::vector<VPointD> q;
    for (const VPointD &p : groups.fitPoints) {
        if (q.empty() || length(p - q.back()) > 0)
            q.push_back(p);
    }
    const size_t n = q.size();
    if (n < 2)
        return false;
    if (n == 2 && !groups.haveStartTangent && !groups.haveEndTangent) {
        m_degree = 1;
        m_points = q;
        m_knots = { 0, 0, 1, 1 };
        return true;
    }
    // Parameters in proportion to the chord lengths, 0 to 1.
    std::vector<double> t(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        t[i] = t[i - 1] + length(q[i] - q[i - 1]);
    const double total = t.back();
    if (!(total > 0) || !std::isfinite(total))
        return false;
    for (double &v : t)
        v /= total;
    t.back() = 1.0;

    // The cubic with the knots at the fit points, twice differentiable, and the given end
    // derivatives: the derivatives d at the inner points solve a tridiagonal system
    //   h(i) d(i-1) + 2 (h(i-1) + h(i)) d(i) + h(i-1) d(i+1)
    //     = 3 (h(i) (q(i) - q(i-1)) / h(i-1) + h(i-1) (q(i+1) - q(i)) / h(i)).
    std::vector<VPointD> d(n);
    d.front() = endDerivative(groups.haveStartTangent, groups.startTangent, q, false, total);
    d.back() = endDerivative(groups.haveEndTangent, groups.endTangent, q, true, total);
    std::vector<double> upper(n, 0.0);
    std::vector<VPointD> right(n);
    double previousUpper = 0;
    VPointD previousRight = d.front();
    for (size_t i = 1; i + 1 < n; ++i) {
        const double h0 = t[i] - t[i - 1];
        const double h1 = t[i + 1] - t[i];
        double diagonal = 2.0 * (h0 + h1);
        VPointD r = 3.0 * ((h1 / h0) * (q[i] - q[i - 1]) + (h0 / h1) * (q[i + 1] - q[i]));
        if (i + 2 == n)
            r = r - h0 * d.back();
        // Forward elimination of the lower diagonal h1 (the known d0 for the first row).
        if (i == 1) {
            r = r - h1 * d.front();
        } else {
            diagonal -= h1 * previousUpper;
            r = r - h1 * previousRight;
        }
        upper[i] = (i + 2 == n) ? 0.0 : h0 / diagonal;
        right[i] = (1.0 / diagonal) * r;
        previousUpper = upper[i];
        previousRight = right[i];
    }
    for (size_t i = n - 2; i >= 1; --i) {
        d[i] = right[i];
        if (i + 2 < n)
            d[i] = d[i] - upper[i] * d[i + 1];
    }
    // One cubic Bezier piece between neighbouring fit points, each knot three times inside.
    m_degree = 3;
    m_points.push_back(q[0]);
    m_knots = { 0, 0, 0, 0 };
    for (size_t i = 0; i + 1 < n; ++i) {
        const double h = t[i + 1] - t[i];
        m_points.push_back(q[i] + (h / 3.0) * d[i]);
        m_points.push_back(q[i + 1] - (h / 3.0) * d[i + 1]);
        m_points.push_back(q[i + 1]);
        for (int k = 0; k < (i + 2 < n ? 3 : 4); ++k)
            m_knots.push_back(t[i + 1]);
    }
    return std::all_of(m_points.begin(), m_points.end(), isFinitePoint);
}

int VDxfSpline::spanOf(double u) const
{
    const int n = int(m_points.size());
    const auto first = m_knots.begin() + m_degree;
    const auto last = m_knots.begin() + n;
    int k = int(std::upper_bound(first, last, u) - m_knots.begin()) - 1;
    k = std::clamp(k, m_degree, n - 1);
    // The end of the range belongs to the last span that is one.
    while (k > m_degree && !(m_knots[size_t(k)] < m_knots[size_t(k) + 1]))
        --k;
    return k;
}

VPointD VDxfSpline::pointAt(double u) const
{
    // De Boor's algorithm on the weighted points (x w, y w, w).
    const int p = m_degree;
    const int k = spanOf(u);
    struct Weighted
    {
        double x, y, w;
    };
    Weighted d[MaxDegree + 1];
    for (int j = 0; j <= p; ++j) {
        const size_t i = size_t(j + k - p);
        const double w = m_weights.empty() ? 1.0 : m_weights[i];
        d[j] = Weighted { m_points[i].x * w, m_points[i].y * w, w };
    }
    for (int r = 1; r <= p; ++r) {
        for (int j = p; j >= r; --j) {
            const double left = m_knots[size_t(j + k - p)];
            const double right = m_knots[size_t(j + 1 + k - r)];
            const double alpha = right > left ? (u - left) / (right - left) : 0.0;
            d[j] = Weighted { (1 - alpha) * d[j - 1].x + alpha * d[j].x,
                              (1 - alpha) * d[j - 1].y + alpha * d[j].y,
                              (1 - alpha) * d[j - 1].w + alpha * d[j].w };
        }
    }
    return VPointD { d[p].x / d[p].w, d[p].y / d[p].w };
}

std::vector<VPointD> VDxfSpline::chain(int segmentsPerSpan, int maxPoints) const
{
    std::vector<VPointD> points;
    if (m_points.size() < 2)
        return points;
    const int n = int(m_points.size());
    std::vector<int> spans;
    for (int k = m_degree; k < n; ++k) {
        if (m_knots[size_t(k)] < m_knots[size_t(k) + 1])
            spans.push_back(k);
    }
    if (spans.empty())
        return points;
    const int room = std::max(1, (maxPoints - 1) / int(spans.size()));
    // A spline of degree 1 is the polygon of its points: one line a span draws it exactly.
    const int steps = m_degree == 1 ? 1 : std::clamp(segmentsPerSpan, 1, room);
    points.reserve(spans.size() * size_t(steps) + 1);
    points.push_back(pointAt(m_knots[size_t(m_degree)]));
    for (const int k : spans) {
        const double a = m_knots[size_t(k)];
        const double b = m_knots[size_t(k) + 1];
        for (int j = 1; j <= steps; ++j)
            points.push_back(pointAt(j == steps ? b : a + (b - a) * j / steps));
    }
    return points;
}
