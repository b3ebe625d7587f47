/*
 * Every query of this default answers as an empty font list: no fonts, no widths, no strokes, and
 * the default spacing factors. instance hands out the font list of the installed provider
 * function, or this default when there is none.
 */
#include "core/vstrokefonts.h"

namespace {

// Null until setProvider is called; instance reads it on every call.
VStrokeFonts::Provider installedProvider = nullptr;

} // namespace

VStrokeFonts::~VStrokeFonts() = default;

int VStrokeFonts::getFontNumber(const QString &) const
{
    return 0;
}

int VStrokeFonts::numFonts() const
{
    return 0;
}

QString VStrokeFonts::getFontName(int) const
{
    return QString();
}

float VStrokeFonts::getLetterSpacingFactor(int) const
{
    return DefaultLetterSpacingFactor;
}

float VStrokeFonts::getWordSpacingFactor(int) const
{
    return DefaultWordSpacingFactor;
}

float VStrokeFonts::getLineDistanceFactor(int) const
{
    return DefaultLineDistanceFactor;
}

int VStrokeFonts::getLetterElementCount(int, uchar) const
{
    return 0;
}

float VStrokeFonts::getLetterWidth(int, uchar, float) const
{
    return 0.0f;
}

float VStrokeFonts::getLineWidth(int, const QString &, int, float, float, float) const
{
    return 0.0f;
}

VStrokeFonts::LetterPlacement VStrokeFonts::placeLetter(int, uchar, float, float, float, float,
                                                        quint32) const
{
    return LetterPlacement();
}

bool VStrokeFonts::getPlacedElement(const LetterPlacement &, int, VElement *) const
{
    return false;
}

const VStrokeFonts *VStrokeFonts::instance()
{
    // Built once, on the first call, and kept until the program ends, so the pointer handed out
    // stays valid.
    static const VStrokeFonts noFonts;
    // A provider that answers null also falls back to the default, which keeps the result
    // non-null.
    const VStrokeFonts *fonts = installedProvider ? installedProvider() : nullptr;
    return fonts ? fonts : &noFonts;
}

void VStrokeFonts::setProvider(Provider provider)
{
    installedProvider = provider;
}
