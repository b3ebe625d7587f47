#ifndef VFONTS_H
#define VFONTS_H

#include "core/velement.h"
#include "core/vstrokefonts.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

// One stroke font: the LINE and ARC strokes of each letter, indexed by the letter's 8-bit
// (Latin-1) code. Glyphs lie on a grid on which the capital height is 9 units, the base line
// is y = 0 and a letter starts at x = 0; placing a letter scales by height / 9.
struct VFont
{
    static constexpr int LetterCount = 256;
    // Only this many characters of a font name count.
    static constexpr int NameLength = 30;
    static constexpr float DefaultLetterSpacingFactor = VStrokeFonts::DefaultLetterSpacingFactor;
    static constexpr float DefaultWordSpacingFactor = VStrokeFonts::DefaultWordSpacingFactor;
    static constexpr float DefaultLineDistanceFactor = VStrokeFonts::DefaultLineDistanceFactor;

    int letterElementCount(uchar letter) const { return int(letterElements[letter].size()); }

    // The strokes of each letter; empty for letters the font does not have.
    std::array<std::vector<VElement>, LetterCount> letterElements;
    // Each letter's width in glyph units: the largest right edge of its strokes, at least 0.
    std::array<float, LetterCount> letterWidth {};
    QString name;
    // Letter spacing, word spacing and line distance as multiples of the text height.
    float letterSpacingFactor = DefaultLetterSpacingFactor;
    float wordSpacingFactor = DefaultWordSpacingFactor;
    float lineDistanceFactor = DefaultLineDistanceFactor;
};

// The stroke fonts of a fonts folder: every "*.vfn" file, in the order of the file names
// without regard to case, gives one font index. A file that is not a font file keeps its
// index with an empty font. Queries with an index outside the list answer the defaults.
class VFonts : public VStrokeFonts
{
public:
    // Capital height of the glyph grid.
    static constexpr float GridHeight = 9.0f;
    // Limits that keep a hostile fonts folder or font file from exhausting memory: fonts
    // beyond MaxFonts are not read; larger files are not font files; a letter announcing more
    // than MaxLetterElements strokes is skipped; reading a font stops at MaxFontElements.
    static constexpr int MaxFonts = 128;
    static constexpr qint64 MaxFileSize = qint64(4) * 1024 * 1024;
    static constexpr int MaxLetterElements = 4096;
    static constexpr int MaxFontElements = 65536;
    // Glyph coordinates and radii beyond this many units make a stroke unusable.
    static constexpr float MaxGlyphCoordinate = 1.0e5f;
    // Placed letters stay within this many drawing units of the origin.
    static constexpr double MaxPlacedCoordinate = 1.0e30;

    // A list without fonts.
    VFonts() = default;
    // Reads the font files of the folder.
    explicit VFonts(const QString &folder);

    // Reads one font file into the record, which is reset first. False when the file is not
    // a readable font file; the record then stays empty.
    static bool readFontFile(const QString &fileName, VFont &font);

    int numFonts() const override { return int(m_fonts.size()); }
    // Null outside 0 .. numFonts() - 1.
    const VFont *font(int index) const;

    // Index of the first font with exactly this name; 0 when none has it.
    int getFontNumber(const QString &name) const override;
    QString getFontName(int font) const override;
    float getLetterSpacingFactor(int font) const override;
    float getWordSpacingFactor(int font) const override;
    float getLineDistanceFactor(int font) const override;
    int getLetterElementCount(int font, uchar letter) const override;
    bool hasLetter(int font, uchar letter) const;
    // The letter's width scaled to the height; 0 for a letter without strokes.
    float getLetterWidth(int font, uchar letter, float height) const override;
    // Width of the line that starts at position start of the text and runs to the next line
    // break or the end: letters plus the letter spacing between them, blanks as the word
    // spacing. Spacings are drawing units. 0 for a start outside the text.
    float getLineWidth(int font, const QString &text, int start, float height, float letterSpacing,
                       float wordSpacing) const override;
    // Fills target with stroke n of the letter, scaled to the height, shifted for the
    // alignment (TEXTLEFT, TEXTRIGHT or TEXTCENTER: the letter's left end, right end or middle
    // at the reference point), turned by angle degrees and moved to (x, y). Graphic pointer
    // and undo steps of the target stay. False, with the target unchanged, when there is no
    // such stroke or the result would not be finite.
    bool getLetterElement(int font, uchar letter, float height, float x, float y, float angle,
                          quint32 alignment, int n, VElement *target) const;

    // The arguments of getLetterElement but the stroke number.
    LetterPlacement placeLetter(int font, uchar letter, float height, float x, float y, float angle,
                                quint32 alignment) const override;
    // Stroke n of a placed letter, as getLetterElement gives it.
    bool getPlacedElement(const LetterPlacement &placement, int n,
                          VElement *target) const override;

private:
    void readFolder(const QString &folder);

    std::vector<VFont> m_fonts;
};

// The program-wide font list: created on the first call from the fonts folder of the
// program folder, and the same list ever after. Never null.
VFonts *fonts();

// Makes the program-wide font list the one the drawing core lays texts out with.
void useProgramFonts();

#endif // VFONTS_H
