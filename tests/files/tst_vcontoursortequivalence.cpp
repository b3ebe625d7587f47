/*
 * Each seed's random drawing is built twice, one copy sorted by VContourSort and one by
 * ReferenceContourSort, after which the same passes run on both copies. `same` compares the two
 * results after every pass: the elements field by field and bit by bit, the contour table record
 * by record, and the layer order. A run passes only if every check along its chain of passes
 * matches. Each test stops at the first differing seed, after one failure has been reported for
 * it.
 */
#include "contoursortreference.h"
#include "sortdrawing.h"

#include "files/vcontoursort.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vlayer.h"

#include <QHash>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <random>
#include <string>

// The fast passes against the plain list walks of ReferenceContourSort, on many seeded
// random drawings: plates with holes and islands, open chains, stars and duplicates of end
// points, touching and nearly touching ends, points, texts and rectangles, several layers
// (one of them missing from the layer list), hidden elements, coordinates on coarse steps
// so that equal distances are common, near the origin and 5 to 30 m away from it.

using namespace SortDrawing;

namespace {

// Draws numbers straight from the 32-bit output of std::mt19937, whose sequence the standard
// fixes. The standard distributions are avoided because their algorithms are not fixed, so a seed
// yields the same drawing on every platform.
class Random
{
public:
    explicit Random(unsigned seed)
        : engine(seed)
    {
    }
    // Uniform in [0, 1), the same on every platform.
    double unit() { return double(engine()) / 4294967296.0; }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Gives a value from 0 to n-1 for n > 0; for example, a unit of 0.74 with n = 4 gives
    // int(2.96) = 2.
    int below(int n) { return int(unit() * n); }
    bool chance(double p) { return unit() < p; }

private:
    std::mt19937 engine;
};

// Every drawn coordinate passes through x and y, which round to step and then add the base offset.
// The methods draw random numbers in a fixed order, so reordering any call changes every later
// shape drawn for that seed.
struct DrawingMaker
{
    VDrawing &g;
    Random &r;
    double baseX = 0;
    double baseY = 0;
    double step = 0; // coordinates rounded to this, 0 for none
    std::vector<int> layers {};

    // Needs a non-empty layers vector; randomDrawing always adds at least one layer before
    // drawing.
    int layer() { return layers[size_t(r.below(int(layers.size())))]; }
    float x(double v) const { return float(baseX + round(v)); }
    float y(double v) const { return float(baseY + round(v)); }
    // With a step of 0.25, the value 3.4 becomes std::round(13.6) * 0.25 = 3.5; with a step of 0,
    // the value is kept as it is.
    double round(double v) const { return step > 0 ? std::round(v / step) * step : v; }

    void plate(double px, double py, double w, double h, int depth)
    {
        const int l = layer();
        // In 30% of plates the corners are rounded with a radius of a fifth of the shorter side;
        // otherwise the radius is 0 and a plain polygon is drawn.
        const double rr = r.chance(0.3) ? std::min(w, h) * 0.2 : 0;
        const double x0 = round(px), y0 = round(py), x1 = round(px + w), y1 = round(py + h);
        // The rounded outline runs counter-clockwise: a side, then the corner arc that starts
        // where that side ends, and so on around to the arc that meets the first side.
        if (rr > 0) {
            line(g, x(x0 + rr), y(y0), x(x1 - rr), y(y0), l);
            arc(g, x(x1 - rr), y(y0 + rr), float(rr), 270, 0, false, l);
            line(g, x(x1), y(y0 + rr), x(x1), y(y1 - rr), l);
            arc(g, x(x1 - rr), y(y1 - rr), float(rr), 0, 90, false, l);
            line(g, x(x1 - rr), y(y1), x(x0 + rr), y(y1), l);
            arc(g, x(x0 + rr), y(y1 - rr), float(rr), 90, 180, false, l);
            line(g, x(x0), y(y1 - rr), x(x0), y(y0 + rr), l);
            arc(g, x(x0 + rr), y(y0 + rr), float(rr), 180, 270, false, l);
        } else {
            polygon(g, { { x(x0), y(y0) }, { x(x1), y(y0) }, { x(x1), y(y1) }, { x(x0), y(y1) } },
                    l);
        }
        // Adds 0 to 3 holes. Each hole is a circle, a nested plate or a triangle, placed inside
        // the plate's extent by the 0.05 to 0.6 offsets.
        const int holes = r.below(4);
        for (int i = 0; i < holes; ++i) {
            const double hw = w * r.range(0.1, 0.3);
            const double hx = px + r.range(0.05, 0.6) * w;
            const double hy = py + r.range(0.05, 0.6) * h;
            if (r.chance(0.5)) {
                circle(g, x(hx + hw / 2), y(hy + hw / 2), float(hw / 2), r.chance(0.3), layer());
            } else if (depth < 2 && r.chance(0.5)) {
                plate(hx, hy, hw, hw, depth + 1);
            } else {
                polygon(g, { { x(hx), y(hy) }, { x(hx), y(hy + hw) }, { x(hx + hw), y(hy + hw) } },
                        layer());
            }
        }
    }

