// Reads a DXF drawing into a fresh document several times and prints the reading speed
// in MB/s (MB = 10^6 bytes of the file per second, element creation included) and the
// peak memory in MiB (2^20 bytes). The first load is shown apart: it pays for fresh memory,
// as opening a drawing in the program will, while later ones reuse what the earlier
// documents freed. The figures vary from process to process: compare medians of several
// runs of this program, not single runs.
//   bench_dxf <drawing.dxf> [loads per run, default 5]
#include "benchsupport.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/vfiledxf.h"
#include "files/vfonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <drawing.dxf> [loads]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int loads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    constexpr double BytesPerMB = 1e6;
    const double megabytes = double(QFileInfo(path).size()) / BytesPerMB;

    VIni::instance()->setProgramFolder(QStringLiteral(VANTREL_SOURCE_DATA_DIR));
    fonts();
    const double baseline = peakMiB();

    std::vector<double> rates;
    qsizetype elements = 0;
    int layers = 0;
    for (int load = 0; load < loads; ++load) {
        VDrawing graphic;
        // No signals while the reader adds elements: the document's loader, still to come,
        // is meant to read the same way.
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
    std::printf("file %.2f MB (MB = 10^6 bytes), %lld elements on %d layers, %d loads, "
                "%u cores\n",
                megabytes, static_cast<long long>(elements), layers, loads,
                std::thread::hardware_concurrency());
    std::printf("speed: first load: %.1f MB/s, best %.1f MB/s, median %.1f MB/s\n", first,
                rates.back(), rates[rates.size() / 2]);
    std::printf("peak memory: %.1f MiB (%.1f MiB before reading; %.0f bytes per element)\n", peak,
                baseline,
                elements > 0 ? (peak - baseline) * 1024.0 * 1024.0 / double(elements) : 0.0);
    return 0;
}
