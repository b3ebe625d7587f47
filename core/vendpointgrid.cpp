#include "core/vendpointgrid.h"

#include "core/vmath.h"

#include <algorithm>
#include <cmath>

namespace {

// Cell numbers stay far inside the 64-bit range; cells beyond merge, which costs only time.
constexpr double CellLimit = 4.0e18;

} // namespace

qint64 VEndpointGrid::cellOf(double v) const
{
    const double c = std::floor(v / cellSize);
    if (!(c > -CellLimit))
        return qint64(-CellLimit);
    if (!(c < CellLimit))
        return qint64(CellLimit);
    return qint64(c);
}

quint64 VEndpointGrid::hashOf(qint64 cx, qint64 cy, int group)
{
    quint64 h = quint64(cx) * 0x9E3779B97F4A7C15ull;
    h ^= quint64(cy) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= quint64(group) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return h ^ (h >> 29);
}

bool VEndpointGrid::equal(const Point &p, float x, float y) const
{
    return samePoint(p.x, p.y, x, y, tolerance);
}

void VEndpointGrid::build(std::vector<Point> newPoints, float newTolerance)
{
    tolerance = newTolerance;
    points.clear();
    cells.clear();
    table.clear();
    // Wide cells: a search window of twice the tolerance then mostly lies in one cell. A
    // tiny tolerance does not make cells so small that the drawing runs out of cell numbers
    // (which would put every point into one cell); the window covers any cell size.
    double largest = 0;
    for (const Point &p : newPoints)
        largest = std::max({ largest, std::fabs(double(p.x)), std::fabs(double(p.y)) });
    cellSize = std::max(16.0 * double(tolerance), std::ldexp(largest, -50));
    usable = tolerance > 0 && std::isfinite(cellSize) && cellSize > 0;
    if (!usable)
        return;
    points = std::move(newPoints);

    // Cells numbered in order of first appearance through the hash table; the points are
    // then laid out cell by cell, keeping their order, which callers give by key.
    size_t capacity = 16;
    while (capacity < points.size() * 2)
        capacity *= 2;
    table.assign(capacity, 0);
    std::vector<int> cellOfPoint(points.size());
    cells.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Point &p = points[i];
        const qint64 cx = cellOf(p.x);
        const qint64 cy = cellOf(p.y);
        size_t slot = hashOf(cx, cy, p.group) & (capacity - 1);
        int c = -1;
        while (table[slot] != 0) {
            const Cell &cell = cells[size_t(table[slot] - 1)];
            if (cell.cx == cx && cell.cy == cy && cell.group == p.group) {
                c = table[slot] - 1;
                break;
            }
            slot = (slot + 1) & (capacity - 1);
        }
        if (c < 0) {
            c = int(cells.size());
            cells.push_back(Cell { cx, cy, p.group, 0, 0, 0 });
            table[slot] = c + 1;
        }
        cellOfPoint[i] = c;
        ++cells[size_t(c)].end; // count for now
    }
    int offset = 0;
    for (Cell &cell : cells) {
        const int count = cell.end;
        cell.begin = cell.head = offset;
        cell.end = offset; // advanced while filling
        offset += count;
    }
    std::vector<Point> ordered(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        ordered[size_t(cells[size_t(cellOfPoint[i])].end++)] = points[i];
    points = std::move(ordered);
}

int VEndpointGrid::findCell(qint64 cx, qint64 cy, int group) const
{
    if (table.empty())
        return -1;
    const size_t mask = table.size() - 1;
    size_t slot = hashOf(cx, cy, group) & mask;
    while (table[slot] != 0) {
        const Cell &cell = cells[size_t(table[slot] - 1)];
        if (cell.cx == cx && cell.cy == cy && cell.group == group)
            return table[slot] - 1;
        slot = (slot + 1) & mask;
    }
    return -1;
}
