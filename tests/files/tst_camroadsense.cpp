// Direction "None" through the CAM road: a closed outline is cut in the sense its lines were
// drawn in, whatever sense its fillet arcs carry, and so the same before and after a save.
#include "camroadsupport.h"
#include "testsupport.h"

#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vmath.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The visible line of the drawing on which the point lies (within 0.01), null without one.
VElement *visibleLineThrough(VGraphic &g, double px, double py)
{
    for (VElement *e : std::as_const(g.elements)) {
        if (e->type != VElement::LINE || !e->hasFlags(VElement::VISIBLE))
            continue;
        const double dx = double(e->x2) - e->x1, dy = double(e->y2) - e->y1;
        const double length = std::hypot(dx, dy);
        const double along = ((px - e->x1) * dx + (py - e->y1) * dy) / length;
        const double off = std::fabs((px - e->x1) * dy - (py - e->y1) * dx) / length;
        if (off < 0.01 && along > 0 && along < length)
            return e;
    }
    return nullptr;
}

// The Round command on the corner (cx, cy) of two lines, trimmed, as the user does it: a
// click on the first line at (ax, ay), one on the second at (bx, by), and the fillet centre
// nearest to the mouse at (mx, my) inside the corner.
void roundCorner(VGraphic &g, double ax, double ay, double bx, double by, double cx, double cy,
                 double mx, double my, float radius)
{
    VElement *first = visibleLineThrough(g, ax, ay);
    VElement *second = visibleLineThrough(g, bx, by);
    ASSERT_TRUE(first && second);
    const bool side1 = first->getSideOfPoint(float(ax), float(ay), float(cx), float(cy));
    const bool side2 = second->getSideOfPoint(float(bx), float(by), float(cx), float(cy));
    bool valid[VElement::MaxParallelIntersections];
    float x[VElement::MaxParallelIntersections], y[VElement::MaxParallelIntersections];
    first->getParallelIntersections(second, valid, x, y, radius);
    int best = -1;
    for (int k = 0; k < VElement::MaxParallelIntersections; ++k) {
        if (valid[k]
            && (best < 0
                || std::hypot(x[k] - mx, y[k] - my) < std::hypot(x[best] - mx, y[best] - my)))
            best = k;
    }
    ASSERT_GE(best, 0);
    ASSERT_TRUE(g.editRound(first, second, radius, true, side1, side2, x[best], y[best], 0, 0,
                            false));
}

// A w x h rectangle at (x, y) drawn counter-clockwise as four lines, each corner then rounded
// to r, going round from the first line: at each corner the line that ends there picked
// first, or (nextFirst) the line that begins there. The fillet runs from the first pick to the
// second, so the second order gives clockwise arcs.
void drawRoundedRectangle(VGraphic &g, double x, double y, double w, double h, float r,
                          bool nextFirst)
{
    const int layer = g.addLayer(QStringLiteral("outline"));
    const double cornerX[] = { x + w, x + w, x, x };
    const double cornerY[] = { y, y + h, y + h, y };
    g.addLine(x, y, x + w, y, layer, false);
    g.addLine(x + w, y, x + w, y + h, layer, false);
    g.addLine(x + w, y + h, x, y + h, layer, false);
    g.addLine(x, y + h, x, y, layer, false);
    for (int k = 0; k < 4; ++k) {
        // The corner ends side k and begins side k + 1; each side is clicked at its middle.
        const double px = cornerX[(k + 3) % 4], py = cornerY[(k + 3) % 4];
        const double cx = cornerX[k], cy = cornerY[k];
        const double nx = cornerX[(k + 1) % 4], ny = cornerY[(k + 1) % 4];
        const double mx = (px + nx) / 2, my = (py + ny) / 2;
        const double ex = (px + cx) / 2, ey = (py + cy) / 2; // the line that ends here
        const double bx = (cx + nx) / 2, by = (cy + ny) / 2; // the line that begins here
        const double insideX = cx + (mx - cx) * 0.1, insideY = cy + (my - cy) * 0.1;
        if (nextFirst)
            roundCorner(g, bx, by, ex, ey, cx, cy, insideX, insideY, r);
        else
            roundCorner(g, ex, ey, bx, by, cx, cy, insideX, insideY, r);
    }
}

void setOptions(VDrawing &g, char sorting, bool shortestWay)
{
    g.camOptionsSet = true;
    g.sorting = sorting;
    g.optimization = shortestWay;
    g.contourCenter = false;
    g.direction = VCamOptions::DirectionNone;
}

// The program of a CAM run on a copy of the drawing, as the program makes its output drawing.
QList<Rs274Move> programOf(VDrawing &drawing, const QString &path)
{
    VDrawing output;
    EXPECT_TRUE(output.copyFrom(&drawing));
    QList<Rs274Move> moves;
    const QStringList problems = camRoadProblems(output, path, QString(), 0.0, &moves);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));
    return moves;
}

TEST(CamRoadSense, DirectionNoneCutsARoundedOutlineAsItsLinesBeforeAndAfterASave)
{
    setUpCamRoad();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        double x, y;
    } places[] = { { "near the origin", 0, 0 }, { "25 m out", 25000, 20000 } };
    const struct
    {
        const char *name;
        char sorting;
        bool shortestWay;
    } options[] = {
        { "no sorting, shortest way", VCamOptions::SortNone, true },
        { "no sorting", VCamOptions::SortNone, false },
        { "by name, shortest way", VCamOptions::SortAlpha, true },
        { "by layer, shortest way", VCamOptions::SortLayer, true },
        { "by contour", VCamOptions::SortContour, false },
        { "by contour, shortest way", VCamOptions::SortContour, true },
    };
    for (const auto &place : places) {
        for (const auto &o : options) {
          for (const bool nextFirst : { false, true }) {
            SCOPED_TRACE(std::string(place.name) + ", " + o.name
                         + (nextFirst ? ", the next line picked first" : ", in drawing order"));
            VGraphic g;
            drawRoundedRectangle(g, place.x, place.y, 300, 200, 30, nextFirst);
            setOptions(g, o.sorting, o.shortestWay);
            const QList<Rs274Move> before = programOf(g, dir.filePath(QStringLiteral("before.ngc")));

            const QString sheet = dir.filePath(QStringLiteral("rounded.dxf"));
            ASSERT_TRUE(g.saveFile(sheet));
            VDrawing reopened;
            ASSERT_TRUE(reopened.loadFile(sheet));
            setOptions(reopened, o.sorting, o.shortestWay);
            const QList<Rs274Move> after
                = programOf(reopened, dir.filePath(QStringLiteral("after.ngc")));

            // One plunge, every fillet counter-clockwise as the lines run.
            EXPECT_EQ(entriesIntoWork(before).size(), 1);
            int arcs = 0;
            for (const Rs274Move &m : before) {
                if (m.kind != Rs274Move::Arc)
                    continue;
                ++arcs;
                EXPECT_GT(m.turn, 0) << "arc to " << m.x << ", " << m.y << " clockwise";
            }
            EXPECT_EQ(arcs, 4);
            // The same program after the save, within the written step.
            ASSERT_EQ(after.size(), before.size());
            for (qsizetype i = 0; i < before.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(after[i].kind, before[i].kind);
                EXPECT_NEAR(after[i].x, before[i].x, 0.0015);
                EXPECT_NEAR(after[i].y, before[i].y, 0.0015);
                EXPECT_NEAR(after[i].z, before[i].z, 0.0015);
                EXPECT_EQ(after[i].turn, before[i].turn);
            }
          }
        }
    }
}

} // namespace
