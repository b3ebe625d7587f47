#ifndef EDITSUPPORT_H
#define EDITSUPPORT_H

#include <QImage>
#include <QString>
#include <QStringList>

class VElement;
class VGraphic;

// What the edit tests share: the preview list a command fills before a transform, a
// description of the whole element list (deleted elements and undo steps included), and
// the drawings and edits of the golden files.
namespace EditSupport {

// What the command does before a transform: the preview list holds copies of the VISIBLE
// and TAGGED elements (every VISIBLE one with all) moved by minus the reference point.
void fillPreview(VGraphic &g, float refX, float refY, bool all = false);

// One line per element of the list, in list order: "<index> <TYPE> <layer name> <numbers>"
// then the marks that apply: "R" reversed, "tagged", "start", "end" (tagged end points),
// "hidden", "deleted", "new:<step>", "gone:<step>".
QString describeElement(const VGraphic &g, const VElement *e, int index);
QStringList describeAll(const VGraphic &g);
// The VISIBLE elements only, without index and steps: what the user sees.
QStringList describeShown(const VGraphic &g);

// Adds one element from a golden line ("LINE x1 y1 x2 y2 [layer]", "ARC cx cy r a1 a2 [R]
// [layer]", "CIRCLE cx cy r [layer]", "POINT x y [layer]", "TEXT x y height text [layer]");
// false when the line is not understood.
bool addFromLine(VGraphic &g, const QString &line);
// Runs one edit of a golden script (see tests/data/edit/README); false when not understood.
bool runEdit(VGraphic &g, const QString &line);

// Pixels of the canvas that are not white.
int countNotWhite(const QImage &image);

} // namespace EditSupport

#endif // EDITSUPPORT_H
