#ifndef NCREADSUPPORT_H
#define NCREADSUPPORT_H

#include "rs274support.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class VDrawing;

// What the NC reader tests compare: the reader's drawing described line by line, and the
// interpreter's moves where the machine makes them.
namespace NcReadSupport {

// One line for the layer list, then one line per live element; the NC reader's own form
// of the shared description, with tool offsets, clockwise marks and rapid marks.
QStringList describe(const VDrawing &g);

// A move of the interpreter in the machine's coordinates: its canonical output gives them in
// the program's frame, shifted by the work offsets (SET_G5X_OFFSET) and the G92 shift
// (SET_G92_OFFSET) in force; unit is millimetres per program unit at the move.
struct MachineMove
{
    Rs274Move move;
    double unit = 1.0;
};
QList<MachineMove> machineMoves(const QByteArray &output);

// Runs the interpreter on the program and reads it: every feed move in the plane is the next
// line or arc of the read-back (an arc of n turns: n - 1 circles, then the arc), with its end,
// centre and direction, and the rapid marks stand where rapid moves ended. With heights, the
// layer of every cut is named by the height the interpreter cuts it at, and every rapid mark
// by the height of a move that ends at it or leaves it.
void expectMovesOfTheInterpreter(const QString &path, const QString &workingDirectory,
                                 bool heights = false);

} // namespace NcReadSupport

#endif // NCREADSUPPORT_H
