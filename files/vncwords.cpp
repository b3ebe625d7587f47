// The words of an NC program's blocks as the reader takes them: the text made ready (comments
// blanked, upper case, no blanks), the values of words, and the blocks of program flow.
#include "files/vncwords.h"

#include "files/vdecimal.h"
#include "files/vfilenc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

// The characters that may follow a word letter for the word to carry a number. A plus sign
// is a number's sign as well as the minus ("X+2.5" is common).
bool startsNumber(char c)
{
    return VNcWords::isDigit(c) || c == '.' || c == '-' || c == '+' || c == ':';
}

// What the skip before a number stops at: digits, the point, the minus and the word letters.
bool keptBeforeNumber(char c)
{
    return VNcWords::isDigit(c) || c == '.' || c == '-' || c == 'G' || c == 'X' || c == 'Y'
        || c == 'I' || c == 'J' || c == 'R';
}

// Where the number of the word at letter starts; null for a word that carries none.
const char *numberStart(const char *letter, const char *end)
{
    if (!letter || letter + 1 >= end || !startsNumber(letter[1]))
        return nullptr;
    const char *p = letter + 1;
    while (p < end && !keptBeforeNumber(*p))
        ++p;
    return p;
}

// Skips an "O" word's number or bracketed name and returns it; empty when the block starts
// with none. A line number before it is passed.
std::string_view oWordName(const char *&p, const char *end)
{
    if (p < end && *p == 'N') {
        ++p;
        while (p < end && VNcWords::isDigit(*p))
            ++p;
    }
    if (p >= end || *p != 'O')
        return {};
    const char *start = ++p;
    if (p < end && *p == '<') {
        const void *close = std::memchr(p, '>', size_t(end - p));
        p = close ? static_cast<const char *>(close) + 1 : end;
    }
    while (p < end && VNcWords::isDigit(*p))
        ++p;
    return std::string_view(start, size_t(p - start));
}

} // namespace

namespace VNcWords {

bool outOfRangeWord(const char *letter, const char *end)
{
    const char *p = numberStart(letter, end);
    if (!p)
        return false;
    double v = 0;
    if (VDecimal::scan(p, end, v) != p)
        return !(std::fabs(v) <= VFileNc::MaxReadValue);
    // The scanner refuses a number that overflows a double: one that starts with a digit
    // (after its sign and point) is such a number.
    const char *digit = p;
    if (digit < end && (*digit == '-' || *digit == '+'))
        ++digit;
    if (digit < end && *digit == '.')
        ++digit;
    return digit < end && isDigit(*digit);
}

std::string_view subroutineStart(const char *line, const char *end)
{
    const char *p = line;
    const std::string_view name = oWordName(p, end);
    if (name.empty() || std::string_view(p, size_t(end - p)).substr(0, 3) != "SUB")
        return {};
    return name;
}

bool subroutineEnd(const char *line, const char *end, std::string_view name)
{
    const char *p = line;
    return oWordName(p, end) == name
        && std::string_view(p, size_t(end - p)).substr(0, 6) == "ENDSUB";
}

// The number of the word whose letter stands at letter (null: no such word). Only a word
// whose letter is followed by a digit, '.', a sign or ':' carries one; a ':' marks the value as
// relative. False for a word without a (plausible) number.
bool wordValue(const char *letter, const char *end, double &value, bool *relative)
{
    const char *p = numberStart(letter, end);
    if (!p)
        return false;
    const bool colon = letter[1] == ':';
    double v = 0;
    const char *after = VDecimal::scan(p, end, v);
    if (after == p || !(std::fabs(v) <= VFileNc::MaxReadValue))
        return false;
    value = v;
    if (relative)
        *relative = colon;
    return true;
}

// A whole number after the letter as "%d" reads it (blanks, a sign, digits); false when none
// stands there or it does not fit an int.
bool wordInt(const char *letter, const char *end, int &value)
{
    if (!letter)
        return false;
    const char *p = letter + 1;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const bool negative = p < end && *p == '-';
    if (p < end && (*p == '-' || *p == '+'))
        ++p;
    if (p >= end || !isDigit(*p))
        return false;
    long long v = 0;
    for (; p < end && isDigit(*p); ++p) {
        v = v * 10 + (*p - '0');
        if (v > 2147483648LL)
            return false;
    }
    v = negative ? -v : v;
    if (v > 2147483647LL)
        return false;
    value = int(v);
    return true;
}

// Blanks every comment: from '(' through the next ')' or the end of its line, and from ';'
// to the end of its line. A move or a G20 written inside a comment is no word.
void blankComments(char *text, qint64 length)
{
    // What ends the comment the text is in: ')', or 0 for the line end; 1 outside.
    constexpr char Outside = 1;
    char closing = Outside;
    for (qint64 i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == 0 || c == '\n' || c == '\r') {
            closing = Outside;
            continue;
        }
        if (closing == Outside && (c == '(' || c == ';'))
            closing = c == '(' ? ')' : 0;
        if (closing != Outside) {
            if (c == closing)
                closing = Outside;
            text[i] = ' ';
        }
    }
}

