#include "core/vdecimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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
        // Starting at -99 shows whether the call writes the result: each failing case expects 0,
        // so a failed conversion must set value to 0 rather than leave it as it was.
        double value = -99;
        EXPECT_EQ(VDecimal::toDouble(c.text, value), c.ok) << c.name;
        EXPECT_DOUBLE_EQ(value, c.value) << c.name;
    }
}

// What a user types into a number field: the file's form, or a decimal comma in place of
// the point.
TEST(VDecimal, TypedNumbersTakeADecimalComma)
{
    const struct
    {
        const char *name;
        const char *text;
        bool ok;
        double value;
    } cases[] = {
        { "point", "2.5", true, 2.5 },
        { "comma", "2,5", true, 2.5 },
        { "comma and blanks", " -22,5 ", true, -22.5 },
        { "comma first", ",5", true, 0.5 },
        { "comma and exponent", "1,5e3", true, 1500 },
        { "whole number", "30000", true, 30000 },
        { "comma and point", "1,000.5", false, 0 },
        { "two commas", "1,2,3", false, 0 },
        { "comma alone", ",", false, 0 },
        { "thousands comma then comma", "1,000,5", false, 0 },
        { "letters", "abc", false, 0 },
        { "trailing unit", "2,5mm", false, 0 },
        { "empty", "", false, 0 },
        { "overflow", "1e400", false, 0 },
    };
    for (const auto &c : cases) {
        double value = -99;
        // A comma counts only as the one decimal mark. With a point beside it ("1,000.5") or a
        // second comma ("1,2,3") the text is refused.
        EXPECT_EQ(VDecimal::typedToDouble(c.text, value), c.ok) << c.name;
        EXPECT_DOUBLE_EQ(value, c.value) << c.name;
    }
}

TEST(VDecimal, OverflowIsToldFromNoNumber)
{
    const struct
    {
        const char *name;
        const char *text;
        bool overflows;
    } cases[] = {
        { "large exponent", " 1e400 ", true },
        { "negative", "-2.5E+999", true },
        { "fits", "1e308", false },
        { "underflow", "1e-400", false },
        { "zero with a large exponent", "0e999", false },
        { "infinity", "inf", false },
        { "trailing text", "1e400x", false },
        { "exponent without digits", "1e", false },
        { "empty", "", false },
    };
    // Only a well-formed number beyond the double range counts. "0e999" stays zero however large
    // the exponent, and "1e400x" is no number because of its trailing text.
    for (const auto &c : cases)
        EXPECT_EQ(VDecimal::overflows(c.text), c.overflows) << c.name;
    // No exponent is needed to overflow: 400 nines are about 10^400, well past the double maximum
    // near 1.8e308.
    EXPECT_TRUE(VDecimal::overflows(std::string(400, '9'))) << "400 digits";
    EXPECT_TRUE(VDecimal::overflows(std::string(400, '9') + ".5")) << "400 digits and a fraction";
}

TEST(VDecimal, ScanStopsAtTheEndOfTheNumber)
{
    const struct
    {
        const char *name;
        const char *text;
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
        const char *end = c.text + std::strlen(c.text);
        // The returned pointer marks the first character not taken. In "2E" the 'E' has no digits
        // after it, so only "2" is read and the length is 1.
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
        // "2147483648" is one above the largest int, so the range check must refuse it rather than
        // wrap.
        int value = -99;
        EXPECT_EQ(VDecimal::toInt(c.text, value), c.ok) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

} // namespace

// Short numbers take a quicker way than long ones; both must give the correctly rounded
// double, bit for bit, including at the edges of the quick way (16 and 17 digits, 10^22).
TEST(VDecimal, EveryFormRoundsLikeTheGeneralConversion)
{
    std::vector<std::string> texts = { "0.1",
                                       "0.3",
                                       "1e22",
                                       "1e23",
                                       "9007199254740993",
                                       "9007199254740992",
                                       "123.456e-20",
                                       "4.35e-21",
                                       "1.7976931348623157e308",
                                       "0.000000000000000000000001",
                                       "-0.0",
                                       "8.0e+05" };
    // A fixed seed makes every run test the same 40000 random texts, so a failure can be
    // reproduced.
    std::mt19937_64 random(20261212);
    std::uniform_real_distribution<double> spread(-1000.0, 1000.0);
    char text[64];
    for (int i = 0; i < 20000; ++i) {
        // Shortest round-trip texts have 15 to 17 digits, on both sides of 2^53.
        const auto result = std::to_chars(text, text + sizeof text, spread(random));
        texts.emplace_back(text, result.ptr);
        // Precision i % 12 gives 0 to 11 fractional digits. These fixed texts reach the same
        // rounding from shorter digit strings.
        const auto fixed = std::to_chars(text, text + sizeof text, spread(random),
                                         std::chars_format::fixed, i % 12);
        texts.emplace_back(text, fixed.ptr);
    }
    for (const std::string &t : texts) {
        double expected = 0;
        // The expected value is read from the digits after any '-' and then negated. For "-0.0"
        // this gives negative zero, with its sign bit set.
        const bool negative = t.front() == '-';
        const char *digits = t.data() + (negative ? 1 : 0);
        std::from_chars(digits, t.data() + t.size(), expected);
        if (negative)
            expected = -expected;
        // Starting at 1 rather than 0 lets the bitwise check catch a call that fails to write zero
        // results such as "-0.0".
        double value = 1;
        ASSERT_TRUE(VDecimal::toDouble(t, value)) << t;
        // memcmp compares the bits. So 0.0 and -0.0 differ here, though EXPECT_EQ on doubles would
        // count them equal, and a result off by one unit in the last place fails too.
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0)
            << t << ": " << value << " instead of " << expected;
    }
}
