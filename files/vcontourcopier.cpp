/*
 * Builds the new element list of one reordering pass. take moves an element into the list, clears
 * its undo steps and CONV, and records it as taken. takeContour takes a whole contour run,
 * starting from an entry element. finish appends the visible elements no pass took and hands both
 * the new list and the leftovers to the drawing. The constructor sizes the taken marks (and the
 * copy table, when asked) to the drawing's element count and starts the progress display; the
 * destructor removes it.
 */
#include "files/vcontourcopier.h"

#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vshell.h"

namespace {

// The progress bar moves on every this many calls.
constexpr int ProgressInterval = 200;

} // namespace

VContourCopier::VContourCopier(VDrawing *owner, int progressText, int trackingWanted)
    : graphic(owner)
    , tracking(trackingWanted)
{
    if (tracking & TrackCopies)
        copyAt.assign(size_t(graphic->elements.size()), nullptr);
    // Indexed by list position, so each index given to take or wasTaken must lie within the list
    // as it was when the copier was built.
    isTaken.assign(size_t(graphic->elements.size()), 0);
    list.reserve(graphic->elements.size());
    // The list's length, not the live elements: counting them would be one more walk over
    // every element, and the bar only shows how far the pass has come.
    VShell::instance()->iniProgress(int(graphic->elements.size()),
                                    VIni::instance()->getText(progressText));
}

VContourCopier::~VContourCopier()
{
    VShell::instance()->delProgress();
}

VElement *VContourCopier::take(int index, bool turned, bool progress)
{
    return take(index, graphic->elements.at(index), turned, progress);
}

VElement *VContourCopier::take(int index, VElement *copy, bool turned, bool progress)
{
    // As a new copy would be: no undo steps, no CONV.
    copy->createdStep = 0;
    copy->deletedStep = 0;
    copy->clearFlags(VElement::CONV);
    if (turned)
        copy->turn();
    list.append(copy);
    isTaken[size_t(index)] = 1;
    if (tracking & TrackTaken)
        taken.push_back(index);
    if (tracking & TrackCopies)
        copyAt[size_t(index)] = copy;
    // The new list's length less one, so the first take reports 0.
    if (progress)
        VShell::instance()->setProgress(int(list.size()) - 1, ProgressInterval);
    return copy;
}

VElement *VContourCopier::copyOf(int index) const
{
    // When TrackCopies was not asked, copyAt stays empty and every index answers null.
    return index >= 0 && size_t(index) < copyAt.size() ? copyAt[size_t(index)] : nullptr;
}

void VContourCopier::takeContour(std::vector<VContourSort::contStruct> &table,
                                 const std::vector<std::pair<int, int>> &ends, int entry,
                                 bool backward, int layer)
{
    const QList<VElement *> &elements = graphic->elements;
    const int number = elements.at(entry)->contour;
    int i0 = -1;
    int i1 = -1;
    // Checked against both table and ends; a negative or unknown contour number leaves i0 and i1
    // at -1.
    if (number >= 0 && size_t(number) < table.size() && size_t(number) < ends.size()) {
        i0 = ends[size_t(number)].first;
        i1 = ends[size_t(number)].second;
    }
    if (i0 >= 0 && i1 >= i0)
        vPrefetchRange(elements, i0, i1);
    // The entry itself is always taken; a contour number without a record whose run holds
    // the entry takes nothing else.
    VElement *firstCopy = take(entry, backward);
    if (i0 < 0 || i1 < 0 || entry < i0 || entry > i1)
        return;
    VElement *lastCopy = firstCopy;
    auto takeIf = [&](int i) {
        const VElement *e = elements.at(i);
        if (e->hasFlags(VElement::VISIBLE) && !wasTaken(i) && (layer < 0 || e->layer == layer))
            lastCopy = take(i, backward);
    };
    // Example: run 10..14, entry 12: forward takes 12, 13, 14, 10, 11; backward takes 12, 11, 10,
    // 14, 13, each one turned.
    if (!backward) {
        for (int i = entry + 1; i <= i1; ++i)
            takeIf(i);
        for (int i = i0; i < entry; ++i)
            takeIf(i);
    } else {
        for (int i = entry - 1; i >= i0; --i)
            takeIf(i);
        for (int i = i1; i > entry; --i)
            takeIf(i);
    }
    // lastCopy stays the entry's copy when no other element of the run qualified.
    table[size_t(number)].first = firstCopy;
    table[size_t(number)].last = lastCopy;
}

float VContourCopier::toolX() const
{
    return list.isEmpty() ? 0.0f : vEndX(list.last());
}

float VContourCopier::toolY() const
{
    return list.isEmpty() ? 0.0f : vEndY(list.last());
}

std::vector<int> VContourCopier::takenSince()
{
    std::vector<int> result;
    // The swap leaves taken empty, so the next call gives only indices taken after this one.
    result.swap(taken);
    return result;
}

void VContourCopier::finish()
{
    const QList<VElement *> &elements = graphic->elements;
    for (int i = 0; i < int(elements.size()); ++i) {
        if (!wasTaken(i) && elements.at(i)->hasFlags(VElement::VISIBLE))
            take(i, false);
    }
    // Every element still untaken here is invisible, because the loop above took every visible
    // one.
    QList<VElement *> dropped;
    for (int i = 0; i < int(elements.size()); ++i) {
        if (!wasTaken(i))
            dropped.append(elements.at(i));
    }
    graphic->reorderElements(list, dropped);
}

void vExchangeContents(VElement *a, VElement *b)
{
    if (!a || !b || a == b)
        return;
    // Only the geometry passes through the temporary element; everything else in a and b stays in
    // place.
    VElement temporary;
    temporary.copyGeometryFrom(a);
    a->copyGeometryFrom(b);
    b->copyGeometryFrom(&temporary);
}

float vEndX(const VElement *element)
{
    return element->type == VElement::TEXT ? element->x1 : element->x2;
}

float vEndY(const VElement *element)
{
    return element->type == VElement::TEXT ? element->y1 : element->y2;
}
