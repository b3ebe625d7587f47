#ifndef VENDPOINTGRID_H
#define VENDPOINTGRID_H

#include "core/vlargeallocator.h"
#include "core/vmath.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <vector>

class VElement;

// End points of elements in square cells sixteen times the joining tolerance wide, so that the
// points equal to a given one within the tolerance lie in one to four cells around it. Points
// carry a key (list index * 2, +1 for an end point) and a group (the layer, or 0 when
// layers do not matter); a search asks for one group only.
//
// The cells are hashed into about one bucket per two points, and each bucket holds its
// points in one array, in key order: a search reads one bucket, not a table slot, a cell and
// then its points. A grid too large for the processor's cache is built by a radix sort of
// the points by bucket, which reads and writes its arrays in order. Points of other cells
// in a bucket fail the point comparison, so sharing a bucket costs only time.
class VEndpointGrid
{
public:
    struct Point
    {
        float x = 0;
        float y = 0;
        float otherX = 0; // the other end of the point's element
        float otherY = 0;
        quint32 key = 0;
        int group = 0;
        // The element itself, when the caller gives it: a search's caller then reaches it
        // without a look into the list, which on a big drawing is one more fetch from memory.
        VElement *element = nullptr;
    };

    // forEachPoint(visit) calls visit(Point) for every point, in ascending key order, and
    // the same points on every call (it is called up to three times). A tolerance of 0 takes
    // equal points only; with one that is negative or no number every search finds nothing.
    template<typename ForEachPoint> void build(ForEachPoint forEachPoint, float tolerance);

    // The point with the smallest key of the group that equals (x, y) within the tolerance
    // (samePoint), whose list index (key / 2) is at least minIndex and for which taken(key)
    // is false; null when there is none. Taken keys must stay taken: they are skipped for
    // good.
    template<typename Taken>
    const Point *lowest(float x, float y, int group, int minIndex, Taken taken)
    {
        return lowestWithin(x, y, group, minIndex, taken, tolerance);
    }
    // The same for the points equal to (x, y) within a tolerance no larger than the grid's.
    template<typename Taken>
    const Point *lowestWithin(float x, float y, int group, int minIndex, Taken taken, float within);

    // Asks the processor to fetch the bucket a search at (x, y) will read first, so that its
    // fetch overlaps other work before that search.
    void prefetch(float x, float y, int group) const;

private:
    // Up to this size the points are sorted into their buckets in one pass, in the cache.
    static constexpr size_t CachedBytes = size_t(16) << 20;

    struct Bucket
    {
        int head; // points of the bucket before it are taken
        int end;
    };

    // Sets the cell size and the bucket count from the largest coordinate and the count.
    void prepare(double largest, size_t count, float tolerance);
    // Sorts the points, given in key order with their buckets, stably by bucket and sets the
    // buckets' ranges.
    void sortByBucket(VLargeVector<quint32> &bucketIds);
    qint64 cellOf(double v) const;
    size_t bucketOf(float x, float y, int group) const;
    size_t bucketOfCell(qint64 cx, qint64 cy, int group) const;

    float tolerance = 0;
    double cellSize = 0;
    bool usable = false;
    size_t mask = 0;
    VLargeVector<Point> points; // bucket by bucket, each in key order
    VLargeVector<Bucket> buckets;
};

template<typename ForEachPoint>
void VEndpointGrid::build(ForEachPoint forEachPoint, float newTolerance)
{
    points.clear();
    buckets.clear();
    double largest = 0;
    size_t count = 0;
    forEachPoint([&](const Point &p) {
        largest = std::max({ largest, std::fabs(double(p.x)), std::fabs(double(p.y)) });
        ++count;
    });
    prepare(largest, count, newTolerance);
    if (!usable)
        return;
    if (count * sizeof(Point) <= CachedBytes) {
        // Counting sort by bucket straight from the caller; the points of a bucket keep
        // their key order.
        buckets.assign(mask + 1, Bucket { 0, 0 });
        forEachPoint([&](const Point &p) { ++buckets[bucketOf(p.x, p.y, p.group)].end; });
        int offset = 0;
        for (Bucket &bucket : buckets) {
            const int size = bucket.end;
            bucket.head = bucket.end = offset;
            offset += size;
        }
        points.resize(count);
        forEachPoint([&](const Point &p) {
            points[size_t(buckets[bucketOf(p.x, p.y, p.group)].end++)] = p;
        });
        return;
    }
    // Too many points for the cache: the counting sort would read the caller's elements and
    // write the bucket table and the points at random places, each a fetch from memory.
    // Instead the points come in key order with their buckets, written one after the other,
    // and a radix sort by bucket reads and writes its arrays in order.
    points.resize(count);
    VLargeVector<quint32> bucketIds(count);
    size_t k = 0;
    forEachPoint([&](const Point &p) {
        points[k] = p;
        bucketIds[k] = quint32(bucketOf(p.x, p.y, p.group));
        ++k;
    });
    sortByBucket(bucketIds);
}

template<typename Taken>
const VEndpointGrid::Point *VEndpointGrid::lowestWithin(float x, float y, int group, int minIndex,
                                                        Taken taken, float within)
{
    if (!usable)
        return nullptr;
    // The window a little wider than what samePoint takes as equal here (far out, more than
    // the tolerance: 1.5 float steps), so that rounding of its edges never leaves a cell out.
    const double reach = toleranceReach(std::max(std::fabs(x), std::fabs(y)), tolerance);
    const qint64 x0 = cellOf(x - reach), x1 = cellOf(x + reach);
    const qint64 y0 = cellOf(y - reach), y1 = cellOf(y + reach);
    size_t seen[4];
    int seenCount = 0;
    const Point *best = nullptr;
    for (qint64 i = x0; i <= x1; ++i) {
        for (qint64 j = y0; j <= y1; ++j) {
            const size_t b = bucketOfCell(i, j, group);
            bool again = false;
            for (int s = 0; s < seenCount; ++s)
                again = again || seen[s] == b;
            if (again)
                continue;
            if (seenCount < 4)
                seen[seenCount++] = b;
            Bucket &bucket = buckets[b];
            while (bucket.head < bucket.end && taken(points[size_t(bucket.head)].key))
                ++bucket.head;
            for (int k = bucket.head; k < bucket.end; ++k) {
                const Point &p = points[size_t(k)];
                if (best && p.key >= best->key)
                    break;
                if (p.group != group || int(p.key / 2) < minIndex || taken(p.key)
                    || !samePoint(p.x, p.y, x, y, std::min(within, tolerance)))
                    continue;
                best = &p;
                break;
            }
        }
    }
    return best;
}

#endif // VENDPOINTGRID_H
