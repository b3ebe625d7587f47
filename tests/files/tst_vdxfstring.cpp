// The strings of DXF files: code pages, UTF-8, \U+XXXX escapes and the control codes of texts.
#include "files/vdxfstring.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfiledxf.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace {

using CodePage = VDxfString::CodePage;
using namespace std::literals;

// The code page test asserts that this interpreter is executable, so it fails rather than passing
// with nothing compared.
const QString Python = QStringLiteral("/usr/bin/python3");

// Each row pairs a header name with its enum value and Python's codec. The same rows serve both
// the table comparison and the name lookups in both directions.
const struct
{
    const char *name; // as the header names it
    CodePage page;
    const char *codec; // Python's codec of the code page
} CodePages[] = {
    { "ANSI_1250", CodePage::Ansi1250, "cp1250" }, { "ANSI_1251", CodePage::Ansi1251, "cp1251" },
    { "ANSI_1252", CodePage::Ansi1252, "cp1252" }, { "ANSI_1253", CodePage::Ansi1253, "cp1253" },
    { "ANSI_1254", CodePage::Ansi1254, "cp1254" }, { "ANSI_1255", CodePage::Ansi1255, "cp1255" },
    { "ANSI_1256", CodePage::Ansi1256, "cp1256" }, { "ANSI_1257", CodePage::Ansi1257, "cp1257" },
    { "ANSI_1258", CodePage::Ansi1258, "cp1258" },
};

// The tables hold what the code page definitions say: every byte from 0x80 up is compared
// with the codecs of Python, which carry the definitions independently of this program.
TEST(VDxfStringTest, CodePageTablesFollowTheDefinitions)
{
    ASSERT_TRUE(QFileInfo(Python).isExecutable()) << "no " << qPrintable(Python);
    for (const auto &c : CodePages) {
        SCOPED_TRACE(c.name);
        QProcess python;
        // The script prints one line for each byte from 128 to 255: the code point the codec gives
        // it, or the byte's own value where the codec leaves it undefined. A table place the page
        // leaves empty must therefore hold its own byte value.
        python.start(Python, { QStringLiteral("-c"),
                               QStringLiteral("import sys\n"
                                              "for b in range(128, 256):\n"
                                              "    try: print(ord(bytes([b]).decode(sys.argv[1])))\n"
                                              "    except UnicodeDecodeError: print(b)\n"),
                               QString::fromLatin1(c.codec) });
        ASSERT_TRUE(python.waitForFinished(30000));
        // trimmed drops the final line end, so the split yields exactly 128 entries; the size
        // assertion guards the lines[b] reads below.
        const QList<QByteArray> lines = python.readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(lines.size(), 128);
        // The table covers only the upper half: entry b belongs to byte 0x80 + b.
        const char16_t *table = VDxfString::upperHalf(c.page);
        ASSERT_NE(table, nullptr);
        for (int b = 0; b < 128; ++b)
            EXPECT_EQ(int(table[b]), lines[b].toInt()) << "byte " << 0x80 + b;
    }
    // UTF-8 has no single-byte table.
    EXPECT_EQ(VDxfString::upperHalf(CodePage::Utf8), nullptr);
}

