#ifndef RS274SUPPORT_H
#define RS274SUPPORT_H

#include "testsupport.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class VElement;
class VDrawing;

// The G-code interpreter of the machine-control package, run on a program to see the moves
// it makes of it.

// One move of the interpreter's canonical output.
struct Rs274Move
{
    enum Kind { Rapid, Feed, Arc } kind;
    double x, y, z;
    // The centre of an arc on its plane's first and second axis (XY: x, y; XZ: z, x; YZ: y,
    // z).
    double cx = 0, cy = 0;
    // Turns of an arc: positive counter-clockwise, negative clockwise.
    int turn = 0;
    enum Plane { XY, XZ, YZ } plane = XY;
};

// The moves of the canonical output of "rs274 -g".
QList<Rs274Move> canonicalMoves(const QByteArray &output);

// Path of the interpreter; empty when it is not installed.
QString rs274Program();

// Runs the interpreter on the program; false (with the reason in errors) when it did not
// finish or failed.
bool runRs274(const QString &program, QByteArray &output, QByteArray &errors,
              const QString &workingDirectory = QString());

// The elements of a drawing that a machine cuts, in list order: visible lines with some
// length, arcs and circles.
QList<const VElement *> cutElements(const VDrawing &g);

// A cut a written drawing asks for: a point drilled, or a line, arc or circle cut, at the
// depth of its layer.
struct ExpectedCut
{
    enum Kind { Drill, Line, Arc } kind;
    double x1, y1, x2, y2;
    double cx = 0, cy = 0;
    // Arcs: 1 counter-clockwise, -1 clockwise.
    int turn = 0;
    double depth;
    // Arcs: the angle they turn through, in degrees (360 for a circle).
    double sweep = 0;
};

// What a check of a program allows beyond the drawing's cuts.
struct CutCheck
{
    // The step of the written coordinates in millimetres (0.001 for three decimals in
    // millimetres, 0.0254 in inches): the moves lie that much off the drawing, and a line or
    // an arc of at most half a turn whose ends lie within two steps (the machine may stand a
    // step off its start) may be written as nothing.
    double written = 0.001;
    // The contour-centre option: a straight feed from a plunge to a cut's start is the way
    // in to the contour, unless it runs along that cut.
    bool approaches = false;
    // A line may start this far (in x and y) off its cut's start: the tool goes on along it
    // from where an overshoot within the generator's tolerance left it.
    double goesOnWithin = 0.0;
};

// The cuts of a drawing as written: points, lines with some length, arcs and circles with
// some radius (texts as their strokes), each at the depth its layer's parameter of that
// letter gives.
QList<ExpectedCut> expectedCuts(const VDrawing &g, QChar depthLetter = QLatin1Char('d'));

// How the interpreter's moves differ from the cuts: a cut missing or made twice, a feed the
// drawing does not hold or at another depth, a feed above the work, a rapid inside it, a
// plunge that cuts nothing, an arc from a point to itself (a full circle) for a cut that is
// no circle. Empty when the program cuts exactly the drawing. A straight feed shorter than
// bridge in x and y that is no cut bridges ends the generator's tolerance takes for one
// point, unless it runs back over a cut (an element cut forth and back). An arc cut may come
// in pieces about its centre.
QStringList cutProblems(const QList<Rs274Move> &moves, const QList<ExpectedCut> &cuts,
                        double bridge = 0.0, const CutCheck &check = CutCheck());

// The moves by which the tool enters the work: from at or above z 0 to below it.
QList<Rs274Move> entriesIntoWork(const QList<Rs274Move> &moves);

// Rapids in the plane that leave a cut below the safe height of that cut's layer. heights
// are the drawing's cuts as expectedCuts gives them with the letter of the safe height, in
// the order of cuts.
QStringList lowRapids(const QList<Rs274Move> &moves, const QList<ExpectedCut> &cuts,
                      const QList<ExpectedCut> &heights, const CutCheck &check = CutCheck());

// Skips the calling test, naming the interpreter, where it is not installed.
#define VANTREL_SKIP_WITHOUT_RS274()                                                       \
    if (rs274Program().isEmpty())                                                          \
    VANTREL_SKIP_MISSING("rs274 (package linuxcnc-uspace)")

#endif // RS274SUPPORT_H
