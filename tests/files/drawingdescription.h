#ifndef DRAWINGDESCRIPTION_H
#define DRAWINGDESCRIPTION_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class VElement;
class VDrawing;

// What a reader put into a document, as the golden files of the reader tests write it: a
// line "LAYERS <names>", then one line per live element ("LINE <layer> x1 y1 x2 y2", "ARC
// <layer> cx cy r a1 a2 [R]", "CIRCLE ...", "POINT ...", "TEXT ..."), numbers in golden form.
namespace DrawingDescription {

// The elements a user sees (ACTIVE, not DELETED), of one type when type is not NOTYPE.
QList<const VElement *> live(const VDrawing &g, int type = 0);
// Layout and alignment bits of a text as "STRAIGHT|LEFT"; "-" for none.
QString textFlags(quint32 flags);
QStringList describe(const VDrawing &g);
// The first line of a description: "LAYERS" and the names of the used layers.
QString layerLine(const VDrawing &g);
// Whether every geometry value of every element is finite.
bool allFiniteElements(const VDrawing &g);
// Every line starts where the one before ends (within 0.001).
bool isChain(const QList<const VElement *> &lines);
// Splits a description line at blanks, keeping "quoted parts" together.
QStringList tokens(const QString &line);
// Numbers agree within the rounding of the description; everything else exactly.
bool sameLine(const QString &actual, const QString &expected);
// A test failure, with both descriptions, where they differ in length or in any line.
void expectDescription(const QStringList &actual, const QStringList &expected, const char *name);

// The lines of a golden file, trimmed, without blank lines and '#' comments; false when the
// file cannot be read.
bool readExpectedLines(const QString &path, QStringList *lines);

// Writes the bytes to the file (a test failure when it cannot) and returns its path.
QString writeFile(const QString &path, const QByteArray &bytes);

// Reads the file into a new document (a plain drawing, or a view where a test undoes) with
// the reader class. The reader's result in ok.
template<typename Reader, typename Drawing = VDrawing>
std::unique_ptr<Drawing> readInto(const QString &path, bool *ok = nullptr);

} // namespace DrawingDescription

#include "core/vdrawing.h"

template<typename Reader, typename Drawing>
std::unique_ptr<Drawing> DrawingDescription::readInto(const QString &path, bool *ok)
{
    auto graphic = std::make_unique<Drawing>();
    Reader file(path, graphic.get());
    const bool result = file.load();
    if (ok)
        *ok = result;
    return graphic;
}

#endif // DRAWINGDESCRIPTION_H
