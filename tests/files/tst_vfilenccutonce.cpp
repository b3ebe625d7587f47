// Every element of a drawing is cut once, at its own layer's depth, feed and safe height,
// through a table of generator variants (parameters per layer, tolerances from 0, optimization,
// sortings, the contour centre, arc pieces, inches), near the origin and 25 m out; no arc is
// written from a point to itself, nothing plunges where nothing is cut; and the writer says
// what it could not cut.
#include "cam/vgeneratorfile.h"
#include "core/vcamoptions.h"
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "files/vfilenc.h"
#include "isogeneratortext.h"
#include "ncvariants.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

using isogenerator::withLine;
using isogenerator::withOrder;
using isogenerator::withStandard;
using ncvariants::Inch;
using ncvariants::inInches;

// The generator with the parameter of the letter moved from the drawing's parameters to the
// layers' (same description and values).
QByteArray perLayer(const QByteArray &generator, char letter)
{
    const QByteArray start = QByteArray("Parameter free $") + letter;
    QByteArray result;
    QByteArray moved;
    for (const QByteArray &line : generator.split('\n')) {
        if (line.startsWith(start))
            moved = "Layer" + line;
        else
            result += line + '\n';
    }
    return withLine(result, "[LayerParameter]", moved);
}

struct Variant
{
    QString name;
    QByteArray text;
    double tolerance;
    // The safe height is a layer's parameter: a rapid after a cut must run at that layer's.
    bool heightPerLayer;
    // Millimetres in the program's unit.
    double unit = 1.0;
    CutCheck check;
};

// The variants: parameters, tolerance, optimization and sorting, each with each.
QList<Variant> variants()
{
    const QByteArray iso = isogenerator::text();
    const QByteArray layered = perLayer(perLayer(iso, 's'), 'f');
    const QByteArray inches = inInches(layered);
    // The orders' variants at the tolerance where gaps are bridged; the parameters at each.
    const struct
    {
        const char *name;
        QByteArray text;
        bool heightPerLayer;
        bool everyTolerance;
        double unit;
        bool approaches;
    } parameters[] = {
        { "shipped parameters", iso, false, true, 1.0, false },
        { "safe height and feed per layer", layered, true, true, 1.0, false },
        { "safe height and feed per layer, depth in every line",
          withOrder(layered, "OrderLine",
                    "N<Number> G1 X<X2Abs> Y<Y2Abs> Z$d<mod:1> F$f</mod:1><NewLine>"),
          true, false, 1.0, false },
        { "safe height and feed per layer, contour and layer start in the header",
          withStandard(withStandard(layered, "ContourStartInHeader", "0"), "LayerStartInHeader",
                       "0"),
          true, false, 1.0, false },
        { "contour centre", withStandard(layered, "ContourCenter", "1"), true, true, 1.0, true },
        { "arc pieces of at most 10 degrees", withStandard(layered, "MaxArcAngle", "10"), true,
          false, 1.0, false },
        { "inches", inches, true, true, Inch, false },
        { "inches, arc pieces of at most 10 degrees", withStandard(inches, "MaxArcAngle", "10"),
          true, false, Inch, false },
        { "inches, contour centre", withStandard(inches, "ContourCenter", "1"), true, false, Inch,
          true },
    };
    QList<Variant> result;
    for (const auto &p : parameters) {
        for (const char *tolerance : { "0", "0.001", "0.01", "0.1" }) {
            if (!p.everyTolerance && qstrcmp(tolerance, "0.1") != 0)
                continue;
            for (const char *optimization : { "1", "0" }) {
                for (const char *sorting : { "n", "a", "l", "c" }) {
                    QByteArray text = withStandard(p.text, "Tolerance", tolerance);
                    text = withStandard(text, "Optimization", optimization);
                    text = withStandard(text, "Sorting", sorting);
                    CutCheck check;
                    check.written = 0.001 * p.unit;
                    check.approaches = p.approaches;
                    // The tool goes on along a line from where an overshoot left it.
                    check.goesOnWithin = QByteArray(tolerance).toDouble();
                    result.append({ QStringLiteral("%1, tolerance %2, optimization %3, sorting %4")
                                        .arg(QLatin1String(p.name), QLatin1String(tolerance),
                                             QLatin1String(optimization), QLatin1String(sorting)),
                                    text, QByteArray(tolerance).toDouble(), p.heightPerLayer,
                                    p.unit, check });
                }
            }
        }
    }
    return result;
}

