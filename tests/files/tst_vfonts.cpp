// Stroke fonts: the shipped fonts, the font file reader (golden dumps of small fixtures,
// hostile files), the fonts folder, the font queries, line widths and letter placement.

#include "core/velement.h"
#include "core/vini.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace {

// Tolerance for every float comparison below; glyph coordinates are small grid numbers, so a
// thousandth tells a right value from a wrong one.
constexpr float Tol = 0.001f;

// The smallest header the reader accepts: the format line and the name "test"; tests append letter
// text directly after it.
const QByteArray Header = "# Format: Vantrel Font\n# Name: test\n";

// True only when the file opens and every byte is written, so a short write also fails the calling
// EXPECT.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array; callers assert it is not empty, so a missing
// fixture fails instead of being compared against nothing.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A font read from the given file contents.
VFont fontFrom(const QByteArray &contents, bool *read = nullptr)
{
    // The temporary folder and its file vanish when this function returns; the font comes back by
    // value, so the record outlives the file it was read from.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("font.vfn"));
    EXPECT_TRUE(writeFile(path, contents));
    VFont font;
    const bool ok = VFonts::readFontFile(path, font);
    // The result of readFontFile is handed out only when the caller asks for it; with a null
    // pointer it is dropped and only the record is checked.
    if (read)
        *read = ok;
    return font;
}

// A list read from a folder holding the given files.
struct FontFolder
{
    // The folder lives as long as the struct; each read() builds a fresh list from the files it
    // holds at that moment, so files added later need another read.
    QTemporaryDir dir;
    void add(const QString &name, const QByteArray &contents)
    {
        EXPECT_TRUE(writeFile(dir.filePath(name), contents));
    }
    VFonts read() const { return VFonts(dir.path()); }
};

// letters is appended right after the name line, so it must begin with a letter header such as
// "[A] 1".
QByteArray namedFont(const QByteArray &name, const QByteArray &letters = QByteArray())
{
    return "# Format: Vantrel Font\n# Name: " + name + "\n" + letters;
}

QString number(double v)
{
    // Numbers go through goldenNumber so the dumps compare as text with the expected files.
    return goldenNumber(v);
}

QString dumpElement(const VElement &e)
{
    // One line per element; an arc prints "cw" when REVERSED is set and "ccw" otherwise, and a
    // type this switch does not know prints as its number, so it still shows up in the difference.
    switch (e.type) {
    case VElement::LINE:
        return QStringLiteral("LINE %1 %2 %3 %4")
            .arg(number(e.x1), number(e.y1), number(e.x2), number(e.y2));
    case VElement::ARC:
        return QStringLiteral("ARC %1 %2 %3 %4 %5 %6")
            .arg(number(e.cx), number(e.cy), number(e.cr), number(e.a1), number(e.a2),
                 e.hasFlags(VElement::REVERSED) ? QStringLiteral("cw") : QStringLiteral("ccw"));
    case VElement::NOTYPE:
        return QStringLiteral("EMPTY");
    default:
        return QStringLiteral("TYPE %1").arg(e.type);
    }
}

