#ifndef VDXFSTRING_H
#define VDXFSTRING_H

#include <QByteArray>
#include <QString>

#include <string_view>

// The strings of a DXF file between its bytes and QString. Files from AC1021 on hold UTF-8;
// older ones hold the Windows code page that their header names ($DWGCODEPAGE). In either,
// \U+XXXX (four hexadecimal digits) stands for any letter. The value of a TEXT also knows
// the control codes %%c (diameter), %%d (degree), %%p (plus/minus) and %%% (a percent sign);
// %%u, %%o and %%k switch underline, overline and strike-through, which texts here do not
// have: they are passed over. A caret and a blank (^ ) is a caret; a caret and a letter from
// @ to _ is a control character (^I a tab), read as a blank.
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
    };

    // The code page a file names, as in "ANSI_1251" (any case); 1252 for a missing or
    // unknown name, the code page of the files that name none.
    static CodePage codePageNamed(std::string_view name);
    // The name the writer puts into the header.
    static std::string_view codePageName(CodePage page);
    // Whether a file of this $ACADVER holds UTF-8: AC1021 and later.
    static bool holdsUtf8(std::string_view version);

    // A name or other string of the file: the code page's letters and the \U+XXXX escapes.
    // A UTF-8 value that is not valid UTF-8 is read in code page 1252.
    static QString decode(std::string_view bytes, CodePage page);
    // The value of a TEXT: decode with the control codes.
    static QString decodeText(std::string_view bytes, CodePage page);

    // The bytes of a string in a code page: every letter the code page lacks becomes a
    // \U+XXXX escape (a surrogate pair two of them), and a backslash that would read as the
    // start of an escape is one itself, so that decode gives the string back.
    static QByteArray encode(const QString &text, CodePage page);
    // The same for the value of a TEXT: percent signs that would read as a control code
    // are written as %%% each, a caret as ^ (caret, blank).
    static QByteArray encodeText(const QString &text, CodePage page);

    // The letters of the bytes 0x80 to 0xFF in a code page; null for UTF-8.
    static const char16_t *upperHalf(CodePage page);
};

#endif // VDXFSTRING_H