// The layers of the sheet with their depth, safe height and feed.
const struct
{
    const char *name;
    const char *depth;
    const char *height;
    const char *feed;
} sheetLayers[] = {
    { "clamped", "-2", "30", "300" },
    { "open", "-1", "5", "900" },
    { "drill", "-3", "12", "200" },
};

// What the faults of the writer showed on, with its lower left corner at (x, y): a circle on
// a clamped layer with a high safe height beside one on an open layer; a square whose last
// side stops 0.05 short; lone lines and an arc shorter than 0.1; arcs of almost a full turn;
// a circle drawn as 120 lines shorter than 0.1; points; arcs 0.001 to 0.0014 long, alone and
// between two lines, one 0.017 long (less than an inch program's step), one a piece of 0.0069
// degrees longer than two pieces of 10; a square whose last side runs 0.05 past its start,
// and an open line beside it; two lines whose gap of 0.05 is a line on another layer.
void drawFaults(VDrawing &g, double x, double y, int clamped, int open, int drill)
{
    g.addArc(x + 200, y + 60, 10, 315, 315.0069, false, open, false);
    g.addArc(x + 230, y + 60, 10, 45.0058, 45, true, clamped, false);
    g.addArc(x + 260, y + 60, 10, 100, 100.1, false, open, false);
    g.addArc(x + 320, y + 60, 10, 0, 20.0069, false, open, false);
    g.addLine(x + 280, y + 60, x + 290, y + 60, open, false);
    g.addArc(x + 290, y + 60.0 + 10, 10, 270, 270.0075, false, open, false);
    g.addLine(x + 290.0013, y + 60, x + 300, y + 70, open, false);
    g.addLine(x + 400, y, x + 440, y, open, false);
    g.addLine(x + 440, y, x + 440, y + 30, open, false);
    g.addLine(x + 440, y + 30, x + 400, y + 30, open, false);
    g.addLine(x + 400, y + 30, x + 400, y - 0.05, open, false);
    g.addLine(x + 460, y, x + 460, y + 30, open, false);
    g.addLine(x + 480, y, x + 500, y, open, false);
    g.addLine(x + 500, y, x + 500.05, y, clamped, false);
    g.addLine(x + 500.05, y, x + 520, y, open, false);
    g.addCircle(x + 20, y + 20, 10, 0, 0, false, clamped, false);
    g.addCircle(x + 60, y + 20, 10, 0, 0, false, open, false);
    g.addLine(x + 100, y, x + 140, y, open, false);
    g.addLine(x + 140, y, x + 140, y + 30, open, false);
    g.addLine(x + 140, y + 30, x + 100, y + 30, open, false);
    g.addLine(x + 100, y + 30, x + 100, y + 0.05, open, false);
    g.addLine(x + 160, y, x + 160.05, y, open, false);
    g.addLine(x + 170, y, x + 170.045, y + 0.045, clamped, false);
    g.addArc(x + 180, y, 0.05, 0, 90, false, open, false);
    g.addArc(x + 220, y + 20, 10, 0, 359.995, false, clamped, false);
    g.addArc(x + 250, y + 20, 1, 0, 359.95, false, open, false);
    constexpr int Sides = 120;
    for (int i = 0; i < Sides; ++i) {
        const double a = degToRad(360.0 * i / Sides);
        const double b = degToRad(360.0 * (i + 1) / Sides);
        g.addLine(x + 300 + 1.5 * std::cos(a), y + 20 + 1.5 * std::sin(a),
                  x + 300 + 1.5 * std::cos(b), y + 20 + 1.5 * std::sin(b), open, false);
    }
    g.addPoint(x + 20, y + 60, drill, false);
    g.addPoint(x + 60, y + 60, drill, false);
}

