#include "files/vfileplt.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "drawingdescription.h"
#include "files/vreadnote.h"
#include "pltsupport.h"
#include "testsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace DrawingDescription;

// ---------------------------------------------------------------------------------------
// Golden files: tests/data/plt/<name>.plt opened as a drawing must give <name>.expected: its
// elements, and in a line "MESSAGE <text>" the open message without the file's name where it
// says more than "Opened".

class VFilePltGolden : public VFilePltTest, public ::testing::WithParamInterface<const char *>
{
};

// The open message of a plot as the window words it, the file's name left out.
QString openMessage(int note, const QString &passedOver)
{
    constexpr int OpenedText = 5;
    const VIni *ini = VIni::instance();
    QString message = ini->getText(note == VReadNote::None ? OpenedText : note);
    if (!passedOver.isEmpty())
        message += QStringLiteral("; %1 %2").arg(ini->getText(VReadNote::PassedOver), passedOver);
    return message;
}

TEST_P(VFilePltGolden, ReadsAsExpected)
{
    const QString base = testDataPath(QStringLiteral("plt/")) + QLatin1String(GetParam());
    VGraphic g;
    int note = -1;
    ASSERT_TRUE(g.loadFile(base + QLatin1String(".plt"), &note));
    QStringList expected;
    ASSERT_TRUE(readExpectedLines(base + QLatin1String(".expected"), &expected));
    const QString messageMark = QStringLiteral("MESSAGE ");
    QString message = openMessage(VReadNote::None, QString());
    for (qsizetype i = expected.size() - 1; i >= 0; --i) {
        if (expected[i].startsWith(messageMark))
            message = expected.takeAt(i).mid(messageMark.size());
    }
    EXPECT_EQ(openMessage(note, g.passedOver), message) << GetParam();
    expectDescription(describe(g), expected, GetParam());
}

// Each case under the name of its file.
std::string fixtureName(const ::testing::TestParamInfo<const char *> &info)
{
    return info.param;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, VFilePltGolden,
                         ::testing::Values("basic", "pairs", "arcs", "drawingscale", "separators",
                                           "lowercase", "penuparcs", "init", "pcl", "passedover"),
                         fixtureName);

// Plots read right before encoded polylines were read: the same elements now. Their expected
// files were made with that reader and agree with hp2xx (tst_vfilepltoracle).
INSTANTIATE_TEST_SUITE_P(ReadAlikeBefore, VFilePltGolden,
                         ::testing::Values("pjl", "commentline", "commentfirst", "labeltype"),
                         fixtureName);

// Printer jobs, flat arcs, values beyond range and what draws but is not read.
INSTANTIATE_TEST_SUITE_P(Plotted, VFilePltGolden,
                         ::testing::Values("pjlpcl", "flatarc", "outofrange", "symbolic"),
                         fixtureName);

// Quoted strings: a picture's name, a comment whose quote is never closed.
INSTANTIATE_TEST_SUITE_P(Quoted, VFilePltGolden,
                         ::testing::Values("picturename", "unclosedcomment"), fixtureName);

// ---------------------------------------------------------------------------------------
// Single commands: what the text gives, the layer line left out.

struct CommandCase
{
    const char *name;
    const char *text;
    std::vector<const char *> elements;
};

