#include "core/vsnapsearch.h"

#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vmath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double NoPoint = double(VNoValue);
constexpr int MaxGridDecades = 12;

// Slack of the cheap reach tests, which must never drop an element that the exact measure
// would take: the equality tolerance of element ends, and a few float steps of rounding at
// the place.
double reachSlack(double magnitude)
{
    return 2.0 * double(VTolerance) + 4.0 * floatStepAt(magnitude);
}

bool isCandidate(const VElement *element)
{
    return element->hasFlags(VElement::VISIBLE);
}

// How far the point lies outside the element's border box (0 inside).
double boxDistance(const VElement *element, double px, double py)
{
    const double dx = std::max({ double(element->left) - px, 0.0, px - double(element->right) });
    const double dy = std::max({ double(element->bottom) - py, 0.0, py - double(element->top) });
    return std::hypot(dx, dy);
}

// A distance from the point to a line, arc or circle that is never larger than the true one:
// to the segment, or to the arc's whole circle.
double lowerDistance(const VElement *element, double px, double py)
{
    if (element->type == VElement::LINE) {
        const double dx = double(element->x2) - element->x1;
        const double dy = double(element->y2) - element->y1;
        const double lengthSquared = dx * dx + dy * dy;
        double t = 0.0;
        // The foot's parameter along the segment, clamped to its ends.
        if (lengthSquared > 0)
            t = std::clamp(((px - element->x1) * dx + (py - element->y1) * dy) / lengthSquared,
                           0.0, 1.0);
        return std::hypot(px - (element->x1 + t * dx), py - (element->y1 + t * dy));
    }
    if (element->isCircular())
        return std::fabs(std::hypot(px - double(element->cx), py - double(element->cy))
                         - double(element->cr));
    return boxDistance(element, px, py);
}

// The digits of the shortest decimal that reads back as value, scaled by 10^exponent and
// read as double: one rounding from the written decimal.
double scaledDecimal(float value, int exponent)
{
    // Scientific form, "d.ddde-xx": the written exponent and ours are added.
    char text[64];
    const auto written = std::to_chars(text, text + 40, value, std::chars_format::scientific);
    char *mark = std::find(text, written.ptr, 'e');
    int own = 0;
    if (mark != written.ptr)
        std::from_chars(mark + 1 + (mark[1] == '+' ? 1 : 0), written.ptr, own);
    char *end = mark;
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, own + exponent).ptr;
    double result = 0.0;
    std::from_chars(text, end, result);
    return result;
}

} // namespace

VSnapSearch::VSnapSearch(const VDrawing *drawing, double mouseX, double mouseY, double range)
    : m_drawing(drawing)
    , m_mouseX(mouseX)
    , m_mouseY(mouseY)
    , m_range(range)
    , m_reach(range + reachSlack(std::max(std::fabs(mouseX), std::fabs(mouseY)) + range))
{
}

bool VSnapSearch::hasCandidates() const
{
    return m_drawing && m_drawing->hasElements();
}

bool VSnapSearch::put(bool found, double px, double py, float *x, float *y) const
{
    if (!found) {
        px = m_mouseX;
        py = m_mouseY;
    }
    if (x)
        *x = float(px);
    if (y)
        *y = float(py);
    return found;
}

bool VSnapSearch::outOfReach(const VElement *element) const
{
    // Most elements lie beyond the reach on one axis alone: two comparisons settle them.
    const double dx = std::max(double(element->left) - m_mouseX, m_mouseX - double(element->right));
    const double dy = std::max(double(element->bottom) - m_mouseY, m_mouseY - double(element->top));
    if (dx > m_reach || dy > m_reach)
        return true;
    return square(std::max(dx, 0.0)) + square(std::max(dy, 0.0)) > m_reach * m_reach;
}

bool VSnapSearch::endpoint(float *x, float *y) const
{
    if (!hasCandidates())
        return put(false, 0, 0, x, y);
    // Squared distances: the order is the same and no root is taken per point.
    double best = m_range * m_range;
    bool found = false;
    double bestX = 0.0;
    double bestY = 0.0;
    const auto consider = [&](float px, float py) {
        const double d = square(double(px) - m_mouseX) + square(double(py) - m_mouseY);
        if (d < best) {
            best = d;
            bestX = px;
            bestY = py;
            found = true;
        }
    };
    for (const VElement *element : m_drawing->elements) {
        if (!isCandidate(element))
            continue;
        consider(element->x1, element->y1);
        // The second point of these holds no end: a text's spacing, a rectangle's corner.
        if (element->isNotPointTextRect())
            consider(element->x2, element->y2);
    }
    return put(found, bestX, bestY, x, y);
}

VElement *VSnapSearch::nearestElement(int typeGroup, const VElement *exclude) const
{
    if (!hasCandidates())
        return nullptr;
    const float mx = float(m_mouseX);
    const float my = float(m_mouseY);
    double best = m_range;
    VElement *nearest = nullptr;
    for (VElement *element : m_drawing->elements) {
        if (element == exclude || !isCandidate(element) || !element->isOfTypeGroup(typeGroup)
            || outOfReach(element))
            continue;
        const double d = element->getDistanceToPoint(mx, my, false);
        if (d < best) {
            best = d;
            nearest = element;
        }
    }
    return nearest;
}

bool VSnapSearch::centre(float *x, float *y) const
{
    const VElement *element = nearestCandidate();
    return element ? put(true, element->getCenterX(), element->getCenterY(), x, y)
                   : put(false, 0, 0, x, y);
}

