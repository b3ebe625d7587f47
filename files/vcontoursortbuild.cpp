#include "files/vcontoursort.h"

#include "files/vcontourcopier.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vendpointgrid.h"
#include "core/vdrawing.h"

#include <algorithm>
#include <array>

// Contour building. The plain form scans the list from the contour's first element for the
// first untaken element that meets the free end (its start tried before its end) and so
// takes quadratic time. Here the untaken end points wait in a grid; the smallest key among
// the points equal to the free end is the element that scan would find, and the same
// point comparison decides.

namespace {

constexpr int TextBuilding = 296;

// Turns the run i0..i1 of the copies around: each element turned, the two halves exchanged.
void reverseRun(const QList<VElement *> &copies, int i0, int i1)
{
    const int middle = int((i0 + i1) * 0.5);
    for (int i = i0; i <= middle; ++i) {
        const int mirror = i1 - (i - i0);
        copies.at(i)->turn();
        if (mirror != i) {
            copies.at(mirror)->turn();
            vExchangeContents(copies.at(i), copies.at(mirror));
        }
    }
}

} // namespace

bool VContourSort::buildContours(char mode, bool keepDrawnSense, bool linesDecide)
{
    VDrawing *g = m_graphic;
    cont.clear();
    clearMarks(VElement::CONTBEG | VElement::CONTEND | VElement::CONV);
    const QList<VElement *> &elements = g->elements;
    const int n = int(elements.size());
    const float tolerance = g->getTolerance();
    VContourCopier copier(g, TextBuilding);
    // Room for a contour per element costs only address space; growing by doubling would
    // touch twice the memory.
    cont.reserve(size_t(n));

    // Across layers one group for all; otherwise contours stay on one layer.
    const bool byLayer = mode != VCamOptions::LayersAny;
    std::array<std::vector<int>, 256> layerElements;
    if (mode == VCamOptions::LayersOneByOne) {
        for (int i = 0; i < n; ++i) {
            const VElement *e = elements.at(i);
            if (e->hasFlags(VElement::VISIBLE))
                layerElements[e->layer].push_back(i);
        }
    }
    VEndpointGrid grid;
    grid.build(
        [&](auto visit) {
            for (int i = 0; i < n; ++i) {
                const VElement *e = elements.at(i);
                if (!e->hasFlags(VElement::VISIBLE) || e->type == VElement::TEXT)
                    continue; // a text is never joined
                const int group = byLayer ? e->layer : 0;
                visit(VEndpointGrid::Point { e->x1, e->y1, e->x2, e->y2, quint32(i) * 2, group,
                                             elements.at(i) });
                visit(VEndpointGrid::Point { e->x2, e->y2, e->x1, e->y1, quint32(i) * 2 + 1,
                                             group, elements.at(i) });
            }
        },
        tolerance);
    auto taken = [&copier](quint32 key) { return copier.wasTaken(int(key / 2)); };
    auto isAvailable
        = [&](int i) { return !copier.wasTaken(i) && elements.at(i)->hasFlags(VElement::VISIBLE); };

    int counter = 0;
    int currentLayer = -1;
    int searchStart = 0;
    // One layer at a time: the next untaken element of each layer, and of the whole list.
    std::array<size_t, 256> layerCursor {};
    int listCursor = 0;

    // A tolerance above the fixed one joins ends that are near each other, not only ends that
    // are one point. An end that meets exactly then goes first, so that short elements (a
    // curve drawn as lines shorter than the tolerance) are joined in their own order and none
    // is passed over.
    const float exact = std::min(tolerance, VTolerance);
    const bool nearJoins = tolerance > exact;
    auto meetsExactly = [&](int group, float x, float y) {
        return nearJoins ? grid.lowestWithin(x, y, group, searchStart, taken, exact) : nullptr;
    };
    // Whether each copy of the contour being built runs against its element as drawn.
    std::vector<char> turnedInRun;
    // Turns the contour being built (from copy i0 on) around, and what turnedInRun says of it.
    auto reverseJoined = [&](int i0) {
        const QList<VElement *> &copies = copier.copies();
        reverseRun(copies, i0, int(copies.size()) - 1);
        if (!linesDecide)
            return;
        std::reverse(turnedInRun.begin(), turnedInRun.end());
        for (char &turned : turnedInRun)
            turned = !turned;
    };
    // Takes the first candidate that meets (x, y) and moves (x, y) to its other end.
    auto extend = [&](int group, float &x, float &y, contStruct &record) {
        const VEndpointGrid::Point *p = meetsExactly(group, x, y);
        if (!p)
            p = grid.lowest(x, y, group, searchStart, taken);
        if (!p)
            return false;
        // The copy, turned when it was met at its end, ends where the point's element has its
        // other end; taken from the grid, the next search need not wait for the element.
        x = p->otherX;
        y = p->otherY;
        // The next search's bucket comes while the element is fetched.
        grid.prefetch(x, y, group);
        const int i = int(p->key / 2);
        VElement *copy = copier.take(i, p->element, p->key & 1);
        if (linesDecide)
            turnedInRun.push_back(char(p->key & 1));
        copy->contour = counter;
        record.last = copy;
        return true;
    };

    for (;;) {
        // The contour's first element.
        int found = -1;
        if (mode == VCamOptions::LayersOneByOne && currentLayer >= 0) {
            const std::vector<int> &list = layerElements[size_t(currentLayer)];
            size_t &k = layerCursor[size_t(currentLayer)];
            while (k < list.size() && (list[k] < searchStart || !isAvailable(list[k])))
                ++k;
            if (k < list.size())
                found = list[k];
            if (found < 0) {
                currentLayer = -1;
                searchStart = 0;
                continue;
            }
        } else if (mode == VCamOptions::LayersOneByOne) {
            while (listCursor < n && !isAvailable(listCursor))
                ++listCursor;
            if (listCursor < n)
                found = listCursor;
        } else {
            int i = searchStart;
            while (i < n && !isAvailable(i))
                ++i;
            if (i < n)
                found = i;
        }
        if (found < 0)
            break;

        const VElement *source = elements.at(found);
        if (mode == VCamOptions::LayersOneByOne && currentLayer < 0) {
            currentLayer = source->layer;
            layerCursor[size_t(currentLayer)] = 0;
        }
        const int group = mode == VCamOptions::LayersAny ? 0 : source->layer;
        searchStart = found;
        const int firstCopyIndex = int(copier.copies().size());
        VElement *firstCopy = copier.take(found, false, false);
        firstCopy->contour = counter;
        contStruct record;
        record.first = firstCopy;
        record.last = firstCopy;
        turnedInRun.assign(1, 0);
        const float sx = source->x1;
        const float sy = source->y1;
        float ex = vEndX(source);
        float ey = vEndY(source);

        const int type = source->type;
        // A point (or a drilled hole's mark, which stands for one) is a contour of its own.
        if (type != VElement::CIRCLE && type != VElement::POINT && type != VElement::RECT
            && type != VElement::TEXT
            && !(type == VElement::RAPID && source->hasFlags(VElement::HOLE))) {
            // Closed where the free end meets the start; only near it, an element that meets
            // the free end exactly still belongs to the contour.
            while (extend(group, ex, ey, record)
                   && !(samePoint(ex, ey, sx, sy, tolerance)
                        && (samePoint(ex, ey, sx, sy, exact) || !meetsExactly(group, ex, ey)))) { }
        }

        const QList<VElement *> &copies = copier.copies();
        if (samePoint(ex, ey, sx, sy, tolerance)) {
            const int i1 = int(copies.size()) - 1;
            if (linesDecide
                && runsAgainstDrawing(copies, firstCopyIndex, turnedInRun, source, true)) {
                // The other way round, still beginning with the first element: it is turned,
                // the rest of the run reversed behind it. An arc first in the list then starts
                // the contour at the same point whichever sense it was stored in.
                copies.at(firstCopyIndex)->turn();
                reverseRun(copies, firstCopyIndex + 1, i1);
                record.last = copies.at(i1);
            }
            for (int i = firstCopyIndex; i <= i1; ++i)
                copies.at(i)->setFlags(VElement::CONTBEG | VElement::CONTEND);
        } else {
            // Open: run it backwards, then extend it from its former start.
            const int i0 = firstCopyIndex;
            // The copies are the elements themselves: turning the run round moves the first
            // element's contents, so the decider gets them as drawn from here.
            const VElement drawnFirst = linesDecide ? *source : VElement();
            reverseJoined(i0);
            copies.at(i0)->setFlags(VElement::CONTBEG);
            float x = sx;
            float y = sy;
            while (extend(group, x, y, record)) { }
            copies.last()->setFlags(VElement::CONTEND);
            // The contour's first element as drawn sets its sense again (turning swaps the
            // entry and exit marks with the ends), unless its lines decide otherwise.
            if (keepDrawnSense) {
                reverseJoined(i0);
                if (linesDecide
                    && runsAgainstDrawing(copies, i0, turnedInRun, &drawnFirst, false))
                    reverseJoined(i0);
            }
        }
        cont.push_back(record);
        ++counter;
    }

    g->contourCount = counter;
    copier.finish();
    return true;
}