TEST_F(VFilePltTest, CommandsReadAsExpected)
{
    const std::vector<CommandCase> cases = {
        { "InitScalesAndSelectsPen", "IN;SP1;PU10,10;PD20,10;PU;", { "LINE 1 1 1 2 1" } },
        // PA and PR move with the pen as PU and PD left it.
        { "PaKeepsThePenUp", "PU;PA0,0;PA10,0", {} },
        { "PaMovesThenDraws",
          "IN;SP1;PU;PA0,0;PA4000,0;PD;PA4000,4000;PU;",
          { "LINE 1 400 0 400 400" } },
        // PR moves with the pen up; the pair of the PD after it is relative too.
        { "PrKeepsThePenUp", "PU10,10;PR5,5;PD20,20", { "LINE default 15 15 35 35" } },
        { "PdTakesEveryPair",
          "PD1000,0,0,1000",
          { "LINE default 0 0 1000 0", "LINE default 1000 0 0 1000" } },
        // PR makes the pairs of PU and PD relative until PA.
        { "PrMakesPenPairsRelative",
          "PR;PU1000,1000;PD500,0;PA;PU0,0;PD100,0",
          { "LINE default 1000 1000 1500 1000", "LINE default 0 0 100 0" } },
        { "RelativeFarOut",
          "PU25000,12000;PR;PD0.5,0,0,0.25;PA;PD25000,12000",
          { "LINE default 25000 12000 25000.5 12000",
            "LINE default 25000.5 12000 25000.5 12000.25",
            "LINE default 25000.5 12000.25 25000 12000" } },
        // A third number is no part of a pair: the 5 pairs with the 10 behind it, and the
        // last 10 stands alone.
        { "PairsAreReadAsPairs", "PD;PA0,0,5,10,10", { "LINE default 0 0 5 10" } },
        { "OddNumberIsNotMisread",
          "PU0,0;PD10,0,20;PD0,10",
          { "LINE default 0 0 10 0", "LINE default 10 0 0 10" } },
        { "RelativeMovesAdd", "PU10,10;PD;PR5,5", { "LINE default 10 10 15 15" } },
        { "RelativeList",
          "PD;PR10,0,0,10,-10,0",
          { "LINE default 0 0 10 0", "LINE default 10 0 10 10", "LINE default 10 10 0 10" } },
        { "PuWithoutNumbersStays", "PU5,5;PU;PD6,5", { "LINE default 5 5 6 5" } },
        { "PuListEndsAtLastPair", "PU1,1,2,2,3,3;PD4,3", { "LINE default 3 3 4 3" } },
        { "PdListDraws", "PD0,10,10,10", { "LINE default 0 0 0 10", "LINE default 0 10 10 10" } },
        { "EqualPointsMakeNothing", "PD0,0,0,0.0001,5,0", { "LINE default 0 0.0001 5 0" } },
        { "FullCircle", "PU10,0;PD;AA0,0,360", { "CIRCLE default 0 0 10" } },
        { "ClockwiseArcMovesToItsEnd",
          "PU10,0;PD;AA0,0,-90;PD0,-20",
          { "ARC default 0 0 10 0 270 R", "LINE default 0 -10 0 -20" } },
        // An arc keeps the pen state: with the pen up it only moves the pen to its end.
        { "ArcWithThePenUpOnlyMoves",
          "PU10,0;AA0,0,90;AA0,0,90;PD0,-20",
          { "LINE default -10 0 0 -20" } },
        { "ArcWithThePenUpMovesToItsEnd", "PU0,0;AA1000,0,90;PA2000,2000", {} },
        { "PenUpArcThenPenDown",
          "PU0,0;AA1000,0,90;PD2000,2000",
          { "LINE default 1000 -1000 2000 2000" } },
        { "CircleWithThePenUpDrawsNothing",
          "PU10,0;AA0,0,360;PD20,0",
          { "LINE default 10 0 20 0" } },
        // Commands need no separator: a mnemonic is two letters, its parameters end at the
        // next letter.
        { "MnemonicsWithoutSeparators",
          "PUPA0,0PDPA4000,0PU0,0PD0,3000",
          { "LINE default 0 0 4000 0", "LINE default 0 0 0 3000" } },
        { "BlanksBetweenNumbers",
          "PU 0 0 PD 10 0 10 5",
          { "LINE default 0 0 10 0", "LINE default 10 0 10 5" } },
        { "LowerCaseMnemonics", "in;sp1;pu0,0;pd4000,0;", { "LINE 1 0 0 400 0" } },
        { "MixedCaseMnemonics", "Pu0,0pD10,0", { "LINE default 0 0 10 0" } },
        // IN lifts the pen and makes the pairs absolute again; the pen stays where it is.
        { "InitLiftsThePen",
          "PD100,0;IN;PA100,100;PD200,100",
          { "LINE default 0 0 100 0", "LINE default 10 10 20 10" } },
        { "InitEndsRelativePairs",
          "PR;PD100,0;IN;PU0,0;PD100,100",
          { "LINE default 0 0 100 0", "LINE default 0 0 10 10" } },
        // A label's text is no command, whatever letters it holds, up to its terminator.
        { "LabelTextIsNoCommand", "PU0,0;LBPD50,50;PD60,60\x03PD1,0", { "LINE default 0 0 1 0" } },
        { "LabelTerminatorFromDt",
          "DT*;LBPD5,5*PD1,0;DT;LBPD7,7\x03PD2,0",
          { "LINE default 0 0 1 0", "LINE default 1 0 2 0" } },
        { "CommentTextIsNoCommand", "CO \"PD5,5\";CO PD9,9;PD1,0", { "LINE default 0 0 1 0" } },
        // The letters PE start an encoded polyline only where a command starts: not in a
        // comment, a label or a job line, whose line end or terminator ends them.
        { "PeInACommentEndsAtTheLine",
          "COTYPE A\nPU0,0\nPD1,0\nPD1,1",
          { "LINE default 0 0 1 0", "LINE default 1 0 1 1" } },
        { "PeInALabelThenDtAlone",
          "LBTYPE\x03\nDT\nLBPEN\x03PU2,0\nPD2,1",
          { "LINE default 2 0 2 1" } },
        { "PeInAJobLine", "@PJL SET PAPER=A4\nPU1,1\nPD2,1", { "LINE default 1 1 2 1" } },
        { "PeDataRunsOverLineEnds", "PU0,0\nPE<=PD\n?@;PD1,0", { "LINE default 0 0 1 0" } },
        // An arc too flat for an arc element is its chord; the pen moves to its end.
        { "FlatArcIsItsChord",
          "PU1000,0;PD;AA0,0,0.0005;PD1000,10",
          { "LINE default 1000 0 1000 0.0087266", "LINE default 1000 0.0087266 1000 10" } },
        { "FlatArcWithThePenUpMoves",
          "PU1000,0;AA0,0,-0.0005;PD1000,10",
          { "LINE default 1000 -0.0087266 1000 10" } },
        { "ArcWithoutSweepDrawsNothing", "PU10,0;PD;AA0,0;PD20,0", { "LINE default 10 0 20 0" } },
        { "ArcAboutThePenDrawsNothing", "PU10,0;PD;AA10,0,90;AR0,0,90", {} },
        { "ZeroSweepDrawsNothing", "PU10,0;PD;AA0,0,0;PD20,0", { "LINE default 10 0 20 0" } },
        { "MoreThanOneTurnIsACircle",
          "PU10,0;PD;AA0,0,450;PD0,20",
          { "CIRCLE default 0 0 10", "LINE default 0 10 0 20" } },
        { "CircleStartedAnywhereKeepsThePen",
          "PU0,10;PD;AA0,0,-360;PD0,20",
          { "CIRCLE default 0 0 10", "LINE default 0 10 0 20" } },
        { "RelativeArc", "PU0,0;PD;AR10,0,-180", { "ARC default 10 0 10 180 0 R" } },
        // An arc is a whole circle where its ends meet, not where its sweep comes near a turn:
        // 0.0007 degrees short leave 0.12 mm open at a radius of 10 m, none at 10 mm. The pen
        // goes on from the arc's end, also after a whole turn.
        { "NearFullTurnFarOutStaysAnArc",
          "PU25000,12000;PD;AA15000,12000,-359.9993;PD25000,12010",
          { "ARC default 15000 12000 10000 0 0.0007 R", "LINE default 25000 12000.1222 25000 12010" } },
        { "NearFullTurnAfterInitStaysAnArc",
          "IN;PU0,0;PD;AR0,100000,359.9993;PD100,0",
          { "ARC default 0 10000 10000 270 269.9993", "LINE default -0.1222 0 10 0" } },
        { "TurnAndNearFullTurnMovesThePen",
          "IN;PU100000,0;PD;AA0,0,719.9993;PD100000,1000",
          { "CIRCLE default 0 0 10000", "LINE default 10000 -0.1222 10000 100" } },
        { "NearFullTurnOfSmallRadiusIsACircle",
          "PU10,0;PD;AA0,0,359.9993;PD20,0",
          { "CIRCLE default 0 0 10", "LINE default 10 0 20 0" } },
        { "JustOverATurnFarOutIsACircle",
          "PU25000,0;PD;AA24990,0,360.0005;PD25000,10",
          { "CIRCLE default 24990 0 10", "LINE default 25000 0 25000 10" } },
        { "SamePenOneLayer", "SP2;PD1,0;SP2;PD2,0", { "LINE 2 0 0 1 0", "LINE 2 1 0 2 0" } },
        { "ColonSplitsCommands", "PU1,1:PD2,1", { "LINE default 1 1 2 1" } },
        { "OtherCommandsDoNothing",
          "LT2;SC0,100,0,100;CI50;LBPD10,10\003;PW1;DF;PD1,0",
          { "LINE default 0 0 1 0" } },
        // Every read stops at anything that is no decimal number; a letter starts the next
        // command, so 0x10 is 0 and 1e999 is 1, each without its pair.
        { "NoHexOrInfinity", "PD0x10,5;PD1e999,4;PD1,0", { "LINE default 0 0 1 0" } },
        { "HugeNumbersEndTheList", "PD1e10,0;PD2,0,1e300,1,3,0", { "LINE default 0 0 2 0" } },
        { "BlanksAndSigns",
          "PD +1 , -2 ,+3,+4",
          { "LINE default 0 0 1 -2", "LINE default 1 -2 3 4" } },
        { "PenNumberOutOfRangeKeepsThePen", "SP4;SP99999999999;PD1,0", { "LINE 4 0 0 1 0" } },
    };
    for (const CommandCase &c : cases) {
        bool ok = false;
        auto g = loadBytes(c.text, &ok);
        EXPECT_TRUE(ok) << c.name;
        QStringList expected { describe(*g).value(0) };
        for (const char *e : c.elements)
            expected << QLatin1String(e);
        expectDescription(describe(*g), expected, c.name);
    }
}

