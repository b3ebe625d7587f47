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

} // namespace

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
