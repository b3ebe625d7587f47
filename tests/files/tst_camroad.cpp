// The whole CAM road without a window: a DXF sheet is loaded, sorted, written through the
// shipped ISO generator, accepted by the interpreter, and read back into the tool path.
#include "cam/vgeneratorfile.h"
#include "core/vcamoptions.h"
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "files/vfilenc.h"
#include "files/vfonts.h"
#include "isogeneratortext.h"
#include "camroadsupport.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// A nesting sheet 20 to 25 m out: plates with round holes and a slot of lines and arcs,
// drawn in shuffled order with some elements run backwards, as a DXF from elsewhere is.
void drawSheet(VDrawing &g)
{
    const int cut = g.addLayer(QStringLiteral("cut"));
    std::mt19937 random(2026);
    QList<VElement *> made;
    for (int i = 0; i < 6; ++i) {
        const double x = 25034 + 150.0 * (i % 3);
        const double y = 25000 + 120.0 * (i / 3);
        g.addLine(x, y, x + 100, y, cut, false);
        g.addLine(x + 100, y, x + 100, y + 80, cut, false);
        g.addArc(x + 80, y + 80, 20, 0, 90, false, cut, false);
        g.addLine(x + 80, y + 100, x, y + 100, cut, false);
        g.addLine(x, y + 100, x, y, cut, false);
        g.addCircle(x + 30, y + 40, 8, 0, 0, false, cut, false);
        g.addLine(x + 60, y + 30, x + 70, y + 30, cut, false);
        g.addArc(x + 70, y + 40, 10, 270, 90, false, cut, false);
        g.addLine(x + 70, y + 50, x + 60, y + 50, cut, false);
        g.addArc(x + 60, y + 40, 10, 90, 270, false, cut, false);
    }
    std::shuffle(g.elements.begin(), g.elements.end(), random);
    for (VElement *e : std::as_const(g.elements)) {
        if (random() % 3 == 0)
            e->turn();
    }
}

TEST(CamRoad, SheetToProgramAndBack)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
    QTemporaryDir dir;

    VDrawing source;
    drawSheet(source);
    const QString sheet = dir.filePath(QStringLiteral("sheet.dxf"));
    ASSERT_TRUE(source.saveFile(sheet));

    VDrawing out;
    ASSERT_TRUE(out.loadFile(sheet));
    ASSERT_EQ(out.elements.size(), source.elements.size());
    setGeneratorParameters(out);
    out.camOptionsSet = true;
    out.camMode = VCamOptions::CamAutomatic;
    out.optimization = true;
    out.contourCenter = false;
    out.direction = VCamOptions::DirectionNone;
    const QString programPath = dir.filePath(QStringLiteral("sheet.nc"));
    VFileNc program(programPath, &out);
    ASSERT_TRUE(program.sort());
    ASSERT_TRUE(program.save());

    // Contours come out whole: each element starts where the one before ended, or a new
    // contour starts.
    const QList<const VElement *> sorted = cutElements(out);
    ASSERT_EQ(sorted.size(), source.elements.size());
    int contours = 0;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i == 0
            || !samePoint(sorted[i - 1]->x2, sorted[i - 1]->y2, sorted[i]->x1, sorted[i]->y1))
            ++contours;
    }
    EXPECT_EQ(contours, 6 * 3); // per plate: outline, hole, slot

    // The interpreter takes the program.
    if (!qEnvironmentVariableIsSet("VANTREL_NO_RS274")) {
        ASSERT_FALSE(rs274Program().isEmpty()) << "rs274 is missing: scripts/setup.sh installs it";
        QByteArray output, errors;
        EXPECT_TRUE(runRs274(programPath, output, errors)) << errors.constData();
        EXPECT_FALSE(canonicalMoves(output).isEmpty());
    }

    // Read back, the tool path is the sorted drawing, element for element, within the three
    // decimals of the program.
    VDrawing back;
    ASSERT_TRUE(back.loadFile(programPath));
    const QList<const VElement *> path = cutElements(back);
    ASSERT_EQ(path.size(), sorted.size());
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        SCOPED_TRACE(i);
        const VElement *a = sorted[i];
        const VElement *b = path[i];
        EXPECT_EQ(a->type, b->type);
        EXPECT_TRUE(samePoint(a->x1, a->y1, b->x1, b->y1, 0.003f));
        EXPECT_TRUE(samePoint(a->x2, a->y2, b->x2, b->y2, 0.003f));
        if (a->isCircular()) {
            EXPECT_TRUE(samePoint(a->cx, a->cy, b->cx, b->cy, 0.003f));
            EXPECT_EQ(a->hasAnyFlag(VElement::REVERSED), b->hasAnyFlag(VElement::REVERSED));
        }
    }
}

