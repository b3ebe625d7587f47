// TEXT entities of DXF files: the settings the program keeps in extended data.
#include "files/vdxftext.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfiledxf.h"
#include "files/vfonts.h"
#include "drawingdescription.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using DrawingDescription::live;

class VDxfTextTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite, not per test: the program folder is pointed at the source
    // test data before fonts() is called.
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    // The live elements of a DXF text read into a new drawing.
    std::unique_ptr<VGraphic> loadBytes(const QByteArray &bytes)
    {
        // Every call writes to the same in.dxf in the fixture's folder and overwrites it. The
        // result of load() is not checked here, so callers judge the read by the elements they
        // find.
        const QString path = dir.filePath(QStringLiteral("in.dxf"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto g = std::make_unique<VGraphic>();
        VFileDxf(path, g.get()).load();
        return g;
    }

    using Pairs = std::vector<std::pair<int, const char *>>;
    // Builds DXF group pairs: the code is right-justified to width 3 and put on its own line, with
    // the value on the next line. For example, {0, "TEXT"} gives "  0\nTEXT\n". Codes wider than 3
    // are not cut, so {1001, "VANTREL"} gives "1001\nVANTREL\n".
    static QByteArray pairs(const Pairs &list)
    {
        QByteArray text;
        for (const auto &[code, value] : list)
            text += QByteArray::number(code).rightJustified(3) + '\n' + value + '\n';
        return text;
    }

    // Each fixture instance gets its own temporary folder, and the folder is removed together with
    // the fixture.
    QTemporaryDir dir;
};

// A text of height 10 with the given extended data; without ours it has the spacings 2, 6
// and 14 that the reader gives every text of another program.
TEST_F(VDxfTextTest, ExtendedDataGivesTheSettings)
{
    // The block's layout, as the cases below bear out: the application name (1001), the record
    // name (1000), the layout code (1070), then four reals (1040) for radius, letter, word and
    // line spacing. Here the layout is 0 and the radius 0, with spacings 1.5, 4.25 and 11.
    const Pairs ours = { { 1001, "VANTREL" }, { 1000, "TEXT" },  { 1070, "0" },  { 1040, "0" },
                         { 1040, "1.5" },     { 1040, "4.25" },  { 1040, "11" } };
    // A foreign block with its own TEXT record. It is placed before, after or instead of ours to
    // show that only the block carrying our application name is read.
    const Pairs other = { { 1001, "OTHERAPP" }, { 1000, "TEXT" }, { 1040, "99" }, { 1070, "7" } };
    // The expected values map onto the element fields: letter onto x2, word onto cx, line onto cy
    // and radius onto cr. layout is compared with the three layout bits only.
    const struct
    {
        const char *name;
        Pairs data;
        const char *style;
        double letter, word, line, radius;
        quint32 layout;
    } cases[] = {
        { "none: in proportion to the height", {}, "normal", 2, 6, 14, 0, VElement::TEXTSTRAIGHT },
        { "ours", ours, "normal", 1.5, 4.25, 11, 0, VElement::TEXTSTRAIGHT },
        { "another application's before ours", [&] {
              Pairs p = other;
              p.insert(p.end(), ours.begin(), ours.end());
              return p;
          }(), "normal", 1.5, 4.25, 11, 0, VElement::TEXTSTRAIGHT },
        { "another application's after ours", [&] {
              Pairs p = ours;
              p.insert(p.end(), other.begin(), other.end());
              return p;
          }(), "normal", 1.5, 4.25, 11, 0, VElement::TEXTSTRAIGHT },
        { "another application's alone", other, "normal", 2, 6, 14, 0, VElement::TEXTSTRAIGHT },
        { "ours cut short", { { 1001, "VANTREL" }, { 1000, "TEXT" }, { 1070, "0" }, { 1040, "0" },
                              { 1040, "1.5" } }, "normal", 2, 6, 14, 0, VElement::TEXTSTRAIGHT },
        { "another record name", { { 1001, "VANTREL" }, { 1000, "LINE" }, { 1070, "0" },
                                   { 1040, "0" }, { 1040, "1.5" }, { 1040, "4.25" },
                                   { 1040, "11" } }, "normal", 2, 6, 14, 0, VElement::TEXTSTRAIGHT },
        { "a value that is no number", { { 1001, "VANTREL" }, { 1000, "TEXT" }, { 1070, "0" },
                                         { 1040, "0" }, { 1040, "wide" }, { 1040, "4.25" },
                                         { 1040, "11" } }, "normal", 2, 6, 14, 0,
          VElement::TEXTSTRAIGHT },
        { "a value beyond range", { { 1001, "VANTREL" }, { 1000, "TEXT" }, { 1070, "0" },
                                    { 1040, "0" }, { 1040, "1e300" }, { 1040, "4.25" },
                                    { 1040, "11" } }, "normal", 2, 6, 14, 0,
          VElement::TEXTSTRAIGHT },
        { "an unknown layout", { { 1001, "VANTREL" }, { 1000, "TEXT" }, { 1070, "3" },
                                 { 1040, "0" }, { 1040, "1.5" }, { 1040, "4.25" },
                                 { 1040, "11" } }, "normal", 2, 6, 14, 0, VElement::TEXTSTRAIGHT },
        { "on an arc", { { 1001, "VANTREL" }, { 1000, "TEXT" }, { 1070, "2" }, { 1040, "30" },
                         { 1040, "1.5" }, { 1040, "4.25" }, { 1040, "11" } }, "normal", 1.5,
          4.25, 11, 30, VElement::TEXTARCCW },
        { "on an arc without a radius", { { 1001, "VANTREL" }, { 1000, "TEXT" }, { 1070, "1" },
                                          { 1040, "0" }, { 1040, "1.5" }, { 1040, "4.25" },
                                          { 1040, "11" } }, "normal", 2, 6, 14, 0,
          VElement::TEXTSTRAIGHT },
        { "straight over the style's arc mark", ours, "normal_ro#25", 1.5, 4.25, 11, 0,
          VElement::TEXTSTRAIGHT },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One TEXT on layer T at (5, 6), with height 10 (code 40), style (code 7) and content
        // (code 1). The extended data follows the entity's own codes, before ENDSEC and EOF.
        const QByteArray file = "  0\nSECTION\n  2\nENTITIES\n"
            + pairs({ { 0, "TEXT" }, { 8, "T" }, { 10, "5" }, { 20, "6" }, { 40, "10" },
                      { 7, c.style }, { 1, "text" } })
            + pairs(c.data) + "  0\nENDSEC\n  0\nEOF\n";
        auto g = loadBytes(file);
        const QList<const VElement *> texts = live(*g);
        ASSERT_EQ(texts.size(), 1);
        // The element fields are float, so the expected doubles are cast down first and compared
        // within a few units in the last place.
        EXPECT_FLOAT_EQ(texts[0]->x2, float(c.letter));
        EXPECT_FLOAT_EQ(texts[0]->cx, float(c.word));
        EXPECT_FLOAT_EQ(texts[0]->cy, float(c.line));
        EXPECT_FLOAT_EQ(texts[0]->cr, float(c.radius));
        // Alignment and every other flag are masked out, so only the layout bits are checked.
        EXPECT_EQ(texts[0]->flags & (VElement::TEXTSTRAIGHT | VElement::TEXTARCCW
                                     | VElement::TEXTARCCCW),
                  c.layout);
    }
}

// Layers that other programs switched off or froze are not shown.
TEST_F(VDxfTextTest, LayersOffOrFrozenComeInHidden)
{
    // A negative colour (code 62) marks a layer that is off, and flag bit 1 (code 70) marks it
    // frozen. The cases show that off wins whatever the flags hold, and that bit 4 (locked) alone
    // leaves the layer shown.
    const struct
    {
        const char *name;
        const char *colour;
        const char *flags;
        bool shown;
    } cases[] = {
        { "on", "7", "0", true },
        { "off", "-7", "0", false },
        { "off in colour 1", "-1", "64", false },
        { "frozen", "3", "1", false },
        { "locked only", "3", "4", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A TABLES section defines layer L; after it comes one line on L from (0, 0) to (5, 5).
        const QByteArray file = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n"
            + pairs({ { 0, "LAYER" }, { 2, "L" }, { 70, c.flags }, { 62, c.colour } })
            + "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
            + pairs({ { 0, "LINE" }, { 8, "L" }, { 10, "0" }, { 20, "0" }, { 11, "5" },
                      { 21, "5" } })
            + "  0\nENDSEC\n  0\nEOF\n";
        auto g = loadBytes(file);
        const QList<const VElement *> lines = live(*g);
        ASSERT_EQ(lines.size(), 1);
        // Both the layer's visibility and the line's own VISIBLE flag must follow the case.
        EXPECT_EQ(g->isLayerVisible(g->getLayerNumber(QStringLiteral("L"))), c.shown);
        EXPECT_EQ(lines[0]->hasFlags(VElement::VISIBLE), c.shown);
    }
}

// Texts of another program stand where the DXF codes place them: the fixture holds every
// combination of the horizontal and vertical codes, turned by 0 and 90 degrees, near the
// origin and 25 m out; the expected boxes (baseline to capitals) are ezdxf's
// (tests/data/dxftext/makefixtures.py).
TEST_F(VDxfTextTest, TextsStandWhereTheCodesPlaceThem)
{
    // Blank lines and lines starting with '#' are skipped. Each remaining row holds a name, then
    // left, bottom, right and top.
    QStringList expected;
    {
        QFile f(testDataPath(QStringLiteral("dxftext/alignments.expected")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        for (const QByteArray &line : f.readAll().split('\n')) {
            if (!line.isEmpty() && !line.startsWith('#'))
                expected << QString::fromLatin1(line);
        }
    }
    VGraphic g;
    ASSERT_TRUE(VFileDxf(testDataPath(QStringLiteral("dxftext/alignments.dxf")), &g).load());
    const QList<const VElement *> texts = live(g);
    // Rows are paired with the texts by index, so live() must return the texts in the fixture's
    // order.
    ASSERT_EQ(texts.size(), expected.size());
    // Half a millimetre, as a plotted drawing shows it.
    constexpr double Near = 0.5;
    for (int i = 0; i < texts.size(); ++i) {
        const QStringList row = expected[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(row.size(), 5);
        SCOPED_TRACE(qPrintable(row[0]));
        float left = 0, top = 0, right = 0, bottom = 0;
        // The last four arguments receive the text's box, which is compared side by side with the
        // ezdxf values.
        g.textToElements(texts[i], false, false, nullptr, true, &left, &top, &right, &bottom);
        EXPECT_NEAR(left, row[1].toDouble(), Near) << "left";
        EXPECT_NEAR(bottom, row[2].toDouble(), Near) << "bottom";
        EXPECT_NEAR(right, row[3].toDouble(), Near) << "right";
        EXPECT_NEAR(top, row[4].toDouble(), Near) << "top";
    }
}

// Every alignment and layout the program's texts have reads back where it was drawn.
TEST_F(VDxfTextTest, OwnTextsReadBackWhereTheyStood)
{
    // Three alignments, five layouts and two places make 30 save-and-load round trips.
    const quint32 alignments[] = { VElement::TEXTLEFT, VElement::TEXTCENTER, VElement::TEXTRIGHT };
    const struct
    {
        const char *name;
        quint32 layout;
        double angle, radius;
    } layouts[] = {
        { "straight", VElement::TEXTSTRAIGHT, 0, 0 },
        { "straight, turned", VElement::TEXTSTRAIGHT, 90, 0 },
        { "straight, turned askew", VElement::TEXTSTRAIGHT, -33, 0 },
        { "on an arc counter-clockwise", VElement::TEXTARCCCW, 30, 25 },
        { "on an arc clockwise", VElement::TEXTARCCW, 200, 40 },
    };
    const struct
    {
        const char *name;
        double x, y;
    } places[] = { { "origin", 3, 4 }, { "25 m out", -25000.5, 24000.25 } };
    for (const auto &place : places) {
        for (const auto &layout : layouts) {
            for (const quint32 alignment : alignments) {
                SCOPED_TRACE(std::string(layout.name) + " " + std::to_string(alignment) + " at "
                             + place.name);
                VGraphic g;
                // The flags join one layout with one alignment, and the angle and radius come from
                // the layout case.
                g.addText(place.x, place.y, 0, QStringLiteral("Ab 12"), layout.layout | alignment,
                          5, layout.angle, layout.radius, 1, 3, 7, g.addLayer(QStringLiteral("T")),
                          false);
                // Every iteration saves to the same own.dxf, replacing the file from the last one.
                const QString path = dir.filePath(QStringLiteral("own.dxf"));
                ASSERT_TRUE(VFileDxf(path, &g).save());
                VGraphic back;
                ASSERT_TRUE(VFileDxf(path, &back).load());
                const QList<const VElement *> texts = live(back);
                ASSERT_EQ(texts.size(), 1);
                // Layout and alignment must come back exactly as they were, with no other text
                // flag set.
                EXPECT_EQ(texts[0]->flags & VElement::TEXTFLAGS, layout.layout | alignment);
                float l1 = 0, t1 = 0, r1 = 0, b1 = 0, l2 = 0, t2 = 0, r2 = 0, b2 = 0;
                g.textToElements(g.elements.first(), false, false, nullptr, true, &l1, &t1, &r1,
                                 &b1);
                back.textToElements(texts[0], false, false, nullptr, true, &l2, &t2, &r2, &b2);
                // This bound is tighter than the 0.5 used for foreign texts, because both boxes
                // come from the same program's layout of the same text.
                EXPECT_NEAR(l2, l1, 0.01);
                EXPECT_NEAR(t2, t1, 0.01);
                EXPECT_NEAR(r2, r1, 0.01);
                EXPECT_NEAR(b2, b1, 0.01);
            }
        }
    }
}

} // namespace