// Word letters count whatever their case ("g20" is G20); the comments are blank by now.
void upperCaseWords(char *text, qint64 length)
{
    for (qint64 i = 0; i < length; ++i) {
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = char(text[i] - 'a' + 'A');
    }
}

// Blanks mean nothing inside a block ("X 10" is X10, as the machines read it): they are
// taken out of every line, the comments blank by now, and the freed bytes end the line.
void removeBlanks(char *text, qint64 length)
{
    qint64 kept = 0;
    for (qint64 i = 0; i < length; ++i) {
        if (text[i] != ' ' && text[i] != '\t')
            text[kept++] = text[i];
    }
    std::fill(text + kept, text + length, '\0');
}

// Whether the word at letter takes its value from an expression or a parameter
// ("X[#1+2]", "Y#5"), which this reader does not evaluate.
bool computedWord(const char *letter, const char *end)
{
    return letter && letter + 1 < end && (letter[1] == '[' || letter[1] == '#');
}

// A block of program flow, which this reader does not follow: its kind (NotFollowed),
// NotFollowedKinds for one that belongs to a block counted already (ENDWHILE, ELSE, an O-word
// SUB or DO, END1), or -1 for any other block. A loop counts once, by its WHILE or REPEAT; an
// IF that jumps (GOTO) is a jump. The text is upper case and without blanks.
int flowKind(const char *line, const char *end)
{
    const char *p = line;
    if (p < end && *p == 'N') {
        ++p;
        while (p < end && isDigit(*p))
            ++p;
    }
    bool oWord = false;
    if (p < end && *p == 'O') {
        oWord = true;
        ++p;
        if (p < end && *p == '<') {
            const void *close = std::memchr(p, '>', size_t(end - p));
            p = close ? static_cast<const char *>(close) + 1 : end;
        }
        while (p < end && isDigit(*p))
            ++p;
    }
    const std::string_view rest(p, size_t(end - p));
    const auto starts
        = [&rest](std::string_view word) { return rest.substr(0, word.size()) == word; };
    if (starts("WHILE") || starts("REPEAT") || starts("GOTO"))
        return LoopsAndJumps;
    if (starts("IF"))
        return rest.find("GOTO") != std::string_view::npos ? LoopsAndJumps : Conditions;
    if (starts("ELSEIF"))
        return Conditions;
    if (oWord && starts("CALL"))
        return SubprogramCalls;
    const bool endOfLoop = starts("END") && (rest.size() == 3 || isDigit(rest[3]));
    if (endOfLoop)
        return NotFollowedKinds;
    for (std::string_view word : { "SUB", "ENDSUB", "DO", "ENDWHILE", "ENDREPEAT", "ELSE", "ENDIF",
                                   "BREAK", "CONTINUE", "RETURN" }) {
        if (oWord && starts(word))
            return NotFollowedKinds;
    }
    return -1;
}

} // namespace VNcWords
