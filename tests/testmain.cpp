#include "app/vaction.h"
#include "core/vgraphic.h"
#include "files/vfonts.h"

#include <QApplication>
#include <clocale>
#include <csignal>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Widget tests run headless unless the caller chose a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As in the program: past a file-size limit a write fails instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // QApplication switched the C library to the user's locale; numbers are always C.
    std::setlocale(LC_NUMERIC, "C");
    // Documents get the program's command objects, as in the program.
    VGraphic::setCommandFactory(&VAction::makeCommands);
    // Texts are laid out with the program's fonts.
    useProgramFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
