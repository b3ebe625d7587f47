#include "files/vdecimal.h"

#include <charconv>
#include <cmath>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isBlank(char c)
{
    // Control characters and the space count as blank; the unsigned cast keeps bytes above 127
    // from counting.
    return static_cast<unsigned char>(c) <= ' ';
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
    // A sign or point with no digit, such as "+" or "-.", is no number.
    if (digits == 0)
        return begin;
    bool negativeExponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char *e = p + 1;
        if (e < end && (*e == '+' || *e == '-')) {
            negativeExponent = *e == '-';
            ++e;
        }
        // An exponent mark with no digit after it is left unread: "2e" and "2e+" stop at the 'e'
        // and give 2.
        if (e < end && isDigit(*e)) {
            while (e < end && isDigit(*e))
                ++e;
            p = e;
        }
    }
    // from_chars takes no '+' and would accept "inf", "nan" and the like; the run between
    // mantissa and p was checked above to be a plain decimal.
    double parsed = 0;
    const auto result = std::from_chars(mantissa, p, parsed, std::chars_format::general);
    // For example, "1e-400" reads as 0, while "1e400" reads as no number.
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

bool toInt(std::string_view text, int &value)
{
    std::string_view t = trimmed(text);
    // from_chars takes no '+', so one is stripped here; "+-5" and "++5" are then refused below.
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
