// The reading of machine-generator files: lines, sections, passed-over lines, the orders
// gathered up to their closing brace and split into name and template, the key values and
// the value rules, and the bounded file read.

#include "files/vgeneratorformat.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What the reader hands on, one item after the other: "{section} line" for a line,
// "order line = text" for an order.
QByteArray transcript(const QByteArray &text)
{
    QByteArray out;
    VGeneratorFormat format(text);
    while (format.next()) {
        if (!out.isEmpty())
            out += " | ";
        if (format.isOrder())
            out += "order " + format.line() + " = " + format.text();
        else
            out += '{' + format.section() + "} " + format.line();
    }
    return out;
}

struct LexCase
{
    const char *name;
    const char *text;
    const char *expected;
};

TEST(VGeneratorFormat, SplitsSectionsLinesAndOrders)
{
    const LexCase cases[] = {
        { "empty file", "", "" },
        { "only blank lines", "\n \n\t\n", "{}  | {}  | {} " },
        { "lines before any section have none", "a\n[S]\n b \n", "{} a | {[S]} b" },
        { "a header is trimmed and taken whole", "  [Standards]  \nx\n[Code] x\ny {z}\n",
          "{[Standards]} x | {[Code] x} y {z}" },
        { "other sections hand on blank and comment lines", "[Standards]\n\n// Factor = 3\n",
          "{[Standards]}  | {[Standards]} // Factor = 3" },
        { "blank and comment lines between orders are passed over",
          "[Code]\n// c\n\n  //x {\nA\n  {a}\n", "order A = A  {a}" },
        { "an order joins its lines as they stand", "[Code]\n  A\n  {x\n  // y\n[z]\n\n}\nB {b}\n",
          "order A = A  {x  // y[z]} | order B {b} = B {b}" },
        { "a brace on the first line closes it", "[Code]\nA {a} b}\nB\n{\n}",
          "order A {a} b} = A {a} b} | order B = B{}" },
        { "an unclosed order runs to the end of the file", "[Code]\nA {open\n[S]\nrest",
          "order A {open = A {open[S]rest" },
        { "a header after an order starts a section", "[Code]\nA {a}\n[Standards]\nF = 1\n",
          "order A {a} = A {a} | {[Standards]} F = 1" },
        { "CR LF and a lone CR end lines", "[Code]\r\nA\r  {a}\r\n\r\n", "order A = A  {a}" },
        { "a byte order mark is no part of the first line", "\xEF\xBB\xBF[Code]\nA {a}\n",
          "order A {a} = A {a}" },
        // Every reader takes a line alike, the editor as well as the NC writer.
        { "no-break space and NEL are no blanks", "\xA0[Code]\x85\n[Code]\n\xA0\nA {a}\n",
          "{} \xA0[Code]\x85 | order \xA0 = \xA0"
          "A {a}" },
    };
    for (const LexCase &c : cases)
        EXPECT_EQ(transcript(c.text).toStdString(), c.expected) << c.name;
}

TEST(VGeneratorFormat, LongLinesAreCut)
{
    const QByteArray longLine(VGeneratorFormat::MaxLineLength + 100, 'x');
    VGeneratorFormat format("[Standards]\n" + longLine + "\nnext\n");
    ASSERT_TRUE(format.next());
    EXPECT_EQ(format.line(), longLine.left(VGeneratorFormat::MaxLineLength));
    // The rest of the long line is no line of its own.
    ASSERT_TRUE(format.next());
    EXPECT_EQ(format.line(), "next");
    EXPECT_FALSE(format.next());
    EXPECT_TRUE(format.line().isEmpty());
}

struct LimitCase
{
    const char *name;
    qsizetype firstLength; // of the order's first line
    const char *added; // what the second line adds to the text
};

// A line is added while the text is no longer than twice the order text limit (a name and a
// template may each reach it); the order still ends at its closing brace, and the next order
// is read.
TEST(VGeneratorFormat, OrderTextStopsGrowingPastTheLimit)
{
    constexpr qsizetype Joining = 2 * VGeneratorFormat::MaxOrderText;
    const LimitCase cases[] = {
        { "joined lines at the limit", Joining, "b" },
        { "joined lines past the limit", Joining + 1, "" },
    };
    for (const LimitCase &c : cases) {
        const QByteArray first = "A {" + QByteArray(c.firstLength - 3, 'x');
        VGeneratorFormat format("[Code]\n" + first + "\nb\nc}\nB {b}\n");
        ASSERT_TRUE(format.next()) << c.name;
        EXPECT_EQ(format.text(), first + c.added) << c.name;
        ASSERT_TRUE(format.next()) << c.name;
        EXPECT_EQ(format.line(), "B {b}") << c.name;
        EXPECT_FALSE(format.next()) << c.name;
    }
}

