#include "files/vfonts.h"

#include "core/vini.h"
#include "files/vdecimal.h"
#include "files/vfilebase.h"
#include "files/vfileutil.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <cmath>
#include <memory>

namespace {

const QLatin1String FontFormat("Vantrel Font");

// C's isspace in the "C" locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isUsableCoordinate(double v)
{
    return std::isfinite(v) && std::fabs(v) <= VFonts::MaxGlyphCoordinate;
}

// Walks a font file (or a header value) held in memory, the way the format reads it with
// scanf-style patterns: white space before numbers and keywords is skipped.
class FontScanner
{
public:
    FontScanner(const char *begin, qint64 length)
        : p(begin)
        , end(begin + length)
    {
    }

    bool atEnd() const { return p >= end; }

    // Passes over everything up to and including the next '['; false when there is none.
    bool skipToLetterMark()
    {
        while (p < end && *p != '[')
            ++p;
        if (p >= end)
            return false;
        ++p;
        return true;
    }

    // One byte, whatever it is ("%c"); false at the end.
    bool takeByte(uchar &c)
    {
        if (p >= end)
            return false;
        c = uchar(*p++);
        return true;
    }

    void skipByte()
    {
        if (p < end)
            ++p;
    }

    void skipSpace()
    {
        while (p < end && isSpace(*p))
            ++p;
    }

    // "%d": a whole number; false when none stands there or it does not fit an int.
    bool readInt(int &value)
    {
        skipSpace();
        const char *start = p;
        const char *q = p;
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        const char *digits = q;
        while (q < end && *q >= '0' && *q <= '9')
            ++q;
        if (q == digits)
            return false;
        p = q;
        return VDecimal::toInt(std::string_view(start, size_t(q - start)), value);
    }

    // "%f", restricted to plain decimals; on failure nothing but white space is consumed.
    bool readNumber(double &value)
    {
        skipSpace();
        const char *next = VDecimal::scan(p, end, value);
        if (next == p)
            return false;
        p = next;
        return true;
    }

    // "%2s": up to two non-space bytes. Empty at the end of the text, and at a '[' (the mark
    // of the next letter is never taken for a keyword).
    QByteArray readKeyword()
    {
        skipSpace();
        QByteArray keyword;
        while (p < end && keyword.size() < 2 && !isSpace(*p)) {
            if (keyword.isEmpty() && *p == '[')
                break;
            keyword.append(*p++);
        }
        return keyword;
    }

private:
    const char *p;
    const char *end;
};

enum class Keyword { Line, LineTo, Arc, ArcReversed, Other };

Keyword keywordOf(const QByteArray &keyword)
{
    if (keyword == "L")
        return Keyword::Line;
    if (keyword == "LT")
        return Keyword::LineTo;
    if (keyword == "A")
        return Keyword::Arc;
    if (keyword == "AR")
        return Keyword::ArcReversed;
    return Keyword::Other;
}

int numberCount(Keyword keyword)
{
    switch (keyword) {
    case Keyword::Line:
        return 4;
    case Keyword::LineTo:
        return 2;
    case Keyword::Arc:
    case Keyword::ArcReversed:
        return 5;
    case Keyword::Other:
        break;
    }
    return 0;
}

// Reads the numbers of one stroke and makes the element. Before each number one byte (the
// blank after the keyword, the comma between numbers) is passed over unread. False when a
// number is missing or unusable; the element is then not made.
bool readStroke(FontScanner &scanner, Keyword keyword, double &penX, double &penY,
                VElement &element)
{
    double v[5] = {};
    const int count = numberCount(keyword);
    for (int i = 0; i < count; ++i) {
        scanner.skipByte();
        if (!scanner.readNumber(v[i]) || !isUsableCoordinate(v[i]))
            return false;
    }
    switch (keyword) {
    case Keyword::Line:
        element.setLine(float(v[0]), float(v[1]), float(v[2]), float(v[3]), 0);
        penX = v[2];
        penY = v[3];
        break;
    case Keyword::LineTo:
        element.setLine(float(penX), float(penY), float(v[0]), float(v[1]), 0);
        penX = v[0];
        penY = v[1];
        break;
    case Keyword::Arc:
    case Keyword::ArcReversed:
        // A negative radius describes no arc.
        if (v[2] < 0)
            return false;
        element.setArc(float(v[0]), float(v[1]), float(v[2]), float(v[3]), float(v[4]),
                       keyword == Keyword::ArcReversed, 0);
        break;
    case Keyword::Other:
        return false;
    }
    return element.type != VElement::NOTYPE && element.isFinite();
}

// The letters of a font file, after the header lines.
void readLetters(const char *text, qint64 length, VFont &font)
{
    FontScanner scanner(text, length);
    // The pen carries over from letter to letter.
    double penX = 0;
    double penY = 0;
    int total = 0;
    while (scanner.skipToLetterMark()) {
        uchar letter = 0;
        if (!scanner.takeByte(letter))
            break;
        scanner.skipByte(); // normally ']'
        int count = 0;
        if (!scanner.readInt(count))
            count = 0;
        if (count > VFonts::MaxLetterElements)
            count = 0;

        // A letter given again takes the new definition.
        std::vector<VElement> &elements = font.letterElements[letter];
        total -= int(elements.size());
        elements.clear();
        elements.shrink_to_fit();
        float width = 0;
        for (int i = 0; i < count && total + int(elements.size()) < VFonts::MaxFontElements; ++i) {
            const QByteArray keyword = scanner.readKeyword();
            if (keyword.isEmpty())
                break; // end of the file or the next letter
            const Keyword kind = keywordOf(keyword);
            VElement element;
            if (kind != Keyword::Other) {
                // A stroke that cannot be read ends the letter.
                if (!readStroke(scanner, kind, penX, penY, element))
                    break;
                width = std::max(width, element.right);
            }
            elements.push_back(element);
        }
        total += int(elements.size());
        font.letterWidth[letter] = width;
        if (total >= VFonts::MaxFontElements)
            break;
    }
}

// "Dimensions": up to three factors; a missing or unusable one keeps its default.
void readDimensions(const QByteArray &value, VFont &font)
{
    float *factors[3]
        = { &font.letterSpacingFactor, &font.wordSpacingFactor, &font.lineDistanceFactor };
    FontScanner scanner(value.constData(), value.size());
    for (float *factor : factors) {
        double v = 0;
        if (!scanner.readNumber(v))
            break;
        // Factors are multiples of the text height; anything far beyond is not a font's.
        if (std::fabs(v) <= 100.0)
            *factor = float(v);
    }
}

// Header values are read as far as a header buffer goes.
constexpr int HeaderValueLength = 127;

bool validFont(const std::vector<VFont> &fonts, int index)
{
    return index >= 0 && index < int(fonts.size());
}

} // namespace

