#include "app/vaction.h"
#include "app/vappwin.h"
#include "app/vquitonsignal.h"
#include "app/vstartup.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfonts.h"
#include "widgets/vstatuspanel.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <clocale>
#include <csignal>
#include <cstdio>

namespace {

void tellOnConsole(const QStringList &problems)
{
    for (const QString &problem : problems)
        std::fprintf(stderr, "vantrel: %s\n", problem.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    // Past a file-size limit a write fails and the save reports it; the signal would end the
    // program with the drawing unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // QApplication switched the C library to the user's locale; numbers are always C.
    std::setlocale(LC_NUMERIC, "C");
    // Asked to terminate at any time from here on, the program still ends through its loop.
    VQuitOnSignal quitOnSignal;
    // Every document gets the program's command objects.
    VGraphic::setCommandFactory(&VAction::makeCommands);
    useProgramFonts();

    // Every file lives in the folder of the program file; no argument but the program's own
    // path is used.
    VIni *ini = VIni::instance();
    ini->setProgramFolder(VStartup::programFolder(QCoreApplication::applicationFilePath()));
    VStartup startup;
    startup.readFiles(ini);

    VAppWin *window = VAppWin::getAppWin();
    QApplication::setStyle(QStringLiteral("Windows"));
    window->show();
    window->resizeChildren();
    window->showIntro();
    QTimer::singleShot(VAppWin::IntroMilliseconds, window, &VAppWin::closeIntro);
    startup.checkFonts(ini, fonts()->numFonts());

    if (!startup.problems().isEmpty()) {
        tellOnConsole(startup.problems());
        window->statusPanelWidget()->setMessage(startup.problems().join(QLatin1Char('\n')));
    }

    // A request to terminate during start-up ends the program before the loop runs.
    const int result = quitOnSignal.received() ? 0 : QApplication::exec();

    const qsizetype reported = startup.problems().size();
    if (!startup.writeSettings(ini)) {
        const QStringList problems = startup.problems().mid(reported);
        tellOnConsole(problems);
        // Asked to terminate, nobody may be there to answer a box.
        if (!quitOnSignal.received())
            QMessageBox::warning(nullptr, QStringLiteral("Vantrel"),
                                 problems.join(QLatin1Char('\n')));
    }
    return result;
}
