// What a saved DXF file keeps of a drawing: the text settings, hidden layers and layer names
// that the code page of the file cannot hold come back on reopen as they were.
#include "files/vfiledxf.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vmath.h"
#include "files/vfonts.h"
#include "drawingdescription.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using DrawingDescription::live;

class VFileDxfKeepTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    // Saves the drawing and reads the file into a new one.
    std::unique_ptr<VGraphic> reopen(VGraphic &g, QByteArray *file = nullptr)
    {
        // Every call writes to the same name in the fixture's directory, so a second reopen in one
        // test overwrites the first file.
        const QString path = dir.filePath(QStringLiteral("kept.dxf"));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void; a failed save still goes on to the load below.
        EXPECT_TRUE(VFileDxf(path, &g).save());
        // The raw bytes are read only when a caller asks for them; a file that cannot be opened
        // yields an empty array, so later content checks fail instead of crashing.
        if (file) {
            QFile f(path);
            *file = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }
        // A fresh drawing, so nothing of the saved one can leak into what the load produces.
        auto back = std::make_unique<VGraphic>();
        EXPECT_TRUE(VFileDxf(path, back.get()).load());
        return back;
    }

    // The box of a text's strokes as the drawing lays it out.
    static QRectF box(VGraphic &g, const VElement *text)
    {
        float left = 0, top = 0, right = 0, bottom = 0;
        g.textToElements(text, false, false, nullptr, true, &left, &top, &right, &bottom);
        // The box is built from (left, bottom) to (right, top); the tests only compare two boxes
        // built the same way, so which edge QRectF calls top does not matter.
        return QRectF(QPointF(left, bottom), QPointF(right, top));
    }

    // Google Test builds a new fixture for each test, so each test gets its own directory, and
    // QTemporaryDir removes it afterwards.
    QTemporaryDir dir;
};

// Places near the origin and 25 m out, where a float step is 0.002 mm.
const struct
{
    const char *name;
    double x, y;
} Places[] = { { "origin", 12.5, -7.25 }, { "25 m out", 25000.5, -24800.25 } };

TEST_F(VFileDxfKeepTest, TextSettingsComeBack)
{
    // Fonts are looked up by name from the font set prepared in SetUpTestSuite.
    const int normal = fonts()->getFontNumber(QStringLiteral("normal"));
    const int cursive = fonts()->getFontNumber(QStringLiteral("cursive"));
    // The fields follow the argument order of addText. The cases cover zero and negative letter
    // spacing, right and centred alignment, a turned text and arcs in both directions.
    const struct
    {
        const char *name;
        int font;
        QString text;
        quint32 flags;
        double height, angle, radius, letter, word, line;
    } cases[] = {
        { "cursive without letter spacing", cursive, QStringLiteral("Cut here"),
          VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 10, 0, 0, 0, 6, 14 },
        { "wide letter spacing", normal, QStringLiteral("SERIAL 0042"),
          VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 10, 0, 0, 5, 9, 20 },
        { "right-aligned and turned", normal, QStringLiteral("R 20"),
          VElement::TEXTSTRAIGHT | VElement::TEXTRIGHT, 5, 30, 0, 1.5, 4, 8 },
        { "centred, negative letter spacing", normal, QStringLiteral("tight"),
          VElement::TEXTSTRAIGHT | VElement::TEXTCENTER, 6, -90, 0, -0.5, 3, 7.5 },
        { "on an arc counter-clockwise", cursive, QStringLiteral("round about"),
          VElement::TEXTARCCCW | VElement::TEXTCENTER, 4, 30, 25, 0.8, 2.4, 5.6 },
        { "on an arc clockwise", normal, QStringLiteral("cw"),
          VElement::TEXTARCCW | VElement::TEXTRIGHT, 4, 0, 40, 2, 1, 3 },
    };
    // Every case runs at both places, 12 runs in all, so a setting that survives only near the
    // origin still fails.
    for (const auto &place : Places) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + place.name);
            VGraphic g;
            const int layer = g.addLayer(QStringLiteral("T"));
            g.addText(place.x, place.y, c.font, c.text, c.flags, c.height, c.angle, c.radius,
                      c.letter, c.word, c.line, layer, false);
            auto back = reopen(g);
            const QList<const VElement *> texts = live(*back);
            // Exactly one element must come back, so the text is neither split nor duplicated.
            ASSERT_EQ(texts.size(), 1);
            // The only element added to g is the text, so it is the first one.
            const VElement *before = g.elements.first();
            const VElement *after = texts.first();
            EXPECT_EQ(after->text, c.text);
            // Only the text bits are compared; other flag bits may differ after a load.
            EXPECT_EQ(after->flags & VElement::TEXTFLAGS, c.flags);
            EXPECT_EQ(int(after->a2), c.font);
            // The settings are compared at 1e-6 even 25 m out, since they are sizes, not
            // coordinates.
            EXPECT_NEAR(after->x2, before->x2, 1e-6) << "letter spacing";
            EXPECT_NEAR(after->cx, before->cx, 1e-6) << "word spacing";
            EXPECT_NEAR(after->cy, before->cy, 1e-6) << "line distance";
            EXPECT_NEAR(after->cr, before->cr, 1e-6) << "radius";
            EXPECT_NEAR(after->y2, before->y2, 1e-6) << "height";
            // The laid-out boxes get 0.01, about five float steps at 25 m, because they carry the
            // position.
            const QRectF was = box(g, before);
            const QRectF is = box(*back, after);
            EXPECT_NEAR(is.left(), was.left(), 0.01);
            EXPECT_NEAR(is.right(), was.right(), 0.01);
            EXPECT_NEAR(is.top(), was.top(), 0.01);
            EXPECT_NEAR(is.bottom(), was.bottom(), 0.01);
        }
    }
}

