#include "core/vgraphic.h"

#include "core/veditpainter.h"
#include "core/velement.h"
#include "core/vendpointgrid.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

// Tagging marks elements for the edit commands. The changed elements are drawn at once
// through one canvas painter: the element drawing picks the red pen for a tagged element.

namespace {

bool isShown(const VElement *element)
{
    return element->hasFlags(VElement::VISIBLE);
}

bool isTagged(const VElement *element)
{
    return element->hasFlags(VElement::TAGGED);
}

// Inverting gives the wanted state: the callers only flip elements that differ from it.
void flipTag(VElement *element, VEditPainter &painter)
{
    element->flags ^= VElement::TAGGED;
    painter.draw(element);
}

bool insideWindow(float x, float y, float x1, float y1, float x2, float y2)
{
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// Flags that say what a pass or a command did with an element, not what it is.
constexpr quint32 StateFlags = VElement::TAGGED | VElement::TAGSTP | VElement::TAGEND
    | VElement::BROKEN | VElement::OPENBEG | VElement::OPENEND | VElement::CONV | VElement::CONTBEG
    | VElement::CONTEND;

// Cells over the values that VElement::compare holds within the tolerance (both points, and
// centre and radius of arcs, circles and texts), keyed also by what it holds exactly (type,
// flags, a text's string). Two equal elements lie in neighbouring cells in every value, so
// an element is compared only with the few earlier ones near it in all of them: keying on
// the box centre alone put concentric circles, or lines crossing at their middles, into one
// cell and compared each with all the others.
//
// Two values are equal when they differ by less than the tolerance or, where floats are
// coarser than that, by one float step (at most 2^-23 |v|). The reach r(v) = max(t,
// 2^-22 |v|), t the tolerance (not below 2^-20), covers both. Cells are 16 t wide up to
// |v| = B = 2^22 t, where the float step overtakes t; beyond B the cell coordinate grows
// as K log2(|v| / B) with K = 2^18 ln 2, whose slope K / (|v| ln 2) makes the window
// [v - r, v + r] one eighth of a cell wide there too (2 r K / (|v| ln 2) = 2^-21 2^18).
// So the window of a value never spans more than two cells, and a far element does not
// widen the cells of the whole drawing.
class EqualCells
{
public:
    explicit EqualCells(float tolerance)
        : reach(std::max(double(tolerance), std::ldexp(1.0, -20)))
        , width(16.0 * reach)
        , bend(std::ldexp(reach, 22))
    {
    }

    // Whether every keyed value is finite.
    static bool fits(const VElement &e)
    {
        double v[MaxValues];
        const int n = values(e, v);
        return std::all_of(v, v + n, [](double x) { return std::isfinite(x); });
    }

    // Calls equal(index) for the added elements that share a cell with the window of every
    // value of e, until it returns true; whether it did.
    template<typename Equal> bool anyNear(const VElement &e, Equal equal) const
    {
        double v[MaxValues];
        const int n = values(e, v);
        qint64 low[MaxValues];
        qint64 high[MaxValues];
        for (int d = 0; d < n; ++d) {
            // A little wider than the reach, so that rounding never leaves a cell out.
            const double r = 1.0001 * std::max(reach, std::ldexp(std::fabs(v[d]), -22));
            low[d] = cellOf(v[d] - r);
            high[d] = cellOf(v[d] + r);
        }
        qint64 cell[MaxValues];
        for (unsigned pick = 0; pick < (1u << n); ++pick) {
            bool valid = true;
            for (int d = 0; d < n && valid; ++d) {
                const bool upper = (pick >> d) & 1u;
                valid = !upper || high[d] != low[d];
                cell[d] = upper ? high[d] : low[d];
            }
            if (!valid)
                continue;
            const auto found = heads.find(keyOf(e, cell, n));
            if (found == heads.end())
                continue;
            for (int k = found->second; k >= 0; k = next[size_t(k)]) {
                if (equal(k))
                    return true;
            }
        }
        return false;
    }

    // Files e under its own cells; index counts up from 0, one per call or skipped element.
    void add(const VElement &e, int index)
    {
        double v[MaxValues];
        const int n = values(e, v);
        qint64 cell[MaxValues];
        for (int d = 0; d < n; ++d)
            cell[d] = cellOf(v[d]);
        next.resize(size_t(index) + 1, -1);
        int &head = heads.try_emplace(keyOf(e, cell, n), -1).first->second;
        next[size_t(index)] = head;
        head = index;
    }

private:
    static constexpr int MaxValues = 7;

    static int values(const VElement &e, double *v)
    {
        int n = 0;
        for (float x : { e.x1, e.y1, e.x2, e.y2 })
            v[n++] = x;
        if (e.isCircular() || e.type == VElement::TEXT) {
            for (float x : { e.cx, e.cy, e.cr })
                v[n++] = x;
        }
        return n;
    }

    qint64 cellOf(double v) const
    {
        const double m = std::fabs(v);
        // K = 2^18 ln 2; the cell numbers stay below 2^18 + 2^18 * 128.
        const double g = m <= bend
            ? m / width
            : bend / width + std::ldexp(std::log(2.0), 18) * std::log2(m / bend);
        return qint64(std::floor(v < 0 ? -g : g));
    }

    static quint64 mix(quint64 h, quint64 x)
    {
        h ^= x + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h * 0xBF58476D1CE4E5B9ull;
    }

    static quint64 keyOf(const VElement &e, const qint64 *cell, int n)
    {
        quint64 h = mix(quint64(e.type), e.flags);
        if (e.type == VElement::TEXT)
            h = mix(h, qHash(e.text));
        for (int d = 0; d < n; ++d)
            h = mix(h, quint64(cell[d]));
        return h;
    }

    double reach;
    double width;
    double bend;
    std::unordered_map<quint64, int> heads; // newest element of each key
    std::vector<int> next; // the element filed before it under the same key, -1 at the end
};

} // namespace

void VGraphic::tagNothing(bool draw)
{
    VEditPainter painter(this, draw);
    for (VElement *element : std::as_const(elements)) {
        if (isShown(element) && isTagged(element))
            flipTag(element, painter);
    }
}

void VGraphic::tagAll(bool draw)
{
    VEditPainter painter(this, draw);
    for (VElement *element : std::as_const(elements)) {
        if (isShown(element) && !isTagged(element))
            flipTag(element, painter);
    }
}

void VGraphic::tagContour(VElement *element, bool tag, bool draw)
{
    if (!element || element->graphic != this)
        return;
    VEditPainter painter(this, draw);
    element->setFlags(VElement::TAGGED, tag);
    painter.draw(element);
    // A text's second point holds spacing and height: it joins nothing.
    if (element->type == VElement::TEXT)
        return;
    // The contour grows at two loose ends, a and b. Pass by pass through the list, each
    // element that starts or ends at a loose end joins, and its other end becomes that loose
    // end; a pass in which nothing joins ends the walk. The end-point grid finds the next
    // joining element of a pass at once: the lowest list index, at or after the place in the
    // pass, of an end at a or b. Walking the list instead took a pass per element of an
    // open chain listed against its direction, quadratic in the list.
    const auto joinable = [tag](const VElement *other) {
        return isShown(other) && isTagged(other) != tag && other->type != VElement::TEXT;
    };
    VEndpointGrid grid;
    grid.build(
        [&](auto visit) {
            for (qsizetype i = 0; i < elements.size(); ++i) {
                const VElement *other = elements.at(i);
                if (!joinable(other))
                    continue;
                // A point that is not finite equals no point.
                if (std::isfinite(other->x1) && std::isfinite(other->y1))
                    visit({ other->x1, other->y1, other->x2, other->y2, quint32(i * 2), 0 });
                if (std::isfinite(other->x2) && std::isfinite(other->y2))
                    visit({ other->x2, other->y2, other->x1, other->y1, quint32(i * 2 + 1), 0 });
            }
        },
        VTolerance);
    // Elements that joined; those not in the grid are never asked for. A flag array rather
    // than the elements' own flags: it keeps the look-ups in the cache.
    std::vector<char> joined(size_t(elements.size()), 0);
    const auto taken = [&](quint32 key) { return joined[key / 2] != 0; };
    float ax = element->x1;
    float ay = element->y1;
    float bx = element->x2;
    float by = element->y2;
    // The first element at or after the list index that ends at a loose end; -1 when none.
    const auto firstJoining = [&](int from) {
        const VEndpointGrid::Point *atA = grid.lowest(ax, ay, 0, from, taken);
        const VEndpointGrid::Point *atB = grid.lowest(bx, by, 0, from, taken);
        constexpr quint32 none = std::numeric_limits<quint32>::max();
        const quint32 key = std::min(atA ? atA->key : none, atB ? atB->key : none);
        return key == none ? -1 : int(key / 2);
    };
    int place = 0;
    for (;;) {
        // The next of this pass, else, when the pass took an element, the first of the next
        // pass. The first in the whole list answers both when it lies at or after the place.
        const int first = firstJoining(0);
        int next = first >= place || first < 0 ? first : firstJoining(place);
        if (next < 0 && place > 0)
            next = first;
        if (next < 0)
            break;
        VElement *other = elements.at(next);
        if (other->isEndpointAt(true, ax, ay)) {
            ax = other->x2;
            ay = other->y2;
        } else if (other->isEndpointAt(false, ax, ay)) {
            ax = other->x1;
            ay = other->y1;
        } else if (other->isEndpointAt(true, bx, by)) {
            bx = other->x2;
            by = other->y2;
        } else if (other->isEndpointAt(false, bx, by)) {
            bx = other->x1;
            by = other->y1;
        } else {
            break; // the grid and the end test disagree: never, they share one comparison
        }
        flipTag(other, painter);
        joined[size_t(next)] = 1;
        place = next + 1;
    }
}

void VGraphic::tagRange(float x1, float y1, float x2, float y2, bool tag, bool draw, bool points)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    VEditPainter painter(this, draw);
    // Elements the window changed as a whole; their end marks are not looked at again.
    std::vector<const VElement *> changed;
    for (VElement *element : std::as_const(elements)) {
        if (!isShown(element) || isTagged(element) == tag)
            continue;
        if (element->left >= x1 && element->bottom >= y1 && element->right <= x2
            && element->top <= y2) {
            flipTag(element, painter);
            if (points)
                changed.push_back(element);
        }
    }
    if (!points)
        return;
    size_t next = 0;
    for (VElement *element : std::as_const(elements)) {
        if (next < changed.size() && changed[next] == element) {
            ++next;
            continue;
        }
        // Tagging marks the ends of untagged elements; untagging clears the marks of every
        // element, so that no stale mark is left for the next stretch.
        if (!isShown(element) || element->type == VElement::TEXT || (tag && isTagged(element)))
            continue;
        if (element->hasFlags(VElement::TAGSTP) != tag
            && insideWindow(element->x1, element->y1, x1, y1, x2, y2))
            element->flags ^= VElement::TAGSTP;
        if (element->hasFlags(VElement::TAGEND) != tag
            && insideWindow(element->x2, element->y2, x1, y1, x2, y2))
            element->flags ^= VElement::TAGEND;
    }
}

