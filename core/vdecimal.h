#ifndef VDECIMAL_H
#define VDECIMAL_H

#include <string_view>

// Locale-free number reading for the file readers and typed values. A number is a plain
// decimal: an optional sign, digits with an optional point (at least one digit), and an
// optional exponent ("e" or "E", optional sign, digits). Hexadecimal, "inf" and "nan" forms are not numbers,
// and a value that does not fit a finite double is refused, so nothing non-finite ever
// leaves these functions.
namespace VDecimal {

// Reads the number that starts exactly at begin. Returns the end of the number and sets
// value, or returns begin (value unchanged) when no number stands there. A tiny value that
// underflows reads as 0; an overflowing one is refused.
const char *scan(const char *begin, const char *end, double &value);

// The whole text, blanks and tabs around it allowed, as a number; false and 0 otherwise.
bool toDouble(std::string_view text, double &value);
// A number a user typed: the whole text as toDouble() reads it, where a decimal comma stands
// for the point when the text holds no other comma ("2,5" is 2.5; "1,000.5" and "1,2,3" are
// no number). False and 0 otherwise. Every typed number field reads through it.
bool typedToDouble(std::string_view text, double &value);
// Whether the whole text (blanks around it allowed) has the form of a number but is too
// large for a double, so that toDouble() refuses it.
bool overflows(std::string_view text);
// The whole text as a whole number that fits an int (optional sign, digits); false and 0
// otherwise.
bool toInt(std::string_view text, int &value);

// The text without blanks, tabs and other control bytes at both ends.
std::string_view trimmed(std::string_view text);

} // namespace VDecimal

#endif // VDECIMAL_H
