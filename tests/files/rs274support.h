#ifndef RS274SUPPORT_H
#define RS274SUPPORT_H

#include <QByteArray>
#include <QList>
#include <QString>

class VElement;
class VGraphic;

// The G-code interpreter of the machine-control package, run on a program to see the moves
// it makes of it.

// One move of the interpreter's canonical output.
struct Rs274Move
{
    enum Kind { Rapid, Feed, Arc } kind;
    double x, y, z;
    double cx = 0, cy = 0;
    // Turns of an arc: positive counter-clockwise, negative clockwise.
    int turn = 0;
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
QList<const VElement *> cutElements(const VGraphic &g);

#endif // RS274SUPPORT_H