VFonts::VFonts(const QString &folder)
{
    readFolder(folder);
}

void VFonts::readFolder(const QString &folder)
{
    if (folder.isEmpty())
        return;
    QDir dir(folder);
    if (!dir.exists())
        return;
    QStringList names = dir.entryList({ QStringLiteral("*.vfn") }, QDir::Files);
    // Without regard to case; names that differ only in case keep a fixed order.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    if (names.size() > MaxFonts)
        names.resize(MaxFonts);
    if (names.isEmpty())
        return;
    m_fonts.resize(size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i)
        readFontFile(dir.filePath(names.at(i)), m_fonts[size_t(i)]);
}

bool VFonts::readFontFile(const QString &fileName, VFont &font)
{
    font = VFont();
    // Only regular files: a pipe or device would block or never end.
    const QFileInfo info(fileName);
    if (!info.isFile() || info.size() > MaxFileSize)
        return false;
    if (!fileCheckFormat(fileName, FontFormat, QString()))
        return false;
    VFileBase file(fileName);
    if (!file.loadFile(MaxFileSize + 1) || file.length() > MaxFileSize)
        return false;

    fileGetFormatInfo(fileName, QStringLiteral("Name"), font.name, VFont::NameLength);
    QString dimensions;
    if (fileGetFormatInfo(fileName, QStringLiteral("Dimensions"), dimensions, HeaderValueLength))
        readDimensions(dimensions.toLatin1(), font);
    readLetters(file.buffer(), file.length(), font);
    return true;
}

const VFont *VFonts::font(int index) const
{
    return validFont(m_fonts, index) ? &m_fonts[size_t(index)] : nullptr;
}

int VFonts::getFontNumber(const QString &name) const
{
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].name == name)
            return int(i);
    }
    return 0;
}

QString VFonts::getFontName(int font) const
{
    return validFont(m_fonts, font) ? m_fonts[size_t(font)].name : QString();
}

float VFonts::getLetterSpacingFactor(int font) const
{
    return validFont(m_fonts, font) ? m_fonts[size_t(font)].letterSpacingFactor
                                    : VFont::DefaultLetterSpacingFactor;
}

float VFonts::getWordSpacingFactor(int font) const
{
    return validFont(m_fonts, font) ? m_fonts[size_t(font)].wordSpacingFactor
                                    : VFont::DefaultWordSpacingFactor;
}

float VFonts::getLineDistanceFactor(int font) const
{
    return validFont(m_fonts, font) ? m_fonts[size_t(font)].lineDistanceFactor
                                    : VFont::DefaultLineDistanceFactor;
}

int VFonts::getLetterElementCount(int font, uchar letter) const
{
    return validFont(m_fonts, font) ? m_fonts[size_t(font)].letterElementCount(letter) : 0;
}

bool VFonts::hasLetter(int font, uchar letter) const
{
    return getLetterElementCount(font, letter) > 0;
}

float VFonts::getLetterWidth(int font, uchar letter, float height) const
{
    if (!hasLetter(font, letter))
        return 0;
    const double width = double(m_fonts[size_t(font)].letterWidth[letter]) * height / GridHeight;
    const float result = float(width);
    return std::isfinite(result) ? result : 0.0f;
}

