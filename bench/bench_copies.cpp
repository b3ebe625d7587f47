// Copies of one tagged line among 20,000 lines of a 4000 x 3000 mm sheet, shown in a
// 1280 x 960 view at the fitted zoom: move with 1,000,000 copies, each drawn at once into the
// canvas as the command does (the copies step 2 mm across the sheet, so they lie on the
// screen). Every run starts from a fresh copy of the drawing. Prints the median and the best.
// Goal: at most 2 s.
//   bench_copies [runs, default 5] [copies, default 1000000] [lines, default 20000]
#include "benchsupport.h"
#include "core/velement.h"
#include "core/vgraphic.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int copies = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000000;
    const int count = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20000;

    VGraphic source;
    VQuietChanges quiet(&source);
    addShortLines(source, count);

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        VGraphic g;
        g.resize(1280, 960);
        g.copyElementsFrom(&source);
        g.copyLayersFrom(&source);
        g.zoomAuto();
        g.renderCanvas();
        g.elements.at(count / 2)->setFlags(VElement::TAGGED);
        QElapsedTimer timer;
        timer.start();
        g.editMove(copies, 0, 0, 0.002, 0.001, false, true);
        times.push_back(double(timer.nsecsElapsed()) * 1e-9);
        if (run == 0)
            std::printf("%lld elements after the move, view %d x %d, %d runs\n",
                        static_cast<long long>(g.elements.size()), g.width(), g.height(), runs);
    }
    std::sort(times.begin(), times.end());
    std::printf("move with %d copies: median %.3f s   best %.3f s\n", copies,
                times[times.size() / 2], times.front());
    std::printf("peak memory %.0f MiB\n", peakMiB());
    return 0;
}
