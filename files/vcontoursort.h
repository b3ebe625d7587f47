#ifndef VCONTOURSORT_H
#define VCONTOURSORT_H

#include <QHash>
#include <QList>

#include <vector>

class VElement;
class VDrawing;

// Orders the elements of a drawing for machining: joins them into contours, decides the
// order of the contours (by shortest way, by enclosure or by layer), where each contour is
// entered and in which sense it runs. Works on the output drawing of a CAM run; the NC file
// object owns one and keeps its contour table for writing.
//
// Each pass rebuilds the drawing's element list from copies taken in the new order, except
// the direction pass, which turns contours in place. The passes scale to large nesting
// sheets (grids and trees instead of repeated list scans) but give exactly the order that
// the plain list walks give, ties included.
class VContourSort
{
public:
    // One contour of the table; record i holds the contour whose elements carry contour
    // number i.
    struct contStruct
    {
        float left = 0;
        float top = 0; // larger y
        float right = 0;
        float bottom = 0; // smaller y
        VElement *first = nullptr;
        VElement *last = nullptr;
        quint8 outer = 1; // encloses a contour still to be placed (enclosure pass)
        quint8 done = 0; // placed by the enclosure pass
    };

    explicit VContourSort(VDrawing *graphic = nullptr);

    VDrawing *graphic() const { return m_graphic; }
    void setGraphic(VDrawing *graphic);

    // Runs the passes that the drawing's CAM options (camMode, optimization, sorting,
    // direction; VCamOptions) select. True without a drawing or when camMode is not
    // CamAutomatic; false when a building, way or enclosure pass fails. The drawing reports
    // one change at the end.
    bool sort();
    // Joins the elements into contours. mode (VCamOptions): LayersAny across layers,
    // LayersOneByOne one layer at a time, LayersByName each contour within the layer of its
    // first element.
    bool sortByContours(char mode);
    // Orders the contours by the nearest entry from the tool position. mode (VCamOptions):
    // LayersAny any layer, LayersOneByOne one layer until it is used up, LayersByName layers
    // in name order.
    bool sortByWay(char mode);
    // Like the way pass, but a contour whose box strictly encloses the box of a contour
    // still to be placed waits for it.
    bool sortBySize();
    // Regroups the elements by layer, the layers in name order.
    bool sortByLayers();
    // Turns contours into the required sense (VCamOptions): DirectionClockwise,
    // DirectionCounterClockwise, or DirectionSide, the longer end element first.
    bool sortByDirection(char direction);
    // The approach line from the centre of the element's contour to the element's start:
    // a circle's centre, or for lines and arcs of a closed contour the average start point
    // of the element and the rest of its contour. The line lies on the element's layer, whose
    // NC parameters (the depth) the approach takes. False when there is none.
    bool getCenterLine(const VElement *element, VElement *line);

    // Direction "None": whether a contour, joined as copies[i0 ..] and running the way its
    // first element in the list (first, as drawn) was drawn, is to be turned round. The sense
    // must survive a save: a file keeps a line's sense but not an arc's or a circle's (DXF
    // stores every arc counter-clockwise), so most of its lines by length decide. Where none
    // do, a closed contour runs counter-clockwise round the area it encloses; an open one
    // whose first element is an arc runs that arc counter-clockwise, as a file stores it; an
    // open one whose first element is a line runs as that line was drawn. turned[k] says
    // whether copy i0 + k runs against its element as drawn (only a line's is read).
    static bool runsAgainstDrawing(const QList<VElement *> &copies, int i0,
                                   const std::vector<char> &turned, const VElement *first,
                                   bool closed);

    // The contour table, valid after building until the drawing changes otherwise.
    std::vector<contStruct> cont;

private:
    struct Walk;
    class SignalHold;

    // List index of each element, for the approach line.
    void indexElements(QHash<const VElement *, int> *index) const;
    // Clears the flags on every element and the TAKEN mark of every layer: what the
    // drawing's resetConvFlags (with CONV) and resetContourFlags do, in one walk that fetches
    // the elements ahead.
    void clearMarks(quint32 flags);
    // List indices of each record's first and last element, -1 where one is not in the list.
    std::vector<std::pair<int, int>> locateRecords() const;
    // Runs a pass; when memory runs out, tells the user, drops the table (it may point at
    // copies that are gone) and reports failure. The drawing keeps its elements.
    template<typename Pass> bool guarded(Pass pass);
    // Whether there is a drawing whose list may change now.
    bool canChange() const;
    // keepDrawnSense: an open contour runs the way its first element in the list was drawn,
    // instead of from the end where joining stopped. linesDecide: the sense of a contour is
    // the one runsAgainstDrawing keeps, its first element still first.
    bool buildContours(char mode, bool keepDrawnSense = false, bool linesDecide = false);
    // startsOnly: contours are entered at the start of an element only, never run backwards.
    bool orderByWay(char mode, bool startsOnly = false);
    bool orderBySize(bool startsOnly = false);
    bool orderByLayers();
    bool orderByDirection(char direction);

    VDrawing *m_graphic = nullptr;
    // Element positions for getCenterLine, rebuilt when the list has changed.
    QHash<const VElement *, int> m_centerIndex;
};

#endif // VCONTOURSORT_H
