// Sorts a nesting sheet read from DXF as a CAM run does: contours built, ordered by way with
// inner contours first, turned clockwise. Prints the time of the whole sorting (median and
// best of several runs, each on a freshly loaded drawing), the time of each pass, and the
// memory the sorting needs beyond the loaded drawing.
//   bench_sort <drawing.dxf> [runs, default 5]
#include "benchsupport.h"
#include "files/vcontoursort.h"
#include "core/vcamoptions.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/vfiledxf.h"
#include "files/vfonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Starts the peak (VmHWM) anew from the current resident size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

std::unique_ptr<VDrawing> load(const QString &path)
{
    auto graphic = std::make_unique<VDrawing>();
    VFileDxf file(path, graphic.get());
    if (!file.load())
        return nullptr;
    graphic->camMode = VCamOptions::CamAutomatic;
    graphic->sorting = VCamOptions::SortContour;
    graphic->optimization = true;
    graphic->direction = VCamOptions::DirectionClockwise;
    return graphic;
}

double seconds(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) * 1e-9;
}

// Processor time of the process: on a busy machine closer to the work done than the clock.
double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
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

    std::vector<double> times;
    std::vector<double> cpuTimes;
    std::vector<double> extra;
    qsizetype elements = 0;
    int contours = 0;
    for (int run = 0; run < runs; ++run) {
        std::unique_ptr<VDrawing> graphic = load(path);
        if (!graphic) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        elements = graphic->elements.size();
        // Free pages go back to the system, so that the peak below counts what the sorting
        // really takes, not pages the reader left free for it.
        malloc_trim(0);
        const double before = statusMiB("VmRSS:");
        resetPeak();
        VContourSort sorter(graphic.get());
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = cpuSeconds();
        if (!sorter.sort()) {
            std::fprintf(stderr, "sorting failed\n");
            return 1;
        }
        times.push_back(seconds(timer));
        cpuTimes.push_back(cpuSeconds() - cpuStart);
        extra.push_back(statusMiB("VmHWM:") - before);
        contours = graphic->contourCount;
    }

    // The passes one by one, on one more fresh drawing.
    std::unique_ptr<VDrawing> graphic = load(path);
    malloc_trim(0);
    VContourSort sorter(graphic.get());
    QElapsedTimer timer;
    timer.start();
    sorter.sortByContours(VCamOptions::LayersAny);
    const double building = seconds(timer);
    timer.restart();
    sorter.sortBySize();
    const double enclosure = seconds(timer);
    timer.restart();
    sorter.sortByDirection(VCamOptions::DirectionClockwise);
    const double direction = seconds(timer);

    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::sort(extra.begin(), extra.end());
    std::printf("%lld elements in %d contours, %d runs\n", static_cast<long long>(elements),
                contours, runs);
    std::printf("sorting (building, way with enclosure, direction): median %.3f s, best %.3f s\n",
                times[times.size() / 2], times.front());
    std::printf("processor time: median %.3f s, best %.3f s\n", cpuTimes[cpuTimes.size() / 2],
                cpuTimes.front());
    std::printf("passes: building %.3f s, way with enclosure %.3f s, direction %.3f s\n", building,
                enclosure, direction);
    std::printf("memory beyond the loaded drawing (resident peak): median %.1f MiB, most %.1f "
                "MiB\n",
                extra[extra.size() / 2], extra.back());
    return 0;
}
