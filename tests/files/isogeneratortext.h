#ifndef ISOGENERATORTEXT_H
#define ISOGENERATORTEXT_H

// The shipped ISO generator as text, and that text with a standard, an order or a line changed,
// for the tests that write programs through variants of it.
#include "testsupport.h"

#include <QByteArray>
#include <QFile>

namespace isogenerator {

inline QByteArray text()
{
    QFile file(sourceDataPath(QStringLiteral("machines/iso.vmg")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The line of the key in [Standards] (or [Pointing]) reads "key = value".
inline QByteArray withStandard(const QByteArray &generator, const QByteArray &key,
                               const QByteArray &value)
{
    QByteArray result;
    for (const QByteArray &line : generator.split('\n')) {
        if (line.startsWith(key + ' '))
            result += key + " = " + value + '\n';
        else
            result += line + '\n';
    }
    return result;
}

// The order's template is code; the generator is unchanged when it has no such order.
inline QByteArray withOrder(QByteArray generator, const QByteArray &name, const QByteArray &code)
{
    const qsizetype at = generator.indexOf('\n' + name + '\n');
    const qsizetype open = at < 0 ? -1 : generator.indexOf('{', at);
    const qsizetype close = open < 0 ? -1 : generator.indexOf('}', open);
    if (close >= 0)
        generator.replace(open + 1, close - open - 1, code);
    return generator;
}

// The line is added right after the section's header line.
inline QByteArray withLine(QByteArray generator, const QByteArray &section, const QByteArray &line)
{
    const qsizetype at = generator.indexOf(section + '\n');
    if (at >= 0)
        generator.insert(at + section.size() + 1, line + '\n');
    return generator;
}

} // namespace isogenerator

#endif // ISOGENERATORTEXT_H
