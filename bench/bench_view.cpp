// Full redraws of a 100,000-element drawing (lines, arcs, circles, texts) into the canvas of a
// 1280 x 960 view: at the fitted zoom, at a zoom where nine tenths of the drawing lie off the
// screen, and with the whole drawing off the screen (the cost of the on-screen test alone).
// Prints the median and the best of several runs per case.
//   bench_view [runs, default 21] [elements, default 100000]
#include "benchsupport.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// A drawing of small parts spread evenly over 4000 x 3000 mm, in the mix a drawing of
// sheet parts has: mostly lines, then arcs and circles, a few texts.
void fillDrawing(VGraphic &g, int count)
{
    QRandomGenerator random(11);
    auto uniform = [&random](double from, double to) {
        return from + random.generateDouble() * (to - from);
    };
    VQuietChanges quiet(&g);
    for (int i = 0; i < count; ++i) {
        const double x = uniform(0, 4000);
        const double y = uniform(0, 3000);
        const int kind = i % 20;
        if (kind < 12) {
            g.addLine(x, y, x + uniform(-20, 20), y + uniform(-20, 20), 0, false);
        } else if (kind < 16) {
            g.addArc(x, y, uniform(1, 15), uniform(0, 360), uniform(0, 360), kind % 2 == 0, 0,
                     false);
        } else if (kind < 18) {
            g.addCircle(x, y, uniform(1, 15), 0, 0, false, 0, false);
        } else {
            // Laid out with the shipped stroke font, stroke by stroke on every redraw.
            g.addText(x, y, 0, QStringLiteral("PART %1").arg(i), 0x12000, 5, 0, 0, 1, 3, 7, 0,
                      false);
        }
    }
}

struct Figures
{
    double median;
    double best;
};

Figures measure(VGraphic &g, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        g.renderCanvas();
        times.push_back(double(timer.nsecsElapsed()) * 1e-6);
    }
    std::sort(times.begin(), times.end());
    return { times[times.size() / 2], times.front() };
}

int countOnScreen(const VGraphic &g)
{
    int count = 0;
    for (const VElement *e : g.elements)
        count += e->isOnScreen();
    return count;
}

void report(const char *name, VGraphic &g, int runs)
{
    const Figures f = measure(g, runs);
    std::printf("%-28s %6d on screen   median %7.2f ms   best %7.2f ms\n", name, countOnScreen(g),
                f.median, f.best);
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;

    VIni::instance()->setProgramFolder(QStringLiteral(VANTREL_SOURCE_DATA_DIR));
    if (fonts()->getFontNumber(QStringLiteral("normal")) != 0) {
        std::fprintf(stderr, "the stroke fonts are missing in %s\n", VANTREL_SOURCE_DATA_DIR);
        return 1;
    }
    VGraphic g;
    g.resize(1280, 960);
    fillDrawing(g, count);
    std::printf("%lld elements, view %d x %d, %d runs per case\n",
                static_cast<long long>(g.elements.size()), g.width(), g.height(), runs);

    g.zoomAuto();
    report("fitted", g, runs);

    // A tenth of the area around the middle.
    g.zoomAuto();
    g.zoomIn(std::sqrt(10.0));
    report("nine tenths off screen", g, runs);

    g.zoomWindow(-9000, -5000, -8000, -4000, 0);
    report("all off screen", g, runs);
    return 0;
}
