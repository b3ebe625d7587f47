// The CAM road over real drawings from other programs, as the test packages install them:
// every drawing under a choice of sortings and directions, each program checked with the
// interpreter, cut exactly once, each closed outline with one plunge and each open path
// from one of its ends.
#include "camchains.h"
#include "camroadsupport.h"
#include "testsupport.h"

#include "core/vcamoptions.h"
#include "core/vdrawing.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace {

// openscad's test drawings (package openscad-testing-data).
const char *const CorpusFolder = "/usr/share/openscad/testdata/dxf";

struct OptionSet
{
    const char *name;
    char sorting;
    bool shortestWay;
    char direction;
};

// Direction "None", where the drawn sense decides, with the drawing's order, the shortest way
// and the enclosure order, and one run that turns contours. Four sets keep the interpreter
// runs few. Sorting by name or by layer without the shortest way only regroups the list and
// joins nothing, so it is left out.
const OptionSet optionSets[] = {
    { "none", VCamOptions::SortNone, false, VCamOptions::DirectionNone },
    { "none, shortest way", VCamOptions::SortNone, true, VCamOptions::DirectionNone },
    { "by contour", VCamOptions::SortContour, false, VCamOptions::DirectionNone },
    { "by layer, shortest way, counter-clockwise", VCamOptions::SortLayer, true,
      VCamOptions::DirectionCounterClockwise },
};

ExpectedCut lineCut(double x1, double y1, double x2, double y2)
{
    ExpectedCut c {};
    c.kind = ExpectedCut::Line;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.depth = -1;
    return c;
}

// Moves from the points: "u" up and rapid above the work to the point, "d" plunge there,
// "f" feed to the point in the work.
QList<Rs274Move> movesOf(std::initializer_list<std::tuple<char, double, double>> steps)
{
    QList<Rs274Move> moves;
    double x = 0, y = 0;
    for (const auto &[kind, px, py] : steps) {
        if (kind == 'u') {
            moves << Rs274Move { Rs274Move::Rapid, x, y, 5 }
                  << Rs274Move { Rs274Move::Rapid, px, py, 5 };
        } else {
            moves << Rs274Move { Rs274Move::Feed, px, py, -1 };
        }
        x = px;
        y = py;
    }
    return moves;
}

// The chain check on small programs made by hand: a path A(0,0) - B(10,0) - C(10,10) and
// a square beside it.
TEST(CamCorpus, ChainCheckNamesExtraPlungesAndMiddleStarts)
{
    const QList<ExpectedCut> cuts = { lineCut(0, 0, 10, 0), lineCut(10, 0, 10, 10),
                                      lineCut(50, 0, 60, 0), lineCut(60, 0, 60, 10),
                                      lineCut(60, 10, 50, 10), lineCut(50, 10, 50, 0) };
    const struct
    {
        const char *name;
        QList<Rs274Move> moves;
        const char *problem; // a piece of the one problem expected, none when null
    } cases[] = {
        { "each entered once, the path at an end",
          movesOf({ { 'u', 10, 10 }, { 'd', 10, 10 }, { 'f', 10, 0 }, { 'f', 0, 0 },
                    { 'u', 50, 0 }, { 'd', 50, 0 }, { 'f', 60, 0 }, { 'f', 60, 10 },
                    { 'f', 50, 10 }, { 'f', 50, 0 } }),
          nullptr },
        { "path entered in the middle",
          movesOf({ { 'u', 10, 0 }, { 'd', 10, 0 }, { 'f', 10, 10 }, { 'f', 10, 0 },
                    { 'f', 0, 0 }, { 'u', 50, 0 }, { 'd', 50, 0 }, { 'f', 60, 0 },
                    { 'f', 60, 10 }, { 'f', 50, 10 }, { 'f', 50, 0 } }),
          "entered at (10.000, 0.000), where it goes on" },
        { "path entered twice",
          movesOf({ { 'u', 0, 0 }, { 'd', 0, 0 }, { 'f', 10, 0 }, { 'u', 10, 10 },
                    { 'd', 10, 10 }, { 'f', 10, 0 }, { 'u', 50, 0 }, { 'd', 50, 0 },
                    { 'f', 60, 0 }, { 'f', 60, 10 }, { 'f', 50, 10 }, { 'f', 50, 0 } }),
          "path of 2 cuts through (0.000, 0.000) entered 2 times" },
        { "outline broken where the tool went up",
          movesOf({ { 'u', 0, 0 }, { 'd', 0, 0 }, { 'f', 10, 0 }, { 'f', 10, 10 },
                    { 'u', 50, 0 }, { 'd', 50, 0 }, { 'f', 60, 0 }, { 'f', 60, 10 },
                    { 'u', 60, 10 }, { 'd', 60, 10 }, { 'f', 50, 10 }, { 'f', 50, 0 } }),
          "(60.000, 10.000) again where it went up" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList problems = chainPlungeProblems(c.moves, cuts, 0.001);
        if (!c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
            continue;
        }
        ASSERT_EQ(problems.size(), 1) << qPrintable(problems.join('\n'));
        EXPECT_TRUE(problems.first().contains(QLatin1String(c.problem)))
            << qPrintable(problems.first());
    }
}

TEST(CamCorpus, RealDrawingsAreCutOnceWithOnePlungePerOutline)
{
    setUpCamRoad();
    VANTREL_SKIP_WITHOUT_RS274();
    const QDir folder(QString::fromLatin1(CorpusFolder));
    const QStringList names = folder.entryList({ QStringLiteral("*.dxf") }, QDir::Files, QDir::Name);
    if (names.isEmpty())
        VANTREL_SKIP_MISSING("openscad's test drawings (package openscad-testing-data)");
    QTemporaryDir dir;
    int runs = 0;
    for (const QString &name : names) {
        const QString path = folder.filePath(name);
        VDrawing source;
        ASSERT_TRUE(source.loadFile(path)) << qPrintable(path);
        if (expectedCuts(source).isEmpty())
            continue;
        for (const OptionSet &o : optionSets) {
            SCOPED_TRACE(qPrintable(name + QStringLiteral(", ") + QLatin1String(o.name)));
            VDrawing g;
            ASSERT_TRUE(g.copyFrom(&source));
            g.camOptionsSet = true;
            g.sorting = o.sorting;
            g.optimization = o.shortestWay;
            g.contourCenter = false;
            g.direction = o.direction;
            QList<Rs274Move> moves;
            const QStringList problems = camRoadProblems(
                g, dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".ngc")),
                QString(), 0.0, &moves);
            EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 20).join('\n'));
            const QStringList plunges
                = chainPlungeProblems(moves, expectedCuts(g), double(g.getTolerance()));
            EXPECT_TRUE(plunges.isEmpty()) << qPrintable(plunges.mid(0, 20).join('\n'));
            ++runs;
        }
    }
    EXPECT_GT(runs, 0);
}

} // namespace
