// Reading NC programs as the machine runs them: returns home (G28, G30), work offsets and
// shifts (G10, G54 to G59.3, G92, G52, G53), the tool's height after drilling cycles and
// incremental moves, arcs (flat ones, absolute centres, turns), what is named instead of
// drawn, and values out of range. Golden fixtures in tests/data/ncread/machine, each checked
// against the interpreter on the same file.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "drawingdescription.h"
#include "files/vfilenc.h"
#include "files/vreadnote.h"
#include "ncreadsupport.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace {

using DrawingDescription::allFiniteElements;
using DrawingDescription::expectDescription;
using DrawingDescription::readExpectedLines;
using DrawingDescription::writeFile;
using NcReadSupport::describe;

constexpr int OutOfRange = 580, Calls = 843, Splines = 900, ArcTurns = 901, TurnedSystems = 902,
              NoCentre = 621, TheFirst = 622, OffCircle = 623, NoDepth = 624, LeftUnread = 625;

class NcReadMachineTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        ini->supportSubroutines = false;
    }

    // The program read from the file: its description, then "PASSED OVER: " and what the
    // open names.
    QStringList read(const QString &path, bool *ok = nullptr)
    {
        VGraphic g;
        VFileNc nc(path, &g);
        const bool result = nc.load();
        if (ok)
            *ok = result;
        EXPECT_TRUE(allFiniteElements(g)) << qPrintable(path);
        return describe(g) << QStringLiteral("PASSED OVER: ") + nc.passedOver();
    }

    QStringList readText(const QByteArray &program)
    {
        return read(writeFile(dir.filePath(QStringLiteral("program.ngc")), program));
    }

    QString text(int number) const { return ini->getText(number); }
};

// --- golden fixtures: <name>.ngc read gives <name>.ngc.expected, and moves as the
// interpreter moves on the same file, every cut on the layer of its height ---

class NcReadMachineGolden : public NcReadMachineTest,
                            public ::testing::WithParamInterface<const char *>
{
};

