#ifndef VELEMENT_H
#define VELEMENT_H

#include "core/vflags.h"
#include "core/vmath.h"

#include <QString>

class QPen;
class VDrawing;
class VPainter;

// One drawing element: point, line, arc, circle, text, rectangle or rapid move, with its
// layer, contour number, undo bookkeeping and state bits (the VFlags word). A plain record:
// documents own elements through lists of pointers and copy them by value; readers, writers
// and the document read and write the fields directly.
//
// Meaning of the nine floats by type:
//   POINT          x1,y1 = x2,y2 = the point
//   LINE, RAPID    x1,y1 start, x2,y2 end
//   RECT           x1,y1 first corner, x2,y2 opposite corner
//   ARC, CIRCLE    cx,cy,cr centre and radius, a1,a2 start and end angle; x1,y1 and x2,y2
//                  are the points at a1 and a2, kept consistent by the setters and transforms.
//                  The element runs counter-clockwise from a1 to a2, clockwise when REVERSED.
//   TEXT           x1,y1 insertion point, x2 letter spacing, y2 height, cx word spacing,
//                  cy line distance, cr radius of the arc a text on an arc follows,
//                  a1 text angle, a2 font number (an integer held as a float)
class VElement : public VFlags
{
public:
    enum Type : int {
        NOTYPE = 0,
        POINT = 6,
        LINE = 7,
        ARC = 8,
        CIRCLE = 9,
        TEXT = 10,
        RECT = 11,
        RAPID = 12,
    };

    enum Flag : quint32 {
        VISIBLE = 0x1,
        ACTIVE = 0x2,
        REVERSED = 0x4,
        TOOLOFFL = 0x8,
        TOOLOFFR = 0x10,
        TOOLOFFO = 0x20,
        CONV = 0x40,
        CONTBEG = 0x80,
        CONTEND = 0x100,
        BROKEN = 0x400,
        OPENBEG = 0x800,
        OPENEND = 0x1000,
        TEXTSTRAIGHT = 0x2000,
        TEXTARCCW = 0x4000,
        TEXTARCCCW = 0x8000,
        TEXTLEFT = 0x10000,
        TEXTRIGHT = 0x20000,
        TEXTCENTER = 0x40000,
        TAGGED = 0x80000,
        TAGSTP = 0x100000,
        TAGEND = 0x200000,
        DELETED = 0x400000,
        // A RAPID that marks a drilled hole (a drilling cycle of an NC program), not a mere
        // rapid move: a file keeps it as a point, which the drilling orders cut again.
        HOLE = 0x800000,
    };

    // Layout and alignment bits that setText accepts as extra flags.
    static constexpr quint32 TEXTFLAGS
        = TEXTSTRAIGHT | TEXTARCCW | TEXTARCCCW | TEXTLEFT | TEXTRIGHT | TEXTCENTER;
    // The one alignment bit and the one layout bit that the text dialog shows and gives back
    // for these flags: right before centred, else left; counter-clockwise before clockwise,
    // else straight. A text of another program's file may carry none of them.
    static quint32 textLayoutFlags(quint32 flags);

    // Filters of isOfTypeGroup; a group of 6 or more accepts exactly that type code.
    enum TypeGroup : int {
        GROUP_NONE = 0,
        GROUP_ALL = 1,
        GROUP_CIRCULAR = 2,
        GROUP_LINE = 3,
        GROUP_LINE_ARC = 4,
        GROUP_LINE_ARC_CIRCLE = 5,
    };

    VElement();
    explicit VElement(VDrawing *graphic, quint32 flags = 0);

    // Everything to zero and the text empty; the graphic pointer stays.
    void reset();
    // Type, geometry, layer, contour, border box, text and flags; not the graphic pointer or
    // the undo steps. A null source does nothing.
    void copyGeometryFrom(const VElement *src);
    // copyGeometryFrom plus the graphic pointer and both undo steps.
    void copyFrom(const VElement *src);

    bool isOfTypeGroup(int group) const;
    bool isCircular() const { return type == ARC || type == CIRCLE; }
    bool isNotPointTextRect() const { return type != POINT && type != TEXT && type != RECT; }
    // Same type, flag word and geometry within tolerance; with acceptReversed also equal to
    // the other element run the other way. A null other counts as equal. An arc or circle
    // is judged by centre, radius and end points, never by its angles. The edits take it as
    // the one test of a result that lies where its source lies: it changes nothing.
    bool compare(const VElement *other, float tolerance = VTolerance,
                 bool acceptReversed = false) const;
    // True when every float of the geometry and the border box is finite.
    bool isFinite() const;