TEST(CamRoad, TestDrawingsAreCutExactlyOnceAtTheirLayersDepths)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    // The tolerance says which ends are one point; every element is cut whatever it is.
    const struct
    {
        const char *name;
        const char *tolerance;
        double bridge;
    } tolerances[] = {
        { "shipped tolerance", "0.001", 0.0 },
        { "tolerance 0.01", "0.01", 0.01 },
        { "tolerance 0.1", "0.1", 0.1 },
    };
    for (const auto &t : tolerances) {
        const QString generator = dir.filePath(QStringLiteral("tolerance.vmg"));
        QFile file(generator);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(isogenerator::withStandard(isogenerator::text(), "Tolerance", t.tolerance));
        file.close();
        QDirIterator files(testDataPath(QStringLiteral("dxf")), { QStringLiteral("*.dxf") },
                           QDir::Files);
        int drawings = 0;
        while (files.hasNext()) {
            const QString path = files.next();
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(t.name), path).toStdString());
            VDrawing g;
            ASSERT_TRUE(g.loadFile(path));
            if (expectedCuts(g).isEmpty())
                continue;
            ++drawings;
            const QStringList problems = camRoadProblems(
                g, dir.filePath(QFileInfo(path).completeBaseName() + QStringLiteral(".ngc")),
                generator, t.bridge);
            EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));
        }
        EXPECT_GE(drawings, 5);
    }
}

// A circle drawn as 360 lines, each shorter than the tolerance in x and y, near the origin and
// 25 m out, shuffled and partly run backwards: every line is cut once, none is lost.
TEST(CamRoad, LinesShorterThanTheToleranceAreCut)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        double x, y, radius;
        const char *tolerance;
    } cases[] = {
        { "radius 5 near the origin, tolerance 0.1", 10, 10, 5, "0.1" },
        { "radius 5 25 m out, tolerance 0.1", 25000, 20000, 5, "0.1" },
        { "radius 0.5 near the origin, tolerance 0.01", 10, 10, 0.5, "0.01" },
        { "radius 0.5 25 m out, tolerance 0.01", 25000, 20000, 0.5, "0.01" },
        { "radius 5 near the origin, tolerance 0.01", 10, 10, 5, "0.01" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString generator = dir.filePath(QStringLiteral("fine.vmg"));
        QFile file(generator);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(isogenerator::withStandard(isogenerator::text(), "Tolerance", c.tolerance));
        file.close();
        VDrawing g;
        const int cut = g.addLayer(QStringLiteral("cut"));
        constexpr int Sides = 360;
        for (int i = 0; i < Sides; ++i) {
            const double a = degToRad(360.0 * i / Sides);
            const double b = degToRad(360.0 * (i + 1) / Sides);
            g.addLine(c.x + c.radius * std::cos(a), c.y + c.radius * std::sin(a),
                      c.x + c.radius * std::cos(b), c.y + c.radius * std::sin(b), cut, false);
        }
        std::mt19937 random(36);
        std::shuffle(g.elements.begin(), g.elements.end(), random);
        for (VElement *e : std::as_const(g.elements)) {
            if (random() % 3 == 0)
                e->turn();
        }
        ASSERT_EQ(cutElements(g).size(), Sides);
        const QStringList problems
            = camRoadProblems(g, dir.filePath(QStringLiteral("fine.ngc")), generator,
                              QString::fromLatin1(c.tolerance).toDouble());
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));
    }
}

