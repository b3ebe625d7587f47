#ifndef HP2XXSUPPORT_H
#define HP2XXSUPPORT_H

#include <QString>

#include <vector>

class QDir;
class VDrawing;

// Plots compared with what hp2xx draws of them: the lines of both, scaled to their extent.
namespace Hp2xxSupport {

struct Segment
{
    double x1, y1, x2, y2;
};

// The plain text of a test plot, unpacked into the folder when it is compressed; empty when
// it cannot be.
QString plainPlot(const QString &path, const QDir &into);
// Scales both axes into 0..1 by the extent of the segments; with flipY the y axis runs down.
void normalise(std::vector<Segment> &segments, bool flipY);
bool sameSegment(const Segment &a, const Segment &b, double tolerance);
void dropShort(std::vector<Segment> &segments, double length);
// Counts the segments of one list that have a partner in the other.
int matched(const std::vector<Segment> &of, const std::vector<Segment> &in, double tolerance);
// The segments hp2xx draws of a plot, from its HP-GL output (absolute PU and PD moves).
std::vector<Segment> hp2xxSegments(const QString &hp2xx, const QString &path);
// The LINE elements of the drawing.
std::vector<Segment> ourLines(const VDrawing &g);

// How many of our lines hp2xx draws too, and how many of its lines we draw, after both are
// scaled to their extent (hp2xx scales to its page); short dots left out.
struct Agreement
{
    int ours, theirs, oursMatched, theirsMatched;
};

Agreement agreement(std::vector<Segment> ours, std::vector<Segment> theirs);

} // namespace Hp2xxSupport

#endif // HP2XXSUPPORT_H
