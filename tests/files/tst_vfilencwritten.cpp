// The NC writer decides on the coordinates as the machine gets them, after Factor and
// rounding, from the position it last wrote: joins, gaps and overshoots, arcs that end where
// the machine stands, radii too small to write, the way in of the contour centre, bridges
// along lines still to come, and relative words that add up. Every program goes the CAM
// road (sorted, written, run through the interpreter) in millimetres and inches, with
// absolute and relative coordinates, near the origin and 25 m out.
#include "cam/vgeneratorfile.h"
#include "core/vcamoptions.h"
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "files/vfilenc.h"
#include "isogeneratortext.h"
#include "ncvariants.h"
#include "camroadsupport.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using isogenerator::withStandard;
using ncvariants::Inch;

struct Generator
{
    const char *name;
    QByteArray text;
    // Millimetres in the program's unit.
    double unit;
};

// The shipped generator in millimetres and inches, with absolute and relative coordinates.
QList<Generator> generators()
{
    const QByteArray iso = isogenerator::text();
    return { { "millimetres", iso, 1.0 },
             { "inches", ncvariants::inInches(iso), Inch },
             { "relative millimetres", ncvariants::relative(iso), 1.0 },
             { "relative inches", ncvariants::relative(ncvariants::inInches(iso)), Inch } };
}

// Near the origin, and 25 m out where a float step is 0.002.
constexpr double Far = 25000.0;

using Written = CamWritten;

class NcWrittenTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        generatorPath = dir.filePath(QStringLiteral("written.vmg"));
        programPath = dir.filePath(QStringLiteral("written.ngc"));
    }

    // Sorted as the generator's options ask, written and run through the interpreter.
    Written write(VDrawing &g, const QByteArray &generator)
    {
        return writeThroughGenerator(g, generator, generatorPath, programPath);
    }

    static QList<ExpectedCut> cutsOf(const VDrawing &g, double unit) { return writtenCuts(g, unit); }

    QString generatorPath;
    QString programPath;
};

// A 40 x 30 rectangle from (x, y) whose sides each end `past` beyond the next side's start
// (short of it when negative).
void drawRectangle(VDrawing &g, int layer, double x, double y, double past)
{
    g.addLine(x, y, x + 40 + past, y, layer, false);
    g.addLine(x + 40, y, x + 40, y + 30 + past, layer, false);
    g.addLine(x + 40, y + 30, x - past, y + 30, layer, false);
    g.addLine(x, y + 30, x, y - past, layer, false);
}

// The rectangle whose sides each end one float step beyond the next side's start.
void drawRectangleOneFloatStepPast(VDrawing &g, int layer, double x, double y)
{
    const auto up = [](double v) { return double(std::nextafter(float(v), INFINITY)); };
    const auto down = [](double v) { return double(std::nextafter(float(v), -INFINITY)); };
    g.addLine(x, y, up(x + 40), y, layer, false);
    g.addLine(x + 40, y, x + 40, up(y + 30), layer, false);
    g.addLine(x + 40, y + 30, down(x), y + 30, layer, false);
    g.addLine(x, y + 30, x, down(y), layer, false);
}

// A line, then a clockwise arc of 0.00105 that starts 0.0009 past the line's end and ends
// 0.00015 short of it, then a line on from the arc's end: the arc's own written ends differ,
// its written end is the position the line wrote.
void drawArcBackToThePosition(VDrawing &g, int layer, double x, double y)
{
    g.addLine(x + 80, y, x + 100, y, layer, false);
    const double a1 = 270.0 + 0.0005 / 10 * VRadToDeg;
    const double a2 = 270.0 - 0.00055 / 10 * VRadToDeg;
    g.addArc(x + 100.0004, y + 10, 10, a1, a2, true, layer, false);
    const VElement *arc = g.elements.last();
    g.addLine(arc->x2, arc->y2, arc->x2, arc->y2 - 20, layer, false);
}

// An arc of 0.00105 at 45 degrees whose ends lie within one written step about (x + 200, y),
// then a line apart from it.
void drawArcWrittenAsOnePointThenALine(VDrawing &g, int layer, double x, double y)
{
    const double half = 0.000525 / 10 * VRadToDeg;
    const double reach = 10 * std::cos(half * VDegToRad) * std::sqrt(0.5);
    g.addArc(x + 200 - reach, y - reach, 10, 45 - half, 45 + half, false, layer, false);
    g.addLine(x + 210, y, x + 240, y, layer, false);
}

