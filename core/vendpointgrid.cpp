#include "core/vendpointgrid.h"

#include "core/vmath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Cell numbers stay far inside the 64-bit range; cells beyond merge, which costs only time.
constexpr double CellLimit = 4.0e18;

} // namespace

void VEndpointGrid::prepare(double largest, size_t count, float newTolerance)
{
    tolerance = newTolerance;
    // Wide cells: a search window of twice the tolerance then mostly lies in one cell. A
    // tiny tolerance does not make cells so small that the drawing runs out of cell numbers
    // (which would put every point into one cell); the window covers any cell size.
    // Far out, samePoint takes up to 1.5 float steps even with a tiny tolerance: the cells
    // hold a whole search window, so that a search reads at most two cells a side.
    // A tolerance of 0 joins equal points only; its cells are as wide as the fixed one's.
    const double width = tolerance > 0 ? double(tolerance) : double(VTolerance);
    cellSize = std::max({ 16.0 * width, std::ldexp(largest, -50),
                          2.0 * toleranceReach(largest, tolerance) });
    usable = tolerance >= 0 && std::isfinite(cellSize) && cellSize > 0 && count > 0;
    // Ends mostly meet in pairs: a bucket for every two points.
    size_t bucketCount = 16;
    while (bucketCount * 2 < count)
        bucketCount *= 2;
    mask = bucketCount - 1;
}

qint64 VEndpointGrid::cellOf(double v) const
{
    const double c = std::floor(v / cellSize);
    if (!(c > -CellLimit))
        return qint64(-CellLimit);
    if (!(c < CellLimit))
        return qint64(CellLimit);
    return qint64(c);
}

size_t VEndpointGrid::bucketOfCell(qint64 cx, qint64 cy, int group) const
{
    quint64 h = quint64(cx) * 0x9E3779B97F4A7C15ull;
    h ^= quint64(cy) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= quint64(group) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return size_t(h ^ (h >> 29)) & mask;
}

size_t VEndpointGrid::bucketOf(float x, float y, int group) const
{
    return bucketOfCell(cellOf(x), cellOf(y), group);
}

void VEndpointGrid::sortByBucket(VLargeVector<quint32> &bucketIds)
{
    // Least significant digit first: each pass is stable, so the points of a bucket keep the
    // key order they came in. A digit of 11 bits keeps the 2,048 places a pass writes to in
    // the processor's cache.
    constexpr int digitBits = 11;
    constexpr size_t digitCount = size_t(1) << digitBits;
    int bits = 0;
    while ((size_t(1) << bits) <= mask)
        ++bits;
    const size_t count = points.size();
    VLargeVector<Point> otherPoints(count);
    VLargeVector<quint32> otherIds(count);
    std::vector<size_t> offsets(digitCount);
    for (int shift = 0; shift < bits; shift += digitBits) {
        std::fill(offsets.begin(), offsets.end(), 0);
        for (size_t k = 0; k < count; ++k)
            ++offsets[(bucketIds[k] >> shift) & (digitCount - 1)];
        size_t offset = 0;
        for (size_t &o : offsets)
            offset += std::exchange(o, offset);
        for (size_t k = 0; k < count; ++k) {
            const size_t to = offsets[(bucketIds[k] >> shift) & (digitCount - 1)]++;
            otherPoints[to] = points[k];
            otherIds[to] = bucketIds[k];
        }
        points.swap(otherPoints);
        bucketIds.swap(otherIds);
    }
    buckets.assign(mask + 1, Bucket { 0, 0 });
    for (size_t k = 0; k < count; ++k) {
        Bucket &bucket = buckets[bucketIds[k]];
        if (bucket.head == bucket.end)
            bucket.head = int(k);
        bucket.end = int(k) + 1;
    }
}

void VEndpointGrid::prefetch(float x, float y, int group) const
{
#if defined(__GNUC__)
    if (usable)
        __builtin_prefetch(&buckets[bucketOf(x, y, group)]);
#else
    Q_UNUSED(x);
    Q_UNUSED(y);
    Q_UNUSED(group);
#endif
}
