#include "files/vcontoursort.h"

#include "files/vcontourcopier.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vlayer.h"
#include "files/vpointtree.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Way and enclosure ordering. The plain form walks the whole list for the nearest entry
// after every contour, and the enclosure pass compares every pair of boxes each time. Here
// the entry points live in trees from which taken ones are switched off, and each contour
// counts the unplaced contours its box encloses, so that placing one only touches the
// contours around it. Distances, tie-breaks and box comparisons are the plain ones.

namespace {

constexpr int TextWayPass = 294;
constexpr int TextEnclosurePass = 297;
constexpr float Infinity = std::numeric_limits<float>::infinity();

// The entry points of an element: its start for CONTBEG, its end for CONTEND (a TEXT has
// only its start; with startsOnly no element is entered at its end).
template<typename Add> void forEachEntry(const VElement *e, int index, bool startsOnly, Add add)
{
    if (!e->hasFlags(VElement::VISIBLE))
        return;
    if (e->hasAnyFlag(VElement::CONTBEG))
        add(VPointTree::Point { e->x1, e->y1, quint32(index) * 2, true });
    if (e->hasAnyFlag(VElement::CONTEND) && e->type != VElement::TEXT && !startsOnly)
        add(VPointTree::Point { e->x2, e->y2, quint32(index) * 2 + 1, true });
}

void setLayerTaken(VDrawing *g, int number)
{
    for (VLayer *layer : std::as_const(g->layers)) {
        if (layer->number == number)
            layer->setFlags(VLayer::TAKEN);
    }
}

bool encloses(const VContourSort::contStruct &a, const VContourSort::contStruct &b)
{
    return a.left < b.left && a.right > b.right && a.bottom < b.bottom && a.top > b.top;
}

// Finds the records whose box strictly encloses a given one: the boxes lie in a grid of
// cells, and every box that encloses another covers the cell of the other's lower left
// corner. The grid is coarsened when large boxes would fill too many cells.
class EnclosureGrid
{
public:
    EnclosureGrid(const std::vector<VContourSort::contStruct> &table, const std::vector<char> &skip)
        : table(table)
    {
        double minX = Infinity, minY = Infinity, maxX = -Infinity, maxY = -Infinity;
        size_t used = 0;
        for (size_t r = 0; r < table.size(); ++r) {
            if (skip[r])
                continue;
            ++used;
            minX = std::min(minX, double(table[r].left));
            minY = std::min(minY, double(table[r].bottom));
            maxX = std::max(maxX, double(table[r].right));
            maxY = std::max(maxY, double(table[r].top));
        }
        if (used == 0)
            return;
        originX = minX;
        originY = minY;
        int side = std::max(1, int(std::ceil(std::sqrt(double(used)))));
        const double budget = 8.0 * double(used) + 1e6;
        for (;;) {
            size = side;
            cellW = (maxX - minX) / side;
            cellH = (maxY - minY) / side;
            double total = 0;
            for (size_t r = 0; r < table.size() && total <= budget; ++r) {
                if (!skip[r])
                    total += double(column(table[r].right) - column(table[r].left) + 1)
                        * double(row(table[r].top) - row(table[r].bottom) + 1);
            }
            if (total <= budget || side == 1)
                break;
            side = std::max(1, side / 2);
        }
        starts.assign(size_t(size) * size + 1, 0);
        auto forCells = [&](size_t r, auto visit) {
            for (int cx = column(table[r].left); cx <= column(table[r].right); ++cx) {
                for (int cy = row(table[r].bottom); cy <= row(table[r].top); ++cy)
                    visit(size_t(cy) * size_t(size) + size_t(cx));
            }
        };
        for (size_t r = 0; r < table.size(); ++r) {
            if (!skip[r])
                forCells(r, [&](size_t c) { ++starts[c + 1]; });
        }
        for (size_t c = 1; c < starts.size(); ++c)
            starts[c] += starts[c - 1];
        members.resize(size_t(starts.back()));
        std::vector<int> fill(starts.begin(), starts.end() - 1);
        for (size_t r = 0; r < table.size(); ++r) {
            if (!skip[r])
                forCells(r, [&](size_t c) { members[size_t(fill[c]++)] = int(r); });
        }
        // Each cell by left edge, so that a search stops at the first box that starts no
        // further left: many equal boxes then cost nothing.
        for (size_t c = 0; c + 1 < starts.size(); ++c) {
            std::sort(
                members.begin() + starts[c], members.begin() + starts[c + 1],
                [&table](int a, int b) { return table[size_t(a)].left < table[size_t(b)].left; });
        }
    }

