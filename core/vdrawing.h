#ifndef VDRAWING_H
#define VDRAWING_H

#include "core/vcamoptions.h"
#include "core/vfilestamp.h"
#include "core/vlayerchange.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class VElement;
class VGraphic;
class VLayer;
class VPainter;

// One drawing as data: the element list, the layers, the undo register, the CAM options,
// the NC numbers and parameter tables, and the settings for new texts, with the operations
// on them. A plain class: the readers, the NC writer and the sorter work on it without any
// view, and VGraphic, the view and editor of a drawing on the screen, derives from it.
//
// The state is kept in public fields: the file readers and writers, the NC engine, the
// CAM dialog and the command objects read and write it directly.
class VDrawing
{
public:
    static constexpr int ParameterCount = 64;
    static constexpr int LayerParameterRows = 256;
    // Elements keep their layer number in one byte.
    static constexpr int MaxLayers = 255;
    static constexpr int UndoRegisterSize = 256;
    // Step numbers run 1..249; reaching this one moves every step down by UndoCompactBy.
    static constexpr int UndoStepLimit = 250;
    static constexpr int UndoCompactBy = 50;
    // The hidden element records (about 120 bytes each) the undo history holds at most by
    // default: 2 million, some 250 MB, twenty edits of a whole 100,000-element drawing. Every
    // edit walks them in the list, so the bound keeps the edits quick too.
    static constexpr qint64 UndoRecordLimit = 2000000;

    // What a change report tells the views.
    enum Change { ElementsChanged = 0x1, LayersChanged = 0x2, AllChanges = 0x3 };

    VDrawing();
    virtual ~VDrawing();
    VDrawing(const VDrawing &) = delete;
    VDrawing &operator=(const VDrawing &) = delete;

    // The view that shows the drawing; null for a drawing without one.
    virtual VGraphic *view() { return nullptr; }
    virtual const VGraphic *view() const { return nullptr; }

    // --- change reports ---
    // The elements changed: marks the contours as changed and, unless held back
    // (emitGraphicChanged), tells the views.
    void graphicHasChanged();
    // The layer list changed: tells the views unless held back (emitUpdateLayers).
    void layersHaveChanged();

    // --- copying (fills the output document of a CAM run) ---
    bool copyFrom(VDrawing *source);
    // The CAM options, NC numbers (resolved) and parameter tables; a view also takes the
    // source view's scale and place.
    virtual bool copyParametersFrom(VDrawing *source);
    bool copyElementsFrom(const VDrawing *source);
    bool copyLayersFrom(const VDrawing *source);

    // --- element list ---
    // Replaces the elements by the VISIBLE ones of the list; the document takes them over
    // (the others stay with the caller). False, with the document emptied, for an empty list.
    bool setElements(const QList<VElement *> &list);
    // The document's own elements in a new order (the sorting passes): order takes the
    // place of the list, and the elements in dropped, left out of it, are deleted. Nothing
    // changes while the drawing is simulated.
    void reorderElements(const QList<VElement *> &order, const QList<VElement *> &dropped);
    // Deletes every element.
    void deleteElements();
    // Index of the element, -1 when it is not in the list.
    int findElement(const VElement *element) const;
    // Swaps the contents (not owner and undo steps) of two elements.
    void exchangeElements(VElement *a, VElement *b);
    void resetConvFlags();
    void resetContourFlags();

    // --- NC numbers (each may be a parameter reference "$" + letter) ---
    int getStartNumber() const;
    int getNumberStep() const;
    float getMaxArcAngle() const;
    float getMaxArcLength() const;
    float getTolerance() const;
    int getDecimals() const;
    float getFactor() const;
    // Resolves a reference in extension and stores the resolved text there.
    QString getExtension();
    // Bounded reads of the parameter tables: empty outside 0..63 (and rows 0..255).
    QString getParameter(int index) const;
    QString getLayerParameter(int row, int index) const;

