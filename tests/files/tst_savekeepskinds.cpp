// Every kind of element the drawing commands and the readers make survives the checked save:
// the degenerate inputs of the commands (one point twice, no width, the end on the start),
// texts of several lines, and what the readers take from files on the edge of nothing. The
// save writes what the file keeps and reads back what it wrote, near the origin and 25 m out.
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "files/vfonts.h"
#include "neardegenerate.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// How far the read-back lengths may lie from the drawing's: a flat arc written as its chord
// and a line of no length left out move them by far less.
constexpr double LengthTolerance = 0.002;

struct Kept
{
    int points = 0;
    int lines = 0;
    int arcs = 0;
    int circles = 0;
    int texts = 0;
    double length = 0; // of the lines, arcs and circles
    bool operator==(const Kept &) const = default;
};

// The length of an arc from its chord and radius, in double: the float angles of an arc of a
// huge radius give it no better than a few per cent.
double arcLength(const VElement &arc)
{
    const double r = double(arc.cr);
    const double chord = std::hypot(double(arc.x2) - double(arc.x1), double(arc.y2) - double(arc.y1));
    const double shorter = 2 * r * std::asin(std::min(1.0, chord / (2 * r)));
    double span = double(arc.hasFlags(VElement::REVERSED) ? arc.a1 - arc.a2 : arc.a2 - arc.a1);
    span += span < 0 ? 360 : 0;
    return span > 180 ? 2 * M_PI * r - shorter : shorter;
}

Kept keptOf(const VDrawing &drawing)
{
    Kept kept;
    for (const VElement *e : drawing.elements) {
        if (!e->hasFlags(VElement::ACTIVE) || e->hasAnyFlag(VElement::DELETED))
            continue;
        switch (e->type) {
        case VElement::POINT:
            ++kept.points;
            break;
        case VElement::LINE:
            ++kept.lines;
            kept.length += double(e->getLength());
            break;
        case VElement::ARC:
            ++kept.arcs;
            kept.length += arcLength(*e);
            break;
        case VElement::CIRCLE:
            ++kept.circles;
            kept.length += 2 * M_PI * double(e->cr);
            break;
        case VElement::TEXT:
            ++kept.texts;
            break;
        default:
            break;
        }
    }
    return kept;
}

std::ostream &operator<<(std::ostream &out, const Kept &k)
{
    return out << "points " << k.points << ", lines " << k.lines << ", arcs " << k.arcs
               << ", circles " << k.circles << ", texts " << k.texts << ", length " << k.length;
}

// What a command can make, at the base point b, and what the file keeps of it.
struct MadeCase
{
    const char *name;
    std::function<void(VDrawing &, double b)> make;
    Kept kept; // length: of what the drawing held
};

void addText(VDrawing &d, double b, const char *text, quint32 flags, double radius = 0)
{
    d.addText(b, b, 0, QString::fromUtf8(text), flags, 5, 0, radius, 1, 3, 7, 0, true);
}

