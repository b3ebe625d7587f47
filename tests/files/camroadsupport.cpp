/*
 * Drives a drawing through the whole CAM road for tests. The generator is read and its standard
 * parameters applied, the NC file object sorts and saves the program, and the interpreter's
 * canonical moves come back. camRoadProblems compares those moves with the expected cuts of the
 * sorted drawing; writeThroughGenerator first saves a generator's text to disk and returns what
 * came out. writtenCuts turns expected cuts into what a three-decimal program in a given unit can
 * hold.
 */
#include "camroadsupport.h"

#include "cam/vgeneratorfile.h"
#include "core/vcamoptions.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/vfilenc.h"
#include "files/vfonts.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

void setUpCamRoad()
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    fonts();
}

void setGeneratorParameters(VDrawing &g, const QString &path)
{
    // An empty path selects the shipped machines/iso.vmg from the source data folder.
    g.machineGenerator = path.isEmpty() ? sourceDataPath(QStringLiteral("machines/iso.vmg")) : path;
    VGeneratorFile generator;
    // ASSERT_TRUE returns from this function on failure, so the parameters are then never set.
    ASSERT_TRUE(generator.read(g.machineGenerator));
    setStandardParameters(g, generator);
}

void setLayerDepths(VDrawing &g)
{
    // Six distinct depths cycle by row, so a seventh layer shares the first layer's -0.5.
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
    // Counted before sorting so that a sort which adds or drops cuts is caught; the cuts compared
    // are taken afterwards, as sorted.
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
    // moves is optional; a null pointer skips the copy.
    if (moves)
        *moves = made;
    return cutProblems(made, cuts, bridge);
}

CamWritten writeThroughGenerator(VDrawing &g, const QByteArray &generator,
                                 const QString &generatorPath, const QString &programPath)
{
    CamWritten result;
    QFile file(generatorPath);
    // A short write counts as a failure, as does a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(generator) != generator.size()) {
        result.failure = QStringLiteral("the generator was not written");
        return result;
    }
    file.close();
    g.machineGenerator = generatorPath;
    VGeneratorFile read;
    if (!read.read(generatorPath)) {
        result.failure = QStringLiteral("the generator was not read");
        return result;
    }
    setStandardParameters(g, read);
    g.camMode = VCamOptions::CamAutomatic;
    VFileNc nc(programPath, &g);
    // The chain stops at the first step that fails, and errorString is read after that step.
    if (!nc.prepareFormat() || !nc.sort() || !nc.save()) {
        result.failure = QStringLiteral("not written: ") + nc.errorString();
        return result;
    }
    result.note = nc.noteString();
    QFile program(programPath);
    // An unreadable program leaves program empty without setting failure.
    if (program.open(QIODevice::ReadOnly))
        result.program = program.readAll();
    QByteArray output, errors;
    if (!runRs274(programPath, output, errors)) {
        result.failure = QStringLiteral("the interpreter refused it: ") + QString::fromLatin1(errors);
        return result;
    }
    result.moves = canonicalMoves(output);
    return result;
}

namespace {

// The radius of an arc cut written in steps of step millimetres, at its smaller end.
double writtenRadius(const ExpectedCut &cut, double step)
{
    // Snaps a coordinate to the step grid: with step 0.001, 1.2346 becomes 1.235.
    const auto written = [&](double v) { return std::round(v / step) * step; };
    const double cx = written(cut.cx);
    const double cy = written(cut.cy);
    return std::min(std::hypot(written(cut.x1) - cx, written(cut.y1) - cy),
                    std::hypot(written(cut.x2) - cx, written(cut.y2) - cy));
}

} // namespace

QList<ExpectedCut> writtenCuts(const VDrawing &g, double unit, double scale)
{
    QList<ExpectedCut> cuts = expectedCuts(g);
    for (ExpectedCut &cut : cuts) {
        cut.depth *= unit;
        for (double *v : { &cut.x1, &cut.y1, &cut.x2, &cut.y2, &cut.cx, &cut.cy })
            *v *= scale;
    }
    // Three decimals in the program's unit, expressed in millimetres: unit 25.4 gives a step of
    // 0.0254 mm.
    const double step = 0.001 * unit;
    cuts.removeIf([&](const ExpectedCut &cut) {
        // Coordinates are already scaled here, so the test runs on positions as the program writes
        // them.
        return (cut.kind == ExpectedCut::Arc
                && (writtenRadius(cut, step) < std::max(0.5 * step, 0.00127)
                    || (cut.sweep <= 180
                        && std::hypot(cut.x2 - cut.x1, cut.y2 - cut.y1) < 2 * step)));
    });
    return cuts;
}
