#include "core/vendpointgrid.h"

#include "core/vmath.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Cell numbers stay far inside the 64-bit range; cells beyond merge, which costs only time.
constexpr double CellLimit = 4.0e18;

} // namespace

qint64 VEndpointGrid::cellOf(float v) const
{
    const double c = std::floor(double(v) / cellSize);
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
    // Twice the tolerance: points within it differ by less than half a cell, so rounding
    // of the division can never put them two cells apart.
    cellSize = 2.0 * double(tolerance);
    usable = tolerance > 0 && std::isfinite(cellSize) && cellSize > 0;
    if (!usable)
        return;
    points = std::move(newPoints);

    std::vector<std::tuple<qint64, qint64, int, quint32, int>> order;
    order.reserve(points.size());
    for (int i = 0; i < int(points.size()); ++i) {
        const Point &p = points[size_t(i)];
        order.emplace_back(cellOf(p.x), cellOf(p.y), p.group, p.key, i);
    }
    std::sort(order.begin(), order.end());
    std::vector<Point> sorted;
    sorted.reserve(points.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const auto &[cx, cy, group, key, index] = order[i];
        if (cells.empty() || cells.back().cx != cx || cells.back().cy != cy
            || cells.back().group != group) {
            if (!cells.empty())
                cells.back().end = int(i);
            cells.push_back(Cell { cx, cy, group, int(i), int(i), int(i) });
        }
        sorted.push_back(points[size_t(index)]);
    }
    if (!cells.empty())
        cells.back().end = int(order.size());
    points = std::move(sorted);

    size_t capacity = 16;
    while (capacity < cells.size() * 2)
        capacity *= 2;
    table.assign(capacity, 0);
    for (int c = 0; c < int(cells.size()); ++c) {
        size_t slot = hashOf(cells[size_t(c)].cx, cells[size_t(c)].cy, cells[size_t(c)].group)
            & (capacity - 1);
        while (table[slot] != 0)
            slot = (slot + 1) & (capacity - 1);
        table[slot] = c + 1;
    }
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
