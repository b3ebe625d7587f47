#ifndef VGRAPHIC_H
#define VGRAPHIC_H

#include "core/vcommand.h"
#include "core/vdrawing.h"
#include "core/vflags.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <initializer_list>

class QCursor;
class QEnterEvent;
class QKeyEvent;
class QMouseEvent;
class VActCam;
class VActDraw;
class VActEdit;
class VActTag;
class VActZoom;
class VEditPainter;
class VElement;
class VLayer;
class VPainter;
class VSnap;
class VSnapper;

// One open drawing on the screen: the frame widget that shows a drawing (the VDrawing base:
// elements, layers, undo register, CAM options, NC parameters, settings for new texts) and
// lets the user edit it, with the commands, the point behaviours, the canvas, previews,
// tagging and the edit operations. The flag word of the VFlags base holds the view switches
// (DisplayFlag).
//
// The state is kept in public fields: the command objects and the shell read and write it
// directly.
class VGraphic : public QFrame, public VDrawing, public VFlags
{
    Q_OBJECT

public:
    // Bits of the view-switch word (the VFlags base).
    enum DisplayFlag : quint32 {
        ShowGrid = 0x02,
        ShowGridLabel = 0x04,
        ShowZeroPoint = 0x08,
        ShowRapid = 0x80,
        ShowDetails = 0x100,
        ShowBroken = 0x200,
    };

    static constexpr int NoMenuId = 32768;

    explicit VGraphic(QWidget *parent = nullptr, const QString &name = QString(),
                      Qt::WindowFlags flags = {});
    ~VGraphic() override;

    VGraphic *view() override { return this; }
    const VGraphic *view() const override { return this; }
    // The drawing's parameters, and the source view's scale and place.
    bool copyParametersFrom(VDrawing *source) override;

    // Command objects by the range of behaviour numbers they serve: 1-2 zoom, 21-71 draw,
    // 101-107 tag, 201-217 edit, 501-502 CAM.
    enum CommandSlot { ZoomCommand, DrawCommand, TagCommand, EditCommand, CamCommand, CommandSlots };
    // Gives the document the command object of a slot; owned, the previous one is deleted.
    void setCommand(CommandSlot slot, VCommand *command);
    // Gives the document its snapper; owned, the previous one is deleted.
    void setSnapper(VSnapper *snapper);
    // The factory every new document calls for its commands and snapper.
    static void setCommandFactory(VCommandFactory factory);
    VSnap *getSnapper() const { return snapper; }

    // --- coordinates (screen x = x * zoom + offsetX, screen y = -y * zoom + offsetY) ---
    // The int forms truncate toward zero; values beyond the int range are clamped first.
    // Inline: the view converts every point of every element it draws.
    int realToScreenX(double x) const { return toScreenInt(realToScreenXf(x)); }
    int realToScreenY(double y) const { return toScreenInt(realToScreenYf(y)); }
    int realToScreenLen(double length) const { return toScreenInt(realToScreenLength(length)); }
    double realToScreenXf(double x) const { return x * double(zoom) + offsetX; }
    double realToScreenYf(double y) const { return -y * double(zoom) + offsetY; }
    double realToScreenLength(double length) const { return length * double(zoom); }
    // Screen coordinates far outside any widget are clamped to this before the conversion
    // to int, which would otherwise be undefined beyond the int range.
    static constexpr double ScreenLimit = 1.0e9;
    // Truncated toward zero, as every screen conversion is; 0 for NaN.
    static int toScreenInt(double value)
    {
        return value != value ? 0 : int(std::clamp(value, -ScreenLimit, ScreenLimit));
    }
    // 0 when the zoom is 0.
    double screenToRealX(double px) const;
    double screenToRealY(double py) const;
    double screenToRealLength(double pixels) const;
    bool isInside(int px, int py) const;