// Every letter with strokes: its code (the character when printable), count, width and
// strokes, so that a reader change shows as a readable difference.
QString dumpFont(const VFont &font, bool read)
{
    // A rejected file dumps as this one line, so the expected file of a fixture the reader refuses
    // holds only it.
    if (!read)
        return QStringLiteral("not a font file\n");
    QString out = QStringLiteral("name: %1\nfactors: %2 %3 %4\n")
                      .arg(font.name, number(font.letterSpacingFactor),
                           number(font.wordSpacingFactor), number(font.lineDistanceFactor));
    for (int c = 0; c < VFont::LetterCount; ++c) {
        const int count = font.letterElementCount(uchar(c));
        // Letters without strokes are left out, so codes the fixture never defines add no lines.
        if (count == 0)
            continue;
        // Codes 33 to 126 print as the character; the blank, control codes and codes above 126
        // print as their number, e.g. 228 for a-umlaut, which keeps the expected files ASCII.
        const QString letter = c > 32 && c < 127 ? QString(QChar(c)) : QString::number(c);
        out += QStringLiteral("[%1] %2 width %3\n")
                   .arg(letter)
                   .arg(count)
                   .arg(number(font.letterWidth[size_t(c)]));
        for (const VElement &e : font.letterElements[size_t(c)])
            out += dumpElement(e) + QLatin1Char('\n');
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// The shipped fonts

class ShippedFonts : public ::testing::Test
{
protected:
    // Each test gets a list read anew from the fonts folder of the source tree.
    VFonts list { sourceDataPath(QStringLiteral("fonts")) };
};

TEST_F(ShippedFonts, NormalFirstThenCursive)
{
    // The list is ordered by file name (see the folder tests), so the normal font's file,
    // 00-normal.vfn, comes first.
    ASSERT_EQ(list.numFonts(), 2);
    EXPECT_EQ(list.getFontName(0), QStringLiteral("normal"));
    EXPECT_EQ(list.getFontName(1), QStringLiteral("cursive"));
    EXPECT_EQ(list.getFontNumber(QStringLiteral("normal")), 0);
    EXPECT_EQ(list.getFontNumber(QStringLiteral("cursive")), 1);
    for (int f = 0; f < list.numFonts(); ++f) {
        // The DXF reader takes these for marks of arc texts.
        const QString name = list.getFontName(f);
        // The offending name is streamed into the failure message.
        EXPECT_FALSE(name.contains(QLatin1String("ro")) || name.contains(QLatin1String("ri"))
                     || name.contains(QLatin1Char('#')))
            << qPrintable(name);
    }
    // Each font's own Dimensions header; the cursive font sets no space between letters.
    EXPECT_NEAR(list.getLetterSpacingFactor(0), 0.2, Tol);
    EXPECT_NEAR(list.getWordSpacingFactor(0), 0.6, Tol);
    EXPECT_NEAR(list.getLineDistanceFactor(0), 1.55, Tol);
    EXPECT_NEAR(list.getLetterSpacingFactor(1), 0.0, Tol);
    EXPECT_NEAR(list.getWordSpacingFactor(1), 0.6, Tol);
    EXPECT_NEAR(list.getLineDistanceFactor(1), 1.8, Tol);
}

TEST_F(ShippedFonts, PrintableAsciiOnTheGlyphGrid)
{
    ASSERT_EQ(list.numFonts(), 2);
    for (int f = 0; f < list.numFonts(); ++f) {
        EXPECT_FALSE(list.hasLetter(f, ' ')); // blanks are the word spacing
        const VFont *font = list.font(f);
        // SCOPED_TRACE names the font and letter in each failure; ASSERT_TRUE ends the test at the
        // first missing letter.
        for (int c = 33; c < 127; ++c) {
            SCOPED_TRACE(QStringLiteral("font %1 letter %2").arg(f).arg(QChar(c)).toStdString());
            ASSERT_TRUE(list.hasLetter(f, uchar(c)));
            // Every stroke a line; the left ink edge at x = 0.
            float left = 1e9f;
            float right = -1e9f;
            for (const VElement &e : font->letterElements[size_t(c)]) {
                EXPECT_EQ(e.type, VElement::LINE);
                EXPECT_TRUE(e.isFinite());
                left = std::min(left, e.left);
                right = std::max(right, e.right);
            }
            EXPECT_NEAR(left, 0, Tol);
            // The stored width is the right ink edge, not an advance; letter spacing comes on top
            // of it when a line is measured.
            EXPECT_NEAR(font->letterWidth[size_t(c)], right, Tol);
        }
    }
    // Capital height 9 on the base line 0.
    const VElement *h = list.font(0)->letterElements['H'].data();
    float top = -1e9f;
    float bottom = 1e9f;
    for (int i = 0; i < list.getLetterElementCount(0, 'H'); ++i) {
        top = std::max(top, h[i].top);
        bottom = std::min(bottom, h[i].bottom);
    }
    EXPECT_NEAR(top, 9, Tol);
    EXPECT_NEAR(bottom, 0, Tol);
}

TEST_F(ShippedFonts, LetterWidthsAndStrokeCounts)
{
    // Hershey ink widths in units of 21 per capital height, and the number of segments.
    struct Row
    {
        const char *name;
        int font;
        char letter;
        int strokes;
        double hersheyWidth;
    };
    const Row rows[] = {
        { "normal A", 0, 'A', 3, 16 },   { "normal H", 0, 'H', 3, 14 },
        { "normal I", 0, 'I', 1, 0 },    { "normal o", 0, 'o', 16, 13 },
        { "normal 1", 0, '1', 3, 5 },    { "cursive a", 1, 'a', 20, 16 },
        { "cursive e", 1, 'e', 15, 10 }, { "cursive caret", 1, '^', 2, 16 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(list.getLetterElementCount(row.font, uchar(row.letter)), row.strokes);
        EXPECT_NEAR(list.getLetterWidth(row.font, uchar(row.letter), 9), row.hersheyWidth * 9 / 21,
                    Tol);
        EXPECT_NEAR(list.getLetterWidth(row.font, uchar(row.letter), 21), row.hersheyWidth, Tol);
    }
}

// The program-wide list follows the program folder of the settings (a test run points them
// at folders of its own); a list once read is kept, so coming back reads nothing again and
// no pointer handed out before dangles.
TEST(FontsAccessor, FollowsTheProgramFolder)
{
    // The settings are one shared object; the folder set before is put back at the end so later
    // tests see it unchanged.
    VIni *ini = VIni::instance();
    const QString before = ini->programFolder;
    // The parent of the source fonts folder; fonts() then finds the two shipped fonts under it.
    const QString program = QFileInfo(sourceDataPath(QStringLiteral("fonts"))).absolutePath();
    ini->setProgramFolder(program);
    VFonts *shipped = fonts();
    ASSERT_TRUE(shipped);
    EXPECT_EQ(shipped->numFonts(), 2);
    EXPECT_EQ(shipped->getFontName(0), QLatin1String("normal"));
    EXPECT_EQ(shipped->getFontNumber(QStringLiteral("cursive")), 1);
    EXPECT_EQ(shipped->getLetterElementCount(0, 'A'), 3);

    // A folder without fonts gives a list of its own that is empty, not a null pointer.
    ini->setProgramFolder(QStringLiteral("/nonexistent"));
    VFonts *none = fonts();
    ASSERT_TRUE(none);
    EXPECT_NE(none, shipped);
    EXPECT_EQ(none->numFonts(), 0);

    ini->setProgramFolder(program);
    // Back at the first folder, the first list comes back as the same pointer as before.
    EXPECT_EQ(fonts(), shipped);
    ini->setProgramFolder(before);
}

// ---------------------------------------------------------------------------------------
// The reader: golden dumps of the fixtures

class FontFixture : public ::testing::TestWithParam<const char *>
{
};

TEST_P(FontFixture, MatchesExpectedDump)
{
    // Each fixture is a pair in the test data: base.vfn to read and base.expected holding its
    // dump.
    const QString base = QStringLiteral("fonts/") + QLatin1String(GetParam());
    VFont font;
    const bool read = VFonts::readFontFile(testDataPath(base + QStringLiteral(".vfn")), font);
    const QString expected
        = QString::fromLatin1(readFile(testDataPath(base + QStringLiteral(".expected"))));
    ASSERT_FALSE(expected.isEmpty());
    // Compared as std::string so that a failure prints both dumps whole.
    EXPECT_EQ(dumpFont(font, read).toStdString(), expected.toStdString());
}

// Test names may hold only letters, digits and underscores, so the lambda drops the dashes:
// "hostile-numbers" names its instance "hostilenumbers".
INSTANTIATE_TEST_SUITE_P(Reader, FontFixture,
                         ::testing::Values("letters", "hostile-numbers", "hostile-counts",
                                           "crlf-bom", "truncated", "wrong-format"),
                         [](const auto &info) {
                             QString name = QLatin1String(info.param);
                             name.remove(QLatin1Char('-'));
                             return name.toStdString();
                         });

// ---------------------------------------------------------------------------------------
// The reader: rules checked directly

TEST(FontReader, LettersOfTheFormat)
{
    bool read = false;
    // "L" gives a line with both ends and "LT" a line from the end of the previous stroke, so
    // stroke 1 runs from (4, 9) to (8, 0); "A" gives an arc by centre, radius, start and end
    // angle, here the upper half of a circle of radius 4.5.
    const VFont font = fontFrom(Header
                                    + "[A] 3\nL 0,0,4,9\nLT 8,0\nL 2,4.5,6,4.5\n"
                                      "[O] 1\nA 4.5,4.5,4.5,0,180\n",
                                &read);
    ASSERT_TRUE(read);
    EXPECT_EQ(font.name, QStringLiteral("test"));
    ASSERT_EQ(font.letterElementCount('A'), 3);
    // The width is the largest right edge over all strokes: 8, where the LT stroke ends.
    EXPECT_NEAR(font.letterWidth['A'], 8, Tol);
    const VElement &second = font.letterElements['A'][1];
    EXPECT_EQ(second.type, VElement::LINE);
    EXPECT_NEAR(second.x1, 4, Tol);
    EXPECT_NEAR(second.y1, 9, Tol);
    EXPECT_NEAR(second.x2, 8, Tol);
    EXPECT_NEAR(second.y2, 0, Tol);
    // Letters read from a file sit on layer 0 with only VISIBLE and ACTIVE set.
    EXPECT_EQ(second.layer, 0);
    EXPECT_EQ(second.flags, quint32(VElement::VISIBLE | VElement::ACTIVE));

    const VElement &arc = font.letterElements['O'][0];
    EXPECT_EQ(arc.type, VElement::ARC);
    EXPECT_FALSE(arc.hasFlags(VElement::REVERSED));
    // The arc passes through angle 0, so its right edge is cx + r = 4.5 + 4.5 = 9, which is also
    // the letter's width.
    EXPECT_NEAR(arc.right, 9, Tol);
    EXPECT_NEAR(font.letterWidth['O'], 9, Tol);
    // Factors not given keep their defaults.
    EXPECT_NEAR(font.letterSpacingFactor, 0.2, Tol);
    EXPECT_NEAR(font.wordSpacingFactor, 0.6, Tol);
    EXPECT_NEAR(font.lineDistanceFactor, 1.4, Tol);
}

TEST(FontReader, Headers)
{
    struct Row
    {
        const char *name;
        QByteArray contents;
        bool read;
        const char *fontName;
        // Letter spacing, word spacing and line distance, in the order a "# Dimensions:" line
        // gives them.
        float factors[3];
    };
    // The rows read as rules: the format key, its value and the Name key match without case, and
    // the blank after '#' is optional; the whole format value must match; colons and blanks before
    // the name are dropped; a Version line is passed over; only the first Name and Dimensions
    // lines count; a bad number ends the scan, so the 3 after nan is never read; an absurd factor
    // keeps its default while the factors after it are still taken; a name stops at 30 characters;
    // name bytes are Latin-1.
    const Row rows[] = {
        { "format without regard to case",
          "#format:VANTREL font\n#NAME::  x y\n[A] 0\n",
          true,
          "x y",
          { 0.2f, 0.6f, 1.4f } },
        { "other format", "# Format: Vantrel Fonts\n# Name: x\n", false, "", { 0.2f, 0.6f, 1.4f } },
        { "no format", "# Name: x\n[A] 1\nL 0,0,1,1\n", false, "", { 0.2f, 0.6f, 1.4f } },
        { "version not looked at",
          "# Format: Vantrel Font\n# Version: 99\n# Name: v\n",
          true,
          "v",
          { 0.2f, 0.6f, 1.4f } },
        { "first header counts",
          Header + "# Name: second\n# Dimensions: 1 2 3\n# Dimensions: 4\n",
          true,
          "test",
          { 1, 2, 3 } },
        { "missing factors keep defaults",
          Header + "# Dimensions: 0.5\n",
          true,
          "test",
          { 0.5f, 0.6f, 1.4f } },
        { "scan stops at a bad number",
          Header + "# Dimensions: 0.5 nan 3\n",
          true,
          "test",
          { 0.5f, 0.6f, 1.4f } },
        { "absurd factor keeps default",
          Header + "# Dimensions: 1e9 -0.5 2\n",
          true,
          "test",
          { 0.2f, -0.5f, 2 } },
        { "name of 30 characters",
          "# Format: Vantrel Font\n# Name: 123456789012345678901234567890XYZ\n",
          true,
          "123456789012345678901234567890",
          { 0.2f, 0.6f, 1.4f } },
        { "latin-1 name",
          "# Format: Vantrel Font\n# Name: gr\xfc\xdf\n",
          true,
          "gr\u00fc\u00df",
          { 0.2f, 0.6f, 1.4f } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts opposite to the expected result, so the check proves that fontFrom wrote the
        // flag.
        bool read = !row.read;
        const VFont font = fontFrom(row.contents, &read);
        EXPECT_EQ(read, row.read);
        EXPECT_EQ(font.name, QString::fromUtf8(row.fontName));
        EXPECT_NEAR(font.letterSpacingFactor, row.factors[0], Tol);
        EXPECT_NEAR(font.wordSpacingFactor, row.factors[1], Tol);
        EXPECT_NEAR(font.lineDistanceFactor, row.factors[2], Tol);
        // A refused file brings in no letters, whatever follows its header.
        if (!row.read) {
            EXPECT_EQ(font.letterElementCount('A'), 0);
        }
    }
}

TEST(FontReader, LatinOneLetters)
{
    // Letter codes are single Latin-1 bytes, so 0xe4 and 0xff, the last code, are letters like any
    // other.
    const VFont font = fontFrom(Header + "[\xe4] 1\nL 0,0,5,0\n[\xff] 1\nL 0,0,1,1\n");
    EXPECT_EQ(font.letterElementCount(0xe4), 1);
    EXPECT_NEAR(font.letterWidth[0xe4], 5, Tol);
    EXPECT_EQ(font.letterElementCount(0xff), 1);
}

TEST(FontReader, FilesThatAreNoFontFiles)
{
    QTemporaryDir dir;
    VFont font;
    // The record starts filled, so the checks below prove that a failed read clears it.
    font.name = QStringLiteral("stale");
    font.letterElements['A'].resize(2);
    // A missing file resets the record.
    EXPECT_FALSE(VFonts::readFontFile(dir.filePath(QStringLiteral("missing.vfn")), font));
    EXPECT_TRUE(font.name.isEmpty());
    EXPECT_EQ(font.letterElementCount('A'), 0);
    // A folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub.vfn")));
    // A folder with a font's file name is refused as well.
    EXPECT_FALSE(VFonts::readFontFile(dir.filePath(QStringLiteral("sub.vfn")), font));
    // A pipe would block a reader that opens it: refused without opening.
    const QString pipe = dir.filePath(QStringLiteral("pipe.vfn"));
    // mkfifo makes the pipe with owner read and write; ASSERT_EQ stops the test if the pipe cannot
    // be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(VFonts::readFontFile(pipe, font));
    // Larger than any font: not read.
    QByteArray big = Header + "[A] 1\nL 0,0,1,1\n";
    // Valid letters plus MaxFileSize blanks exceed the limit by the header and letter text, so the
    // file is over the limit although its letters are valid.
    big.append(QByteArray(int(VFonts::MaxFileSize), ' '));
    const QString bigPath = dir.filePath(QStringLiteral("big.vfn"));
    ASSERT_TRUE(writeFile(bigPath, big));
    EXPECT_FALSE(VFonts::readFontFile(bigPath, font));
    // A was already cleared by the first failed read, so this shows the oversized file added
    // nothing.
    EXPECT_EQ(font.letterElementCount('A'), 0);
}

TEST(FontReader, ElementLimits)
{
    // A letter announcing more than the limit is skipped; the font stops at its total limit.
    QByteArray letters
        = "[A] " + QByteArray::number(VFonts::MaxLetterElements + 1) + "\nL 0,0,1,1\n";
    const int perLetter = VFonts::MaxLetterElements;
    // Each lower-case letter announces and gives exactly the per-letter limit, one L and then LT
    // strokes; the two extra letters carry the total past MaxFontElements, so at least the last of
    // them finds the font full.
    const int letterCount = VFonts::MaxFontElements / perLetter + 2;
    for (int l = 0; l < letterCount; ++l) {
        letters += "[" + QByteArray(1, char('a' + l)) + "] " + QByteArray::number(perLetter)
            + "\nL 0,0,1,1\n";
        for (int i = 1; i < perLetter; ++i)
            letters += "LT 1,1\n";
    }
    const VFont font = fontFrom(Header + letters);
    EXPECT_EQ(font.letterElementCount('A'), 0);
    EXPECT_EQ(font.letterElementCount('a'), perLetter);
    int total = 0;
    for (const auto &elements : font.letterElements)
        total += int(elements.size());
    // The font total ends exactly at the limit, however the letters share it.
    EXPECT_EQ(total, VFonts::MaxFontElements);
    EXPECT_EQ(font.letterElementCount(uchar('a' + letterCount - 1)), 0);
}

TEST(FontReader, RandomBytesAndMutatedFontsStaySane)
{
    // Garbage after a valid header, and the shipped font with bytes changed at random: the
    // reader ends, and everything it keeps is finite and within the limits.
    const QByteArray shipped = readFile(sourceDataPath(QStringLiteral("fonts/00-normal.vfn")));
    ASSERT_FALSE(shipped.isEmpty());
    // A fixed seed makes every run change the same bytes, so a failing round can be reproduced.
    std::mt19937 rng(12345);
    // The format's own characters, so changes mostly yield near-valid lines that reach deep into
    // the reader; sizeof less 1 leaves out the closing NUL.
    const char alphabet[] = "[]LTAR0123456789.,-+e \n\t";
    for (int round = 0; round < 120; ++round) {
        QByteArray contents;
        // Even rounds append 3000 random bytes to the header, any byte when the round is a
        // multiple of 4 and otherwise from the alphabet; odd rounds change 60 positions of the
        // shipped font.
        if (round % 2 == 0) {
            contents = Header;
            for (int i = 0; i < 3000; ++i) {
                const unsigned r = rng();
                contents += round % 4 == 0 ? char(r & 0xff) : alphabet[r % (sizeof alphabet - 1)];
            }
        } else {
            contents = shipped;
            for (int i = 0; i < 60; ++i) {
                // The shipped font was asserted non-empty, so the modulo never divides by zero.
                const qsizetype at = qsizetype(rng() % unsigned(contents.size()));
                contents[at] = alphabet[rng() % (sizeof alphabet - 1)];
            }
        }
        const VFont font = fontFrom(contents);
        for (int c = 0; c < VFont::LetterCount; ++c) {
            // Every code is checked, not only those the shipped font defines, since garbage may
            // create letters anywhere.
            ASSERT_LE(font.letterElementCount(uchar(c)), VFonts::MaxLetterElements);
            ASSERT_TRUE(std::isfinite(font.letterWidth[size_t(c)]));
            ASSERT_GE(font.letterWidth[size_t(c)], 0);
            for (const VElement &e : font.letterElements[size_t(c)])
                ASSERT_TRUE(e.isFinite()) << "round " << round << " letter " << c;
        }
    }
}

// ---------------------------------------------------------------------------------------
// The fonts folder

TEST(FontFolder, OrderByNameWithoutRegardToCase)
{
    FontFolder folder;
    // Only the .vfn extension counts, matched without case; d.txt and e.vfn.bak are left out, and
    // A, b, C sort as if all one case.
    folder.add(QStringLiteral("b.vfn"), namedFont("bee"));
    folder.add(QStringLiteral("A.vfn"), namedFont("ay"));
    folder.add(QStringLiteral("C.VFN"), namedFont("cee"));
    folder.add(QStringLiteral("d.txt"), namedFont("not listed"));
    folder.add(QStringLiteral("e.vfn.bak"), namedFont("not listed either"));
    const VFonts list = folder.read();
    ASSERT_EQ(list.numFonts(), 3);
    EXPECT_EQ(list.getFontName(0), QStringLiteral("ay"));
    EXPECT_EQ(list.getFontName(1), QStringLiteral("bee"));
    EXPECT_EQ(list.getFontName(2), QStringLiteral("cee"));
}

TEST(FontFolder, FileOfAnotherFormatKeepsItsIndex)
{
    FontFolder folder;
    folder.add(QStringLiteral("1.vfn"), namedFont("first", "[A] 1\nL 0,0,1,1\n"));
    // A file of another format still takes its place in the order as an empty font without a name,
    // so "third" keeps index 2; 25.vfn sorts between 2 and 3 but is not counted.
    folder.add(QStringLiteral("2.vfn"), "# Format: Something else\n# Name: second\n");
    folder.add(QStringLiteral("3.vfn"), namedFont("third", "[A] 1\nL 0,0,1,1\n"));
    // A pipe among the fonts neither blocks nor counts as a font.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.dir.filePath(QStringLiteral("25.vfn"))).constData(),
                       0600),
              0);
    const VFonts list = folder.read();
    ASSERT_EQ(list.numFonts(), 3);
    EXPECT_EQ(list.getFontName(1), QString());
    EXPECT_EQ(list.getLetterElementCount(1, 'A'), 0);
    EXPECT_EQ(list.getFontNumber(QStringLiteral("third")), 2);
    EXPECT_EQ(list.getLetterElementCount(2, 'A'), 1);
}

TEST(FontFolder, NoFonts)
{
    // An empty folder, a missing one, an empty path and the default constructor all give a list
    // without fonts.
    FontFolder empty;
    EXPECT_EQ(empty.read().numFonts(), 0);
    EXPECT_EQ(VFonts(empty.dir.filePath(QStringLiteral("missing"))).numFonts(), 0);
    EXPECT_EQ(VFonts(QString()).numFonts(), 0);
    EXPECT_EQ(VFonts().numFonts(), 0);
}

TEST(FontFolder, AtMostMaxFonts)
{
    FontFolder folder;
    // File names are zero-padded to four digits, e.g. f0007.vfn, so name order is number order and
    // the three files past MaxFonts are the ones left out.
    for (int i = 0; i < VFonts::MaxFonts + 3; ++i)
        folder.add(QStringLiteral("f%1.vfn").arg(i, 4, 10, QLatin1Char('0')),
                   namedFont("f" + QByteArray::number(i)));
    const VFonts list = folder.read();
    ASSERT_EQ(list.numFonts(), VFonts::MaxFonts);
    EXPECT_EQ(list.getFontName(VFonts::MaxFonts - 1),
              QStringLiteral("f%1").arg(VFonts::MaxFonts - 1));
}

// ---------------------------------------------------------------------------------------
// Queries

TEST(FontQueries, OutsideTheListGiveDefaults)
{
    // A list of one font, so index 1 is already past the end.
    FontFolder folder;
    folder.add(QStringLiteral("a.vfn"), namedFont("a", "[A] 1\nL 0,0,8,0\n"));
    const VFonts withFont = folder.read();
    const VFonts without;
    struct Row
    {
        const char *name;
        const VFonts *list;
        int font;
    };
    const Row rows[] = { { "negative", &withFont, -1 },
                         { "one past the end", &withFont, 1 },
                         { "far out", &withFont, 1000000 },
                         { "list without fonts", &without, 0 } };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const VFonts &list = *row.list;
        EXPECT_TRUE(list.getFontName(row.font).isEmpty());
        // Outside the list the factors are the reader's defaults: 0.2, 0.6 and 1.4.
        EXPECT_FLOAT_EQ(list.getLetterSpacingFactor(row.font), 0.2f);
        EXPECT_FLOAT_EQ(list.getWordSpacingFactor(row.font), 0.6f);
        EXPECT_FLOAT_EQ(list.getLineDistanceFactor(row.font), 1.4f);
        EXPECT_EQ(list.getLetterElementCount(row.font, 'A'), 0);
        EXPECT_FALSE(list.hasLetter(row.font, 'A'));
        EXPECT_EQ(list.getLetterWidth(row.font, 'A', 9), 0);
        EXPECT_EQ(list.getLineWidth(row.font, QStringLiteral("AA"), 0, 9, 1, 1), 0);
        EXPECT_EQ(list.font(row.font), nullptr);
        VElement target;
        // The target becomes a point first, so the failed call can be seen to leave it untouched.
        target.setPoint(1, 2, 3);
        EXPECT_FALSE(
            list.getLetterElement(row.font, 'A', 9, 0, 0, 0, VElement::TEXTLEFT, 0, &target));
        EXPECT_EQ(target.type, VElement::POINT);
    }
}

TEST(FontQueries, FontNumberByExactName)
{
    FontFolder folder;
    folder.add(QStringLiteral("1.vfn"), namedFont("first"));
    folder.add(QStringLiteral("2.vfn"), namedFont("Second"));
    folder.add(QStringLiteral("3.vfn"), namedFont("Second"));
    const VFonts list = folder.read();
    // Of two fonts with the same name, the first index wins.
    EXPECT_EQ(list.getFontNumber(QStringLiteral("Second")), 1);
    EXPECT_EQ(list.getFontNumber(QStringLiteral("second")), 0); // case counts
    // A name not found, whether by case or otherwise, falls back to index 0, so a miss looks like
    // the first font.
    EXPECT_EQ(list.getFontNumber(QStringLiteral("missing")), 0); // same as the first
    EXPECT_EQ(list.getFontNumber(QString()), 0);
    EXPECT_EQ(VFonts().getFontNumber(QStringLiteral("first")), 0);
}

TEST(FontQueries, LetterWidthScalesWithHeight)
{
    FontFolder folder;
    // The stored width of A is 8 on the grid of height 9; "Q" is a letter whose only line is an
    // empty place.
    folder.add(QStringLiteral("a.vfn"),
               namedFont("a", "[A] 3\nL 0,0,4,9\nLT 8,0\nL 2,4.5,6,4.5\n[Q] 1\nQ\n"));
    const VFonts list = folder.read();
    // Width times height / 9: 8 * 18 / 9 = 16 and 8 * 4.5 / 9 = 4; a letter the font lacks gives
    // 0.
    EXPECT_NEAR(list.getLetterWidth(0, 'A', 18), 16, Tol);
    EXPECT_NEAR(list.getLetterWidth(0, 'A', 4.5f), 4, Tol);
    EXPECT_EQ(list.getLetterWidth(0, 'B', 18), 0);
    // A letter of empty places only: it exists, but has no width.
    EXPECT_TRUE(list.hasLetter(0, 'Q'));
    EXPECT_EQ(list.getLetterWidth(0, 'Q', 18), 0);
}

// a and b are 5 units wide, as is the Latin-1 letter a-umlaut.
class LineWidth : public ::testing::Test
{
protected:
    // Runs before each test; a is flat and b diagonal, but both end at x = 5, and 0xe4 matches a.
    void SetUp() override
    {
        folder.add(QStringLiteral("a.vfn"),
                   namedFont("a", "[a] 1\nL 0,0,5,0\n[b] 1\nL 0,0,5,5\n[\xe4] 1\nL 0,0,5,0\n"));
        list = folder.read();
    }
    FontFolder folder;
    VFonts list;
};

TEST_F(LineWidth, SpacingBetweenLettersAndWords)
{
    struct Row
    {
        const char *name;
        QString text;
        int start;
        float width;
    };
    // With letter spacing 2 and word spacing 6, each letter adds its width and the letter spacing,
    // a blank after a letter puts the word spacing in place of that letter spacing, a further
    // blank adds the word spacing again, and one letter spacing comes off the end: "ab" 5+2+5 =
    // 12, "a  b" 5+6+6+5 = 22, "ab " 5+2+5+6-2 = 16, " " 6-2 = 4; measuring stops at a line feed
    // or carriage return, and a start outside the text gives 0.
    const Row rows[] = {
        { "two letters", QStringLiteral("ab"), 0, 12 },
        { "blank replaces the letter spacing", QStringLiteral("a b"), 0, 16 },
        { "blank at the end", QStringLiteral("ab "), 0, 16 },
        { "letters the font lacks", QStringLiteral("zz"), 0, 0 },
        { "one blank", QStringLiteral(" "), 0, 4 },
        { "two blanks", QStringLiteral("a  b"), 0, 22 },
        { "ends at a line feed", QStringLiteral("a\nbb"), 0, 5 },
        { "ends at a carriage return", QStringLiteral("a\rbb"), 0, 5 },
        { "from the start of the second line", QStringLiteral("a\nbb"), 2, 12 },
        { "from inside a line", QStringLiteral("zab"), 1, 12 },
        { "control characters add nothing", QStringLiteral("a\tb"), 0, 12 },
        { "start before the text", QStringLiteral("ab"), -1, 0 },
        { "start behind the text", QStringLiteral("ab"), 2, 0 },
        { "empty text", QString(), 0, 0 },
        { "beyond Latin-1 adds nothing", QStringLiteral("a\u263ab"), 0, 12 },
        // Letters above 127 that the font draws take their room, as in the layout.
        { "Latin-1 letter", QStringLiteral("a\u00e4"), 0, 12 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Arguments after the text: the start index, height 9 so letter widths are the grid
        // widths, letter spacing 2 and word spacing 6.
        EXPECT_NEAR(list.getLineWidth(0, row.text, row.start, 9, 2, 6), row.width, Tol);
    }
}

TEST_F(LineWidth, ScalesAndNeverNegative)
{
    // Height 18 doubles the letter widths but not the spacings, which are given in drawing units:
    // 10 + 2 + 10 = 22.
    EXPECT_NEAR(list.getLineWidth(0, QStringLiteral("ab"), 0, 18, 2, 6), 22, Tol);
    // A word spacing below the letter spacing would give a negative width.
    EXPECT_EQ(list.getLineWidth(0, QStringLiteral(" "), 0, 9, 10, 1), 0);
}

// ---------------------------------------------------------------------------------------
// Letter placement

class LetterPlacement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The same A as in the reader tests, an O of two half circles ("A" counter-clockwise, "AR"
        // reversed) and a Q of one empty place.
        folder.add(QStringLiteral("a.vfn"),
                   namedFont("a",
                             "[A] 3\nL 0,0,4,9\nLT 8,0\nL 2,4.5,6,4.5\n"
                             "[O] 2\nA 4.5,4.5,4.5,0,180\nAR 4.5,4.5,4.5,0,180\n"
                             "[Q] 1\nQ\n"));
        list = folder.read();
    }
    FontFolder folder;
    VFonts list;
};

TEST_F(LetterPlacement, CentredTurnedLetter)
{
    VElement e;
    // Arguments: font, letter, height, x, y, angle in degrees, alignment, stroke number and
    // target; stroke 0 runs from (0, 0) to (4, 9).
    ASSERT_TRUE(list.getLetterElement(0, 'A', 9, 10, 0, 90, VElement::TEXTCENTER, 0, &e));
    EXPECT_EQ(e.type, VElement::LINE);
    // (0, 0) less half the width 4 is (-4, 0), turned a quarter counter-clockwise (0, -4), moved
    // by (10, 0) to (10, -4).
    EXPECT_NEAR(e.x1, 10, Tol);
    EXPECT_NEAR(e.y1, -4, Tol);
    // (4, 9) less half the width is (0, 9), turned (-9, 0), moved (1, 0).
    EXPECT_NEAR(e.x2, 1, Tol);
    EXPECT_NEAR(e.y2, 0, Tol);
    // The border box follows the placed stroke.
    EXPECT_NEAR(e.left, 1, Tol);
    EXPECT_NEAR(e.right, 10, Tol);
    EXPECT_NEAR(e.top, 0, Tol);
    EXPECT_NEAR(e.bottom, -4, Tol);
}

TEST_F(LetterPlacement, AlignmentShiftsTheSingleLetter)
{
    // Stroke 1 of A runs from (4, 9) to (8, 0); width 8, height 18 doubles everything.
    struct Row
    {
        const char *name;
        quint32 alignment;
        float shift;
    };
    // Height 18 scales the width to 16; right alignment moves the letter back by the whole width
    // and centring by half, while no flag or both flags place it as left.
    const Row rows[] = {
        { "left", VElement::TEXTLEFT, 0 },
        { "right", VElement::TEXTRIGHT, -16 },
        { "centre", VElement::TEXTCENTER, -8 },
        { "no alignment", 0, 0 },
        { "two alignments", VElement::TEXTRIGHT | VElement::TEXTCENTER, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VElement e;
        // Stroke 1 doubled is (8, 18) to (16, 0), then moved by (100, 50) and shifted by the row.
        ASSERT_TRUE(list.getLetterElement(0, 'A', 18, 100, 50, 0, row.alignment, 1, &e));
        EXPECT_NEAR(e.x1, 100 + 8 + row.shift, Tol);
        EXPECT_NEAR(e.y1, 50 + 18, Tol);
        EXPECT_NEAR(e.x2, 100 + 16 + row.shift, Tol);
        EXPECT_NEAR(e.y2, 50, Tol);
    }
}

TEST_F(LetterPlacement, ArcsScaleAndTurn)
{
    VElement ccw;
    VElement cw;
    // Stroke 0 is the counter-clockwise arc and stroke 1 the reversed one.
    ASSERT_TRUE(list.getLetterElement(0, 'O', 18, 0, 0, 90, VElement::TEXTLEFT, 0, &ccw));
    ASSERT_TRUE(list.getLetterElement(0, 'O', 18, 0, 0, 90, VElement::TEXTLEFT, 1, &cw));
    EXPECT_EQ(ccw.type, VElement::ARC);
    EXPECT_FALSE(ccw.hasFlags(VElement::REVERSED));
    EXPECT_TRUE(cw.hasFlags(VElement::REVERSED));
    // The centre (4.5, 4.5) doubled is (9, 9), turned a quarter to (-9, 9); the radius doubles to
    // 9 and both angles gain 90 degrees.
    EXPECT_NEAR(ccw.cx, -9, Tol);
    EXPECT_NEAR(ccw.cy, 9, Tol);
    EXPECT_NEAR(ccw.cr, 9, Tol);
    EXPECT_NEAR(ccw.a1, 90, Tol);
    EXPECT_NEAR(ccw.a2, 270, Tol);
    // The counter-clockwise half from 90 to 270 is the left one.
    EXPECT_NEAR(ccw.left, -18, Tol);
    EXPECT_NEAR(ccw.right, -9, Tol);
    EXPECT_NEAR(ccw.top, 18, Tol);
    EXPECT_NEAR(ccw.bottom, 0, Tol);
    // The reversed arc from 90 to 270 is the right half, so its right edge is cx + r = 0.
    EXPECT_NEAR(cw.right, 0, Tol);
}

TEST_F(LetterPlacement, TargetKeepsItsBookkeeping)
{
    VElement e;
    // The target starts as a line on layer 7 with steps, a contour and TAGGED, so each can be
    // checked after placement.
    e.setLine(1, 1, 2, 2, 7);
    e.createdStep = 5;
    e.deletedStep = 6;
    e.contour = 3;
    e.flags |= VElement::TAGGED;
    ASSERT_TRUE(list.getLetterElement(0, 'A', 9, 0, 0, 0, VElement::TEXTLEFT, 0, &e));
    EXPECT_EQ(e.createdStep, 5);
    EXPECT_EQ(e.deletedStep, 6);
    // Everything else is the glyph's: layer 0, contour 0, the glyph's flags.
    EXPECT_EQ(e.layer, 0);
    EXPECT_EQ(e.contour, 0);
    EXPECT_EQ(e.flags, quint32(VElement::VISIBLE | VElement::ACTIVE));
    // An empty place of the font gives an empty element.
    ASSERT_TRUE(list.getLetterElement(0, 'Q', 9, 5, 5, 30, VElement::TEXTLEFT, 0, &e));
    EXPECT_EQ(e.type, VElement::NOTYPE);
}

TEST_F(LetterPlacement, NothingToPlaceLeavesTheTarget)
{
    struct Row
    {
        const char *name;
        uchar letter;
        int n;
        float height;
        float x;
    };
    // nanf("") gives a quiet NaN; INFINITY comes from cmath.
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // Each row fails for its own reason: a stroke number outside 0 to count - 1, a missing letter,
    // a height or position that is not finite, or a placed result out of range.
    const Row rows[] = {
        { "stroke number at the count", 'A', 3, 9, 0 }, { "negative stroke number", 'A', -1, 9, 0 },
        { "letter the font lacks", 'B', 0, 9, 0 },      { "height not a number", 'A', 0, nan, 0 },
        { "infinite position", 'A', 0, 9, inf },        { "result out of range", 'A', 1, 3e38f, 0 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        VElement e;
        // A point on layer 2: whatever fails, the target must keep its type, its coordinates and
        // its layer.
        e.setPoint(7, 8, 2);
        const VElement before = e;
        EXPECT_FALSE(list.getLetterElement(0, row.letter, row.height, row.x, 0, 0,
                                           VElement::TEXTLEFT, row.n, &e));
        EXPECT_TRUE(e.compare(&before, Tol));
        EXPECT_EQ(e.layer, 2);
    }
    // A null target is refused rather than written through.
    EXPECT_FALSE(list.getLetterElement(0, 'A', 9, 0, 0, 0, VElement::TEXTLEFT, 0, nullptr));
}

} // namespace
