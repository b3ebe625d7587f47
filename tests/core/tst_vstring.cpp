/*
 * Checks the key-and-value readers, character tests, number formatting, the parameter-line parser,
 * the item scanner for brace-enclosed order texts and the line reader, all declared in
 * core/vstring.h. Most tests walk a table of named cases and stream the name into each
 * expectation, so a failure report says which row broke. ParameterLine and readAllLines wrap the
 * two calls that write through pointers or read from a device. The rows pin down edge behaviour:
 * overflow, length limits, null versus empty QString, and which results are cleared when parsing
 * stops early.
 */
#include "core/vstring.h"

#include <QBuffer>
#include <QByteArrayList>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One integer row: a label printed on failure, the whole line, and the result expected from
// getIntValue, where 0 also stands for every rejected value.
struct IntCase
{
    const char *name;
    const char *line;
    int expected;
};

// The rows require a decimal integer after the first '=' with optional sign and outer blanks that
// fits in int; anything else gives 0, not a clamped or partial number. The 19-digit row is cut to
// 1234567890123456, which still overflows int and so gives 0.
const IntCase intCases[] = {
    { "plain", "Size=12", 12 },
    { "blanks round a negative", "Size=  -7  ", -7 },
    { "plus sign", "Size=+3", 3 },
    { "letters behind", "Size=12px", 0 },
    { "eleven nines", "Size=99999999999", 0 },
    { "int max", "Size=2147483647", std::numeric_limits<int>::max() },
    { "int min", "Size=-2147483648", std::numeric_limits<int>::min() },
    { "one above int max", "Size=2147483648", 0 },
    { "hexadecimal", "Size=0x10", 0 },
    { "exponent", "Size=1e3", 0 },
    { "point", "Size=1.5", 0 },
    { "no key", "=5", 0 },
    { "no equals sign", "Size", 0 },
    { "empty value", "Size=", 0 },
    { "sign only", "Size=-", 0 },
    { "two signs", "Size=+-4", 0 },
    { "blank inside", "Size=1 2", 0 },
    { "second equals sign is value", "A=B=3", 0 },
    { "first equals sign counts", "Size=5=6", 0 },
    // Only the first 16 characters after '=' are looked at.
    { "cut after 16 characters", "Size=1234567890123456789", 0 },
    { "16 characters", "Size=0000000000000123", 123 },
};

// fromLatin1 maps each byte of the row to one QChar.
TEST(VString, GetIntValue)
{
    for (const IntCase &c : intCases)
        EXPECT_EQ(getIntValue(QString::fromLatin1(c.line)), c.expected) << c.name;
}

struct FloatCase
{
    const char *name;
    const char *line;
    float expected;
};

// A leading number is read and trailing text ignored, so "1e" reads 1 and "0x1p3" stops at 'x',
// giving 0; inf, nan, values beyond float (1e39, 1e400) and the underflow 1e-400 all give 0.
const FloatCase floatCases[] = {
    { "unit behind", "W=0.5mm", 0.5f },
    { "exponent", "W=1e-3", 0.001f },
    { "nothing behind", "W=", 0.0f },
    { "no equals sign", "W", 0.0f },
    { "negative", "W= -2.25 ", -2.25f },
    { "leading point", "W=.5", 0.5f },
    { "trailing point", "W=5.", 5.0f },
    { "exponent without digits", "W=1e", 1.0f },
    { "plus sign", "W=+4", 4.0f },
    { "inf", "W=inf", 0.0f },
    { "nan", "W=nan", 0.0f },
    { "hexadecimal stops at x", "W=0x1p3", 0.0f },
    { "beyond float", "W=1e39", 0.0f },
    { "beyond double", "W=1e400", 0.0f },
    { "underflow", "W=1e-400", 0.0f },
    { "letters only", "W=abc", 0.0f },
};

TEST(VString, GetFloatValue)
{
    for (const FloatCase &c : floatCases) {
        const float value = getFloatValue(QString::fromLatin1(c.line));
        // Checked apart from the equality so that an inf or nan result is reported as such; every
        // expected value in the table is finite.
        EXPECT_TRUE(std::isfinite(value)) << c.name;
        EXPECT_FLOAT_EQ(value, c.expected) << c.name;
    }
}