TEST(VDxfStringTest, HeaderNamesTheEncoding)
{
    for (const auto &c : CodePages) {
        // The lookup must hold both ways, from name to page and from page back to the header's
        // spelling.
        EXPECT_EQ(VDxfString::codePageNamed(c.name), c.page) << c.name;
        EXPECT_EQ(VDxfString::codePageName(c.page), std::string_view(c.name));
    }
    // Names are matched without regard to case. An empty or unknown name falls back to Ansi1252.
    const struct
    {
        const char *name;
        std::string_view value;
        CodePage page;
    } names[] = {
        { "lower case", "ansi_1251"sv, CodePage::Ansi1251 },
        { "none", ""sv, CodePage::Ansi1252 },
        { "a DOS code page", "DOS850"sv, CodePage::Dos850 },
        { "Japanese", "ANSI_932"sv, CodePage::Ansi932 },
        { "Thai", "ansi_874"sv, CodePage::Ansi874 },
        { "an ISO page", "ISO8859-5"sv, CodePage::Iso8859_5 },
        { "unknown", "ANSI_9999"sv, CodePage::Ansi1252 },
    };
    for (const auto &n : names)
        EXPECT_EQ(VDxfString::codePageNamed(n.value), n.page) << n.name;
    // Every name a DXF header gives a code page is read as it means; others are not.
    for (const std::string_view name :
         { "ANSI_874"sv, "ANSI_932"sv, "ANSI_936"sv, "ANSI_949"sv, "ANSI_950"sv, "ANSI_1361"sv,
           "ANSI_1252"sv, "DOS437"sv, "DOS866"sv, "DOS932"sv, "MACINTOSH"sv, "BIG5"sv,
           "KSC5601"sv, "JOHAB"sv, "GB2312"sv, "ISO8859-1"sv, "ISO8859-10"sv, ""sv })
        EXPECT_TRUE(VDxfString::decodes(name)) << name;
    // decodes is separate from codePageNamed: "ANSI_9999" still maps to Ansi1252 as a fallback,
    // yet decodes reports that the page cannot be read.
    for (const std::string_view name : { "ANSI_9999"sv, "DOS720"sv, "UTF-16"sv })
        EXPECT_FALSE(VDxfString::decodes(name)) << name;
    // holdsUtf8 decides from the $ACADVER text, ignoring case. AC1018 and earlier are false and
    // AC1021 and later true. Empty text, too-short text and text with a non-digit in the number
    // are all false.
    const struct
    {
        std::string_view version;
        bool utf8;
    } versions[] = { { "AC1009"sv, false }, { "AC1015"sv, false }, { "AC1018"sv, false },
                     { "AC1021"sv, true },  { "AC1032"sv, true },  { "ac1027"sv, true },
                     { ""sv, false },       { "AC10"sv, false },   { "AC10x1"sv, false } };
    for (const auto &v : versions)
        EXPECT_EQ(VDxfString::holdsUtf8(v.version), v.utf8) << v.version;
}

TEST(VDxfStringTest, DecodesBytesEscapesAndControlCodes)
{
    // Each case runs through both decoders. decode, for names, turns bytes and \U+ escapes into
    // characters. decodeText, for texts, also reads the %% control codes; only the control-code
    // rows expect different results from the two.
    const struct
    {
        const char *name;
        std::string_view bytes;
        CodePage page;
        QString name_; // decode
        // Escapes need an upper-case U, a plus and exactly four hex digits, which may be of either
        // case. The two halves of a surrogate pair combine into one character, and an escaped line
        // break becomes a blank. The character an escape yields is never read again as the start
        // of a new escape.
        QString text; // decodeText
    } cases[] = {
        { "UTF-8", "\xC3\x98" "20 \xC2\xB1" "0.1 45\xC2\xB0"sv, CodePage::Utf8,
          QStringLiteral("Ø20 ±0.1 45°"), QStringLiteral("Ø20 ±0.1 45°") },
        { "no UTF-8 in a UTF-8 file: code page 1252", "\xD8" "20 \x80"sv, CodePage::Utf8,
          QStringLiteral("Ø20 €"), QStringLiteral("Ø20 €") },
        { "1252", "\xD8" "20 \xB1" "0.1 45\xB0 \x80"sv, CodePage::Ansi1252,
          QStringLiteral("Ø20 ±0.1 45° €"), QStringLiteral("Ø20 ±0.1 45° €") },
        { "1250", "\xA3\xF3" "d\x9F"sv, CodePage::Ansi1250, QStringLiteral("Łódź"),
          QStringLiteral("Łódź") },
        { "1251", "\xD1\xEB\xEE\xE9"sv, CodePage::Ansi1251, QStringLiteral("Слой"),
          QStringLiteral("Слой") },
        { "escapes in either case", "\\U+0421\\U+043b x"sv, CodePage::Ansi1252,
          QStringLiteral("Сл x"), QStringLiteral("Сл x") },
        { "escapes in UTF-8", "\\U+03A9 \xCE\xA9"sv, CodePage::Utf8, QStringLiteral("Ω Ω"),
          QStringLiteral("Ω Ω") },
        { "a surrogate pair", "\\U+D835\\U+DCB3"sv, CodePage::Ansi1252,
          QStringLiteral("\U0001D4B3"), QStringLiteral("\U0001D4B3") },
        { "what an escape gives is not read again", "\\U+005CU+0041"sv, CodePage::Ansi1252,
          QStringLiteral("\\U+0041"), QStringLiteral("\\U+0041") },
        { "no escapes", "\\U+04 \\u+0041 \\U0041 \\U+00G1 \\"sv, CodePage::Ansi1252,
          QStringLiteral("\\U+04 \\u+0041 \\U0041 \\U+00G1 \\"),
          QStringLiteral("\\U+04 \\u+0041 \\U0041 \\U+00G1 \\") },
        { "an escaped line break is a blank", "a\\U+000Ab"sv, CodePage::Ansi1252,
          QStringLiteral("a b"), QStringLiteral("a b") },
        { "control codes", "%%c20 %%p0.1 45%%d"sv, CodePage::Ansi1252,
          QStringLiteral("%%c20 %%p0.1 45%%d"), QStringLiteral("Ø20 ±0.1 45°") },
        { "control codes in upper case", "%%C %%D %%P"sv, CodePage::Ansi1252,
          QStringLiteral("%%C %%D %%P"), QStringLiteral("Ø ° ±") },
        { "a percent sign", "100%%% and 5%"sv, CodePage::Ansi1252,
          QStringLiteral("100%%% and 5%"), QStringLiteral("100% and 5%") },
        { "underline, overline and strike-through pass", "%%uon%%U %%ox%%k"sv,
          CodePage::Ansi1252, QStringLiteral("%%uon%%U %%ox%%k"), QStringLiteral("on x") },
        { "other codes stay", "%%x %%1 %%"sv, CodePage::Ansi1252, QStringLiteral("%%x %%1 %%"),
          QStringLiteral("%%x %%1 %%") },
        { "what a control code gives is not read again", "%%%%%c"sv, CodePage::Ansi1252,
          QStringLiteral("%%%%%c"), QStringLiteral("%Ø") },
    };
    for (const auto &c : cases) {
        // The "no UTF-8 in a UTF-8 file" row shows that bytes which are not valid UTF-8 fall back
        // to code page 1252 even when the page is Utf8.
        EXPECT_EQ(VDxfString::decode(c.bytes, c.page), c.name_) << c.name;
        EXPECT_EQ(VDxfString::decodeText(c.bytes, c.page), c.text) << c.name;
    }
}