float VFonts::getLineWidth(int font, const QString &text, int start, float height,
                           float letterSpacing, float wordSpacing) const
{
    if (!validFont(m_fonts, font) || start < 0 || start >= text.size())
        return 0;
    double w = 0;
    bool afterLetter = false;
    for (qsizetype i = start; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == '\n' || c == '\r')
            break;
        if (c == ' ') {
            // A blank replaces the spacing after a letter.
            w += wordSpacing;
            if (afterLetter)
                w -= letterSpacing;
            afterLetter = false;
        } else if (c >= 33 && c <= 255 && hasLetter(font, uchar(c))) {
            // Every letter the font draws takes room, Latin-1 letters above 127 included, so
            // that centred and right-aligned lines come out where the strokes are.
            w += double(getLetterWidth(font, uchar(c), height)) + letterSpacing;
            afterLetter = true;
        }
    }
    // No spacing after the last letter.
    w -= letterSpacing;
    const float result = float(w);
    if (!std::isfinite(result) || result < 0)
        return 0;
    return result;
}

bool VFonts::getLetterElement(int font, uchar letter, float height, float x, float y, float angle,
                              quint32 alignment, int n, VElement *target) const
{
    return getPlacedElement(placeLetter(font, letter, height, x, y, angle, alignment), n, target);
}

VFonts::LetterPlacement VFonts::placeLetter(int font, uchar letter, float height, float x, float y,
                                            float angle, quint32 alignment) const
{
    LetterPlacement p;
    if (!validFont(m_fonts, font) || !allFinite({ height, x, y, angle }))
        return p;
    const VFont &f = m_fonts[size_t(font)];
    p.scale = double(height) / GridHeight;
    // Glyph coordinates, radii and widths are at most MaxGlyphCoordinate, so no placed value
    // exceeds this bound; keeping it far below the float range keeps the result finite.
    const double bound
        = 4.0 * MaxGlyphCoordinate * std::fabs(p.scale) + std::fabs(x) + std::fabs(y);
    if (bound > MaxPlacedCoordinate)
        return p;
    if (alignment == VElement::TEXTRIGHT)
        p.shift = -f.letterWidth[letter];
    else if (alignment == VElement::TEXTCENTER)
        p.shift = -f.letterWidth[letter] / 2.0;
    p.font = font;
    p.letter = letter;
    p.x = x;
    p.y = y;
    p.turn = correctAngle(angle);
    const double radians = degToRad(p.turn);
    // Quarter turns exactly, so that upright letters keep exact verticals.
    p.cosine = p.turn == 90.0f || p.turn == 270.0f ? 0.0 : std::cos(radians);
    p.sine = p.turn == 0.0f || p.turn == 180.0f ? 0.0 : std::sin(radians);
    p.count = f.letterElementCount(letter);
    return p;
}

bool VFonts::getPlacedElement(const LetterPlacement &p, int n, VElement *target) const
{
    if (!target || n < 0 || n >= p.count)
        return false;
    // Every point goes through P = (x, y) + R(turn) ((gx + shift) s, gy s) in double and is
    // rounded once; arc angles turn with the letter (half a turn more for a negative height,
    // which mirrors through the reference point). The bound checked in placeLetter keeps
    // every placed value finite.
    const VElement &glyph = m_fonts[size_t(p.font)].letterElements[p.letter][size_t(n)];
    const auto place = [&p](float gx, float gy, float &px, float &py) {
        const double lx = (double(gx) + p.shift) * p.scale;
        const double ly = double(gy) * p.scale;
        px = float(p.x + lx * p.cosine - ly * p.sine);
        py = float(p.y + lx * p.sine + ly * p.cosine);
    };
    target->copyGeometryFrom(&glyph);
    place(glyph.x1, glyph.y1, target->x1, target->y1);
    place(glyph.x2, glyph.y2, target->x2, target->y2);
    if (glyph.isCircular()) {
        place(glyph.cx, glyph.cy, target->cx, target->cy);
        target->cr = float(double(glyph.cr) * std::fabs(p.scale));
        const float extra = p.scale < 0 ? 180.0f : 0.0f;
        target->a1 = correctAngle(glyph.a1 + p.turn + extra);
        target->a2 = correctAngle(glyph.a2 + p.turn + extra);
    }
    target->recalculateBorders();
    return true;
}

VFonts *fonts()
{
    // The list follows the program folder of the settings: the program has one, but a test
    // run points the settings at folders of its own, one after another. A list once read stays
    // until the end, so that no pointer to it handed out before ever dangles.
    static std::map<QString, std::unique_ptr<VFonts>> lists;
    static VFonts *current = nullptr;
    static QString currentFolder;
    const QString folder = VIni::instance()->fontsFolder();
    if (current && folder == currentFolder)
        return current;
    std::unique_ptr<VFonts> &list = lists[folder];
    if (!list)
        list = std::make_unique<VFonts>(folder);
    current = list.get();
    currentFolder = folder;
    return current;
}

void useProgramFonts()
{
    VStrokeFonts::setProvider([]() -> const VStrokeFonts * { return fonts(); });
}
