// A long session of whole-drawing edits: 100,000 lines shown in a 1280 x 960 view, tagged
// all and moved, 300 times, each edit drawn at once into the canvas as the commands do. The
// undo history keeps a hidden copy of every moved line, so without a bound on what it holds
// the list and the memory grow with every edit, and so does the time of each edit, which
// walks the list. Prints the medians of the first and the last edits, the list at the end,
// the steps that still undo, and the peak memory of the process.
// Goal: under 1 GiB peak, each edit at the end under 100 ms.
//   bench_undohistory [edits, default 300] [lines, default 100000]
#include "benchsupport.h"
#include "core/velement.h"
#include "core/vgraphic.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The medians of a stretch of edits.
void report(const char *when, const std::vector<double> &tag, const std::vector<double> &move,
            std::size_t from, std::size_t to)
{
    const std::vector<double> t(tag.begin() + from, tag.begin() + to);
    const std::vector<double> m(move.begin() + from, move.begin() + to);
    std::vector<double> both;
    for (std::size_t i = 0; i < t.size(); ++i)
        both.push_back(t[i] + m[i]);
    std::printf("edits %3zu to %3zu (%s): tag all %6.1f ms, move %6.1f ms, both %6.1f ms "
                "(medians)\n",
                from + 1, to, when, medianOf(t), medianOf(m), medianOf(both));
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    const int edits = argc > 1 ? std::max(40, std::atoi(argv[1])) : 300;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;

    VGraphic g;
    g.resize(1280, 960);
    {
        VQuietChanges quiet(&g);
        addShortLines(g, count);
    }
    g.zoomAuto();
    g.renderCanvas();

    std::vector<double> tag, move;
    qsizetype longest = 0;
    for (int e = 0; e < edits; ++e) {
        tag.push_back(timedMs([&] { g.tagAll(true); }));
        // Back and forth, so that the lines stay in the view.
        const double d = e % 2 == 0 ? 5.0 : -5.0;
        move.push_back(timedMs([&] {
            // The move command's preview list, relative to the reference point.
            g.drawPreviewList(22000, 11500, false);
            g.editMove(0, 22000, 11500, d, d / 2, false, true);
        }));
        longest = std::max(longest, g.elements.size());
    }
    const int undoable = int(std::count(std::begin(g.undoRegister), std::end(g.undoRegister), 'u'));
    std::printf("%d lines, %d edits of all of them; the list at most %lld elements, at the end "
                "%lld; %d steps undo, holding %lld records (bound %lld)\n",
                count, edits, static_cast<long long>(longest),
                static_cast<long long>(g.elements.size()), undoable,
                static_cast<long long>(g.undoRecords()), static_cast<long long>(g.undoRecordLimit));
    report("first", tag, move, 0, 20);
    report("last", tag, move, std::size_t(edits - 20), std::size_t(edits));
    std::printf("slowest edit %.1f ms (tag all and move)\n", [&] {
        double slowest = 0;
        for (std::size_t i = 0; i < tag.size(); ++i)
            slowest = std::max(slowest, tag[i] + move[i]);
        return slowest;
    }());
    std::printf("peak memory %.0f MiB\n", peakMiB());
    return 0;
}