// Lines A, C, B on one axis in that list order: a bridge from A to C runs along B.
void drawBridgeAlongALineToCome(VDrawing &g, int layer, double x, double y)
{
    g.addLine(x, y, x + 0.04, y, layer, false);
    g.addLine(x + 0.08, y, x + 0.12, y, layer, false);
    g.addLine(x + 0.04, y, x + 0.08, y, layer, false);
}

// A table of near-degenerate joins and radii against the written position, through every
// generator, near the origin and 25 m out: the interpreter takes every program, cuts every
// element once (an arc or circle too small to be written is left out and named), draws no
// arc from a point to itself unless a circle is drawn there, plunges nowhere without a cut
// and once per closed outline.
TEST_F(NcWrittenTest, NearDegenerateJoinsAreDecidedOnTheWrittenPosition)
{
    VANTREL_SKIP_WITHOUT_RS274();
    using Draw = std::function<void(VDrawing &, int, double, double)>;
    // Options of a row, as "key = value" lines of the generator's [Standards].
    using Options = QList<QPair<QByteArray, QByteArray>>;
    const struct
    {
        const char *name;
        Draw draw;
        Options options;
        // Plunges in millimetres and inches; -1 where the floats 25 m out decide it.
        int plunges;
        int plungesInInches;
        bool plungesFarOut;
        // The note names arcs (circles) left out for their radius: in millimetres, in inches.
        int arcsLeftOut[2];
        int circlesLeftOut[2];
    } rows[] = {
        { "an arc that ends, as written, where the line before it ended",
          drawArcBackToThePosition, {}, 1, 1, true, { 0, 0 }, { 0, 0 } },
        { "a circle after a gap under one written step",
          [](VDrawing &g, int l, double x, double y) {
              g.addLine(x + 30, y - 20, x + 30, y - 0.0006, l, false);
              g.addCircle(x + 20, y, 10, 0, 0, false, l, false);
          },
          {}, 1, 1, true, { 0, 0 }, { 0, 0 } },
        { "a circle of radius one step, and a line",
          [](VDrawing &g, int l, double x, double y) {
              g.addCircle(x + 10, y + 10, 0.001, 0, 0, false, l, false);
              g.addLine(x + 20, y, x + 30, y, l, false);
          },
          {}, 1, 1, false, { 0, 0 }, { 1, 1 } },
        { "a circle of radius half an inch step, and a line",
          [](VDrawing &g, int l, double x, double y) {
              g.addCircle(x + 10, y + 10, 0.0127, 0, 0, false, l, false);
              g.addLine(x + 20, y, x + 30, y, l, false);
          },
          {}, 2, 1, false, { 0, 0 }, { 0, 1 } },
        { "a half turn of radius one step, and a line",
          [](VDrawing &g, int l, double x, double y) {
              g.addArc(x + 10, y + 10, 0.001, 0, 180, false, l, false);
              g.addLine(x + 20, y, x + 30, y, l, false);
          },
          {}, 1, 1, false, { 1, 1 }, { 0, 0 } },
        { "a half turn of radius two steps, and a line",
          [](VDrawing &g, int l, double x, double y) {
              g.addArc(x + 10, y + 10, 0.002, 0, 180, false, l, false);
              g.addLine(x + 20, y, x + 30, y, l, false);
          },
          {}, 2, 1, false, { 0, 1 }, { 0, 0 } },
        { "a circle of radius one inch step, and a line",
          [](VDrawing &g, int l, double x, double y) {
              g.addCircle(x + 10.0127, y + 10, 0.0254, 0, 0, false, l, false);
              g.addLine(x + 20, y, x + 30, y, l, false);
          },
          {}, 2, 2, false, { 0, 0 }, { 0, 0 } },
        { "a circle of radius 0.05 on a line's end",
          [](VDrawing &g, int l, double x, double y) {
              g.addLine(x + 20, y, x + 30, y, l, false);
              g.addCircle(x + 29.95, y, 0.05, 0, 0, false, l, false);
          },
          {}, 1, 1, true, { 0, 0 }, { 0, 0 } },
        { "overshoots of 0.0004",
          [](VDrawing &g, int l, double x, double y) { drawRectangle(g, l, x, y, 0.0004); },
          {}, 1, 1, true, { 0, 0 }, { 0, 0 } },
        { "overshoots of one float step",
          [](VDrawing &g, int l, double x, double y) { drawRectangleOneFloatStepPast(g, l, x, y); },
          {}, 1, 1, true, { 0, 0 }, { 0, 0 } },
        { "gaps of 0.0009",
          [](VDrawing &g, int l, double x, double y) { drawRectangle(g, l, x, y, -0.0009); },
          {}, 1, 1, true, { 0, 0 }, { 0, 0 } },
        { "gaps of 0.0011, Tolerance 0.01",
          [](VDrawing &g, int l, double x, double y) { drawRectangle(g, l, x, y, -0.0011); },
          { { "Tolerance", "0.01" } }, 1, 1, true, { 0, 0 }, { 0, 0 } },
        { "overshoots of 0.0011, Tolerance 0.01",
          [](VDrawing &g, int l, double x, double y) { drawRectangle(g, l, x, y, 0.0011); },
          { { "Tolerance", "0.01" } }, 1, 1, true, { 0, 0 }, { 0, 0 } },
        { "an arc written as one point, then a line, contour centre, contour start in the body",
          drawArcWrittenAsOnePointThenALine,
          { { "ContourStartInHeader", "0" }, { "ContourCenter", "1" } }, 1, 1, false,
          { 0, 0 }, { 0, 0 } },
        { "lines A, C, B, Tolerance 0.1, no shortest way, alphabetical",
          drawBridgeAlongALineToCome,
          { { "Tolerance", "0.1" }, { "Optimization", "0" }, { "Sorting", "a" } }, -1, -1, false,
          { 0, 0 }, { 0, 0 } },
    };
    const QString arcs = ini->getText(14);
    const QString circles = ini->getText(15);
    const QString tooSmall = ini->getText(VFileNc::TextTooSmall) + QStringLiteral(": ");
    for (const auto &row : rows) {
        for (const Generator &generator : generators()) {
            for (const double x : { 0.0, Far }) {
                SCOPED_TRACE(QStringLiteral("%1, %2, at %3")
                                 .arg(QLatin1String(row.name), QLatin1String(generator.name))
                                 .arg(x)
                                 .toStdString());
                QByteArray text = generator.text;
                double tolerance = 0.001;
                bool approaches = false;
                for (const auto &[key, value] : row.options) {
                    text = withStandard(text, key, value);
                    tolerance = key == "Tolerance" ? value.toDouble() : tolerance;
                    approaches = approaches || (key == "ContourCenter" && value == "1");
                }
                VDrawing g;
                const int layer = g.addLayer(QStringLiteral("cut"));
                row.draw(g, layer, x, x * 0.8);
                const Written r = write(g, text);
                if (!r.failure.isEmpty()) {
                    ADD_FAILURE() << qPrintable(r.failure) << r.program.constData();
                    continue;
                }
                const bool inches = generator.unit != 1.0;
                CutCheck check;
                check.written = 0.001 * generator.unit;
                check.approaches = approaches;
                const QStringList found
                    = cutProblems(r.moves, cutsOf(g, generator.unit), tolerance, check);
                EXPECT_TRUE(found.isEmpty())
                    << qPrintable(found.mid(0, 10).join('\n')) << '\n' << r.program.constData();
                if (x == 0.0 || row.plungesFarOut) {
                    const int plunges = inches ? row.plungesInInches : row.plunges;
                    if (plunges >= 0)
                        EXPECT_EQ(entriesIntoWork(r.moves).size(), plunges) << r.program.constData();
                }
                if (x == 0.0) {
                    QStringList left;
                    if (row.arcsLeftOut[inches] > 0)
                        left << QStringLiteral("%1 %2").arg(arcs).arg(row.arcsLeftOut[inches]);
                    if (row.circlesLeftOut[inches] > 0)
                        left << QStringLiteral("%1 %2").arg(circles).arg(row.circlesLeftOut[inches]);
                    EXPECT_EQ(r.note, left.isEmpty() ? QString() : tooSmall + left.join(QStringLiteral(", ")));
                }
            }
        }
    }
}

