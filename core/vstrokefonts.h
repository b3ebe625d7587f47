#ifndef VSTROKEFONTS_H
#define VSTROKEFONTS_H

#include <QString>
#include <QtGlobal>

class VElement;

// What the text layout of a drawing asks of the stroke fonts: font numbers, letter and line
// widths and the placed strokes of a letter. The fonts are read from their files above the
// core; the program installs its font list here. Until one is installed, this silent
// default answers as a list without fonts (no strokes, no widths), so that the core runs,
// and is tested, on its own.
class VStrokeFonts
{
public:
    virtual ~VStrokeFonts();

    // Index of the first font with exactly this name; 0 when none has it.
    virtual int getFontNumber(const QString &name) const;
    // The fonts by index, each one's name and its spacings as multiples of the text height;
    // an index outside the list answers an empty name and the default factors.
    virtual int numFonts() const;
    virtual QString getFontName(int font) const;
    virtual float getLetterSpacingFactor(int font) const;
    virtual float getWordSpacingFactor(int font) const;
    virtual float getLineDistanceFactor(int font) const;
    static constexpr float DefaultLetterSpacingFactor = 0.2f;
    static constexpr float DefaultWordSpacingFactor = 0.6f;
    static constexpr float DefaultLineDistanceFactor = 1.4f;
    virtual int getLetterElementCount(int font, uchar letter) const;
    // The letter's width scaled to the height; 0 for a letter without strokes.
    virtual float getLetterWidth(int font, uchar letter, float height) const;
    // Width of the line that starts at position start of the text and runs to the next line
    // break or the end: letters plus the letter spacing between them, blanks as the word
    // spacing. Spacings are drawing units. 0 for a start outside the text.
    virtual float getLineWidth(int font, const QString &text, int start, float height,
                               float letterSpacing, float wordSpacing) const;

    // The placement of one letter, worked out once for all of its strokes.
    struct LetterPlacement
    {
        int font = 0;
        uchar letter = 0;
        double x = 0, y = 0; // reference point
        double cosine = 1, sine = 0; // of the turn
        float turn = 0; // degrees in [0, 360)
        double scale = 1; // height over the font's grid height
        double shift = 0; // alignment shift in glyph units
        int count = 0; // strokes to place; 0 when the letter cannot be placed
    };
    // Places the letter scaled to the height, shifted for the alignment (TEXTLEFT, TEXTRIGHT
    // or TEXTCENTER: the letter's left end, right end or middle at the reference point),
    // turned by angle degrees and moved to (x, y).
    virtual LetterPlacement placeLetter(int font, uchar letter, float height, float x, float y,
                                        float angle, quint32 alignment) const;
    // Fills target with stroke n of a placed letter. Graphic pointer and undo steps of the
    // target stay. False, with the target unchanged, when there is no such stroke or the
    // result would not be finite.
    virtual bool getPlacedElement(const LetterPlacement &placement, int n, VElement *target) const;

    // The installed font list; never null.
    static const VStrokeFonts *instance();
    // Installs the function that gives the font list (called on each use, so that the list
    // can be read on first use); null restores the silent default.
    using Provider = const VStrokeFonts *(*)();
    static void setProvider(Provider provider);
};

#endif // VSTROKEFONTS_H