void VGraphic::tagInters(float x1, float y1, float x2, float y2, bool tag, bool draw)
{
    VElement fence;
    fence.setLine(x1, y1, x2, y2, 0);
    if (!fence.hasFlags(VElement::ACTIVE))
        return;
    VEditPainter painter(this, draw);
    for (VElement *element : std::as_const(elements)) {
        if (!isShown(element) || isTagged(element) == tag)
            continue;
        bool valid1 = false;
        bool valid2 = false;
        element->getIntersection(&fence, &valid1, nullptr, nullptr, &valid2, nullptr, nullptr,
                                 nullptr, true);
        if (valid1 || valid2)
            flipTag(element, painter);
    }
}

void VGraphic::tagInvert(bool repaint)
{
    // Hidden and deleted elements are left alone: a tag they took would come back with them
    // (an undo, a layer shown again) and the next edit would take them along unseen.
    for (VElement *element : std::as_const(elements)) {
        if (isShown(element))
            element->flags ^= VElement::TAGGED;
    }
    if (repaint)
        renderCanvas();
}

void VGraphic::tagLayer(int layer, bool tag, bool draw)
{
    VEditPainter painter(this, draw);
    for (VElement *element : std::as_const(elements)) {
        if (isShown(element) && element->layer == layer && isTagged(element) != tag)
            flipTag(element, painter);
    }
}

