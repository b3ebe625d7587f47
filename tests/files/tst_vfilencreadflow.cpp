// Reading NC programs: ';' comments, drilling cycles, and what the reader does not follow
// (values by expressions, polar coordinates, loops, jumps, conditions, subprogram calls),
// which the open names with how often it came.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "drawingdescription.h"
#include "files/vfilenc.h"
#include "files/vreadnote.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

using DrawingDescription::expectDescription;
using DrawingDescription::writeFile;

// Lines and rapid marks as "LINE layer x1 y1 x2 y2" and "RAPID layer x y"; anything else by
// its type number.
QStringList movesOf(const VGraphic &g)
{
    QStringList out;
    for (const VElement *e : std::as_const(g.elements)) {
        if (!e->hasFlags(VElement::ACTIVE) || !e->hasFlags(VElement::VISIBLE))
            continue;
        const QString layer = g.getLayerName(e->layer);
        QStringList f;
        if (e->type == VElement::LINE)
            f << "LINE" << layer << goldenNumber(e->x1) << goldenNumber(e->y1)
              << goldenNumber(e->x2) << goldenNumber(e->y2);
        else if (e->type == VElement::RAPID)
            f << "RAPID" << layer << goldenNumber(e->x1) << goldenNumber(e->y1);
        else
            f << "TYPE" << QString::number(e->type);
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

class NcReadFlowTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
    }

    QString text(int number) const { return ini->getText(number); }
};

struct FlowCase
{
    const char *name;
    const char *program;
    // What the open names after "passed over:", the language texts of the kinds with their
    // counts: { text, count } in the order the list says them.
    std::vector<std::pair<int, int>> passedOver;
    std::vector<const char *> moves;
    const char *extension = "ngc";
    int note = VReadNote::None;
};

constexpr int Computed = 840, Polar = 841, Loops = 842, Calls = 843, Conditions = 844,
              RepeatedCycles = 845;

TEST_F(NcReadFlowTest, NamesWhatItDoesNotFollowWithItsCount)
{
    const std::vector<FlowCase> cases = {
        // ';' starts a comment to the line end, as '(' does to ')'.
        { "SemicolonCommentMentionsInches",
          "G1 X10 ; G20 named here is no word\nG1 Y10",
          {},
          { "LINE default 0 0 10 0", "LINE default 10 0 10 10" } },
        { "MoveCommentedOut", ";G1 X50 Y50\nG1 X10 ;Y99", {}, { "LINE default 0 0 10 0" } },
        { "SemicolonInsideParentheses",
          "G1 X10 (a;b) Y5\nG1 X0",
          {},
          { "LINE default 0 0 10 5", "LINE default 10 5 0 5" } },
        { "ParenthesisInsideSemicolonComment",
          "G1 X10 ; (Y5\nG1 Y7",
          {},
          { "LINE default 0 0 10 0", "LINE default 10 0 10 7" } },
        // Words without a value of their own: the block moves by the others.
        { "Expressions",
          "G1 X[1+2] Y#5\nG1 X10\nG1 X#<_x> Y4",
          { { Computed, 3 } },
          { "LINE default 0 0 10 0", "LINE default 10 0 10 4" } },
        { "PolarWords", "G1 @10 ^45\nG1 X5", { { Polar, 2 } }, { "LINE default 0 0 5 0" } },
        { "PolarMode",
          "G16\nG1 X10 Y45\nG1 Y90\nG15\nG1 X5",
          { { Polar, 3 } },
          { "LINE default 0 0 5 0" } },
        { "Loops",
          "O100 WHILE [#1 LT 3]\nG1 X1\nO100 ENDWHILE\nO101 DO\nO101 WHILE [#1 LT 3]\n"
          "O102 REPEAT [3]\nO102 ENDREPEAT\nO103 BREAK\nWHILE [#1 LT 3] DO1\nEND1",
          { { Loops, 4 } },
          { "LINE default 0 0 1 0" } },
        { "Jumps",
          "GOTO 10\nIF [#1 GT 2] GOTO 20\nN10 G1 X1",
          { { Loops, 2 } },
          { "LINE default 0 0 1 0" } },
        { "Conditions",
          "O100 IF [#1 GT 2]\nG1 X1\nO100 ELSEIF [#1 GT 1]\nO100 ELSE\nO100 ENDIF\n"
          "IF [#1 EQ 1] THEN #2 = 1",
          { { Conditions, 3 } },
          { "LINE default 0 0 1 0" } },
        // A macro call's words are its arguments, not a move.
        { "Calls",
          "O<square> CALL [10]\nO100 CALL\nM98 P1000\nG65 P9010 X10 Y10\nG1 X1",
          { { Calls, 4 } },
          { "LINE default 0 0 1 0" } },
        // A definition's body runs where it is called, not where it stands: nothing moves.
        { "ProgramNumberAndDefinitionsAreNoCalls",
          "O1000\nO100 SUB\nG1 X1\nO100 ENDSUB\nO100 RETURN\nM99",
          {},
          {} },
        { "SubroutineCallOfOwnDialectWithoutSupport",
          "G71 L100\nM2\nN100 G1 X5\nG72",
          { { Calls, 1 } },
          { "LINE default 0 0 5 0" },
          "d" },
        { "InchesAndExpressionsAreBothSaid",
          "G20\nG1 X1\nG1 X[2]",
          { { Computed, 1 } },
          { "LINE default 0 0 25.4 0" },
          "ngc",
          VReadNote::InInches },
        { "EveryKindInOrder",
          "G1 X#1 @1\nO1 WHILE [1]\nO1 ENDWHILE\nO2 CALL\nO3 IF [1]\nO3 ENDIF",
          { { Conditions, 1 }, { Loops, 1 }, { Polar, 1 }, { Calls, 1 }, { Computed, 1 } },
          {} },
        // A drilling cycle goes to each hole in rapid: a mark on the layer of the hole's
        // depth, no cut; a block with any axis word drills again, until G80 or a move. The
        // tool comes back to the R plane and moves on at that height.
        { "DrillingCycle",
          "G1 X20\nG81 X10 Y10 Z-3 R2\nX20\nZ-4\nG80\nX0\nG1 X0",
          {},
          { "LINE default 0 0 20 0", "RAPID Z-3 10 10", "RAPID Z-3 20 10", "RAPID Z-4 20 10",
            "LINE Z2 20 10 0 10" } },
        { "CyclesOfEveryKind",
          "G73 X1 Y0 Z-1 R1\nG82 X2\nG83 X3\nG84 X4\nG85 X5\nG86 X6\nG87 X7\nG88 X8\nG89 X9",
          {},
          { "RAPID Z-1 1 0", "RAPID Z-1 2 0", "RAPID Z-1 3 0", "RAPID Z-1 4 0", "RAPID Z-1 5 0",
            "RAPID Z-1 6 0", "RAPID Z-1 7 0", "RAPID Z-1 8 0", "RAPID Z-1 9 0" } },
        // Under G91 L drills again each increment further, and R and Z of the series are
        // taken as increments: R from the start height, Z from R.
        { "CycleFarOut",
          "G0 X25000 Y12000\nG81 X25010.5 Y12000.25 Z-2 R2\nG91 X10 L3\nL1 X1",
          {},
          { "RAPID Z-2 25010.5 12000.25", "RAPID Z0 25020.5 12000.25",
            "RAPID Z0 25030.5 12000.25", "RAPID Z0 25040.5 12000.25",
            "RAPID Z0 25041.5 12000.25" } },
    };
    const bool subroutines = ini->supportSubroutines;
    ini->supportSubroutines = false;
    for (const FlowCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(
            dir.filePath(QStringLiteral("program.") + QLatin1String(c.extension)), c.program);
        VGraphic g;
        int note = -1;
        ASSERT_TRUE(g.loadFile(path, &note));
        QStringList named;
        for (const auto &[kind, count] : c.passedOver)
            named << text(kind) + QLatin1Char(' ') + QString::number(count);
        EXPECT_EQ(g.passedOver, named.join(QStringLiteral(", ")));
        EXPECT_EQ(note, c.moves.empty() ? VReadNote::NoElements : c.note);
        QStringList expected;
        for (const char *m : c.moves)
            expected << QLatin1String(m);
        expectDescription(movesOf(g), expected, c.name);
    }
    ini->supportSubroutines = subroutines;
}

