// Direction "None" through the CAM road: a closed outline is cut in the sense its lines were
// drawn in, whatever sense its fillet arcs carry; where no line decides, counter-clockwise.
// Either way the program is the same before and after a save.
#include "camroadsupport.h"
#include "drawingdescription.h"
#include "testsupport.h"

#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vmath.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

// The sortings under which a contour keeps the sense it was drawn in.
const struct Sorting
{
    const char *name;
    char sorting;
    bool shortestWay;
} sortings[] = {
    { "no sorting, shortest way", VCamOptions::SortNone, true },
    { "no sorting", VCamOptions::SortNone, false },
    { "by name, shortest way", VCamOptions::SortAlpha, true },
    { "by layer, shortest way", VCamOptions::SortLayer, true },
    { "by contour", VCamOptions::SortContour, false },
    { "by contour, shortest way", VCamOptions::SortContour, true },
};

const struct Place
{
    const char *name;
    double x, y;
} places[] = { { "near the origin", 0, 0 }, { "25 m out", 25000, 20000 } };

// The programs of the drawing before and after the program's own DXF save and reopen, with
// Direction "None" and the sorting o.
struct AroundASave
{
    QList<Rs274Move> before;
    QList<Rs274Move> after;
};
AroundASave programsAroundASave(VDrawing &g, const Sorting &o, const QTemporaryDir &dir)
{
    AroundASave programs;
    setOptions(g, o.sorting, o.shortestWay);
    programs.before = programOf(g, dir.filePath(QStringLiteral("before.ngc")));
    const QString sheet = dir.filePath(QStringLiteral("saved.dxf"));
    EXPECT_TRUE(g.saveFile(sheet));
    VDrawing reopened;
    EXPECT_TRUE(reopened.loadFile(sheet));
    setOptions(reopened, o.sorting, o.shortestWay);
    programs.after = programOf(reopened, dir.filePath(QStringLiteral("after.ngc")));
    return programs;
}

// The same program after the save, within a float step at 25 m (0.002) and the written step.
void expectSameMoves(const AroundASave &programs)
{
    constexpr double SaveStep = 0.0031;
    ASSERT_EQ(programs.after.size(), programs.before.size());
    for (qsizetype i = 0; i < programs.before.size(); ++i) {
        SCOPED_TRACE(i);
        const Rs274Move &a = programs.after[i];
        const Rs274Move &b = programs.before[i];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_NEAR(a.x, b.x, SaveStep);
        EXPECT_NEAR(a.y, b.y, SaveStep);
        EXPECT_NEAR(a.z, b.z, SaveStep);
        EXPECT_EQ(a.turn, b.turn);
    }
}

// Every arc of the program turns the way sense says (positive counter-clockwise); how many.
int arcsTurning(const QList<Rs274Move> &moves, int sense)
{
    int arcs = 0;
    for (const Rs274Move &m : moves) {
        if (m.kind != Rs274Move::Arc)
            continue;
        ++arcs;
        EXPECT_GT(m.turn * sense, 0) << "arc to " << m.x << ", " << m.y << " turns " << m.turn;
    }
    return arcs;
}

TEST(CamRoadSense, DirectionNoneCutsARoundedOutlineAsItsLinesBeforeAndAfterASave)
{
    setUpCamRoad();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    for (const Place &place : places) {
        for (const Sorting &o : sortings) {
          for (const bool nextFirst : { false, true }) {
            SCOPED_TRACE(std::string(place.name) + ", " + o.name
                         + (nextFirst ? ", the next line picked first" : ", in drawing order"));
            VGraphic g;
            drawRoundedRectangle(g, place.x, place.y, 300, 200, 30, nextFirst);
            const AroundASave programs = programsAroundASave(g, o, dir);

            // One plunge, every fillet counter-clockwise as the lines run.
            EXPECT_EQ(entriesIntoWork(programs.before).size(), 1);
            EXPECT_EQ(arcsTurning(programs.before, +1), 4);
            expectSameMoves(programs);
          }
        }
    }
}

// A drawing read from DXF entities (group code and value lines) written at (x, y): each
// "{x}" and "{y}" in the entities stands for that coordinate plus the number after it.
void readEntities(VDrawing &g, const char *entities, double x, double y, const QString &path)
{
    QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
    const QList<QByteArray> lines = QByteArray(entities).split('\n');
    for (const QByteArray &line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("{x}") || trimmed.startsWith("{y}")) {
            const double base = trimmed.startsWith("{x}") ? x : y;
            text += QByteArray::number(base + trimmed.mid(3).toDouble(), 'f', 6) + '\n';
        } else if (!trimmed.isEmpty()) {
            text += trimmed + '\n';
        }
    }
    text += "  0\nENDSEC\n  0\nEOF\n";
    ASSERT_TRUE(g.loadFile(DrawingDescription::writeFile(path, text)));
}

