#ifndef VFILEDXF_H
#define VFILEDXF_H

#include "files/vfilebase.h"

#include <QHash>
#include <QList>

#include <string_view>

class VDrawing;
class VElement;

// An ASCII DXF drawing read into (and written from) a document. Reading takes the layers
// and the entities POINT, LINE, ARC, CIRCLE, ELLIPSE, SPLINE, LWPOLYLINE, POLYLINE with
// VERTEX and SEQEND, TEXT and INSERT; ellipses and splines become chains of lines, polyline
// bulges arcs. Entities in their object coordinates (group 210/220/230, VDxfOcs) come in
// as they lie on the drawing plane: mirrored seen from below, projected from a tilted plane.
// A block reference (INSERT) draws its block's entities where it places them, by the whole
// 3-D map (the heights of its content count under a tilted reference); a block definition
// draws nothing by itself. Every entity starts from the DXF defaults; one lacking a value it
// cannot do without (one coordinate of a point without the other, a vertex or reference
// without its place) is passed over and named. An arc too flat for its span (vdxfflatarc.h)
// is the line between its ends, one whose ends meet (arcClosesCircle) a circle; the frame of
// a spline-fit polyline is not drawn. What the elements cannot hold is named at open: an
// ellipse whose axis ratio is 0 or below, a bulge whose arc would reach beyond
// MaxValue (drawn as its chord), a value that is no number (its entity passed over, the first
// such value with its line), a text that a block's unequal scales would slant, text width
// factors and oblique angles. Polyface and polygon meshes and every other
// entity are passed over, and passedOver() says which and how often. Strings are read in the
// encoding the header names (VDxfString), texts placed by their alignment codes (VDxfText);
// layers that are off or frozen come in hidden. Writing gives a minimal ASCII DXF (R12)
// drawing of points, lines, arcs, circles and texts in code page 1252, with the settings of
// the texts as extended data and hidden layers switched off.
class VFileDxf : public VFileBase
{
public:
    // More spline control points than this are not read.
    static constexpr int MaxSplinePoints = 100000;
    // Lines made from one spline, at most (the segments per span shrink to fit).
    static constexpr int MaxSplineLines = 200000;
    // Coordinates, radii and other values beyond this size are not plausible drawing data:
    // an entity holding one is dropped (reading it as 0 would move it) and named with what
    // was passed over, "LINE 1 (value out of range)". The limit also keeps
    // every computed point finite in the elements' floats.
    static constexpr double MaxValue = 1e9;
    // The style name of a text on an arc carries its layout: <font>_ro#<radius> runs
    // counter-clockwise, <font>_ri#<radius> clockwise. Any other style name is straight text.
    static constexpr std::string_view ArcTextCcwMark = "_ro";
    static constexpr std::string_view ArcTextCwMark = "_ri";
    static constexpr char ArcTextRadiusMark = '#';

    VFileDxf(const QString &fileName, VDrawing *graphic);
    ~VFileDxf() override;

    VDrawing *graphic() const { return m_graphic; }

    // Reads the file and parses it into the document; false when the file cannot be read,
    // is empty or is no DXF text. note() then tells why.
    bool load();
    // Parses the buffer into the document; false when there is no text or it is no DXF
    // text. A text that ends before its EOF entry gives what it holds, noted CutShort.
    bool parseDxf();
    // What the last load or parse has to tell: a VReadNote text, None when nothing.
    int note() const { return m_note; }
    // What the last load or parse passed over, "3DFACE 1021, DIMENSION 8"; empty when
    // nothing.
    QString passedOver() const { return m_passedOver; }
    // Writes every live point, line, arc, circle, text and hole mark (as a point) of the
    // document, tagged or hidden alike, but those of notKept() and leftOutCounts(). The file is replaced only when the whole drawing was written: false, with the
    // previous file left as it was, when it could not be.
    bool save();
    // What the reader makes of the file the last save wrote: how many elements of each type
    // (POINT, LINE, ARC, CIRCLE, TEXT). A text gives one for each line that holds anything,
    // an arc of nearly one turn a circle, an arc of nearly no turn the line of its ends; a
    // line whose ends are one point and a circle of no radius give nothing and are not
    // written.
    const QHash<int, qsizetype> &keptCounts() const { return m_kept; }
    // The elements the last save left out: each holds a value beyond MaxValue, which the
    // reader would not take.
    const QList<const VElement *> &notKept() const { return m_notKept; }
    // What the last save wrote nothing for, because a file holds nothing of it, by element
    // type: lines whose ends the reader takes for one point, arcs and circles of no size,
    // rapid marks that mark no hole, rectangles. Each is named to the user, never dropped
    // unsaid.
    const QHash<int, qsizetype> &leftOutCounts() const { return m_leftOut; }

private:
    VDrawing *m_graphic;
    int m_note = 0;
    QString m_passedOver;
    QHash<int, qsizetype> m_kept;
    QList<const VElement *> m_notKept;
    QHash<int, qsizetype> m_leftOut;
};

#endif // VFILEDXF_H