// The faults on the words the program writes: no full circle from a short arc after a gap,
// no 0.001 arc for a circle after one, no zero-radius arc, and the header's way in past what
// the body leaves out.
TEST_F(NcWrittenTest, TheWrittenWordsOfTheFaults)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const QByteArray iso = isogenerator::text();
    {
        SCOPED_TRACE("an arc back to the position");
        VDrawing g;
        drawArcBackToThePosition(g, g.addLayer(QStringLiteral("cut")), 0, 0);
        const Written r = write(g, iso);
        ASSERT_TRUE(r.failure.isEmpty()) << qPrintable(r.failure);
        EXPECT_FALSE(r.program.contains("G3 X") || r.program.contains("G2 X"))
            << r.program.constData();
    }
    {
        SCOPED_TRACE("a circle after a gap");
        VDrawing g;
        const int layer = g.addLayer(QStringLiteral("cut"));
        g.addLine(30, -20, 30, -0.0006, layer, false);
        g.addCircle(20, 0, 10, 0, 0, false, layer, false);
        const Written r = write(g, iso);
        ASSERT_TRUE(r.failure.isEmpty()) << qPrintable(r.failure);
        // The circle starts and ends where the machine stands, about its centre within a
        // written step.
        int circles = 0;
        for (qsizetype i = 1; i < r.moves.size(); ++i) {
            const Rs274Move &m = r.moves.at(i);
            if (m.kind != Rs274Move::Arc)
                continue;
            ++circles;
            EXPECT_EQ(m.x, r.moves.at(i - 1).x);
            EXPECT_EQ(m.y, r.moves.at(i - 1).y);
            EXPECT_NEAR(m.cx, 20, 0.0015);
            EXPECT_NEAR(m.cy, 0, 0.0015);
        }
        EXPECT_EQ(circles, 1) << r.program.constData();
    }
    {
        SCOPED_TRACE("a circle of radius 0.005 in inches");
        VDrawing g;
        const int layer = g.addLayer(QStringLiteral("cut"));
        g.addCircle(10, 10, 0.005, 0, 0, false, layer, false);
        g.addLine(20, 0, 30, 0, layer, false);
        const Written r = write(g, ncvariants::inInches(iso));
        ASSERT_TRUE(r.failure.isEmpty()) << qPrintable(r.failure);
        EXPECT_FALSE(r.program.contains("G3 X")) << r.program.constData();
        EXPECT_TRUE(r.program.contains("G1 X1.181 Y0.000")) << r.program.constData();
    }
    {
        SCOPED_TRACE("the header's way in");
        VDrawing g;
        drawArcWrittenAsOnePointThenALine(g, g.addLayer(QStringLiteral("cut")), 0, 0);
        QByteArray text = withStandard(iso, "ContourStartInHeader", "0");
        text = withStandard(text, "ContourCenter", "1");
        const Written r = write(g, text);
        ASSERT_TRUE(r.failure.isEmpty()) << qPrintable(r.failure);
        EXPECT_EQ(entriesIntoWork(r.moves).size(), 1) << r.program.constData();
        EXPECT_FALSE(r.program.contains("X200.000 Y0.000")) << r.program.constData();
    }
}