    // Draws an open chain of 1 to 5 pieces; each piece ends up to 8 units away from its start in
    // each axis.
    void chain(double px, double py)
    {
        const int l = layer();
        const int n = 1 + r.below(5);
        double cx = px, cy = py;
        for (int i = 0; i < n; ++i) {
            const double nx = cx + r.range(-8, 8);
            const double ny = cy + r.range(-8, 8);
            if (r.chance(0.2)) {
                // An arc through a midpoint
                VElement e;
                // The middle point is shifted 1 in x off the chord's midpoint. When the three
                // points give no arc, the type stays NOTYPE and the piece is drawn as a line
                // instead.
                e.setArcPPP(x(cx), y(cy), x((cx + nx) / 2 + 1), y((cy + ny) / 2), x(nx), y(ny),
                            quint8(l));
                if (e.type != VElement::NOTYPE) {
                    append(g, e);
                    cx = nx;
                    cy = ny;
                    continue;
                }
            }
            line(g, x(cx), y(cy), x(nx), y(ny), l);
            cx = nx;
            cy = ny;
        }
        // In 30% of chains the path closes back to its start. Half of those closing lines stop
        // 0.0004 short in x, so that ends a hair apart are also tried.
        if (r.chance(0.3)) // closed back to the start, or just off it
            line(g, x(cx), y(cy), x(px) + (r.chance(0.5) ? 0.0004f : 0.0f), y(py), l);
    }

    // Draws 2 to 6 lines from one shared start, so many end points coincide.
    void star(double px, double py)
    {
        const int n = 2 + r.below(5);
        for (int i = 0; i < n; ++i)
            line(g, x(px), y(py), x(px + r.range(-5, 5)), y(py + r.range(-5, 5)), layer());
    }

    void single(double px, double py)
    {
        // below(5) gives 0 to 4, so case 4 falls to default and draws an arc with random start and
        // end angles.
        switch (r.below(5)) {
        case 0:
            point(g, x(px), y(py), layer());
            break;
        case 1:
            text(g, x(px), y(py), layer());
            break;
        case 2:
            rect(g, x(px), y(py), x(px + r.range(1, 5)), y(py + r.range(1, 5)), layer());
            break;
        case 3:
            circle(g, x(px), y(py), float(r.range(0.5, 3)), r.chance(0.5), layer());
            break;
        default:
            arc(g, x(px), y(py), float(r.range(0.5, 3)), float(r.below(360)), float(r.below(360)),
                r.chance(0.5), layer());
        }
    }

