/*
 * Rebuilds a drawing's CAM order independently of the sorter, as a reference to compare against.
 * Each pass copies the drawing's elements into a new list in the order it wants and marks each
 * source CONV so it is not taken twice. The list is then handed to the drawing with setElements,
 * and finish appends any visible elements left over. sortByContours joins elements into numbered
 * contours, flags the possible entries CONTBEG and CONTEND and records each contour's first and
 * last element in cont. The later passes read cont and those flags, and they keep cont pointing at
 * the current copies.
 */
#include "contoursortreference.h"

#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vlayer.h"
#include "core/vmath.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();

// A text is entered and left at its start, so its start is also taken as its end.
float endX(const VElement *e)
{
    return e->type == VElement::TEXT ? e->x1 : e->x2;
}

float endY(const VElement *e)
{
    return e->type == VElement::TEXT ? e->y1 : e->y2;
}

void exchange(VElement *a, VElement *b)
{
    // Swaps geometry through a temporary; the pointers stay where they are.
    VElement t;
    t.copyGeometryFrom(a);
    a->copyGeometryFrom(b);
    b->copyGeometryFrom(&t);
}

// Turns the run i0..i1 of the list around: each element turned, the two halves exchanged.
void reverseRun(const QList<VElement *> &list, int i0, int i1)
{
    // Runs to the midpoint. With i0 2 and i1 4, 2 pairs with 4 and 3 pairs with itself, so each
    // element is turned exactly once.
    for (int i = i0; i <= int((i0 + i1) * 0.5); ++i) {
        const int mirror = i1 - (i - i0);
        list.at(i)->turn();
        if (mirror != i) {
            list.at(mirror)->turn();
            exchange(list.at(i), list.at(mirror));
        }
    }
}

} // namespace

// Marking the source CONV is what keeps every scan below from taking it again.
VElement *ReferenceContourSort::copy(QList<VElement *> &list, VElement *source, bool turned)
{
    auto *c = new VElement(g);
    c->copyGeometryFrom(source);
    if (turned)
        c->turn();
    list.append(c);
    source->setFlags(VElement::CONV);
    return c;
}

void ReferenceContourSort::finish(QList<VElement *> &list)
{
    // Visible elements that no pass reached keep their drawing order after the sorted ones.
    for (VElement *e : std::as_const(g->elements)) {
        if (e->hasFlags(VElement::VISIBLE) && !e->hasAnyFlag(VElement::CONV))
            copy(list, e, false);
    }
    g->setElements(list);
}

bool ReferenceContourSort::sort()
{
    // Outside automatic CAM the drawing's order stands.
    if (g->camMode != VCamOptions::CamAutomatic)
        return true;
    const char s = g->sorting;
    const char mode = s == VCamOptions::SortAlpha ? VCamOptions::LayersByName
        : s == VCamOptions::SortLayer             ? VCamOptions::LayersOneByOne
                                                  : VCamOptions::LayersAny;
    // "None" without the shortest way joins contours, each in the sense its first element
    // was drawn in.
    const bool keepOrder = s == VCamOptions::SortNone && !g->optimization;
    // Direction "None": every contour runs as drawn, entered at an element's start only.
    const bool keepSense = g->direction == VCamOptions::DirectionNone;
    // Joining is skipped only when there is no optimization, sorting is neither None nor Contour,
    // and direction is None; SortLayer alone then leaves the elements unjoined.
    if (keepOrder
        || !(!g->optimization && s != VCamOptions::SortContour
             && g->direction == VCamOptions::DirectionNone))
        sortByContours(mode, keepOrder || keepSense, keepSense);
    // At most one ordering pass runs, and the direction pass comes last because it reverses the
    // runs that the ordering left.
    if (s == VCamOptions::SortContour)
        sortBySize(keepSense);
    else if (g->optimization)
        sortByWay(mode, keepSense);
    else if (s == VCamOptions::SortLayer)
        sortByLayers();
    if (g->direction != VCamOptions::DirectionNone)
        sortByDirection(g->direction);
    return true;
}

