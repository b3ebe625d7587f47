#include "core/vdecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

// Reads a plain decimal (digits, optional point and digits, optional exponent; the form
// already checked) when its digits fit a double exactly (below 2^53) and its power of ten
// is exact too (up to 10^22): then the value is one correctly rounded multiplication or
// division, the very result of the general conversion at a fraction of its cost. False
// for every other number.
bool exactDecimal(const char *p, const char *end, double &value)
{
    static constexpr double Powers[]
        = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    constexpr int MaxPower = 22;
    constexpr int MaxDigits = 19; // any 19 digits fit 64 bits
    constexpr std::uint64_t MaxExact = std::uint64_t(1) << 53;
    std::uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;
    for (; p < end && isDigit(*p); ++p) {
        if (++digits > MaxDigits)
            return false;
        mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    }
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p) {
            if (++digits > MaxDigits)
                return false;
            mantissa = mantissa * 10 + std::uint64_t(*p - '0');
            --scale;
        }
    }
    if (p < end) {
        ++p; // the exponent mark
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-')
            ++p;
        int exponent = 0;
        for (; p < end; ++p) {
            if (exponent > 1000)
                return false;
            exponent = exponent * 10 + (*p - '0');
        }
        scale += negative ? -exponent : exponent;
    }
    if (mantissa == 0) {
        value = 0;
        return true;
    }
    if (mantissa > MaxExact || scale < -MaxPower || scale > MaxPower)
        return false;
    value = scale < 0 ? double(mantissa) / Powers[-scale] : double(mantissa) * Powers[scale];
    return true;
}

} // namespace

namespace VDecimal {

const char *scan(const char *begin, const char *end, double &value)
{
    const char *p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    const char *mantissa = p;
    int digits = 0;
    bool nonZero = false;
    while (p < end && isDigit(*p)) {
        nonZero = nonZero || *p != '0';
        ++p;
        ++digits;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p)) {
            nonZero = nonZero || *p != '0';
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return begin;
    bool negativeExponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char *e = p + 1;
        if (e < end && (*e == '+' || *e == '-')) {
            negativeExponent = *e == '-';
            ++e;
        }
        if (e < end && isDigit(*e)) {
            while (e < end && isDigit(*e))
                ++e;
            p = e;
        }
    }
    // from_chars takes no '+' and would accept "inf", "nan" and the like; the run between
    // mantissa and p was checked above to be a plain decimal.
    double parsed = 0;
    if (exactDecimal(mantissa, p, parsed)) {
        value = negative ? -parsed : parsed;
        return p;
    }
    const auto result = std::from_chars(mantissa, p, parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is 0; too large to hold is no number.
        if (!nonZero || negativeExponent)
            parsed = 0;
        else
            return begin;
    } else if (result.ec != std::errc() || result.ptr != p || !std::isfinite(parsed)) {
        return begin;
    }
    value = negative ? -parsed : parsed;
    return p;
}

std::string_view trimmed(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

bool toDouble(std::string_view text, double &value)
{
    const std::string_view t = trimmed(text);
    double parsed = 0;
    const char *end = t.data() + t.size();
    if (t.empty() || scan(t.data(), end, parsed) != end) {
        value = 0;
        return false;
    }
    value = parsed;
    return true;
}

bool typedToDouble(std::string_view text, double &value)
{
    if (std::count(text.begin(), text.end(), ',') != 1)
        return toDouble(text, value);
    std::string pointed(text);
    std::replace(pointed.begin(), pointed.end(), ',', '.');
    return toDouble(pointed, value);
}

bool overflows(std::string_view text)
{
    const std::string_view t = trimmed(text);
    const char *p = t.data();
    const char *end = p + t.size();
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    bool nonZero = false;
    int digits = 0;
    for (; p < end && isDigit(*p); ++p, ++digits)
        nonZero = nonZero || *p != '0';
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p, ++digits)
            nonZero = nonZero || *p != '0';
    }
    if (digits == 0 || !nonZero)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (p == end || !isDigit(*p))
            return false;
        while (p < end && isDigit(*p))
            ++p;
    }
    // A well-formed number is refused only when it does not fit (a tiny one reads as 0).
    double value = 0;
    return p == end && !toDouble(t, value);
}

bool toInt(std::string_view text, int &value)
{
    std::string_view t = trimmed(text);
    const bool plus = !t.empty() && t.front() == '+';
    if (plus)
        t.remove_prefix(1);
    int parsed = 0;
    const char *end = t.data() + t.size();
    // from_chars reads an optional '-' and digits only, and reports overflow.
    const auto result = std::from_chars(t.data(), end, parsed, 10);
    if (t.empty() || (plus && (t.front() == '+' || t.front() == '-')) || result.ec != std::errc()
        || result.ptr != end) {
        value = 0;
        return false;
    }
    value = parsed;
    return true;
}

} // namespace VDecimal
