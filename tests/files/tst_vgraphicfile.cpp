// Loading and saving a whole drawing, the reader chosen by the file's extension.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfonts.h"
#include "files/vreadnote.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh fixture, so every test has its own temporary folder that is removed with
// its contents when the test ends.
class GraphicFileTest : public ::testing::Test
{
protected:
    // Runs once before the first test of the suite: it points the shared VIni settings at the
    // source data folder and calls fonts() a single time for all tests.
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    // Creates or truncates the named file in the temporary folder, writes the bytes and returns
    // the full path; a failed open is only a non-fatal expectation, so the load that follows fails
    // on its own.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

// A minimal DXF with one LINE on layer cut, from (25000, 12000) to (25040, 12000), with group
// codes 10/20 for the start and 11/21 for the end.
const QByteArray OneLineDxf = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\ncut\n 10\n25000\n 20\n"
                              "12000\n 11\n25040\n 21\n12000\n  0\nENDSEC\n  0\nEOF\n";

// The type is the last suffix in any case; every type reads with its own reader; other types
// read nothing but still tell the views once.
TEST_F(GraphicFileTest, TheLastSuffixChoosesTheReader)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool loads;
    };
    // notes.txt and noextension hold valid DXF text, so their rejection can come only from the
    // name.
    const Case cases[] = {
        { "plan.dxf", OneLineDxf, true },
        { "PLAN.DXF", OneLineDxf, true },
        { "plan.v2.dxf", OneLineDxf, true },
        { "plate.nc", "G0 X0 Y0\nG1 X25 Y0\n", true },
        { "plate.cnc", "G0 X0 Y0\nG1 X25 Y0\n", true },
        { "plate.ngc", "G0 X0 Y0\nG1 X25 Y0\n", true },
        { "PLATE.TAP", "G0 X0 Y0\nG1 X25 Y0\n", true },
        { "plot.plt", "IN;PU0,0;PD400,0;", true },
        { "plot.hp", "IN;PU0,0;PD400,0;", true },
        { "notes.txt", OneLineDxf, false },
        { "noextension", OneLineDxf, false },
    };
    for (const Case &c : cases) {
        // A new drawing and new spies in each case keep the signal counts at zero before the load.
        VGraphic g;
        QSignalSpy layers(&g, &VGraphic::updateLayers);
        QSignalSpy changed(&g, &VGraphic::graphicChanged);
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        EXPECT_EQ(g.loadFile(path), c.loads) << c.name;
        // fileName is set only by a successful load; a failed one leaves it empty.
        EXPECT_EQ(g.fileName, c.loads ? path : QString()) << c.name;
        EXPECT_EQ(!g.elements.isEmpty(), c.loads) << c.name;
        // Exactly one signal of each kind even when nothing is read, as the test's own comment
        // requires.
        EXPECT_EQ(layers.count(), 1) << c.name;
        EXPECT_EQ(changed.count(), 1) << c.name;
        // Both emit flags are true after every load, whether it succeeded or failed.
        EXPECT_TRUE(g.emitUpdateLayers && g.emitGraphicChanged) << c.name;
    }
    VGraphic g;
    // A known suffix on a file that does not exist still fails and leaves fileName empty.
    EXPECT_FALSE(g.loadFile(dir.filePath(QStringLiteral("missing.dxf"))));
    EXPECT_TRUE(g.fileName.isEmpty());
}

