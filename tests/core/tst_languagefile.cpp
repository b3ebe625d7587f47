// Checks the shipped language file: every text the program asks for is there, and the texts
// keep the rules their callers rely on (exact literals, menu mnemonics, distinct combo items,
// pieces that are glued into messages).

#include "core/vini.h"
#include "testsupport.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <charconv>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace {

// Every language text number the program uses (409 numbers, generated once by
// scripts/langnumbers.py, and the NC writer's two error messages 420 and 421).
const int usedTexts[] = {
    1,   2,   3,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  17,  18,  19,  21,  22,
    23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,
    42,  43,  44,  46,  47,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,
    62,  63,  64,  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
    81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,
    100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118,
    119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132, 133, 134, 135, 136, 137,
    138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156,
    157, 158, 159, 160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175,
    176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194,
    195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213,
    214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232,
    233, 234, 235, 236, 237, 238, 239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250, 251,
    252, 253, 254, 255, 256, 257, 259, 260, 261, 262, 263, 264, 265, 266, 267, 269, 270, 271, 272,
    273, 274, 275, 276, 277, 278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291,
    292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310,
    311, 312, 313, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 325, 327, 328, 329, 330,
    331, 332, 333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346, 347, 348, 349,
    350, 351, 352, 353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368,
    369, 370, 371, 372, 373, 374, 375, 376, 377, 378, 379, 380, 381, 382, 383, 384, 385, 386, 387,
    388, 389, 390, 391, 392, 393, 394, 395, 396, 397, 398, 399, 400, 401, 402, 403, 404, 405, 406,
    407, 408, 409, 410, 411, 413, 416, 417, 418, 419, 420, 421,
    // The NC writer's reasons for not writing a program.
    422, 423, 424, 425, 426, 427, 428, 429,
    // The file commands' failure messages.
    440, 441, 442,
    // The CAM run's result and the CAM dialog's refusal of a value.
    460, 461, 462,
    // The value dialog's refusal of a number out of range.
    463,
    // The question before a changed drawing closes (Close, Quit, closing the window).
    466, 467,
    // The layer panel's refusals of a new layer name.
    470, 471,
    // The text dialog's refusals of a text, a height and a text file.
    472, 473, 474, 475, 476,
    // The generator chooser's refusals of a name and its reasons for a failed copy or delete.
    478, 479, 480, 481, 482, 483,
    // The generator editor's refusals of a parameter field.
    484, 485,
    // The readers' reasons and remarks, and the open dialog's filters.
    443, 444, 445, 446, 447, 448, 449, 450, 451, 452, 453, 454, 455, 456, 457,
    // The NC reader's remarks on a program in inches and on arcs it flattened.
    459, 640,
    // The CAM run's remark on hidden layers it left out.
    535,
    // The transforming edit commands' refusal of too many copies.
    477,
    // The generator editor's refusals of option values, and the CAM run's of an extension.
    500, 501, 502, 503,
    // The order page's refusals of a new order's name and of items the file cannot keep.
    490, 491, 492, 493, 494,
    // What the DXF reader passed over: its remark on references cut short, the list's lead
    // word, the names of meshes and refused references; the question before writing over it.
    458, 504, 505, 506, 507, 508, 509, 510, 511,
    // Why the DXF reader passed over an entity of a value out of range, and its remark on
    // strings in a code page it cannot read.
    580, 581, 582,
    // Why a file was not read again, and why a read is not whole; the readers' remark on
    // elements that went to "default" past the drawing's layers.
    583, 584, 585, 586, 587, 588, 589,
    // The generator editor's refusal to write over a file that gave no generator section.
    497,
    // The value dialog's refusal of a typed whole number.
    495,
    // The transforming edit commands' word that nothing is tagged.
    496,
    // Why round and bevel changed nothing: a distance or radius too small, no fillet or
    // bevel that fits.
    486, 487, 488, 489,
    // The NC writer's reason when an order uses a layer's parameter without a layer, and its
    // note of the elements the generator has no order for.
    520, 521,
    // The edits' word that results beyond the drawing's range were left out.
    600,
    // Why the DXF reader passed over a text of a tilted plane, and its remark on a spline
    // drawn on even knots in place of its own.
    820, 821,
    // What the NC reader does not follow and names when a program is opened.
    840, 841, 842, 843, 844, 845,
    // The word that undo or redo gave a returning layer a free name.
    720,
    // The question before a save over a file that changed on disk, the box of what a file
    // cannot keep, the word that a file open already is shown, and why a drawing command
    // refused a click.
    700, 701, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712, 713, 714, 715, 716,
    // The scale's word that elements shrunk to a point were left out; round's and bevel's
    // word that the picked elements have no corner.
    760, 761,
    // The hint that a hidden layer took what was drawn and was shown again.
    730,
    // Why an edit changed nothing: every element would stay, the tagged ones lie on the
    // layer already, the picked ones end at the corner already.
    930, 931, 932,
    // The question before a save over a file another open drawing holds, and the offer to read
    // a changed open file again.
    870, 871, 872,
    // What a save names that a file holds nothing of, and the kinds it names.
    880, 881, 882, 883, 884, 885, 886,
    // What the CAM run names that it left out because its radius is too small as written.
    850,
    // What the NC reader names: splines, arc turns beyond the limit, turned systems.
    900, 901, 902,
    // What the NC reader names of the blocks the machine refuses or never reads: arcs
    // without a centre or ending off their circle, cycles without a depth, the rest after a
    // definition that never ends.
    621, 622, 623, 624, 625,
    // What the DXF reader names: values that are no number, ellipses of axis ratio above 1,
    // near-flat bulges, texts it cannot draw as placed, heights a tilted reference cannot
    // follow, references that place more than a drawing takes.
    910, 911, 912, 913, 914, 915, 916, 917, 918,
    // What the DXF reader names: ellipses of axis ratio 0 or below, entities lacking a
    // coordinate or place they cannot do without.
    601, 602,
    // Why the plotter reader names a quoted string never closed and a label never ended.
    641, 642,
};

