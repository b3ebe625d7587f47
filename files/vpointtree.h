#ifndef VPOINTTREE_H
#define VPOINTTREE_H

#include "core/vlargeallocator.h"

#include <QtGlobal>

#include <vector>

// A fixed set of keyed points in which points can be switched off and on again, and which
// answers the nearest switched-on point to a position. "Nearest" is decided exactly as a
// plain walk over the points in key order would decide it: by the float distance of
// getDistance, and among equal distances by the smaller key. The sorting passes key entry
// points by list index * 2 (+1 for an end point), so a tie goes to the earlier element and,
// on one element, to its start.
class VPointTree
{
public:
    static constexpr quint32 NoKey = 0xffffffffu;

    struct Point
    {
        float x = 0;
        float y = 0;
        quint32 key = 0;
        bool active = false;
    };

    // Takes the points, switched on as they say. Keys must be unique and below maxKey.
    void build(VLargeVector<Point> points, quint32 maxKey);
    bool contains(quint32 key) const;
    // Switches the point with the key on or off; unknown keys are ignored.
    void setActive(quint32 key, bool active);
    bool isActive(quint32 key) const;
    // False when certainly no point is switched on.
    bool anyActive() const { return !nodes.empty() && nodes[size_t(root())].minKey != NoKey; }

    // The nearest switched-on point to (x, y): its key and distance, or false when none.
    // A candidate already known from elsewhere can be passed in through key and distance,
    // so that several trees are searched as one; pass NoKey and infinity to start fresh.
    bool nearest(float x, float y, quint32 *key, float *distance) const;

private:
    struct Box
    {
        float left, bottom, right, top;
    };

    int root() const { return int(nodes.size()) / 2; }
    void buildRange(int lo, int hi, const Box &region);
    quint32 computeMinKeys(int lo, int hi);
    // Returns the range's smallest key as far as the visit could tell (a lower bound).
    quint32 search(int lo, int hi, float x, float y, quint32 *bestKey, float *bestDistance) const;

    // Node i is the point at position i, the middle of its range [lo, hi); its children are
    // the middles of [lo, i) and (i, hi). What a search reads of a node lies in one record,
    // half a cache line, instead of in four arrays.
    struct Node
    {
        Box box; // of the node's range
        float x, y;
        quint32 key;
        // A lower bound of the smallest key switched on in the node's range, NoKey for
        // none: a range whose nearest possible distance only ties with the best is skipped
        // when it cannot win the tie, so that many points at one place do not make every
        // search visit all of them. Searches tighten the bounds where they pass.
        quint32 minKey;
    };
    // The points while the tree is built; empty afterwards.
    VLargeVector<Point> points;
    mutable VLargeVector<Node> nodes;
    VLargeVector<quint8> active;
    VLargeVector<int> slotOfKey;
};

#endif // VPOINTTREE_H
