#ifndef CONTOURSORTREFERENCE_H
#define CONTOURSORTREFERENCE_H

#include "files/vcontoursort.h"

#include <QList>

#include <vector>

class VElement;
class VDrawing;

// The sorting passes written as plain list walks, step by step as the program's design
// describes them: quadratic and worse, but plainly right. The fast passes of VContourSort
// must give the same elements, marks, directions and table, element for element.
class ReferenceContourSort
{
public:
    explicit ReferenceContourSort(VDrawing *graphic)
        : g(graphic)
    {
    }

    bool sort();
    // keepDrawnSense: open contours run as their first element was drawn; linesDecide: each
    // contour as VContourSort::runsAgainstDrawing says, asked with the run as these walks
    // join it.
    bool sortByContours(char mode, bool keepDrawnSense = false, bool linesDecide = false);
    // startsOnly: no element is entered at its end.
    bool sortByWay(char mode, bool startsOnly = false);
    bool sortBySize(bool startsOnly = false);
    bool sortByLayers();
    bool sortByDirection(char direction);

    std::vector<VContourSort::contStruct> cont;

private:
    VElement *copy(QList<VElement *> &list, VElement *source, bool turned);
    void copyContour(QList<VElement *> &list, int entry, bool backward, int layer);
    void finish(QList<VElement *> &list);

    VDrawing *g;
};

#endif // CONTOURSORTREFERENCE_H