// The faults near the origin and 25 m out, where a float step is 0.002; shuffled, some
// elements run backwards.
void drawSheet(VDrawing &g)
{
    int layer[3];
    for (int i = 0; i < 3; ++i)
        layer[i] = g.addLayer(QLatin1String(sheetLayers[i].name));
    drawFaults(g, 10, 10, layer[0], layer[1], layer[2]);
    drawFaults(g, 25000, 20000, layer[0], layer[1], layer[2]);
    std::mt19937 random(43);
    std::shuffle(g.elements.begin(), g.elements.end(), random);
    for (VElement *e : std::as_const(g.elements)) {
        if (random() % 3 == 0)
            e->turn();
    }
}

class NcCutOnceTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        generatorPath = dir.filePath(QStringLiteral("variant.vmg"));
        programPath = dir.filePath(QStringLiteral("variant.ngc"));
    }

    void writeGenerator(const QByteArray &text)
    {
        QFile file(generatorPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The generator's standard parameters, then each sheet layer's own values.
    void setParameters(VDrawing &g)
    {
        g.machineGenerator = generatorPath;
        VGeneratorFile generator;
        ASSERT_TRUE(generator.read(generatorPath));
        setStandardParameters(g, generator);
        for (const auto &l : sheetLayers) {
            const int row = g.getLayerIndex(g.getLayerNumber(QLatin1String(l.name)));
            if (row < 0)
                continue;
            if (g.layerParameterString.contains(QLatin1Char('s')))
                g.setLayerParameter(row, QLatin1Char('s'), inUnit(l.height));
            if (g.layerParameterString.contains(QLatin1Char('f')))
                g.setLayerParameter(row, QLatin1Char('f'), QLatin1String(l.feed));
            g.setLayerParameter(row, QLatin1Char('d'), inUnit(l.depth));
        }
        g.camMode = VCamOptions::CamAutomatic;
    }

    // A height or depth in millimetres as the program's unit gives it.
    QString inUnit(const char *millimetres) const
    {
        return QString::number(QByteArray(millimetres).toDouble() / unit, 'g', 12);
    }

    // The drawing's cuts in millimetres: the depths (or heights) of the layers are in the
    // program's unit.
    QList<ExpectedCut> cutsOf(const VDrawing &g, QChar letter = QLatin1Char('d')) const
    {
        QList<ExpectedCut> cuts = expectedCuts(g, letter);
        for (ExpectedCut &cut : cuts)
            cut.depth *= unit;
        return cuts;
    }

    // Sorted, written and run through the interpreter: how the program differs from the
    // drawing as sorted.
    QStringList problems(VDrawing &g, const Variant &v)
    {
        VFileNc nc(programPath, &g);
        if (!nc.prepareFormat())
            return { QStringLiteral("the generator was not read") };
        if (!nc.sort())
            return { QStringLiteral("not sorted: ") + nc.errorString() };
        if (!nc.save())
            return { QStringLiteral("not written: ") + nc.errorString() };
        if (!nc.noteString().isEmpty())
            return { QStringLiteral("a note: ") + nc.noteString() };
        QByteArray output, errors;
        if (!runRs274(programPath, output, errors))
            return { QStringLiteral("the interpreter refused it: ") + QString::fromLatin1(errors) };
        const QList<Rs274Move> moves = canonicalMoves(output);
        const QList<ExpectedCut> cuts = cutsOf(g);
        QStringList found = cutProblems(moves, cuts, v.tolerance, v.check);
        if (v.heightPerLayer)
            found += lowRapids(moves, cuts, cutsOf(g, QLatin1Char('s')), v.check);
        return found;
    }

    QString generatorPath;
    QString programPath;
    // Millimetres in the program's unit.
    double unit = 1.0;
};


// A contour end retracts to the safe height of the layer it ends, a bridge over a gap is fed
// at its contour's feed, no element is cut back along itself or over by a bridge or a way in,
// arcs of almost a full turn are cut, arcs shorter than a written step are no full circles:
// in every variant, near the origin and 25 m out.
TEST_F(NcCutOnceTest, EveryElementIsCutOnceAtItsOwnLayersValues)
{
    VANTREL_SKIP_WITHOUT_RS274();
    for (const Variant &v : variants()) {
        SCOPED_TRACE(qPrintable(v.name));
        writeGenerator(v.text);
        unit = v.unit;
        VDrawing g;
        drawSheet(g);
        setParameters(g);
        const qsizetype drawn = expectedCuts(g).size();
        const QStringList found = problems(g, v);
        EXPECT_TRUE(found.isEmpty()) << qPrintable(found.mid(0, 10).join('\n'));
        EXPECT_EQ(expectedCuts(g).size(), drawn) << "sorting changed the number of cuts";
    }
}

// The table's faults one by one, where they showed, near the origin and 25 m out, in
// millimetres and inches: a contour whose last side stops 0.05 short is closed over the gap,
// with the contour-centre option also when an open line follows; one whose last side runs
// 0.05 past its start is not cut back; a triangle at Tolerance 0 is one contour (exact joins
// join); an arc 0.0012 long is no full circle; a line cut there and back is not led into
// along itself from its centre.
TEST_F(NcCutOnceTest, ContoursAreClosedOnceAndShortArcsAreNoCircles)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const QByteArray layered = perLayer(perLayer(isogenerator::text(), 's'), 'f');
    enum Shape { GapThenOpenLine, RunsPastItsStart, Triangle, ShortArc, ThereAndBack };
    const struct
    {
        const char *name;
        Shape shape;
        const char *tolerance;
        bool contourCenter;
        // Plunges of the program; -1 where the floats 25 m out decide it.
        int entries;
    } cases[] = {
        { "a gap, then an open line", GapThenOpenLine, "0.1", false, 2 },
        { "a gap, then an open line, contour centre", GapThenOpenLine, "0.1", true, 2 },
        { "runs past its start", RunsPastItsStart, "0.1", false, 1 },
        { "runs past its start, contour centre", RunsPastItsStart, "0.1", true, 1 },
        { "a triangle at Tolerance 0", Triangle, "0", false, 1 },
        { "a triangle at Tolerance 0, contour centre", Triangle, "0", true, 1 },
        { "an arc 0.0012 long alone", ShortArc, "0.001", false, -1 },
        { "a line there and back, contour centre", ThereAndBack, "0.1", true, 1 },
    };
    for (const auto &c : cases) {
        for (const double unitUsed : { 1.0, Inch }) {
            for (const double x : { 0.0, 25000.0 }) {
                SCOPED_TRACE(QStringLiteral("%1, at %2, unit %3 mm")
                                 .arg(QLatin1String(c.name))
                                 .arg(x)
                                 .arg(unitUsed)
                                 .toStdString());
                unit = unitUsed;
                QByteArray text = withStandard(layered, "Tolerance", c.tolerance);
                text = withStandard(text, "Optimization", "0");
                text = withStandard(text, "ContourCenter", c.contourCenter ? "1" : "0");
                writeGenerator(unit == 1.0 ? text : inInches(text));
                VDrawing g;
                const int open = g.addLayer(QStringLiteral("open"));
                const double y = x / 2;
                switch (c.shape) {
                case GapThenOpenLine:
                case RunsPastItsStart:
                    g.addLine(x, y, x + 40, y, open, false);
                    g.addLine(x + 40, y, x + 40, y + 30, open, false);
                    g.addLine(x + 40, y + 30, x, y + 30, open, false);
                    g.addLine(x, y + 30, x, c.shape == GapThenOpenLine ? y + 0.05 : y - 0.05,
                              open, false);
                    if (c.shape == GapThenOpenLine)
                        g.addLine(x + 60, y, x + 60, y + 30, open, false);
                    break;
                case Triangle:
                    g.addLine(x, y, x + 40, y, open, false);
                    g.addLine(x + 40, y, x + 20, y + 30, open, false);
                    g.addLine(x + 20, y + 30, x, y, open, false);
                    break;
                case ShortArc:
                    g.addArc(x + 10, y + 10, 10, 315, 315.0069, false, open, false);
                    break;
                case ThereAndBack:
                    g.addLine(x, y, x + 40, y + 30, open, false);
                    g.addLine(x + 40, y + 30, x, y, open, false);
                    break;
                }
                setParameters(g);
                VFileNc nc(programPath, &g);
                ASSERT_TRUE(nc.sort()) << qPrintable(nc.errorString());
                ASSERT_TRUE(nc.save()) << qPrintable(nc.errorString());
                QByteArray output, errors;
                ASSERT_TRUE(runRs274(programPath, output, errors)) << errors.constData();
                const QList<Rs274Move> moves = canonicalMoves(output);
                CutCheck check;
                check.written = 0.001 * unit;
                check.approaches = c.contourCenter;
                const QStringList found = cutProblems(moves, cutsOf(g),
                                                      QByteArray(c.tolerance).toDouble(), check);
                EXPECT_TRUE(found.isEmpty()) << qPrintable(found.mid(0, 10).join('\n'));
                if (c.entries >= 0)
                    EXPECT_EQ(entriesIntoWork(moves).size(), c.entries);
                if (c.shape != GapThenOpenLine)
                    continue;
                // The gap's bridge: from the end of the last side to the square's start.
                const double near = 0.001 * unit;
                bool closed = false;
                for (qsizetype i = 1; i < moves.size(); ++i) {
                    const Rs274Move &from = moves.at(i - 1);
                    const Rs274Move &to = moves.at(i);
                    closed = closed
                        || (to.kind == Rs274Move::Feed && to.z < 0
                            && std::fabs(from.x - x) < near && std::fabs(from.y - y - 0.05) < near
                            && std::fabs(to.x - x) < near && std::fabs(to.y - y) < near);
                }
                EXPECT_TRUE(closed) << "the gap was left open";
            }
        }
    }
}