// getCharValue takes the first non-blank character after '=', or 0 when there is none.
TEST(VString, GetCharAndStringValue)
{
    EXPECT_EQ(getCharValue("Language=D"), 'D');
    EXPECT_EQ(getCharValue("Language=  de "), 'd');
    EXPECT_EQ(getCharValue("Language="), 0);
    EXPECT_EQ(getCharValue("Language"), 0);

    EXPECT_EQ(getStringValue("Name= iso "), QString("iso"));
    EXPECT_EQ(getStringValue("Name= a b "), QString("a b"));
    // Without '=' the result is empty but not null, while '=' followed by nothing or only blanks
    // gives a null string, so callers testing isNull see the two cases apart.
    const QString noEquals = getStringValue("Name");
    EXPECT_TRUE(noEquals.isEmpty());
    EXPECT_FALSE(noEquals.isNull());
    EXPECT_TRUE(getStringValue("Name=").isNull());
    EXPECT_TRUE(getStringValue("Name=   ").isNull());
    EXPECT_TRUE(getStringValue("=x").isEmpty());
    // At most 1024 characters are taken.
    const QString longValue(2000, QLatin1Char('x'));
    // A 2000-character value comes back capped at 1024.
    EXPECT_EQ(getStringValue("Name=" + longValue).size(), 1024);
}

TEST(VString, CharacterClasses)
{
    // '-', '.' and ':' count as number characters, but '+', exponent letters, blanks and 'x' do
    // not.
    for (char c : QByteArray("0123456789.-:"))
        EXPECT_TRUE(isNumberChar(c)) << c;
    for (char c : QByteArray("+eE xX/"))
        EXPECT_FALSE(isNumberChar(c)) << c;

    EXPECT_TRUE(isNumber("0123"));
    EXPECT_TRUE(isNumber(""));
    EXPECT_FALSE(isNumber(QString()));
    EXPECT_FALSE(isNumber("12a"));
    // isNumber wants digits only, so "-1" fails even though isNumberChar accepts '-'.
    EXPECT_FALSE(isNumber("-1"));
    EXPECT_FALSE(isNumber(" 1"));

    EXPECT_TRUE(isBlank("   "));
    // An empty non-null string passes isNumber and isBlank, a null one fails both; isBlank accepts
    // only spaces, so a tab fails.
    EXPECT_TRUE(isBlank(""));
    EXPECT_FALSE(isBlank(QString()));
    EXPECT_FALSE(isBlank(" \t "));
    EXPECT_FALSE(isBlank(" a"));
}