const MadeCase madeCases[] = {
    { "point", [](VDrawing &d, double b) { d.addPoint(b, b, 0, true); }, { 1 } },
    { "line", [](VDrawing &d, double b) { d.addLine(b, b, b + 10, b, 0, true); },
      { 0, 1, 0, 0, 0, 10 } },
    { "line of one point clicked twice",
      [](VDrawing &d, double b) { d.addLine(b + 3, b + 4, b + 3, b + 4, 0, true); }, {} },
    { "line shorter than the tolerance",
      [](VDrawing &d, double b) { d.addLine(b, b, b + 0.0004, b, 0, true); }, {} },
    { "rectangle without width",
      [](VDrawing &d, double b) { d.addRectLines(b, b, b, b + 20, 0, true); },
      { 0, 2, 0, 0, 0, 40 } },
    { "arc", [](VDrawing &d, double b) { d.addArc(b, b, 10, 0, 90, false, 0, true); },
      { 0, 0, 1, 0, 0, 15.708 } },
    { "arc whose end is its start",
      [](VDrawing &d, double b) { d.addArc(b, b, 10, 30, 30, false, 0, true); }, {} },
    { "arc just short of a full turn",
      [](VDrawing &d, double b) { d.addArc(b, b, 10, 0, 359.9999, false, 0, true); },
      { 0, 0, 0, 1, 0, 62.832 } },
    { "flat arc of a bulge",
      [](VDrawing &d, double b) { d.addArcBulge(b, b, b + 100, b, 2e-6, 0, true); },
      { 0, 1, 0, 0, 0, 100 } },
    { "circle", [](VDrawing &d, double b) { d.addCircle(b, b, 5, 0, 360, false, 0, true); },
      { 0, 0, 0, 1, 0, 31.416 } },
    { "circle of radius 2e-7",
      [](VDrawing &d, double b) { d.addCircle(b, b, 2e-7, 0, 360, false, 0, true); }, {} },
    { "text of two lines",
      [](VDrawing &d, double b) { addText(d, b, "Part 7\nsteel 2 mm", VElement::TEXTSTRAIGHT); },
      { 0, 0, 0, 0, 2 } },
    { "text of three lines, the middle one empty",
      [](VDrawing &d, double b) { addText(d, b, "A\n\nB", VElement::TEXTSTRAIGHT); },
      { 0, 0, 0, 0, 2 } },
    { "right-aligned text of two lines",
      [](VDrawing &d, double b) {
          addText(d, b, "Part 7\nsteel", VElement::TEXTSTRAIGHT | VElement::TEXTRIGHT);
      },
      { 0, 0, 0, 0, 2 } },
    { "text on an arc of two lines",
      [](VDrawing &d, double b) { addText(d, b, "AB\nCD", VElement::TEXTARCCCW, 50); },
      { 0, 0, 0, 0, 2 } },
};

class SaveKeepsKindsTest : public ProgramFolderTest, public ::testing::WithParamInterface<double>
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    // Saves the drawing checked and reads the file into a drawing of its own.
    Kept savedAndRead(VDrawing &drawing, const QString &name)
    {
        const QString path = dir.filePath(name);
        QString reason;
        EXPECT_EQ(drawing.saveFileChecked(path, &reason), VDrawing::Saved) << qPrintable(reason);
        EXPECT_FALSE(drawing.isModified());
        VDrawing read;
        int note = 0;
        EXPECT_TRUE(read.loadFile(path, &note));
        return keptOf(read);
    }
};

TEST_P(SaveKeepsKindsTest, WhatTheCommandsMakeSavesAsTheFileKeepsIt)
{
    const double base = GetParam();
    for (const MadeCase &c : madeCases) {
        SCOPED_TRACE(c.name);
        VDrawing drawing;
        c.make(drawing, base);
        // Beside it, a line the file keeps whatever happens to the case's element.
        drawing.addLine(base - 50, base - 50, base - 40, base - 50, 0, true);
        Kept expected = c.kept;
        ++expected.lines;
        expected.length += 10;
        const Kept read = savedAndRead(drawing, QStringLiteral("made.dxf"));
        EXPECT_NEAR(read.length, expected.length, LengthTolerance);
        expected.length = read.length;
        EXPECT_EQ(read, expected);
    }
}

TEST_P(SaveKeepsKindsTest, WhatTheReadersTakeFromNearlyNothingSaves)
{
    const double base = GetParam();
    for (const NearDegenerateFile &f : nearDegenerateFiles(base)) {
        SCOPED_TRACE(f.name);
        const QString source = dir.filePath(QLatin1String(f.fileName));
        {
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(f.content);
        }
        VDrawing drawing;
        int note = -1;
        ASSERT_TRUE(drawing.loadFile(source, &note));
        // Taken without a remark.
        EXPECT_EQ(note, 0);
        EXPECT_TRUE(drawing.passedOver.isEmpty()) << qPrintable(drawing.passedOver);
        const Kept loaded = keptOf(drawing);
        const Kept read = savedAndRead(drawing, QStringLiteral("read.dxf"));
        if (f.lines >= 0)
            EXPECT_EQ(read.lines, f.lines);
        else
            EXPECT_GT(read.lines, 2);
        EXPECT_EQ(read.arcs, f.arcs);
        EXPECT_EQ(read.circles, f.circles);
        EXPECT_NEAR(read.length, loaded.length, LengthTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, SaveKeepsKindsTest, ::testing::Values(0.0, 25000.0),
                         [](const auto &info) {
                             return info.param == 0.0 ? std::string("origin")
                                                      : std::string("far");
                         });

} // namespace