    // Lines of a TEXT. A line break is CR LF, LF CR, or a single CR or LF.
    // -1 for every other type.
    int getNumberOfTextLines() const;
    // Copies line n (from 0) as Latin-1 into buffer: at most maxLength characters and a NUL
    // (the buffer holds maxLength + 1 bytes). Any other type, or a missing line, gives "".
    void getTextLine(int n, char *buffer, int maxLength) const;
    QString textLine(int n) const;

    // A one-line description for debugging: "Typ: " with the type name, layer, contour, the
    // nine values, the set state flags from VISIBLE to TAGEND, and the text.
    QString description() const;
    // Writes the description to the debug stream (VLog).
    void dump() const;

    // Setters: set the type, the flags to exactly VISIBLE | ACTIVE (setText adds its layout
    // bits), the layer and the border box. Graphic, contour, undo steps and (but for setText)
    // the text stay. A setter given a non-finite number leaves the element unchanged.
    void setPoint(float x, float y, quint8 layer);
    void setLine(float x1, float y1, float x2, float y2, quint8 layer);
    void setArc(float cx, float cy, float r, float a1, float a2, bool reversed, quint8 layer);
    void setCircle(float cx, float cy, float r, float a1, float a2, bool reversed, quint8 layer);
    // An arc from values known in double (a file's): its end points are computed from them and
    // rounded once, so that an end a file gives equal to the next element's start is the very
    // same float. End points from the rounded centre would miss it by a float step far from
    // the origin, more than the tolerance.
    void setArc(const VPointD &centre, double r, double a1, double a2, bool reversed,
                quint8 layer);
    // Arc through three points; collinear or coincident points leave the element unchanged.
    void setArcPPP(float x1, float y1, float x2, float y2, float x3, float y3, quint8 layer);
    // Polyline segment from (x1, y1) to (x2, y2) with a bulge (tangent of a quarter of the
    // included angle, negative clockwise); a straight segment gives a LINE.
    void setArcBulge(float x1, float y1, float x2, float y2, float bulge, quint8 layer);
    void setRect(float x1, float y1, float x2, float y2, quint8 layer);
    // Does nothing for an empty text. extraFlags: the layout and alignment bits (TEXTFLAGS).
    void setText(float x, float y, int font, const QString &text, quint32 extraFlags, float height,
                 float angle, float radius, float letterSpacing, float wordSpacing,
                 float lineDistance, quint8 layer);
    // The same for 8-bit text (Latin-1); a null text does nothing.
    void setText(float x, float y, int font, const char *latin1Text, quint32 extraFlags,
                 float height, float angle, float radius, float letterSpacing, float wordSpacing,
                 float lineDistance, quint8 layer);
    void setRapid(float x1, float y1, float x2, float y2, quint8 layer);
    void setRapidTo(float x, float y, quint8 layer);

    // --- measures (velementmeasure.cpp) ---
    // Read-only. Directions are directions of travel in [0, 360); VNoValue marks a coordinate
    // or distance that has no answer.
    // Angle swept by an ARC (0..360), 360 for a CIRCLE, 0 for every other type.
    float getAngleLength() const;
    // The same, negative when the arc or circle runs clockwise.
    float getSignedAngleLength() const;
    float getLength() const;
    float getCenterX() const;
    float getCenterY() const;
    // The point halfway along the element.
    float getMiddleX() const;
    float getMiddleY() const;
    // The point at distance along the element from its start, or back from its end. Not
    // limited to the element's length; VNoValue where there is none.
    void getDistPoint(float *x, float *y, float distance, bool fromStart) const;
    // Foot of (px, py) on the unbounded line, or on the full circle of an arc.
    void getNearestPointOnElement(float *x, float *y, float px, float py) const;
    // Direction of travel at the start; at the end pointing back into the element; at the
    // middle.
    float getDirection1() const;
    float getDirection2() const;
    float getMiddleDirection() const;
    // LINE only: angle from the line's direction at one end to the direction from that end to
    // (px, py), in [-180, 180]; 0 for other types.
    float getAngleToPoint(float px, float py, bool atStart) const;
    // Distance of (px, py) from the element; unbounded measures from the unbounded line or the
    // full circle. VNoValue where the drawn part has no perpendicular foot.
    float getDistanceToPoint(float px, float py, bool unbounded) const;
    float getDistanceToPointPoint(float px, float py) const;
    float getDistanceToPointLine(float px, float py, bool unbounded) const;
    float getDistanceToPointArc(float px, float py, bool unbounded) const;
    float getDistanceToPointCircle(float px, float py) const;
    // Inside a text's box: 15 pixels in drawing units, so a click in the box picks the text.
    float getDistanceToPointText(float px, float py) const;
    // The start (atStart) or end point equals (x, y) within VTolerance in x and in y.
    bool isEndpointAt(bool atStart, float x, float y) const;
    // (x, y) lies on the drawn element or near its start or end point.
    bool isNearEndpoint(float x, float y, float tolerance) const;
    // Whether the way from (px, py) to (qx, qy) runs in the element's direction.
    bool getSideOfPoint(float px, float py, float qx, float qy) const;
    // Foot of the perpendicular from (px, py) on the unbounded line through the element's
    // two points, in double; false when the points coincide.
    bool footOfPerpendicular(double px, double py, double *fx, double *fy) const;
    // --- end measures ---

