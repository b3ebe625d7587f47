// Feeds arbitrary bytes to the plotter-file reader as if they were a file's contents.
#include "core/vdrawing.h"
#include "files/vfileplt.h"

#include "fuzzapplication.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    VDrawing graphic;
    VFilePlt file(QString(), &graphic);
    file.setFileText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    file.parse();
    return 0;
}
