#ifndef VFILENC_H
#define VFILENC_H

#include "files/vcontoursort.h"
#include "core/vmath.h"
#include "files/vfilebase.h"
#include "files/vncwrittenmachine.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <array>
#include <limits>
#include <memory>
#include <utility>

class VElement;
class VDrawing;

// An NC program bound to one document. On the CAM road it reads the document's machine
// generator into an order table and writes the document's elements through the generator's
// orders, expanding their template language (vfilencformat.cpp, vfilencexpand.cpp,
// vfilenccode.cpp). On the loading road it reads a program back into the document as its
// tool path (vfilencread.cpp).
class VFileNc : public VFileBase
{
public:
    // One entry of the order table: the 17 built-in tags (empty code), then the generator's
    // orders. index equals the entry's position.
    struct orderStruct
    {
        QByteArray name;
        QByteArray code;
        int index = 0;
    };

    // Roles of the standard orders, the positions in standardOrders.
    enum StandardOrder {
        OrderPoint,
        OrderLine,
        OrderLineOffsetLeft,
        OrderLineOffsetRight,
        OrderLineOffsetOff,
        OrderArcCW0_180,
        OrderArcCW180_360,
        OrderArcCCW0_180,
        OrderArcCCW180_360,
        OrderLayerStart,
        OrderLayerEnd,
        OrderContourStart,
        OrderContourEnd,
        StandardOrderCount
    };

    static constexpr int BuiltInTagCount = 17;
    static constexpr int ModalBlockCount = 256;
    // Orders that call orders (and modal blocks inside them) deeper than this are taken for
    // a cycle: the expansion stops and the program is not written.
    static constexpr int MaxExpansionDepth = 64;
    // Text one top-level expansion may produce, and tags it may visit; past either the
    // expansion stops with an error, so that a hostile generator cannot exhaust memory or
    // time.
    static constexpr qsizetype MaxExpansionOutput = qsizetype(4) * 1024 * 1024;
    static constexpr qint64 MaxExpansionSteps = 2000000;
    // An arc is cut into at most this many pieces, whatever its limits ask.
    static constexpr int MaxArcPieces = 3600;
    // Language texts of the errors that stop a program from being written.
    static constexpr int TextRunawayOrders = 420;
    static constexpr int TextNotFinite = 421;
    static constexpr int TextNoGenerator = 422;
    static constexpr int TextGeneratorUnreadable = 423;
    static constexpr int TextCannotWrite = 424;
    static constexpr int TextValueOutOfRange = 425;
    static constexpr int TextWordWithoutValue = 426;
    static constexpr int TextEmptyProgram = 427;
    static constexpr int TextSortFailed = 428;
    static constexpr int TextNoDocument = 429;
    static constexpr int TextParameterWithoutValue = 520;
    // The note of a program written without some elements.
    static constexpr int TextNotCut = 521;
    // The note of a program written without arcs and circles too small for its coordinates.
    // An arc smaller than the interpreter takes (VNcWrittenMachine::radiusFloor) is left out.
    static constexpr int TextTooSmall = 850;
    // Progress caption while the program is written.
    static constexpr int TextWriting = 293;
    // Built-in tag names, by index.
    static const char *const BuiltInTags[BuiltInTagCount];
    // Standard order names, by role.
    static const char *const StandardOrderNames[StandardOrderCount];

    // Stores the upper-cased extension of the file name in the document (when both are given).
    VFileNc(const QString &fileName, VDrawing *graphic);
    ~VFileNc() override;

    VDrawing *document() const { return graphic; }

    // Writes the NC program of the document through its machine generator; false when there
    // is no document, the generator cannot be read, one of its values is out of range, the
    // file cannot be written, an order fails to expand, or a document with elements gives an
    // empty program. errorString() then says why.
    bool save();
    // Reads the document's machine generator into the order table and the document's CAM
    // fields; false when there is no document or the file cannot be read.
    bool prepareFormat();
    // Puts the document's elements in machining order as its CAM options ask (the contour
    // building, way, enclosure, layer and direction passes); false when a pass fails.
    bool sort();
    // The generator's numbers (line numbers, arc limits, Tolerance, Factor) as the document
    // resolves them are usable by the rules of VGeneratorFormat::checkValue; false (with the
    // reason set) when one is out of range or no number.
    bool checkGeneratorValues();
    // The approach line from the centre of the element's contour to its start; false when
    // there is none.
    bool getCenterLine(const VElement *element, VElement *line);

    // --- reading a program back into the document (vfilencread.cpp) ---
    // Reads the file, splits it into blocks, then parseNc(); false without a document or
    // when the file cannot be read.
    bool load();
    // Empties the document, blanks the comments of the buffer's blocks (from '(' to ')' or
    // the line end, from ';' to the line end) and turns the blocks into its elements, every one
    // stamped with the step the load closes; false when the buffer is empty, or when a
    // program with subroutines runs past MaxRepeatedBlocks (it would never end).
    bool parseNc();
    // What the last load or parse has to tell: a VReadNote text, None when nothing.
    int note() const { return m_note; }
    // What the last parse did not follow (values by expressions, polar coordinates, loops,
    // subprogram calls, splines, ...) and the words it dropped for a value out of range, each
    // with how often it came; empty when nothing.
    QString passedOver() const { return m_passedOver; }

