// The lexing of machine-generator files: lines, sections, passed-over lines and the orders
// gathered up to their closing brace, in both modes, and the bounded file read.

#include "files/vgeneratorformat.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Mode = VGeneratorFormat::Mode;
constexpr Mode Keep = VGeneratorFormat::KeepLines;
constexpr Mode Join = VGeneratorFormat::JoinLines;

// What the reader hands on, one item after the other: "{section} line" for a line,
// "order line = text" for an order.
QByteArray transcript(const QByteArray &text, Mode mode)
{
    QByteArray out;
    VGeneratorFormat format(text, mode);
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
    Mode mode;
    const char *text;
    const char *expected;
};

TEST(VGeneratorFormat, SplitsSectionsLinesAndOrders)
{
    const LexCase cases[] = {
        { "empty file", Join, "", "" },
        { "only blank lines", Keep, "\n \n\t\n", "{}  | {}  | {} " },
        { "lines before any section have none", Join, "a\n[S]\n b \n", "{} a | {[S]} b" },
        { "a header is trimmed and taken whole", Join, "  [Standards]  \nx\n[Code] x\ny {z}\n",
          "{[Standards]} x | {[Code] x} y {z}" },
        { "other sections hand on blank and comment lines", Join, "[Standards]\n\n// Factor = 3\n",
          "{[Standards]}  | {[Standards]} // Factor = 3" },
        { "blank and comment lines between orders are passed over", Join,
          "[Code]\n// c\n\n  //x {\nA\n  {a}\n", "order A = A  {a}" },
        { "an order joins its lines as they stand", Join,
          "[Code]\n  A\n  {x\n  // y\n[z]\n\n}\nB {b}\n",
          "order A = A  {x  // y[z]} | order B {b} = B {b}" },
        { "an order keeps its lines and its first line's blanks", Keep,
          "[Code]\n  A\n  {x\n  // y\n[z]\n\n}\nB {b}\n",
          "order A =   A\n  {x\n  // y\n[z]\n\n} | order B {b} = B {b}" },
        { "a brace on the first line closes it", Keep, "[Code]\nA {a} b}\nB\n{\n}",
          "order A {a} b} = A {a} b} | order B = B\n{\n}" },
        { "an unclosed order runs to the end of the file", Join, "[Code]\nA {open\n[S]\nrest",
          "order A {open = A {open[S]rest" },
        { "a header after an order starts a section", Join, "[Code]\nA {a}\n[Standards]\nF = 1\n",
          "order A {a} = A {a} | {[Standards]} F = 1" },
        { "CR LF and a lone CR end lines", Join, "[Code]\r\nA\r  {a}\r\n\r\n", "order A = A  {a}" },
        { "a byte order mark is no part of the first line", Join, "\xEF\xBB\xBF[Code]\nA {a}\n",
          "order A {a} = A {a}" },
        { "no-break space and NEL are blanks to the editor", Keep, "\xA0[Code]\x85\n\xA0\nA {a}\n",
          "order A {a} = A {a}" },
        { "but not to the NC writer", Join, "[Code]\n\xA0\nA {a}\n",
          "order \xA0 = \xA0"
          "A {a}" },
    };
    for (const LexCase &c : cases)
        EXPECT_EQ(transcript(c.text, c.mode).toStdString(), c.expected) << c.name;
}

TEST(VGeneratorFormat, LongLinesAreCut)
{
    const QByteArray longLine(VGeneratorFormat::MaxLineLength + 100, 'x');
    VGeneratorFormat format("[Standards]\n" + longLine + "\nnext\n", Join);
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
    Mode mode;
    qsizetype firstLength; // of the order's first line
    const char *added; // what the second line adds to the text
};

// A line is added while the text is no longer than the mode's limit; the order still ends at
// its closing brace, and the next order is read.
TEST(VGeneratorFormat, OrderTextStopsGrowingPastTheLimit)
{
    constexpr qsizetype Keeping = VGeneratorFormat::MaxOrderText;
    constexpr qsizetype Joining = 2 * VGeneratorFormat::MaxOrderText;
    const LimitCase cases[] = {
        { "kept lines at the limit", Keep, Keeping, "\nb" },
        { "kept lines past the limit", Keep, Keeping + 1, "" },
        { "joined lines at the limit", Join, Joining, "b" },
        { "joined lines past the limit", Join, Joining + 1, "" },
    };
    for (const LimitCase &c : cases) {
        const QByteArray first = "A {" + QByteArray(c.firstLength - 3, 'x');
        VGeneratorFormat format("[Code]\n" + first + "\nb\nc}\nB {b}\n", c.mode);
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
    for (const Mode mode : { Keep, Join }) {
        VGeneratorFormat format(text, mode);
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
