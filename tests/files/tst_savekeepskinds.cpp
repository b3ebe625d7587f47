// Every kind of element the drawing commands and the readers make survives the checked save:
// the degenerate inputs of the commands (one point twice, no width, the end on the start),
// texts of several lines, and what the readers take from files on the edge of nothing. The
// save writes what the file keeps and reads back what it wrote, near the origin and 25 m out;
// what a file holds nothing of (a rapid mark, a line whose ends are one point) it names. Hole
// marks of NC programs are kept as points.
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "files/vfonts.h"
#include "neardegenerate.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

class FarShortLinesTest : public ProgramFolderTest
{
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

// What a reader made, as a saved file gives it back: the kind, the layer and the ends. A hole
// mark comes back as a point; an arc may come back as the line of its ends, and run either way.
struct Shape
{
    int type;
    QString layer;
    VPointD from;
    VPointD to;
};

std::ostream &operator<<(std::ostream &out, const Shape &s)
{
    return out << s.type << " on " << qPrintable(s.layer) << " " << s.from.x << "," << s.from.y
               << " " << s.to.x << "," << s.to.y;
}

bool sameEnds(const Shape &a, const Shape &b, bool eitherWay)
{
    const auto same = [](const VPointD &p, const VPointD &q) {
        return withinTolerance(p.x, q.x) && withinTolerance(p.y, q.y);
    };
    return (same(a.from, b.from) && same(a.to, b.to))
        || (eitherWay && same(a.from, b.to) && same(a.to, b.from));
}

// The live elements as shapes; with named, what the save names is left out: a rapid mark that
// marks no hole and a line whose ends are one point.
std::vector<Shape> shapesOf(const VDrawing &drawing, bool named)
{
    std::vector<Shape> shapes;
    for (const VElement *e : drawing.elements) {
        if (!e->hasFlags(VElement::ACTIVE) || e->hasAnyFlag(VElement::DELETED))
            continue;
        int type = e->type;
        if (type == VElement::RAPID && e->hasFlags(VElement::HOLE))
            type = VElement::POINT;
        const bool onePoint = type == VElement::LINE && samePoint(e->x1, e->y1, e->x2, e->y2);
        if (named && (type == VElement::RAPID || onePoint))
            continue;
        shapes.push_back({ type, drawing.getLayerName(e->layer),
                           { double(e->x1), double(e->y1) }, { double(e->x2), double(e->y2) } });
    }
    return shapes;
}

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 6);
}

// A file of a reader's kind, placed from the base point b, and what a save does with it.
struct ReaderCase
{
    const char *name;
    const char *fileName;
    std::function<QByteArray(double b)> content;
    Kept kept;             // as the saved file reads back; length not compared
    std::vector<int> named; // language texts of the kinds the save names, with one each
};

const ReaderCase readerCases[] = {
    { "drill holes of an NC program", "holes.nc",
      [](double b) {
          return "G0 X" + number(b) + " Y" + number(b) + " Z5\nG81 X" + number(b + 10) + " Y"
              + number(b + 10) + " Z-3 R1\nX" + number(b + 20) + "\nX" + number(b + 30)
              + "\nG80\n";
      },
      { 3 }, {} },
    { "eight holes and a cut", "holescut.nc",
      [](double b) {
          QByteArray nc = "G0 X" + number(b) + " Y" + number(b) + " Z5\nG81 X" + number(b + 5)
              + " Y" + number(b + 5) + " Z-2 R1\n";
          for (int i = 1; i < 8; ++i)
              nc += "X" + number(b + 5 + 10 * i) + "\n";
          return nc + "G80\nG0 X" + number(b) + " Y" + number(b - 10) + "\nG1 Z-1\nG1 X"
              + number(b + 50) + "\n";
      },
      { 8, 1 }, {} },
    { "rapid moves of an NC program", "rapid.nc",
      [](double b) {
          return "G0 X" + number(b + 10) + " Y" + number(b + 10) + "\nG0 X" + number(b + 20)
              + " Y" + number(b + 10) + "\nG1 X" + number(b + 20) + " Y" + number(b + 20) + "\n";
      },
      { 0, 1 }, { 885 } },
    { "pen strokes of a plot", "strokes.plt",
      [](double b) {
          const QByteArray x = QByteArray::number(qint64(b * 10));
          const QByteArray x2 = QByteArray::number(qint64(b * 10) + 500);
          return "IN;SP1;PU" + x + "," + x + ";PD" + x2 + "," + x + "," + x2 + "," + x2 + ";PU;";
      },
      { 0, 2 }, {} },
    { "near-flat arc of a drawing", "flatarc.dxf",
      [](double b) {
          // Radius 50 m over 0.01 degrees: 8.7 mm long, 0.2 micrometres off its chord.
          return "  0\nSECTION\n  2\nENTITIES\n  0\nARC\n  8\nflat\n 10\n" + number(b - 50000)
              + "\n 20\n" + number(b) + "\n 40\n50000\n 50\n0\n 51\n0.01\n  0\nENDSEC\n  0\nEOF\n";
      },
      { 0, 0, 1 }, {} },
    { "short line far out of a drawing", "shortline.dxf",
      [](double b) {
          // Two float steps at 25 m, which the reader keeps as a line.
          const double length = std::max(0.002, 2 * floatStepAt(b));
          return "  0\nSECTION\n  2\nENTITIES\n" + dxfLine(b, b, b + length, b)
              + "  0\nENDSEC\n  0\nEOF\n";
      },
      { 0, 1 }, {} },
};

