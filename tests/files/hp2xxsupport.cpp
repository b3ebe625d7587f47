/*
 * Compares the LINE elements a reader makes of an HP-GL plot with the segments hp2xx draws of the
 * same plot. hp2xxSegments runs hp2xx with HP-GL output and turns its pen-down moves into
 * segments, and ourLines takes the drawing's live lines. agreement scales each set to its own
 * extent, drops short segments, and counts matches in both directions with matched and
 * sameSegment. plainPlot first unpacks a gzipped plot into a file that hp2xx can read.
 */
#include "hp2xxsupport.h"

#include "core/vdrawing.h"
#include "core/velement.h"
#include "drawingdescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>

namespace Hp2xxSupport {

// The plain text of a test plot, unpacked into the folder when it is compressed.
QString plainPlot(const QString &path, const QDir &into)
{
    // The unpacked file is named by completeBaseName, so "a.plt.gz" becomes "a.plt"; a gzip that
    // does not finish within 30 s, a non-zero exit or a failed write each give an empty string.
    if (!path.endsWith(QLatin1String(".gz")))
        return path;
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), { QStringLiteral("-dc"), path });
    if (!gzip.waitForFinished(30000) || gzip.exitCode() != 0)
        return QString();
    const QString out = into.filePath(QFileInfo(path).completeBaseName());
    QFile f(out);
    if (!f.open(QIODevice::WriteOnly) || f.write(gzip.readAllStandardOutput()) < 0)
        return QString();
    return out;
}

// Scales both axes into 0..1 by the extent of the segments; with flipY the y axis runs down.
void normalise(std::vector<Segment> &segments, bool flipY)
{
    // The extremes start at ±1e300, so the first segment sets them; an empty list leaves nothing
    // to scale.
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const Segment &s : segments) {
        left = std::min({ left, s.x1, s.x2 });
        right = std::max({ right, s.x1, s.x2 });
        bottom = std::min({ bottom, s.y1, s.y2 });
        top = std::max({ top, s.y1, s.y2 });
    }
    // The 1e-9 floor keeps a flat axis from dividing by zero: with only horizontal lines the
    // height is 0, and every y maps to 0.
    const double w = std::max(right - left, 1e-9);
    const double h = std::max(top - bottom, 1e-9);
    for (Segment &s : segments) {
        s.x1 = (s.x1 - left) / w;
        s.x2 = (s.x2 - left) / w;
        // With flipY the top maps to 0 and the bottom to 1: with top 10 and bottom 0, y 2 becomes
        // 0.8.
        s.y1 = flipY ? (top - s.y1) / h : (s.y1 - bottom) / h;
        s.y2 = flipY ? (top - s.y2) / h : (s.y2 - bottom) / h;
    }
}

bool sameSegment(const Segment &a, const Segment &b, double tolerance)
{
    auto near = [tolerance](double x1, double y1, double x2, double y2) {
        return std::fabs(x1 - x2) <= tolerance && std::fabs(y1 - y2) <= tolerance;
    };
    // Either orientation matches, and each end must lie within the tolerance on both axes, which
    // is a square test, not a circle.
    return (near(a.x1, a.y1, b.x1, b.y1) && near(a.x2, a.y2, b.x2, b.y2))
        || (near(a.x1, a.y1, b.x2, b.y2) && near(a.x2, a.y2, b.x1, b.y1));
}

void dropShort(std::vector<Segment> &segments, double length)
{
    segments.erase(std::remove_if(segments.begin(), segments.end(),
                                  [length](const Segment &s) {
                                      // Segments exactly as long as the limit are dropped too,
                                      // along with zero-length dots.
                                      return std::hypot(s.x2 - s.x1, s.y2 - s.y1) <= length;
                                  }),
                   segments.end());
}

// Counts the segments of one list that have a partner in the other.
int matched(const std::vector<Segment> &of, const std::vector<Segment> &in, double tolerance)
{
    int count = 0;
    for (const Segment &s : of) {
        // Each segment of one list is counted once, but several can share a single partner, so
        // counts are not a one-to-one pairing.
        if (std::any_of(in.begin(), in.end(),
                        [&](const Segment &t) { return sameSegment(s, t, tolerance); }))
            ++count;
    }
    return count;
}

// The segments hp2xx draws of a plot, from its HP-GL output (absolute PU and PD moves).
std::vector<Segment> hp2xxSegments(const QString &hp2xx, const QString &path)
{
    QProcess process;
    process.start(hp2xx,
                  { QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("hpgl"),
                    QStringLiteral("-f"), QStringLiteral("-"), path });
    std::vector<Segment> result;
    // A timeout returns no segments, and so does an hp2xx that never starts.
    if (!process.waitForFinished(60000))
        return result;
    double x = 0, y = 0;
    // The first two letters are cut off each command, and only PU or PD with exactly one
    // coordinate pair are kept; pen-up moves only move the pen, which starts at 0,0.
    for (const QByteArray &command : process.readAllStandardOutput().split(';')) {
        const QList<QByteArray> values = command.mid(2).split(',');
        if (values.size() != 2 || !(command.startsWith("PU") || command.startsWith("PD")))
            continue;
        const double nx = values[0].toDouble();
        const double ny = values[1].toDouble();
        // Pen-down moves of zero length draw nothing.
        if (command.startsWith("PD") && (nx != x || ny != y))
            result.push_back({ x, y, nx, ny });
        x = nx;
        y = ny;
    }
    return result;
}

std::vector<Segment> ourLines(const VDrawing &g)
{
    std::vector<Segment> result;
    for (const VElement *e : DrawingDescription::live(g)) {
        if (e->type == VElement::LINE)
            result.push_back({ e->x1, e->y1, e->x2, e->y2 });
    }
    return result;
}

Agreement agreement(std::vector<Segment> ours, std::vector<Segment> theirs)
{
    // Each set is scaled by its own extent, so a uniform scale or offset between the two plots
    // does not matter; the 0.002 tolerance is in those scaled units, both for short segments and
    // for matching.
    normalise(theirs, false);
    normalise(ours, false);
    const double tolerance = 0.002;
    dropShort(ours, tolerance);
    dropShort(theirs, tolerance);
    // In order: our count, their count, ours with a partner in theirs, and theirs with a partner
    // in ours.
    return { int(ours.size()), int(theirs.size()), matched(ours, theirs, tolerance),
             matched(theirs, ours, tolerance) };
}

} // namespace Hp2xxSupport
