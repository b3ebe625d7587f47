#include "core/vgraphic.h"
#include "drawingdescription.h"
#include "hp2xxsupport.h"
#include "testsupport.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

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

} // namespace
