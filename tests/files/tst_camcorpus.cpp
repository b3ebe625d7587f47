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
