#include "files/vcontoursort.h"

#include "files/vcontourcopier.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "core/vshell.h"

#include <cmath>
#include <limits>

// Contour direction: decides the sense of each contour at its top left end point and turns
// it in place. Record positions are looked up once instead of searched per record.

namespace {

constexpr int TextDirectionPass = 298;
constexpr int ProgressInterval = 200;
// The top-point search compares with the fixed tolerance, not the generator's.
constexpr float TopTolerance = 0.001f;

// The highest end point of a contour (the leftmost of equally high ones) and the chord
// that decides there whether the contour runs clockwise.
struct TopPoint
{
    // Far below and right of any drawing, so that the first point always becomes the top.
    float x = std::numeric_limits<float>::infinity();
    float y = -std::numeric_limits<float>::infinity();
    float angle = 360;
    bool arriving = false;

    // The chord's angle is asked for only when the point is or ties the top: most points
    // are neither, and an arc tangent for each would cost more than the walk itself.
    template<typename Angle> void weigh(float px, float py, Angle chordAngle, bool arrivingChord)
    {
        const bool sameY = compFloat(py, y, TopTolerance);
        if (sameY && compFloat(px, x, TopTolerance)) {
            const float a = chordAngle();
            if (a < angle && a > 179.999f) {
                angle = a;
                arriving = arrivingChord;
            }
        } else if ((sameY && px < x) || (!sameY && py > y)) {
            const float a = chordAngle();
            x = px;
            y = py;
            angle = a <= 0.01f ? 360.0f : a;
            arriving = arrivingChord;
        }
    }
};

// Twice the area a closed run of copies encloses, positive when it runs counter-clockwise
// round it, and the run's length. The chords give the polygon through the element ends
// (the shoelace sum of x1 y2 - x2 y1, taken from the first start so that far from the
// origin no digits cancel); an arc adds the segment between its chord and itself,
// r^2 (phi - sin phi) twice over for a span phi, on the left of its chord when it runs
// counter-clockwise; a circle alone is the segment of a whole turn.
std::pair<double, double> enclosedArea(const QList<VElement *> &copies, int i0, int count)
{
    const double ox = copies.at(i0)->x1;
    const double oy = copies.at(i0)->y1;
    double twiceArea = 0;
    double length = 0;
    for (int i = i0; i < i0 + count; ++i) {
        const VElement *e = copies.at(i);
        const double x1 = e->x1 - ox, y1 = e->y1 - oy;
        const double x2 = vEndX(e) - ox, y2 = vEndY(e) - oy;
        twiceArea += x1 * y2 - x2 * y1;
        length += double(e->getLength());
        if (e->isCircular()) {
            const bool clockwise = e->hasFlags(VElement::REVERSED);
            const double span = arcSweep(e->a1, e->a2, clockwise).span;
            const double segment = double(e->cr) * double(e->cr) * (span - std::sin(span));
            twiceArea += clockwise ? -segment : segment;
        }
    }
    return { twiceArea, length };
}

} // namespace

bool VContourSort::runsAgainstDrawing(const QList<VElement *> &copies, int i0,
                                      const std::vector<char> &turned, const VElement *first,
                                      bool closed)
{
    if (!closed && first->type != VElement::ARC)
        return false;
    double along = 0;
    double against = 0;
    for (size_t k = 0; k < turned.size(); ++k) {
        const VElement *e = copies.at(i0 + int(k));
        if (e->type == VElement::LINE)
            (turned[k] ? against : along) += double(e->getLength());
    }
    // Lengths that differ by less than the tolerance do not decide: a save may round their
    // ends by a millionth.
    if (std::fabs(against - along) > double(VTolerance))
        return against > along;
    if (closed) {
        // A strip narrower than the tolerance (twice its area under tolerance times its
        // length) has no inside to run round.
        const auto [twiceArea, length] = enclosedArea(copies, i0, int(turned.size()));
        if (std::fabs(twiceArea) > double(VTolerance) * length)
            return twiceArea < 0;
    }
    return first->type == VElement::ARC && first->hasFlags(VElement::REVERSED);
}

bool VContourSort::orderByDirection(char direction)
{
    VDrawing *g = m_graphic;
    const QList<VElement *> &elements = g->elements;
    VShell::instance()->iniProgress(int(cont.size()), VIni::instance()->getText(TextDirectionPass));
    const std::vector<std::pair<int, int>> ends = locateRecords();

    for (size_t r = 0; r < cont.size(); ++r) {
        VShell::instance()->setProgress(int(r), ProgressInterval);
        // The next record's elements, while this one is looked at.
        if (r + 1 < cont.size())
            vPrefetchRange(elements, ends[r + 1].first, ends[r + 1].second);
        VElement *first = cont[r].first;
        VElement *last = cont[r].last;
        const int i0 = ends[r].first;
        const int i1 = ends[r].second;
        if (i0 < 0 || i1 < 0 || i1 < i0)
            continue;

        bool clockwise = false;
        bool turnIt = false;
        int counted = 0;
        const bool bySense = direction == VCamOptions::DirectionClockwise
            || direction == VCamOptions::DirectionCounterClockwise;
        if (bySense) {
            TopPoint top;
            for (int i = i0; i <= i1; ++i) {
                vPrefetchAhead(elements, i);
                const VElement *e = elements.at(i);
                if (!e->hasFlags(VElement::VISIBLE) || e->contour != int(r))
                    continue;
                ++counted;
                const float ex = vEndX(e);
                const float ey = vEndY(e);
                top.weigh(e->x1, e->y1, [&] { return getAngle(e->x1, e->y1, ex, ey); }, false);
                top.weigh(ex, ey, [&] { return getAngle(ex, ey, e->x1, e->y1); }, true);
            }
            clockwise = top.arriving;
        } else if (direction == VCamOptions::DirectionSide) {
            turnIt = last->getLength() > first->getLength();
        }

        if (bySense && counted <= 2) {
            const bool arcs = first->type == last->type
                && (first->type == VElement::ARC || first->type == VElement::CIRCLE);
            if (arcs) {
                const bool wantReversed = direction == VCamOptions::DirectionClockwise;
                if (last->hasAnyFlag(VElement::REVERSED) != wantReversed)
                    last->turn();
                if (first != last && first->hasAnyFlag(VElement::REVERSED) != wantReversed)
                    first->turn();
            }
            continue;
        }
        const bool reverse = (direction == VCamOptions::DirectionCounterClockwise && clockwise)
            || (direction == VCamOptions::DirectionClockwise && !clockwise)
            || (direction == VCamOptions::DirectionSide && turnIt);
        if (first == last || !reverse)
            continue;
        const int middle = int((i0 + i1) * 0.5);
        for (int i = i0; i <= middle; ++i) {
            const int mirror = i1 - (i - i0);
            elements.at(i)->turn();
            if (mirror != i) {
                elements.at(mirror)->turn();
                vExchangeContents(elements.at(i), elements.at(mirror));
            }
        }
    }
    VShell::instance()->delProgress();
    return true;
}