// A hexagonal hole with rounded corners, as a drawing program writes it: each corner's arc
// from its centre, radius and angles, each straight edge from one arc's end to the next arc's
// start, both computed in double. Arcs on one layer, edges on another. For a corner angle of
// 120 degrees the arc centre lies r / sin 60 inside the corner, and the arc turns through the
// 60 degrees between the normals of its two edges.
void addFilletedHexagon(VDrawing &g, double cx, double cy, double circumradius, double r,
                        int arcLayer, int edgeLayer)
{
    const double inset = circumradius - r / std::sin(degToRad(60));
    const auto arcPoint = [&](int corner, double degrees) {
        const double toCorner = degToRad(60.0 * corner);
        return VPointD { cx + inset * std::cos(toCorner) + r * std::cos(degToRad(degrees)),
                         cy + inset * std::sin(toCorner) + r * std::sin(degToRad(degrees)) };
    };
    for (int k = 0; k < 6; ++k) {
        const double toCorner = degToRad(60.0 * k);
        g.addArc(cx + inset * std::cos(toCorner), cy + inset * std::sin(toCorner), r,
                 60.0 * k - 30 + (k == 0 ? 360 : 0), 60.0 * k + 30, false, arcLayer, false);
        const VPointD from = arcPoint(k, 60.0 * k + 30);
        const VPointD to = arcPoint(k + 1, 60.0 * k + 30);
        g.addLine(from.x, from.y, to.x, to.y, edgeLayer, false);
    }
}

// A sheet 25 m out, where a float step is above the tolerance, whose plates have their
// outline half on a shallow and half on a deep layer, joined, a drilled point at the centre
// and one at the outline's corner, a hole, a slot and a hexagonal hole with rounded corners;
// shuffled, some elements run backwards.
void drawLayeredSheet(VDrawing &g)
{
    const int shallow = g.addLayer(QStringLiteral("shallow"));
    const int deep = g.addLayer(QStringLiteral("deep"));
    const int drill = g.addLayer(QStringLiteral("drill"));
    for (int i = 0; i < 6; ++i) {
        const double x = 25034 + 150.0 * (i % 3);
        const double y = 25000 + 120.0 * (i / 3);
        g.addLine(x, y, x + 100, y, shallow, false);
        g.addLine(x + 100, y, x + 100, y + 80, shallow, false);
        g.addArc(x + 80, y + 80, 20, 0, 90, false, deep, false);
        g.addLine(x + 80, y + 100, x, y + 100, deep, false);
        g.addLine(x, y + 100, x, y, i % 2 ? shallow : deep, false);
        g.addPoint(x + 50, y + 50, drill, false);
        g.addPoint(x, y, drill, false);
        g.addCircle(x + 30, y + 40, 8, 0, 0, false, deep, false);
        g.addLine(x + 60, y + 30, x + 70, y + 30, shallow, false);
        g.addArc(x + 70, y + 40, 10, 270, 90, false, deep, false);
        g.addLine(x + 70, y + 50, x + 60, y + 50, shallow, false);
        g.addArc(x + 60, y + 40, 10, 90, 270, false, deep, false);
        addFilletedHexagon(g, x + 25, y + 75, 12, 2, deep, shallow);
    }
    std::mt19937 random(7);
    std::shuffle(g.elements.begin(), g.elements.end(), random);
    for (VElement *e : std::as_const(g.elements)) {
        if (random() % 3 == 0)
            e->turn();
    }
}

TEST(CamRoad, PointsAndLayerChangesInsideContoursAreCutAtTheirOwnDepths)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    VDrawing g;
    drawLayeredSheet(g);
    const QStringList problems = camRoadProblems(g, dir.filePath(QStringLiteral("sheet.ngc")));
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));
}