    // --- extent and zoom (no repaint: callers repaint) ---
    // The zoom stays in this range, and low enough that the offsets of any point of the
    // fitted window fit in an int.
    static constexpr float MinZoom = 1.0e-6f;
    static constexpr float MaxZoom = 1.0e6f;
    // Border of the zoom commands, in pixels.
    static constexpr int ZoomBorder = 40;
    // The grid points stand at least this many pixels apart (millimetres on paper).
    static constexpr double MinGridPixels = 6.0;
    // Fits the real rectangle into the pixel area (the whole widget when null), keeping
    // border pixels free on each side of the limiting direction.
    void zoomWindow(double left, double top, double right, double bottom, int border,
                    const QRect *area = nullptr);
    void zoomWindowPixel(int px1, int py1, int px2, int py2, int border,
                         const QRect *area = nullptr);
    void zoomAuto(const QRect *area = nullptr);
    // Fits the VISIBLE and TAGGED elements; the whole drawing when none is tagged.
    void zoomTagged(const QRect *area = nullptr);
    // The central part of the view, its size divided (in) or multiplied (out) by factor.
    void zoomIn(double factor);
    void zoomOut(double factor);
    // Takes the other view's scale, centres aligned horizontally; nothing for null.
    void synchronizeZoom(const VGraphic *other);

    // --- canvas: the retained image that the widget shows ---
    // Every drawing goes into the canvas through a VCanvasPainter; paintEvent only copies it.
    const QImage &canvas() const { return m_canvas; }
    // Renders the canvas anew from the drawing: white, then every element and the frame mark
    // of the active document; clears the shown-overlay flags, updates the widget and posts
    // the running command a move (code 14), so that its preview comes back.
    void renderCanvas();
    // The drawing onto the painter: origin mark and grid (parts 1: as switched; bit 0x8 and
    // 0x2 force them), then every VISIBLE element on screen (all when printing) with its state
    // pen, rapid moves, direction arrows and end squares as switched; with simulate the
    // simulation delay paces it.
    void drawElements(VPainter *painter, bool simulate, bool printing, int parts);
    // The element with the black pen and its state pen, when it belongs to this drawing.
    void drawElement(const VElement *element);
    // The element at index; an index <= 0 or past the end draws the last element (the one
    // just appended, whose index the add operations return as the count before the call).
    void drawElementAt(int index);
    // One element onto the canvas with the given pen, copied or XORed, shifted by (dx, dy).
    void paintElement(const VElement *element, const QColor &color, bool xorMode, float dx = 0,
                      float dy = 0, bool preview = false, bool noMarks = false);
    // Draws the element again in white, without state pens or marks.
    void eraseElement(const VElement *element);
    // Draws a text's strokes with the painter: the one place where element drawing reaches
    // the text layout.
    void drawTextLayout(const VElement *text, VPainter *painter);
    // The canvas anew inside the area, as a full render draws it there: white, then the grid,
    // the origin mark and every element that reaches into it. The XOR overlays on the screen
    // stay where they are. What an edit or an undo takes away is wiped off this way.
    void redrawArea(const QRect &area);
    // Pixels of the canvas that changed while a painter stays open (the slow simulation).
    void canvasChanged(const QRect &area);
    // Pixel area of the element on the canvas, marks included; empty when off the widget.
    QRect screenArea(const VElement *element, float dx = 0, float dy = 0) const;

    // --- painting: marks, grid, frame and printing (vgraphicpaint.cpp) ---
    // The origin mark: a picture on the screen, a cross with a quarter-filled circle sized by
    // the print factors while printing.
    void drawZeroPoint(VPainter *painter);
    // Grid points of the power-of-ten multiple of GridWidth at least 6 pixels apart, and
    // the step as a label in the lower right corner when the label is switched on.
    void drawGrid(VPainter *painter);
    // The grid step drawn, labelled and snapped to: at least 6 pixels apart on the screen,
    // 6 mm on paper when printing, and on the print preview the step the printed page gets.
    double shownGridStep() const;
    // The frame mark of the active document, 2 pixels inside the widget; erased when false.
    void drawWidthDebug(bool active);
    // Magenta triangle whose tip lies ArrowSize pixels ahead of (x, y) in direction degrees.
    void drawArrow(VPainter *painter, float x, float y, float direction);
    // Magenta square of side 2 * EndpointSize around (x, y).
    void drawEndpoint(VPainter *painter, float x, float y);
    // The drawing onto a printer page of paperWidth x paperHeight device pixels, showing what
    // the view shows; the marks are sized by device pixels per millimetre when the page size
    // in millimetres is known. Zoom and offsets are the view's again afterwards.
    void printPage(VPainter *painter, int paperWidth, int paperHeight, double paperWidthMM,
                   double paperHeightMM);