    // Places each shape within ±60 of the base: kinds 0–3 are plates (40%), 4–6 chains (30%), 7
    // stars (10%) and 8–9 single elements (20%).
    void make(int shapes)
    {
        for (int i = 0; i < shapes; ++i) {
            const double px = r.range(-60, 60);
            const double py = r.range(-60, 60);
            const int kind = r.below(10);
            if (kind < 4)
                plate(px, py, r.range(5, 40), r.range(5, 40), 0);
            else if (kind < 7)
                chain(px, py);
            else if (kind < 8)
                star(px, py);
            else
                single(px, py);
            // In 15% of steps, an element already drawn is appended again with identical
            // coordinates.
            if (r.chance(0.15) && !g.elements.isEmpty()) // a duplicate
                append(g, *g.elements.at(r.below(int(g.elements.size()))));
        }
    }
};

// Uses nothing but the seed, so two calls with the same seed give the same drawing; compareOn
// relies on this.
void randomDrawing(VDrawing &g, unsigned seed)
{
    Random r(seed);
    DrawingMaker maker { g, r, 0, 0, 0, {} };
    // Names are picked with replacement, so the same name may be asked for more than once, and "A"
    // and "a" differ only in case.
    static const char *const names[] = { "B", "A", "Cut", "a", "C" };
    const int layerCount = 1 + r.below(4);
    for (int i = 0; i < layerCount; ++i)
        maker.layers.push_back(g.addLayer(QString::fromLatin1(names[r.below(5)])));
    if (r.chance(0.3))
        maker.layers.push_back(200); // not in the layer list
    if (r.chance(0.5)) {
        // In half the drawings, both axes are moved 5000 to 30000 units out, each with a random
        // sign.
        maker.baseX = r.range(5000, 30000) * (r.chance(0.5) ? 1 : -1);
        maker.baseY = r.range(5000, 30000) * (r.chance(0.5) ? 1 : -1);
    }
    static const double steps[] = { 1, 0.5, 0.25, 0 };
    maker.step = steps[r.below(4)];
    static const char *const tolerances[] = { "0.001", "0.001", "0.01", "0.5", "0" };
    // "0.001" appears twice in the list, so it is chosen two times in five.
    g.tolerance = QString::fromLatin1(tolerances[r.below(5)]);
    maker.make(4 + r.below(20));

    // Any order, either sense, a few hidden.
    QList<VElement *> &list = g.elements;
    // Fisher–Yates shuffle: position i swaps with a random index from 0 to i.
    for (int i = int(list.size()) - 1; i > 0; --i)
        list.swapItemsAt(i, r.below(i + 1));
    // std::as_const keeps the range-for from detaching the implicitly shared QList. About 30% of
    // elements are turned and 3% hidden.
    for (VElement *e : std::as_const(list)) {
        if (r.chance(0.3))
            e->turn();
        if (r.chance(0.03))
            e->clearFlags(VElement::VISIBLE);
    }
}

std::string describe(const VElement *e)
{
    return e->description().toStdString();
}

// Comparing bits tells +0 from -0 and makes equal NaN bit patterns match, which plain float ==
// would not.
quint32 bits(float v)
{
    return std::bit_cast<quint32>(v);
}

// Compares contents rather than pointers, because each drawing owns its own elements.
bool sameElement(const VElement *a, const VElement *b)
{
    return a->type == b->type && a->flags == b->flags && a->layer == b->layer
        && a->contour == b->contour && bits(a->x1) == bits(b->x1) && bits(a->y1) == bits(b->y1)
        && bits(a->x2) == bits(b->x2) && bits(a->y2) == bits(b->y2) && bits(a->cx) == bits(b->cx)
        && bits(a->cy) == bits(b->cy) && bits(a->cr) == bits(b->cr) && bits(a->a1) == bits(b->a1)
        && bits(a->a2) == bits(b->a2) && bits(a->left) == bits(b->left)
        && bits(a->right) == bits(b->right) && bits(a->top) == bits(b->top)
        && bits(a->bottom) == bits(b->bottom) && a->text == b->text;
}

// Same elements in the same order, same table, same layer order; false after the first
// difference, which is reported.
bool same(const VDrawing &fast, const std::vector<VContourSort::contStruct> &fastTable,
          const VDrawing &plain, const std::vector<VContourSort::contStruct> &plainTable,
          const std::string &where)
{
    // Sizes are checked first, so the element loop below can index both lists with the same i.
    if (fast.elements.size() != plain.elements.size()) {
        ADD_FAILURE() << where << ": " << fast.elements.size() << " elements instead of "
                      << plain.elements.size();
        return false;
    }
    for (int i = 0; i < int(fast.elements.size()); ++i) {
        if (!sameElement(fast.elements.at(i), plain.elements.at(i))) {
            ADD_FAILURE() << where << ": element " << i
                          << "\n fast:  " << describe(fast.elements.at(i))
                          << "\n plain: " << describe(plain.elements.at(i));
            return false;
        }
    }
    // The contour count and the table length must both agree before any records are compared.
    if (fast.contourCount != plain.contourCount || fastTable.size() != plainTable.size()) {
        ADD_FAILURE() << where << ": " << fastTable.size() << " records instead of "
                      << plainTable.size();
        return false;
    }
    for (size_t k = 0; k < fastTable.size(); ++k) {
        const auto &a = fastTable[k];
        const auto &b = plainTable[k];
        // first and last point into different drawings, so each is compared by its index in its
        // own element list.
        const bool equal = fast.findElement(a.first) == plain.findElement(b.first)
            && fast.findElement(a.last) == plain.findElement(b.last) && bits(a.left) == bits(b.left)
            && bits(a.right) == bits(b.right) && bits(a.top) == bits(b.top)
            && bits(a.bottom) == bits(b.bottom) && a.outer == b.outer && a.done == b.done;
        if (!equal) {
            ADD_FAILURE() << where << ": record " << k << " first " << fast.findElement(a.first)
                          << "/" << plain.findElement(b.first) << " last "
                          << fast.findElement(a.last) << "/" << plain.findElement(b.last)
                          << " outer " << int(a.outer) << "/" << int(b.outer) << " done "
                          << int(a.done) << "/" << int(b.done);
            return false;
        }
    }
    // plain's layers are indexed with fast's count; both drawings added the same layers from the
    // same seed.
    for (int i = 0; i < fast.layers.size(); ++i) {
        if (fast.layers.at(i)->name != plain.layers.at(i)->name
            || fast.layers.at(i)->flags != plain.layers.at(i)->flags) {
            ADD_FAILURE() << where << ": layer " << i;
            return false;
        }
    }
    return true;
}

using Steps = std::function<bool(VContourSort &, ReferenceContourSort &, VDrawing &, VDrawing &,
                                 const std::string &)>;

// Runs the steps on two copies of the seed's drawing, fast and plain.
bool compareOn(unsigned seed, const Steps &steps, const std::string &name)
{
    // Two separate drawings, so that each sorter changes only its own copy.
    VDrawing fast;
    VDrawing plain;
    randomDrawing(fast, seed);
    randomDrawing(plain, seed);
    VContourSort fastSort(&fast);
    ReferenceContourSort plainSort(&plain);
    // Failure messages read "seed N " followed by the run's name and the pass that differed.
    return steps(fastSort, plainSort, fast, plain, "seed " + std::to_string(seed) + " " + name);
}

// Each test runs seeds 1 through 150.
constexpr unsigned Seeds = 150;

} // namespace