// Encoding must round-trip. A character the page lacks becomes a \U+XXXX escape, one beyond 16
// bits becomes a surrogate pair of escapes, and a backslash that would read as an escape is
// written as \U+005C. In a text, each percent sign of a run of two or more becomes "%%%" while a
// lone one stays. So "%%c" is written as "%%%%%%c", which decodes as "%%%", "%%%", "c" back to
// "%%c".
TEST(VDxfStringTest, EncodingReadsBackTheSame)
{
    const struct
    {
        const char *name;
        QString text;
        CodePage page;
        QByteArray bytes; // as a text
    } cases[] = {
        { "Latin-1 in 1252", QStringLiteral("Größe Ø20 ±0.1 45°"), CodePage::Ansi1252,
          "Gr\xF6\xDF" "e \xD8" "20 \xB1" "0.1 45\xB0" },
        { "the euro sign of 1252", QStringLiteral("5€ Ω"), CodePage::Ansi1252,
          "5\x80 \\U+03A9" },
        { "Latin-2 in 1252", QStringLiteral("Łódź"), CodePage::Ansi1252,
          "\\U+0141\xF3" "d\\U+017A" },
        { "Latin-2 in 1250", QStringLiteral("Łódź"), CodePage::Ansi1250, "\xA3\xF3" "d\x9F" },
        { "Cyrillic in 1251", QStringLiteral("Слой"), CodePage::Ansi1251, "\xD1\xEB\xEE\xE9" },
        { "Cyrillic in 1252", QStringLiteral("Слой"), CodePage::Ansi1252,
          "\\U+0421\\U+043B\\U+043E\\U+0439" },
        { "a place the code page leaves undefined", QString(QChar(0x81)), CodePage::Ansi1252,
          "\\U+0081" },
        { "beyond 16 bits", QStringLiteral("\U0001D4B3"), CodePage::Ansi1252,
          "\\U+D835\\U+DCB3" },
        { "UTF-8", QStringLiteral("Ω\U0001D4B3"), CodePage::Utf8, "\xCE\xA9\xF0\x9D\x92\xB3" },
        { "a backslash that would read as an escape", QStringLiteral("a\\U+0041 b\\c"),
          CodePage::Ansi1252, "a\\U+005CU+0041 b\\c" },
        { "percent signs that would read as a control code", QStringLiteral("%%c 5% %%%"),
          CodePage::Ansi1252, "%%%%%%c 5% %%%%%%%%%" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The bytes are compared exactly, then decoded again with the same page.
        const QByteArray text = VDxfString::encodeText(c.text, c.page);
        EXPECT_EQ(text.toStdString(), c.bytes.toStdString());
        EXPECT_EQ(VDxfString::decodeText(std::string_view(text.constData(), size_t(text.size())),
                                         c.page),
                  c.text);
        // Names have no control codes, so only the round trip through encode and decode is
        // required of them.
        const QByteArray name = VDxfString::encode(c.text, c.page);
        EXPECT_EQ(VDxfString::decode(std::string_view(name.constData(), size_t(name.size())),
                                     c.page),
                  c.text);
    }
}

// A caret and the letter after it is a control character in a DXF text, a caret and a
// blank the caret itself (as ezdxf's plain_text reads them). Names know no carets.
TEST(VDxfStringTest, CaretsReadAndWriteAsDxfDefinesThem)
{
    // In texts, "^ " reads as a caret. A caret before a control letter (the rows use @, I, J and
    // _) becomes a blank. A caret before anything else, or at the end, stays.
    const struct
    {
        const char *name;
        std::string_view bytes;
        QString text;
    } read[] = {
        { "caret and blank", "a^ 2"sv, QStringLiteral("a^2") },
        { "control characters are blanks", "a^Ib^Jc^@d^_"sv, QStringLiteral("a b c d ") },
        { "a caret before anything else stays", "x^2 ^a ^~ ^"sv, QStringLiteral("x^2 ^a ^~ ^") },
        { "what a caret gives is not read again", "^ ^ "sv, QStringLiteral("^^") },
    };
    for (const auto &c : read) {
        EXPECT_EQ(VDxfString::decodeText(c.bytes, CodePage::Ansi1252), c.text) << c.name;
        // decode leaves carets alone, so its result must equal the bytes read as Latin-1.
        EXPECT_EQ(VDxfString::decode(c.bytes, CodePage::Ansi1252),
                  QString::fromLatin1(c.bytes.data(), qsizetype(c.bytes.size())))
            << c.name;
    }

    // encodeText writes every caret as "^ ", so the character after it can never read as a control
    // letter. "^^I" becomes "^ ^ I", and the result is the same for Ansi1252 and Utf8.
    const struct
    {
        const char *name;
        QString text;
        QByteArray bytes;
    } write[] = {
        { "a caret", QStringLiteral("a^2"), "a^ 2" },
        { "a caret and a blank", QStringLiteral("a^ b^"), "a^  b^ " },
        { "carets and a letter", QStringLiteral("^^I"), "^ ^ I" },
    };
    for (const auto &c : write) {
        SCOPED_TRACE(c.name);
        for (const CodePage page : { CodePage::Ansi1252, CodePage::Utf8 }) {
            const QByteArray text = VDxfString::encodeText(c.text, page);
            EXPECT_EQ(text.toStdString(), c.bytes.toStdString());
            EXPECT_EQ(VDxfString::decodeText(
                          std::string_view(text.constData(), size_t(text.size())), page),
                      c.text);
        }
        // Names keep their carets as they are.
        EXPECT_EQ(VDxfString::encode(c.text, CodePage::Ansi1252), c.text.toLatin1());
    }
}

// Files that ezdxf wrote (tests/data/dxftext/makefixtures.py) in each way a DXF holds its
// strings: texts and layer names read whole.
TEST(VDxfStringTest, FilesOfOtherProgramsReadWhole)
{
    // The program folder is set before any file is loaded; the fixtures themselves come from
    // testDataPath.
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    const struct
    {
        const char *file;
        QString layer;
        QStringList texts;
    } cases[] = {
        { "utf8-r2018", QStringLiteral("Слой"),
          { QStringLiteral("Ø20 ±0.1 45°"), QStringLiteral("Ø20 ±0.1 45°"),
            QStringLiteral("100% done"), QStringLiteral("Łódź") } },
        { "cp1251-r12", QStringLiteral("Деталь"), { QStringLiteral("Размер 5") } },
        { "cp1250-r12", QStringLiteral("Część"), { QStringLiteral("Łódź żółć") } },
        { "escapes-r12", QStringLiteral("Ωmega"), { QStringLiteral("5€ Ω"), QStringLiteral("Слой") } },
        // Double-byte code pages; in 932 the second byte of 表 is a backslash.
        { "cp932-r12", QStringLiteral("図面"),
          { QStringLiteral("日本語テキスト"), QStringLiteral("寸法\\表") } },
        { "cp936-r12", QStringLiteral("图层"), { QStringLiteral("简体中文文本") } },
        { "cp949-r12", QStringLiteral("도면층"), { QStringLiteral("한국어 텍스트") } },
        { "cp950-r12", QStringLiteral("圖層"), { QStringLiteral("繁體中文文字") } },
        { "cp874-r12", QStringLiteral("ชั้น"), { QStringLiteral("ข้อความภาษาไทย") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        VGraphic g;
        VFileDxf file(testDataPath(QStringLiteral("dxftext/%1.dxf").arg(QLatin1String(c.file))), &g);
        ASSERT_TRUE(file.load());
        // An empty passedOver means nothing in the fixture was skipped, including the code page
        // itself.
        EXPECT_EQ(file.passedOver(), QString());
        QStringList texts;
        // Texts are gathered in element order and compared as a list, so both their order and
        // their count matter. Every text must also lie on the case's one layer.
        for (const VElement *e : g.elements) {
            if (e->type != VElement::TEXT)
                continue;
            texts << e->text;
            EXPECT_EQ(g.getLayerName(e->layer), c.layer);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

// A code page the program cannot read is named when the file opens, once; its strings come
// in as code page 1252 reads them. A file of it that holds nothing beyond ASCII loses nothing
// and says nothing.
TEST(VDxfStringTest, ACodePageThatCannotBeReadIsNamed)
{
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    // The expected note is built from language texts, so loading the language must succeed before
    // the cases are built.
    ASSERT_TRUE(VIni::instance()->loadLanguage());
    // Builds an AC1009 file that names its code page in $DWGCODEPAGE and holds two TEXT entities
    // on the same layer. Two strings let the test check that the page is named once, not once per
    // string.
    const auto file = [](const char *page, const QByteArray &layer, const QByteArray &text) {
        return QByteArray("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n"
                          "  9\n$DWGCODEPAGE\n  3\n")
            + page + "\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n" + layer
            + "\n 10\n0\n 20\n0\n 40\n5\n  1\n" + text + "\n  0\nTEXT\n  8\n" + layer
            + "\n 10\n0\n 20\n10\n 40\n5\n  1\n" + text + "\n  0\nENDSEC\n  0\nEOF\n";
    };
    // The expected passedOver: the page name "DOS720" framed by two language texts.
    const QString named = VIni::instance()->getText(581) + QStringLiteral(" DOS720 (")
        + VIni::instance()->getText(582) + QLatin1Char(')');
    const struct
    {
        const char *name;
        QByteArray text;
        QString passedOver;
        // For an unread page, firstText gives the characters that code page 1252 makes of the same
        // bytes.
        QString firstText;
    } cases[] = {
        { "letters beyond ASCII", file("DOS720", "\xC7\xE1", "\xE3\xCA"), named,
          QStringLiteral("\u00E3\u00CA") },
        { "ASCII only", file("DOS720", "walls", "5 mm"), QString(), QStringLiteral("5 mm") },
        { "a page it reads", file("ANSI_1256", "\xC7\xE1", "\xE3\xCA"), QString(),
          QStringLiteral("\u0645\u062A") },
        // A UTF-8 file names its code page for older readers only.
        { "a UTF-8 file",
          file("DOS720", "layer", "\xC3\x98").replace("AC1009", "AC1021"), QString(),
          QStringLiteral("\u00D8") },
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one path. The inner block closes the QFile, so the bytes are written
        // out before the reader opens the file.
        const QString path = dir.filePath(QStringLiteral("page.dxf"));
        {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.text);
        }
        VGraphic g;
        VFileDxf reader(path, &g);
        ASSERT_TRUE(reader.load());
        EXPECT_EQ(reader.passedOver(), c.passedOver);
        QStringList texts;
        for (const VElement *e : g.elements) {
            if (e->type == VElement::TEXT)
                texts << e->text;
        }
        // The size check guards texts.first() and confirms that both TEXT entities were read.
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts.first(), c.firstText);
    }
}

} // namespace