// 18 slots of two lines and two arcs, turned about the origin and read back from a DXF file
// with six decimals, so that their ends miss by a few float steps: one plunge per slot.
TEST_F(NcWrittenTest, RotatedSlotsFromAFileArePlungedOncePerSlot)
{
    VANTREL_SKIP_WITHOUT_RS274();
    for (const Generator &generator : generators()) {
        for (const double x : { 0.0, Far }) {
            SCOPED_TRACE(QStringLiteral("%1, at %2").arg(QLatin1String(generator.name)).arg(x).toStdString());
            VDrawing source;
            const int layer = source.addLayer(QStringLiteral("cut"));
            constexpr int Slots = 18;
            for (int i = 0; i < Slots; ++i) {
                const double turn = 360.0 * i / Slots + 7.3;
                const double c = std::cos(turn * VDegToRad);
                const double s = std::sin(turn * VDegToRad);
                // A slot from 40 to 60 along the ray, 6 wide, about (x, x).
                const auto at = [&](double along, double across) {
                    return std::pair { x + along * c - across * s, x + along * s + across * c };
                };
                const auto [ax, ay] = at(40, -3);
                const auto [bx, by] = at(60, -3);
                const auto [cx, cy] = at(60, 3);
                const auto [dx, dy] = at(40, 3);
                const auto [ex, ey] = at(60, 0);
                const auto [fx, fy] = at(40, 0);
                source.addLine(ax, ay, bx, by, layer, false);
                source.addArc(ex, ey, 3, turn - 90, turn + 90, false, layer, false);
                source.addLine(cx, cy, dx, dy, layer, false);
                source.addArc(fx, fy, 3, turn + 90, turn + 270, false, layer, false);
            }
            const QString sheet = dir.filePath(QStringLiteral("slots.dxf"));
            ASSERT_TRUE(source.saveFile(sheet));
            VDrawing g;
            ASSERT_TRUE(g.loadFile(sheet));
            const Written r = write(g, generator.text);
            ASSERT_TRUE(r.failure.isEmpty()) << qPrintable(r.failure);
            CutCheck check;
            check.written = 0.001 * generator.unit;
            const QStringList found = cutProblems(r.moves, cutsOf(g, generator.unit), 0.001, check);
            EXPECT_TRUE(found.isEmpty()) << qPrintable(found.mid(0, 10).join('\n'));
            EXPECT_EQ(entriesIntoWork(r.moves).size(), Slots) << r.program.constData();
        }
    }
}

