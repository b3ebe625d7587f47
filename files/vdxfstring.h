#ifndef VDXFSTRING_H
#define VDXFSTRING_H

#include <QByteArray>
#include <QString>

#include <string_view>

// The strings of a DXF file between its bytes and QString. Files from AC1021 on hold UTF-8;
// older ones hold the code page that their header names ($DWGCODEPAGE). The Windows code
// pages 1250 to 1258 are read by tables (vdxfcodepages.cpp); every other code page a DXF
// header names (Thai, the Japanese, Chinese and Korean double-byte pages, DOS, Macintosh and
// ISO 8859 pages) through the C library's converter, iconv. In any of them, \U+XXXX (four
// hexadecimal digits) stands for any letter. The value of a TEXT also knows the control codes
// %%c (diameter), %%d (degree), %%p (plus/minus) and %%% (a percent sign); %%u, %%o and %%k
// switch underline, overline and strike-through, which texts here do not have: they are
// passed over. A caret and a blank (^ ) is a caret; a caret and a
// letter from @ to _ is a control character (^I a tab), read as a blank.
class VDxfString
{
public:
    enum class CodePage {
        Utf8,
        Ansi1250,
        Ansi1251,
        Ansi1252,
        Ansi1253,
        Ansi1254,
        Ansi1255,
        Ansi1256,
        Ansi1257,
        Ansi1258,
        // Read through iconv.
        Ansi874,
        Ansi932,
        Ansi936,
        Ansi949,
        Ansi950,
        Ansi1361,
        Dos437,
        Dos850,
        Dos852,
        Dos855,
        Dos857,
        Dos860,
        Dos861,
        Dos863,
        Dos864,
        Dos865,
        Dos866,
        Dos869,
        Dos932,
        Macintosh,
        Big5,
        Ksc5601,
        Johab,
        Gb2312,
        Iso8859_1,
        Iso8859_2,
        Iso8859_3,
        Iso8859_4,
        Iso8859_5,
        Iso8859_6,
        Iso8859_7,
        Iso8859_8,
        Iso8859_9,
        Iso8859_10,
    };

    // The code page a file names, as in "ANSI_1251" (any case); 1252 for a missing or
    // unknown name, the code page of the files that name none.
    static CodePage codePageNamed(std::string_view name);
    // Whether the strings of a file that names this code page are read as it means them:
    // false for a name no code page has, and for one whose converter this system lacks
    // (both are read in code page 1252). A missing name is 1252 itself.
    static bool decodes(std::string_view name);
    // The name the writer puts into the header.
    static std::string_view codePageName(CodePage page);
    // Whether a file of this $ACADVER holds UTF-8: AC1021 and later.
    static bool holdsUtf8(std::string_view version);

    // A name or other string of the file: the code page's letters and the \U+XXXX escapes.
    // A UTF-8 value that is not valid UTF-8 is read in code page 1252; a byte sequence that
    // a converted code page does not define is U+FFFD.
    static QString decode(std::string_view bytes, CodePage page);
    // The value of a TEXT: decode with the control codes.
    static QString decodeText(std::string_view bytes, CodePage page);

    // The bytes of a string in a code page: every letter the code page lacks (in a code page
    // read through iconv, every letter beyond ASCII) becomes a \U+XXXX escape (a surrogate pair two of them), and a backslash that would read as the
    // start of an escape is one itself, so that decode gives the string back.
    static QByteArray encode(const QString &text, CodePage page);
    // The same for the value of a TEXT: percent signs that would read as a control code
    // are written as %%% each, a caret as ^ (caret, blank).
    static QByteArray encodeText(const QString &text, CodePage page);

    // The letters of the bytes 0x80 to 0xFF in a code page; null for UTF-8 and for the code
    // pages read through iconv.
    static const char16_t *upperHalf(CodePage page);
};

#endif // VDXFSTRING_H