void VGraphic::tagDoubles(float tolerance, bool draw)
{
    VEditPainter painter(this, draw);
    if (!(tolerance >= 0.0f))
        tolerance = 0.0f;
    // An element is tagged when an earlier visible one equals it, itself or run the other
    // way: only the earlier elements sharing a cell of its compared values are compared.
    EqualCells cells(tolerance);
    // Copies without their state bits: a tagged or sorted element is still the same one.
    std::vector<VElement> plain;
    plain.reserve(size_t(elements.size()));
    VElement turned;
    for (VElement *element : std::as_const(elements)) {
        if (!isShown(element))
            continue;
        plain.emplace_back();
        VElement &copy = plain.back();
        copy.copyGeometryFrom(element);
        copy.clearFlags(StateFlags);
        const int index = int(plain.size() - 1);
        // Values that are not finite equal nothing: such an element is neither a double
        // nor the original of one.
        if (!cells.fits(copy))
            continue;
        turned.copyGeometryFrom(&copy);
        turned.turn();
        const auto equalsEarlier
            = [&](int earlier) { return plain[size_t(earlier)].compare(&copy, tolerance, true); };
        const bool repeats
            = cells.anyNear(copy, equalsEarlier) || cells.anyNear(turned, equalsEarlier);
        cells.add(copy, index);
        if (repeats && !isTagged(element)) {
            element->setFlags(VElement::TAGGED);
            painter.draw(element);
        }
    }
}