bool ReferenceContourSort::sortByContours(char mode, bool keepDrawnSense, bool linesDecide)
{
    // Fresh numbering: flags and cont left from an earlier run would mark wrong entries.
    cont.clear();
    g->resetContourFlags();
    g->resetConvFlags();
    const float tol = g->getTolerance();
    QList<VElement *> list;
    const QList<VElement *> &els = g->elements;
    int counter = 0;
    int current = -1;
    int start = 0;
    // Each round starts one contour at the first free element allowed, and the loop ends when none
    // is left.
    for (;;) {
        int found = -1;
        for (int i = start; i < els.size(); ++i) {
            const VElement *e = els.at(i);
            if (e->hasFlags(VElement::VISIBLE) && !e->hasAnyFlag(VElement::CONV)
                && (mode == VCamOptions::LayersAny || e->layer == current || current == -1)) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            // In one-by-one mode, an exhausted layer frees current, and the search restarts from 0
            // to pick the next layer.
            if (mode == VCamOptions::LayersOneByOne && current != -1) {
                current = -1;
                start = 0;
                continue;
            }
            break;
        }
        VElement *source = els.at(found);
        if (mode == VCamOptions::LayersOneByOne && current == -1)
            current = source->layer;
        // By name joins only on the source's own layer, one by one only on the current layer, and
        // LayersAny joins across layers.
        const int joinLayer = mode == VCamOptions::LayersByName ? source->layer : current;
        // Every allowed element before found is already converted, so later searches start at
        // found.
        start = found;
        VElement *first = copy(list, source, false);
        first->contour = counter;
        VContourSort::contStruct record;
        record.first = record.last = first;
        // i0 is where this contour's run starts in list.
        const int i0 = int(list.size()) - 1;
        // The element each copy of the run was taken from, as drawn.
        QList<const VElement *> sources { source };
        const float sx = source->x1;
        const float sy = source->y1;
        float ex = endX(source);
        float ey = endY(source);

        // With a tolerance above the fixed one, an element that meets exactly goes first.
        const float exact = std::min(tol, VTolerance);
        // Returns the first allowed free element in drawing order whose start, or else whose end
        // (then turned), lies within within of the point. Texts are never joined.
        auto find = [&](float x, float y, float within, bool &turned) -> VElement * {
            for (int i = start; i < els.size(); ++i) {
                VElement *e = els.at(i);
                if (!e->hasFlags(VElement::VISIBLE) || e->type == VElement::TEXT
                    || e->hasAnyFlag(VElement::CONV)
                    || (mode != VCamOptions::LayersAny && e->layer != joinLayer))
                    continue;
                if (samePoint(e->x1, e->y1, x, y, within))
                    turned = false;
                else if (samePoint(e->x2, e->y2, x, y, within))
                    turned = true;
                else
                    continue;
                return e;
            }
            return nullptr;
        };
        auto meetsExactly = [&](float x, float y) {
            bool turned = false;
            return tol > exact && find(x, y, exact, turned);
        };
        // Prefers an exact meeting, then one within tolerance; the copy's end becomes the new
        // point to join from.
        auto scan = [&](float &x, float &y) {
            bool turned = false;
            VElement *e = tol > exact ? find(x, y, exact, turned) : nullptr;
            if (!e)
                e = find(x, y, tol, turned);
            if (e) {
                VElement *c = copy(list, e, turned);
                sources.append(e);
                c->contour = counter;
                record.last = c;
                x = c->x2;
                y = c->y2;
                return true;
            }
            return false;
        };

        const int t = source->type;
        // Circles, points, rectangles and texts each form a contour of their own; other elements
        // are joined forward from their end.
        if (t != VElement::CIRCLE && t != VElement::POINT && t != VElement::RECT
            && t != VElement::TEXT) {
            // Closure stops the loop only when the end is back at the start exactly, or within
            // tolerance with no element meeting the end exactly. With tolerance 0.1, an end 0.05
            // off the start still joins an element that starts exactly there.
            do {
                if (!scan(ex, ey))
                    break;
            } while (!(samePoint(ex, ey, sx, sy, tol)
                       && (samePoint(ex, ey, sx, sy, exact) || !meetsExactly(ex, ey))));
        }
        // Whether each copy of the run starts where its element was not drawn to start.
        auto turnedCopies = [&] {
            std::vector<char> turned;
            for (int k = 0; k < sources.size(); ++k) {
                const VElement *c = list.at(i0 + k);
                // Compared exactly against the source's start.
                turned.push_back(!(c->x1 == sources.at(k)->x1 && c->y1 == sources.at(k)->y1));
            }
            return turned;
        };
        // The run and the elements it was taken from turned around together.
        auto reverseAll = [&] {
            reverseRun(list, i0, int(list.size()) - 1);
            std::reverse(sources.begin(), sources.end());
        };
        // Closed: every element may be the entry.
        if (samePoint(ex, ey, sx, sy, tol)) {
            // The sense the program's rule gives the contour as joined; it goes the other way
            // round from its first element.
            if (linesDecide
                && VContourSort::runsAgainstDrawing(list, i0, turnedCopies(), source, true)) {
                // Turning the first copy and reversing the rest keeps that copy at i0 while the
                // whole contour runs the other way.
                list.at(i0)->turn();
                reverseRun(list, i0 + 1, int(list.size()) - 1);
            }
            for (int i = i0; i < list.size(); ++i)
                list.at(i)->setFlags(VElement::CONTBEG | VElement::CONTEND);
        } else {
            // Reversed so that the run ends at the source's start, where joining goes on the other
            // way. reverseRun moves geometry, not pointers, so record.first stays at i0 and
            // record.last stays at the end of the list.
            reverseAll();
            list.at(i0)->setFlags(VElement::CONTBEG);
            float x = sx;
            float y = sy;
            while (scan(x, y)) { }
            list.last()->setFlags(VElement::CONTEND);
            // Turned back so that the source keeps its drawn sense, then turned again if the rule
            // asks for it.
            if (keepDrawnSense) {
                reverseAll();
                if (linesDecide
                    && VContourSort::runsAgainstDrawing(list, i0, turnedCopies(), source, false))
                    reverseAll();
            }
        }
        cont.push_back(record);
        ++counter;
    }
    g->contourCount = counter;
    finish(list);
    return true;
}