    // Values beyond this size are no coordinates: the word is ignored and named in
    // passedOver() (it also keeps every computed point finite in the elements' floats).
    static constexpr double MaxReadValue = 1e9;
    // Blocks a program may execute beyond the number of its bytes; only subroutine calls
    // repeat blocks, so only a program that loops comes near it.
    static constexpr qint64 MaxRepeatedBlocks = 1000000;
    // Open subroutine calls at most; a deeper call is ignored.
    static constexpr int MaxSubroutineDepth = 1023;
    // Progress caption while a file is read.
    static constexpr int TextReading = 292;

    // --- order table (vfilencformat.cpp) ---
    // An all-digit name is its value (an empty name 0, -1 when it does not fit an int);
    // otherwise the index of the last entry of that name, -1 when none.
    int getOrderIndex(const QByteArray &name) const;
    // Replaces every tag name inside every code by its index.
    void compileOrders();
    // The expansion of the entry's code for the element (which may be null); empty for an
    // index outside the table or without a document.
    QByteArray writeOrder(int index, const VElement *element);
    QByteArray writeOrderByName(const QByteArray &name, const VElement *element);
    // Sets up an order table from a generator's text as prepareFormat does from its file
    // (for tests and the fuzz target).
    void readFormat(const QByteArray &text);

    // --- template expansion (vfilencexpand.cpp) ---
    QByteArray expandOrder(const QByteArray &code, const VElement *element);

    // --- element code (vfilenccode.cpp) ---
    QByteArray getElementCode(const VElement *element);

    // Language text of the first error since the last save, sort or clearError(); 0 when
    // there was none. An error stops every expansion until it is cleared.
    int error() const { return m_error; }
    // The first error's full reason: its language text and what it concerns (a value, an
    // order, a file); empty when there was none.
    QString errorString() const { return m_errorString; }
    // What the last save has to tell although it wrote the program: the elements of each kind
    // that the generator has no order for, and the arcs and circles whose radius is too small
    // to be written, and so were not cut. Empty when there is nothing.
    QString noteString() const;
    bool hasError() const { return m_error != 0; }
    void clearError()
    {
        m_error = 0;
        m_errorString.clear();
    }
    // Sets the writer's position and bookkeeping as a program start does, and reads the
    // written format (Factor, decimals, the program's unit) once for the program.
    void resetWriterState();
    // The machine as the program written last tells it.
    const VNcWrittenMachine &writtenMachine() const { return m_machine; }

    // --- fields ---
    VDrawing *graphic = nullptr;
    bool formatPrepared = false;
    QList<orderStruct> orders;
    std::array<QByteArray, ModalBlockCount> modalText;
    std::array<int, StandardOrderCount> standardOrders;
    bool pointHasCode = false;
    int lineNumber = 10;
    float lastX = NoPositionX;
    float lastY = NoPositionY;
    float contourStartX = NoPositionX;
    float contourStartY = NoPositionY;
    int lastType = 0;
    // Layer number of the last element written; NoLayer before the first.
    int currentLayer = NoLayer;
    // The last element written (a path or a point with code), for the orders that close the
    // program; null before the first.
    const VElement *lastWritten() const { return m_hasLastWritten ? m_lastWritten.get() : nullptr; }
    // The sorting of the document's elements, with its contour table.
    VContourSort sorter;