// Drawings made of block references: every line a reference places is cut once, and nothing
// of the block definitions where they stand.
TEST(CamRoad, ReferencedBlocksAreCutOnceWhereTheyArePlaced)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
    VANTREL_SKIP_WITHOUT_RS274();
    const struct
    {
        QString path;
        int cuts;
    } cases[] = {
        { QStringLiteral("/usr/share/openscad/testdata/dxf/transform-insert.dxf"), 60 },
        { QStringLiteral("/usr/share/openscad/examples/Old/example013.dxf"), 20 },
        { testDataPath(QStringLiteral("dxf/block-nested.dxf")), 12 },
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        if (!QFileInfo::exists(c.path))
            continue;
        SCOPED_TRACE(qPrintable(c.path));
        VDrawing g;
        ASSERT_TRUE(g.loadFile(c.path));
        EXPECT_EQ(expectedCuts(g).size(), c.cuts);
        const QStringList problems = camRoadProblems(
            g, dir.filePath(QFileInfo(c.path).completeBaseName() + QStringLiteral(".ngc")));
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));
    }
}

// A plate of w x h with its corners rounded to r, its lower left corner at (x, y), drawn as
// the round command leaves it: each side from one arc's end to the next arc's start.
void addRoundedPlate(VDrawing &g, double x, double y, double w, double h, double r, int layer)
{
    g.addLine(x + r, y, x + w - r, y, layer, false);
    g.addArc(x + w - r, y + r, r, 270, 360, false, layer, false);
    g.addLine(x + w, y + r, x + w, y + h - r, layer, false);
    g.addArc(x + w - r, y + h - r, r, 0, 90, false, layer, false);
    g.addLine(x + w - r, y + h, x + r, y + h, layer, false);
    g.addArc(x + r, y + h - r, r, 90, 180, false, layer, false);
    g.addLine(x, y + h - r, x, y + r, layer, false);
    g.addArc(x + r, y + r, r, 180, 270, false, layer, false);
}

// Sorting "None" without the shortest way: three rounded plates, their sides drawn clockwise
// while the corner arcs run counter-clockwise (as a DXF stores arcs), each outline's pieces
// listed in drawing order. Each outline is cut whole with one plunge, the plates in the order
// of the drawing, each entered where its first side was drawn to start.
TEST(CamRoad, NoSortingCutsEachClosedOutlineWithOnePlunge)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    const struct
    {
        const char *name;
        double x, y;
        const char *tolerance;
    } cases[] = {
        { "near the origin, shipped tolerance", 10, 10, "0.001" },
        { "near the origin, tolerance 0.1", 10, 10, "0.1" },
        { "25 m out, shipped tolerance", 25000, 20000, "0.001" },
        { "25 m out, tolerance 0.01", 25000, 20000, "0.01" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString generator = dir.filePath(QStringLiteral("none.vmg"));
        QFile file(generator);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(isogenerator::withStandard(
            isogenerator::withStandard(isogenerator::text(), "Optimization", "0"), "Tolerance",
            c.tolerance));
        file.close();
        VDrawing g;
        const int plate = g.addLayer(QStringLiteral("plate"));
        // The plates listed from right to left, so that the drawing's order shows.
        const double xs[] = { c.x + 500, c.x, c.x + 250 };
        QList<VPointD> starts;
        for (double x : xs) {
            const double y = c.y;
            constexpr double w = 200, h = 100, r = 10;
            starts << VPointD { x + w - r, y };
            g.addLine(x + w - r, y, x + r, y, plate, false);
            g.addArc(x + r, y + r, r, 180, 270, false, plate, false);
            g.addLine(x, y + r, x, y + h - r, plate, false);
            g.addArc(x + r, y + h - r, r, 90, 180, false, plate, false);
            g.addLine(x + r, y + h, x + w - r, y + h, plate, false);
            g.addArc(x + w - r, y + h - r, r, 0, 90, false, plate, false);
            g.addLine(x + w, y + h - r, x + w, y + r, plate, false);
            g.addArc(x + w - r, y + r, r, 270, 360, false, plate, false);
        }
        QList<Rs274Move> moves;
        const QStringList problems = camRoadProblems(
            g, dir.filePath(QStringLiteral("none.ngc")), generator, 0.0, &moves);
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));
        const QList<Rs274Move> entries = entriesIntoWork(moves);
        ASSERT_EQ(entries.size(), starts.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            EXPECT_NEAR(entries[i].x, starts[i].x, 0.002) << "plate " << i;
            EXPECT_NEAR(entries[i].y, starts[i].y, 0.002) << "plate " << i;
        }
    }
}

