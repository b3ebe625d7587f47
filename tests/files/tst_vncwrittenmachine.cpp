// The written machine: the values it works out are the words the program holds, read back;
// and the writer's decisions made through it hold on the CAM road for millimetre and inch
// programs at Factor 0.5, 1 and 2, near the origin and 25 m out: radii against the
// interpreter's floor in the program's unit, every arc piece as written, overshoots and
// short lines inside a path, short lines matched as written, and holes read from an NC
// program drilled as points.
#include "camroadsupport.h"
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "files/vfilenc.h"
#include "files/vncwrittenmachine.h"
#include "isogeneratortext.h"
#include "ncvariants.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QFile>
#include <QPointF>

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

using isogenerator::withStandard;
using ncvariants::Inch;

// The value as the program writes it, read back from its text.
double readBack(double value, int decimals)
{
    QByteArray text;
    double parsed = std::numeric_limits<double>::quiet_NaN();
    if (VNcWrittenMachine::appendWritten(text, value, decimals))
        std::from_chars(text.constData(), text.constData() + text.size(), parsed);
    return parsed;
}

// The machine works a written value out without writing it: the same double as the word read
// back, for every factor and number of decimals, at half steps, near the origin and 25 m
// out, and beyond the doubles that hold whole steps.
TEST(NcWrittenMachine, WrittenValuesAreTheWordsReadBack)
{
    std::mt19937 random(62);
    std::uniform_real_distribution<double> near(-50.0, 50.0);
    std::uniform_real_distribution<double> far(24000.0, 26000.0);
    QList<double> values = { 0.0, -0.0, 0.0005, -0.0005, 0.0015, 0.0025, 2.5, -2.5, 0.125,
                             12.3455, 1e17, -1e17, 1e300 };
    for (int i = 0; i < 4000; ++i) {
        values << double(float(near(random))) << double(float(far(random)));
        // A drawn value half a step from two written ones.
        values << (std::floor(near(random) * 1000) + 0.5) / 1000;
    }
    for (const double factor : { 1.0, 0.5, 2.0, 1 / Inch, 3.7 }) {
        for (const int decimals : { 0, 2, 3, 4, 6, 9 }) {
            VNcWrittenMachine machine;
            machine.setFormat(factor, decimals, VNcWrittenMachine::Millimetres);
            for (const double value : std::as_const(values)) {
                const double expected = readBack(factor * value, decimals);
                const double got = machine.value(value);
                ASSERT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)))
                    << "factor " << factor << ", " << decimals << " decimals, " << value
                    << ": " << got << " against " << expected;
                ASSERT_FALSE(std::signbit(got) && got == 0) << value;
            }
            EXPECT_TRUE(std::isnan(machine.value(std::numeric_limits<double>::infinity())));
            EXPECT_TRUE(std::isnan(machine.value(std::numeric_limits<double>::quiet_NaN())));
        }
    }
}

// The floor under arc radii is the interpreter's in the program's unit, whatever Factor.
TEST(NcWrittenMachine, TheRadiusFloorIsInTheProgramsUnit)
{
    const struct
    {
        const char *name;
        double factor;
        int decimals;
        VNcWrittenMachine::Unit unit;
        double floor;
    } rows[] = {
        { "millimetres", 1.0, 3, VNcWrittenMachine::Millimetres, 0.00127 },
        { "millimetres at Factor 0.5", 0.5, 3, VNcWrittenMachine::Millimetres, 0.00127 },
        { "millimetres at Factor 2", 2.0, 3, VNcWrittenMachine::Millimetres, 0.00127 },
        { "millimetres of two decimals: half a step", 1.0, 2, VNcWrittenMachine::Millimetres, 0.005 },
        { "inches", 1 / Inch, 3, VNcWrittenMachine::Inches, 0.0005 },
        { "inches of five decimals", 1 / Inch, 5, VNcWrittenMachine::Inches, 0.00005 },
        { "inches at Factor 2", 2 / Inch, 5, VNcWrittenMachine::Inches, 0.00005 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        VNcWrittenMachine machine;
        machine.setFormat(row.factor, row.decimals, row.unit);
        EXPECT_DOUBLE_EQ(machine.radiusFloor(), row.floor);
    }
}

// Near the origin, and 25 m out where a float step is 0.002.
constexpr double Far = 25000.0;

class NcWrittenMachineRoadTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        generatorPath = dir.filePath(QStringLiteral("machine.vmg"));
        programPath = dir.filePath(QStringLiteral("machine.ngc"));
    }

    CamWritten write(VDrawing &g, const QByteArray &generator)
    {
        return writeThroughGenerator(g, generator, generatorPath, programPath);
    }

    QString generatorPath;
    QString programPath;
};

// The shipped generator in millimetres and in inches, at a Factor: the drawing scaled by it.
struct Scaled
{
    QString name;
    QByteArray text;
    // Millimetres in the program's unit.
    double unit;
    double factor;
};

