// TEXT entities of DXF files: the settings the program keeps in extended data.
#include "files/vdxftext.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfiledxf.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

class VDxfTextTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    // The live elements of a DXF text read into a new drawing.
    std::unique_ptr<VGraphic> loadBytes(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("in.dxf"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        auto g = std::make_unique<VGraphic>();
        VFileDxf(path, g.get()).load();
        return g;
    }

    static QList<const VElement *> live(const VGraphic &g)
    {
        QList<const VElement *> result;
        for (const VElement *e : g.elements) {
            if (e->hasFlags(VElement::ACTIVE) && !e->hasFlags(VElement::DELETED))
                result << e;
        }
        return result;
    }

    using Pairs = std::vector<std::pair<int, const char *>>;
    static QByteArray pairs(const Pairs &list)
    {
        QByteArray text;
        for (const auto &[code, value] : list)
            text += QByteArray::number(code).rightJustified(3) + '\n' + value + '\n';
        return text;
    }

    QTemporaryDir dir;
};

// A text of height 10 with the given extended data; without ours it has the spacings 2, 6
// and 14 that the reader gives every text of another program.
TEST_F(VDxfTextTest, ExtendedDataGivesTheSettings)
{
    const Pairs ours = { { 1001, "VANTREL" }, { 1000, "TEXT" },  { 1070, "0" },  { 1040, "0" },
                         { 1040, "1.5" },     { 1040, "4.25" },  { 1040, "11" } };
    const Pairs other = { { 1001, "OTHERAPP" }, { 1000, "TEXT" }, { 1040, "99" }, { 1070, "7" } };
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
        const QByteArray file = "  0\nSECTION\n  2\nENTITIES\n"
            + pairs({ { 0, "TEXT" }, { 8, "T" }, { 10, "5" }, { 20, "6" }, { 40, "10" },
                      { 7, c.style }, { 1, "text" } })
            + pairs(c.data) + "  0\nENDSEC\n  0\nEOF\n";
        auto g = loadBytes(file);
        const QList<const VElement *> texts = live(*g);
        ASSERT_EQ(texts.size(), 1);
        EXPECT_FLOAT_EQ(texts[0]->x2, float(c.letter));
        EXPECT_FLOAT_EQ(texts[0]->cx, float(c.word));
        EXPECT_FLOAT_EQ(texts[0]->cy, float(c.line));
        EXPECT_FLOAT_EQ(texts[0]->cr, float(c.radius));
        EXPECT_EQ(texts[0]->flags & (VElement::TEXTSTRAIGHT | VElement::TEXTARCCW
                                     | VElement::TEXTARCCCW),
                  c.layout);
    }
}

// Layers that other programs switched off or froze are not shown.
TEST_F(VDxfTextTest, LayersOffOrFrozenComeInHidden)
{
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
        const QByteArray file = "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n"
            + pairs({ { 0, "LAYER" }, { 2, "L" }, { 70, c.flags }, { 62, c.colour } })
            + "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
            + pairs({ { 0, "LINE" }, { 8, "L" }, { 10, "0" }, { 20, "0" }, { 11, "5" },
                      { 21, "5" } })
            + "  0\nENDSEC\n  0\nEOF\n";
        auto g = loadBytes(file);
        const QList<const VElement *> lines = live(*g);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(g->isLayerVisible(g->getLayerNumber(QStringLiteral("L"))), c.shown);
        EXPECT_EQ(lines[0]->hasFlags(VElement::VISIBLE), c.shown);
    }
}

} // namespace