// A nesting sheet 25 m out: twelve 200 x 100 plates rounded with R10, each with a round
// hole and a rounded slot, then scaled, turned, moved and turned back a little, as the edit
// commands do it to every element. Outlines on layer "plate", holes on layer "hole".
void drawTransformedPlates(VDrawing &g)
{
    const int plate = g.addLayer(QStringLiteral("plate"));
    const int hole = g.addLayer(QStringLiteral("hole"));
    for (int i = 0; i < 12; ++i) {
        const double x = 25000 + 230.0 * (i % 4);
        const double y = 25000 + 130.0 * (i / 4);
        addRoundedPlate(g, x, y, 200, 100, 10, plate);
        g.addCircle(x + 50, y + 50, 20, 0, 0, false, hole, false);
        addRoundedPlate(g, x + 110, y + 35, 60, 30, 5, hole);
    }
    for (VElement *e : std::as_const(g.elements)) {
        e->scale(1.37f, 25000.0f, 25000.0f);
        e->rotate(33, 25400.0f, 25200.0f);
        e->move(-123.456, 78.9);
        e->rotate(-12.5, 25300.0f, 25100.0f);
    }
}

TEST(CamRoad, TransformedRoundedPlatesComeBackClosed)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    VDrawing source;
    drawTransformedPlates(source);
    const QString sheet = dir.filePath(QStringLiteral("plates.dxf"));
    ASSERT_TRUE(source.saveFile(sheet));
    VDrawing g;
    ASSERT_TRUE(g.loadFile(sheet));
    ASSERT_EQ(g.elements.size(), source.elements.size());

    // Sorted by contour, the inner contours first.
    const QString generator = dir.filePath(QStringLiteral("bycontour.vmg"));
    QFile file(generator);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(isogenerator::withStandard(isogenerator::text(), "Sorting", "c"));
    file.close();
    const QStringList problems
        = camRoadProblems(g, dir.filePath(QStringLiteral("plates.ngc")), generator);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));

    // As sorted: every contour closed, one per plate, round hole and slot, and each plate
    // cut after the holes it holds (the holes lie inside its box).
    const QList<const VElement *> sorted = cutElements(g);
    QList<QList<const VElement *>> contours;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i == 0 || sorted[i]->type == VElement::CIRCLE || sorted[i - 1]->type == VElement::CIRCLE
            || !samePoint(sorted[i - 1]->x2, sorted[i - 1]->y2, sorted[i]->x1, sorted[i]->y1))
            contours.emplaceBack();
        contours.last().append(sorted[i]);
    }
    ASSERT_EQ(contours.size(), 12 * 3);
    const int plateLayer = g.getLayerNumber(QStringLiteral("plate"));
    QList<qsizetype> holesLeft;
    int platesSeen = 0;
    for (const QList<const VElement *> &contour : std::as_const(contours)) {
        const VElement *first = contour.first();
        const VElement *last = contour.last();
        EXPECT_TRUE(first->type == VElement::CIRCLE
                    || (contour.size() == 8 && samePoint(last->x2, last->y2, first->x1, first->y1)))
            << "open contour of " << contour.size() << " at " << first->x1 << ", " << first->y1;
        if (first->layer != plateLayer)
            continue;
        ++platesSeen;
        // Two holes inside this plate's box were cut before it.
        float left, bottom, right, top;
        first->getBorders(&left, &bottom, &right, &top);
        for (const VElement *e : contour) {
            float l, b, r, t;
            e->getBorders(&l, &b, &r, &t);
            left = std::min(left, l);
            bottom = std::min(bottom, b);
            right = std::max(right, r);
            top = std::max(top, t);
        }
        int holesBefore = 0;
        for (const QList<const VElement *> &other : std::as_const(contours)) {
            if (other.first() == first)
                break;
            const VElement *h = other.first();
            if (h->layer != plateLayer && h->left > left && h->right < right && h->bottom > bottom
                && h->top < top)
                ++holesBefore;
        }
        EXPECT_EQ(holesBefore, 2) << "plate at " << first->x1 << ", " << first->y1;
    }
    EXPECT_EQ(platesSeen, 12);
}