// Four quarter arcs of radius 100 round (x + 100, y), going round clockwise or
// counter-clockwise, each drawn the way round it goes.
void drawQuarterArcs(VDrawing &g, double x, double y, bool clockwise)
{
    const int layer = g.addLayer(QStringLiteral("arcs"));
    for (int k = 0; k < 4; ++k) {
        const double a = clockwise ? 360.0 - 90.0 * k : 90.0 * k;
        const double b = clockwise ? a - 90.0 : a + 90.0;
        g.addArc(x + 100, y, 100, std::fmod(a, 360.0), std::fmod(b, 360.0), clockwise, layer,
                 false);
    }
}

TEST(CamRoadSense, DirectionNoneCutsArcsWithoutADecidingLineTheSameBeforeAndAfterASave)
{
    setUpCamRoad();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    const QString read = dir.filePath(QStringLiteral("drawn.dxf"));
    // Half circles over a chord of 200 from (x, y), clockwise (bulge -1).
    static const char halfCircles[] = R"(0
        LWPOLYLINE
        8
        arcs
        70
        1
        10
        {x}0
        20
        {y}0
        42
        -1
        10
        {x}200
        20
        {y}0
        42
        -1)";
    // The same with a line of 0.01 after the upper half, drawn as the polyline runs.
    static const char halfCirclesAndALine[] = R"(0
        LWPOLYLINE
        8
        arcs
        70
        1
        10
        {x}0
        20
        {y}0
        42
        -1
        10
        {x}200
        20
        {y}0
        10
        {x}200.01
        20
        {y}0
        42
        -1)";
    // Clockwise half circles as arcs of their own and a line of 0.01 between them, drawn the
    // other way round.
    static const char halfCirclesAndALineAgainst[] = R"(0
        ARC
        8
        arcs
        10
        {x}100
        20
        {y}0
        40
        100
        50
        0
        51
        180
        0
        LINE
        8
        arcs
        10
        {x}200
        20
        {y}0
        11
        {x}200.01
        21
        {y}0
        0
        ARC
        8
        arcs
        10
        {x}100.005
        20
        {y}0
        40
        100.005
        50
        180
        51
        360)";
    const struct
    {
        const char *name;
        std::function<void(VDrawing &, double x, double y)> draw;
        int sense; // of every arc cut: +1 counter-clockwise, -1 clockwise
    } outlines[] = {
        { "two clockwise half circles as a closed polyline",
          [&](VDrawing &g, double x, double y) { readEntities(g, halfCircles, x, y, read); },
          +1 },
        { "four clockwise quarter arcs",
          [](VDrawing &g, double x, double y) { drawQuarterArcs(g, x, y, true); }, +1 },
        { "four counter-clockwise quarter arcs",
          [](VDrawing &g, double x, double y) { drawQuarterArcs(g, x, y, false); }, +1 },
        { "a clockwise circle, as an NC program's G2 reads",
          [](VDrawing &g, double x, double y) {
              g.addCircle(x + 100, y, 100, 0, 0, true, g.addLayer(QStringLiteral("arcs")),
                          false);
          },
          +1 },
        { "clockwise half circles and a tiny line along them, one polyline",
          [&](VDrawing &g, double x, double y) {
              readEntities(g, halfCirclesAndALine, x, y, read);
          },
          -1 },
        { "counter-clockwise half circles and a tiny line drawn against them",
          [&](VDrawing &g, double x, double y) {
              readEntities(g, halfCirclesAndALineAgainst, x, y, read);
          },
          -1 },
        { "an open clockwise arc",
          [](VDrawing &g, double x, double y) {
              g.addArc(x + 100, y, 100, 180, 0, true, g.addLayer(QStringLiteral("arcs")), false);
          },
          +1 },
        { "an open clockwise arc, then a line drawn on from its end",
          [](VDrawing &g, double x, double y) {
              const int layer = g.addLayer(QStringLiteral("arcs"));
              g.addArc(x + 100, y, 100, 180, 0, true, layer, false);
              g.addLine(x + 200, y, x + 200, y - 50, layer, false);
          },
          -1 },
    };
    for (const auto &outline : outlines) {
        for (const Place &place : places) {
            for (const Sorting &o : sortings) {
                SCOPED_TRACE(std::string(outline.name) + ", " + place.name + ", " + o.name);
                VDrawing g;
                outline.draw(g, place.x, place.y);
                const AroundASave programs = programsAroundASave(g, o, dir);
                EXPECT_EQ(entriesIntoWork(programs.before).size(), 1);
                EXPECT_GT(arcsTurning(programs.before, outline.sense), 0);
                expectSameMoves(programs);
            }
        }
    }
}

} // namespace
