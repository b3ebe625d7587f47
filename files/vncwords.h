#ifndef VNCWORDS_H
#define VNCWORDS_H

#include <QtGlobal>

#include <string_view>

// The words of an NC program's blocks as the reader takes them. The text is the program's
// buffer, its lines ended by nulls; the word functions take a block's text up to end.
namespace VNcWords {

// What the reader does not follow, named with how often it came when the program is opened.
enum NotFollowed {
    ComputedValues,
    PolarCoordinates,
    LoopsAndJumps,
    SubprogramCalls,
    Conditions,
    RepeatedCycles,
    Splines,
    ArcTurnsBeyondLimit,
    RotatedSystems,
    NotFollowedKinds
};

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of the word whose letter stands at letter (null: no such word); false without a
// (plausible) number. relative tells whether a ':' marked it as relative.
bool wordValue(const char *letter, const char *end, double &value, bool *relative = nullptr);
// A whole number after the letter (blanks, a sign, digits); false when none fits an int.
bool wordInt(const char *letter, const char *end, int &value);
// Blanks the comments: '(' to ')' or the line end, ';' to the line end.
void blankComments(char *text, qint64 length);
void upperCaseWords(char *text, qint64 length);
// Takes the blanks out of every line; the freed bytes end the line.
void removeBlanks(char *text, qint64 length);
// Whether the word at letter carries a number too large to be a coordinate (beyond
// VFileNc::MaxReadValue, or no finite number at all): such a word is dropped, and said so.
bool outOfRangeWord(const char *letter, const char *end);
// Whether the word at letter takes its value from an expression or a parameter.
bool computedWord(const char *letter, const char *end);
// The kind (NotFollowed) of a block of program flow, NotFollowedKinds for one counted with
// another, -1 for a block that is no flow.
int flowKind(const char *line, const char *end);
// The name of the subroutine whose definition the block starts ("O100SUB", "O<CUT>SUB": "100",
// "<CUT>"); empty for any other block.
std::string_view subroutineStart(const char *line, const char *end);
// Whether the block ends the definition of the named subroutine ("O100ENDSUB").
bool subroutineEnd(const char *line, const char *end, std::string_view name);

} // namespace VNcWords

#endif // VNCWORDS_H
