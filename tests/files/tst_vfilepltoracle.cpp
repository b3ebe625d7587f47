#include "core/velement.h"
#include "core/vmath.h"
#include "core/vgraphic.h"
#include "drawingdescription.h"
#include "hp2xxsupport.h"
#include "testsupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

using namespace DrawingDescription;
using namespace Hp2xxSupport;

// The golden plots of tests/data/plt against hp2xx on the same file: the lines read are the
// lines hp2xx draws. Where hp2xx reads a plot otherwise than a plotter, or draws what this
// reader names as passed over, it is given <name>-hp2xx.plt beside it: the plot with that
// part taken out or written as hp2xx needs it.
struct OracleCase
{
    const char *name;
    // Whether hp2xx is given the plot written for it, and why.
    bool writtenForHp2xx;
    // Whether hp2xx draws on the plot itself lines that this reader names and does not draw.
    bool namedDrawsMore;
};

const OracleCase OracleCases[] = {
    { "pjl", false, false },
    { "pjlpcl", false, false },
    { "flatarc", false, false },
    // hp2xx ends a comment only at ';', not at the line end.
    { "commentline", true, false },
    { "commentfirst", true, false },
    // hp2xx draws the labels' text; DT alone on a line it takes for a terminator of '\n'.
    { "labeltype", true, false },
    // The quoted name of a picture is text.
    { "picturename", false, false },
    // A comment whose quote is never closed ends at the next ';'.
    { "unclosedcomment", false, false },
    // hp2xx draws out to values beyond 1e9.
    { "outofrange", true, true },
    // hp2xx draws the symbols, the ticks, the own character and the fill; not the polygon
    // no EP edged, which is given to it as plain pen moves.
    { "symbolic", true, true },
};

void PrintTo(const OracleCase &c, std::ostream *out)
{
    *out << c.name;
}

class VFilePltOracle : public ::testing::TestWithParam<OracleCase>
{
};