    // --- event routing and point behaviours (vgraphicevents.cpp) ---
    // 10/11 left press/release, 12/13 right, 14 move, 20/21 key press/release, 0 else.
    static int getEventCode(const QMouseEvent *mouseEvent, const QKeyEvent *keyEvent);
    void handleEvent(const QMouseEvent *mouseEvent, const QKeyEvent *keyEvent);
    // The point behaviour sees the code first, then the command object of the running
    // command; with no command left, a right release steps the button panels back.
    void distributeEvent(int code);
    // Whether the document drops every event now (a CAM run blocks it, a simulation runs):
    // no command may start on it meanwhile.
    bool dropsEvents() const { return eventsBlocked || !eventsEnabled || simulating; }
    void doBehavior(int code);
    void behaviorFreePoint(int code);
    void behaviorRubberRect(int code);
    void behaviorCenteredRect(int code);
    void behaviorSnapNextElement(int code);
    void saveState();
    void restoreState();
    void setSnapFilter(int typeGroup, VElement *element);
    // Draws the rectangle of the running rectangle behaviour once more with XOR and flips
    // rubberRectShown: takes it away or puts it back around other drawing.
    void toggleRubberRect();

    // --- previews and highlighting (vgraphicpreview.cpp) ---
    // XOR overlays: draw true draws at the new place (removing the old one); toggle with draw
    // false draws once more at the last place; both false erase a shown overlay.
    void drawSnapMarkAt(float x, float y, bool draw);
    void drawSnapMark(int sx, int sy, bool draw, bool toggle);
    void resetPreviewElement();
    // True when the new preview element differs from the old one (direction not counted).
    bool setPreviewElement(int type, float a, float b, float c, float d, float e, bool reversed);
    bool setPreviewElementFrom(const VElement *element);
    void drawPreviewElement(bool draw, bool toggle);
    void clearPreviewList();
    // Fills the preview list with the tagged (all) visible elements moved by (-x, -y) and
    // their bounding rectangle in tempElement; draws nothing.
    void drawPreviewList(float x, float y, bool all);
    void drawPreviewAt(float x, float y, bool draw, bool toggle);
    // False when (x, y) is the last position given, within the tolerance.
    bool mouseMoved(float x, float y);
    void setHighlight(VElement *element);
    void resetHighlight();
    void drawHighlighted(bool draw);

    // --- tagging (vgraphictag.cpp) ---
    // Each sets or clears TAGGED (with points in tagRange also TAGSTP and TAGEND) and, with
    // draw, draws the changed elements at once: red when tagged, black when not. All look
    // at VISIBLE elements only; an element already in the wanted state is left alone.
    void tagNothing(bool draw);
    void tagAll(bool draw);
    // The element and every element joined end to end with it, pass by pass.
    void tagContour(VElement *element, bool tag, bool draw);
    // Elements whose box lies wholly inside the window (bounds included); with points also
    // the start and end points inside it.
    void tagRange(float x1, float y1, float x2, float y2, bool tag, bool draw, bool points);
    // Elements that the fence line from (x1, y1) to (x2, y2) crosses or touches.
    void tagInters(float x1, float y1, float x2, float y2, bool tag, bool draw);
    // Every shown element; with repaint the view is rendered anew.
    void tagInvert(bool repaint);
    void tagLayer(int layer, bool tag, bool draw);
    // Tags every visible element that repeats an earlier visible one (either direction).
    void tagDoubles(float tolerance, bool draw);