// The orders that end a contour or a layer see the element they end; the orders that start
// the next see the next.
TEST_F(NcCutOnceTest, EndsSeeTheElementTheyEnd)
{
    const QByteArray layered = perLayer(isogenerator::text(), 's');
    QByteArray text = withOrder(layered, "OrderLayerEnd", "(layer end $d)<NewLine>");
    text = withOrder(text, "OrderLayerStart", "(layer start $d)<NewLine>");
    text = withOrder(text, "OrderContourEnd",
                     "<OrderToolUp>(contour end <X2Abs> <Y2Abs>)<NewLine>");
    text = withStandard(text, "Optimization", "0");
    writeGenerator(text);
    VDrawing g;
    const int clamped = g.addLayer(QStringLiteral("clamped"));
    const int open = g.addLayer(QStringLiteral("open"));
    g.addCircle(20, 20, 10, 0, 0, false, clamped, false);
    g.addCircle(60, 20, 10, 0, 0, false, open, false);
    setParameters(g);
    VFileNc nc(programPath, &g);
    ASSERT_TRUE(nc.save()) << qPrintable(nc.errorString());
    QFile file(programPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray program = file.readAll();
    // Between the circles: the clamped one's end, its safe height and depth, then the open one.
    const qsizetype between = program.indexOf("G3 X30.000 Y20.000");
    ASSERT_GE(between, 0) << program.constData();
    EXPECT_TRUE(program.mid(between).contains(
        "G0 Z30\n(contour end 30.000 20.000)\n(layer end -2)\n(layer start -1)\n"))
        << program.constData();
}

// A line on a layer that the drawing does not hold has no depth to give: the run fails,
// naming the order and the reference, and writes nothing.
TEST_F(NcCutOnceTest, AReferenceWithoutValueWritesNoProgram)
{
    writeGenerator(isogenerator::text());
    VDrawing g;
    const int cut = g.addLayer(QStringLiteral("cut"));
    g.addLine(0, 0, 10, 0, cut, false);
    setParameters(g);
    g.addLine(10, 0, 10, 10, quint8(cut + 7), false);
    VFileNc nc(programPath, &g);
    EXPECT_FALSE(nc.save());
    EXPECT_EQ(nc.error(), VFileNc::TextParameterWithoutValue);
    EXPECT_TRUE(nc.errorString().endsWith(QLatin1String("$d in OrderToolDown")))
        << qPrintable(nc.errorString());
    EXPECT_FALSE(QFile::exists(programPath));
}

// A generator without an order for a kind of element still writes the rest, and says which
// kind it could not cut and how many; an element without an order opens no contour, moves
// nowhere and plunges nowhere: near the origin and 25 m out, in millimetres and inches.
TEST_F(NcCutOnceTest, ElementsWithoutAnOrderAreNamedAndNotPlunged)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const QByteArray iso = isogenerator::text();
    const QString notCut = QStringLiteral("Not cut, the machine generator has no order for them: ");
    EXPECT_EQ(ini->getText(VFileNc::TextNotCut) + QStringLiteral(": "), notCut);
    const QString lines = ini->getText(13);
    const QString arcs = ini->getText(14);
    const QString circles = ini->getText(15);
    const QString points = ini->getText(12);
    QByteArray misspelt = iso;
    misspelt.replace("\nOrderLine\n", "\nOrderline\n");
    QByteArray drilling = iso;
    drilling.replace("\nOrderLine\n", "\nUnused1\n");
    drilling.replace("\nOrderArcCW\n", "\nUnused2\n");
    drilling.replace("\nOrderArcCCW\n", "\nUnused3\n");
    QByteArray milling = iso;
    milling.replace("\nOrderPoint\n", "\nUnused\n");
    const struct
    {
        const char *name;
        QByteArray generator;
        QString note;
        // The kinds of cut the program makes.
        QList<ExpectedCut::Kind> made;
    } cases[] = {
        { "the shipped generator", iso, QString(),
          { ExpectedCut::Drill, ExpectedCut::Line, ExpectedCut::Arc } },
        { "line order misspelt", misspelt, notCut + lines + QStringLiteral(" 5"),
          { ExpectedCut::Drill, ExpectedCut::Arc } },
        { "drilling only", drilling,
          notCut + lines + QStringLiteral(" 5, ") + arcs + QStringLiteral(" 2, ") + circles
              + QStringLiteral(" 1"),
          { ExpectedCut::Drill } },
        { "no order for points", milling, notCut + points + QStringLiteral(" 2"),
          { ExpectedCut::Line, ExpectedCut::Arc } },
    };
    for (const auto &c : cases) {
        for (const double unitUsed : { 1.0, Inch }) {
            for (const double x : { 0.0, 25000.0 }) {
                SCOPED_TRACE(QStringLiteral("%1, at %2, unit %3 mm")
                                 .arg(QLatin1String(c.name))
                                 .arg(x)
                                 .arg(unitUsed)
                                 .toStdString());
                ASSERT_TRUE((c.generator == iso) == c.note.isEmpty())
                    << "the generator was not changed";
                unit = unitUsed;
                writeGenerator(unit == 1.0 ? c.generator : inInches(c.generator));
                VDrawing g;
                const int cut = g.addLayer(QStringLiteral("clamped"));
                g.addLine(x, 0, x + 40, 0, cut, false);
                g.addLine(x + 40, 0, x + 40, 30, cut, false);
                g.addLine(x + 40, 30, x, 30, cut, false);
                g.addLine(x, 30, x, 0, cut, false);
                g.addLine(x + 50, 0, x + 60, 0, cut, false);
                // A line without length is no element the generator fails to cut.
                g.addLine(x + 70, 0, x + 70, 0, cut, false);
                g.addArc(x + 100, 0, 10, 0, 90, false, cut, false);
                g.addArc(x + 130, 0, 10, 359.995, 0, true, cut, false);
                g.addCircle(x + 160, 0, 5, 0, 0, false, cut, false);
                g.addPoint(x + 5, 5, cut, false);
                g.addPoint(x + 15, 5, cut, false);
                setParameters(g);
                VFileNc nc(programPath, &g);
                ASSERT_TRUE(nc.save()) << qPrintable(nc.errorString());
                EXPECT_EQ(nc.noteString(), c.note);
                QByteArray output, errors;
                ASSERT_TRUE(runRs274(programPath, output, errors)) << errors.constData();
                QList<ExpectedCut> cuts = cutsOf(g);
                cuts.removeIf([&](const ExpectedCut &e) { return !c.made.contains(e.kind); });
                CutCheck check;
                check.written = 0.001 * unit;
                const QStringList found = cutProblems(canonicalMoves(output), cuts, 0.0, check);
                EXPECT_TRUE(found.isEmpty()) << qPrintable(found.mid(0, 10).join('\n'));
            }
        }
    }
}

} // namespace
