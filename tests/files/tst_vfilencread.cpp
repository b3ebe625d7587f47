// Reading NC programs back into a drawing: word rules, moves, layers, subroutines, hostile
// programs, golden fixtures, our own generator's programs and the machine-control package's
// sample programs checked against its interpreter.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "drawingdescription.h"
#include "files/vfilenc.h"
#include "files/vreadnote.h"
#include "ncgoldendrawings.h"
#include "ncreadsupport.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using DrawingDescription::allFiniteElements;
using DrawingDescription::expectDescription;
using DrawingDescription::readExpectedLines;
using DrawingDescription::sameLine;
using DrawingDescription::writeFile;

QList<const VElement *> live(const VGraphic &g)
{
    QList<const VElement *> result;
    for (const VElement *e : g.elements) {
        if (e->hasFlags(VElement::ACTIVE) && e->hasFlags(VElement::VISIBLE))
            result << e;
    }
    return result;
}

using NcReadSupport::describe;
using NcReadSupport::expectMovesOfTheInterpreter;

class VFileNcReadTest : public ProgramFolderTest
{
protected:
    std::unique_ptr<VGraphic> newGraphic()
    {
        auto g = std::make_unique<VGraphic>();
        return g;
    }

    // Parses the text as the contents of a file of the given extension.
    std::unique_ptr<VGraphic> parse(const QByteArray &text, const QString &extension,
                                    bool *result = nullptr)
    {
        auto g = newGraphic();
        VFileNc nc(QStringLiteral("program.") + extension, g.get());
        nc.setFileText(text);
        nc.splitLines('\r', '\n');
        const bool ok = nc.parseNc();
        if (result)
            *result = ok;
        return g;
    }

    std::unique_ptr<VGraphic> loadFile(const QString &path, bool *result)
    {
        auto g = newGraphic();
        VFileNc nc(path, g.get());
        *result = nc.load();
        return g;
    }
};

// --- named cases: program, extension, subroutine setting, expected elements ---

struct ReadCase
{
    const char *name;
    const char *program;
    const char *extension;
    bool subroutines;
    QStringList expected; // the LAYERS line, then the elements
    bool result = true;
};

