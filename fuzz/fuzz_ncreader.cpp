// Feeds arbitrary bytes to the NC program reader as if they were a file's contents, as a
// *.D program with subroutines on (the richest road: comments, calls and returns).
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/vfilenc.h"

#include <QApplication>

#include <clocale>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The document is a widget.
    static QApplication app(*argc, *argv);
    std::setlocale(LC_NUMERIC, "C");
    VIni::instance()->supportSubroutines = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The first byte picks the file type, so that both roads are fuzzed.
    const bool programD = size > 0 && (data[0] & 1);
    VDrawing graphic;
    VFileNc file(programD ? QStringLiteral("fuzz.d") : QStringLiteral("fuzz.nc"), &graphic);
    file.setFileText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    file.splitLines('\r', '\n');
    if (programD)
        file.clearBetween('(', ')');
    file.parseNc();
    return 0;
}