// Every load says what happened: the reason of a failure, or a remark on a drawing that is
// empty or incomplete; a file read whole with elements needs none.
TEST_F(GraphicFileTest, EveryLoadSaysWhatHappened)
{
    // A fixed byte pattern, with no random seed, so it is the same on every run; for example i = 1
    // gives (7919 + 13) % 251 = 151.
    QByteArray noise(2048, Qt::Uninitialized);
    for (qsizetype i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    // The only entity is a 3DFACE; the expected result is a successful load with the NoElements
    // note and no counted elements.
    const QByteArray faces = "  0\nSECTION\n  2\nENTITIES\n  0\n3DFACE\n  8\n0\n 10\n0\n 20\n0\n"
                             " 30\n0\n 11\n1\n 21\n0\n 31\n0\n  0\nENDSEC\n  0\nEOF\n";
    // A folder whose name ends in .dxf, so the suffix picks the DXF reader while the path is not a
    // regular file.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("afolder.dxf")));
    struct Case
    {
        const char *name;
        QByteArray bytes; // null: write no file
        bool loads;
        int note;
        int elements;
    };
    const Case cases[] = {
        { "plan.dxf", OneLineDxf, true, VReadNote::None, 1 },
        { "noise.dxf", noise, false, VReadNote::NotDxf, 0 },
        { "faces.dxf", faces, true, VReadNote::NoElements, 0 },
        { "cut.dxf", OneLineDxf.left(OneLineDxf.indexOf("  0\nENDSEC")), true, VReadNote::CutShort,
          1 },
        { "cutearly.dxf", OneLineDxf.left(20), true, VReadNote::CutShort, 0 },
        { "empty.dxf", "", false, VReadNote::Empty, 0 },
        { "missing.dxf", QByteArray(), false, VReadNote::Missing, 0 },
        { "afolder.dxf", QByteArray(), false, VReadNote::NotAFile, 0 },
        { "notes.txt", OneLineDxf, false, VReadNote::UnknownType, 0 },
        { "missing.txt", QByteArray(), false, VReadNote::Missing, 0 },
        { "plate.ngc", "G0 X0 Y0\nG1 X25 Y0\n", true, VReadNote::None, 1 },
        { "expressions.ngc", "G0 X0 Y0\nG1 X[1+2] Y#5\n", true, VReadNote::NoElements, 0 },
        { "someexpressions.nc", "G1 X10\nG1 X[10+#1]\nG1 Y5\n", true, VReadNote::None, 2 },
        { "comments.nc", "(X10 Y10)\n", true, VReadNote::NoElements, 0 },
        { "inches.ngc", "G20\nG0 X0 Y0\nG1 X4 Y0\n", true, VReadNote::InInches, 1 },
        { "empty.nc", "", false, VReadNote::Empty, 0 },
        { "endless.d", "N1 G71 L2\nN2 G72 G71 L1\n", false, VReadNote::EndlessProgram, 0 },
        { "init.plt", "IN;", true, VReadNote::NoElements, 0 },
        { "empty.plt", "", false, VReadNote::Empty, 0 },
    };
    // supportSubroutines is global state; the loop holds only non-fatal checks, so the old value
    // is always restored afterwards.
    const bool subroutines = VIni::instance()->supportSubroutines;
    VIni::instance()->supportSubroutines = true;
    for (const Case &c : cases) {
        // A null byte array writes no file, which leaves the path missing or pointing at the
        // folder.
        const QString path = c.bytes.isNull() ? dir.filePath(QString::fromLatin1(c.name))
                                              : write(QString::fromLatin1(c.name), c.bytes);
        VGraphic g;
        int note = -1;
        EXPECT_EQ(g.loadFile(path, &note), c.loads) << c.name;
        EXPECT_EQ(note, c.note) << c.name;
        int elements = 0;
        for (const VElement *e : std::as_const(g.elements))
            elements += e->hasFlags(VElement::ACTIVE) && e->type != VElement::RAPID ? 1 : 0;
        EXPECT_EQ(elements, c.elements) << c.name;
    }
    VIni::instance()->supportSubroutines = subroutines;
}

// Saving writes the whole drawing, tagged and hidden elements included, and only as DXF.
TEST_F(GraphicFileTest, SavingWritesDxfOnly)
{
    VGraphic g;
    const int layer = g.addLayer(QStringLiteral("cut"));
    g.addLine(25000, 12000, 25040, 12000, layer, false);
    g.addCircle(25020, 12015, 5, 0, 0, false, layer, false);
    // One element is tagged and the other hidden; the reloaded drawing must still hold both.
    g.elements.first()->setFlags(VElement::TAGGED);
    g.elements.last()->clearFlags(VElement::VISIBLE);

    const QString drawing = dir.filePath(QStringLiteral("out.vdr"));
    // A .vdr suffix is refused, and no file is created.
    EXPECT_FALSE(g.saveFile(drawing));
    EXPECT_FALSE(QFile::exists(drawing));

    const QString path = dir.filePath(QStringLiteral("out.dxf"));
    ASSERT_TRUE(g.saveFile(path));
    EXPECT_EQ(g.fileName, path);
    VGraphic back;
    ASSERT_TRUE(back.loadFile(path));
    ASSERT_EQ(back.elements.size(), 2);
    const VElement *line = back.elements.at(0);
    EXPECT_EQ(line->type, VElement::LINE);
    // The coordinates pass through DXF text, so they are compared with samePoint rather than ==.
    EXPECT_TRUE(samePoint(line->x1, line->y1, 25000, 12000));
    EXPECT_TRUE(samePoint(line->x2, line->y2, 25040, 12000));
    const VElement *circle = back.elements.at(1);
    EXPECT_EQ(circle->type, VElement::CIRCLE);
    EXPECT_TRUE(samePoint(circle->cx, circle->cy, 25020, 12015));
}

} // namespace