// ---------------------------------------------------------------------------------------
// What a plotter draws or scales by and this reader does not read is named, each command
// with how often it came, as the open message says it.

struct PassedOverCase
{
    const char *name;
    const char *text;
    const char *passedOver;
    std::vector<const char *> elements;
};

TEST_F(VFilePltTest, NamesWhatDrawsButIsNotRead)
{
    const std::vector<PassedOverCase> cases = {
        { "Nothing", "IN;SP1;PU0,0;PD100,0;LT2;PW0.5;VS10;IP;IW;DF;", "", { "LINE 1 0 0 10 0" } },
        // A scaled plot is drawn in plotter units: the scaling is named.
        { "Scaling", "IN;SC0,100,0,100;PU0,0;PD100,0", "SC 1", { "LINE default 0 0 10 0" } },
        { "ScalingOffAndNoTurnAreNothing",
          "SC;RO;RO0;RO360;PD1,0",
          "",
          { "LINE default 0 0 1 0" } },
        { "Turned", "RO90;PD1,0;RO180", "RO 2", { "LINE default 0 0 1 0" } },
        { "CirclesAndWedges",
          "PU10,10;CI5;ci3,1;PD20,10;EW5,0,90;WG5,0,90",
          "CI 2, EW 1, WG 1",
          { "LINE default 10 10 20 10" } },
        { "RectanglesAndCurves",
          "EA5,5;ER1,1;RA5,5;RR1,1;BZ1,1,2,1,3,0;BR1,1,2,1,3,0;AT1,1,2,0;RT1,1,2,0",
          "AT 1, BR 1, BZ 1, EA 1, ER 1, RA 1, RR 1, RT 1",
          {} },
        { "WithoutParametersNothingDraws", "CI;EA;BZ;PD1,0", "", { "LINE default 0 0 1 0" } },
        // A polygon filled and never edged: the fill and the polygon are named.
        { "FillsAndLabels",
          "PM0;PD10,0,10,10;PM2;FP;LBtext\x03LB\x03",
          "FP 1, LB 1, PM 1",
          { "LINE default 0 0 10 0", "LINE default 10 0 10 10" } },
        // Encoded polylines hold letters: up to the ';' they are no commands, so the PD in
        // them leaves the pen up.
        { "EncodedPolylineIsNoCommand", "PU0,0;PE<=PD?@;PA10,10", "PE 1", {} },
        { "EncodedPolylineRunsToItsSemicolon", "PU0,0;PE:A<=PD?\n@PD;PA10,10", "PE 1", {} },
        { "LowerCase", "pu0,0;ci5;Sc0,1,0,1", "CI 1, SC 1", {} },
        // A value beyond the range ends the list, said with the command that held it.
        { "ValueBeyondRange",
          "PD1,0,2000000000,0,5,5;PD2,0",
          "PD 1 (value out of range)",
          { "LINE default 0 0 1 0", "LINE default 1 0 2 0" } },
        { "ValueBeyondDouble",
          "AA1000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "0000000000000000000000000000000000000000000000000000000000000000000000000000000000"
          "000000000000000000000000000000000000000000000000000000000000000000000000000000,0,90",
          "AA 1 (value out of range)",
          {} },
        // Symbols, ticks and characters of one's own draw; the symbol character is no command.
        { "SymbolsTicksAndCharacters",
          "SMPPU1,0PD2,0;SM;XT;YT;UC;UC2,4,99,4,0",
          "SM 1, UC 1, XT 1, YT 1",
          { "LINE default 1 0 2 0" } },
        // A plotter draws a polygon's edges only at EP: one that no EP edged is named.
        { "PolygonEdged",
          "PM0;PD10,0,10,10,0,0;PM2;EP",
          "",
          { "LINE default 0 0 10 0", "LINE default 10 0 10 10", "LINE default 10 10 0 0" } },
        { "PolygonNotEdged",
          "PM0;PD10,0;PM1;PD10,10;PM2;PM0;PD0,0;PM2;IN",
          "PM 2",
          { "LINE default 0 0 10 0", "LINE default 10 0 10 10", "LINE default 10 10 0 0" } },
        { "PolygonOfMovesOnly", "PM0;PU10,0;PM2;PD0,10", "", { "LINE default 10 0 0 10" } },
        // Quoted strings are text, whatever they hold; a quote written twice is one in the
        // text. A quote never closed ends at the next ';', also over line ends, and is named.
        { "PictureNameIsNoCommand",
          "IN;BP1,\"SPEED.PDF\";PA100,100;PD200,100",
          "",
          { "LINE default 10 10 20 10" } },
        { "PictureNameHoldsSeparators",
          "BP1,\"A;B:PD5,5\",2,1;PD1,0",
          "",
          { "LINE default 0 0 1 0" } },
        { "CommentWithDoubledQuotes",
          "CO\"say \"\"PD5,5\"\" here\";PD1,0",
          "",
          { "LINE default 0 0 1 0" } },
        { "UnclosedCommentEndsAtTheNextSemicolon",
          "PD10,0;CO\"note;PU0,10;PD10,10\nPU0,20;PD10,20",
          "CO 1 (quote never closed: its text taken up to the next ;)",
          { "LINE default 0 0 10 0", "LINE default 0 10 10 10", "LINE default 0 20 10 20" } },
        { "UnclosedCommentRunsOverLineEnds",
          "PD10,0;CO \"note\nPU0,10;PD10,10,10,20",
          "CO 1 (quote never closed: its text taken up to the next ;)",
          { "LINE default 0 0 10 0", "LINE default 10 0 10 10", "LINE default 10 10 10 20" } },
        { "UnclosedCommentToTheEnd",
          "PD10,0;CO\"note\nPD10,10",
          "CO 1 (quote never closed: its text taken up to the next ;)",
          { "LINE default 0 0 10 0" } },
        // hp2xx does not finish on this one: there is nothing to compare.
        { "UnclosedPictureName",
          "BP1,\"NAME;PU0,10;PD10,10",
          "BP 1 (quote never closed: its text taken up to the next ;)",
          { "LINE default 0 10 10 10" } },
        { "UnclosedQuoteEndsAtAnEscape",
          "BP1,\"NAME\x1b%0BPD1,0",
          "BP 1 (quote never closed: its text taken up to the next ;)",
          { "LINE default 0 0 1 0" } },
        // A label without its terminator is text to the end, as a plotter draws it: named.
        { "LabelNeverEnded",
          "PD1,0;LBtext;PD5,5",
          "LB 1 (no terminator: the rest of the file taken as its text)",
          { "LINE default 0 0 1 0" } },
        { "LabelTerminatorFromDtNeverComes",
          "DT*;LBtext\x03;PD5,5",
          "LB 1 (no terminator: the rest of the file taken as its text)",
          {} },
    };
    for (const PassedOverCase &c : cases) {
        const QString path = writeFile(dir.filePath(QStringLiteral("in.plt")), c.text);
        VGraphic g;
        VFilePlt file(path, &g);
        EXPECT_TRUE(file.load()) << c.name;
        EXPECT_EQ(file.passedOver(), QLatin1String(c.passedOver)) << c.name;
        QStringList expected { describe(g).value(0) };
        for (const char *e : c.elements)
            expected << QLatin1String(e);
        expectDescription(describe(g), expected, c.name);
    }
}