// Longest text the loader keeps.
constexpr int maxTextLength = 256;

// Texts that are questions of two lines.
const QSet<int> multiLineTexts = { 166, 174, 200, 203, 490, 491, 492 };

// Groups of texts that the toolkit shows with a keyboard mnemonic ('&'): the menu bar, each
// popup and the tabs of the generator editor. Within a group the mnemonics must differ.
// 223, 416, 330 and 331 are also tool tips and carry none.
struct MnemonicGroup
{
    const char *name;
    std::vector<int> texts;
};

const MnemonicGroup mnemonicGroups[] = {
    { "menu bar", { 241, 332, 248, 256, 259, 263, 265, 266 } },
    { "File", { 242, 243, 244, 418, 223, 245, 246, 416, 247 } },
    { "Edit", { 330, 331 } },
    { "Zoom", { 249, 250, 251, 252, 253, 254, 255 } },
    { "CAM", { 257 } },
    { "Mode", { 260, 261, 262 } },
    { "Options", { 264 } },
    { "Help", { 267 } },
    { "generator editor tabs", { 162, 163, 164 } },
};

// Texts that may carry no mnemonic although they stand in a menu: they are tool tips too.
const QSet<int> menuTextsWithoutMnemonic = { 223, 416, 330, 331 };

// Positions of the mnemonic markers in text ("&&" is a literal '&' and no marker).
QList<int> mnemonicPositions(const QString &text)
{
    QList<int> positions;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        positions.append(i);
    }
    return positions;
}

QSet<int> allMnemonicTexts()
{
    QSet<int> texts;
    for (const MnemonicGroup &group : mnemonicGroups)
        for (int n : group.texts)
            texts.insert(n);
    return texts;
}

// Loads the shipped language file into the settings singleton and leaves a fresh singleton
// behind, so that other tests see no texts.
class LanguageFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ini = VIni::instance();
        savedFolder = ini->programFolder;
        ini->reset();
        ini->language = 'e';
        ini->setProgramFolder(QFileInfo(sourceDataPath("language.vlg")).absolutePath());
        ASSERT_TRUE(ini->loadLanguage()) << qPrintable(ini->languageFilePath());
    }

    void TearDown() override
    {
        ini->reset();
        ini->programFolder = savedFolder;
    }

    QString text(int n) const { return ini->getText(n); }

    VIni *ini = nullptr;
    QString savedFolder;
};

TEST_F(LanguageFile, EveryUsedNumberHasAText)
{
    for (int n : usedTexts)
        EXPECT_FALSE(text(n).isEmpty()) << "text " << n << " is missing";
}