    // --- element creation ---
    // Layer 0 means the current layer (getCurrentLayer). With stamp set the element gets
    // the creation step nextUndoStep; the caller closes the step with startUndoStep.
    // Each returns the list index of the new element, -1 when it could not be made.
    int addElement(const VElement *element, bool stamp);
    int addPoint(double x, double y, int layer, bool stamp);
    int addLine(double x1, double y1, double x2, double y2, int layer, bool stamp);
    int addArc(double cx, double cy, double r, double a1, double a2, bool reversed, int layer,
               bool stamp);
    int addArcPPP(double x1, double y1, double x2, double y2, double x3, double y3, int layer,
                  bool stamp);
    int addCircle(double cx, double cy, double r, double a1, double a2, bool reversed, int layer,
                  bool stamp);
    int addArcBulge(double x1, double y1, double x2, double y2, double bulge, int layer,
                    bool stamp);
    // Four lines around the rectangle, each ending where the next begins; index of the first.
    int addRectLines(double x1, double y1, double x2, double y2, int layer, bool stamp);
    // flags: the text layout and alignment bits (VElement::TEXTSTRAIGHT .. TEXTCENTER).
    int addText(double x, double y, int font, const QString &text, quint32 flags, double height,
                double angle, double radius, double letterSpacing, double wordSpacing,
                double lineDistance, int layer, bool stamp);
    // Lays a TEXT out into the strokes of its font and does one thing with each stroke: with
    // add it is appended (on the text's layer, stamped when stamp is set; with startStep the
    // undo step is closed after); otherwise with draw and a painter a view draws it with the
    // painter's pen when it lies on the screen or the view is printing; otherwise with
    // bounds the given box (each pointer may be null) grows by each stroke, starting from the
    // empty box.
    void textToElements(const VElement *text, bool add = true, bool draw = false,
                        VPainter *painter = nullptr, bool bounds = false, float *left = nullptr,
                        float *top = nullptr, float *right = nullptr, float *bottom = nullptr,
                        bool stamp = false, bool startStep = false);
    // A rapid move standing at one point; never part of an undo step.
    int addRapidPoint(double x, double y, int layer);
    // Tells the user that memory ran out and sets outOfMemoryFlag.
    void outOfMemory();

    // --- loading and saving (files/vdrawingfile.cpp, beside the readers) ---
    // Reads the file into the drawing with the reader its last suffix names (DXF; NC, CNC,
    // NGC, TAP and D; PLT and HP); other types read nothing. On success fileName is the name.
    // The views hear of the load once, at the end, whatever the result. note (when given)
    // receives a VReadNote language text: the reason of a failure, or a remark on a success
    // (no elements read, the file cut short); 0 when there is nothing to tell. passedOver then
    // says what the file holds that was not read.
    bool loadFile(const QString &name, int *note = nullptr);
    // The kinds of file loadFile reads, and the suffixes of each (upper case).
    enum FileKind { DrawingFile, NcFile, PlotFile };
    static QStringList fileSuffixes(FileKind kind);
    // Writes the whole drawing as DXF (tagged and hidden elements too); false, writing
    // nothing, for every other type. reason (when given) receives the system's reason of a
    // failed write.
    bool saveFile(const QString &name, QString *reason = nullptr);
    // Saving that checks the file: the drawing is written as DXF to a new file beside name and
    // read back into a drawing of its own; only when it reads back whole does it take name's
    // place, so the file that was there stays as it was on any failure. The drawing itself
    // stays as it is, now under name and unchanged. reason (when given) receives the system's
    // reason of a failed write, or the reader's of a failed read-back (empty when it has none).
    // An element holding a value beyond the reader's range cannot be kept: the save then
    // writes nothing and gives NotKept, with those elements in notKept (when given), unless
    // leaveOut asks for the file without them; the drawing then stays changed. What a file
    // holds nothing of (a line of one point, a rapid mark) is not written: a save that left
    // such elements out gives Saved with reason naming them, "<text 880> <text 881> 4".
    enum SaveCheck { Saved, NotWritten, NotReadBack, NotKept };
    SaveCheck saveFileChecked(const QString &name, QString *reason = nullptr,
                              bool leaveOut = false, QList<const VElement *> *notKept = nullptr);