TEST(VGeneratorFormat, OrdersPastTheCountArePassedOver)
{
    QByteArray text = "[Code]\n";
    for (int i = 0; i <= VGeneratorFormat::MaxOrders; ++i)
        text += "O" + QByteArray::number(i) + "\n  {x\n}\n";
    text += "[Standards]\nFactor = 2\n";
    {
        VGeneratorFormat format(text);
        int orders = 0;
        QByteArray last;
        while (format.next() && format.isOrder()) {
            ++orders;
            last = format.line();
        }
        EXPECT_EQ(orders, VGeneratorFormat::MaxOrders);
        EXPECT_EQ(last, "O" + QByteArray::number(VGeneratorFormat::MaxOrders - 1));
        // The lines of the orders passed over are no lines of their own.
        EXPECT_EQ(format.section(), "[Standards]");
        EXPECT_EQ(format.line(), "Factor = 2");
        EXPECT_FALSE(format.next());
    }
}

struct SplitCase
{
    const char *name;
    const char *text; // one order of [Code]
    const char *name_;
    const char *code;
    bool hasTemplate;
    const char *prefix; // the editor's view: line breaks kept
    const char *codeLines;
};

// The name and template the NC writer takes, and the same text with its line breaks for the
// editor: written back as prefix, '{', code lines and '}', it gives the writer the same order.
TEST(VGeneratorFormat, SplitsAnOrderAsTheWriterTakesIt)
{
    const SplitCase cases[] = {
        { "name on its own line", "  OrderLine  \n  {G1\n  X<X2Abs>}\n", "OrderLine", "G1  X<X2Abs>",
          true, "OrderLine\n  ", "G1\n  X<X2Abs>" },
        { "template on the first line", "A {a} b}", "A", "a", true, "A ", "a" },
        { "a run of braces", "A {\n{{a}", "A", "a", true, "A ", "a" },
        { "a brace that starts a line joins the name", "A\n{a}", "A{a}", "a", true, "A\n", "a" },
        { "the closing brace on a line of its own", "A {a\n}", "A", "a", true, "A ", "a\n" },
        { "no brace", "A B\nC}", "A", "", false, "", "" },
        { "a brace at the start", "{a} b", "{a}", "", false, "", "" },
        { "no-break space is part of the name", "A\xA0{a}", "A\xA0{a}", "a", true, "A\xA0", "a" },
        { "NEL is part of the template", "A {\x85" "a}", "A", "\x85" "a", true, "A ", "\x85" "a" },
    };
    for (const SplitCase &c : cases) {
        VGeneratorFormat format(QByteArray("[Code]\n") + c.text);
        ASSERT_TRUE(format.next()) << c.name;
        const VGeneratorFormat::Order order = format.order();
        EXPECT_EQ(order.name, c.name_) << c.name;
        EXPECT_EQ(order.code, c.code) << c.name;
        EXPECT_EQ(order.hasTemplate, c.hasTemplate) << c.name;
        EXPECT_EQ(order.prefix, c.prefix) << c.name;
        EXPECT_EQ(order.codeLines, c.codeLines) << c.name;
    }
}

// A template of many short lines is cut where the writer cuts it, whatever its line breaks
// and indentation add to the editor's text.
TEST(VGeneratorFormat, ALongTemplateIsCutAtTheSamePlaceWithItsLineBreaks)
{
    QByteArray text = "[Code]\nOrderLine\n  {";
    for (int i = 0; i < 3000; ++i)
        text += "  G1 X<X2Abs>\n";
    text += "  }\n";
    VGeneratorFormat format(text);
    ASSERT_TRUE(format.next());
    const VGeneratorFormat::Order order = format.order();
    EXPECT_EQ(order.code.size(), VGeneratorFormat::MaxOrderText);
    QByteArray joined = order.codeLines;
    EXPECT_EQ(joined.replace('\n', QByteArray()), order.code);
}

struct ValueCase
{
    const char *name;
    const char *key;
    QByteArray line;
    const char *value;
};

