#include "files/vdxfscanner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Code lines in every form a file may hold them, each followed by the value "v".
struct CodeCase
{
    const char *name;
    std::string line;
    int code;
};

const CodeCase codeCases[] = {
    { "padded", "  8", 8 },
    { "bare", "8", 8 },
    { "leadingZeros", "008", 8 },
    { "plusSign", "+8", 8 },
    { "minusSign", "-5", -5 },
    { "trailingBlank", " 8 ", 8 },
    { "tab", "\t8", 8 },
    { "tenDigits", "1234567890", 1234567890 },
    { "tooLarge", "99999999999", 0 },
    { "letters", "abc", 0 },
    { "digitsThenLetters", "10x", 0 },
    { "empty", "", 0 },
    { "blanksOnly", "   ", 0 },
};

} // namespace

TEST(VDxfScanner, CodeLinesInEveryForm)
{
    for (const CodeCase &c : codeCases) {
        const std::string text = c.line + "\nv\n  1\nnext\n";
        VDxfScanner scanner(text.data(), qint64(text.size()));
        ASSERT_TRUE(scanner.next()) << c.name;
        EXPECT_EQ(scanner.code(), c.code) << c.name;
        EXPECT_EQ(scanner.rawValue(), "v") << c.name;
        // The pairing never slips, whatever the code line held.
        ASSERT_TRUE(scanner.next()) << c.name;
        EXPECT_EQ(scanner.code(), 1) << c.name;
        EXPECT_EQ(scanner.rawValue(), "next") << c.name;
        EXPECT_FALSE(scanner.next()) << c.name;
    }
}

TEST(VDxfScanner, LinesOfAnyLengthAndTheEndOfTheText)
{
    const std::string longValue(300, 'x');
    const std::string text = "  1\n" + longValue + "\n  2\n\n 10\n1.5\n  0\nEOF";
    VDxfScanner scanner(text.data(), qint64(text.size()));
    ASSERT_TRUE(scanner.next());
    EXPECT_EQ(scanner.rawValue(), longValue);
    ASSERT_TRUE(scanner.next());
    EXPECT_EQ(scanner.code(), 2);
    EXPECT_EQ(scanner.rawValue(), ""); // an empty value stays a value
    ASSERT_TRUE(scanner.next());
    EXPECT_DOUBLE_EQ(scanner.number(), 1.5);
    // The last line needs no line end.
    ASSERT_TRUE(scanner.next());
    EXPECT_EQ(scanner.code(), 0);
    EXPECT_EQ(scanner.rawValue(), "EOF");
    EXPECT_EQ(scanner.position(), qint64(text.size()));
    EXPECT_FALSE(scanner.next());

    // A code line without its value line, with and without a line end, is no pair.
    for (const std::string &tail : { std::string("  0"), std::string("  0\n") }) {
        VDxfScanner last(tail.data(), qint64(tail.size()));
        EXPECT_FALSE(last.next()) << tail;
        EXPECT_FALSE(last.valid()) << tail;
    }
}