// Copies the contour holding entry, starting at entry. Forward, it goes to the contour's last
// element and then on from its first; backward, it turns each copy and goes the other way round.
// An entry outside its contour's recorded range is copied alone. The contour's record is then
// moved onto the new copies.
void ReferenceContourSort::copyContour(QList<VElement *> &list, int entry, bool backward, int layer)
{
    const QList<VElement *> &els = g->elements;
    const int number = els.at(entry)->contour;
    int i0 = -1;
    int i1 = -1;
    // A number outside cont's range leaves i0 and i1 at -1.
    if (number >= 0 && size_t(number) < cont.size()) {
        i0 = g->findElement(cont[size_t(number)].first);
        i1 = g->findElement(cont[size_t(number)].last);
    }
    VElement *first = copy(list, els.at(entry), backward);
    if (i0 < 0 || i1 < 0 || entry < i0 || entry > i1)
        return;
    VElement *last = first;
    auto take = [&](int i) {
        VElement *e = els.at(i);
        // Converted elements are passed over, as are elements of other layers when a layer is
        // given.
        if (e->hasFlags(VElement::VISIBLE) && !e->hasAnyFlag(VElement::CONV)
            && (layer < 0 || e->layer == layer))
            last = copy(list, e, backward);
    };
    if (!backward) {
        for (int i = entry + 1; i <= i1; ++i)
            take(i);
        for (int i = i0; i < entry; ++i)
            take(i);
    } else {
        for (int i = entry - 1; i >= i0; --i)
            take(i);
        for (int i = i1; i > entry; --i)
            take(i);
    }
    cont[size_t(number)].first = first;
    cont[size_t(number)].last = last;
}

// Greedy nearest entry from the origin. Each round takes the flagged free element whose start, or
// whose end when allowed, lies nearest the tool, copies its contour and moves the tool to the last
// copy's end.
bool ReferenceContourSort::sortByWay(char mode, bool startsOnly)
{
    float px = 0;
    float py = 0;
    int current = -1;
    int position = 0;
    if (mode == VCamOptions::LayersByName) {
        g->sortLayers();
        if (!g->layers.isEmpty())
            current = g->layers.first()->number;
    }
    g->resetConvFlags();
    QList<VElement *> list;
    const QList<VElement *> &els = g->elements;
    for (;;) {
        float best = Inf;
        int entry = -1;
        bool backward = false;
        for (int i = 0; i < els.size(); ++i) {
            const VElement *e = els.at(i);
            // Only elements flagged by sortByContours are candidates; unflagged ones fall to
            // finish.
            if (!e->hasFlags(VElement::VISIBLE)
                || !e->hasAnyFlag(VElement::CONTBEG | VElement::CONTEND)
                || e->hasAnyFlag(VElement::CONV)
                || !(mode == VCamOptions::LayersAny || e->layer == current || current == -1))
                continue;
            if (e->hasAnyFlag(VElement::CONTBEG)) {
                const float d = getDistance(px, py, e->x1, e->y1);
                // Strict less: at equal distance the earlier element wins, and its start wins
                // before its end.
                if (d < best) {
                    best = d;
                    entry = i;
                    backward = false;
                }
            }
            if (e->hasAnyFlag(VElement::CONTEND) && e->type != VElement::TEXT && !startsOnly) {
                const float d = getDistance(px, py, e->x2, e->y2);
                if (d < best) {
                    best = d;
                    entry = i;
                    backward = true;
                }
            }
        }
        if (entry < 0) {
            if (mode == VCamOptions::LayersOneByOne && current != -1) {
                current = -1;
                continue;
            }
            // By name walks the sorted layers in order. After the last layer, current becomes -1
            // and the next round takes any layer.
            if (mode == VCamOptions::LayersByName && current != -1) {
                ++position;
                current = position < g->layers.size() ? g->layers.at(position)->number : -1;
                continue;
            }
            break;
        }
        // One by one adopts the layer of the nearest entry and marks that layer TAKEN.
        if (mode == VCamOptions::LayersOneByOne && current == -1) {
            current = els.at(entry)->layer;
            for (VLayer *l : std::as_const(g->layers)) {
                if (l->number == current)
                    l->setFlags(VLayer::TAKEN);
            }
        }
        copyContour(list, entry, backward, mode != VCamOptions::LayersAny ? current : -1);
        px = endX(list.last());
        py = endY(list.last());
    }
    finish(list);
    g->resetConvFlags();
    return true;
}