    // --- edit operations on the tagged elements (vgraphicedit.cpp) ---
    // Nothing is changed in place: results are new elements of the next undo step appended
    // to the list, replaced elements are marked DELETED with that step, and the step is
    // opened at the end. An edit that changes nothing (nothing tagged, every result left
    // out) opens no step and returns false; true when the drawing changed. With draw, the
    // area of the replaced and the new elements is drawn anew (redrawArea), without a full
    // repaint.
    // The command shows the tagged elements as the preview list, moved by minus the
    // reference point (refX, refY or (0, 0), see each); the transforms make their results
    // from the tagged elements themselves, each coordinate rounded once, so the reference
    // point only places the preview. copies 0 replaces the tagged elements by one result
    // each; copies n >= 1 adds n results per element (copy i transformed i times) and keeps
    // the originals. Reference (refX, refY); copy i lies at (refX + i dx, refY + i dy) of the
    // preview, i.e. moved by i (dx, dy). With all, every VISIBLE element takes part and the
    // copies keep their TAGGED flag.
    bool editMove(int copies, float refX, float refY, double dx, double dy, bool all, bool draw);
    // Reference (0, 0); copy i turned by i angle degrees about (cx, cy).
    bool editRotate(int copies, float angle, float cx, float cy, bool draw);
    // Reference (0, 0); copy i scaled by factor to the power i about (cx, cy). A copy that
    // would shrink below the tolerance (a line to a point) is left out, and a moved element
    // stays; shrunk gets how many were left out so.
    bool editScale(int copies, float factor, float cx, float cy, bool draw,
                   int *shrunk = nullptr);
    // Reference (0, 0); the mirror image at the axis. Every copy would be the same image:
    // copies above 1 make one.
    bool editMirror(int copies, float x1, float y1, float x2, float y2, bool draw);
    // Reference (refX, refY); copy i moved by (refX + i dx, refY + i dy), then turned by
    // i angle about (cx + i dx, cy + i dy).
    bool editMoveRotate(int copies, float angle, double dx, double dy, float refX, float refY,
                        float cx, float cy, bool draw);
    // Reference (c2x, c2y); copy i turned by i angle1 about the first centre, then by
    // i angle2 about the second centre turned by i angle1 about the first.
    bool editRotateRotate(int copies, float angle1, float angle2, float c1x, float c1y,
                          float c2x, float c2y, bool draw);
    bool editDelete(bool draw);
    // Moves the tagged elements to the named layer, made when missing; nothing without name.
    bool editLayer(const QString &name, bool draw);
    // Replaces each tagged TEXT by the strokes of its font.
    bool editTextElements(bool draw);
    // Whether a shown element is tagged: what the edits above work on.
    bool hasTagged() const;
    // Moves every live element by (dx, dy), hidden layers included; each keeps its VISIBLE
    // and TAGGED state. The zero point goes to (-dx, -dy).
    void editMoveLive(double dx, double dy, bool draw);
    // Replaces the text by newText laid out with the settings for new texts, at the old
    // insertion point and on the old layer. False, changing nothing, for an element that is
    // not a shown TEXT of this drawing, an empty newText, or the text and layout it has.
    bool editText(VElement *text, const QString &newText, bool draw);

