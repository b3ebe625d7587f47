#ifndef CAMCHAINS_H
#define CAMCHAINS_H

// The chains of a drawing's cuts, found apart from the sorter: cuts whose ends lie within the
// tolerance of each other belong to one chain. A chain in which no point joins more than two
// ends is an outline (closed) or a path (open with two free ends); a CAM program cuts each
// with one plunge, a path from one of its free ends. The checks name the plunges that break
// this.
#include "rs274support.h"

#include <QList>
#include <QStringList>

// What the moves of a program do wrong with the chains of the cuts: an outline or a path
// entered more than once, or a path entered where it goes on. Chains that run over more than
// one depth (layers at their own depths) or through a point where three ends meet are left
// out. A plunge where the tool went up just before is named so: the writer broke a contour
// there. tolerance: the generator's; near: how far a written position may lie off the drawing.
QStringList chainPlungeProblems(const QList<Rs274Move> &moves, const QList<ExpectedCut> &cuts,
                                double tolerance, double near = 0.002);

#endif // CAMCHAINS_H