bool ReferenceContourSort::sortBySize(bool startsOnly)
{
    g->resetConvFlags();
    QList<VElement *> list;
    const QList<VElement *> &els = g->elements;
    // Boxes each contour over the visible elements between its first and last that carry its
    // number; a contour with none is done from the start.
    for (size_t r = 0; r < cont.size(); ++r) {
        VContourSort::contStruct &c = cont[r];
        c.left = c.bottom = Inf;
        c.right = c.top = -Inf;
        c.done = 0;
        const int i0 = g->findElement(c.first);
        const int i1 = g->findElement(c.last);
        bool any = false;
        for (int i = i0; i0 >= 0 && i <= i1; ++i) {
            const VElement *e = els.at(i);
            if (!e->hasFlags(VElement::VISIBLE) || e->contour != int(r))
                continue;
            any = true;
            c.left = std::min(c.left, e->left);
            c.bottom = std::min(c.bottom, e->bottom);
            c.right = std::max(c.right, e->right);
            c.top = std::max(c.top, e->top);
        }
        if (!any)
            c.done = 1;
    }
    float px = 0;
    float py = 0;
    for (;;) {
        for (auto &c : cont)
            c.outer = 0;
        // A contour whose box strictly encloses the box of another unfinished contour waits, so a
        // ring inside a square is cut before the square. Equal boxes do not hold each other back.
        for (auto &a : cont) {
            if (a.done)
                continue;
            for (const auto &b : cont) {
                if (&a != &b && !b.done && a.left < b.left && a.right > b.right
                    && a.bottom < b.bottom && a.top > b.top)
                    a.outer = 1;
            }
        }
        float best = Inf;
        int entry = -1;
        bool backward = false;
        for (int i = 0; i < els.size(); ++i) {
            const VElement *e = els.at(i);
            if (!e->hasFlags(VElement::VISIBLE)
                || !e->hasAnyFlag(VElement::CONTBEG | VElement::CONTEND)
                || e->hasAnyFlag(VElement::CONV) || e->contour < 0
                || size_t(e->contour) >= cont.size() || cont[size_t(e->contour)].done
                || cont[size_t(e->contour)].outer)
                continue;
            if (e->hasAnyFlag(VElement::CONTBEG)) {
                const float d = getDistance(px, py, e->x1, e->y1);
                if (d < best) {
                    best = d;
                    entry = i;
                    backward = false;
                }
            }
            if (e->hasAnyFlag(VElement::CONTEND) && e->type != VElement::TEXT && !startsOnly) {
                const float d = getDistance(px, py, e->x2, e->y2);
                if (d < best) {
                    best = d;
                    entry = i;
                    backward = true;
                }
            }
        }
        if (entry < 0)
            break;
        // Marked done before copying, so the contour leaves the next round's enclosure test.
        cont[size_t(els.at(entry)->contour)].done = 1;
        copyContour(list, entry, backward, -1);
        px = endX(list.last());
        py = endY(list.last());
    }
    finish(list);
    g->resetConvFlags();
    return true;
}