// The rows show at most six decimals (0.1234567 becomes 0.123457) and no trailing zeros or point
// (2.0 becomes "2"). A value rounding to zero prints "0", never "-0", and nan and infinity print
// "0".
TEST(VString, FloatToString)
{
    const struct
    {
        const char *name;
        double value;
        const char *expected;
    } cases[] = {
        { "one and a half", 1.5, "1.5" },
        { "two", 2.0, "2" },
        { "hundred", 100.0, "100" },
        { "below six decimals", 0.0000001, "0" },
        { "minus a quarter", -0.25, "-0.25" },
        { "tiny negative is no minus zero", -0.0000001, "0" },
        { "six decimals", 1.234567, "1.234567" },
        { "rounded at six decimals", 0.1234567, "0.123457" },
        { "nan", std::nan(""), "0" },
        { "infinity", std::numeric_limits<double>::infinity(), "0" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(floatToString(c.value), QString(c.expected)) << c.name;
}

// A number field shows what was typed, or a computed float rounded to the field's decimals:
// never the float noise of the last digits.
TEST(VString, FieldText)
{
    const struct
    {
        const char *name;
        float value;
        int decimals;
        const char *expected;
    } cases[] = {
        { "typed 9.3", 9.3f, MeasureDecimals, "9.3" },
        { "computed just below 9.3", std::nextafter(9.3f, 0.0f), MeasureDecimals, "9.3" },
        { "computed just above 9.3", std::nextafter(9.3f, 10.0f), MeasureDecimals, "9.3" },
        { "spacing 1.4 x 3.33", 1.4f * 3.33f, MeasureDecimals, "4.662" },
        { "25 m out as typed", 25000.125f, MeasureDecimals, "25000.125" },
        { "30 m with a float step", 30000.002f, MeasureDecimals, "30000.002" },
        { "a factor keeps six decimals", float(1.0 / 25.4), FieldDecimals, "0.03937" },
        { "a typed factor", 0.123456f, FieldDecimals, "0.123456" },
        { "whole", 22.0f, MeasureDecimals, "22" },
        { "negative", -45.5f, MeasureDecimals, "-45.5" },
        { "tiny negative is no minus zero", -0.00001f, MeasureDecimals, "0" },
        { "large", 1e12f, MeasureDecimals, "999999995904" },
        { "nan", std::numeric_limits<float>::quiet_NaN(), MeasureDecimals, "0" },
        { "infinity", std::numeric_limits<float>::infinity(), MeasureDecimals, "0" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(fieldText(c.value, c.decimals), QString(c.expected)) << c.name;
}

TEST(VString, ReplaceChar)
{
    QString text = "Tool_Radius_Left";
    // The result tells whether anything was replaced; the second call finds no '_' and leaves the
    // text as it is.
    EXPECT_TRUE(replaceChar(text, '_', ' '));
    EXPECT_EQ(text, QString("Tool Radius Left"));
    EXPECT_FALSE(replaceChar(text, '_', ' '));
    EXPECT_EQ(text, QString("Tool Radius Left"));

    // A 0 ends the text at the first occurrence.
    QString cut = "abc;def;ghi";
    EXPECT_TRUE(replaceChar(cut, ';', QChar()));
    EXPECT_EQ(cut, QString("abc"));

    QString null;
    // A null text reports no replacement and stays null.
    EXPECT_FALSE(replaceChar(null, 'a', 'b'));
    EXPECT_TRUE(null.isNull());
}

// The fields start at marker values (true, 'q', "unset") so a test can tell which places
// parseParameterLine wrote, and parse always hands it every place.
struct ParameterLine
{
    bool layer = true;
    bool isFree = true;
    QChar code = 'q';
    QString label = "unset";
    QString standard = "unset";
    QString list = "unset";

    void parse(const QString &line)
    {
        parseParameterLine(line, &layer, &isFree, &code, &label, &standard, &list);
    }
};

// A line reads kind, mode, '$' with a code character, label, standard value, and then the
// remainder as the list; "LayerParameter" sets layer and "free" sets isFree. With nothing after
// the standard value the list is empty.
TEST(VString, ParseParameterLine)
{
    ParameterLine p;
    p.parse("Parameter free $F Feed 100 10 20 50");
    EXPECT_FALSE(p.layer);
    EXPECT_TRUE(p.isFree);
    EXPECT_EQ(p.code, QChar('F'));
    EXPECT_EQ(p.label, QString("Feed"));
    EXPECT_EQ(p.standard, QString("100"));
    EXPECT_EQ(p.list, QString("10 20 50"));

    ParameterLine q;
    q.parse("LayerParameter fixed $Z Depth 2");
    EXPECT_TRUE(q.layer);
    EXPECT_FALSE(q.isFree);
    EXPECT_EQ(q.code, QChar('Z'));
    EXPECT_EQ(q.label, QString("Depth"));
    EXPECT_EQ(q.standard, QString("2"));
    EXPECT_TRUE(q.list.isEmpty());
}

TEST(VString, ParseParameterLineStopsAtTheFirstFailingField)
{
    // A tab is no separator: the kind runs on and no '$' follows the mode.
    ParameterLine tab;
    tab.parse("Parameter\tfree $F Feed 100 1 2");
    // Places after the failing field are cleared, not left at their markers: layer and isFree are
    // false, code null, label and list empty.
    EXPECT_FALSE(tab.layer);
    EXPECT_FALSE(tab.isFree);
    EXPECT_TRUE(tab.code.isNull());
    EXPECT_TRUE(tab.label.isEmpty());
    EXPECT_TRUE(tab.list.isEmpty());

    // A mode longer than 15 characters leaves the rest unread.
    ParameterLine longMode;
    // "freefreefreefreefree" has 20 characters, more than the 15 the mode field takes.
    longMode.parse("Parameter freefreefreefreefree $F Feed 100 1");
    EXPECT_FALSE(longMode.isFree);
    EXPECT_TRUE(longMode.code.isNull());

    // Several '$' are one run; the label is cut at 127 characters.
    ParameterLine dollars;
    dollars.parse("Parameter free $$$X " + QString(200, 'L') + " 1 a");
    EXPECT_EQ(dollars.code, QChar('X'));
    EXPECT_EQ(dollars.label, QString(127, 'L'));
    // The rest of the 200-character label does not spill into the list, which stays empty.
    EXPECT_TRUE(dollars.list.isEmpty());

    // The list is the rest of the line, at most 255 characters, up to a line feed.
    ParameterLine list;
    list.parse("Parameter free $A Speed 5 " + QString(300, 'v'));
    EXPECT_EQ(list.list, QString(255, 'v'));
    // The same object is parsed again; the line feed ends the list, so "next" is not part of it.
    list.parse("Parameter free $A Speed 5 1 2\nnext");
    EXPECT_EQ(list.list, QString("1 2"));

    // A line that starts with a blank reads nothing.
    ParameterLine blank;
    blank.parse(" Parameter free $A Speed 5 1");
    EXPECT_FALSE(blank.layer);
    EXPECT_TRUE(blank.code.isNull());
    EXPECT_TRUE(blank.standard.isEmpty());
}

TEST(VString, ParseParameterLineBoundsTheKind)
{
    // A kind longer than its field is cut and compares unequal; nothing after it is read.
    ParameterLine p;
    // The kind is cut to 127 characters and no longer equals "LayerParameter", so layer is false
    // and every later place is cleared.
    p.parse("LayerParameter" + QString(500, 'x') + " fixed $Z Depth 2 1");
    EXPECT_FALSE(p.layer);
    EXPECT_FALSE(p.isFree);
    EXPECT_TRUE(p.code.isNull());
    EXPECT_TRUE(p.label.isEmpty());
    EXPECT_TRUE(p.standard.isEmpty());
    EXPECT_TRUE(p.list.isEmpty());

    // 127 characters still fit.
    ParameterLine fits;
    fits.parse(QString(127, 'k') + " free $B Width 3");
    // isFree being set shows that parsing went on past a kind of exactly 127 characters.
    EXPECT_TRUE(fits.isFree);
    EXPECT_EQ(fits.code, QChar('B'));
}

TEST(VString, ParseParameterLineResultPlaces)
{
    // Null places are skipped; a null line leaves every place untouched.
    QChar code;
    // Only the code place is given; the null places are passed over without stopping the parse.
    parseParameterLine("Parameter free $F Feed 100 1", nullptr, nullptr, &code, nullptr, nullptr,
                       nullptr);
    EXPECT_EQ(code, QChar('F'));

    ParameterLine untouched;
    // Nothing is written for a null line, so every marker survives.
    untouched.parse(QString());
    EXPECT_TRUE(untouched.layer);
    EXPECT_EQ(untouched.code, QChar('q'));
    EXPECT_EQ(untouched.label, QString("unset"));
}

// Items start after '{': "G0" at 1, the tag "<X1Abs>" at 3, "$A" at 10, and '}' sits at 12. Any
// count past the last item gives 12, and a negative count gives the first item at 1.
TEST(VString, GetItemPosition)
{
    const QString order = "{G0<X1Abs>$A}";
    EXPECT_EQ(getItemPosition(order, 0, false), 1);
    EXPECT_EQ(getItemPosition(order, 1, false), 3);
    EXPECT_EQ(getItemPosition(order, 2, false), 10);
    EXPECT_EQ(getItemPosition(order, 3, false), 12);
    EXPECT_EQ(getItemPosition(order, 9, false), 12);
    EXPECT_EQ(getItemPosition(order, std::numeric_limits<int>::max(), true), 12);
    EXPECT_EQ(getItemPosition(order, -4, false), 1);

    // Null or empty text gives -1.
    EXPECT_EQ(getItemPosition(QString(), 1, false), -1);
    EXPECT_EQ(getItemPosition(QString(""), 1, false), -1);
    // Without '{' the position is the end of the text.
    EXPECT_EQ(getItemPosition(QString("G0<X1Abs>"), 0, false), 9);
    // A tag without '>' and a '$' at the end stop at the end of the text.
    EXPECT_EQ(getItemPosition(QString("{<X1Abs"), 1, false), 7);
    EXPECT_EQ(getItemPosition(QString("{A$"), 2, false), 3);
}

TEST(VString, GetItemPositionClosingTags)
{
    //                  0123456789012345678901234
    const QString order = "{<mod:1>G1</mod:1>X</if>}";
    // Closing tags count as items without the flag.
    EXPECT_EQ(getItemPosition(order, 2, false), 10);
    // Without the flag, "</mod:1>" at 10 is item 2 and "X" at 18 is item 3.
    EXPECT_EQ(getItemPosition(order, 3, false), 18);
    // With it they are passed, not counted, also right at the position.
    EXPECT_EQ(getItemPosition(order, 1, true), 8);
    // With the flag, the count for item 2 would land on "</mod:1>" at 10, which is passed to reach
    // "X" at 18; item 3 passes "</if>" at 19 and stops at '}' at 24.
    EXPECT_EQ(getItemPosition(order, 2, true), 18);
    EXPECT_EQ(getItemPosition(order, 3, true), 24);
}

TEST(VString, GetItemLength)
{
    // A tag runs through its '>', and "$" with the next character makes two.
    EXPECT_EQ(getItemLength(u"<X1Abs>$A}"), 7);
    EXPECT_EQ(getItemLength(u"$A}"), 2);
    // A word ends at '<' but not at a blank, so "G0 X" is one item of 4.
    EXPECT_EQ(getItemLength(u"G0<X1Abs>"), 2);
    EXPECT_EQ(getItemLength(u"G0 X"), 4);
    // An unclosed tag runs to '}' or to the end of the text, a lone '$' at the end has length 1,
    // and a leading '}' gives 0.
    EXPECT_EQ(getItemLength(u"<X1Abs}"), 6);
    EXPECT_EQ(getItemLength(u"<X1Abs"), 6);
    EXPECT_EQ(getItemLength(u"$"), 1);
    EXPECT_EQ(getItemLength(u"}"), 0);
    EXPECT_EQ(getItemLength(QStringView()), -1);
    EXPECT_EQ(getItemLength(u""), -1);
}

// Reads the data from an in-memory device until readTextLine returns false, reusing one line
// buffer and collecting each line read.
QByteArrayList readAllLines(const QByteArray &data, qsizetype maxLength)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QByteArrayList lines;
    QByteArray line;
    while (readTextLine(buffer, line, maxLength))
        lines << line;
    return lines;
}

// Lines may end in LF, CR LF or a lone CR, and the ending is removed; blank lines are kept, and a
// final line without an ending is still returned. A byte-order mark is dropped only at the very
// start of the data. An over-long line is cut: "0123456789" with limit 5 gives "01234", its
// remaining "56789" and the line ending are skipped, and the next line is "x".
TEST(VString, ReadTextLine)
{
    const struct
    {
        const char *name;
        QByteArray data;
        qsizetype maxLength;
        QByteArrayList expected;
    } cases[] = {
        { "LF", "a\nb\n", 100, { "a", "b" } },
        { "CR LF", "a\r\nb\r\n", 100, { "a", "b" } },
        { "lone CR", "a\rb", 100, { "a", "b" } },
        { "blank line kept", "A\n\nB", 100, { "A", "", "B" } },
        { "last line without end", "a\nlast", 100, { "a", "last" } },
        { "byte-order mark", "\xEF\xBB\xBFkey=1\n", 100, { "key=1" } },
        { "mark only at the start", "a\n\xEF\xBB\xBF", 100, { "a", "\xEF\xBB\xBF" } },
        { "empty", "", 100, {} },
        { "long line cut, rest skipped", "0123456789\r\nx", 5, { "01234", "x" } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(readAllLines(c.data, c.maxLength), c.expected) << c.name;
}

} // namespace