// A program the interpreter runs, with expressions, a loop, a condition, a subprogram call
// and polar words: what it does is not drawn but named, with how often each came, instead of
// an open that says nothing of it.
TEST_F(NcReadFlowTest, ProgramWithFlowIsOpenedWithWhatItDoesNotFollow)
{
    const QString path = testDataPath(QStringLiteral("ncread/notfollowed.ngc"));
    if (!rs274Program().isEmpty()) {
        QByteArray output, errors;
        EXPECT_TRUE(runRs274(path, output, errors, dir.path())) << errors.constData();
    }
    VGraphic g;
    int note = -1;
    ASSERT_TRUE(g.loadFile(path, &note));
    EXPECT_EQ(note, VReadNote::None);
    EXPECT_EQ(g.passedOver,
              text(Conditions) + QStringLiteral(" 1, ") + text(Loops) + QStringLiteral(" 2, ")
                  + text(Polar) + QStringLiteral(" 2, ") + text(Calls) + QStringLiteral(" 1, ")
                  + text(Computed) + QStringLiteral(" 3"));
    EXPECT_EQ(g.passedOverFile, path);
}

// Hostile flow words end like any other block.
TEST_F(NcReadFlowTest, HostileFlowBlocksReadSafely)
{
    const QByteArray programs[] = {
        "O",
        "O<",
        "O<<<<",
        "O<a",
        "IF",
        "GOTO",
        "END",
        "END1X5",
        "O1WHILE",
        "@",
        "^^^^",
        "G16 X1e300 Y1e300",
        "G81",
        "G81 L99999999999999999999",
        "G81 Z1e300",
        "G91 G81 X1e9 L2147483647",
        ";;;;(((;)))",
        "(;\n;(\nG1 X1",
        QByteArray(5000, ';'),
        "G65" + QByteArray(5000, 'X'),
        "O" + QByteArray(5000, '<'),
    };
    for (const QByteArray &program : programs) {
        const QString path = writeFile(dir.filePath(QStringLiteral("hostile.ngc")), program);
        VGraphic g;
        g.loadFile(path);
        EXPECT_TRUE(DrawingDescription::allFiniteElements(g)) << program.left(40).constData();
    }
}

} // namespace
