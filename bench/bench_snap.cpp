// The snapper on a 100,000-element drawing (lines, arcs, circles, a few texts spread over a
// 3000 x 1500 mm sheet) fitted into a 1280 x 960 view of the main window: one snapPoint per
// mouse move along a path over the sheet, for every snap mode, mark and coordinates shown as
// in the program. Manual intersection runs in its second state, its first element a line
// across the sheet and the second the element the document would highlight at each move.
// Prints per mode the median and the slowest of the moves.
//   bench_snap [moves, default 200] [elements, default 100000]
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "benchsupport.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr double SheetWidth = 3000.0;
constexpr double SheetHeight = 1500.0;

// Small parts spread evenly over the sheet, in the mix a drawing of sheet parts has: mostly
// lines, then arcs and circles, a few texts.
void fillDrawing(VGraphic &g, int count)
{
    QRandomGenerator random(17);
    auto uniform = [&random](double from, double to) {
        return from + random.generateDouble() * (to - from);
    };
    VQuietChanges quiet(&g);
    for (int i = 0; i < count; ++i) {
        const double x = uniform(0, SheetWidth);
        const double y = uniform(0, SheetHeight);
        const int kind = i % 100;
        if (kind < 60) {
            g.addLine(x, y, x + uniform(-20, 20), y + uniform(-20, 20), 0, false);
        } else if (kind < 80) {
            g.addArc(x, y, uniform(1, 15), uniform(0, 360), uniform(0, 360), kind % 2 == 0, 0,
                     false);
        } else if (kind < 98) {
            g.addCircle(x, y, uniform(1, 15), 0, 0, false, 0, false);
        } else {
            g.addText(x, y, 0, QStringLiteral("PART %1").arg(i), 0x12000, 5, 0, 0, 1, 3, 7, 0,
                      false);
        }
    }
}

struct Mode
{
    const char *name;
    int mode;
};

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    const int moves = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100000;

    // A program folder of its own, every setting at its default (SnapRange 32 pixels).
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(VANTREL_SOURCE_DATA_DIR "/language.vlg"),
                folder.filePath(QStringLiteral("language.vlg")));
    VIni *ini = VIni::instance();
    ini->setProgramFolder(folder.path());
    ini->reset();
    ini->loadLanguage();

    VAppWin window;
    window.resize(1400, 1100);
    window.show();
    QApplication::processEvents();
    if (!window.currentGraphic())
        window.fileNew();
    VGraphic *g = window.currentGraphic();
    VSnap *snap = g ? g->getSnapper() : nullptr;
    if (!snap) {
        std::fprintf(stderr, "no document\n");
        return 1;
    }
    fillDrawing(*g, count);
    // The first element of manual intersection: a line across the whole sheet.
    const int firstIndex
        = g->addLine(0, SheetHeight / 2 + 0.3, SheetWidth, SheetHeight / 2 - 0.7, 0, false);
    VElement *first = g->elements.at(firstIndex);
    g->resize(1280, 960);
    g->zoomAuto();
    g->renderCanvas();
    snap->recalculateSnapRange();
    std::printf("%lld elements, view %d x %d, zoom %.4f pixels/mm, radius %.1f mm, %d moves\n",
                static_cast<long long>(g->elements.size()), g->width(), g->height(),
                double(g->zoom), double(snap->snapRange()), moves);

    // A path across the view, wandering up and down over the sheet and along the line.
    std::vector<QPoint> path;
    const int left = g->realToScreenX(0);
    const int right = g->realToScreenX(SheetWidth);
    const int middle = g->realToScreenY(SheetHeight / 2);
    const int amplitude = (g->realToScreenY(0) - g->realToScreenY(SheetHeight)) / 2;
    for (int i = 0; i < moves; ++i) {
        const double t = (i + 0.5) / moves;
        const int dy = i % 4 == 0 ? 0 : int(amplitude * 0.9 * std::sin(t * 6.0 * 3.14159265));
        path.emplace_back(left + int(t * (right - left)), middle + dy);
    }

    const Mode modes[] = {
        { "1 free", VSnap::Free },
        { "2 grid", VSnap::Grid },
        { "3 endpoints", VSnap::Endpoints },
        { "4 centres", VSnap::Centers },
        { "5 middles", VSnap::Middles },
        { "6 automatic intersection", VSnap::AutoIntersection },
        { "7 manual intersection", VSnap::ManualIntersection },
        { "8 distance", VSnap::Distance },
        { "9 on element", VSnap::OnElement },
    };
    int found = 0;
    for (const Mode &mode : modes) {
        snap->stop();
        if (mode.mode == VSnap::Distance)
            snap->setDistMode(5.0f);
        else
            snap->setMode(mode.mode);
        if (mode.mode == VSnap::ManualIntersection) {
            // The first pick, made once.
            snap->setFoundElement(first);
            snap->snapPoint(nullptr, nullptr, true);
        }
        std::vector<double> times;
        int hits = 0;
        for (const QPoint &at : path) {
            g->mouseX = at.x();
            g->mouseY = at.y();
            // What the document's behaviour 4 does before the command sees the move.
            if (mode.mode == VSnap::ManualIntersection)
                snap->snapToElement(false, VElement::GROUP_LINE_ARC_CIRCLE, first);
            float x = 0;
            float y = 0;
            QElapsedTimer timer;
            timer.start();
            hits += snap->snapPoint(&x, &y, false);
            times.push_back(double(timer.nsecsElapsed()) * 1e-6);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-26s median %7.3f ms   slowest %7.3f ms   %3d points found\n", mode.name,
                    times[times.size() / 2], times.back(), hits);
        found += hits;
    }
    std::printf("peak %.0f MiB\n", peakMiB());
    return found > 0 ? 0 : 1;
}
