// Reads a DXF drawing into a fresh document several times and prints the reading speed
// (file bytes per second, element creation included) and the peak memory. The first load
// is shown apart: it pays for fresh memory, as opening a drawing in the program does, while
// later ones reuse what the earlier documents freed.
//   bench_dxf <drawing.dxf> [runs, default 5]
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfiledxf.h"
#include "files/vfonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

namespace {

// Peak resident memory of the process so far, in MiB.
double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <drawing.dxf> [runs]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const double megabytes = double(QFileInfo(path).size()) / (1024.0 * 1024.0);

    VIni::instance()->setProgramFolder(QStringLiteral(VANTREL_SOURCE_DATA_DIR));
    fonts();
    const double baseline = peakMiB();

    std::vector<double> rates;
    qsizetype elements = 0;
    int layers = 0;
    for (int run = 0; run < runs; ++run) {
        VGraphic graphic;
        // As the document's own loader does: no signals while the reader adds elements.
        graphic.emitUpdateLayers = false;
        graphic.emitGraphicChanged = false;
        QElapsedTimer timer;
        timer.start();
        VFileDxf file(path, &graphic);
        if (!file.load()) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        rates.push_back(megabytes / seconds);
        elements = graphic.elements.size();
        layers = graphic.countLayers();
    }
    const double first = rates.front();
    std::sort(rates.begin(), rates.end());
    const double peak = peakMiB();
    std::printf("file %.1f MB, %lld elements on %d layers, %d runs\n", megabytes,
                static_cast<long long>(elements), layers, runs);
    std::printf("speed: first load: %.1f MB/s, best %.1f MB/s, median %.1f MB/s\n", first,
                rates.back(), rates[rates.size() / 2]);
    std::printf("peak memory: %.1f MiB (%.1f MiB before reading; %.0f bytes per element)\n", peak,
                baseline,
                elements > 0 ? (peak - baseline) * 1024.0 * 1024.0 / double(elements) : 0.0);
    return 0;
}
