#include "camroadsupport.h"

#include "cam/vgeneratorfile.h"
#include "core/vcamoptions.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/vfilenc.h"
#include "files/vfonts.h"

#include <QDir>

#include <gtest/gtest.h>

void setUpCamRoad()
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
}

void setGeneratorParameters(VDrawing &g, const QString &path)
{
    g.machineGenerator = path.isEmpty() ? sourceDataPath(QStringLiteral("machines/iso.vmg")) : path;
    VGeneratorFile generator;
    ASSERT_TRUE(generator.read(g.machineGenerator));
    setStandardParameters(g, generator);
}

void setLayerDepths(VDrawing &g)
{
    static const char *const depths[] = { "-0.5", "-3", "-1.5", "-2", "-1", "-2.5" };
    for (int row = 0; row < g.layers.size(); ++row)
        g.setLayerParameter(row, QLatin1Char('d'), QString::fromLatin1(depths[row % 6]));
}

QStringList camRoadProblems(VDrawing &g, const QString &programPath, const QString &generator,
                            double bridge, QList<Rs274Move> *moves)
{
    setGeneratorParameters(g, generator);
    setLayerDepths(g);
    g.camMode = VCamOptions::CamAutomatic;
    VFileNc program(programPath, &g);
    if (!program.prepareFormat())
        return { QStringLiteral("the generator was not read") };
    const qsizetype before = expectedCuts(g).size();
    if (!program.sort())
        return { QStringLiteral("not sorted: ") + program.errorString() };
    const QList<ExpectedCut> cuts = expectedCuts(g);
    if (cuts.size() != before)
        return { QStringLiteral("sorting changed the number of cuts") };
    if (!program.save())
        return { QStringLiteral("not written: ") + program.errorString() };
    QByteArray output, errors;
    if (!runRs274(programPath, output, errors))
        return { QStringLiteral("the interpreter refused it: ") + QString::fromLatin1(errors) };
    const QList<Rs274Move> made = canonicalMoves(output);
    if (moves)
        *moves = made;
    return cutProblems(made, cuts, bridge);
}
