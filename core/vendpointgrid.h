#ifndef VENDPOINTGRID_H
#define VENDPOINTGRID_H

#include <QtGlobal>

#include <vector>

// End points of elements in square cells sixteen times the joining tolerance wide, so that the
// points equal to a given one within the tolerance lie in one to four cells around it. Points
// carry a key (list index * 2, +1 for an end point) and a group (the layer, or 0 when
// layers do not matter); a search asks for one group only.
class VEndpointGrid
{
public:
    static constexpr quint32 NoKey = 0xffffffffu;

    struct Point
    {
        float x = 0;
        float y = 0;
        quint32 key = 0;
        int group = 0;
    };

    // Points must come in ascending key order. With a tolerance that is not a positive
    // number no two points are equal, and every search finds nothing.
    void build(std::vector<Point> points, float tolerance);

    // The smallest key of the group whose point equals (x, y) within the tolerance
    // (samePoint), whose list index (key / 2) is at least minIndex and for which taken(key)
    // is false; NoKey when there is none. Taken keys must stay taken: they are skipped
    // for good.
    template<typename Taken> quint32 lowest(float x, float y, int group, int minIndex, Taken taken);

private:
    struct Cell
    {
        qint64 cx;
        qint64 cy;
        int group;
        int begin; // range of the cell's points, ordered by key
        int end;
        int head; // points before it are taken
    };

    qint64 cellOf(double v) const;
    static quint64 hashOf(qint64 cx, qint64 cy, int group);
    int findCell(qint64 cx, qint64 cy, int group) const;
    bool equal(const Point &p, float x, float y) const;

    float tolerance = 0;
    double cellSize = 0;
    bool usable = false;
    std::vector<Point> points;
    std::vector<Cell> cells;
    std::vector<int> table; // open addressing: cell index + 1, 0 empty
};

template<typename Taken>
quint32 VEndpointGrid::lowest(float x, float y, int group, int minIndex, Taken taken)
{
    if (!usable)
        return NoKey;
    // The window a little wider than the tolerance, so that rounding of its edges never
    // leaves a cell out.
    const double reach = double(tolerance) * 1.0001;
    const qint64 x0 = cellOf(x - reach), x1 = cellOf(x + reach);
    const qint64 y0 = cellOf(y - reach), y1 = cellOf(y + reach);
    quint32 best = NoKey;
    for (qint64 i = x0; i <= x1; ++i) {
        for (qint64 j = y0; j <= y1; ++j) {
            const int c = findCell(i, j, group);
            if (c < 0)
                continue;
            Cell &cell = cells[size_t(c)];
            while (cell.head < cell.end && taken(points[size_t(cell.head)].key))
                ++cell.head;
            for (int k = cell.head; k < cell.end; ++k) {
                const Point &p = points[size_t(k)];
                if (p.key >= best)
                    break;
                if (int(p.key / 2) < minIndex || taken(p.key) || !equal(p, x, y))
                    continue;
                best = p.key;
                break;
            }
        }
    }
    return best;
}

#endif // VENDPOINTGRID_H