bool VSnapSearch::middle(float *x, float *y) const
{
    const VElement *element = nearestCandidate();
    return element ? put(true, element->getMiddleX(), element->getMiddleY(), x, y)
                   : put(false, 0, 0, x, y);
}

bool VSnapSearch::onElement(float *x, float *y) const
{
    const VElement *element = nearestCandidate();
    if (!element)
        return put(false, 0, 0, x, y);
    float fx = VNoValue;
    float fy = VNoValue;
    element->getNearestPointOnElement(&fx, &fy, float(m_mouseX), float(m_mouseY));
    return put(true, fx, fy, x, y);
}

bool VSnapSearch::alongElement(double distance, float *x, float *y) const
{
    const VElement *element = nearestCandidate();
    if (!element)
        return put(false, 0, 0, x, y);
    // Beyond either end there is no point on the element: the place it gives is refused
    // like a point beyond the sheet.
    if (!(distance >= 0.0) || distance > double(element->getLength()) + double(VTolerance))
        return put(true, NoPoint, NoPoint, x, y);
    const double toStart = square(double(element->x1) - m_mouseX) + square(double(element->y1) - m_mouseY);
    const double toEnd = square(double(element->x2) - m_mouseX) + square(double(element->y2) - m_mouseY);
    float px = VNoValue;
    float py = VNoValue;
    element->getDistPoint(&px, &py, float(distance), toStart <= toEnd);
    return put(true, px, py, x, y);
}

bool VSnapSearch::intersection(float *x, float *y) const
{
    if (!hasCandidates())
        return put(false, 0, 0, x, y);
    // An intersection within the radius lies on both elements, so each of them passes within
    // the radius too; texts never intersect.
    struct Candidate
    {
        const VElement *element;
        double distance;
        qsizetype index;
        double left, bottom, right, top;
    };
    std::vector<Candidate> candidates;
    const QList<VElement *> &elements = m_drawing->elements;
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const VElement *element = elements.at(i);
        if (!isCandidate(element) || element->type == VElement::POINT
            || element->type == VElement::TEXT)
            continue;
        // The border box widened by the radius holds the mouse, strictly on all sides.
        if (!(double(element->left) - m_range < m_mouseX
              && m_mouseX < double(element->right) + m_range
              && double(element->bottom) - m_range < m_mouseY
              && m_mouseY < double(element->top) + m_range))
            continue;
        const double d = lowerDistance(element, m_mouseX, m_mouseY);
        if (d < m_reach)
            candidates.push_back(
                { element, d, i, element->left, element->bottom, element->right, element->top });
    }
    if (candidates.size() > size_t(MaxIntersectionCandidates)) {
        // The nearest ones, back in list order.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate &a, const Candidate &b) {
                             return a.distance < b.distance;
                         });
        candidates.resize(size_t(MaxIntersectionCandidates));
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate &a, const Candidate &b) { return a.index < b.index; });
    }

    double best = m_range;
    bool found = false;
    double bestX = 0.0;
    double bestY = 0.0;
    const auto consider = [&](bool valid, float px, float py) {
        if (!valid)
            return;
        const double d = std::hypot(double(px) - m_mouseX, double(py) - m_mouseY);
        if (d < best) {
            best = d;
            bestX = px;
            bestY = py;
            found = true;
        }
    };
    // A point nearer than the best lies within the best distance of the mouse and in both
    // border boxes, give or take the touch tolerance within which elements meet (the slack):
    // pairs whose boxes share no such place are not measured. Most pairs near the mouse are
    // dropped so, at four comparisons each.
    const double slack = 2.0 * (m_reach - m_range);
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate &a = candidates[i];
        for (size_t k = i + 1; k < candidates.size(); ++k) {
            const Candidate &b = candidates[k];
            const double reach = best + slack;
            if (std::max({ a.left, b.left, m_mouseX - reach })
                    > std::min({ a.right, b.right, m_mouseX + reach }) + slack
                || std::max({ a.bottom, b.bottom, m_mouseY - reach })
                    > std::min({ a.top, b.top, m_mouseY + reach }) + slack)
                continue;
            bool valid1 = false;
            bool valid2 = false;
            bool tangent = false;
            float x1 = VNoValue, y1 = VNoValue, x2 = VNoValue, y2 = VNoValue;
            a.element->getIntersection(b.element, &valid1, &x1, &y1, &valid2, &x2, &y2, &tangent,
                                       true);
            consider(valid1, x1, y1);
            consider(valid2, x2, y2);
        }
    }
    return put(found, bestX, bestY, x, y);
}

double VSnapSearch::gridStep(float gridWidth, double zoom, double minPixels)
{
    if (!(gridWidth >= float(MinGridWidth)) || !std::isfinite(gridWidth))
        gridWidth = float(MinGridWidth);
    int exponent = 0;
    double step = scaledDecimal(gridWidth, exponent);
    // From 1e-5 a step passes 10000 within ten decades; the count bounds the walk whatever
    // the numbers.
    while (step * zoom < minPixels && step < MaxGridStep && exponent < MaxGridDecades)
        step = scaledDecimal(gridWidth, ++exponent);
    return step;
}

double VSnapSearch::gridPoint(double c, double step)
{
    if (!(step > 0) || !std::isfinite(c))
        return 0.0;
    // n = ceil(c / g - 1/2) is the nearest multiple, the smaller of two equally near ones.
    const double limit = std::floor(double(VNoValue) / step);
    const double n = std::clamp(std::ceil(c / step - 0.5), -limit, limit);
    return n * step;
}