// Compares after building, after way and after direction, so a difference is reported at the first
// pass that produces it.
TEST(ContourSortEquivalence, BuildingWayAndDirection)
{
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        for (char mode :
             { VCamOptions::LayersAny, VCamOptions::LayersOneByOne, VCamOptions::LayersByName }) {
            const char directions[]
                = { VCamOptions::DirectionClockwise, VCamOptions::DirectionCounterClockwise,
                    VCamOptions::DirectionSide };
            // The direction cycles with the seed: seed 1 takes counter-clockwise, seed 2 side and
            // seed 3 clockwise.
            const char direction = directions[seed % 3];
            const bool ok = compareOn(
                seed,
                [&](VContourSort &f, ReferenceContourSort &p, VDrawing &fg, VDrawing &pg,
                    const std::string &where) {
                    f.sortByContours(mode);
                    p.sortByContours(mode);
                    if (!same(fg, f.cont, pg, p.cont, where + " building"))
                        return false;
                    f.sortByWay(mode);
                    p.sortByWay(mode);
                    if (!same(fg, f.cont, pg, p.cont, where + " way"))
                        return false;
                    f.sortByDirection(direction);
                    p.sortByDirection(direction);
                    return same(fg, f.cont, pg, p.cont, where + " direction " + direction);
                },
                std::string("mode ") + mode);
            // Ends the whole test at the first differing seed and mode; later ones are not run.
            if (!ok)
                return;
        }
    }
}

