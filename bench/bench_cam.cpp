// The whole CAM run of a nesting sheet, without a window: the DXF loaded, sorted as a CAM run
// does (contours, way with inner contours first, clockwise), written through the shipped ISO
// generator, and the NC program read back. Prints the time of each step and of the whole run
// (median of several runs in one process) and the resident peak of the process.
//   bench_cam <drawing.dxf> [runs, default 5]
#include "benchsupport.h"
#include "cam/vgeneratorfile.h"
#include "core/vcamoptions.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfilenc.h"
#include "files/vfonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The generator's standard parameters, as the CAM dialog sets them.
bool setUpCam(VGraphic &g)
{
    g.machineGenerator = QStringLiteral(VANTREL_SOURCE_DATA_DIR "/machines/iso.vmg");
    VGeneratorFile generator;
    if (!generator.read(g.machineGenerator))
        return false;
    for (const VGeneratorParameter &p : generator.parameters) {
        if (!p.layerParameter) {
            g.setParameter(QLatin1Char(p.code), p.standardValue);
            continue;
        }
        for (int row = 0; row < g.layers.size(); ++row)
            g.setLayerParameter(row, QLatin1Char(p.code), p.standardValue);
    }
    g.camOptionsSet = true;
    g.camMode = VCamOptions::CamAutomatic;
    g.sorting = VCamOptions::SortContour;
    g.optimization = true;
    g.direction = VCamOptions::DirectionClockwise;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    QString path;
    int runs = 0;
    if (!readBenchArguments(argc, argv, &path, &runs))
        return 2;
    VIni::instance()->setProgramFolder(QStringLiteral(VANTREL_SOURCE_DATA_DIR));
    fonts();
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("sheet.nc"));

    std::vector<double> load, sort, write, readBack, total;
    qsizetype elements = 0, pathElements = 0;
    qint64 programBytes = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer step;
        step.start();
        auto drawing = std::make_unique<VGraphic>();
        if (!drawing->loadFile(path) || !setUpCam(*drawing)) {
            std::fprintf(stderr, "cannot read %s or the generator\n", argv[1]);
            return 1;
        }
        elements = drawing->elements.size();
        load.push_back(step.nsecsElapsed() * 1e-9);
        step.restart();
        VFileNc nc(program, drawing.get());
        if (!nc.sort()) {
            std::fprintf(stderr, "sorting failed\n");
            return 1;
        }
        sort.push_back(step.nsecsElapsed() * 1e-9);
        step.restart();
        if (!nc.save()) {
            std::fprintf(stderr, "writing failed\n");
            return 1;
        }
        write.push_back(step.nsecsElapsed() * 1e-9);
        step.restart();
        auto back = std::make_unique<VGraphic>();
        if (!back->loadFile(program)) {
            std::fprintf(stderr, "reading back failed\n");
            return 1;
        }
        pathElements = back->elements.size();
        readBack.push_back(step.nsecsElapsed() * 1e-9);
        total.push_back(clock.nsecsElapsed() * 1e-9);
        programBytes = QFile(program).size();
    }
    std::printf("%lld elements, program %.2f MB (MB = 10^6 bytes) read back into %lld elements\n",
                static_cast<long long>(elements), double(programBytes) / 1e6,
                static_cast<long long>(pathElements));
    std::printf("median of %d runs: load %.3f s, sort %.3f s, write %.3f s, read back %.3f s\n",
                runs, median(load), median(sort), median(write), median(readBack));
    std::printf("whole CAM run: median %.3f s, best %.3f s\n", median(total),
                *std::min_element(total.begin(), total.end()));
    std::printf("resident peak of the process: %.1f MiB\n", statusMiB("VmHWM:"));
    return 0;
}