    // --- undo register ---
    // Closes the step the caller's elements were stamped with.
    void startUndoStep();
    void nextUndoNumber();
    void markUndoRedo();
    // Forgets the oldest steps (UndoCompactBy of them by default) and renumbers the rest;
    // the deleted elements that no remaining step can bring back leave the list, and their
    // memory is freed.
    void compactUndo(int steps = UndoCompactBy);
    // The hidden element records the undo history holds, as last counted: each step's own
    // (what a done step deleted, what an undone one made) and those no step can bring back
    // any more, which the next compaction frees.
    qint64 undoRecords() const;
    bool canUndo() const { return undoStep != 0; }
    bool canRedo() const { return redoStep != 0; }
    // What the drawing holds now is where its history starts (a file was read into it):
    // nothing can be undone or redone, and deleted elements leave the list.
    void clearUndoHistory();

    // --- changes since the drawing was created, read or saved ---
    bool isModified() const { return modified; }
    // A view hears of it when the state flips (reportModified).
    void setModified(bool on);

    // --- layers ---
    // Number of the used layer with this name, made with the lowest free number when
    // missing; 0 for an empty name. The last place of the list is kept for "default": once the
    // other places are taken, new names go to "default". When even that place is taken by
    // another name (the user renamed "default"), nothing can be added: the result is 0 and
    // the user is told that the elements go to fallbackLayer().
    int addLayer(const QString &name);
    // The layer that takes elements whose own layer cannot be made or is gone: "default",
    // made when missing, or with a full list the layer in its last place.
    int fallbackLayer();
    // layer itself when not 0, else the current layer, else fallbackLayer().
    int getCurrentLayer(int layer);
    int getLayerNumber(const QString &name) const;
    // The used layer whose name is this one in any letter case, else a new one (addLayer):
    // for files, whose layer names ignore case.
    int addLayerAnyCase(const QString &name);
    // The used layer whose name is this one, else one whose name is it in any letter case;
    // 0 for none.
    int usedLayerAnyCase(const QString &name) const;
    // Null when no used layer has the number.
    QString getLayerName(int number) const;
    int getLayerIndex(int number) const;
    VLayer *getLayerAt(int index) const;
    bool isLayerVisible(int number) const;
    // Shows or hides the layer and every live element on it; false when no used layer
    // carries the number. Not an undo step: the file keeps it, the drawing counts as changed.
    bool setLayerVisible(int number, bool visible);
    int countLayers() const;
    // Live elements that are not rapid moves.
    int countElements() const;
    // Whether there is one (stops at the first).
    bool hasElements() const;
    // Live elements on the layer; -1 for a number below 1.
    int countLayerElements(int number) const;
    int countLayerElements(const QString &name) const;
    bool renameLayer(int number, const QString &newName);
    bool renameLayer(const QString &oldName, const QString &newName);
    // Removes the layer; with killElements its live elements die for good (no undo).
    bool removeLayer(int number, bool killElements);
    bool removeLayer(const QString &name, bool killElements);
    bool removeEmptyLayers();
    void clearLayers();
    // Sorts the used layers by name (byte order); parameter rows move with them.
    void sortLayers();

