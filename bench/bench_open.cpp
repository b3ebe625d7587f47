// Opens a DXF drawing the way the File popup does (a new document, the reader with its
// progress in the status panel, the fit and the first full drawing of the view) in the
// main window, several times, and prints the seconds from the command to the drawing on
// the screen and how often the progress bar moved.
//   bench_open <drawing.dxf> [opens, default 5]
#include "app/vappwin.h"
#include "benchsupport.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "widgets/vstatuspanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <drawing.dxf> [opens]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int opens = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    // A program folder of its own, with the shipped language texts.
    QTemporaryDir folder;
    QFile::copy(QStringLiteral(VANTREL_SOURCE_DATA_DIR "/language.vlg"),
                folder.filePath(QStringLiteral("language.vlg")));
    VIni *ini = VIni::instance();
    ini->setProgramFolder(folder.path());
    ini->reset();
    ini->loadLanguage();

    VAppWin window;
    window.resize(1200, 900);
    window.show();
    QApplication::processEvents();
    int moves = 0;
    QObject::connect(window.statusPanelWidget()->progressBar(), &QProgressBar::valueChanged,
                     [&moves] { ++moves; });

    std::vector<double> seconds;
    qsizetype elements = 0;
    for (int i = 0; i < opens; ++i) {
        moves = 0;
        QElapsedTimer timer;
        timer.start();
        if (!window.fileOpen(path)) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        seconds.push_back(double(timer.nsecsElapsed()) * 1e-9);
        elements = window.currentGraphic()->elements.size();
        window.fileClose();
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("open from the menu: %.2f MB, %lld elements, median %.3f s, best %.3f s, "
                "%d progress steps\n",
                double(QFileInfo(path).size()) / 1e6, static_cast<long long>(elements),
                seconds[seconds.size() / 2], seconds.front(), moves);
    return 0;
}
