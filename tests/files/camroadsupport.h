#ifndef CAMROADSUPPORT_H
#define CAMROADSUPPORT_H

// The CAM road as the program runs it, without a window: a drawing's elements sorted by the
// NC file object, written through a generator and run through the interpreter.
#include "rs274support.h"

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

#endif // CAMROADSUPPORT_H
