// Feeds arbitrary bytes to the language-file reader as the language file of a program
// folder and looks up every text.
#include "core/vini.h"
#include "fuzzfolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    VIni::instance()->setProgramFolder(FuzzFolder::instance().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    VIni *ini = VIni::instance();
    ini->reset();
    // The first byte picks the language, so that lines of other letters are read too.
    if (size > 0 && data[0] >= 'a' && data[0] <= 'z')
        ini->language = char(data[0]);
    FuzzFolder::instance().write(QStringLiteral("language.vlg"), data, size);
    if (!ini->loadLanguage())
        std::abort();
    for (int n = -1; n <= VIni::TextCount; ++n) {
        // A text is one line of at most 256 characters, '~' turned into line breaks.
        if (ini->getText(n).size() > 256)
            std::abort();
    }
    return 0;
}