// The plate of the direction test, its lower left corner at (x, y): 120 x 80 with its corners
// rounded to R8 on layer "outline", and four holes of R4 and a rounded slot on layer
// "holes", every contour drawn counter-clockwise.
void drawCcwPlate(VDrawing &g, double x, double y)
{
    const int outline = g.addLayer(QStringLiteral("outline"));
    const int holes = g.addLayer(QStringLiteral("holes"));
    addRoundedPlate(g, x, y, 120, 80, 8, outline);
    for (const auto &[hx, hy] : { std::pair { 15, 15 }, { 105, 15 }, { 105, 65 }, { 15, 65 } })
        g.addCircle(x + hx, y + hy, 4, 0, 0, false, holes, false);
    g.addLine(x + 45, y + 35, x + 75, y + 35, holes, false);
    g.addArc(x + 75, y + 40, 5, 270, 90, false, holes, false);
    g.addLine(x + 75, y + 45, x + 45, y + 45, holes, false);
    g.addArc(x + 45, y + 40, 5, 90, 270, false, holes, false);
}

// Direction "None" keeps the sense each contour was drawn in, whatever the sorting and with
// the shortest way on or off: no straight cut runs against its drawn line and no arc turns
// clockwise, so the outline is milled the way the user drew it.
TEST(CamRoad, DirectionNoneCutsEveryContourAsDrawn)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
    VANTREL_SKIP_WITHOUT_RS274();
    QTemporaryDir dir;
    struct Segment
    {
        double x1, y1, x2, y2;
    };
    const struct
    {
        const char *name;
        double x, y;
    } places[] = { { "near the origin", 10, 10 }, { "25 m out", 25000, 20000 } };
    const char sortings[] = { VCamOptions::SortNone, VCamOptions::SortAlpha, VCamOptions::SortLayer,
                              VCamOptions::SortContour };
    for (const auto &place : places) {
        for (const char sorting : sortings) {
            for (const bool shortestWay : { false, true }) {
                SCOPED_TRACE(std::string(place.name) + ", sorting " + sorting
                             + (shortestWay ? ", shortest way" : ", no shortest way"));
                VDrawing g;
                drawCcwPlate(g, place.x, place.y);
                QList<Segment> drawn;
                for (const VElement *e : std::as_const(g.elements)) {
                    if (e->type == VElement::LINE)
                        drawn << Segment { e->x1, e->y1, e->x2, e->y2 };
                }
                g.camOptionsSet = true;
                g.sorting = sorting;
                g.optimization = shortestWay;
                g.direction = VCamOptions::DirectionNone;
                QList<Rs274Move> moves;
                const QStringList problems = camRoadProblems(
                    g, dir.filePath(QStringLiteral("plate.ngc")), QString(), 0.0, &moves);
                EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));
                int lines = 0;
                int arcs = 0;
                for (qsizetype i = 1; i < moves.size(); ++i) {
                    const Rs274Move &m = moves[i];
                    const Rs274Move &from = moves[i - 1];
                    if (m.kind == Rs274Move::Arc) {
                        ++arcs;
                        EXPECT_GT(m.turn, 0) << "arc to " << m.x << ", " << m.y << " clockwise";
                        continue;
                    }
                    if (m.kind != Rs274Move::Feed || std::hypot(m.x - from.x, m.y - from.y) < 0.01)
                        continue;
                    for (const Segment &d : std::as_const(drawn)) {
                        const bool along = std::hypot(from.x - d.x1, from.y - d.y1) < 0.002
                            && std::hypot(m.x - d.x2, m.y - d.y2) < 0.002;
                        const bool against = std::hypot(from.x - d.x2, from.y - d.y2) < 0.002
                            && std::hypot(m.x - d.x1, m.y - d.y1) < 0.002;
                        lines += along ? 1 : 0;
                        EXPECT_FALSE(against)
                            << "line from " << d.x1 << ", " << d.y1 << " cut against its sense";
                    }
                }
                EXPECT_EQ(lines, 6);
                EXPECT_EQ(arcs, 4 + 4 + 2);
            }
        }
    }
}

} // namespace
