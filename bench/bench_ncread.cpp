// Reads a large NC program into a fresh document several times and prints the reading speed
// in MB/s (MB = 10^6 bytes of the file per second, element creation included). The program,
// 10 MB of blocks in the style our ISO generator writes (contours of lines and arcs at drawing
// scale, rapid moves between them, two depths), is generated first unless a file is given.
// Compare medians of several runs of this program, not single runs.
//   bench_ncread [program] [loads per run, default 5]
#include "benchsupport.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/vfilenc.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr double BytesPerMB = 1e6;
constexpr qint64 ProgramBytes = 10000000;

void number(QByteArray &out, double v)
{
    out += QByteArray::number(v, 'f', 3);
}

// Plates with a rounded corner on a sheet far from the origin, each cut at two depths.
QByteArray makeProgram()
{
    QByteArray out;
    out.reserve(ProgramBytes + 4096);
    out += "(Vantrel ISO mill)\nN10 G17 G21 G90 G94 G40 G49 G80\nN20 T1 M6\nN30 S12000 M3\n";
    int n = 40;
    const auto block = [&](const QByteArray &text) {
        out += 'N';
        out += QByteArray::number(n);
        out += ' ';
        out += text;
        out += '\n';
        n += 10;
    };
    for (int plate = 0; out.size() < ProgramBytes; ++plate) {
        const double x = 20000.0 + (plate % 100) * 45.25;
        const double y = 10000.0 + (plate / 100 % 100) * 35.5;
        for (const char *depth : { "-1", "-2.5" }) {
            QByteArray b;
            block("G0 Z5");
            b = "G0 X";
            number(b, x);
            b += " Y";
            number(b, y);
            block(b);
            block(QByteArray("G1 Z") + depth + " F200");
            b = "G1 X";
            number(b, x + 30);
            b += " Y";
            number(b, y);
            b += " F600";
            block(b);
            b = "G3 X";
            number(b, x + 30);
            b += " Y";
            number(b, y + 20);
            b += " I0.000 J10.000";
            block(b);
            b = "G1 X";
            number(b, x + 10);
            b += " Y";
            number(b, y + 20);
            block(b);
            b = "G2 X";
            number(b, x);
            b += " Y";
            number(b, y + 10);
            b += " I0.000 J-10.000";
            block(b);
            b = "G1 X";
            number(b, x);
            b += " Y";
            number(b, y);
            block(b);
        }
    }
    block("G0 Z5");
    block("M5");
    block("M30");
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    const int loads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir dir;
    QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (path.isEmpty()) {
        path = dir.filePath(QStringLiteral("bench.ngc"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(makeProgram()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const double megabytes = double(QFileInfo(path).size()) / BytesPerMB;
    VIni::instance();
    const double baseline = peakMiB();

    std::vector<double> rates;
    qsizetype elements = 0;
    int layers = 0;
    for (int load = 0; load < loads; ++load) {
        VDrawing graphic;
        QElapsedTimer timer;
        timer.start();
        VFileNc file(path, &graphic);
        if (!file.load()) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        const double seconds = double(timer.nsecsElapsed()) * 1e-9;
        rates.push_back(megabytes / seconds);
        elements = graphic.elements.size();
        layers = graphic.countLayers();
    }
    const double first = rates.front();
    std::sort(rates.begin(), rates.end());
    std::printf("file %.2f MB (MB = 10^6 bytes), %lld elements on %d layers, %d loads, "
                "%u cores\n",
                megabytes, static_cast<long long>(elements), layers, loads,
                std::thread::hardware_concurrency());
    std::printf("speed: first load: %.1f MB/s, best %.1f MB/s, median %.1f MB/s\n", first,
                rates.back(), rates[rates.size() / 2]);
    std::printf("peak memory: %.1f MiB (%.1f MiB before reading)\n", peakMiB(), baseline);
    return 0;
}
