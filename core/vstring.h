#ifndef VSTRING_H
#define VSTRING_H

#include <QByteArray>
#include <QString>
#include <QStringView>

class QIODevice;

// Values of "key=value" lines: the text after the first '=' (at most a fixed number of
// characters), trimmed. A line without '=' or starting with it gives the default.
// The number of characters after the '=' that each getter looks at.
constexpr qsizetype IntValueWidth = 16;
constexpr qsizetype FloatValueWidth = 16;
constexpr qsizetype CharValueWidth = 64;
constexpr qsizetype StringValueWidth = 1024;
// The text the getters read: after the first '=', at most width characters, trimmed; null
// when the line has no '=' or starts with it.
QString getValueText(const QString &line, qsizetype width);
// Whole decimal integer in the 32-bit range, else 0.
int getIntValue(const QString &line);
// Leading decimal number (sign, digits, point, exponent), else 0.0; never inf or nan.
float getFloatValue(const QString &line);
// First character of the value; 0 when there is none.
char getCharValue(const QString &line);
// The value; a null string when nothing follows the '=', "" without a '='.
QString getStringValue(const QString &line);

// Digit, '.', '-' or ':'.
bool isNumberChar(char c);
// Every character a decimal digit (true for "", false for a null string).
bool isNumber(const QString &text);
// A plain decimal as an NC program writes it: an optional sign, digits with at most one point
// that has a digit on each side (".5" too), an optional exponent ("e", sign, digits). Nothing
// else, no blanks.
bool isPlainDecimal(QStringView text);
// Every character a blank (true for "", false for a null string).
bool isBlank(const QString &text);

// Fixed notation with up to 6 decimals, without trailing zeros or point.
QString floatToString(double value);

// Decimals a number field shows at most: factors want six, lengths in millimetres and angles
// in degrees four (a tenth of a micrometre), where a computed float's noise starts earlier.
constexpr int FieldDecimals = 6;
constexpr int MeasureDecimals = 4;
// A float as a number field shows it: the shortest fixed text that reads back as the same
// float (what was typed), rounded to decimals where it has more (a computed value's float
// noise: 9.2999992 shows as 9.3); no trailing zeros or point, never "-0", "0" for NaN and
// infinity.
QString fieldText(float value, int decimals = FieldDecimals);

// Replaces every 'from' by 'to' in place; a 0 as 'to' ends the text at the first 'from'.
// True when at least one character was replaced.
bool replaceChar(QString &text, QChar from, QChar to);

// One parameter line of a machine generator: kind, mode, "$" + code, label, standard value
// and the list (the rest of the line). Each result pointer may be null.
void parseParameterLine(const QString &line, bool *layerParameter, bool *isFree, QChar *code,
                        QString *label, QString *standardValue, QString *list);

// Order templates: "{" items "}", where an item is a tag "<...>", a parameter reference "$x"
// or a run of plain text.
// Position of item n (0 = the first), or -1 for an empty text. With passClosingTags, closing
// tags "</...>" are not counted and those right at the position are passed.
int getItemPosition(QStringView text, int n, bool passClosingTags);
// Length of the item the text starts with, or -1 for an empty text.
int getItemLength(QStringView text);

// Reads the next line of a text file without its line end (LF, CR LF or CR). Only the first
// maxLength bytes of a longer line are kept; the rest is skipped. A UTF-8 byte-order mark at
// the very start of the device is skipped. False at the end of the device.
bool readTextLine(QIODevice &device, QByteArray &line, qsizetype maxLength);

#endif // VSTRING_H