TEST_P(VFilePltOracle, LinesAreWhatHp2xxDraws)
{
    const OracleCase &c = GetParam();
    const QString hp2xx = QStandardPaths::findExecutable(QStringLiteral("hp2xx"));
    if (hp2xx.isEmpty())
        VANTREL_SKIP_MISSING("hp2xx (package hp2xx)");
    const QString base = testDataPath(QStringLiteral("plt/")) + QLatin1String(c.name);
    const QString plot = base + QLatin1String(".plt");
    const QString forHp2xx = c.writtenForHp2xx ? base + QLatin1String("-hp2xx.plt") : plot;
    VGraphic g;
    int note = -1;
    ASSERT_TRUE(g.loadFile(plot, &note)) << c.name;
    const Agreement a = agreement(ourLines(g), hp2xxSegments(hp2xx, forHp2xx));
    EXPECT_EQ(int(live(g).size()), a.ours) << c.name << ": lines only";
    EXPECT_GT(a.theirs, 0) << c.name;
    EXPECT_EQ(a.ours, a.theirs) << c.name;
    EXPECT_EQ(a.oursMatched, a.ours) << c.name;
    EXPECT_EQ(a.theirsMatched, a.theirs) << c.name;
    if (c.namedDrawsMore) {
        EXPECT_FALSE(g.passedOver.isEmpty()) << c.name;
        const Agreement whole = agreement(ourLines(g), hp2xxSegments(hp2xx, plot));
        EXPECT_LT(whole.theirsMatched, whole.theirs) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Plots, VFilePltOracle, ::testing::ValuesIn(OracleCases),
                         [](const ::testing::TestParamInfo<OracleCase> &info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------------------------------
// Arcs just short of a whole turn: the gap between their ends is the gap hp2xx leaves
// between the start and the end of its path, and an arc is a whole circle only where that
// gap is below the tolerance. hp2xx computes in float: its gap is good to a few float steps
// of the plot's coordinates.

struct NearFullArc
{
    const char *name;
    const char *text;
    int type;
    // The gap between the ends in drawing units.
    double gap;
};

// The gap of hp2xx's path (from its first point to its last) and the extent of the path, in
// its units.
void hp2xxGap(const std::vector<Segment> &path, double &gap, double &extent)
{
    double left = 1e300, right = -1e300, bottom = 1e300, top = -1e300;
    for (const Segment &s : path) {
        left = std::min({ left, s.x1, s.x2 });
        right = std::max({ right, s.x1, s.x2 });
        bottom = std::min({ bottom, s.y1, s.y2 });
        top = std::max({ top, s.y1, s.y2 });
    }
    extent = std::max(right - left, top - bottom);
    gap = std::hypot(path.back().x2 - path.front().x1, path.back().y2 - path.front().y1);
}

TEST(VFilePltArcs, NearFullTurnKeepsTheGapHp2xxDraws)
{
    const QString hp2xx = QStandardPaths::findExecutable(QStringLiteral("hp2xx"));
    // A sweep of s degrees short of a turn at radius r leaves 2 r sin(s / 2) open: r s pi/180.
    const NearFullArc cases[] = {
        { "TenMetres", "IN;SP1;PU100000,0;PD;AA0,0,359.9993;", VElement::ARC, 0.12217 },
        { "OneKilometre", "IN;SP1;PU10000000,0;PD;AA0,0,359.9991;", VElement::ARC, 15.708 },
        { "ClockwiseHundredMetres", "IN;SP1;PU1000000,0;PD;AA0,0,-359.9995;", VElement::ARC,
          0.87266 },
        { "RelativeFarOut", "IN;SP1;PU350000,250000;PD;AR-100000,0,359.9993;", VElement::ARC,
          0.12217 },
        { "NoTurnYetFarOut", "SP1;PU25000,25000;PD;AA15000,25000,359.9995;", VElement::ARC,
          0.087266 },
        { "SmallRadiusCloses", "IN;SP1;PU100,0;PD;AA0,0,359.9993;", VElement::CIRCLE, 0.0 },
        { "SmallRadiusFarOutCloses", "SP1;PU25010,25000;PD;AA25000,25000,-359.995;",
          VElement::CIRCLE, 0.0 },
    };
    QTemporaryDir dir;
    for (const NearFullArc &c : cases) {
        const QString path = writeFile(dir.filePath(QStringLiteral("arc.plt")), c.text);
        VGraphic g;
        ASSERT_TRUE(g.loadFile(path, nullptr)) << c.name;
        const QList<const VElement *> elements = live(g);
        ASSERT_EQ(elements.size(), 1) << c.name;
        const VElement *e = elements[0];
        EXPECT_EQ(int(e->type), c.type) << c.name;
        const double gap = e->type == VElement::ARC ? std::hypot(double(e->x2) - e->x1,
                                                                 double(e->y2) - e->y1)
                                                    : 0.0;
        // The ends are floats: a step is 0.002 at 25 m, 0.06 at 1 km.
        const double far = std::max(std::fabs(e->cx), std::fabs(e->cy)) + e->cr;
        EXPECT_NEAR(gap, c.gap, VTolerance + 2 * floatStepAt(far)) << c.name;
        // hp2xx's path of a small circle is good to some 1e-4 of its size only: more than the
        // tolerance, so it does not tell a circle that closes from one that does not.
        if (hp2xx.isEmpty() || c.type != VElement::ARC)
            continue;
        const std::vector<Segment> theirs = hp2xxSegments(hp2xx, path);
        ASSERT_FALSE(theirs.empty()) << c.name;
        double theirGap = 0;
        double extent = 0;
        hp2xxGap(theirs, theirGap, extent);
        EXPECT_NEAR(gap, theirGap / extent * 2.0 * e->cr, VTolerance + 8 * floatStepAt(far))
            << c.name;
    }
    if (hp2xx.isEmpty())
        VANTREL_SKIP_MISSING("hp2xx (package hp2xx)");
}

} // namespace