// A two-line text comes back as two elements, one per line.
TEST_F(VFileDxfKeepTest, TextLinesKeepTheirLineDistance)
{
    for (const auto &place : Places) {
        SCOPED_TRACE(place.name);
        VGraphic g;
        const int layer = g.addLayer(QStringLiteral("T"));
        g.addText(place.x, place.y, 0, QStringLiteral("one\ntwo"),
                  VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 5, 0, 0, 1, 3, 12, layer, false);
        auto back = reopen(g);
        const QList<const VElement *> lines = live(*back);
        ASSERT_EQ(lines.size(), 2);
        for (const VElement *line : lines)
            EXPECT_FLOAT_EQ(line->cy, 12);
        // The first line lies 12 above the second; 0.004 allows two float steps of 0.002 at 25 m.
        EXPECT_NEAR(lines[0]->y1 - lines[1]->y1, 12, 0.004);
    }
}

TEST_F(VFileDxfKeepTest, HiddenLayersComeBackHidden)
{
    const struct
    {
        const char *name;
        QString layer;
        bool hidden;
    } cases[] = {
        { "shown", QStringLiteral("Cut"), false },
        { "hidden", QStringLiteral("Notes"), true },
        { "hidden, a name outside the code page", QStringLiteral("Разметка"), true },
    };
    // Every place builds one drawing holding all three layers, so one file carries a shown layer
    // next to two hidden ones.
    for (const auto &place : Places) {
        SCOPED_TRACE(place.name);
        VGraphic g;
        for (const auto &c : cases) {
            const int layer = g.addLayer(c.layer);
            // Each layer gets one line and one text, which is why 2 elements are expected per
            // layer below.
            g.addLine(place.x, place.y, place.x + 10, place.y + 5, layer, false);
            g.addText(place.x, place.y, 0, QStringLiteral("T"), VElement::TEXTSTRAIGHT, 3, 0, 0,
                      1, 2, 4, layer, false);
            // The layer is switched only after its elements are added, so hiding must reach
            // elements that already exist.
            if (c.hidden)
                g.switchLayer(c.layer);
        }
        // The file is read to count hidden layers: two cases are hidden, so exactly two negative
        // colours must appear.
        QByteArray file;
        auto back = reopen(g, &file);
        // A layer that is off has its colour negative.
        EXPECT_EQ(file.count(" 62\n    -7\n"), 2) << file.constData();
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const int number = back->getLayerNumber(c.layer);
            // A layer number of 0 is treated as the layer not coming back.
            ASSERT_NE(number, 0);
            EXPECT_EQ(back->isLayerVisible(number), !c.hidden);
            int elements = 0;
            for (const VElement *e : live(*back)) {
                if (e->layer != number)
                    continue;
                ++elements;
                // Elements on a hidden layer must come back without the VISIBLE flag, and those on
                // the shown layer with it.
                EXPECT_EQ(e->hasFlags(VElement::VISIBLE), !c.hidden);
            }
            EXPECT_EQ(elements, 2);
        }
    }
}

