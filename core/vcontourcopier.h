#ifndef VCONTOURCOPIER_H
#define VCONTOURCOPIER_H

#include "core/vcontoursort.h"

#include <QHash>
#include <QList>

#include <vector>

class VElement;
class VGraphic;

// The copy list of one reordering pass: takes elements of the drawing (a copy appended to
// the list, the source marked CONV), whole contours from an entry element, and at the end
// hands the copies to the drawing in place of its elements.
class VContourCopier
{
public:
    VContourCopier(VGraphic *graphic, int progressText);
    ~VContourCopier();

    // Appends a copy of the element at list index (turned when asked), marks the source as
    // taken and, when asked, advances the progress display.
    VElement *take(int index, bool turned, bool progress = true);

    // Takes the contour of the entry element at list index entry: from the entry to the
    // record's last element and round from its first (forward), or from the entry back to
    // the first and round from the last, every copy turned (backward). Elements that are
    // taken already, invisible, or (layer >= 0) on another layer are skipped. The record
    // moves to the copies. Without a usable record only the entry is taken.
    void takeContour(std::vector<VContourSort::contStruct> &table, int entry, bool backward,
                     int layer);

    // Where the tool stands after the newest copy: its end, for a TEXT its position.
    float toolX() const;
    float toolY() const;

    // Source list indices taken since the last call, for the callers' search structures.
    std::vector<int> takenSince();

    // Appends the visible elements no pass took, unchanged and in list order, so that
    // nothing is lost, and hands the copies to the drawing.
    void finish();

    const QList<VElement *> &copies() const { return list; }
    // The copy made of the element at list index, null when it was not taken.
    VElement *copyOf(int index) const;
    // List index of an element of the drawing, -1 when it is not there.
    int indexOf(const VElement *element);

private:
    VGraphic *graphic;
    QList<VElement *> list;
    std::vector<int> taken;
    std::vector<VElement *> copyAt;
    QHash<const VElement *, int> positions;
    bool positionsKnown = false;
    bool finished = false;
};

// Holds back the drawing's change signal while passes run and reports one change at the
// end, however many elements were exchanged or lists replaced on the way.
class VChangeHold
{
public:
    explicit VChangeHold(VGraphic *graphic);
    ~VChangeHold();

private:
    VGraphic *graphic;
    bool wasOn;
};

// Exchanges the contents of two elements, as VGraphic::exchangeElements does, without
// reporting a change for each.
void vExchangeContents(VElement *a, VElement *b);

// End point of an element as the sorting sees it: a TEXT has only its position.
float vEndX(const VElement *element);
float vEndY(const VElement *element);

#endif // VCONTOURCOPIER_H