TEST_P(SaveKeepsKindsTest, WhatTheReadersMakeIsWrittenOrNamedAndReadsBackTheSame)
{
    const double base = GetParam();
    VIni *ini = VIni::instance();
    for (const ReaderCase &c : readerCases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath(QLatin1String(c.fileName));
        {
            QFile file(source);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content(base));
        }
        VDrawing drawing;
        ASSERT_TRUE(drawing.loadFile(source));
        const QString saved = dir.filePath(QStringLiteral("kinds.dxf"));
        QString reason;
        ASSERT_EQ(drawing.saveFileChecked(saved, &reason), VDrawing::Saved) << qPrintable(reason);
        // Whatever the file holds nothing of is named, with its count.
        QStringList named;
        for (int text : c.named)
            named << ini->getText(text) + QStringLiteral(" 1");
        EXPECT_EQ(reason, named.isEmpty() ? QString()
                                          : QString(ini->getText(880) + u' ' + named.join(u", ")));
        VDrawing read;
        int note = -1;
        ASSERT_TRUE(read.loadFile(saved, &note));
        EXPECT_EQ(note, 0);
        Kept kept = keptOf(read);
        kept.length = 0;
        EXPECT_EQ(kept, c.kept);
        // The same drawing, in the same order, but what was named.
        const std::vector<Shape> before = shapesOf(drawing, true);
        const std::vector<Shape> after = shapesOf(read, false);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            const bool arc = before[i].type == VElement::ARC;
            EXPECT_TRUE(after[i].type == before[i].type || (arc && after[i].type == VElement::LINE))
                << before[i] << " came back as " << after[i];
            EXPECT_EQ(after[i].layer, before[i].layer);
            EXPECT_TRUE(sameEnds(after[i], before[i], arc)) << before[i] << " came back as " << after[i];
        }
    }
}

// Lines a mirror and a move leave a few float steps long far from the origin, 65 m and 250 m
// out, across and along: one step apart the ends are one point to the reader, and the save
// names the line; two steps apart it is a line, written and read back.
struct FarLineCase
{
    const char *name;
    double x;
    double y;
    int stepsX;
    int stepsY;
    bool written;
};

const FarLineCase farLineCases[] = {
    { "one step along x at 65.6 m", 65600, 1000, 1, 0, false },
    { "one step along y at 250 m", 3000, 250000, 0, 1, false },
    { "one step each way at 250 m", 250000, 250000, 1, 1, false },
    { "one step each way at 65.6 m and 131.2 m", 65600, 131200, 1, 1, false },
    { "two steps along x at 65.6 m", 65600, 1000, 2, 0, true },
    { "two steps each way at 250 m", 250000, 250000, 2, 2, true },
};

float stepsUp(float value, int steps)
{
    for (int i = 0; i < steps; ++i)
        value = std::nextafter(value, HUGE_VALF);
    return value;
}

TEST_F(FarShortLinesTest, AreWrittenOrNamed)
{
    for (const FarLineCase &c : farLineCases) {
        SCOPED_TRACE(c.name);
        VDrawing drawing;
        const float x = float(c.x);
        const float y = float(c.y);
        drawing.addLine(x, y, stepsUp(x, c.stepsX), stepsUp(y, c.stepsY), 0, true);
        drawing.addLine(x, y, x + 10, y + 10, 0, true);
        const QString path = dir.filePath(QStringLiteral("far.dxf"));
        QString reason;
        ASSERT_EQ(drawing.saveFileChecked(path, &reason), VDrawing::Saved) << qPrintable(reason);
        VIni *ini = VIni::instance();
        EXPECT_EQ(reason, c.written ? QString()
                                    : QString(ini->getText(880) + u' ' + ini->getText(881)
                                              + QStringLiteral(" 1")));
        VDrawing read;
        ASSERT_TRUE(read.loadFile(path));
        EXPECT_EQ(keptOf(read).lines, c.written ? 2 : 1);
        if (c.written) {
            const VElement *line = read.elements.at(0);
            EXPECT_EQ(line->x1, x);
            EXPECT_EQ(line->y1, y);
            EXPECT_EQ(line->x2, stepsUp(x, c.stepsX));
            EXPECT_EQ(line->y2, stepsUp(y, c.stepsY));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, SaveKeepsKindsTest, ::testing::Values(0.0, 25000.0),
                         [](const auto &info) {
                             return info.param == 0.0 ? std::string("origin")
                                                      : std::string("far");
                         });

} // namespace