// The document opened from a plot keeps the list for the open message.
TEST_F(VFilePltTest, OpenedPlotKeepsWhatWasPassedOver)
{
    VGraphic g;
    int note = -1;
    ASSERT_TRUE(g.loadFile(testDataPath(QStringLiteral("plt/passedover.plt")), &note));
    EXPECT_EQ(note, VReadNote::None);
    EXPECT_EQ(g.passedOver,
              QStringLiteral("AT 1, BR 1, BZ 1, CI 2, EA 1, ER 1, EW 1, LB 1, RA 1, RO 1, RR 1, "
                             "RT 1, SC 1, WG 1"));
    EXPECT_EQ(g.passedOverFile, testDataPath(QStringLiteral("plt/passedover.plt")));
    ASSERT_TRUE(g.loadFile(testDataPath(QStringLiteral("plt/basic.plt")), &note));
    EXPECT_TRUE(g.passedOver.isEmpty());
}

// HP-GL/2 behind printer escapes starts with its first command; printer data between ESC%#A
// and ESC%#B, and the bytes a sequence announces, are no commands.
TEST_F(VFilePltTest, EscapesAreSkipped)
{
    const std::vector<CommandCase> cases = {
        { "FirstCommandAfterTheEscape", "\x1b%0BIN;SP1;PD4000,0", { "LINE 1 0 0 400 0" } },
        { "WithoutSeparator", "\x1b%1BPD10,0\x1b%0A", { "LINE default 0 0 10 0" } },
        { "PrinterTextIsNoCommand",
          "PD1,0\x1b%0APD5,5 text\x1b%0BPD2,0",
          { "LINE default 0 0 1 0", "LINE default 1 0 2 0" } },
        { "DataOfASequence", "\x1b*b4WPD99PD1,0", { "LINE default 0 0 1 0" } },
        { "DeviceControl", "\x1b.I81;;17:\x1b.YPD1,0\x1b.(", { "LINE default 0 0 1 0" } },
        { "ResetAndUniversalExit",
          "\x1b"
          "E\x1b%-12345XPD1,0",
          { "LINE default 0 0 1 0" } },
        // Lines of the printer job language are no commands: PAGEPROTECT makes no PR.
        { "JobLines",
          "\x1b%-12345X@PJL SET PAGEPROTECT=AUTO\r\n@pjl comment PD9,9\nPU10,10PD20,10",
          { "LINE default 10 10 20 10" } },
        { "JobEntersPlotterLanguage",
          "@PJL ENTER LANGUAGE = HP-GL/2\r\nPD1,0",
          { "LINE default 0 0 1 0" } },
        { "JobEntersPrinterLanguage",
          "@PJL ENTER LANGUAGE=PCL\nPD5,5\x1b%0BPD1,0",
          { "LINE default 0 0 1 0" } },
        { "UniversalExitEndsPrinterText",
          "\x1b%0APD5,5\x1b%-12345XPD1,0",
          { "LINE default 0 0 1 0" } },
        { "JobLineEndsAtAnEscape", "@PJL EOJ\x1b%-12345XPD1,0", { "LINE default 0 0 1 0" } },
    };
    for (const CommandCase &c : cases) {
        bool ok = false;
        auto g = loadBytes(c.text, &ok);
        EXPECT_TRUE(ok) << c.name;
        QStringList expected { describe(*g).value(0) };
        for (const char *e : c.elements)
            expected << QLatin1String(e);
        expectDescription(describe(*g), expected, c.name);
    }
}