// The file as written: valid UTF-8, one line per used number, nothing the loader would
// silently change or drop (a later line replaces an earlier one, white space collapses, a
// text is cut at 256 characters, a line of another number is never asked for).
TEST_F(LanguageFile, FileHoldsEachUsedNumberOnceAsWritten)
{
    QFile file(sourceDataPath("language.vlg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString content = decoder(bytes);
    ASSERT_FALSE(decoder.hasError()) << "the file is not valid UTF-8";

    QSet<int> used;
    for (int n : usedTexts)
        used.insert(n);
    const QRegularExpression textLine(QStringLiteral("^e(\\d{3}) (.*)$"));
    QSet<int> seen;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int lineNumber = i + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = textLine.match(line);
        ASSERT_TRUE(match.hasMatch()) << "line " << lineNumber << ": " << qPrintable(line);
        const int n = match.captured(1).toInt();
        const QString written = match.captured(2);
        EXPECT_TRUE(used.contains(n))
            << "line " << lineNumber << ": text " << n << " is not used by the program";
        EXPECT_FALSE(seen.contains(n)) << "line " << lineNumber << ": text " << n << " twice";
        seen.insert(n);
        EXPECT_TRUE(written == written.simplified())
            << "line " << lineNumber << ": blanks the loader would change";
        EXPECT_FALSE(written.isEmpty()) << "line " << lineNumber;
        EXPECT_LE(written.size(), maxTextLength) << "line " << lineNumber << " is too long";
    }
    for (int n : usedTexts)
        EXPECT_TRUE(seen.contains(n)) << "text " << n << " has no line";
}

// No text is a format: callers pass texts as arguments into their own formats, so a '%'
// would be shown as it stands. Line feeds belong to the two-line questions only, and '&'
// to the menus and tabs, where it marks the mnemonic.
TEST_F(LanguageFile, TextsAreCleanForEveryCaller)
{
    const QSet<int> mnemonicTexts = allMnemonicTexts();
    for (int n : usedTexts) {
        const QString t = text(n);
        EXPECT_TRUE(t == t.trimmed()) << "text " << n << " starts or ends with white space";
        EXPECT_FALSE(t.contains(QLatin1String("  "))) << "text " << n;
        EXPECT_FALSE(t.contains(QLatin1Char('%'))) << "text " << n << " holds a placeholder";
        EXPECT_FALSE(t.contains(QLatin1Char('~'))) << "text " << n;
        EXPECT_FALSE(t.contains(QLatin1Char('\t'))) << "text " << n;
        EXPECT_EQ(t.contains(QLatin1Char('\n')), multiLineTexts.contains(n))
            << "text " << n << ": line feeds only in the two-line questions";
        if (!mnemonicTexts.contains(n)) {
            EXPECT_FALSE(t.contains(QLatin1Char('&'))) << "text " << n << " shows an '&'";
        }
    }
    for (int n : multiLineTexts)
        EXPECT_EQ(text(n).count(QLatin1Char('\n')), 1) << "text " << n;
}

TEST_F(LanguageFile, LiteralsThatCallersCompare)
{
    // The CAM dialog recognises the all-layers entry of the layer combo by this text.
    EXPECT_EQ(text(93).toStdString(), "[All Layers]");
    // The parameter tab is selected by this title.
    EXPECT_EQ(text(163).toStdString(), "&Parameter");
}

// fileRecent() takes any File-menu item with a '.' for the name of a recent file.
TEST_F(LanguageFile, FileMenuEntriesHoldNoPoint)
{
    for (int n : { 242, 243, 244, 418, 223, 245, 246, 416, 247 })
        EXPECT_FALSE(text(n).contains(QLatin1Char('.')))
            << "text " << n << ": " << qPrintable(text(n));
}

TEST_F(LanguageFile, MnemonicsAreSingleAndDistinctPerMenu)
{
    for (const MnemonicGroup &group : mnemonicGroups) {
        QSet<QChar> letters;
        for (int n : group.texts) {
            const QString t = text(n);
            const QList<int> positions = mnemonicPositions(t);
            const int expected = menuTextsWithoutMnemonic.contains(n) ? 0 : 1;
            ASSERT_EQ(positions.size(), expected)
                << group.name << ", text " << n << ": " << qPrintable(t);
            if (positions.isEmpty())
                continue;
            const int at = positions.first();
            ASSERT_LT(at + 1, t.size()) << group.name << ", text " << n;
            const QChar letter = t.at(at + 1).toLower();
            EXPECT_TRUE(letter.isLetterOrNumber()) << group.name << ", text " << n;
            EXPECT_FALSE(letters.contains(letter))
                << group.name << ", text " << n << ": mnemonic '" << qPrintable(QString(letter))
                << "' taken twice";
            letters.insert(letter);
        }
    }
}

// Combo items and tab titles that are mapped back to file values or compared by their text.
TEST_F(LanguageFile, ItemSetsAreDistinct)
{
    struct ItemSet
    {
        const char *name;
        std::vector<int> texts;
    };
    const ItemSet sets[] = {
        { "generator sorting items", { 94, 95, 96, 97 } },
        { "generator direction items", { 98, 99, 100, 101 } },
        { "on/off items", { 108, 109 } },
        { "generator editor tabs", { 162, 163, 164 } },
        { "CAM dialog sorting buttons", { 61, 63, 65, 67 } },
        { "CAM dialog direction buttons", { 70, 72, 74, 76 } },
        { "bevel distances", { 408, 409 } },
        { "rotate-twice angles", { 389, 390 } },
    };
    for (const ItemSet &set : sets) {
        QSet<QString> seen;
        for (int n : set.texts) {
            const QString t = text(n);
            EXPECT_FALSE(seen.contains(t))
                << set.name << ": text " << n << " repeats \"" << qPrintable(t) << '"';
            seen.insert(t);
        }
    }
}

// Text 102 is offered as the maximum arc angle and length and written into the generator
// file as it stands, so it must be a plain number that means "no limit".
TEST_F(LanguageFile, NoLimitItemIsAPlainZero)
{
    const QByteArray value = text(102).toLatin1();
    double number = -1;
    const auto [end, error] = std::from_chars(value.constData(), value.constData() + value.size(),
                                              number, std::chars_format::fixed);
    EXPECT_EQ(error, std::errc());
    EXPECT_EQ(end, value.constData() + value.size()) << qPrintable(text(102));
    EXPECT_EQ(number, 0.0);
}

// Callers glue texts into messages with their own formats; the pieces must not bring the
// punctuation the format adds, and the glued result must read as one sentence.
TEST_F(LanguageFile, PiecesOfComposedMessagesFitTheirFormats)
{
    // "%s %d" with the document counter: the name prefix is one word.
    EXPECT_FALSE(text(2).contains(QLatin1Char(' '))) << qPrintable(text(2));
    // "%s '%s':" and "%s '%c'?" and 175 + " " + name + " ?".
    for (int n : { 91, 204 })
        EXPECT_FALSE(text(n).endsWith(QLatin1Char(':'))) << "text " << n;
    for (int n : { 167, 175 })
        EXPECT_FALSE(text(n).endsWith(QLatin1Char('?'))) << "text " << n;

    // "%s %d %s%s%s": count and name between the pieces, no blank before or after the name.
    const QString many = QStringLiteral("%1 %2 %3%4%5")
                             .arg(text(201))
                             .arg(5)
                             .arg(text(202), QStringLiteral("walls"), text(203));
    EXPECT_TRUE(many.contains(QLatin1String(" 5 "))) << qPrintable(many);
    EXPECT_TRUE(many.contains(QRegularExpression(QStringLiteral("\\W'walls'\\W"))))
        << qPrintable(many);
    EXPECT_TRUE(many.endsWith(QLatin1Char('?'))) << qPrintable(many);

    // "%s %s %s": the layer name stands between two words.
    const QString one = text(199) + QStringLiteral(" walls ") + text(200);
    EXPECT_TRUE(one.endsWith(QLatin1Char('?'))) << qPrintable(one);

    // "%s\n'%s'\n%s\n%s\n": the overwrite question ends with its question line.
    EXPECT_TRUE(text(177).endsWith(QLatin1Char('?'))) << qPrintable(text(177));
    // "%s\n'%s'\n%s": the closing question names the drawing and ends with its question.
    EXPECT_FALSE(text(466).endsWith(QLatin1Char('?'))) << qPrintable(text(466));
    // Questions answered with yes or no end with a question mark.
    for (int n : { 166, 174, 467 })
        EXPECT_TRUE(text(n).endsWith(QLatin1Char('?'))) << "text " << n;
}

} // namespace
