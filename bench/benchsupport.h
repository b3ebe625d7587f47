// What the benchmark programs share: the platform they run on, and the memory figures of the
// process read from the kernel.
#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

#include "app/vaction.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "files/vfonts.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <sys/resource.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Documents are widgets: the offscreen platform unless the caller chose another. Call before
// the application object is made; numbers never follow the user's locale. Documents get the
// program's fonts and command objects, as in the program.
inline void prepareBenchPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    useProgramFonts();
    VGraphic::setCommandFactory(&VAction::makeCommands);
}

inline void useNeutralNumbers()
{
    std::setlocale(LC_NUMERIC, "C");
}

// The arguments of a benchmark of one drawing: "<drawing.dxf> [runs]". False, after printing
// the usage, when the drawing is missing.
inline bool readBenchArguments(int argc, char **argv, QString *path, int *runs)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <drawing.dxf> [runs]\n", argv[0]);
        return false;
    }
    *path = QString::fromLocal8Bit(argv[1]);
    *runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    return true;
}

// A field of /proc/self/status in MiB ("VmRSS:", "VmHWM:"); -1 when unknown.
// Short lines spread over 4000 x 3000 mm, 20 m from the origin, the same on every run.
inline void addShortLines(VGraphic &g, int count)
{
    QRandomGenerator random(23);
    auto uniform = [&random](double from, double to) {
        return from + random.generateDouble() * (to - from);
    };
    for (int i = 0; i < count; ++i) {
        const double x = uniform(20000, 24000);
        const double y = uniform(10000, 13000);
        g.addLine(x, y, x + uniform(-20, 20), y + uniform(-20, 20), 0, false);
    }
}

inline double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Peak resident memory of the process so far, in MiB.
inline double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

// Milliseconds that f takes.
template<typename F> double timedMs(F &&f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return double(timer.nsecsElapsed()) * 1e-6;
}

inline double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

#endif // BENCHSUPPORT_H