QList<Scaled> scaledGenerators()
{
    const QByteArray iso = isogenerator::text();
    QList<Scaled> result;
    for (const double factor : { 0.5, 1.0, 2.0 }) {
        result.append({ QStringLiteral("millimetres at Factor %1").arg(factor),
                        withStandard(iso, "Factor", QByteArray::number(factor, 'g', 17)), 1.0,
                        factor });
        result.append({ QStringLiteral("inches at Factor %1").arg(factor),
                        withStandard(ncvariants::inInches(iso), "Factor",
                                     QByteArray::number(factor / Inch, 'g', 17)),
                        Inch, factor });
    }
    return result;
}

// A 40 x 30 rectangle from (x, y) whose sides each end `past` beyond the next side's start.
void drawOvershootingRectangle(VDrawing &g, int layer, double x, double y, double past)
{
    g.addLine(x, y, x + 40 + past, y, layer, false);
    g.addLine(x + 40, y, x + 40, y + 30 + past, layer, false);
    g.addLine(x + 40, y + 30, x - past, y + 30, layer, false);
    g.addLine(x, y + 30, x, y - past, layer, false);
}

// A line to (x + 5, y), three lines of 0.0006 on, and a line from (x + 5.0018, y) on to
// (x + 10, y).
void drawShortLinesInAPath(VDrawing &g, int layer, double x, double y)
{
    g.addLine(x, y, x + 5, y, layer, false);
    for (int i = 0; i < 3; ++i)
        g.addLine(x + 5 + 0.0006 * i, y, x + 5 + 0.0006 * (i + 1), y, layer, false);
    g.addLine(x + 5.0018, y, x + 10, y, layer, false);
}

// The decisions of the written machine on the CAM road: the interpreter takes every program,
// every element is cut once as written (an arc too small for the interpreter as written is
// left out), and a path that is one within the tolerance is plunged once.
TEST_F(NcWrittenMachineRoadTest, DecisionsOnTheWrittenValuesHoldOnTheCamRoad)
{
    VANTREL_SKIP_WITHOUT_RS274();
    using Draw = std::function<void(VDrawing &, int, double, double)>;
    using Options = QList<QPair<QByteArray, QByteArray>>;
    const struct
    {
        const char *name;
        Draw draw;
        Options options;
        // Plunges near the origin, -1 where the rounding decides; farOut: the plunges and
        // cuts are also checked 25 m out, where a float step is 0.002.
        int plunges;
        bool farOut;
        // How far off a cut's start the tool may go on (an overshoot it goes on from); -1:
        // the cuts are not checked, only that the interpreter takes the program and the
        // plunges (the check cannot tell the pieces of a circle of a few steps from the whole,
        // nor lines shorter than its reach apart).
        double offBy = 0;
    } rows[] = {
        { "circles and a half turn about the interpreter's least radius",
          [](VDrawing &g, int l, double x, double y) {
              g.addCircle(x + 10, y + 5, 0.002, 0, 0, false, l, false);
              g.addArc(x + 15, y + 5, 0.0024, 0, 180, false, l, false);
              g.addCircle(x + 20, y + 5, 0.0026, 0, 0, false, l, false);
              g.addCircle(x + 25, y + 5, 0.001, 0, 0, false, l, false);
              g.addCircle(x + 30, y + 5, 0.0012, 0, 0, false, l, false);
              g.addLine(x + 40, y, x + 60, y, l, false);
          },
          {}, -1, false },
        { "tiny circles cut in quarters off the written grid",
          [](VDrawing &g, int l, double x, double y) {
              g.addCircle(x + 10.0004, y + 9.9996, 0.0014, 0, 0, false, l, false);
              g.addCircle(x + 20, y + 20, 0.01, 0, 0, false, l, false);
              g.addCircle(x + 30.0003, y + 20.0002, 0.0051, 0, 0, false, l, false);
              g.addLine(x + 40, y, x + 60, y, l, false);
          },
          { { "MaxArcAngle", "90" } }, -1, false, -1 },
        { "overshoots of 0.0011, Tolerance 0.1",
          [](VDrawing &g, int l, double x, double y) { drawOvershootingRectangle(g, l, x, y, 0.0011); },
          { { "Tolerance", "0.1" } }, 1, true, 0.0011 },
        { "overshoots of 0.002, Tolerance 0.01",
          [](VDrawing &g, int l, double x, double y) { drawOvershootingRectangle(g, l, x, y, 0.002); },
          { { "Tolerance", "0.01" } }, 1, true, 0.002 },
        { "lines of 0.0006 inside a path", drawShortLinesInAPath, {}, 1, true },
        { "lines of 0.0006 inside a triangle",
          [](VDrawing &g, int l, double x, double y) {
              drawShortLinesInAPath(g, l, x, y);
              g.addLine(x + 10, y, x + 5, y + 5, l, false);
              g.addLine(x + 5, y + 5, x, y, l, false);
          },
          {}, 1, true },
        { "a winding path of 1,000 lines of 0.0003 to 0.003",
          [](VDrawing &g, int l, double x, double y) {
              std::mt19937 random(1000);
              std::uniform_real_distribution<double> length(0.0003, 0.003);
              std::uniform_real_distribution<double> turn(-60.0, 60.0);
              double px = x, py = y;
              for (int i = 0; i < 1000; ++i) {
                  const double a = (30.0 + turn(random)) * VDegToRad;
                  const double step = length(random);
                  g.addLine(px, py, px + step * std::cos(a), py + step * std::sin(a), l, false);
                  px += step * std::cos(a);
                  py += step * std::sin(a);
              }
          },
          { { "Optimization", "0" } }, 1, false, -1 },
        { "lines A, C, B with B's start a float step off A's end, Tolerance 0.1, alphabetical",
          [](VDrawing &g, int l, double x, double y) {
              g.addLine(x, y, x + 0.04, y, l, false);
              g.addLine(x + 0.08, y, x + 0.12, y, l, false);
              g.addLine(x + 0.0400005, y, x + 0.08, y, l, false);
          },
          { { "Tolerance", "0.1" }, { "Optimization", "0" }, { "Sorting", "a" } }, -1, false },
    };
    for (const auto &row : rows) {
        for (const Scaled &generator : scaledGenerators()) {
            for (const double x : { 0.0, Far }) {
                SCOPED_TRACE(QStringLiteral("%1, %2, at %3")
                                 .arg(QLatin1String(row.name), generator.name)
                                 .arg(x)
                                 .toStdString());
                QByteArray text = generator.text;
                double tolerance = 0.001;
                for (const auto &[key, value] : row.options) {
                    text = withStandard(text, key, value);
                    tolerance = key == "Tolerance" ? value.toDouble() : tolerance;
                }
                VDrawing g;
                const int layer = g.addLayer(QStringLiteral("cut"));
                row.draw(g, layer, x, x * 0.8);
                const CamWritten r = write(g, text);
                if (!r.failure.isEmpty()) {
                    ADD_FAILURE() << qPrintable(r.failure) << r.program.constData();
                    continue;
                }
                if (x != 0.0 && !row.farOut)
                    continue;
                if (row.offBy >= 0) {
                    CutCheck check;
                    check.written = 0.001 * generator.unit;
                    check.goesOnWithin = check.written + 2 * row.offBy * generator.factor;
                    const QStringList found = cutProblems(
                        r.moves, writtenCuts(g, generator.unit, generator.factor),
                        tolerance * generator.factor, check);
                    EXPECT_TRUE(found.isEmpty()) << qPrintable(found.mid(0, 10).join('\n'))
                                                 << '\n' << r.program.constData();
                }
                if (row.plunges >= 0)
                    EXPECT_EQ(entriesIntoWork(r.moves).size(), row.plunges) << r.program.constData();
            }
        }
    }
}