    // --- layer changes as parts of undo steps (vdrawinglayerchanges.cpp) ---
    // Removes the layer at the list position as a change of the step; undo puts it back
    // with its number, name, flags, place and parameter row. The caller hides its elements.
    void removeLayerInStep(int index, int step);
    // Renames the used layer as a change of the step; false when none has the number or the
    // name stays.
    bool renameLayerInStep(int number, const QString &newName, int step);
    // Takes back (undo) or does again (redo) what the step did to the layer table.
    void undoLayerChanges(int step);
    void redoLayerChanges(int step);
    // Forgets the layer changes that pick chooses. A removed layer forgotten while gone
    // frees its number: the deleted elements still on it go to the fallback layer when
    // they come back.
    void dropLayerChanges(const std::function<bool(const VLayerChange &)> &pick);
    // The name itself when no used layer but the one of the number carries it in any letter
    // case, else the name with the lowest free " (n)" behind it.
    QString freeLayerName(const QString &name, int number) const;

    // --- CAM parameters ---
    void clearParameters();
    void setParameter(QChar letter, const QString &value);
    void clearLayerParameters();
    void setLayerParameter(int row, QChar letter, const QString &value);

    // --- extent ---
    // Extent of the VISIBLE elements; the origin always lies inside.
    void getBorders(float *left, float *top, float *right, float *bottom) const;
    // Extent of the elements that carry all of flags, widened where it is flat; false,
    // leaving the box alone, when no element carries them. With fromOrigin the box starts
    // from the origin, which so always lies inside.
    bool extentOf(quint32 flags, bool fromOrigin, float *left, float *top, float *right,
                  float *bottom) const;

    // --- way sums ---
    float getCuttingWay() const;
    // The length the tool cuts along the element: a text's is that of its strokes.
    float cutLength(const VElement *element) const;
    float getTotalWay() const;

    // --- the document ---
    QString fileName;
    // What the reader passed over in the file passedOverFile ("DIMENSION 8, LEADER 1"):
    // lost when the drawing is written over that file, whenever that is (a save under
    // another name keeps it in that file). Empty when nothing.
    QString passedOver;
    QString passedOverFile;
    // The file fileName as this drawing last read or wrote it (null: neither): a save over a
    // file that changed since then asks first.
    VFileStamp fileStamp;
    QList<VElement *> elements; // owned
    QList<VLayer *> layers; // owned
    // The layer changes of the undo steps still held, in the order they were made.
    QList<VLayerChange> layerChanges;
    // Whether the views hear of layer and element changes; VQuietChanges holds them back
    // during bulk changes.
    bool emitUpdateLayers = true;
    int currentLayer = 0;
    bool emitGraphicChanged = true;
    bool contoursChanged = false;
    bool outOfMemoryFlag = false;
    quint8 undoStep = 0;
    quint8 redoStep = 0;
    quint8 nextUndoStep = 1;
    char undoRegister[UndoRegisterSize];
    // Per step, the hidden records it holds (see undoRecords); counted by the edits and by
    // undo and redo, and exactly at each compaction.
    quint32 undoStepRecords[UndoRegisterSize];
    qint64 lostUndoRecords = 0;
    // Past this many records the oldest steps are forgotten until a quarter of it is free:
    // forgetting walks the list, so it is not needed again at the next edit.
    qint64 undoRecordLimit = UndoRecordLimit;
    // Set while a simulation runs: nothing deletes, empties or reorders the element list
    // until the run ends.
    bool simulating = false;

    // --- CAM options and NC numbers of the machine generator ---
    bool camOptionsSet = false;
    QString machineGenerator;
    QString extension;
    char camMode = VCamOptions::CamAutomatic;
    bool optimization = true;
    bool contourCenter = false;
    char sorting = VCamOptions::SortNone;
    char direction = VCamOptions::DirectionNone;
    bool pointing = false;
    bool contourStartInHeader = false;
    bool layerStartInHeader = false;
    QString startNumber = QStringLiteral("10");
    QString numberStep = QStringLiteral("10");
    QString maxArcAngle = QStringLiteral("0.0");
    QString maxArcLength = QStringLiteral("0.0");
    QString tolerance = QStringLiteral("0.001");
    QString decimals = QStringLiteral("3");
    QString factor = QStringLiteral("1.0");
    float pointingAngle = 60.0f;
    float pointingDepth = -2.0f;
    float pointingLimit = 5.0f;
    float pointingMaxLength = 100.0f;
    int contourCount = 0;
    QString parameterString;
    QString parameter[ParameterCount];
    QString layerParameterString;
    QString layerParameter[LayerParameterRows][ParameterCount];

