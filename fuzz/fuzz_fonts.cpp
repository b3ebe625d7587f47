// Feeds arbitrary bytes to the stroke-font reader as the only font of a fonts folder, then
// measures and places every letter it read.
#include "core/velement.h"
#include "files/vfonts.h"
#include "fuzzfolder.h"

#include <QDir>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_NUMERIC, "C");
    if (!QDir(FuzzFolder::instance().path()).mkpath(QStringLiteral("fonts")))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const FuzzFolder &folder = FuzzFolder::instance();
    folder.write(QStringLiteral("fonts/fuzz.vfn"), data, size);
    const VFonts fonts(folder.filePath(QStringLiteral("fonts")));
    if (fonts.numFonts() != 1)
        std::abort();

    QString line;
    for (int letter = 0; letter < VFont::LetterCount; ++letter) {
        const int count = fonts.getLetterElementCount(0, uchar(letter));
        if (count > 0 && letter >= 32)
            line += QChar(char16_t(letter));
        for (int n = 0; n < count; ++n) {
            // Drawing scale, turned, centred: every path of the placement.
            VElement placed;
            if (fonts.getLetterElement(0, uchar(letter), 2.5f, 25000.0f, -12000.0f, 33.0f,
                                       VElement::TEXTCENTER, n, &placed)
                && !placed.isFinite())
                std::abort();
        }
    }
    fonts.getLineWidth(0, line, 0, 2.5f, 0.5f, 1.5f);
    return 0;
}
