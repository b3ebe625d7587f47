#include "files/vpointtree.h"

#include "core/vmath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Whether (distance, key) comes before (bestDistance, bestKey): the walk over the points in
// key order keeps a point only when it is strictly nearer.
bool better(float distance, quint32 key, float bestDistance, quint32 bestKey)
{
    return distance < bestDistance || (distance == bestDistance && key < bestKey);
}

} // namespace

void VPointTree::build(VLargeVector<Point> newPoints, quint32 maxKey)
{
    points = std::move(newPoints);
    const int n = int(points.size());
    nodes.assign(points.size(), Node {});
    active.assign(points.size(), 0);
    if (n > 0) {
        Box region { points[0].x, points[0].y, points[0].x, points[0].y };
        for (const Point &p : points) {
            region.left = std::min(region.left, p.x);
            region.bottom = std::min(region.bottom, p.y);
            region.right = std::max(region.right, p.x);
            region.top = std::max(region.top, p.y);
        }
        buildRange(0, n, region);
    }
    for (int i = 0; i < n; ++i) {
        const Point &p = points[size_t(i)];
        Node &node = nodes[size_t(i)];
        node.x = p.x;
        node.y = p.y;
        node.key = p.key;
        active[size_t(i)] = p.active ? 1 : 0;
    }
    computeMinKeys(0, n);
    slotOfKey.assign(size_t(maxKey), -1);
    for (int i = 0; i < n; ++i) {
        if (points[size_t(i)].key < maxKey)
            slotOfKey[points[size_t(i)].key] = i;
    }
    points = VLargeVector<Point>();
}

void VPointTree::buildRange(int lo, int hi, const Box &region)
{
    if (lo >= hi)
        return;
    const int mid = (lo + hi) / 2;
    // Split along the wider side of the region the range lies in; the region narrows with
    // each split, so that no level needs a walk over its points for a box.
    const bool alongX = double(region.right) - region.left >= double(region.top) - region.bottom;
    std::nth_element(
        points.begin() + lo, points.begin() + mid, points.begin() + hi,
        [alongX](const Point &a, const Point &b) { return alongX ? a.x < b.x : a.y < b.y; });
    const Point &p = points[size_t(mid)];
    Box low = region;
    Box high = region;
    if (alongX)
        low.right = high.left = p.x;
    else
        low.top = high.bottom = p.y;
    buildRange(lo, mid, low);
    buildRange(mid + 1, hi, high);
    // The node's box is the tight one: its point and the boxes of its two halves.
    Box box { p.x, p.y, p.x, p.y };
    auto unite = [&box](const Box &other) {
        box.left = std::min(box.left, other.left);
        box.bottom = std::min(box.bottom, other.bottom);
        box.right = std::max(box.right, other.right);
        box.top = std::max(box.top, other.top);
    };
    if (mid > lo)
        unite(nodes[size_t((lo + mid) / 2)].box);
    if (hi > mid + 1)
        unite(nodes[size_t((mid + 1 + hi) / 2)].box);
    nodes[size_t(mid)].box = box;
}

quint32 VPointTree::computeMinKeys(int lo, int hi)
{
    if (lo >= hi)
        return NoKey;
    const int mid = (lo + hi) / 2;
    quint32 m = active[size_t(mid)] ? nodes[size_t(mid)].key : NoKey;
    m = std::min({ m, computeMinKeys(lo, mid), computeMinKeys(mid + 1, hi) });
    nodes[size_t(mid)].minKey = m;
    return m;
}

bool VPointTree::contains(quint32 key) const
{
    return key < slotOfKey.size() && slotOfKey[key] >= 0;
}

bool VPointTree::isActive(quint32 key) const
{
    return contains(key) && active[size_t(slotOfKey[key])];
}

void VPointTree::setActive(quint32 key, bool on)
{
    if (!contains(key))
        return;
    const int slot = slotOfKey[key];
    if (bool(active[size_t(slot)]) == on)
        return;
    active[size_t(slot)] = on ? 1 : 0;
    // Switching off leaves the smallest keys above as they are: they stay lower bounds, and
    // the searches tidy them where they pass. Switching on lowers them down to the node.
    if (!on)
        return;
    int lo = 0;
    int hi = int(nodes.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        nodes[size_t(mid)].minKey = std::min(nodes[size_t(mid)].minKey, key);
        if (slot == mid)
            break;
        if (slot < mid)
            hi = mid;
        else
            lo = mid + 1;
    }
}

bool VPointTree::nearest(float x, float y, quint32 *key, float *distance) const
{
    if (anyActive())
        search(0, int(nodes.size()), x, y, key, distance);
    return *key != NoKey;
}

quint32 VPointTree::search(int lo, int hi, float x, float y, quint32 *bestKey,
                           float *bestDistance) const
{
    if (lo >= hi)
        return NoKey;
    const int mid = (lo + hi) / 2;
    Node &node = nodes[size_t(mid)];
    const quint32 smallest = node.minKey;
    if (smallest == NoKey)
        return NoKey;
    // No point of the range can be nearer than the box; a distance that rounds above the
    // best cannot tie with it either. The small margin covers rounding of the bound itself.
    const Box &box = node.box;
    const double dx = std::max({ 0.0, double(box.left) - x, double(x) - box.right });
    const double dy = std::max({ 0.0, double(box.bottom) - y, double(y) - box.top });
    // getDistance answers VNoValue for a distance beyond the float range, so such a bound
    // prunes nothing.
    const float bound = float(std::sqrt(dx * dx + dy * dy) * (1.0 - 1e-9));
    if (std::isfinite(bound)
        && (bound > *bestDistance || (bound == *bestDistance && smallest > *bestKey)))
        return smallest;
    quint32 own = NoKey;
    if (active[size_t(mid)]) {
        own = node.key;
        const float d = getDistance(x, y, node.x, node.y);
        if (better(d, node.key, *bestDistance, *bestKey)) {
            *bestDistance = d;
            *bestKey = node.key;
        }
    }
    // The child on the side of the position first, so that the bound prunes early.
    bool lowFirst = true;
    if (mid > lo) {
        const Box &lowBox = nodes[size_t((lo + mid) / 2)].box;
        lowFirst = x >= lowBox.left && x <= lowBox.right && y >= lowBox.bottom && y <= lowBox.top;
    }
    quint32 low, high;
    if (lowFirst) {
        low = search(lo, mid, x, y, bestKey, bestDistance);
        high = search(mid + 1, hi, x, y, bestKey, bestDistance);
    } else {
        high = search(mid + 1, hi, x, y, bestKey, bestDistance);
        low = search(lo, mid, x, y, bestKey, bestDistance);
    }
    // Tidy the bound of this range with what the visit found.
    const quint32 tidied = std::min({ own, low, high });
    node.minKey = tidied;
    return tidied;
}
