// The generator editor with a long first order: the time from the editor being made to its
// order page shown with the rows, and from OK to the editor gone (the file written and the
// rows destroyed), medians of several runs, and the peak resident memory of the process.
//   bench_orderpage [items, default 16000] [runs, default 5]
#include "benchsupport.h"
#include "cam/vconfigmach.h"
#include "cam/vordertab.h"
#include "core/vini.h"
#include "widgets/vpushbutton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The shipped generator with a first order of that many items: literal text, parameter
// references and empty tags in turn, as short as items come.
QByteArray longGenerator(int items)
{
    QFile iso(QStringLiteral(VANTREL_SOURCE_DATA_DIR "/machines/iso.vmg"));
    if (!iso.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray body;
    const char *const pieces[] = { "X", "$f", "Y", "<>" };
    for (int i = 0; i < items; ++i)
        body += pieces[i % 4];
    QByteArray text = iso.readAll();
    return text.replace("[Code]\n", "[Code]\nOrderLong\n  {" + body + "}\n\n");
}

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    useNeutralNumbers();
    const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 16000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    QTemporaryDir folder;
    if (!folder.isValid() || !QDir(folder.path()).mkpath(QStringLiteral("machines"))
        || !QFile::copy(QStringLiteral(VANTREL_SOURCE_DATA_DIR "/language.vlg"),
                        folder.filePath(QStringLiteral("language.vlg")))) {
        std::fprintf(stderr, "no program folder\n");
        return 1;
    }
    VIni::instance()->setProgramFolder(folder.path());
    VIni::instance()->loadLanguage();
    const QByteArray generator = longGenerator(items);
    QFile file(folder.filePath(QStringLiteral("machines/long.vmg")));
    if (generator.isEmpty() || !file.open(QIODevice::WriteOnly)
        || file.write(generator) != generator.size()) {
        std::fprintf(stderr, "no generator\n");
        return 1;
    }
    file.close();

    std::vector<double> opens, closes;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto *editor = new VConfigMach(QStringLiteral("long"));
        editor->resize(1280, 800);
        editor->show();
        editor->tabWidget()->setCurrentWidget(editor->orderTab());
        QApplication::processEvents();
        opens.push_back(double(timer.nsecsElapsed()) / 1e9);

        timer.restart();
        bool accepted = false;
        QObject::connect(editor, &QDialog::accepted, [&accepted] { accepted = true; });
        editor->okButton()->click();
        delete editor;
        QApplication::processEvents();
        closes.push_back(double(timer.nsecsElapsed()) / 1e9);
        if (!accepted) {
            std::fprintf(stderr, "the editor did not save\n");
            return 1;
        }
    }
    std::printf("order of %d items (%lld bytes), %d runs: open median %.3f s, close median "
                "%.3f s; peak %.1f MiB\n",
                items, static_cast<long long>(generator.size()), runs, median(opens),
                median(closes), peakMiB());
    return 0;
}
