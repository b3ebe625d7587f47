// The application object of the fuzz targets whose readers fill a document: the document is
// a widget, so it needs one, on the offscreen platform unless the caller chose another.
#ifndef FUZZAPPLICATION_H
#define FUZZAPPLICATION_H

#include "files/vfonts.h"

#include <QApplication>

#include <clocale>

inline void startFuzzApplication(int *argc, char ***argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    // Numbers in files never follow the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    // Texts are laid out with the program's fonts.
    useProgramFonts();
}

#endif // FUZZAPPLICATION_H
