// Feeds arbitrary bytes to the settings reader as the settings file of a program folder,
// writes what it read back and reads that again.
#include "core/vini.h"
#include "fuzzfolder.h"

#include <QFile>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Without an application object the reader neither asks for a screen nor calibrates the
// delay by running the event loop, which would cost a second per input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_NUMERIC, "C");
    VIni::instance()->setProgramFolder(FuzzFolder::instance().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    VIni *ini = VIni::instance();
    ini->reset();
    FuzzFolder::instance().write(QStringLiteral("quorrl.ini"), data, size);
    if (!ini->readIniFile())
        std::abort();
    // Whatever was read is written as a settings file the reader takes again.
    if (!ini->writeIniFile() || !ini->readIniFile())
        std::abort();
    for (int i = 0; i < VIni::RecentCount; ++i)
        ini->getRecentFile(i);
    ini->getMachineGeneratorPath(ini->machineGenerator);
    return 0;
}
