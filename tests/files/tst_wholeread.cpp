// Whether a read is whole is decided in one place, for every kind of file, and a read past
// the layers a drawing holds says how many elements went to "default", from how many layers.
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "drawingdescription.h"
#include "files/vreadnote.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QSet>

#include <set>

#include <gtest/gtest.h>

#include <functional>

namespace {

class WholeReadTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        return DrawingDescription::writeFile(dir.filePath(name), bytes);
    }
    QString text(int number) const { return ini->getText(number); }
};

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 3);
}

QByteArray lineEntity(const QByteArray &layer, double x, double y)
{
    return "  0\nLINE\n  8\n" + layer + "\n 10\n" + number(x) + "\n 20\n" + number(y) + "\n 11\n"
        + number(x + 5) + "\n 21\n" + number(y) + "\n";
}

QByteArray entities(const QByteArray &inside)
{
    return "  0\nSECTION\n  2\nENTITIES\n" + inside + "  0\nENDSEC\n  0\nEOF\n";
}

// One predicate for every caller: what it says of each kind of read, and with an empty
// drawing allowed (a save of a drawing of nothing reads back as nothing).
TEST_F(WholeReadTest, TheReadSaysWhetherItIsWhole)
{
    const QByteArray twoLines = entities(lineEntity("0", 0, 0) + lineEntity("0", 25000, 25000));
    const struct
    {
        const char *name;
        const char *file;
        QByteArray bytes;
        int fault;
        int faultWhenEmptyMayBe;
    } cases[] = {
        { "a whole DXF", "whole.dxf", twoLines, 0, 0 },
        { "a DXF without its end", "cut.dxf", twoLines.left(twoLines.indexOf("  0\nEOF")),
          VReadNote::EndsEarly, VReadNote::EndsEarly },
        { "a DXF cut inside an entity", "cutentity.dxf",
          twoLines.left(twoLines.lastIndexOf(" 11\n")), VReadNote::EndsEarly,
          VReadNote::EndsEarly },
        { "a whole DXF of nothing", "nothing.dxf", entities(QByteArray()),
          VReadNote::HoldsNothing, 0 },
        { "an empty file", "empty.dxf", QByteArray(), VReadNote::Empty, VReadNote::Empty },
        { "no DXF", "text.dxf", "hello\nworld\n", VReadNote::NotDxf, VReadNote::NotDxf },
        { "an NC program", "plate.nc", "G0 X0 Y0\nG1 X25 Y0 F100\nM30\n", 0, 0 },
        { "an NC program of no move", "still.nc", "%\nM3 S1000\nM30\n%\n",
          VReadNote::HoldsNothing, 0 },
        { "a plot", "plate.plt", "IN;SP1;PU0,0;PD400,0;", 0, 0 },
        { "a plot of no line", "still.plt", "IN;SP1;PU0,0;", VReadNote::HoldsNothing, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VDrawing drawing;
        int note = 0;
        const bool loaded = drawing.loadFile(write(QString::fromLatin1(c.file), c.bytes), &note);
        const int fault = VReadNote::readFault(drawing, loaded, note);
        EXPECT_EQ(fault, c.fault) << qPrintable(text(fault));
        EXPECT_EQ(VReadNote::isWholeRead(drawing, loaded, note), c.fault == 0);
        EXPECT_EQ(VReadNote::readFault(drawing, loaded, note, true), c.faultWhenEmptyMayBe);
    }
}

// A save of a drawing of nothing reads back as nothing, and that is whole.
TEST_F(WholeReadTest, ADrawingOfNothingStillSaves)
{
    VDrawing drawing;
    QString reason;
    EXPECT_EQ(drawing.saveFileChecked(dir.filePath(QStringLiteral("nothing.dxf")), &reason),
              VDrawing::Saved)
        << qPrintable(reason);
}

// Each of the three readers past the layers a drawing holds: the layer list fills up, the
// elements of the other names go to "default", and the open says how many from how many.
TEST_F(WholeReadTest, ElementsPastTheLayerLimitAreNamed)
{
    // Named layers, one drawn element each; at is where the drawing lies.
    const struct
    {
        const char *name;
        const char *file;
        std::function<QByteArray(int layers, double at)> bytes;
        std::function<QString(int)> layerName;
    } kinds[] = {
        { "DXF layers", "layers.dxf",
          [](int layers, double at) {
              QByteArray inside;
              for (int i = 0; i < layers; ++i)
                  inside += lineEntity("L" + QByteArray::number(i), at + 10 * i, at);
              return entities(inside);
          },
          [](int i) { return QStringLiteral("L%1").arg(i); } },
        { "HP-GL pens", "pens.plt",
          [](int pens, double at) {
              // Plotter units of 0.025 mm.
              const qint64 origin = qint64(at * 40);
              QByteArray plot = "IN;";
              for (int i = 1; i <= pens; ++i)
                  plot += "SP" + QByteArray::number(i) + ";PU" + QByteArray::number(origin + 400 * i)
                      + "," + QByteArray::number(origin) + ";PD"
                      + QByteArray::number(origin + 400 * i + 200) + ","
                      + QByteArray::number(origin) + ";";
              return plot;
          },
          [](int i) { return QString::number(i + 1); } },
        { "NC heights", "heights.nc",
          [](int heights, double at) {
              QByteArray program = "G90 G21 G17\nG0 Z5\n";
              for (int i = 0; i < heights; ++i) {
                  const double x = at + 10 * i;
                  program += "G0 X" + number(x) + " Y" + number(at) + "\nG1 Z-" + number(0.01 * (i + 1))
                      + " F100\nG1 X" + number(x + 5) + "\nG0 Z5\n";
              }
              return program + "M30\n";
          },
          [](int i) { return QStringLiteral("Z-%1").arg(0.01 * (i + 1), 0, 'f', 3); } },
    };
    for (const double at : { 0.0, 25000.0 }) {
        for (const auto &kind : kinds) {
            for (const int names : { 300, 200 }) {
                SCOPED_TRACE(testing::Message() << kind.name << " " << names << " at " << at);
                const QByteArray bytes = kind.bytes(names, at);
                const QString path = write(QString::fromLatin1(kind.file), bytes);
                if (path.endsWith(QLatin1String(".nc"))) {
                    // The interpreter cuts at as many heights as the program names.
                    QByteArray output, errors;
                    ASSERT_TRUE(runRs274(path, output, errors)) << errors.constData();
                    std::set<qint64> depths;
                    for (const Rs274Move &move : canonicalMoves(output)) {
                        if (move.kind == Rs274Move::Feed && move.z < 0)
                            depths.insert(qRound64(move.z * 1000));
                    }
                    EXPECT_EQ(depths.size(), size_t(names));
                }
                VDrawing drawing;
                int note = 0;
                ASSERT_TRUE(drawing.loadFile(path, &note));
                // The names that got no layer of their own, and the cuts that went to default.
                QStringList missing;
                for (int i = 0; i < names; ++i) {
                    if (drawing.getLayerNumber(kind.layerName(i)) == 0)
                        missing << kind.layerName(i);
                }
                const int fallback = drawing.getLayerNumber(QStringLiteral("default"));
                int onDefault = 0;
                for (const VElement *e : drawing.elements) {
                    if (e->hasFlags(VElement::ACTIVE) && e->type != VElement::RAPID
                        && e->layer == fallback)
                        ++onDefault;
                }
                const QString said = QStringLiteral("%1 %2 %3 %4")
                                         .arg(onDefault)
                                         .arg(text(VReadNote::ElementsOn))
                                         .arg(missing.size())
                                         .arg(text(VReadNote::LayersPastLimit));
                if (names < VDrawing::MaxLayers - 2) {
                    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(' '));
                    EXPECT_FALSE(drawing.passedOver.contains(text(VReadNote::ElementsOn)))
                        << qPrintable(drawing.passedOver);
                    continue;
                }
                EXPECT_EQ(drawing.layers.size(), VDrawing::MaxLayers);
                EXPECT_GE(missing.size(), 300 - VDrawing::MaxLayers);
                EXPECT_EQ(onDefault, missing.size());
                EXPECT_TRUE(drawing.passedOver.contains(said)) << qPrintable(drawing.passedOver);
                // Whole all the same: every element is there, on a layer the file names not.
                EXPECT_TRUE(VReadNote::isWholeRead(drawing, true, note));
            }
        }
    }
}

} // namespace