// Relative words are steps from the written position to the written target, so that they
// add up to the targets: 400 lines of 0.0104 and the rectangle back to their start, and a
// circle of 720 lines, are cut onto the drawing within one written step and closed.
TEST_F(NcWrittenTest, RelativeStepsAddUpToTheWrittenTargets)
{
    VANTREL_SKIP_WITHOUT_RS274();
    for (const Generator &generator : generators()) {
        for (const double x : { 0.0, Far }) {
            SCOPED_TRACE(QStringLiteral("%1, at %2").arg(QLatin1String(generator.name)).arg(x).toStdString());
            VDrawing g;
            const int layer = g.addLayer(QStringLiteral("cut"));
            const double y = x * 0.8;
            constexpr int Steps = 400;
            for (int i = 0; i < Steps; ++i)
                g.addLine(x + 0.0104 * i, y, x + 0.0104 * (i + 1), y, layer, false);
            g.addLine(x + 0.0104 * Steps, y, x + 4.16, y + 20, layer, false);
            g.addLine(x + 4.16, y + 20, x, y + 20, layer, false);
            g.addLine(x, y + 20, x, y, layer, false);
            constexpr int Sides = 720;
            for (int i = 0; i < Sides; ++i) {
                const double a = 2 * VPi * i / Sides;
                const double b = 2 * VPi * (i + 1) / Sides;
                g.addLine(x + 60 + 30 * std::cos(a), y + 30 * std::sin(a), x + 60 + 30 * std::cos(b),
                          y + 30 * std::sin(b), layer, false);
            }
            const Written r = write(g, withStandard(generator.text, "Optimization", "0"));
            ASSERT_TRUE(r.failure.isEmpty()) << qPrintable(r.failure);
            CutCheck check;
            check.written = 0.001 * generator.unit;
            const QStringList found = cutProblems(r.moves, cutsOf(g, generator.unit), 0.001, check);
            EXPECT_TRUE(found.isEmpty()) << qPrintable(found.mid(0, 10).join('\n'));
            EXPECT_EQ(entriesIntoWork(r.moves).size(), 2);
            // Every contour ends where it started, as the machine reaches it.
            const double near = 0.001 * generator.unit;
            for (qsizetype i = 1; i < r.moves.size(); ++i) {
                if (r.moves.at(i).kind != Rs274Move::Rapid || r.moves.at(i).z <= r.moves.at(i - 1).z)
                    continue;
                const Rs274Move &end = r.moves.at(i - 1);
                const bool atStart = (std::fabs(end.x - x) < near && std::fabs(end.y - y) < near)
                    || (std::fabs(end.x - x - 90) < near && std::fabs(end.y - y) < near);
                EXPECT_TRUE(atStart) << "a contour ends at (" << end.x << ", " << end.y << ")";
            }
        }
    }
}

// The first relative step starts from the program's zero: the first rapid goes to the first
// element's start, not 46 m away.
TEST_F(NcWrittenTest, TheFirstRelativeStepStartsFromZero)
{
    VANTREL_SKIP_WITHOUT_RS274();
    for (const Generator &generator : generators()) {
        for (const double x : { 10.0, Far }) {
            SCOPED_TRACE(QStringLiteral("%1, at %2").arg(QLatin1String(generator.name)).arg(x).toStdString());
            VDrawing g;
            g.addLine(x, 10, x + 50, 10, g.addLayer(QStringLiteral("cut")), false);
            const Written r = write(g, generator.text);
            ASSERT_TRUE(r.failure.isEmpty()) << qPrintable(r.failure);
            const QList<Rs274Move> entries = entriesIntoWork(r.moves);
            ASSERT_EQ(entries.size(), 1);
            const double near = 0.001 * generator.unit;
            EXPECT_NEAR(entries.first().x, x, near);
            EXPECT_NEAR(entries.first().y, 10, near);
            CutCheck check;
            check.written = near;
            const QStringList found = cutProblems(r.moves, cutsOf(g, generator.unit), 0, check);
            EXPECT_TRUE(found.isEmpty()) << qPrintable(found.mid(0, 10).join('\n'));
        }
    }
}

} // namespace