    // --- trim, cut, stretch, round and bevel (vgraphictrim.cpp, vgraphicround.cpp) ---
    // end chooses the end that moves: false the start point, true the end point. A piece
    // whose moved end lands on the end that stays is degenerate: the element goes.
    // The element with one end moved to (x, y); a CIRCLE opens into the ARC from (x, y) to
    // (x2, y2) that holds the direction angle.
    // False, with no step, when the element ends there already.
    bool editTrim(VElement *element, bool end, float x, float y, float x2, float y2, float angle,
                  bool draw);
    // One element of a trim at a shared corner: the end that moves and, for a circle, the
    // direction angle of the arc it opens into.
    struct TrimPick
    {
        VElement *element;
        bool end;
        float angle;
    };
    // Every pick's element ended at (x, y) as above, all in one undo step; nothing changes
    // when one of them cannot be edited. An element that ends there already stays as it is;
    // false, with no step, when every one does.
    bool editTrim(std::initializer_list<TrimPick> picks, float x, float y, float x2, float y2,
                  bool draw);
    // The element split at (x, y) into the piece before and the piece after, in this order;
    // a piece of no length is left out. Only lines and arcs are cut: false, changing
    // nothing, for every other type (a circle has no ends to keep).
    bool editCut(VElement *element, float x, float y, bool draw);
    // Tagged elements moved by (dx, dy); of the others, tagged start or end points.
    void editStretch(double dx, double dy, bool draw);
    // The stretch of a window: the elements whose box lies wholly inside it moved by (dx, dy),
    // of the others the start and end points inside it. Nothing else moves: the elements it
    // leaves alone keep the tags and end marks they had; the moved ones come untagged.
    void editStretchWindow(float x1, float y1, float x2, float y2, double dx, double dy, bool draw);
    // A fillet arc of the radius about (cx, cy) between the two elements, on element1's
    // layer; with trim the elements end at the tangent points. False, changing nothing,
    // when the fillet circle does not meet both elements, the radius is below the tolerance
    // or both tangent points are one (the elements run on in one line).
    bool editRound(VElement *element1, VElement *element2, float radius, bool trim, bool end1,
                   bool end2, float cx, float cy, float angle1, float angle2, bool draw);
    // A bevel line from distance1 along element1 to distance2 along element2, measured
    // from their corner (ix, iy), on element1's layer; with trim the elements end at it.
    // False, changing nothing, when a point cannot be found, an element is a circle, a
    // distance is below the tolerance (or negative) or the two points are one.
    bool editBevel(VElement *element1, VElement *element2, float distance1, float distance2,
                   bool trim, bool end1, bool end2, float ix, float iy, bool draw);

    // The layer panel's changes of the layer table, each one undo step: undo brings the layer
    // back with its number, name, visibility, parameter row and elements, redo does it
    // again. False, making no step, when nothing changes.
    bool removeLayerAsStep(const QString &name);
    bool renameLayerAsStep(const QString &oldName, const QString &newName);
    bool removeEmptyLayersAsStep();

private:
    // Undo or redo of one step: the elements that goes picks are hidden, those returns picks
    // brought back, the view following at once.
    void switchStep(quint8 step, const std::function<bool(const VElement *)> &goes,
                    const std::function<bool(const VElement *)> &returns);
    // A new element of the next undo step with the source's geometry, not yet in the list.
    VElement *newEditElement(const VElement *source);
    // Hidden and DELETED by the next undo step; it stays in the list for undo and redo.
    void markEditDeleted(VElement *element);
    // Tells the views and opens the step the edit's elements were stamped with.
    void finishEdit();
    // A picked element that an edit may replace: alive, shown and of this drawing.
    bool isEditable(const VElement *element) const;
    // Whether moving the chosen end of the element to (x, y) leaves a piece of no length;
    // (x2, y2) is the end a circle keeps.
    static bool isDegenerateTrim(const VElement *element, bool end, float x, float y, float x2,
                                 float y2);
    // A new element of the next step: the source with its chosen end moved (VElement::trimTo),
    // appended and drawn; null, appending nothing, for a degenerate piece.
    VElement *appendTrimmed(const VElement *source, bool end, float x, float y, float x2,
                            float y2, float angle, VEditPainter &painter);
    // The transform family: copy i of every selected element is made by transform, which
    // returns false for a copy that is to be left out.
    bool editTransform(int copies, bool all,
                       const std::function<bool(VElement &, int)> &transform, bool draw);

public slots:
    void switchLayer(const QString &name);
    void setDelay(int value);
    void setRapid(bool on);
    void setDetails(bool on);
    void setBroken(bool on);
    void setGrid(bool on);
    void simulateSmooth();
    void simulate();
    void simulationDelay();
    // Ends a running simulation at its next pause: the rest is drawn at once, without pauses.
    // The program asked to end must not wait for a slow replay.
    void stopSimulation();
    void highlightBrokenContours();
    void resetHighlighting();
    void setBehavior(int newBehavior);
    void selectLayer(const QString &name);
    void undo();
    void redo();

signals:
    void updateLayers();
    void zoomChanged();
    void graphicChanged();
    void activated();
    // The drawing became changed or unchanged since it was created, read or saved.
    void modifiedChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

public:
    // --- view state (the document's own is the VDrawing base's) ---
    int menuId = NoMenuId;
    float zoom = 1.0f;
    int offsetX = 0;
    int offsetY = 0;
    QRect viewRect;
    float printFactorX = 1.0f;
    float printFactorY = 1.0f;
    // While the print preview lays this view out as the page: its pixels per millimetre of
    // paper, so that the grid shown is the one printed; 0 otherwise.
    double pagePixelsPerMM = 0.0;
    bool autoRepaint = true;
    QList<VElement *> previewList; // owned
    bool previewListShown = false;
    VElement *tempElement = nullptr; // owned scratch element
    VElement *previewElement = nullptr; // owned rubber-band element
    bool previewElementShown = false;
    VElement *highlighted = nullptr;
    bool highlightShown = false;
    int snapFilterType = 1;
    VElement *snapFilterElement = nullptr;
    bool rubberRectShown = false;
    bool snapMarkShown = false;
    bool snapPointValid = false;
    bool eventsEnabled = true;
    QCursor *savedCursor = nullptr;
    int savedAction = -1;
    int savedActionStep = -1;
    int action = -1;
    int actionStep = -1;
    int pendingAction = -1;
    int mouseX = 0;
    int mouseY = 0;
    // The command objects and the snapper under their own types, for the shell's use; the
    // document itself routes to them through commands and snapService.
    VActZoom *actZoom = nullptr;
    VActDraw *actDraw = nullptr;
    VActEdit *actEdit = nullptr;
    VActTag *actTag = nullptr;
    VActCam *actCam = nullptr;
    VSnap *snapper = nullptr;
    VCommand *commands[CommandSlots] = {}; // owned
    VSnapper *snapService = nullptr; // owned
    int savedBehavior = 0;
    int behavior = 0;
    bool eventsBlocked = false;
    bool moveAfterPaint = true;
    bool active = false;
    bool painting = false;
    bool printing = false;
    int delayCount = 0;
    int delayValue = 1000;
    bool smooth = false;
    // Set by stopSimulation; a new simulation clears it.
    bool simulationStopped = false;
    // While a simulation runs (simulating) the document takes no mouse or key event either.
    // The element last drawn highlighted, and a copy of the one point behaviour 4 found last.
    VElement *lastHighlighted = nullptr;
    VElement *lastSnapElement = nullptr; // owned

private:
    friend class VCanvasPainter;
    friend class VOverlayPainter;
    // Canvas of the widget's size, rendered anew; deferred while a painter is open on it.
    void resizeCanvas();

