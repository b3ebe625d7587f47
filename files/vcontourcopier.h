#ifndef VCONTOURCOPIER_H
#define VCONTOURCOPIER_H

#include "files/vcontoursort.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <vector>

class VElement;
class VDrawing;

// The new list of one reordering pass: takes elements of the drawing one by one, whole
// contours from an entry element, and at the end puts the new list in place of the old.
//
// Each pass is described as taking copies, marking the sources CONV and letting the old
// list go. The elements themselves are moved instead: a taken element is not looked at
// again, so moving it gives the same list as copying it, without a copy and an allocation
// for every element of every pass. The taken marks are kept here, not in the elements,
// which end as the copies would: without CONV.
class VContourCopier
{
public:
    // What a pass asks of the copier beyond the new list: the copy of each taken element
    // (copyOf) and the list indices taken since the last call (takenSince). Only the passes
    // that ask pay for the bookkeeping.
    enum Tracking { TrackNothing = 0, TrackCopies = 1, TrackTaken = 2 };

    VContourCopier(VDrawing *graphic, int progressText, int tracking = TrackNothing);
    ~VContourCopier();

    // Appends the element at list index (turned when asked), marks it as taken and, when
    // asked, advances the progress display.
    VElement *take(int index, bool turned, bool progress = true);
    // The same for the element at list index that the caller already holds.
    VElement *take(int index, VElement *element, bool turned, bool progress = true);

    // Takes the contour of the entry element at list index entry: from the entry to the
    // record's last element and round from its first (forward), or from the entry back to
    // the first and round from the last, every copy turned (backward). Elements that are
    // taken already, invisible, or (layer >= 0) on another layer are skipped. The record
    // moves to the copies. Without a usable record only the entry is taken.
    // ends: list indices of each record's first and last element.
    void takeContour(std::vector<VContourSort::contStruct> &table,
                     const std::vector<std::pair<int, int>> &ends, int entry, bool backward,
                     int layer);

    // Where the tool stands after the newest copy: its end, for a TEXT its position.
    float toolX() const;
    float toolY() const;

    // Whether the element at list index was taken (what the CONV mark says in the plain
    // form of the passes).
    bool wasTaken(int index) const { return isTaken[size_t(index)] != 0; }

    // Source list indices taken since the last call, for the callers' search structures
    // (TrackTaken).
    std::vector<int> takenSince();

    // Appends the visible elements no pass took, unchanged and in list order, so that
    // nothing is lost, puts the new list in place and deletes the invisible elements.
    void finish();

    const QList<VElement *> &copies() const { return list; }
    // The element that was at list index when it was taken, null otherwise (TrackCopies).
    VElement *copyOf(int index) const;

private:
    VDrawing *graphic;
    QList<VElement *> list;
    std::vector<int> taken;
    std::vector<char> isTaken;
    std::vector<VElement *> copyAt;
    int tracking;
};

// Exchanges the contents of two elements, as VDrawing::exchangeElements does, without
// reporting a change for each.
void vExchangeContents(VElement *a, VElement *b);

// Asks the processor to fetch an element that a walk will soon reach: the elements lie in
// memory in the order they were read, not in list order, so that on a big drawing every one
// would otherwise be a cache miss of its own, waited for one after the other.
inline void vPrefetch(const VElement *element)
{
#if defined(__GNUC__)
    __builtin_prefetch(element);
#else
    Q_UNUSED(element);
#endif
}

// The element at list index i + 16, for a walk over the list that works on element i.
inline void vPrefetchAhead(const QList<VElement *> &elements, int i)
{
    constexpr int ahead = 16;
    if (i + ahead < elements.size())
        vPrefetch(elements.at(i + ahead));
}

// The first elements of the list range [from, to], before a walk over it.
inline void vPrefetchRange(const QList<VElement *> &elements, int from, int to)
{
    constexpr int most = 32;
    if (from < 0)
        return;
    to = std::min({ to, from + most - 1, int(elements.size()) - 1 });
    for (int i = from; i <= to; ++i)
        vPrefetch(elements.at(i));
}

// End point of an element as the sorting sees it: a TEXT has only its position.
float vEndX(const VElement *element);
float vEndY(const VElement *element);

#endif // VCONTOURCOPIER_H