TEST_F(VFileDxfKeepTest, LayerNamesOutsideTheCodePageComeBack)
{
    const struct
    {
        const char *name;
        QString layer;
        QString back; // what a DXF table name may hold
        const char *written; // a part of the file that shows how
    } cases[] = {
        { "Cyrillic", QStringLiteral("Слой 1"), QStringLiteral("Слой 1"),
          "\\U+0421\\U+043B\\U+043E\\U+0439 1" },
        { "Latin-2", QStringLiteral("Łódź"), QStringLiteral("Łódź"), "\\U+0141\xf3" "d\\U+017A" },
        { "Greek with a forbidden sign", QStringLiteral("Ω/Δ"), QStringLiteral("Ω_Δ"),
          "\\U+03A9_\\U+0394" },
        { "Latin-1 stays bytes", QStringLiteral("Größe"), QStringLiteral("Größe"), "Gr\xf6\xdf" "e" },
        { "euro sign of the code page", QStringLiteral("5€"), QStringLiteral("5€"), "5\x80" },
        { "a letter beyond 16 bits", QStringLiteral("x\U0001D4B3"), QStringLiteral("x\U0001D4B3"),
          "x\\U+D835\\U+DCB3" },
    };
    for (const auto &place : Places) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + place.name);
            VGraphic g;
            // The line is the drawing's only element, so its layer is the one to check.
            g.addLine(place.x, place.y, place.x + 1, place.y, g.addLayer(c.layer), false);
            QByteArray file;
            auto back = reopen(g, &file);
            // The layer name follows group code 2 on its own line. Letters the code page holds are
            // written as single bytes, others as \U+ escapes, and a letter beyond 16 bits as two
            // escapes, one per UTF-16 half.
            EXPECT_TRUE(file.contains(QByteArray("  2\n") + c.written + '\n')) << file.constData();
            const QList<const VElement *> lines = live(*back);
            ASSERT_EQ(lines.size(), 1);
            // The name is compared against the expected value rather than the original, since a
            // forbidden sign such as / comes back as _.
            EXPECT_EQ(back->getLayerName(lines[0]->layer), c.back);
        }
    }
}

TEST_F(VFileDxfKeepTest, TextLettersOutsideTheCodePageComeBack)
{
    // The last two cases hold text that a reader could take for a control code or an escape; it
    // must come back letter for letter.
    const struct
    {
        const char *name;
        QString text;
    } cases[] = {
        { "Latin-2", QStringLiteral("Zażółć gęślą jaźń") },
        { "Cyrillic", QStringLiteral("Съешь же ещё") },
        { "euro and omega", QStringLiteral("5€ Ω") },
        { "signs the fonts draw", QStringLiteral("Ø20 ±0.1 45°") },
        { "what reads as a control code", QStringLiteral("%%c 100% %%%") },
        { "what reads as an escape", QStringLiteral("C:\\U+0041") },
    };
    for (const auto &place : Places) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + place.name);
            VGraphic g;
            g.addText(place.x, place.y, 0, c.text, VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 5,
                      0, 0, 1, 3, 7, g.addLayer(QStringLiteral("T")), false);
            QByteArray file;
            auto back = reopen(g, &file);
            // Whatever the letters, the header must declare the ANSI_1252 code page.
            EXPECT_TRUE(file.contains("  9\n$DWGCODEPAGE\n  3\nANSI_1252\n"));
            EXPECT_FALSE(file.contains("$ACADVER")) << "the version stays as it was";
            const QList<const VElement *> texts = live(*back);
            ASSERT_EQ(texts.size(), 1);
            // The loaded text must match the original exactly, including letters written as
            // escapes.
            EXPECT_EQ(texts[0]->text, c.text);
        }
    }
}

} // namespace