// Copies layer by layer in sorted layer order, then the elements on no listed layer in drawing
// order. cont is remapped through the copies, and a first or last element that was never copied
// becomes null.
bool ReferenceContourSort::sortByLayers()
{
    g->resetContourFlags();
    g->resetConvFlags();
    g->sortLayers();
    QList<VElement *> list;
    QHash<const VElement *, VElement *> copies;
    const QList<VElement *> &els = g->elements;
    for (const VLayer *layer : std::as_const(g->layers)) {
        for (VElement *e : els) {
            if (e->hasFlags(VElement::VISIBLE) && !e->hasAnyFlag(VElement::CONV)
                && e->layer == layer->number)
                copies.insert(e, copy(list, e, false));
        }
    }
    for (VElement *e : els) {
        if (e->hasFlags(VElement::VISIBLE) && !e->hasAnyFlag(VElement::CONV))
            copies.insert(e, copy(list, e, false));
    }
    for (auto &c : cont) {
        c.first = copies.value(c.first, nullptr);
        c.last = copies.value(c.last, nullptr);
    }
    // Calls setElements directly rather than finish, because every visible free element has
    // already been copied.
    g->setElements(list);
    g->resetConvFlags();
    return true;
}

// Reverses each contour's run in place in the drawing's list, as the direction asks.
bool ReferenceContourSort::sortByDirection(char direction)
{
    const QList<VElement *> &els = g->elements;
    for (size_t r = 0; r < cont.size(); ++r) {
        VElement *first = cont[r].first;
        VElement *last = cont[r].last;
        const int i0 = g->findElement(first);
        const int i1 = g->findElement(last);
        // Contours whose ends were lost, or whose range is inverted, are left alone.
        if (i0 < 0 || i1 < 0 || i1 < i0)
            continue;
        int counted = 0;
        bool clockwise = false;
        bool turnIt = false;
        if (direction == VCamOptions::DirectionClockwise
            || direction == VCamOptions::DirectionCounterClockwise) {
            float topX = Inf;
            float topY = -Inf;
            float bestAngle = 360;
            bool arriving = false;
            // Keeps the highest point, with ties within 0.001 in y going to the smaller x. At that
            // point it keeps the smallest angle above 179.999, and an angle near 0 counts as 360.
            // clockwise then records whether the winner is an element's end rather than its start.
            auto weigh = [&](float x, float y, float a, bool arrive) {
                if (compFloat(y, topY, 0.001f) && compFloat(x, topX, 0.001f)) {
                    if (a < bestAngle && a > 179.999f) {
                        bestAngle = a;
                        arriving = arrive;
                    }
                } else if (compFloat(y, topY, 0.001f) && x < topX) {
                    topX = x;
                    topY = y;
                    bestAngle = a <= 0.01f ? 360.0f : a;
                    arriving = arrive;
                } else if (!compFloat(y, topY, 0.001f) && y > topY) {
                    topX = x;
                    topY = y;
                    bestAngle = a <= 0.01f ? 360.0f : a;
                    arriving = arrive;
                }
            };
            for (int i = i0; i <= i1; ++i) {
                const VElement *e = els.at(i);
                if (!e->hasFlags(VElement::VISIBLE) || e->contour != int(r))
                    continue;
                ++counted;
                // Each element weighs its start with the angle toward its end, and its end with
                // the angle toward its start.
                weigh(e->x1, e->y1, getAngle(e->x1, e->y1, endX(e), endY(e)), false);
                weigh(endX(e), endY(e), getAngle(endX(e), endY(e), e->x1, e->y1), true);
            }
            clockwise = arriving;
        } else if (direction == VCamOptions::DirectionSide) {
            // Side: the run is turned when its last element is longer than its first.
            turnIt = last->getLength() > first->getLength();
        }
        // With up to two elements nothing is reversed; instead a pair of arcs or circles, or a
        // single one, is set to the asked sense by its REVERSED flag.
        if ((direction == VCamOptions::DirectionClockwise
             || direction == VCamOptions::DirectionCounterClockwise)
            && counted <= 2) {
            const bool both = (first->type == VElement::ARC && last->type == VElement::ARC)
                || (first->type == VElement::CIRCLE && last->type == VElement::CIRCLE);
            auto setSense = [direction](VElement *e) {
                const bool reversed = e->hasAnyFlag(VElement::REVERSED);
                if ((direction == VCamOptions::DirectionCounterClockwise && reversed)
                    || (direction == VCamOptions::DirectionClockwise && !reversed))
                    e->turn();
            };
            if (both) {
                setSense(last);
                if (first != last)
                    setSense(first);
            }
            continue;
        }
        // A single-element run is never reversed here.
        if (first != last
            && ((clockwise && direction == VCamOptions::DirectionCounterClockwise)
                || (!clockwise && direction == VCamOptions::DirectionClockwise)
                || (turnIt && direction == VCamOptions::DirectionSide)))
            reverseRun(els, i0, i1);
    }
    return true;
}
