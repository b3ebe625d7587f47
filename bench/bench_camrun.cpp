// The automatic CAM run of a nesting sheet as the user starts it: the CAM command of the
// drawing with its dialogs answered at once (contour sorting, clockwise, the shipped ISO
// generator), the copy into the output document, sorting, writing, reading back and the
// repaint of both views. Prints the time from the moment the file name is given to the end
// of the run, the dialogs aside, next to the load time (median of several runs).
//   bench_camrun <drawing.dxf> [runs, default 5]
#include "app/vactcam.h"
#include "benchsupport.h"
#include "cam/vcamdialog.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vshell.h"
#include "files/vfonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The main window as the run sees it: an output document and nothing else.
class BenchShell : public VShell
{
public:
    VGraphic *outputGraphic() const override { return output.get(); }
    // A run that ends well says where the program went; any other message is a failure.
    void showMessage(const QString &text, int) override
    {
        if (!text.isEmpty() && !text.startsWith(VIni::instance()->getText(VActCam::TextWritten)))
            failed = true;
    }

    std::unique_ptr<VGraphic> output = std::make_unique<VGraphic>();
    bool failed = false;
};

// Answers the CAM dialog and the save dialog as soon as they are shown, and notes when the
// file name was given.
class Answerer
{
public:
    explicit Answerer(const QString &program)
        : m_program(program)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(1);
    }
    QElapsedTimer named;

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal->property("answered").toBool())
            return;
        modal->setProperty("answered", true);
        if (auto *cam = qobject_cast<VCamDialog *>(modal)) {
            cam->findChild<QAbstractButton *>(QStringLiteral("rbcontsort"))->setChecked(true);
            cam->findChild<QAbstractButton *>(QStringLiteral("rbcwdirection"))->setChecked(true);
            cam->accept();
        } else if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(m_program);
            named.start();
            static_cast<QDialog *>(files)->accept();
        }
    }

    QString m_program;
    QTimer m_timer;
};

} // namespace

int main(int argc, char **argv)
{
    prepareBenchPlatform();
    QApplication app(argc, argv);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    useNeutralNumbers();
    QString path;
    int runs = 0;
    if (!readBenchArguments(argc, argv, &path, &runs))
        return 2;
    VIni::instance()->setProgramFolder(QStringLiteral(VANTREL_SOURCE_DATA_DIR));
    VIni::instance()->machineGenerator = QStringLiteral("iso");
    fonts();
    QTemporaryDir dir;
    BenchShell shell;
    VShell::setInstance(&shell);

    std::vector<double> load, run;
    qsizetype elements = 0, pathElements = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        auto drawing = std::make_unique<VGraphic>();
        if (!drawing->loadFile(path)) {
            std::fprintf(stderr, "cannot read %s\n", argv[1]);
            return 1;
        }
        elements = drawing->elements.size();
        load.push_back(clock.nsecsElapsed() * 1e-9);

        const QString program = dir.filePath(QStringLiteral("sheet%1.ngc").arg(i));
        Answerer answerer(program);
        drawing->action = VActCam::BehaviorAuto;
        VActCam(drawing.get()).serveEvent(VActCam::BehaviorAuto, VEventCode::Begin);
        if (shell.failed || !answerer.named.isValid()) {
            std::fprintf(stderr, "the CAM run failed\n");
            return 1;
        }
        run.push_back(answerer.named.nsecsElapsed() * 1e-9);
        pathElements = shell.output->elements.size();
    }
    VShell::setInstance(nullptr);
    std::printf("%lld elements read back into %lld elements of the output\n",
                static_cast<long long>(elements), static_cast<long long>(pathElements));
    std::printf("median of %d runs: load %.3f s; CAM run from the file name to its end "
                "(copy, sort, write, read back, repaint) %.3f s\n",
                runs, median(load), median(run));
    std::printf("resident peak of the process: %.1f MiB\n", statusMiB("VmHWM:"));
    return 0;
}
