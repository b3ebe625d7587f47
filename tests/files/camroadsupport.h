#ifndef CAMROADSUPPORT_H
#define CAMROADSUPPORT_H

// The CAM road as the program runs it, without a window: a drawing's elements sorted by the
// NC file object, written through a generator and run through the interpreter.
#include "rs274support.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class VDrawing;

// The program folder and the fonts, as the program sets them up before a CAM run.
void setUpCamRoad();

// The generator's standard parameters, for every layer, as the CAM dialog sets them; the
// shipped generator unless another is given.
void setGeneratorParameters(VDrawing &g, const QString &path = QString());

// Each layer of the drawing at its own depth, so that a cut at another layer's depth shows.
void setLayerDepths(VDrawing &g);

// Sorted with the options the generator ships (or the drawing's own when camOptionsSet),
// written, and run through the interpreter: the problems of the program against the drawing
// as sorted. Feeds shorter than bridge that the drawing does not hold join ends the
// generator's tolerance takes for one point. moves receives the interpreter's moves.
QStringList camRoadProblems(VDrawing &g, const QString &programPath,
                            const QString &generator = QString(), double bridge = 0.0,
                            QList<Rs274Move> *moves = nullptr);

// What a run of the CAM road through a generator's text gave.
struct CamWritten
{
    // Why no program came out of it, or why the interpreter refused it; empty when neither.
    QString failure;
    // The writer's note on what it did not cut.
    QString note;
    QByteArray program;
    QList<Rs274Move> moves;
};

// The generator's text saved at generatorPath and read with its standard parameters, the
// drawing sorted as its options ask (automatic CAM), written to programPath and run through
// the interpreter.
CamWritten writeThroughGenerator(VDrawing &g, const QByteArray &generator,
                                 const QString &generatorPath, const QString &programPath);

// The drawing's cuts as the interpreter moves them, in millimetres: scaled by the program's
// Factor less its change of unit (scale), depths given in the program's unit of unit
// millimetres; without what the program leaves out when it writes three decimals: arcs and
// circles whose radius as written is no step or under 0.00127 mm (the least the interpreter
// takes), and arcs of at most half a turn whose ends lie within two written steps (from a
// position a step off they are written as nothing, or as a line; cutProblems takes their
// being written as nothing, not as a line).
QList<ExpectedCut> writtenCuts(const VDrawing &g, double unit, double scale = 1.0);

#endif // CAMROADSUPPORT_H