TEST(ContourSortEquivalence, EnclosureAndLayers)
{
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        // Picks one of three direction characters, changing every three seeds: seeds 1–2 take '2',
        // seeds 3–5 take '3', seeds 6–8 take 's', and then the cycle repeats.
        const char direction = "23s"[(seed / 3) % 3];
        bool ok = compareOn(
            seed,
            [&](VContourSort &f, ReferenceContourSort &p, VDrawing &fg, VDrawing &pg,
                const std::string &where) {
                // Enclosure run: build ignoring layers, then sortBySize.
                f.sortByContours(VCamOptions::LayersAny);
                p.sortByContours(VCamOptions::LayersAny);
                f.sortBySize();
                p.sortBySize();
                if (!same(fg, f.cont, pg, p.cont, where + " enclosure"))
                    return false;
                f.sortByDirection(direction);
                p.sortByDirection(direction);
                return same(fg, f.cont, pg, p.cont, where + " direction " + direction);
            },
            "enclosure");
        // Thanks to &&, the layers run on fresh copies happens only when the enclosure run
        // matched.
        ok = ok
            && compareOn(
                 seed,
                 [&](VContourSort &f, ReferenceContourSort &p, VDrawing &fg, VDrawing &pg,
                     const std::string &where) {
                     f.sortByContours(VCamOptions::LayersOneByOne);
                     p.sortByContours(VCamOptions::LayersOneByOne);
                     f.sortByLayers();
                     p.sortByLayers();
                     if (!same(fg, f.cont, pg, p.cont, where + " layers"))
                         return false;
                     f.sortByDirection(direction);
                     p.sortByDirection(direction);
                     return same(fg, f.cont, pg, p.cont, where + " direction " + direction);
                 },
                 "layers");
        if (!ok)
            return;
    }
}

TEST(ContourSortEquivalence, WholeSortingForEveryOption)
{
    const char sortings[] = { VCamOptions::SortNone, VCamOptions::SortAlpha, VCamOptions::SortLayer,
                              VCamOptions::SortContour };
    const char directions[]
        = { VCamOptions::DirectionNone, VCamOptions::DirectionClockwise,
            VCamOptions::DirectionCounterClockwise, VCamOptions::DirectionSide };
    for (unsigned seed = 1; seed <= Seeds; ++seed) {
        // A separate generator, seeded from seed * 7919, picks the options, so choosing them
        // leaves the drawing's own random stream untouched.
        Random pick(seed * 7919u);
        for (int run = 0; run < 3; ++run) {
            const char sorting = sortings[pick.below(4)];
            const bool optimization = pick.chance(0.5);
            const char direction = directions[pick.below(4)];
            const std::string name = std::string("sorting ") + sorting + " optimization "
                + (optimization ? "1" : "0") + " direction " + direction;
            const bool ok = compareOn(
                seed,
                [&](VContourSort &f, ReferenceContourSort &p, VDrawing &fg, VDrawing &pg,
                    const std::string &where) {
                    // Both drawings get identical options, since sort reads them from the drawing.
                    for (VDrawing *g : { &fg, &pg }) {
                        g->sorting = sorting;
                        g->optimization = optimization;
                        g->direction = direction;
                    }
                    // Only the fast sorter's result is checked here; the reference's return value
                    // is ignored.
                    EXPECT_TRUE(f.sort());
                    p.sort();
                    return same(fg, f.cont, pg, p.cont, where);
                },
                name);
            if (!ok)
                return;
        }
    }
}