// An NC program with an outline and three drilled holes, opened and run through the automatic
// CAM, drills the three holes as the same drawing does after a DXF save and reopen.
TEST_F(NcWrittenMachineRoadTest, HolesReadFromAProgramAreDrilledAsAfterADxfSave)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const QString source = dir.filePath(QStringLiteral("holes.ngc"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("G21 G90 G17\n"
               "G0 Z5\n"
               "G0 X0 Y0\n"
               "G1 Z-2 F100\n"
               "G1 X40 Y0\n"
               "G1 X40 Y30\n"
               "G1 X0 Y30\n"
               "G1 X0 Y0\n"
               "G0 Z5\n"
               "G98 G81 X10 Y10 Z-3 R1 F100\n"
               "X20 Y15\n"
               "X30 Y20\n"
               "G80\n"
               "M2\n");
    file.close();
    const QByteArray iso = isogenerator::text();

    VDrawing read;
    ASSERT_TRUE(read.loadFile(source));
    const QString sheet = dir.filePath(QStringLiteral("holes.dxf"));
    ASSERT_TRUE(read.saveFile(sheet));
    VDrawing reopened;
    ASSERT_TRUE(reopened.loadFile(sheet));

    const CamWritten fromRead = write(read, iso);
    ASSERT_TRUE(fromRead.failure.isEmpty()) << qPrintable(fromRead.failure);
    const CamWritten fromReopened = write(reopened, iso);
    ASSERT_TRUE(fromReopened.failure.isEmpty()) << qPrintable(fromReopened.failure);

    // The drills: plunges where the tool next comes up at the same point.
    const auto drills = [](const QList<Rs274Move> &moves) {
        QList<QPointF> at;
        for (const Rs274Move &m : entriesIntoWork(moves))
            at << QPointF(m.x, m.y);
        return at;
    };
    const QList<QPointF> readDrills = drills(fromRead.moves);
    const QList<QPointF> reopenedDrills = drills(fromReopened.moves);
    for (const QPointF hole : { QPointF(10, 10), QPointF(20, 15), QPointF(30, 20) }) {
        EXPECT_TRUE(readDrills.contains(hole)) << "no plunge at " << hole.x() << ", " << hole.y()
                                               << '\n' << fromRead.program.constData();
        EXPECT_TRUE(reopenedDrills.contains(hole)) << fromReopened.program.constData();
    }
    EXPECT_EQ(readDrills, reopenedDrills) << fromRead.program.constData() << "\n---\n"
                                          << fromReopened.program.constData();
    EXPECT_EQ(fromRead.note, fromReopened.note);
}

} // namespace
