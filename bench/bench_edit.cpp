// Edits of a 100,000-element drawing (lines, arcs, circles, texts) shown in a 1280 x 960 view
// at the fitted zoom: tag all, move with one copy, undo, redo, each drawn at once into the
// canvas as the commands do. Every run starts from a fresh copy of the drawing, so the list
// does not grow from run to run. Prints the median and the best of the runs per step.
// Goal: at most 100 ms each.
//   bench_edit [runs, default 9] [elements, default 100000]
#include "benchsupport.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfonts.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Small parts spread over 4000 x 3000 mm, 20 m from the origin, in the mix of a sheet.
void fillDrawing(VGraphic &g, int count)
{
    QRandomGenerator random(17);
    auto uniform = [&random](double from, double to) {
        return from + random.generateDouble() * (to - from);
    };
    for (int i = 0; i < count; ++i) {
        const double x = uniform(20000, 24000);
        const double y = uniform(10000, 13000);
        const int kind = i % 20;
        if (kind < 12)
            g.addLine(x, y, x + uniform(-20, 20), y + uniform(-20, 20), 0, false);
        else if (kind < 16)
            g.addArc(x, y, uniform(1, 15), uniform(0, 360), uniform(0, 360), kind % 2 == 0, 0,
                     false);
        else if (kind < 18)
            g.addCircle(x, y, uniform(1, 15), 0, 0, false, 0, false);
        else
            g.addText(x, y, 0, QStringLiteral("PART %1").arg(i), 0x12000, 5, 0, 0, 1, 3, 7, 0,
                      false);
    }
}

struct Times
{
    std::vector<double> tagAll, move, undo, redo;
};

void report(const char *name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-26s median %7.2f ms   best %7.2f ms\n", name, times[times.size() / 2],
                times.front());
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;

    VIni::instance()->setProgramFolder(QStringLiteral(VANTREL_SOURCE_DATA_DIR));
    if (fonts()->getFontNumber(QStringLiteral("normal")) != 0) {
        std::fprintf(stderr, "the stroke fonts are missing in %s\n", VANTREL_SOURCE_DATA_DIR);
        return 1;
    }
    VGraphic source;
    VQuietChanges quiet(&source);
    fillDrawing(source, count);

    Times t;
    for (int run = 0; run < runs; ++run) {
        VGraphic g;
        g.resize(1280, 960);
        g.copyElementsFrom(&source);
        g.copyLayersFrom(&source);
        g.zoomAuto();
        g.renderCanvas();
        t.tagAll.push_back(timedMs([&] { g.tagAll(true); }));
        t.move.push_back(timedMs([&] {
            // The move command's preview list, relative to the reference point.
            g.drawPreviewList(22000, 11500, false);
            g.editMove(1, 22000, 11500, 500, -250, false, true);
        }));
        if (run == 0)
            std::printf("%lld elements after the move, %d cores, view %d x %d, %d runs\n",
                        static_cast<long long>(g.elements.size()), QThread::idealThreadCount(),
                        g.width(), g.height(), runs);
        t.undo.push_back(timedMs([&] { g.undo(); }));
        t.redo.push_back(timedMs([&] { g.redo(); }));
    }
    report("tag all", t.tagAll);
    report("move with one copy", t.move);
    report("undo", t.undo);
    report("redo", t.redo);
    std::printf("peak memory %.0f MiB\n", peakMiB());
    return 0;
}