TEST_P(NcReadMachineGolden, ReadsAsExpected)
{
    const QString path
        = testDataPath(QStringLiteral("ncread/machine/")) + QLatin1String(GetParam());
    bool ok = false;
    const QStringList actual = read(path, &ok);
    ASSERT_TRUE(ok);
    const QString expectedPath = path + QLatin1String(".expected");
    if (qEnvironmentVariableIsSet("VANTREL_WRITE_GOLDEN")) {
        QFile out(expectedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((actual.join('\n') + '\n').toUtf8());
        return;
    }
    QStringList expected;
    ASSERT_TRUE(readExpectedLines(expectedPath, &expected)) << qPrintable(expectedPath);
    // The open's line ends blank when nothing was passed over; the golden file is trimmed.
    QStringList trimmed;
    for (const QString &line : actual)
        trimmed << line.trimmed();
    expectDescription(trimmed, expected, GetParam());
}

TEST_P(NcReadMachineGolden, MovesAsTheInterpreterSays)
{
    VANTREL_SKIP_WITHOUT_RS274();
    NcReadSupport::expectMovesOfTheInterpreter(testDataPath(QStringLiteral("ncread/machine/"))
                                                   + QLatin1String(GetParam()),
                                               dir.path(), true);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NcReadMachineGolden,
                         ::testing::Values("homeandoffsets.ngc", "frames.ngc", "drilling.ngc",
                                           "arcs.ngc", "namedandskipped.ngc",
                                           "drillingseries.ngc"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

// The interpreter's canonical output is in the program's frame: the oracle's moves are put
// into the machine's by the offsets it reports, as the reader draws them.
TEST_F(NcReadMachineTest, OracleMovesAreTheMachines)
{
    const QByteArray output = "SET_G5X_OFFSET(2, 100.0000, -50.0000, 1.0000, 0, 0, 0)\n"
                              "SET_G92_OFFSET(1.0000, 2.0000, 3.0000, 0, 0, 0)\n"
                              "STRAIGHT_FEED(5.0000, 5.0000, -1.0000, 0, 0, 0)\n"
                              "ARC_FEED(10.0000, 0.0000, 5.0000, 0.0000, -2, -1.0000, 0, 0, 0)\n"
                              "USE_LENGTH_UNITS(CANON_UNITS_INCHES)\n"
                              "SET_G92_OFFSET(0, 0, 0, 0, 0, 0)\n"
                              "SET_G5X_OFFSET(1, 0, 0, 0, 0, 0, 0)\n"
                              "STRAIGHT_TRAVERSE(1.0000, 2.0000, 0.0000, 0, 0, 0)\n";
    const QList<NcReadSupport::MachineMove> moves = NcReadSupport::machineMoves(output);
    ASSERT_EQ(moves.size(), 3);
    EXPECT_DOUBLE_EQ(moves[0].move.x, 106);
    EXPECT_DOUBLE_EQ(moves[0].move.y, -43);
    EXPECT_DOUBLE_EQ(moves[0].move.z, 3);
    EXPECT_DOUBLE_EQ(moves[1].move.x, 111);
    EXPECT_DOUBLE_EQ(moves[1].move.cx, 106);
    EXPECT_DOUBLE_EQ(moves[1].move.cy, -48);
    EXPECT_EQ(moves[1].move.turn, -2);
    EXPECT_DOUBLE_EQ(moves[2].move.x, 25.4);
    EXPECT_DOUBLE_EQ(moves[2].unit, 25.4);
}

// --- named cases: a small program, what it draws and what the open names ---

struct MachineCase
{
    const char *name;
    const char *program;
    QStringList expected; // the LAYERS line, the elements, then "PASSED OVER: ..."
};

class NcReadMachineCases : public NcReadMachineTest,
                           public ::testing::WithParamInterface<MachineCase>
{
};

// Texts named by number in the expectations ("{580}") are the shipped language's.
TEST_P(NcReadMachineCases, ReadAsExpected)
{
    const MachineCase &c = GetParam();
    QStringList expected;
    for (QString line : c.expected) {
        for (int number : { OutOfRange, Calls, Splines, ArcTurns, TurnedSystems, NoCentre,
                            TheFirst, OffCircle, NoDepth, LeftUnread })
            line.replace(QStringLiteral("{%1}").arg(number), text(number));
        expected << line;
    }
    expectDescription(readText(c.program), expected, c.name);
}

const MachineCase machineCases[] = {
    // G92 shifts what follows by where the tool stands; G92.2 suspends, G92.3 restores.
    { "ShiftSuspendedAndRestored",
      "G1 X10 Y0\nG92 X0\nG92.2\nG1 X1\nG92.3\nG1 X2",
      { "LAYERS default", "LINE default 0 0 10 0", "LINE default 10 0 1 0", "LINE default 1 0 12 0",
        "PASSED OVER: " } },
    // G91 G28: the point is taken from the tool's place; only the named axes go home.
    { "IncrementalHomeOnOneAxis",
      "G0 Z5\nG1 X10 Y3\nG91 G28 X5\nG90 G1 X20",
      { "LAYERS default Z5", "LINE Z5 0 0 10 3", "RAPID Z5 15 3", "LINE Z5 0 3 20 3",
        "PASSED OVER: " } },
    // A coordinate system turned by R is not followed, and said so.
    { "TurnedSystemNamed",
      "G10 L2 P1 X1 R30\nG1 X5",
      { "LAYERS default", "LINE default 0 0 6 0", "PASSED OVER: {902} 1" } },
    // Heights named in inches are kept in inches; a height met before keeps its layer.
    { "HeightsInTheProgramsUnits",
      "G20 G0 Z0.2\nG1 X1\nG91 G1 Z-0.3\nG1 X1\nG90 G1 Z0.2\nG91 G1 Z-0.3 X1",
      { "LAYERS default Z0.2 Z-0.1", "LINE Z0.2 0 0 25.4 0", "LINE Z-0.1 25.4 0 50.8 0",
        "LINE Z-0.1 50.8 0 76.2 0", "PASSED OVER: " } },
    // Coordinates beyond 1e9 are dropped and named, one by one, as a drawing's are; an arc
    // that lost its centre so is named too.
    { "OutOfRangeNamed",
      "G1 X2e9 Y5\nG1 X1e400\nG91 G1 X9e8\nG1 X9e8\nG90 G2 X10 Y5 I2e9\nG20 G1 Z5e8",
      { "LAYERS default", "LINE default 0 0 0 5", "LINE default 0 5 900000000 5",
        "PASSED OVER: I 1 ({580}), X 3 ({580}), Z 1 ({580}), {621} 1 ({622} G90G2X10Y5I2E9)" } },
    // Each turn beyond the first is a whole circle before the arc.
    { "TurnsAsCircles",
      "G0 X10\nG3 X0 Y0 I-5 J0 P3\nG2 X10 Y0 I5 P2",
      { "LAYERS default", "CIRCLE default 5 0 5", "CIRCLE default 5 0 5", "ARC default 5 0 5 0 180",
        "CIRCLE default 5 0 5 CW", "ARC default 5 0 5 180 0 CW", "PASSED OVER: " } },
    // Subroutine bodies are not drawn where they stand, whatever their name.
    { "SubroutineBodiesNotDrawn",
      "O<edge> SUB\nG1 X50\nO<edge> ENDSUB\nO100 SUB\nG1 Y50\nO100 ENDSUB\nO<edge> CALL\nG1 X1",
      { "LAYERS default", "LINE default 0 0 1 0", "PASSED OVER: {843} 1" } },
    // A definition that never ends takes the rest of the program, and says how much.
    { "UnendedSubroutine",
      "G1 X1\nO7 SUB\nG1 X2\nG1 Y5\nM2",
      { "LAYERS default", "LINE default 0 0 1 0", "PASSED OVER: {625} 3 (O7)" } },
    { "UnendedAfterAnEndedOne",
      "O<a> SUB\nG1 X9\nO<a> ENDSUB\nG1 X1\nO<b> SUB\nG1 X2",
      { "LAYERS default", "LINE default 0 0 1 0", "PASSED OVER: {625} 1 (O<B>)" } },
    // An arc block without a centre word draws nothing from the arc before: the tool goes
    // on from its end.
    { "ArcWithoutCentreAfterArc",
      "G2 X0 Y10 I0 J5\nG2 X10 Y10\nG1 X20",
      { "LAYERS default", "ARC default 0 5 5 270 90 CW", "LINE default 10 10 20 10",
        "PASSED OVER: {621} 1 ({622} G2X10Y10)" } },
    { "ArcWithRadiusOutOfRange",
      "G2 X0 Y10 I0 J5\nG2 X10 Y10 R2e9\nG3 X0 Y10 R0\nG1 X20",
      { "LAYERS default", "ARC default 0 5 5 270 90 CW", "LINE default 0 10 20 10",
        "PASSED OVER: R 1 ({580}), {621} 2 ({622} G2X10Y10R2E9)" } },
    // No centre word carries over, I, J or R, nor the turns of P.
    { "CentreWordsHoldForTheirBlock",
      "G3 X10 Y0 R5 P2\nG3 X0 Y0\nG1 Y5\nG2 X5 Y0 I5\nG2 X0 Y5",
      { "LAYERS default", "CIRCLE default 5 0 5", "ARC default 5 0 5 180 0",
        "LINE default 0 0 0 5", "ARC default 5 5 5 180 270 CW",
        "PASSED OVER: {621} 2 ({622} G3X0Y0)" } },
    { "ArcWithoutCentreFarOut",
      "G0 X25000 Y12000\nG2 X25000 Y12010 I0 J5\nG2 X25010 Y12010\nG1 X25020",
      { "LAYERS default", "ARC default 25000 12005 5 270 90 CW",
        "LINE default 25010 12010 25020 12010", "PASSED OVER: {621} 1 ({622} G2X25010Y12010)" } },
    // Seen from above, a flat arc without a centre is no move either.
    { "FlatArcWithoutCentre",
      "G18 G2 X10\nG17 G1 Y5",
      { "LAYERS default", "LINE default 10 0 10 5", "PASSED OVER: {621} 1 ({622} G18G2X10)" } },
    // An end off the circle through the start is drawn as before and named.
    { "ArcEndingOffItsCircle",
      "G1 X10\nG2 X20 Y0 I15 J0\nG3 X30 Y0 I5.004\nG2 X40 Y0 I5.05 J0\nG1 X50",
      { "LAYERS default", "LINE default 0 0 10 0", "LINE default 10 0 20 0",
        "ARC default 25.004 0 5.004 180 0", "ARC default 35.05 0 5.05 180 0 CW",
        "LINE default 40 0 50 0", "PASSED OVER: {623} 2 ({622} G2X20Y0I15J0)" } },
    // A drilling series without a depth drills nothing; the tool goes on from the block's end.
    { "CycleWithoutDepth",
      "G0 Z5\nG81 X10 R2\nX20 Z-1\nG80 G1 X30",
      { "LAYERS default Z5 Z-1 Z2", "RAPID Z-1 20 0", "LINE Z2 20 0 30 0",
        "PASSED OVER: {624} 1 ({622} G81X10R2)" } },
};

INSTANTIATE_TEST_SUITE_P(Cases, NcReadMachineCases, ::testing::ValuesIn(machineCases),
                         [](const auto &info) { return std::string(info.param.name); });

// What the reader names as refused, the machine refuses: the interpreter stops at the block
// (or, for a definition that never ends, at the end of the program), and the open names the
// block's kind.
TEST_F(NcReadMachineTest, NamesTheBlocksTheMachineRefuses)
{
    VANTREL_SKIP_WITHOUT_RS274();
    struct Refused
    {
        const char *name;
        const char *program;
        const char *block; // as the interpreter quotes it
        int named;
    };
    const Refused cases[] = {
        { "ArcWithoutCentre", "F100\nG2 X0 Y10 I0 J5\nG2 X10 Y10\nG1 X20\nM2\n", "G2 X10 Y10",
          NoCentre },
        { "ArcOfRadiusZero", "F100\nG1 X5\nG3 X0 Y10 R0\nM2\n", "G3 X0 Y10 R0", NoCentre },
        { "ArcEndingOffItsCircle", "F100\nG1 X10\nG2 X20 Y0 I15 J0\nG1 X30\nM2\n",
          "G2 X20 Y0 I15 J0", OffCircle },
        { "ArcEndingOffItsCircleFarOut",
          "F100\nG0 X25000 Y12000\nG3 X25010 Y12000 I5.05 J0\nM2\n",
          "G3 X25010 Y12000 I5.05 J0", OffCircle },
        { "FlatArcWithoutCentre", "F100\nG18 G2 X10 Z0\nM2\n", "G18 G2 X10 Z0", NoCentre },
        { "CycleWithoutDepth", "F100\nG0 Z5\nG81 X10 R2\nM2\n", "G81 X10 R2", NoDepth },
        { "UnendedSubroutine", "F100\nG1 X1\nO7 sub\nG1 X2\nM2\n", "M2", LeftUnread },
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(dir.filePath(QStringLiteral("refused.ngc")), c.program);
        QByteArray output, errors;
        EXPECT_FALSE(runRs274(path, output, errors, dir.path()));
        EXPECT_TRUE((output + errors).contains(c.block)) << (output + errors).constData();
        const QStringList lines = read(path);
        EXPECT_TRUE(lines.last().contains(text(c.named))) << qPrintable(lines.last());
    }
}

// Turns beyond what is drawn are named; the circles drawn stop there (101 for each
// program line: the first turn and 100 more).
TEST_F(NcReadMachineTest, TurnsBeyondTheLimitAreNamed)
{
    const QStringList lines = readText("G0 X10\nG2 X10 Y0 I5 J0 P1000\nG2 X10 Y0 I5 J0 P101");
    EXPECT_EQ(lines.filter(QStringLiteral("CIRCLE")).size(), 202);
    EXPECT_EQ(lines.last(),
              QStringLiteral("PASSED OVER: ") + text(ArcTurns) + QStringLiteral(" 1"));
}

// Offsets, returns and cycles fed hostile values end with finite elements.
TEST_F(NcReadMachineTest, HostileFramesReadSafely)
{
    const QByteArray programs[] = {
        "G10 L2 P99999999999 X1\nG10 L20 P-3 X1\nG10 L2 P0 X9e8\nG1 X9e8",
        "G92 X-9e8\nG1 X9e8\nG52 X9e8\nG1 X9e8\nG28 X9e8 Y9e8 Z9e8\n",
        "G59.9 G54.5 G92.7 G28.5 G5.9 G90.5\nG1 X1",
        "G91 G81 R9e8 Z9e8 X1\nG81 R-9e8 Z-9e8 X2\nG80",
        "G0 Z1\n" + QByteArray(3000, 'Z').replace("Z", "G91 G1 Z0.0001\n"),
        "G2 X1 Y0 R1e9 P2147483647\nG18 G2 X1 Z0 I1 P2147483647\nG3 I1 P-5",
        "O1 SUB\nO1 SUB\n",
        "G7 G1 X1e9\nG5 X1e9 Y1e9\nG5.2 X1 Y1 P1 L3\nX2 Y2\nG5.3",
    };
    for (const QByteArray &program : programs) {
        VGraphic g;
        VFileNc nc(QStringLiteral("hostile.ngc"), &g);
        nc.setFileText(program);
        nc.splitLines('\r', '\n');
        nc.parseNc();
        EXPECT_TRUE(allFiniteElements(g)) << program.left(40).constData();
        EXPECT_LE(g.countLayers(), VGraphic::MaxLayers);
    }
}

} // namespace