    // --- intersections and constructions (velementintersect.cpp) ---
    // Every output pointer may be null and is then not written. Points without an answer
    // hold VNoValue. Constructions build temporaries on layer 0 and copy the chosen one.
    static constexpr int MaxParallelIntersections = 8;
    // Up to two points; ARC and CIRCLE are intersected as full circles. With onElements the
    // points must lie on both elements. Elements that share an end point give that point.
    void getIntersection(const VElement *other, bool *valid1, float *ix1, float *iy1, bool *valid2,
                         float *ix2, float *iy2, bool *tangent, bool onElements) const;
    // The unbounded lines; nothing when they are parallel.
    void getIntersectionLineLine(const VElement *other, bool *valid, float *ix, float *iy) const;
    // Called on the line. The first point is the one with the larger x (larger y when the
    // line is vertical).
    void getIntersectionLineCircle(const VElement *circle, bool *valid1, float *ix1, float *iy1,
                                   bool *valid2, float *ix2, float *iy2, bool *tangent) const;
    // The first point is the one with the larger x (larger y when the centres lie on one
    // horizontal).
    void getIntersectionCircleCircle(const VElement *other, bool *valid1, float *ix1, float *iy1,
                                     bool *valid2, float *ix2, float *iy2, bool *tangent) const;
    // Two lines of one direction (either way), or two arcs/circles with one centre.
    bool isParallelTo(const VElement *other) const;
    // The middle of the gap between a line and an arc/circle, or between two arcs/circles;
    // not valid when the elements meet.
    void getMiddleBetween(const VElement *other, bool *valid, float *x, float *y) const;
    void getMiddleBetweenLineCircle(const VElement *circle, bool *valid, float *x, float *y) const;
    void getMiddleBetweenCircles(const VElement *other, bool *valid, float *x, float *y) const;
    // The parallels at distance: for a line left (first) and right (second) of its direction,
    // for an arc or circle the radius plus (first) and minus (second) the distance. A
    // parallel that does not exist is left reset.
    void getParallels(VElement *first, VElement *second, float distance) const;
    // The parallel on the side of (px, py); true when one exists.
    bool getParallel(VElement *result, float px, float py, float distance) const;
    // The intersections of both parallels of this element with both parallels of other,
    // packed to the front; the remaining slots are false / VNoValue.
    void getParallelIntersections(const VElement *other, bool valid[MaxParallelIntersections],
                                  float x[MaxParallelIntersections],
                                  float y[MaxParallelIntersections], float distance) const;
    // Two lines meeting at (ix, iy): the bisectors of the four sectors between the rays
    // (this start direction, other start direction), (other, this end direction), (this end,
    // other end), (other end, this start), each of the given length.
    void getBisectors(VElement *a, VElement *b, VElement *c, VElement *d, const VElement *other,
                      float ix, float iy, float length) const;
    // The bisector of the sector that holds (px, py); false when the lines do not meet.
    bool getBisector(VElement *result, const VElement *other, float px, float py,
                     float length) const;
    // The two tangents from (px, py) outside the arc's circle, from the point to the contact.
    bool getTangents1(VElement *a, VElement *b, float px, float py) const;
    // The tangent from (px, py) nearer to the pick point.
    bool getTangent1(VElement *result, float px, float py, float pickX, float pickY) const;
    // Tangents touching both circles: outer ones (a, b) and crossing ones (c, d), from this
    // circle to the other. False, with nothing made, when one circle lies inside the other.
    bool getTangents2(VElement *a, VElement *b, VElement *c, VElement *d,
                      const VElement *other) const;
    // The tangent to both circles nearest to the pick point.
    bool getTangent2(VElement *result, const VElement *other, float pickX, float pickY) const;
    // --- end intersections ---

