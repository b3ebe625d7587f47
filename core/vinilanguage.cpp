#include "core/vini.h"
#include "core/vstring.h"

#include <QFile>

#include <limits>

namespace {

// Longest line taken from the language file; a text is at most TextLength characters.
constexpr qsizetype LanguageLineLength = 4096;
constexpr qsizetype TextStart = 5;
constexpr qsizetype TextLength = 256;

// The number behind the language letter, as "%*c%d" reads it: blanks, a sign, digits.
// False when there is no number or it does not fit an int.
bool readTextNumber(const QString &line, int &number)
{
    qsizetype pos = 1;
    while (pos < line.size() && line.at(pos).isSpace())
        ++pos;
    bool negative = false;
    if (pos < line.size()
        && (line.at(pos) == QLatin1Char('+') || line.at(pos) == QLatin1Char('-'))) {
        negative = line.at(pos) == QLatin1Char('-');
        ++pos;
    }
    const qsizetype digitsStart = pos;
    long long value = 0;
    while (pos < line.size() && line.at(pos) >= QLatin1Char('0')
           && line.at(pos) <= QLatin1Char('9')) {
        value = value * 10 + (line.at(pos).unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            return false;
        ++pos;
    }
    if (pos == digitsStart)
        return false;
    number = int(negative ? -value : value);
    return true;
}

} // namespace

bool VIni::loadLanguage()
{
    QFile file(languageFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QChar letter = QLatin1Char(language);
    QByteArray raw;
    while (readTextLine(file, raw, LanguageLineLength)) {
        // Inner runs of white space become one blank before anything else.
        const QString line = QString::fromUtf8(raw).simplified();
        if (line.isEmpty() || line.at(0) != letter)
            continue;
        int n = -1;
        if (!readTextNumber(line, n) || n < 0 || n >= TextCount)
            continue;
        // The text always starts at character 5, whatever the width of the number.
        if (line.size() <= TextStart) {
            texts[n] = QString();
            continue;
        }
        QString text = line.mid(TextStart, TextLength);
        text.replace(QLatin1Char('~'), QLatin1Char('\n'));
        texts[n] = text;
    }
    return true;
}

QString VIni::getText(int n) const
{
    if (n < 0 || n >= TextCount || texts[n].isNull())
        return QStringLiteral("");
    return texts[n];
}