TEST_F(VFilePltTest, SelectedPensBecomeLayersInOrder)
{
    auto g = loadBytes("SP2;PD1,0;SP1;PD2,0;SP2;PD3,0;SP;PD4,0");
    EXPECT_EQ(describe(*g).value(0), QStringLiteral("LAYERS default 2 1"));
    // SP without a number keeps the pen.
    EXPECT_EQ(g->getLayerName(live(*g).last()->layer), QStringLiteral("2"));
}

// ---------------------------------------------------------------------------------------
// Failures, undo, progress.

TEST_F(VFilePltTest, UnreadableOrEmptyFileFails)
{
    bool ok = true;
    load(dir.filePath(QStringLiteral("missing.plt")), &ok);
    EXPECT_FALSE(ok);
    loadBytes(QByteArray(), &ok);
    EXPECT_FALSE(ok);
    // Content that holds nothing drawable is no failure.
    auto g = loadBytes("XX;;;\n", &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(live(*g).isEmpty());
}

// Every element carries the step the load closes: one undo takes the whole drawing away, one
// redo brings it back.
TEST_F(VFilePltTest, OneUndoTakesTheWholeLoadAway)
{
    auto g = loadBytes("IN;SP1;PD100,0,100,100;SP2;PU0,0;PD;AA0,50,180;AA0,0,360");
    const QList<const VElement *> made = live(*g);
    ASSERT_EQ(made.size(), 4);
    ASSERT_NE(g->undoStep, 0);
    EXPECT_EQ(int(g->nextUndoStep), g->undoStep + 1) << "exactly one step";
    for (const VElement *e : made)
        EXPECT_EQ(e->createdStep, g->undoStep);
    const QStringList loaded = describe(*g);
    const auto shown = [&g] {
        int count = 0;
        for (const VElement *e : live(*g))
            count += e->hasFlags(VElement::VISIBLE) && !e->hasFlags(VElement::DELETED);
        return count;
    };
    g->undo();
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(g->canUndo());
    g->redo();
    EXPECT_EQ(shown(), 4);
    EXPECT_EQ(describe(*g), loaded);
}

TEST_F(VFilePltTest, ReportsProgress)
{
    TestShell shell;
    QByteArray text;
    for (int i = 0; i < 3000; ++i)
        text += "PD" + QByteArray::number(i) + ",0;";
    loadBytes(text);
    EXPECT_EQ(shell.progressStarts, 1);
    EXPECT_EQ(shell.lastProgressTotal, text.size());
    EXPECT_GE(shell.progressCalls, 3000);
    EXPECT_EQ(shell.progressEnds, 1);
}

// ---------------------------------------------------------------------------------------
// Hostile input: no crash, no hang, nothing non-finite.

TEST_F(VFilePltTest, HostileInputReadsSafely)
{
    const std::vector<QByteArray> inputs = {
        "P",
        "PA",
        "S",
        "SP",
        "A",
        "AA",
        "AR1",
        "IN",
        ";;;;::::",
        QByteArray(1000, ','),
        "PD" + QByteArray(100000, '9'),
        "PD1" + QByteArray(400, '0') + ",1",
        "PD1e308,1e308;PR1e9,1e9,1e9,1e9;AA-1e9,-1e9,1e9",
        "PD0.000000001,0,1e-400,5",
        QByteArray::fromRawData("PD1,\0002,3,4", 10),
        "AR1e9,1e9,1e9;PD;AR1e9,-1e9,-1e9;AR1e-9,0,1",
        QByteArray(5000, 'P'),
        QByteArray(5000, 'S') + "P1",
        "LB" + QByteArray(5000, 'P'),
        "CO\"" + QByteArray(5000, 'P'),
        "DT",
        "DTLBPD1,1",
        "pupapdpaaaarin" + QByteArray(5000, 'p'),
        "PU0,0;AA1e9,1e9,1e9;AR-1e9,1e-9,-1e9;PD;AA0,0,1e9",
        "\x1b",
        "\x1b%",
        "\x1b%0",
        "\x1b%0A",
        "\x1b%0APD1,1",
        "\x1b*b99999999999999999999W",
        "\x1b*b5W",
        "\x1b*c" + QByteArray(5000, '1'),
        "PE",
        "PE" + QByteArray(5000, 'P'),
        QByteArray(5000, '\x1b'),
        "@PJL",
        "@PJL ENTER LANGUAGE=",
        "@PJL ENTER LANGUAGE=" + QByteArray(5000, 'H'),
        "@PJL ENTER LANGUAGE=PCL",
        QByteArray(5000, '@'),
        "PE;PE\x1b",
        "SM",
        "SM\x7f\xffPD1,1",
        "PM0;PD1,1;PM0;PM2;PM9;EP;PM",
        "PD-" + QByteArray(400, '9') + ",.",
    };
    for (const QByteArray &input : inputs) {
        auto g = loadBytes(input);
        EXPECT_TRUE(allFiniteElements(*g)) << input.left(40).constData();
    }
    // Random bytes of the command alphabet.
    std::mt19937 random(12);
    const char alphabet[] = "PUDARSINCLBOTEpudarsin0123456789.-+e ,;:\"\003\n\033%W*";
    for (int round = 0; round < 200; ++round) {
        QByteArray text;
        const int size = int(random() % 400);
        for (int i = 0; i < size; ++i)
            text += alphabet[random() % (sizeof(alphabet) - 1)];
        auto g = loadBytes(text);
        EXPECT_TRUE(allFiniteElements(*g)) << text.constData();
    }
}

// A long list in one command is read in one pass, pair by pair.
TEST_F(VFilePltTest, LongListInOneCommand)
{
    QByteArray text = "PD";
    for (int i = 1; i <= 20000; ++i)
        text += QByteArray::number(i) + ',' + QByteArray::number(i % 2) + ',';
    auto g = loadBytes(text);
    EXPECT_EQ(live(*g).size(), 20000);
}

} // namespace
