#include "files/vdecimal.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(VDecimal, WholeTextsAsNumbers)
{
    const struct
    {
        const char *name;
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        { "integer", "42", true, 42 },
        { "blanks around", "  -1.5\t", true, -1.5 },
        { "plus sign", "+2.5e1", true, 25 },
        { "point first", "-.5", true, -0.5 },
        { "point last", "5.", true, 5 },
        { "exponent", "1E-3", true, 0.001 },
        { "underflow is zero", "1e-400", true, 0 },
        { "overflow", "1e400", false, 0 },
        { "infinity", "inf", false, 0 },
        { "not a number", "nan", false, 0 },
        { "hexadecimal", "0x10", false, 0 },
        { "decimal comma", "1,5", false, 0 },
        { "empty", "", false, 0 },
        { "sign alone", "-", false, 0 },
        { "point alone", ".", false, 0 },
        { "two signs", "+-1", false, 0 },
        { "trailing text", "12abc", false, 0 },
    };
    for (const auto &c : cases) {
        // Every refused row expects 0, not this -99, so a refused text must still overwrite the
        // output with zero.
        double value = -99;
        EXPECT_EQ(VDecimal::toDouble(c.text, value), c.ok) << c.name;
        EXPECT_DOUBLE_EQ(value, c.value) << c.name;
    }
}

TEST(VDecimal, ScanStopsAtTheEndOfTheNumber)
{
    const struct
    {
        const char *name;
        const char *text;
        // "2E" takes 1, not 2: an exponent letter with no digits after it is left unread, as is
        // the "X" of "0X5".
        int length; // characters taken; 0: no number
        double value;
    } cases[] = {
        { "word after", "5Y3", 1, 5 },
        { "hexadecimal prefix is not read", "0X5", 1, 0 },
        { "exponent without digits", "2E", 1, 2 },
        { "exponent", "2E2Y", 3, 200 },
        { "letter", "X5", 0, 0 },
        { "infinity", "INF", 0, 0 },
    };
    for (const auto &c : cases) {
        double value = 0;
        // scan gets an explicit end; the characters taken are the returned pointer minus the
        // start.
        const char *end = c.text + std::strlen(c.text);
        const char *stop = VDecimal::scan(c.text, end, value);
        EXPECT_EQ(stop - c.text, c.length) << c.name;
        EXPECT_DOUBLE_EQ(value, c.value) << c.name;
    }
}

TEST(VDecimal, IntegersWithRangeCheck)
{
    const struct
    {
        const char *name;
        const char *text;
        bool ok;
        int value;
    } cases[] = {
        { "code", "  8", true, 8 },
        { "negative", "-1", true, -1 },
        { "plus", "+70", true, 70 },
        { "largest", "2147483647", true, 2147483647 },
        { "too large", "2147483648", false, 0 },
        { "decimal", "1.0", false, 0 },
        { "empty", "", false, 0 },
        { "two signs", "+-3", false, 0 },
    };
    for (const auto &c : cases) {
        int value = -99;
        EXPECT_EQ(VDecimal::toInt(c.text, value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

} // namespace