    // Transforms (velementtransform.cpp). With recalc false the border box is left stale for
    // the caller to renew. A transform whose result would not be finite changes nothing.
    // Reverses the direction; a TEXT stays as it is.
    void turn();
    // ARC and CIRCLE only: turns the element when its direction differs.
    void forceDirection(bool counterClockwise);
    // The displacement and the angle are taken in double and applied once, so that a sum of
    // moves or a multiple of an angle is rounded only into the result.
    void move(double dx, double dy, bool recalc = true);
    // As move, and the box moves along instead of being laid out anew (a text's box costs
    // its whole stroke layout).
    void moveWithBox(double dx, double dy);
    // As moveWithBox, but an arc's centre, radius and angles are shifted as they are, not
    // fitted to its shifted ends again: for copies that are only drawn (the previews), never
    // kept.
    void moveForDrawing(double dx, double dy);
    void rotate(double angle, float cx, float cy, bool recalc = true);
    void scale(float factor, float cx, float cy, bool recalc = true);
    void mirror(float ax1, float ay1, float ax2, float ay2, bool recalc = true);
    void moveStartPoint(double dx, double dy, bool recalc = true);
    void moveEndPoint(double dx, double dy, bool recalc = true);
    // Moves the start (or with atEnd the end) point to (x, y). A CIRCLE becomes the ARC from
    // (x, y) to (x2, y2) that contains keepAngle (seen from the centre).
    void trimTo(bool atEnd, float x, float y, float x2, float y2, float keepAngle);
    // ARC and CIRCLE: endpoints from centre, radius and angles.
    void calculateEndpoints();
    // ARC and CIRCLE: angles from centre and endpoints.
    void calculateAngles();
    void recalculateBorders();
    // TEXT with a drawing: the drawing lays the text out and the box is taken from the strokes.
    void recalculateTextBorders();
    // The box as smallest x, smallest y, largest x, largest y; null pointers are skipped.
    void getBorders(float *left, float *bottom, float *right, float *top) const;
    // Whether the box overlaps the drawing's widget; false without a drawing.
    bool isOnScreen() const;

    // --- drawing (velementdraw.cpp) ---
    // Nothing is drawn unless the element belongs to a drawing and is VISIBLE and ACTIVE;
    // its points go through that drawing's screen mapping.
    // Draws the element shifted by (dx, dy) real units. preview: no state pens, no marks, no
    // TEXT and no RAPID. noMarks: no state pens and no marks (XOR previews, erasing); the
    // painter's pen is then used for every type.
    void draw(VPainter *painter, float dx = 0, float dy = 0, bool preview = false,
              bool noMarks = false) const;
    // The element drawn piece by piece, pixel by pixel for lines, with the drawing's
    // simulation delay after each piece, so that the simulation paces the tool.
    void drawSimulated(VPainter *painter) const;
    // State pen and open-start mark at the start point: highlighted, broken, tagged.
    void setStartPen(VPainter *painter, int sx, int sy) const;
    // Open-end mark at the end point; the caller's pen comes back after a state pen.
    void setEndPen(VPainter *painter, int sx, int sy, const QPen &callerPen) const;

    // Fields in record order; flags come from VFlags.
    int type = NOTYPE;
    VDrawing *graphic = nullptr; // the drawing the element belongs to
    float left = 0; // smallest x of the border box
    float top = 0; // largest y
    float right = 0; // largest x
    float bottom = 0; // smallest y
    quint8 layer = 0;
    int contour = 0;
    quint8 deletedStep = 0; // undo step that deleted the element; 0 none
    quint8 createdStep = 0; // undo step that created the element; 0 none
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    float cx = 0;
    float cy = 0;
    float cr = 0;
    float a1 = 0;
    float a2 = 0;
    QString text;

private:
    // The pixel walk and the arc of drawSimulated.
    void drawSimulatedLine(VPainter *painter) const;
    void drawSimulatedArc(VPainter *painter) const;
    // Moves one end (x1/y1 or x2/y2) of a point, line, rectangle or rapid move.
    void moveCorner(float &x, float &y, double dx, double dy, bool recalc);
    void setBasic(int newType, quint8 newLayer);
    // Line, rectangle and rapid move: a type and two points.
    void setTwoPoints(int newType, float sx, float sy, float ex, float ey, quint8 newLayer);
    // Ends a transform: the border box when asked, and back to before when the result is
    // not finite.
    void finishChange(const VElement &before, bool recalc);
    // Shifts every point; fitArc keeps an arc's centre, radius and angles those that give
    // back its ends.
    void shift(double dx, double dy, bool recalc, bool fitArc);
    void shiftWithBox(double dx, double dy, bool fitArc);
    void setCircular(int newType, float centerX, float centerY, float r, float startAngle,
                     float endAngle, bool reversed, quint8 newLayer);
};

#endif // VELEMENT_H