    // --- settings for new texts ---
    int textFont = 0;
    bool textProportional = true;
    float textHeight = 10.0f;
    float textLetterSpacing = 2.0f;
    float textWordSpacing = 6.0f;
    float textLineDistance = 14.0f;
    float textAngle = 0.0f;
    float textRadius = 0.0f;
    quint32 textFlags = 0x12000; // straight, aligned left

protected:
    // The one notification hook: a view passes the report on to whoever listens. Called
    // only when the report is not held back.
    virtual void drawingChanged(Change change);
    // Drops every remembered pointer to the element, before it leaves the list or dies.
    virtual void forgetElement(const VElement *element);
    virtual void forgetAllElements();
    // Whether something walks the element list now, so that lost elements must stay.
    virtual bool isListBusy() const { return simulating; }
    // Draws one stroke of a text with the painter's pen (textToElements with draw).
    virtual void drawTextStroke(VElement &stroke, VPainter *painter);
    // Shows that memory ran out.
    virtual void reportOutOfMemory();
    // A user's step drew onto the hidden layer of this name, which was shown again: the
    // hint in the status panel (a view also draws the layer's elements).
    virtual void reportLayerShown(const QString &name);
    // The drawing became changed or unchanged.
    virtual void reportModified() { }
    // Lays a TEXT out and hands each stroke to takeStroke, on the text's layer. With coarse,
    // one line through the middle of each word (of each letter on an arc) stands for the
    // strokes: what a text only a few pixels high looks like anyway.
    void layOutText(const VElement *text, bool coarse,
                    const std::function<void(VElement &)> &takeStroke);
    // A new element of this drawing, not yet in the list; null, after telling the user, when
    // memory ran out.
    VElement *newElement();

private:
    bool modified = false;

    template<typename T> T resolveNumber(const QString &field, T fallback) const;
    int parameterPosition(QChar letter) const;
    // onCurrent: the element was asked for on the current layer (layer 0).
    int appendElement(VElement *element, bool stamp, bool onCurrent);
    int layerForNew(int layer);
    // A stamped element asked for on the current layer is a user's drawing step: a hidden
    // layer would take it unseen (and uncut), so the layer is shown again.
    void showLayerOfNew(const VElement *element, bool stamp, bool onCurrent);
    // Number of the used layer last in the list; 0 without one.
    int lastUsedLayer() const;
    // Frees the elements that no undo or redo can bring back (compactUndo) and counts the
    // records of each remaining step.
    void dropLostElements();
    // Forgets the oldest steps while the history holds more than undoRecordLimit records.
    void boundUndoRecords();
    void removeLayerAt(int index);
    // Names a layer that undo or redo brings back a free name (freeLayerName); a name that
    // had to change is noted in renamed for the user.
    void giveLayerName(VLayer *layer, const QString &name, QStringList *renamed) const;
};

// Holds back a drawing's change reports while a bulk change runs (a file read, a CAM run,
// the sorting passes), and restores them at the end of the scope. With reportAtEnd the
// views that would have heard of the changes hear of them once, at the end.
class VQuietChanges
{
public:
    explicit VQuietChanges(VDrawing *drawing, bool reportAtEnd = false,
                           int held = VDrawing::AllChanges);
    ~VQuietChanges();
    VQuietChanges(const VQuietChanges &) = delete;
    VQuietChanges &operator=(const VQuietChanges &) = delete;

private:
    VDrawing *drawing;
    bool reportAtEnd;
    int held;
    bool elementsWereHeard;
    bool layersWereHeard;
};

#endif // VDRAWING_H