    // Calls visit(a) for every record a that strictly encloses record b.
    template<typename Visit> void enclosing(size_t b, Visit visit) const
    {
        if (size == 0)
            return;
        const size_t c
            = size_t(row(table[b].bottom)) * size_t(size) + size_t(column(table[b].left));
        for (int k = starts[c]; k < starts[c + 1]; ++k) {
            const size_t a = size_t(members[size_t(k)]);
            if (!(table[a].left < table[b].left))
                break;
            if (encloses(table[a], table[b]))
                visit(a);
        }
    }

private:
    int cellOf(double v, double origin, double width) const
    {
        if (!(width > 0))
            return 0;
        const double c = std::floor((v - origin) / width);
        return c < 0 ? 0 : c >= size ? size - 1 : int(c);
    }
    int column(float x) const { return cellOf(x, originX, cellW); }
    int row(float y) const { return cellOf(y, originY, cellH); }

    const std::vector<VContourSort::contStruct> &table;
    int size = 0;
    double originX = 0, originY = 0, cellW = 0, cellH = 0;
    std::vector<int> starts;
    std::vector<int> members;
};

} // namespace

bool VContourSort::orderByWay(char mode, bool startsOnly)
{
    VDrawing *g = m_graphic;
    int currentLayer = -1;
    int layerPosition = 0;
    if (mode == VCamOptions::LayersByName) {
        g->sortLayers();
        if (!g->layers.isEmpty())
            currentLayer = g->layers.first()->number;
    }
    clearMarks(VElement::CONV);
    VContourCopier copier(g, TextWayPass, VContourCopier::TrackTaken);
    const QList<VElement *> &elements = g->elements;
    const std::vector<std::pair<int, int>> ends = locateRecords();
    const int n = int(elements.size());

    // One tree for all entries across layers, one per layer otherwise.
    const bool byLayer = mode != VCamOptions::LayersAny;
    std::vector<VLargeVector<VPointTree::Point>> points(byLayer ? 256 : 1);
    if (!byLayer)
        points[0].reserve(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        const size_t t = byLayer ? elements.at(i)->layer : 0;
        forEachEntry(elements.at(i), i, startsOnly,
                     [&](const VPointTree::Point &p) { points[t].push_back(p); });
    }
    std::vector<VPointTree> trees(points.size());
    std::vector<int> usedTrees;
    for (size_t t = 0; t < points.size(); ++t) {
        if (points[t].empty())
            continue;
        trees[t].build(std::move(points[t]), quint32(n) * 2);
        usedTrees.push_back(int(t));
    }

    float px = 0;
    float py = 0;
    for (;;) {
        quint32 key = VPointTree::NoKey;
        float distance = Infinity; // an entry at any distance counts
        if (!byLayer) {
            trees[0].nearest(px, py, &key, &distance);
        } else if (currentLayer >= 0) {
            if (currentLayer < 256)
                trees[size_t(currentLayer)].nearest(px, py, &key, &distance);
        } else {
            for (int t : usedTrees)
                trees[size_t(t)].nearest(px, py, &key, &distance);
        }
        if (key == VPointTree::NoKey) {
            if (mode == VCamOptions::LayersOneByOne && currentLayer >= 0) {
                currentLayer = -1;
                continue;
            }
            if (mode == VCamOptions::LayersByName && currentLayer >= 0) {
                // The next layer by name; after the last one, whatever lies on layers
                // missing from the list, so that nothing is lost.
                ++layerPosition;
                currentLayer = layerPosition < int(g->layers.size())
                    ? g->layers.at(layerPosition)->number
                    : -1;
                continue;
            }
            break;
        }
        const int entry = int(key / 2);
        if (mode == VCamOptions::LayersOneByOne && currentLayer < 0) {
            currentLayer = elements.at(entry)->layer;
            setLayerTaken(g, currentLayer);
        }
        copier.takeContour(cont, ends, entry, key & 1,
                           mode != VCamOptions::LayersAny ? currentLayer : -1);
        for (int i : copier.takenSince()) {
            VPointTree &tree = trees[byLayer ? elements.at(i)->layer : 0];
            tree.setActive(quint32(i) * 2, false);
            tree.setActive(quint32(i) * 2 + 1, false);
        }
        px = copier.toolX();
        py = copier.toolY();
    }
    copier.finish();
    clearMarks(VElement::CONV);
    return true;
}