// What the writer's getter for a key reads of its line: the blanks after '=' count into its
// width.
TEST(VGeneratorFormat, ReadsAKeyValueWithinItsGettersWidth)
{
    const QByteArray blanks16(16, ' ');
    const ValueCase cases[] = {
        { "a switch", "ContourStartInHeader", "ContourStartInHeader = 1", "1" },
        { "a switch past 16 characters", "ContourStartInHeader",
          "ContourStartInHeader =" + blanks16 + "1", "" },
        { "a pointing number", "PointingAngle", "PointingAngle = 60.0", "60.0" },
        { "a pointing number past 16 characters", "PointingAngle",
          "PointingAngle =" + blanks16 + "60", "" },
        { "a sorting letter within 64", "Sorting", "Sorting =" + blanks16 + "a", "a" },
        { "a number", "Factor", "Factor = 2", "2" },
        { "a number after 1,100 blanks", "Factor", "Factor =" + QByteArray(1100, ' ') + "2", "" },
        { "a number that ends at the width", "Factor",
          "Factor =" + QByteArray(1000, ' ') + QByteArray(24, '1'), "111111111111111111111111" },
    };
    for (const ValueCase &c : cases)
        EXPECT_EQ(VGeneratorFormat::keyValue(c.key, c.line), QString::fromLatin1(c.value))
            << c.name;
    // A written key line gives its value back whole, also where it fills the width.
    for (const QByteArray &value : { QByteArray("1"), QByteArray(15, '7'), QByteArray(16, '7') }) {
        const QByteArray line = VGeneratorFormat::keyLine("PointingAngle", value);
        EXPECT_EQ(VGeneratorFormat::keyValue("PointingAngle", line.trimmed()),
                  QString::fromLatin1(value));
    }
}

TEST(VGeneratorFormat, ChecksTheNumbersTheWriterComputesWith)
{
    using Check = VGeneratorFormat::ValueCheck;
    const struct
    {
        const char *key;
        const char *value;
        Check check;
    } rows[] = {
        { "StartNumber", "10", VGeneratorFormat::ValueUsable },
        { "StartNumber", "", VGeneratorFormat::ValueUsable },
        { "StartNumber", "0", VGeneratorFormat::ValueUsable },
        { "StartNumber", "99999999999", VGeneratorFormat::ValueOutOfRange },
        { "StartNumber", "-5", VGeneratorFormat::ValueOutOfRange },
        { "StartNumber", "1.5", VGeneratorFormat::ValueNotWhole },
        { "NumberStep", "-10", VGeneratorFormat::ValueOutOfRange },
        { "NumberStep", "$n", VGeneratorFormat::ValueNotWhole },
        { "Tolerance", "0.001", VGeneratorFormat::ValueUsable },
        { "Tolerance", "1", VGeneratorFormat::ValueUsable },
        { "Tolerance", "-1", VGeneratorFormat::ValueOutOfRange },
        { "Tolerance", "1.5", VGeneratorFormat::ValueOutOfRange },
        { "Tolerance", "1,5", VGeneratorFormat::ValueNotDecimal },
        { "Factor", "0", VGeneratorFormat::ValueOutOfRange },
        { "Factor", "1e39", VGeneratorFormat::ValueOutOfRange },
        { "Factor", "1e999", VGeneratorFormat::ValueOutOfRange },
        { "Factor", "1e-50", VGeneratorFormat::ValueOutOfRange },
        { "Factor", "$f", VGeneratorFormat::ValueNotDecimal },
        { "Factor", "25.4", VGeneratorFormat::ValueUsable },
        { "MaxArcAngle", "-45", VGeneratorFormat::ValueOutOfRange },
        { "MaxArcAngle", "0.0", VGeneratorFormat::ValueUsable },
        { "MaxArcLength", "ninety", VGeneratorFormat::ValueNotDecimal },
        { "PointingAngle", "anything", VGeneratorFormat::ValueUsable },
    };
    for (const auto &row : rows)
        EXPECT_EQ(VGeneratorFormat::checkValue(row.key, QString::fromLatin1(row.value)), row.check)
            << row.key << " = " << row.value;
}

TEST(VGeneratorFormat, ReadsAtMostTheFileSizeLimit)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct SizeCase
    {
        const char *name;
        qint64 size;
        bool tooLarge;
    };
    const SizeCase cases[] = {
        { "empty", 0, false },
        { "at the limit", VGeneratorFormat::MaxFileSize, false },
        { "one byte more", VGeneratorFormat::MaxFileSize + 1, true },
    };
    for (const SizeCase &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(c.size)) << c.name;
        file.close();
        QByteArray bytes = "old";
        bool tooLarge = !c.tooLarge;
        ASSERT_TRUE(VGeneratorFormat::readFile(path, &bytes, &tooLarge)) << c.name;
        EXPECT_EQ(tooLarge, c.tooLarge) << c.name;
        EXPECT_EQ(bytes.size(), qMin(c.size, VGeneratorFormat::MaxFileSize)) << c.name;
    }

    // A device without end is read no further than the limit.
    QByteArray bytes;
    bool tooLarge = false;
    ASSERT_TRUE(VGeneratorFormat::readFile(QStringLiteral("/dev/zero"), &bytes, &tooLarge));
    EXPECT_TRUE(tooLarge);
    EXPECT_EQ(bytes.size(), VGeneratorFormat::MaxFileSize);

    QString error;
    bytes = "old";
    EXPECT_FALSE(VGeneratorFormat::readFile(dir.filePath(QStringLiteral("missing.vmg")), &bytes,
                                            &tooLarge, &error));
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
