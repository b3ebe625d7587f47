// Tagging on drawings that used to freeze it: a contour picked at the far end of a long open
// chain (an exploded spline, an engraving path), alone and among other elements, and the
// doubles of drawings whose elements share one box centre. Prints the median and the best
// of the runs of each. Goals: the contour of a 100,000-element chain in under 50 ms, each
// doubles drawing in under 0.5 s.
//   bench_tag [runs, default 5]
#include "benchsupport.h"
#include "core/velement.h"
#include "core/vgraphic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// An open zigzag chain of count lines from (x, y), each line listed after the one before it:
// picked at its last line, every line but one joins in a later pass than the one before.
void addChain(VGraphic &g, int count, double x, double y)
{
    for (int i = 0; i < count; ++i)
        g.addLine(x + i * 0.5, y + (i % 2) * 0.3, x + (i + 1) * 0.5, y + ((i + 1) % 2) * 0.3, 0,
                  false);
}

// Short lines scattered over a 4000 x 3000 mm sheet 20 m out, none touching the chains.
void addScatter(VGraphic &g, int count)
{
    QRandomGenerator random(23);
    for (int i = 0; i < count; ++i) {
        const double x = 20000 + random.generateDouble() * 4000;
        const double y = 14000 + random.generateDouble() * 3000;
        g.addLine(x, y, x + 1 + random.generateDouble() * 9, y + random.generateDouble(), 0, false);
    }
}

template<typename F> double timedMs(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) * 1e-6;
}

void report(const char *name, std::vector<double> times, int tagged)
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %9.2f ms   best %9.2f ms   %d tagged\n", name,
                times[times.size() / 2], times.front(), tagged);
}

int countTagged(const VGraphic &g)
{
    return int(std::count_if(g.elements.begin(), g.elements.end(),
                             [](const VElement *e) { return e->hasFlags(VElement::TAGGED); }));
}

void benchContour(const char *name, VGraphic &g, VElement *pick, int runs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        g.tagNothing(false);
        times.push_back(timedMs([&] { g.tagContour(pick, true, false); }));
    }
    report(name, times, countTagged(g));
}

void benchDoubles(const char *name, const std::function<void(VGraphic &, int)> &add, int count,
                  int runs)
{
    VGraphic g;
    VQuietChanges quiet(&g, false, VDrawing::ElementsChanged);
    for (int i = 0; i < count; ++i)
        add(g, i);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        g.tagNothing(false);
        times.push_back(timedMs([&] { g.tagDoubles(0.001f, false); }));
    }
    report(name, times, countTagged(g));
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    {
        VGraphic g;
        VQuietChanges quiet(&g, false, VDrawing::ElementsChanged);
        addChain(g, 100000, 20000, 10000);
        benchContour("contour of a 100,000-line chain", g, g.elements.last(), runs);
    }
    {
        VGraphic g;
        VQuietChanges quiet(&g, false, VDrawing::ElementsChanged);
        addScatter(g, 45000);
        addChain(g, 10000, 20000, 10000);
        VElement *pick = g.elements.last();
        addScatter(g, 45000);
        benchContour("contour of a 10,000-line chain in 100,000", g, pick, runs);
    }
    // Every tenth drawn twice, the copy run the other way: 4,000 doubles in each drawing.
    benchDoubles(
        "doubles of 40,000 concentric circles",
        [](VGraphic &g, int i) {
            const int r = i % 10 == 9 ? i - 9 : i;
            g.addCircle(22000, 13000, 1 + r * 0.01, 0, 0, i % 10 == 9, 0, false);
        },
        40000, runs);
    benchDoubles(
        "doubles of 40,000 lines through one middle",
        [](VGraphic &g, int i) {
            const int k = i % 10 == 9 ? i - 9 : i;
            const double a = k * (M_PI / 40000);
            const double dx = 100 * std::cos(a);
            const double dy = 100 * std::sin(a);
            const double s = i % 10 == 9 ? -1 : 1;
            g.addLine(22000 - s * dx, 13000 - s * dy, 22000 + s * dx, 13000 + s * dy, 0, false);
        },
        40000, runs);
    std::printf("peak memory %.0f MiB\n", peakMiB());
    return 0;
}