bool VContourSort::orderBySize(bool startsOnly)
{
    VDrawing *g = m_graphic;
    clearMarks(VElement::CONV);
    VContourCopier copier(g, TextEnclosurePass, VContourCopier::TrackTaken);
    const QList<VElement *> &elements = g->elements;
    const std::vector<std::pair<int, int>> ends = locateRecords();
    const int n = int(elements.size());
    const size_t records = cont.size();

    // One walk over the list for the boxes and the entries. A box unites the visible
    // elements that carry the record's number from its first to its last element. A record
    // without any is done: it has nothing to place and must not hold others back.
    for (contStruct &record : cont) {
        record.left = record.bottom = Infinity;
        record.right = record.top = -Infinity;
        record.done = 0;
    }
    std::vector<char> any(records, 0);
    VLargeVector<VPointTree::Point> points;
    points.reserve(size_t(n) * 2);
    VLargeVector<int> pointRecord;
    pointRecord.reserve(size_t(n) * 2);
    std::vector<int> entryStart(records + 1, 0);
    for (int i = 0; i < n; ++i) {
        vPrefetchAhead(elements, i);
        const VElement *e = elements.at(i);
        const int number = e->contour;
        if (number < 0 || size_t(number) >= records)
            continue;
        const size_t r = size_t(number);
        if (e->hasFlags(VElement::VISIBLE) && ends[r].first >= 0 && ends[r].first <= i
            && i <= ends[r].second) {
            contStruct &record = cont[r];
            any[r] = 1;
            record.left = std::min(record.left, e->left);
            record.bottom = std::min(record.bottom, e->bottom);
            record.right = std::max(record.right, e->right);
            record.top = std::max(record.top, e->top);
        }
        forEachEntry(e, i, startsOnly, [&](const VPointTree::Point &p) {
            points.push_back(p);
            pointRecord.push_back(number);
            ++entryStart[r + 1];
        });
    }
    std::vector<char> skip(records, 0);
    for (size_t r = 0; r < records; ++r) {
        if (!any[r]) {
            cont[r].done = 1;
            skip[r] = 1;
        }
    }

    // How many unplaced contours each one encloses.
    const EnclosureGrid grid(cont, skip);
    std::vector<int> enclosed(records, 0);
    for (size_t b = 0; b < records; ++b) {
        if (!skip[b])
            grid.enclosing(b, [&](size_t a) { ++enclosed[a]; });
    }

    // Entries of contours that enclose none and wait for nothing start switched on; the
    // keys of each record's entries lie together in entryKeys, from entryStart[r] on.
    for (size_t r = 0; r < records; ++r)
        entryStart[r + 1] += entryStart[r];
    VLargeVector<quint32> entryKeys(points.size());
    {
        std::vector<int> fill(entryStart.begin(), entryStart.end() - 1);
        for (size_t k = 0; k < points.size(); ++k) {
            const size_t r = size_t(pointRecord[k]);
            points[k].active = !cont[r].done && enclosed[r] == 0;
            entryKeys[size_t(fill[r]++)] = points[k].key;
        }
    }
    VPointTree tree;
    tree.build(std::move(points), quint32(n) * 2);
    auto release = [&](size_t r) {
        for (int k = entryStart[r]; k < entryStart[r + 1]; ++k) {
            const quint32 key = entryKeys[size_t(k)];
            if (!copier.wasTaken(int(key / 2)))
                tree.setActive(key, true);
        }
    };

    float px = 0;
    float py = 0;
    for (;;) {
        quint32 key = VPointTree::NoKey;
        float distance = Infinity;
        if (!tree.nearest(px, py, &key, &distance))
            break;
        const int entry = int(key / 2);
        const size_t r = size_t(elements.at(entry)->contour);
        cont[r].done = 1;
        copier.takeContour(cont, ends, entry, key & 1, -1);
        for (int i : copier.takenSince()) {
            tree.setActive(quint32(i) * 2, false);
            tree.setActive(quint32(i) * 2 + 1, false);
        }
        // Entries of the placed contour that lie outside its run (none after building).
        for (int k = entryStart[r]; k < entryStart[r + 1]; ++k) {
            if (!copier.wasTaken(int(entryKeys[size_t(k)] / 2)))
                tree.setActive(entryKeys[size_t(k)], false);
        }
        grid.enclosing(r, [&](size_t a) {
            if (--enclosed[a] == 0 && !cont[a].done)
                release(a);
        });
        px = copier.toolX();
        py = copier.toolY();
    }
    for (size_t r = 0; r < records; ++r)
        cont[r].outer = !cont[r].done && enclosed[r] > 0 ? 1 : 0;
    copier.finish();
    clearMarks(VElement::CONV);
    return true;
}