    QImage m_canvas;
    // Where an XOR overlay collects its strokes before it reaches the canvas; black between.
    QImage m_overlayMask;
    // The painter open on the canvas, shared by nested canvas painters.
    VPainter *m_canvasPainter = nullptr;
    bool m_canvasResizePending = false;

    // The view follows the drawing's change reports with its signals.
    void drawingChanged(Change change) override;
    // Drops every remembered pointer to the element (highlight, snap filter, snapper).
    void forgetElement(const VElement *element) override;
    void forgetAllElements() override;
    // A repaint walks the list too.
    bool isListBusy() const override;
    // The mouse position of a press, release or move, while events are taken.
    void takeMousePosition(const QMouseEvent *event);
    // One stroke of a text drawn with the painter's pen, when it is on the screen or printed.
    void drawTextStroke(VElement &stroke, VPainter *painter) override;
    // The message box, over this window.
    void reportOutOfMemory() override;
    // The hint, and the canvas rendered anew.
    void reportLayerShown(const QString &name) override;
    void reportModified() override { emit modifiedChanged(); }
    void applyDisplayFlag(quint32 flag, bool on);
    // The synthetic move after a repaint, posted so that it never runs inside a paint.
    // After the whole drawing was drawn anew: the active frame back, no overlay shown.
    void finishFullDrawing();
    void postMoveAfterPaint();
    bool m_movePosted = false;
    // Pixels of the rectangle behaviours' outline on the canvas.
    QRect rubberRectArea() const;
};

#endif // VGRAPHIC_H