    static constexpr int NoLayer = -1;
    // The last position before the first move: none.
    static constexpr float NoPositionX = 32768.0f;
    static constexpr float NoPositionY = -32768.0f;

private:
    void addBuiltInTags();
    void readFormatLine(const QByteArray &section, const QByteArray &line);
    void resolveStandardOrders();
    // Keeps the first failure: its language text and, when given, what it concerns.
    void fail(int languageText, const QString &detail = QString());
    // Name of the order being expanded, for messages.
    QString currentOrderName() const;
    // An address letter at the end of out is about to stay without its value: the expansion
    // fails, naming what gave no value.
    void checkWordValue(const QByteArray &out, const QByteArray &value, const QByteArray &source);
    void startExpansion();
    // Reads the written format from the document and the generator into the machine, and the
    // generator's values the writer asks for each element (read once: each read parses).
    void setUpMachine();
    // Inches when the generator's orders switch to inches (G20) and never to millimetres.
    VNcWrittenMachine::Unit programUnit() const;
    QByteArray expand(const QByteArray &code, const VElement *element, int depth);
    QByteArray writeOrderAt(int index, const VElement *element, int depth);
    void appendNumber(QByteArray &out, double value);
    // Appends the target, a coordinate as written (or its step from the position on that axis,
    // from the program's zero before the first), and makes it the written position on that
    // axis.
    void appendCoordinate(QByteArray &out, double target, bool relative, double &position);
    // Appends a centre coordinate relative to the element's start, both as written.
    void appendCentre(QByteArray &out, double centre, double start);
    void appendBuiltInTag(QByteArray &out, int tag, const VElement *element);
    bool conditionSkips(const QByteArray &condition, const VElement *element) const;
    QByteArray layerParameterValue(int position, const VElement *element) const;
    QByteArray writeStandard(int role, const VElement *element);
    QByteArray arcCode(const VElement *element, double step);
    // One arc move (a whole arc or a piece) from the written position; an arc the rounding
    // would turn round the other way is a line to its end.
    QByteArray arcMove(const VElement *arc, bool large);
    // A line from the last position, on the layer of the contour it belongs to.
    QByteArray lineTo(float x, float y, const VElement *owner);
    // The writer's move ended at the point: the last position, and the written one (a
    // circle's close point while one is written), also where an order writes no coordinates.
    void moveTo(float x, float y);
    // The element gives no cut: a line whose ends are one point, an arc without length, a
    // circle without radius.
    bool cutsNothing(const VElement *element) const;
    // The angle of the pieces an arc is cut into: the stricter of the generator's angle and
    // length limits; 0 for none.
    double arcStep(const VElement *element) const;
    // The order exists and has code.
    bool hasCode(int role) const;
    // The kind (points, lines, arcs, circles: 0 to 3) of an element that gives a cut but that
    // the generator has no order for, or of one no order cuts (rapid marks 4, rectangles 5);
    // -1 when it has one or the element cuts nothing.
    int uncutKind(const VElement *element) const;
    // Counts an element the generator has no order for, by its kind.
    void countUncut(const VElement *element);
    // The element is cut: it has some length and an order.
    bool isCut(const VElement *element) const;
    // How a path element goes on from the path written just before it, on the same layer:
    // not at all, from where the machine stands, or over a bridge to its start.
    enum PathJoin { JoinBreaks, JoinFromPosition, JoinBridge };
    PathJoin pathJoin(const VElement *element) const;
    bool continuesPath(const VElement *element) const;
    // The element cuts nothing, but the path goes on through it to its end.
    bool passesThrough(const VElement *element) const;
    void writeBody(QByteArray &out);
    // The first element that is cut and writes something (a text's first stroke); false when
    // there is none. listed is that element of the list, null for a text's stroke.
    bool firstElement(VElement &first, const VElement **listed = nullptr);
    // A contour that ends within the tolerance of its start, but not on it, is closed by a
    // line to its start.
    QByteArray closeContour();
    // A line from the last position to (x, y) turns back along the element written last, or
    // runs back along next, which starts at (x, y).
    bool runsAlong(float x, float y, const VElement *next) const;
    // The way the element runs at its start or end: a line's own, an arc's tangent.
    static std::pair<double, double> senseAt(const VElement *element, bool atEnd);
    // A contour starts with the element: its start, its first element, no element yet.
    void startContour(const VElement *first);
    void writeText(QByteArray &out, const VElement *text);
    // The element as the program cuts it: itself, or for a drilled hole's mark the point it
    // stands for, made in hole.
    static const VElement *asCut(const VElement *element, VElement &hole);

    int m_error = 0;
    QString m_errorString;
    // Order whose template is being expanded; -1 for a bare template.
    int m_currentOrder = -1;
    // Of the last load (VReadNote), and what it did not follow.
    int m_note = 0;
    QString m_passedOver;
    // Work of the current top-level expansion.
    qint64 m_steps = 0;
    qsizetype m_produced = 0;
    // The machine as the program tells it: its format, unit and written position.
    VNcWrittenMachine m_machine;
    // The generator's Tolerance, arc limits and line number step, as setUpMachine read them.
    // A program is being written: its format was read when it started.
    bool m_writing = false;
    float m_tolerance = VTolerance;
    float m_maxArcAngle = 0;
    float m_maxArcLength = 0;
    int m_numberStep = 10;
    std::unique_ptr<VElement> m_lastWritten;
    bool m_hasLastWritten = false;
    // The first element of the current contour, whose start closes it.
    std::unique_ptr<VElement> m_contourFirst;
    bool m_hasContourFirst = false;
    // Elements written in the current contour: only a contour of two or more is closed over a
    // gap, so that an element whose own ends lie within the tolerance is not cut back.
    int m_contourElements = 0;
    // Elements not cut, by kind: points, lines, arcs, circles for want of an order; rapid
    // marks of a tool's way and rectangles, which no order cuts.
    std::array<int, 6> m_uncut {};
    // Arcs and circles not cut for a radius too small to be written.
    std::array<int, 2> m_tooSmall {};
    // A line by its ends as written, the lower one first.
    using LineKey = QPair<QPair<double, double>, QPair<double, double>>;
    // Lines of the drawing that a bridge could run along.
    QSet<LineKey> m_shortLines;
    // The key of a line between the two points in m_shortLines.
    LineKey lineKey(float x1, float y1, float x2, float y2) const;
};

#endif // VFILENC_H