const ReadCase readCases[] = {
    // The target starts at the start position: a first block without X moves along Y.
    { "FirstBlockWithoutX", "G1 Y10", "NC", false, { "LAYERS default", "LINE default 0 0 0 10" } },
    { "RapidBetweenRapids",
      "G0 X10 Y10\nG0 X20 Y10\nG1 X20 Y20",
      "NC",
      false,
      { "LAYERS default", "RAPID default 10 10", "LINE default 20 10 20 20" } },
    { "SingleRapidLeavesNone",
      "G0 X10 Y10\nG1 X20 Y10",
      "NC",
      false,
      { "LAYERS default", "LINE default 10 10 20 10" } },
    { "LastRapidIsMarked",
      "G1 X5\nG0 X10 Y10",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 5 0", "RAPID default 10 10" } },
    { "Incremental",
      "G1 X0 Y0\nG91\nG1 X5\nG1 X5\nG90 G1 X1",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 5 0", "LINE default 5 0 10 0",
        "LINE default 10 0 1 0" } },
    { "ColonAddsOnce",
      "G1 X10\nG1 X:5\nG1 X20",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 10 0", "LINE default 10 0 15 0",
        "LINE default 15 0 20 0" } },
    // G0 then X5, not the hexadecimal number 0X5.
    { "WordsWithoutBlanks",
      "G0X5Y5\nG1X10Y5\nG2X20Y5I5J0",
      "NC",
      false,
      { "LAYERS default", "LINE default 5 5 10 5", "ARC default 15 5 5 180 0 CW" } },
    { "PlusSign", "G1 X+5 Y+2.5", "NC", false, { "LAYERS default", "LINE default 0 0 5 2.5" } },
    // Only decimal numbers: the rest of "0x10" is no part of X, INF and NAN are no numbers,
    // and 1e400 does not fit.
    { "NoHexInfNan",
      "G1 X0x10 Y5\nG1 XINF Y6\nG1 XNAN Y7\nG1 X1e400 Y8\nG1 X2e9 Y9",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 0 5", "LINE default 0 5 0 6", "LINE default 0 6 0 7",
        "LINE default 0 7 0 8", "LINE default 0 8 0 9" } },
    // G91.1 (arc centres incremental in other dialects) is not G91.
    { "WholeGCodesOnly",
      "G91.1\nG1 X5\nG1 X5",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 5 0" } },
    { "FullCircleFromIJ",
      "G0 X10 Y0\nG2 X10 Y0 I5 J0",
      "NC",
      false,
      { "LAYERS default", "CIRCLE default 15 0 5 CW" } },
    { "HalfCircleCcwFromR",
      "G3 X10 Y0 R5",
      "NC",
      false,
      { "LAYERS default", "ARC default 5 0 5 180 0" } },
    { "HalfCircleCwFromR",
      "G2 X10 Y0 R5",
      "NC",
      false,
      { "LAYERS default", "ARC default 5 0 5 180 0 CW" } },
    // G12/G13 and a negative R put the centre across the chord: the long way round.
    { "LongArcs",
      "G2 X10 Y10 R10\nG0 X0 Y0\nG12 X10 Y10 R10\nG0 X0 Y0\nG2 X10 Y10 R-10",
      "NC",
      false,
      { "LAYERS default", "ARC default 10 0 10 180 90 CW", "ARC default 0 10 10 270 0 CW",
        "ARC default 0 10 10 270 0 CW" } },
    // A radius of 0 makes nothing, and the next move reusing it neither.
    { "ZeroRadius",
      "G2 X10 Y0 R0\nG2 X20 Y0\nG1 X30",
      "NC",
      false,
      { "LAYERS default", "LINE default 20 0 30 0" } },
    { "ToolOffsetPerBlock",
      "G41 G1 X10\nG1 X20\nG42 G1 X30\nG40 G1 X40",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 10 0 L", "LINE default 10 0 20 0",
        "LINE default 20 0 30 0 R", "LINE default 30 0 40 0 O" } },
    { "ZLayers",
      "G1 X1 Z-1\nG1 X2\nG1 Z-2\nG1 X3 Z=P3",
      "NC",
      false,
      { "LAYERS default Z-1 Z-2 Z=P3", "LINE Z-1 0 0 1 0", "LINE Z-1 1 0 2 0",
        "LINE Z=P3 2 0 3 0" } },
    { "SubroutineCallAndReturn",
      "(main) G71 L100\nG1 X5\nM2\nG1 X99\nN100 G1 Y5 (sub X7)\nG72",
      "D",
      true,
      { "LAYERS default", "LINE default 0 0 0 5", "LINE default 0 5 5 5" } },
    { "SubroutinesOffForNc",
      "G71 L100\nG1 X5\nM2\nG1 X9\nN100 G1 Y5\nG72",
      "NC",
      true,
      { "LAYERS default", "LINE default 0 0 5 0", "LINE default 5 0 9 0",
        "LINE default 9 0 9 5" } },
    { "SubroutinesOffBySetting",
      "G71 L100\nG1 X5\nN100 G1 Y5\nG72",
      "D",
      false,
      { "LAYERS default", "LINE default 0 0 5 0", "LINE default 5 0 5 5" } },
    { "MissingLabelEndsProgram",
      "G1 X1\nG71 L7\nG1 X2",
      "D",
      true,
      { "LAYERS default", "LINE default 0 0 1 0" } },
    // After G20 lengths are inches (coordinates, centre offsets, radii), after G21
    // millimetres again; words count in either case.
    { "InchesUntilG21",
      "g20 G1 X1 Y0\nG2 X2 Y0 I0.5\nG3 X3 Y0 R0.5\nG91 G1 X1\nG21 G90 G1 X0 Y0",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 25.4 0", "ARC default 38.1 0 12.7 180 0 CW",
        "ARC default 63.5 0 12.7 180 0", "LINE default 76.2 0 101.6 0",
        "LINE default 101.6 0 0 0" } },
    { "InchesFarOut",
      "G20 G0 X984.25 Y393.7\nG1 X984.3 Y393.7",
      "NC",
      false,
      { "LAYERS default", "LINE default 24999.95 9999.98 25001.22 9999.98" } },
    // A program that calls itself for ever is cut off and reported.
    { "EndlessCallsStop", "N1 G71 L2\nN2 G72 G71 L1", "D", true, { "LAYERS default" }, false },
    { "EmptyProgram", "", "NC", false, { "LAYERS default" }, false },
    // Comments hold no moves, whatever the extension; one left open ends with its line.
    { "CommentsHoldNoMoves",
      "G1 X10\n(NEXT: X50 Y50 IS THE CLAMP)\nG1 X20 (X70) Y5\nG1 Y0 (open X80\nG1 X30",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 10 0", "LINE default 10 0 20 5",
        "LINE default 20 5 20 0", "LINE default 20 0 30 0" } },
    { "CommentsHoldNoMovesInCnc",
      "G1 X10 (MOVE TO X50 Y50)\n(Y80)G1 Y5",
      "CNC",
      false,
      { "LAYERS default", "LINE default 0 0 10 0", "LINE default 10 0 10 5" } },
    // An omitted I or J is no offset on its axis: it neither starts at a mark nor carries
    // over from the block before.
    { "ArcWithoutJ",
      "G0 X1 Y0\nG3 X-1 Y0 I-1",
      "NC",
      false,
      { "LAYERS default", "ARC default 0 0 1 0 180" } },
    { "ArcWithoutIAfterOneWithI",
      "G1 X0 Y0\nG2 X10 Y0 I5 J0\nG2 X10 Y10 J5",
      "NC",
      false,
      { "LAYERS default", "ARC default 5 0 5 180 0 CW", "ARC default 10 5 5 270 90 CW" } },
    // Blanks inside a word mean nothing, as for the machines.
    { "BlanksInsideWords",
      "G1 X 10 Y 5 F100\nG 1 X 1 0.5 Y - 2",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 10 5", "LINE default 10 5 10.5 -2" } },
    // An empty first line is a block of its own.
    { "EmptyFirstLine",
      "\nG1 X5 Y5 F10\nG1 X10 Y5",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 5 5", "LINE default 5 5 10 5" } },
    { "EmptyFirstLineInches",
      "\nG20\nG1 X1",
      "NC",
      false,
      { "LAYERS default", "LINE default 0 0 25.4 0" } },
    // A circular move with its centre and no end is a whole circle.
    { "FullCircleWithoutXY",
      "G0 X10 Y0\nG2 I-10 J0",
      "NC",
      false,
      { "LAYERS default", "CIRCLE default 0 0 10 CW" } },
    { "FullCircleFromIAlone",
      "G0 X10 Y0\nG3 I-10\nG1 X20",
      "NC",
      false,
      { "LAYERS default", "CIRCLE default 0 0 10", "LINE default 10 0 20 0" } },
    // Arcs in the XZ and YZ planes are seen from above: lines along X or Y, with a piece
    // for each turn back.
    { "ArcInXzIsALine",
      "G0 X10 Y0\nG18 G2 X20 Z0 I5 K0\nG1 X30",
      "NC",
      false,
      { "LAYERS default Z0", "LINE Z0 10 0 20 0", "LINE Z0 20 0 30 0" } },
    { "ArcInXzTurnsBack",
      "G18 G2 X0 Z10 I0 K5",
      "NC",
      false,
      { "LAYERS default Z10", "LINE Z10 0 0 5 0", "LINE Z10 5 0 0 0" } },
    { "FullCircleInXz",
      "G0 X10\nG18 G2 I5",
      "NC",
      false,
      { "LAYERS default", "LINE default 10 0 20 0", "LINE default 20 0 10 0" } },
    { "ArcInXzFromR",
      "G18 G3 X10 Z0 R5\nG17 G2 X20 Y0 R5",
      "NC",
      false,
      { "LAYERS default Z0", "LINE Z0 0 0 10 0", "ARC Z0 15 0 5 180 0 CW" } },
    { "ArcInYzIsALine",
      "G19 G3 Y10 Z0 J5 K0",
      "NC",
      false,
      { "LAYERS default Z0", "LINE Z0 0 0 0 10" } },
    { "HelixAcrossXzMovesY",
      "G18 G2 X10 Y4 Z0 I5 K0",
      "NC",
      false,
      { "LAYERS default Z0", "LINE Z0 0 0 10 4" } },
    { "ArcInXzFarOut",
      "G0 X25000 Y12000\nG18 G3 X25000 Z0 K0.5",
      "NC",
      false,
      { "LAYERS default Z0", "LINE Z0 25000 12000 24999.5 12000",
        "LINE Z0 24999.5 12000 25000.5 12000", "LINE Z0 25000.5 12000 25000 12000" } },
};

class NcReadCases : public VFileNcReadTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(NcReadCases, ReadAsExpected)
{
    const ReadCase &c = GetParam();
    VIni::instance()->supportSubroutines = c.subroutines;
    bool ok = false;
    const auto g = parse(c.program, QLatin1String(c.extension), &ok);
    EXPECT_EQ(ok, c.result);
    expectDescription(describe(*g), c.expected, c.name);
    EXPECT_TRUE(allFiniteElements(*g));
}

INSTANTIATE_TEST_SUITE_P(Cases, NcReadCases, ::testing::ValuesIn(readCases),
                         [](const auto &info) { return std::string(info.param.name); });

// --- undo, loading road, hostile input ---

TEST_F(VFileNcReadTest, OneUndoTakesTheWholeLoad)
{
    const auto g = parse("G0 X1 Y1\nG0 X5 Y5\nG1 X10 Z-1\nG2 X20 Y5 R5\nG0 X0 Y0", "NC");
    ASSERT_GE(g->elements.size(), 4);
    for (const VElement *e : std::as_const(g->elements))
        EXPECT_EQ(e->createdStep, g->undoStep) << qPrintable(e->description());
    ASSERT_TRUE(g->canUndo());
    g->undo();
    EXPECT_TRUE(live(*g).isEmpty());
    g->redo();
    EXPECT_EQ(live(*g).size(), g->elements.size());
}

TEST_F(VFileNcReadTest, LoadsFilesByTheirExtension)
{
    VIni::instance()->supportSubroutines = true;
    const QString path = dir.filePath(QStringLiteral("part.d"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("(X9 Y9)G71 L5\r\nM2\r\nN5 G1 X1 (G1 X8)\r\nG72\r\n");
    f.close();
    bool ok = false;
    auto g = loadFile(path, &ok);
    ASSERT_TRUE(ok);
    expectDescription(describe(*g), { "LAYERS default", "LINE default 0 0 1 0" }, "part.d");
    // The same text in an NC file: no subroutines; the comments hold no moves there either.
    const QString nc = dir.filePath(QStringLiteral("part.nc"));
    ASSERT_TRUE(QFile::copy(path, nc));
    g = loadFile(nc, &ok);
    ASSERT_TRUE(ok);
    expectDescription(describe(*g), { "LAYERS default", "LINE default 0 0 1 0" }, "part.nc");
    // Missing files and folders fail; without a document nothing is read.
    g = loadFile(dir.filePath(QStringLiteral("missing.nc")), &ok);
    EXPECT_FALSE(ok);
    g = loadFile(dir.path(), &ok);
    EXPECT_FALSE(ok);
    VFileNc none(nc, nullptr);
    EXPECT_FALSE(none.load());
}

TEST_F(VFileNcReadTest, ReplacesTheDocumentAndReportsProgress)
{
    TestShell shell;
    auto g = parse("G1 X5 Z1", "NC");
    VFileNc nc(QStringLiteral("b.nc"), g.get());
    nc.setFileText("G1 Y5\nG1 Y6\n");
    nc.splitLines('\r', '\n');
    ASSERT_TRUE(nc.parseNc());
    expectDescription(describe(*g),
                      { "LAYERS default", "LINE default 0 0 0 5", "LINE default 0 5 0 6" },
                      "second load");
    EXPECT_EQ(shell.progressStarts, 2);
    EXPECT_EQ(shell.progressEnds, 2);
    EXPECT_EQ(shell.lastProgressTotal, 12);
}

// Hostile programs end, fail or read without any non-finite value, whatever they hold.
TEST_F(VFileNcReadTest, HostileProgramsEnd)
{
    VIni::instance()->supportSubroutines = true;
    QByteArray longLine(200000, 'G');
    longLine += "1 X5";
    QByteArray manyZ;
    for (int i = 0; i < 600; ++i)
        manyZ += "G1 X" + QByteArray::number(i) + " Z" + QByteArray::number(i) + "\n";
    QByteArray deepCalls;
    for (int i = 0; i < 3000; ++i)
        deepCalls += "N" + QByteArray::number(i) + " G71 L" + QByteArray::number(i + 1) + "\n";
    const QByteArray programs[] = {
        longLine,
        manyZ,
        deepCalls,
        "N1 G71 L1\n",
        "N1 G72 G71 L1 G72\nN2 G71 L1\n",
        "G91\n" + QByteArray(1000, 'X').replace("X", "G1 X9e8 Y9e8\n"),
        "G2 X1e9 Y-1e9 R1e-9\nG3 X-1e9 I1e9 J1e9\nG13 X5 R-1e-30\n",
        "G71 L2147483648\nG71 L-2147483649\nN99999999999 G72\nM2",
        QByteArray("G1\0X5\0Y\0\xff\xfe Z", 12),
        "Z\nZZZZ\nZ12345678901234567890\nX:\nX:G\nX-\nG-\nG.\nG:\nM\nM2\nR:\nI.\nJ-",
        "G18 G2 X1e9 Z-1e9 R1e-9\nG19 G3 Y-1e9 K1e9 J1e9\nG18 G2 I1e-30\nG18 G3 K9e8 Z9e8\n",
        "G18 G2 X5 Y5 R0\nG19 G12 Z5 R-3\nG2 K\nG17 G2 I0 J0\n" + QByteArray(5000, ' ') + "\t\n",
    };
    for (const QByteArray &program : programs) {
        for (const char *extension : { "NC", "D" }) {
            const auto g = parse(program, QLatin1String(extension));
            EXPECT_TRUE(allFiniteElements(*g)) << program.left(40).constData();
            EXPECT_LE(g->countLayers(), VGraphic::MaxLayers);
        }
    }
}

// --- golden fixtures: tests/data/ncread/<name> read into a document gives <name>.expected ---

class NcReadGolden : public VFileNcReadTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(NcReadGolden, ReadsAsExpected)
{
    VIni::instance()->supportSubroutines = true;
    const QString path = testDataPath(QStringLiteral("ncread/")) + QLatin1String(GetParam());
    bool ok = false;
    const auto g = loadFile(path, &ok);
    ASSERT_TRUE(ok);
    const QString expectedPath = path + QLatin1String(".expected");
    if (qEnvironmentVariableIsSet("VANTREL_WRITE_GOLDEN")) {
        QFile out(expectedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((describe(*g).join('\n') + '\n').toUtf8());
        return;
    }
    QStringList expected;
    ASSERT_TRUE(readExpectedLines(expectedPath, &expected)) << qPrintable(expectedPath);
    ASSERT_FALSE(expected.isEmpty()) << qPrintable(expectedPath);
    expectDescription(describe(*g), expected, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, NcReadGolden,
                         ::testing::Values("mill.nc", "drawingscale.cnc", "subroutines.d",
                                           "blanks.ngc", "fullcircles.ngc", "planes.ngc",
                                           "semicolons.ngc", "drilling.ngc"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.replace(QLatin1Char('.'), QLatin1Char('_')).toStdString();
                         });

// --- our own generator's programs read back ---

bool near(double a, double b)
{
    return std::fabs(a - b) < 0.002;
}

// The programs written from the golden drawings read back into their lines, arcs and
// circles, in order, with the drawing's centres and directions; the rapid marks stand where
// the tool went down without cutting (the drawing's points).
TEST_F(VFileNcReadTest, OwnProgramsReadBackAsTheirDrawings)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    // The font list is read once per process (each test runs in its own under ctest).
    ASSERT_GT(fonts()->numFonts(), 0) << "the fonts were read from another folder before";
    for (const ncgolden::Drawing &d : ncgolden::drawings) {
        SCOPED_TRACE(d.name);
        auto drawing = newGraphic();
        d.build(*drawing);
        VDrawing strokes;
        for (const VElement *e : std::as_const(drawing->elements)) {
            if (e->type == VElement::TEXT)
                strokes.textToElements(e);
            else
                strokes.addElement(e, false);
        }
        bool ok = false;
        const auto g = loadFile(testDataPath(QStringLiteral("nc/%1.ngc").arg(d.name)), &ok);
        ASSERT_TRUE(ok);
        QList<const VElement *> cuts;
        QList<const VElement *> rapids;
        for (const VElement *e : live(*g))
            (e->type == VElement::RAPID ? rapids : cuts) << e;
        QList<const VElement *> wanted;
        QList<const VElement *> points;
        for (const VElement *e : std::as_const(strokes.elements))
            (e->type == VElement::POINT ? points : wanted) << e;
        ASSERT_EQ(cuts.size(), wanted.size());
        for (qsizetype i = 0; i < cuts.size(); ++i) {
            const VElement *a = cuts.at(i);
            const VElement *b = wanted.at(i);
            EXPECT_EQ(a->type, b->type) << "element " << i;
            if (a->type == VElement::LINE) {
                EXPECT_TRUE(near(a->x1, b->x1) && near(a->y1, b->y1) && near(a->x2, b->x2)
                            && near(a->y2, b->y2))
                    << qPrintable(a->description()) << " / " << qPrintable(b->description());
            } else {
                EXPECT_TRUE(near(a->cx, b->cx) && near(a->cy, b->cy) && near(a->cr, b->cr))
                    << qPrintable(a->description()) << " / " << qPrintable(b->description());
                EXPECT_EQ(a->hasFlags(VElement::REVERSED), b->hasFlags(VElement::REVERSED));
                if (a->type == VElement::ARC) {
                    EXPECT_TRUE(near(a->a1, b->a1) && near(a->a2, b->a2))
                        << qPrintable(a->description()) << " / " << qPrintable(b->description());
                }
            }
            // Cuts lie at the depth of their layer, below the safe height.
            EXPECT_TRUE(g->getLayerName(a->layer).startsWith(QLatin1String("Z-")));
        }
        // Every point of the drawing is a place the tool moved on from rapidly.
        for (const VElement *p : std::as_const(points)) {
            bool found = false;
            for (const VElement *r : std::as_const(rapids))
                found = found || (near(r->x1, p->x1) && near(r->y1, p->y1));
            EXPECT_TRUE(found) << "no rapid at the point " << p->x1 << ", " << p->y1;
        }
    }
}

// --- the machine-control package's sample programs ---

QStringList samplePrograms()
{
    QStringList found;
    for (const char *folder :
         { "/usr/share/linuxcnc", "/usr/share/doc/linuxcnc", "/usr/share/axis" }) {
        QDirIterator it(QString::fromLatin1(folder), { QStringLiteral("*.ngc") }, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
    }
    found.sort();
    found.removeDuplicates();
    return found;
}

TEST_F(VFileNcReadTest, SampleProgramsReadWithoutFailure)
{
    const QStringList programs = samplePrograms();
    if (programs.isEmpty())
        VANTREL_SKIP_MISSING("the sample programs of linuxcnc-uspace");
    int read = 0;
    for (const QString &path : programs) {
        bool ok = false;
        const auto g = loadFile(path, &ok);
        // Only an empty program fails.
        EXPECT_TRUE(ok || QFileInfo(path).size() == 0) << qPrintable(path);
        EXPECT_TRUE(allFiniteElements(*g)) << qPrintable(path);
        read += ok ? 1 : 0;
    }
    EXPECT_GT(read, 100);
}

// A few plain 2-D programs (upper-case words): the read-back moves as the interpreter does.
TEST_F(VFileNcReadTest, SampleProgramsMoveAsTheInterpreterSays)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const char *const programs[] = { "/usr/share/linuxcnc/ncfiles/plasmatest.ngc",
                                     "/usr/share/linuxcnc/ncfiles/plasmac/metric_wrench.ngc",
                                     // A part in inches.
                                     "/usr/share/linuxcnc/ncfiles/cds.ngc" };
    int compared = 0;
    for (const char *program : programs) {
        QFile source(QString::fromLatin1(program));
        if (!source.open(QIODevice::ReadOnly))
            continue;
        SCOPED_TRACE(program);
        // Lines with parameters (a feed rate taken from the machine's configuration) become a
        // plain feed rate for both readers: the interpreter stops at a parameter it does not
        // know.
        const QString path = dir.filePath(QFileInfo(source.fileName()).fileName());
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        for (const QByteArray &line : source.readAll().split('\n')) {
            copy.write(line.contains('#') ? QByteArray("F1000\n") : line + '\n');
        }
        copy.close();
        expectMovesOfTheInterpreter(path, dir.path());
        ++compared;
    }
    if (compared == 0)
        VANTREL_SKIP_MISSING("the sample programs of linuxcnc-uspace");
}

// Comments with words in them, and arcs that give only one of I and J, in the extensions
// the program reads: the read-back moves as the interpreter does.
TEST_F(VFileNcReadTest, CommentsAndPartialCentresMoveAsTheInterpreterSays)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const QByteArray program = "G21 G90 G17 F500\n"
                               "G0 X1 Y0 (NEXT: X50 Y50 IS THE CLAMP)\n"
                               "G1 Z-1\n"
                               "G3 X-1 Y0 I-1\n"
                               "(G1 X70 Y70)\n"
                               "G1 X-1 Y5\n"
                               "G2 X9 Y5 I5\n"
                               "G2 X9 Y15 J5 (HALF TURN Y99)\n"
                               "G1 X25000.5 Y25000.25\n"
                               "G3 X25000.5 Y25010.25 J5\n"
                               "G0 Z5\n"
                               "M2\n";
    for (const char *name : { "partial.ngc", "partial.nc", "partial.cnc", "partial.tap" }) {
        SCOPED_TRACE(name);
        const QString path = writeFile(dir.filePath(QLatin1String(name)), program);
        expectMovesOfTheInterpreter(path, dir.path());
    }
}

// Blanks inside words, an empty first line, whole circles without an end, arcs in the XZ
// and YZ planes, ';' comments and drilling cycles: the read-back moves as the interpreter
// does, every cut on the layer of the height it is cut at.
TEST_F(VFileNcReadTest, WordBlanksCirclesAndPlanesMoveAsTheInterpreterSays)
{
    VANTREL_SKIP_WITHOUT_RS274();
    for (const char *name :
         { "blanks.ngc", "fullcircles.ngc", "planes.ngc", "semicolons.ngc", "drilling.ngc" }) {
        SCOPED_TRACE(name);
        expectMovesOfTheInterpreter(testDataPath(QStringLiteral("ncread/")) + QLatin1String(name),
                                    dir.path(), true);
    }
}

// The open says when arcs outside the XY plane were flattened, and only then.
TEST_F(VFileNcReadTest, SaysWhenArcsWereFlattened)
{
    const struct
    {
        const char *name;
        const char *program;
        int note;
    } cases[] = {
        { "xz", "G18 G2 X10 Z0 I5", VReadNote::Flattened },
        { "yz", "G19 G3 Y10 I5 J5", VReadNote::Flattened },
        { "xy", "G17 G2 X10 Y0 I5", VReadNote::None },
        { "plane only", "G18\nG1 X5", VReadNote::None },
    };
    for (const auto &c : cases) {
        auto g = newGraphic();
        VFileNc nc(QStringLiteral("program.nc"), g.get());
        nc.setFileText(c.program);
        nc.splitLines('\r', '\n');
        ASSERT_TRUE(nc.parseNc()) << c.name;
        EXPECT_EQ(nc.note(), c.note) << c.name;
    }
}

// The machine-control package's programs that write blanks inside words (a five-axis part)
// and draw circles in all three planes: the read-back moves as its interpreter does.
TEST_F(VFileNcReadTest, PackageProgramsWithBlanksAndPlanesMoveAsTheInterpreterSays)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const char *const programs[] = {
        "/usr/share/doc/linuxcnc/examples/sample-configs/sim/axis/vismach/5axis/"
        "table-rotary-tilting/demos/impeller-7bl-xyzac.ngc",
        "/usr/share/linuxcnc/ncfiles/3dtest.ngc",
    };
    QStringList missing;
    for (const char *program : programs) {
        QFile source(QString::fromLatin1(program));
        if (!source.open(QIODevice::ReadOnly)) {
            missing << source.fileName();
            continue;
        }
        SCOPED_TRACE(program);
        // The machine's own M codes (above 199) are programs of its configuration, which
        // the interpreter refuses without it; they move nothing.
        static const QRegularExpression ownMCode(QStringLiteral("\\bM[2-9][0-9][0-9]\\b"));
        const QString path = dir.filePath(QFileInfo(source.fileName()).fileName());
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        for (const QByteArray &line : source.readAll().split('\n')) {
            if (!QString::fromLatin1(line).contains(ownMCode))
                copy.write(line + '\n');
        }
        copy.close();
        auto g = newGraphic();
        VFileNc file(path, g.get());
        ASSERT_TRUE(file.load());
        EXPECT_GT(live(*g).size(), 20);
        expectMovesOfTheInterpreter(path, dir.path());
    }
    if (!missing.isEmpty())
        VANTREL_SKIP_MISSING(qPrintable(missing.join(QStringLiteral(", "))));
}

} // namespace
