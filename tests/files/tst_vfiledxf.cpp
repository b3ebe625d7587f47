#include "files/vfiledxf.h"

#include "files/vcontoursort.h"
#include "core/vcamoptions.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vmath.h"
#include "drawingdescription.h"
#include "files/vfonts.h"
#include "files/vreadnote.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

using namespace DrawingDescription;

const QString OpenScadDxf = QStringLiteral("/usr/share/openscad/testdata/dxf");

// Reads DXF files and bytes into fresh documents and describes what they hold.
class VFileDxfTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The shipped fonts give "normal" and "cursive" their numbers. The font list is read
        // once per run, so this holds if no test before made it from another folder.
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    // Loads the file into a new document; the result of VFileDxf::load in ok.
    std::unique_ptr<VGraphic> load(const QString &path, bool *ok = nullptr)
    {
        return readInto<VFileDxf, VGraphic>(path, ok);
    }

    std::unique_ptr<VGraphic> loadBytes(const QByteArray &bytes, bool *ok = nullptr)
    {
        return load(writeFile(dir.filePath(QStringLiteral("in.dxf")), bytes), ok);
    }

    // A DXF text from code/value pairs.
    using Pairs = std::vector<std::pair<int, const char *>>;
    static QByteArray dxf(const Pairs &pairs)
    {
        QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
        for (const auto &[code, value] : pairs)
            text += QByteArray::number(code).rightJustified(3) + '\n' + value + '\n';
        return text + "  0\nENDSEC\n  0\nEOF\n";
    }

    QTemporaryDir dir;
};

// ---------------------------------------------------------------------------------------
// Golden files: tests/data/dxf/<name>.dxf read into a document must give <name>.expected.

// The element lines of a description (layer line left out) match the expected ones.
void expectElements(const QStringList &description, const QStringList &expected, const char *name)
{
    const QStringList actual = description.mid(1);
    if (actual.size() != expected.size()) {
        ADD_FAILURE() << name << ": " << qPrintable(actual.join('|'));
        return;
    }
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(sameLine(actual[i], expected[i])) << name << ": " << qPrintable(actual[i]);
}

class VFileDxfGolden : public VFileDxfTest, public ::testing::WithParamInterface<const char *>
{
};

TEST_P(VFileDxfGolden, ReadsAsExpected)
{
    const QString base = testDataPath(QStringLiteral("dxf/")) + QLatin1String(GetParam());
    bool ok = false;
    auto g = load(base + QLatin1String(".dxf"), &ok);
    ASSERT_TRUE(ok);
    QStringList expected;
    ASSERT_TRUE(readExpectedLines(base + QLatin1String(".expected"), &expected));
    const QStringList actual = describe(*g);
    const QString both = QStringLiteral("\nactual:\n  ") + actual.join(QStringLiteral("\n  "))
        + QStringLiteral("\nexpected:\n  ") + expected.join(QStringLiteral("\n  "));
    ASSERT_EQ(actual.size(), expected.size()) << qPrintable(both);
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_TRUE(sameLine(actual[i], expected[i])) << "line " << i << qPrintable(both);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, VFileDxfGolden,
                         ::testing::Values("entities", "polylines", "texts", "emptyvalues", "crlf",
                                           "polyface", "drawingscale", "bom-latin1",
                                           "block-array", "block-mirror", "block-nested",
                                           "block-base", "block-self"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             return name.remove(QLatin1Char('-')).toStdString();
                         });

// ---------------------------------------------------------------------------------------

TEST_F(VFileDxfTest, LineEndsDoNotMatter)
{
    const QByteArray text = "  0\nLINE\n  8\nA\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n  0\nARC\n 10\n0\n"
                            " 20\n0\n 40\n5\n 50\n0\n 51\n90\n  1\n\n  0\nEOF\n";
    QByteArray crlf = text;
    crlf.replace("\n", "\r\n");
    QByteArray cr = text;
    cr.replace("\n", "\r");
    const QStringList reference = describe(*loadBytes(text));
    ASSERT_EQ(reference.size(), 3);
    EXPECT_EQ(describe(*loadBytes(crlf)), reference);
    EXPECT_EQ(describe(*loadBytes(crlf.chopped(1))), reference) << "last byte CR";
    EXPECT_EQ(describe(*loadBytes(cr)), reference);
    EXPECT_EQ(describe(*loadBytes("\xEF\xBB\xBF" + text)), reference);
}

// The reader says what happened: why nothing could be read, or that the file broke off.
TEST_F(VFileDxfTest, SaysWhatHappened)
{
    // Random bytes as another program's binary file would hold them.
    QByteArray noise(4096, Qt::Uninitialized);
    std::mt19937 random(7);
    for (char &c : noise)
        c = char(random() & 0xff);
    const QByteArray complete
        = dxf({ { 0, "LINE" }, { 10, "0" }, { 20, "0" }, { 11, "5" }, { 21, "0" },
                { 0, "LINE" }, { 10, "5" }, { 20, "0" }, { 11, "5" }, { 21, "5" } });
    const qsizetype secondLine = complete.lastIndexOf("  0\nLINE");
    const struct
    {
        const char *name;
        QByteArray bytes; // null: no file
        bool ok;
        int note;
        int elements;
    } cases[] = {
        { "missing file", QByteArray(), false, VReadNote::Missing, 0 },
        { "empty file", "", false, VReadNote::Empty, 0 },
        { "words", "this is no drawing\n", false, VReadNote::NotDxf, 0 },
        { "random bytes", noise, false, VReadNote::NotDxf, 0 },
        { "numbers without entries", "12\n34\n56\n78\n", false, VReadNote::NotDxf, 0 },
        { "complete", complete, true, VReadNote::None, 2 },
        { "without its end mark", complete.left(complete.indexOf("  0\nEOF")), true,
          VReadNote::CutShort, 2 },
        { "cut inside an entity", complete.left(secondLine + 20), true, VReadNote::CutShort, 1 },
        { "cut inside a pair", complete.left(secondLine + 6), true, VReadNote::CutShort, 1 },
        { "only faces", dxf({ { 0, "3DFACE" }, { 10, "0" }, { 20, "0" }, { 30, "0" } }), true,
          VReadNote::None, 0 },
    };
    for (const auto &c : cases) {
        const QString path = c.bytes.isNull()
            ? dir.filePath(QStringLiteral("missing.dxf"))
            : writeFile(dir.filePath(QStringLiteral("in.dxf")), c.bytes);
        VGraphic g;
        VFileDxf file(path, &g);
        EXPECT_EQ(file.load(), c.ok) << c.name;
        EXPECT_EQ(file.note(), c.note) << c.name;
        EXPECT_EQ(live(g).size(), c.elements) << c.name;
    }
}

// A value that is no number drops its entity, named with the first such value and its line;
// an empty value or a number with blanks around it reads as before.
TEST_F(VFileDxfTest, ValuesThatAreNoNumberAreNamed)
{
    ASSERT_TRUE(VIni::instance()->loadLanguage());
    const QString noNumber = VIni::instance()->getText(910);
    ASSERT_FALSE(noNumber.isEmpty());
    const struct
    {
        const char *name;
        const char *x; // of the circle's centre
        const char *flags; // of the polyline
        bool drawn;
        const char *named; // the value named, with its line
    } cases[] = {
        { "word", "abc", "0", false, " 10: \"abc\"" },
        { "decimal comma", "1,5", "0", false, " 10: \"1,5\"" },
        { "trailing letter", "2x", "0", false, " 10: \"2x\"" },
        { "exponent without digits", "1e", "0", false, " 10: \"1e\"" },
        { "word in a flag", "1", "open", false, " 20: \"open\"" },
        { "number in blanks", " 1.5 ", "0", true, nullptr },
        { "empty value", "", "0", true, nullptr },
        { "decimal in a flag", "1", "1.5", true, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        VFileDxf file(writeFile(dir.filePath(QStringLiteral("in.dxf")),
                                dxf({ { 0, "CIRCLE" },
                                      { 8, "C" },
                                      { 10, c.x },
                                      { 20, "0" },
                                      { 40, "1" },
                                      { 0, "LWPOLYLINE" },
                                      { 8, "P" },
                                      { 70, c.flags },
                                      { 10, "0" },
                                      { 20, "5" },
                                      { 10, "10" },
                                      { 20, "5" },
                                      { 0, "LINE" },
                                      { 8, "L" },
                                      { 10, "0" },
                                      { 20, "9" },
                                      { 11, "10" },
                                      { 21, "9" } })),
                      &g);
        ASSERT_TRUE(file.load());
        EXPECT_EQ(file.note(), VReadNote::None);
        // The circle or the polyline goes; the line after them is read all the same.
        const bool badFlags = !c.drawn && QByteArray(c.x) == "1";
        EXPECT_EQ(live(g, VElement::CIRCLE).size(), c.drawn || badFlags ? 1 : 0);
        EXPECT_EQ(live(g, VElement::LINE).size(), badFlags ? 1 : 2);
        EXPECT_EQ(file.passedOver().contains(noNumber), !c.drawn) << qPrintable(file.passedOver());
        if (c.named)
            EXPECT_TRUE(file.passedOver().contains(QLatin1String(c.named)))
                << qPrintable(file.passedOver());
    }
}

TEST_F(VFileDxfTest, LayersAreAddedOnceInFileOrder)
{
    auto g = loadBytes(dxf({ { 0, "POINT" },
                             { 8, "B" },
                             { 0, "POINT" },
                             { 8, "A" },
                             { 0, "POINT" },
                             { 8, "A" },
                             { 0, "POINT" },
                             { 8, "B" } }));
    ASSERT_EQ(describe(*g).first(), QStringLiteral("LAYERS B A"));
    const auto points = live(*g, VElement::POINT);
    ASSERT_EQ(points.size(), 4);
    EXPECT_EQ(g->getLayerName(points[0]->layer), QStringLiteral("B"));
    EXPECT_EQ(g->getLayerName(points[3]->layer), QStringLiteral("B"));
    // The layer for entities without one is not kept when none came.
    EXPECT_EQ(g->getLayerNumber(QStringLiteral("default")), 0);
    EXPECT_EQ(g->getLayerNumber(QStringLiteral("B")), 2);
}

// A block definition draws nothing where it is defined: its line stands where the reference
// places it, once per reference.
TEST_F(VFileDxfTest, EntitiesInBlockDefinitionsAreDrawnWhereReferencesPlaceThem)
{
    const QByteArray text = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nB1\n  0\nLINE\n"
                            "  8\nblock\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n  0\nENDBLK\n  0\nENDSEC\n"
                            "  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n  2\nB1\n 10\n25000\n"
                            " 20\n-25000\n  0\nENDSEC\n  0\nEOF\n";
    auto g = loadBytes(text);
    const QStringList expected { QStringLiteral("LAYERS block"),
                                 QStringLiteral("LINE block 25000 -25000 25001 -25000") };
    EXPECT_EQ(describe(*g), expected);
}

TEST_F(VFileDxfTest, NoMoreThan255Layers)
{
    QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < 300; ++i)
        text += "  0\nPOINT\n  8\nL" + QByteArray::number(i) + "\n 10\n" + QByteArray::number(i)
            + "\n 20\n0\n";
    auto g = loadBytes(text + "  0\nEOF\n");
    EXPECT_LE(g->countLayers(), 255);
    const auto points = live(*g, VElement::POINT);
    ASSERT_EQ(points.size(), 300);
    for (const VElement *p : points)
        EXPECT_FALSE(g->getLayerName(p->layer).isNull()) << p->x1;
    // The first layers keep their own names.
    EXPECT_EQ(g->getLayerName(points[0]->layer), QStringLiteral("L0"));
}

TEST_F(VFileDxfTest, ReadingShowsProgress)
{
    TestShell shell;
    const QByteArray text = dxf({ { 0, "LINE" }, { 10, "0" }, { 11, "1" } });
    loadBytes(text);
    EXPECT_EQ(shell.progressStarts, 1);
    EXPECT_EQ(shell.lastProgressTotal, text.size());
    EXPECT_GT(shell.progressCalls, 0);
    EXPECT_EQ(shell.progressEnds, 1);
}

TEST_F(VFileDxfTest, ElementsFormOneUndoStep)
{
    auto g = loadBytes(dxf({ { 0, "POINT" }, { 10, "1" }, { 20, "0" }, { 0, "LINE" }, { 11, "1" },
                             { 21, "0" } }));
    ASSERT_EQ(live(*g).size(), 2);
    EXPECT_TRUE(g->canUndo());
}

// ---------------------------------------------------------------------------------------
// Ellipses and splines become chains of lines.

TEST_F(VFileDxfTest, EllipsesBecomeClosedOrWrappedChains)
{
    VIni::instance()->dxfEllipseSegmentAngle = 5.0f;
    auto g = load(testDataPath(QStringLiteral("dxf/ellipses.dxf")));
    const auto lines = live(*g, VElement::LINE);
    const int full = g->getLayerNumber(QStringLiteral("full"));
    const int wrap = g->getLayerNumber(QStringLiteral("wrap"));
    const int mirrored = g->getLayerNumber(QStringLiteral("mirrored"));
    QList<const VElement *> byLayer[3];
    for (const VElement *e : lines)
        byLayer[e->layer == full ? 0 : (e->layer == wrap ? 1 : 2)] << e;
    Q_UNUSED(mirrored);

    // A circle of radius 10 in 5-degree steps: 72 lines, back at the start.
    ASSERT_EQ(byLayer[0].size(), 72);
    EXPECT_TRUE(isChain(byLayer[0]));
    EXPECT_NEAR(byLayer[0].first()->x1, 10, 0.001);
    EXPECT_NEAR(byLayer[0].last()->x2, 10, 0.001);
    EXPECT_NEAR(byLayer[0].last()->y2, 0, 0.001);

    // Major axis (0, 20) turns the ellipse by 90 degrees; parameters 270 to 90 wrap through
    // 0, so the points at 270, 0 and 90 are (110, 0), (100, 20) and (90, 0).
    const auto &w = byLayer[1];
    ASSERT_EQ(w.size(), 36);
    EXPECT_TRUE(isChain(w));
    EXPECT_NEAR(w.first()->x1, 110, 0.001);
    EXPECT_NEAR(w.first()->y1, 0, 0.001);
    EXPECT_NEAR(w[17]->x2, 100, 0.001);
    EXPECT_NEAR(w[17]->y2, 20, 0.001);
    EXPECT_NEAR(w.last()->x2, 90, 0.001);
    EXPECT_NEAR(w.last()->y2, 0, 0.001);

    // Extrusion -z mirrors the minor half: a quarter from (10, 50) down to (0, 45).
    const auto &m = byLayer[2];
    ASSERT_EQ(m.size(), 18);
    EXPECT_TRUE(isChain(m));
    EXPECT_NEAR(m.last()->x2, 0, 0.001);
    EXPECT_NEAR(m.last()->y2, 45, 0.001);
}

TEST_F(VFileDxfTest, EllipseChainEndsAtTheEndPointWhateverTheStep)
{
    // Steps that do not divide the span: the last line still reaches the end parameter, near
    // the origin and 25,000 out (where a float step is 0.002).
    const struct
    {
        const char *x;
        const char *y;
        double cx, cy;
    } centres[] = { { "0", "0", 0, 0 }, { "25000", "-12000", 25000, -12000 } };
    for (const auto &c : centres) {
        for (const float step : { 7.0f, 0.3f, 13.7f, 359.0f, 400.0f }) {
            VIni::instance()->dxfEllipseSegmentAngle = step;
            auto g = loadBytes(dxf({ { 0, "ELLIPSE" },
                                     { 10, c.x },
                                     { 20, c.y },
                                     { 11, "10" },
                                     { 21, "0" },
                                     { 40, "0.5" },
                                     { 41, "0" },
                                     { 42, "2.0" } }));
            const auto lines = live(*g, VElement::LINE);
            ASSERT_FALSE(lines.isEmpty()) << step;
            EXPECT_TRUE(isChain(lines)) << c.x << ' ' << step;
            EXPECT_NEAR(lines.first()->x1, c.cx + 10, 0.0015) << c.x << ' ' << step;
            EXPECT_NEAR(lines.last()->x2, c.cx + 10 * std::cos(2.0), 0.0015) << c.x << ' ' << step;
            EXPECT_NEAR(lines.last()->y2, c.cy + 5 * std::sin(2.0), 0.0015) << c.x << ' ' << step;
        }
    }
    VIni::instance()->dxfEllipseSegmentAngle = 5.0f;
}

TEST_F(VFileDxfTest, EllipseMirroringBelongsToItsOwnEntity)
{
    VIni::instance()->dxfEllipseSegmentAngle = 5.0f;
    // A quarter from parameter 0 to 90 degrees: towards -y when mirrored, +y when not.
    auto g = loadBytes(dxf({ { 0, "ELLIPSE" },
                             { 8, "m" },
                             { 11, "10" },
                             { 21, "0" },
                             { 40, "0.5" },
                             { 41, "0" },
                             { 42, "1.5707963267948966" },
                             { 230, "-1" },
                             { 0, "ELLIPSE" },
                             { 8, "n" },
                             { 11, "10" },
                             { 21, "0" },
                             { 40, "0.5" },
                             { 41, "0" },
                             { 42, "1.5707963267948966" } }));
    QList<const VElement *> mirrored, plain;
    for (const VElement *e : live(*g, VElement::LINE))
        (g->getLayerName(e->layer) == QLatin1String("m") ? mirrored : plain) << e;
    ASSERT_FALSE(mirrored.isEmpty());
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NEAR(mirrored.last()->y2, -5, 0.001);
    EXPECT_NEAR(plain.last()->y2, 5, 0.001);
}

TEST_F(VFileDxfTest, EllipseSpansAtMostOneTurn)
{
    VIni::instance()->dxfEllipseSegmentAngle = 5.0f;
    auto g = loadBytes(dxf(
        { { 0, "ELLIPSE" }, { 11, "10" }, { 21, "0" }, { 40, "1" }, { 41, "0" }, { 42, "1e6" } }));
    EXPECT_LE(live(*g, VElement::LINE).size(), 72);
}

TEST_F(VFileDxfTest, SplinesTakeTheCountButNoMorePointsThanRead)
{
    VIni::instance()->dxfSplineSegments = 16;
    auto g = load(testDataPath(QStringLiteral("dxf/splines.dxf")));
    QHash<QString, QList<const VElement *>> byLayer;
    for (const VElement *e : live(*g, VElement::LINE))
        byLayer[g->getLayerName(e->layer)] << e;

    const auto &open = byLayer.value(QStringLiteral("open"));
    ASSERT_GT(open.size(), 4);
    EXPECT_TRUE(isChain(open));
    EXPECT_NEAR(open.first()->x1, 0, 0.001);
    EXPECT_NEAR(open.last()->x2, 30, 0.001);
    EXPECT_NEAR(open.last()->y2, 0, 0.001);

    // Closed, without knots: the curve runs round through its first points again and the
    // chain returns to its start.
    const auto &closed = byLayer.value(QStringLiteral("closed"));
    ASSERT_GT(closed.size(), 3);
    EXPECT_TRUE(isChain(closed));
    EXPECT_NEAR(closed.last()->x2, closed.first()->x1, 0.001);
    EXPECT_NEAR(closed.last()->y2, closed.first()->y1, 0.001);

    // A count of two thousand million with two points read: a short chain, no huge reserve.
    const auto &hostile = byLayer.value(QStringLiteral("hostile"));
    ASSERT_FALSE(hostile.isEmpty());
    EXPECT_LE(hostile.size(), 2 * 17);
    EXPECT_NEAR(hostile.last()->x2, 1, 0.001);

    // A single control point makes nothing.
    EXPECT_TRUE(byLayer.value(QStringLiteral("single")).isEmpty());

    // Far from the origin, all four points of the count: a joined chain from the first to
    // the last point that leaves the line y = -12000 on its way.
    const auto &far = byLayer.value(QStringLiteral("far"));
    ASSERT_GT(far.size(), 4);
    EXPECT_TRUE(isChain(far));
    EXPECT_NEAR(far.first()->x1, 25000, 0.002);
    EXPECT_NEAR(far.first()->y1, -12000, 0.002);
    EXPECT_NEAR(far.last()->x2, 25030, 0.002);
    EXPECT_NEAR(far.last()->y2, -12000, 0.002);
    const auto offLine = [](const VElement *e) { return std::fabs(e->y2 + 12000) > 0.5; };
    EXPECT_TRUE(std::any_of(far.begin(), far.end(), offLine));

    // The same four points with a count of two: the first point and the last point read,
    // a straight chain along y = -12000.
    const auto &surplus = byLayer.value(QStringLiteral("surplus"));
    ASSERT_FALSE(surplus.isEmpty());
    EXPECT_TRUE(isChain(surplus));
    EXPECT_NEAR(surplus.first()->x1, 25000, 0.002);
    EXPECT_NEAR(surplus.last()->x2, 25030, 0.002);
    EXPECT_NEAR(surplus.last()->y2, -12000, 0.002);
    EXPECT_FALSE(std::any_of(surplus.begin(), surplus.end(), offLine));

    // A count of 0 or below, or none at all (one point), makes nothing, closed or not.
    for (const char *name : { "zero", "negative", "nocount" })
        EXPECT_TRUE(byLayer.value(QLatin1String(name)).isEmpty()) << name;
}

// ---------------------------------------------------------------------------------------
// Undo stamps, settings and edge cases of single entities.

// Every element of the drawing carries the step the load closes: one undo right after
// opening takes the whole drawing away (no closed polyline is cut open) and one redo brings
// all of it back.
TEST_F(VFileDxfTest, OneUndoTakesTheWholeLoadAway)
{
    VIni::instance()->dxfEllipseSegmentAngle = 5.0f;
    auto g = loadBytes(
        dxf({ { 0, "POINT" },      { 8, "point" },    { 10, "1" },       { 20, "2" },
              { 0, "LINE" },       { 8, "line" },     { 10, "0" },       { 20, "0" },
              { 11, "5" },         { 21, "0" },       { 0, "ARC" },      { 8, "arc" },
              { 10, "0" },         { 20, "0" },       { 40, "5" },       { 50, "0" },
              { 51, "90" },        { 0, "CIRCLE" },   { 8, "circle" },   { 10, "0" },
              { 20, "0" },         { 40, "3" },       { 0, "TEXT" },     { 8, "text" },
              { 10, "0" },         { 20, "0" },       { 1, "abc" },      { 0, "LWPOLYLINE" },
              { 8, "lwpolyline" }, { 70, "1" },       { 10, "0" },       { 20, "0" },
              { 10, "10" },        { 20, "0" },       { 42, "1" },       { 10, "10" },
              { 20, "10" },        { 0, "POLYLINE" }, { 8, "polyline" }, { 70, "1" },
              { 0, "VERTEX" },     { 10, "0" },       { 20, "20" },      { 0, "VERTEX" },
              { 10, "5" },         { 20, "20" },      { 0, "VERTEX" },   { 10, "5" },
              { 20, "25" },        { 0, "SEQEND" },   { 0, "SPLINE" },   { 8, "spline" },
              { 73, "2" },         { 10, "0" },       { 20, "0" },       { 10, "10" },
              { 20, "10" },        { 0, "ELLIPSE" },  { 8, "ellipse" },  { 10, "0" },
              { 20, "0" },         { 11, "10" },      { 21, "0" },       { 40, "0.5" },
              { 41, "0" },         { 42, "1" } }));
    ASSERT_NE(g->undoStep, 0) << "the load closes a step";
    EXPECT_EQ(int(g->nextUndoStep), g->undoStep + 1) << "exactly one step";

    // Elements shown in the drawing (neither deleted nor hidden).
    const auto shown = [&g] {
        QStringList names;
        for (const VElement *e : live(*g)) {
            if (e->hasFlags(VElement::VISIBLE) && !e->hasFlags(VElement::DELETED))
                names << g->getLayerName(e->layer);
        }
        return names;
    };
    const QStringList loaded = describe(*g);
    const QStringList layersShown = shown();
    // Every kind of entity made something: the test covers them all.
    for (const char *name : { "point", "line", "arc", "circle", "text", "lwpolyline", "polyline",
                              "spline", "ellipse" }) {
        EXPECT_TRUE(layersShown.contains(QLatin1String(name))) << name;
    }
    for (const VElement *e : live(*g)) {
        EXPECT_EQ(e->createdStep, g->undoStep) << qPrintable(g->getLayerName(e->layer));
    }

    g->undo();
    EXPECT_TRUE(shown().isEmpty()) << qPrintable(shown().join(' '));
    EXPECT_FALSE(g->canUndo());
    ASSERT_TRUE(g->canRedo());

    g->redo();
    EXPECT_EQ(shown(), layersShown);
    EXPECT_EQ(describe(*g), loaded);
    EXPECT_TRUE(g->canUndo());
}

// Keeps a setting for one test and gives it back afterwards, even when the test fails.
class SplineSegmentsGuard
{
public:
    SplineSegmentsGuard()
        : m_saved(VIni::instance()->dxfSplineSegments)
    {
    }
    ~SplineSegmentsGuard() { VIni::instance()->dxfSplineSegments = m_saved; }

private:
    int m_saved;
};

TEST_F(VFileDxfTest, SplineSegmentsSettingSetsTheFineness)
{
    const SplineSegmentsGuard guard;
    const QByteArray text = dxf({ { 0, "SPLINE" },
                                  { 73, "4" },
                                  { 10, "0" },
                                  { 20, "0" },
                                  { 10, "10" },
                                  { 20, "10" },
                                  { 10, "20" },
                                  { 20, "-10" },
                                  { 10, "30" },
                                  { 20, "0" } });
    VIni::instance()->dxfSplineSegments = 4;
    auto coarseDoc = loadBytes(text);
    VIni::instance()->dxfSplineSegments = 16;
    auto fineDoc = loadBytes(text);
    const auto coarse = live(*coarseDoc, VElement::LINE);
    const auto fine = live(*fineDoc, VElement::LINE);

    // Four control points of a cubic without knots: one span, of the setting's steps.
    EXPECT_EQ(coarse.size(), 4);
    EXPECT_EQ(fine.size(), 16);
    for (const auto *chain : { &coarse, &fine }) {
        ASSERT_FALSE(chain->isEmpty());
        EXPECT_TRUE(isChain(*chain));
        EXPECT_NEAR(chain->first()->x1, 0, 0.001);
        EXPECT_NEAR(chain->last()->x2, 30, 0.001);
        EXPECT_NEAR(chain->last()->y2, 0, 0.001);
    }
    // Both follow one curve: every corner of the coarse chain is a corner of the fine one.
    for (const VElement *c : coarse) {
        bool found = false;
        for (const VElement *f : fine) {
            if (std::fabs(f->x2 - c->x2) < 0.001 && std::fabs(f->y2 - c->y2) < 0.001)
                found = true;
        }
        EXPECT_TRUE(found) << c->x2 << ' ' << c->y2;
    }
}

TEST_F(VFileDxfTest, ArcAngleEdgeCases)
{
    const struct
    {
        const char *name;
        const char *radius;
        const char *start;
        const char *end;
        QStringList expected; // element lines
    } cases[] = {
        { "zero radius", "0", "0", "90", {} },
        { "negative radius", "-5", "0", "90", {} },
        { "start 10 end 370 is a full circle", "5", "10", "370", { "CIRCLE a 1 2 5" } },
        { "start 0 end 360 is a full circle", "5", "0", "360", { "CIRCLE a 1 2 5" } },
        { "start 350 end 10 runs through 0", "5", "350", "10", { "ARC a 1 2 5 350 10" } },
        { "start 370 end 10 spans nothing", "5", "370", "10", {} },
        { "start -10 end 370 is 20 degrees through 0",
          "5",
          "-10",
          "370",
          { "ARC a 1 2 5 350 10" } },
        { "start 0 end 400 is 40 degrees", "5", "0", "400", { "ARC a 1 2 5 0 40" } },
        { "start 0 end 720 spans nothing", "5", "0", "720", {} },
        { "start 0 end 359.5 is an arc", "5", "0", "359.5", { "ARC a 1 2 5 0 359.5" } },
        { "start 0.0004 end 360 is a full circle", "5", "0.0004", "360", { "CIRCLE a 1 2 5" } },
        { "start -90 end 0 is normalised", "5", "-90", "0", { "ARC a 1 2 5 270 0" } },
        // An arc whose ends lie within the tolerance is a circle, wherever it starts (at radius
        // 5 a gap of 0.002 degrees is 0.0002 apart); only a span near 0 is no arc.
        { "start 0 end 359.9995 is a full circle", "5", "0", "359.9995", { "CIRCLE a 1 2 5" } },
        { "start 90 end 89.9995 is a full circle", "5", "90", "89.9995", { "CIRCLE a 1 2 5" } },
        { "start 270.0005 end 270 is a full circle", "5", "270.0005", "270", { "CIRCLE a 1 2 5" } },
        { "start 90 end 90.0005 spans nothing", "5", "90", "90.0005", {} },
        { "start 90 end 89.998, ends meet: a full circle", "5", "90", "89.998",
          { "CIRCLE a 1 2 5" } },
        { "start 90 end 89.998 at radius 50, 0.0017 apart: an arc", "50", "90", "89.998",
          { "ARC a 1 2 50 90 89.998" } },
        { "start 0 end 359.9995 at radius 10 m, 0.087 apart: an arc", "10000", "0", "359.9995",
          { "ARC a 1 2 10000 0 359.9995" } },
    };
    for (const auto &c : cases) {
        auto g = loadBytes(dxf({ { 0, "ARC" },
                                 { 8, "a" },
                                 { 10, "1" },
                                 { 20, "2" },
                                 { 40, c.radius },
                                 { 50, c.start },
                                 { 51, c.end } }));
        expectElements(describe(*g), c.expected, c.name);
    }
}

TEST_F(VFileDxfTest, ClosedPolylineClosesWithTheLastVertexBulge)
{
    const struct
    {
        const char *name;
        const char *bulge; // of the last vertex
        QStringList expected;
    } cases[] = {
        // From (10, 10) back to (0, 0): a half circle about (5, 5), counter-clockwise.
        { "positive bulge",
          "1",
          { "LINE p 0 0 10 0", "LINE p 10 0 10 10", "ARC p 5 5 7.0711 45 225" } },
        { "negative bulge",
          "-1",
          { "LINE p 0 0 10 0", "LINE p 10 0 10 10", "ARC p 5 5 7.0711 45 225 R" } },
        { "no bulge", "0", { "LINE p 0 0 10 0", "LINE p 10 0 10 10", "LINE p 10 10 0 0" } },
    };
    for (const auto &c : cases) {
        auto g = loadBytes(dxf({ { 0, "POLYLINE" },
                                 { 8, "p" },
                                 { 66, "1" },
                                 { 70, "1" },
                                 { 0, "VERTEX" },
                                 { 10, "0" },
                                 { 20, "0" },
                                 { 0, "VERTEX" },
                                 { 10, "10" },
                                 { 20, "0" },
                                 { 0, "VERTEX" },
                                 { 10, "10" },
                                 { 20, "10" },
                                 { 42, c.bulge },
                                 { 0, "SEQEND" } }));
        expectElements(describe(*g), c.expected, c.name);
    }
}

// A number beyond the plausible range (or too large for a double) in a value the entity is
// drawn from drops the entity: reading it as 0 would draw it somewhere else.
TEST_F(VFileDxfTest, ValuesBeyondRangeDropTheirEntity)
{
    const struct
    {
        const char *name;
        Pairs pairs;
        QStringList expected;
    } cases[] = {
        { "line end beyond range",
          { { 0, "LINE" }, { 8, "a" }, { 10, "25000" }, { 20, "5" }, { 11, "2e9" }, { 21, "5" } },
          {} },
        { "line end too large for a double",
          { { 0, "LINE" }, { 8, "a" }, { 10, "5" }, { 20, "5" }, { 11, "-1e400" }, { 21, "5" } },
          {} },
        { "point beyond range", { { 0, "POINT" }, { 8, "a" }, { 10, "-3e9" }, { 20, "7" } }, {} },
        { "circle radius", { { 0, "CIRCLE" }, { 8, "a" }, { 10, "1" }, { 40, "5e9" } }, {} },
        { "arc angle",
          { { 0, "ARC" }, { 8, "a" }, { 40, "5" }, { 50, "1e12" }, { 51, "90" } },
          {} },
        { "text height",
          { { 0, "TEXT" }, { 8, "a" }, { 10, "1" }, { 20, "2" }, { 40, "1e39" }, { 1, "x" } },
          {} },
        { "text alignment flag beyond int",
          { { 0, "TEXT" }, { 8, "a" }, { 10, "1" }, { 72, "99999999999" }, { 1, "x" } },
          {} },
        { "ellipse ratio",
          { { 0, "ELLIPSE" }, { 8, "a" }, { 11, "10" }, { 40, "2e9" }, { 42, "1" } },
          {} },
        { "spline control point",
          { { 0, "SPLINE" },
            { 8, "a" },
            { 73, "3" },
            { 10, "0" },
            { 20, "0" },
            { 10, "5e9" },
            { 20, "1" },
            { 10, "2" },
            { 20, "0" } },
          {} },
        { "spline count beyond int",
          { { 0, "SPLINE" },
            { 8, "a" },
            { 73, "1e10" },
            { 10, "0" },
            { 20, "0" },
            { 10, "2" },
            { 20, "1" } },
          {} },
        { "lightweight polyline vertex drops the whole polyline",
          { { 0, "LWPOLYLINE" },
            { 8, "a" },
            { 70, "1" },
            { 10, "0" },
            { 20, "0" },
            { 10, "10" },
            { 20, "0" },
            { 10, "10" },
            { 20, "1e10" } },
          {} },
        { "lightweight polyline bulge",
          { { 0, "LWPOLYLINE" },
            { 8, "a" },
            { 10, "0" },
            { 20, "0" },
            { 42, "1e300" },
            { 10, "10" },
            { 20, "0" } },
          {} },
        { "lightweight polyline flags beyond int",
          { { 0, "LWPOLYLINE" },
            { 8, "a" },
            { 70, "4294967297" },
            { 10, "0" },
            { 20, "0" },
            { 10, "10" },
            { 20, "0" } },
          {} },
        // A classic polyline is made of VERTEX entities: the implausible one goes with the
        // two segments that would touch it, no segment bridges the gap.
        { "classic polyline vertex",
          { { 0, "POLYLINE" },
            { 8, "a" },
            { 70, "1" },
            { 0, "VERTEX" },
            { 10, "25000" },
            { 20, "25000" },
            { 0, "VERTEX" },
            { 10, "25010" },
            { 20, "25000" },
            { 0, "VERTEX" },
            { 10, "3e9" },
            { 20, "25010" },
            { 0, "VERTEX" },
            { 10, "25000" },
            { 20, "25010" },
            { 0, "SEQEND" } },
          { "LINE a 25000 25000 25010 25000", "LINE a 25000 25010 25000 25000" } },
        { "classic polyline header flags",
          { { 0, "POLYLINE" },
            { 8, "a" },
            { 70, "1e12" },
            { 0, "VERTEX" },
            { 10, "0" },
            { 20, "0" },
            { 0, "VERTEX" },
            { 10, "10" },
            { 20, "0" },
            { 0, "SEQEND" } },
          {} },
        // Only values the entity is drawn from count, not its layer name, its z or its colour.
        { "other groups beyond range do not matter",
          { { 0, "LINE" },
            { 8, "-5e9" },
            { 10, "5" },
            { 20, "5" },
            { 30, "1e20" },
            { 39, "1e400" },
            { 62, "99999999999" },
            { 11, "25000" },
            { 21, "-30000" } },
          { "LINE -5e9 5 5 25000 -30000" } },
        { "the limit itself is plausible",
          { { 0, "LINE" }, { 8, "a" }, { 10, "5" }, { 20, "5" }, { 11, "1e9" }, { 21, "5" } },
          { "LINE a 5 5 1000000000 5" } },
        // Named as such (see ValuesThatAreNoNumberAreNamed), not read as 0.
        { "text that is no number drops the entity",
          { { 0, "LINE" }, { 8, "a" }, { 10, "5" }, { 20, "5" }, { 11, "x" }, { 21, "7" } },
          {} },
    };
    for (const auto &c : cases) {
        auto g = loadBytes(dxf(c.pairs));
        EXPECT_TRUE(allFiniteElements(*g)) << c.name;
        expectElements(describe(*g), c.expected, c.name);
    }
}

// An implausible value does not become the value a later entity inherits, nor does any
// other: a line giving only its start ends at the origin, one giving only its x is dropped.
TEST_F(VFileDxfTest, DroppedValuesAreNotInherited)
{
    auto g = loadBytes(dxf({ { 0, "LINE" },
                             { 8, "a" },
                             { 10, "1" },
                             { 20, "2" },
                             { 11, "3" },
                             { 21, "4" },
                             { 0, "LINE" },
                             { 11, "2e9" },
                             { 0, "LINE" },
                             { 10, "5" },
                             { 0, "LINE" },
                             { 10, "5" },
                             { 20, "6" } }));
    expectElements(describe(*g), { "LINE a 1 2 3 4", "LINE a 5 6 0 0" }, "inherited");
}

// An ellipse whose axis ratio is 0 or below makes no ellipse: passed over and named; one whose
// ratio is above 1 is drawn.
TEST_F(VFileDxfTest, EllipsesWithoutAPositiveRatioAreNamed)
{
    ASSERT_TRUE(VIni::instance()->loadLanguage());
    const QString ratio = VIni::instance()->getText(601);
    ASSERT_FALSE(ratio.isEmpty());
    const struct
    {
        const char *name;
        const char *ratio;
        bool drawn;
    } cases[] = {
        { "zero", "0", false },        { "negative", "-0.5", false },
        { "negative zero", "-0", false }, { "above 1", "2", true },
        { "tiny", "1e-9", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VGraphic g;
        VFileDxf file(writeFile(dir.filePath(QStringLiteral("in.dxf")),
                                dxf({ { 0, "ELLIPSE" },
                                      { 8, "e" },
                                      { 10, "25000" },
                                      { 20, "-12000" },
                                      { 11, "-20" },
                                      { 21, "-20" },
                                      { 40, c.ratio } })),
                      &g);
        ASSERT_TRUE(file.load());
        EXPECT_EQ(!live(g).isEmpty(), c.drawn);
        EXPECT_EQ(file.passedOver().contains(ratio), !c.drawn) << qPrintable(file.passedOver());
    }
}

// A filleted hexagon as a CAD program writes it: six ARCs (centre, radius, angles) and six
// LINEs between the arc ends, which it computed in double and wrote with all their digits.
// A corner k points at 60k degrees; its fillet centre lies fillet / sin(60) in from the
// corner, and its arc turns from 60k - 30 to 60k + 30, the normals of the two edges.
QByteArray filletedHexagon(double cx, double cy, double radius, double fillet)
{
    const auto number = [](double v) { return QByteArray::number(v, 'g', 17); };
    const auto pair = [](int code, const QByteArray &value) {
        return QByteArray::number(code).rightJustified(3) + '\n' + value + '\n';
    };
    const double inset = radius - fillet / std::sin(60.0 * VDegToRad);
    const auto centre = [&](int k) {
        const double a = 60.0 * k * VDegToRad;
        return VPointD { cx + inset * std::cos(a), cy + inset * std::sin(a) };
    };
    const auto on = [&](const VPointD &c, double degrees) {
        return VPointD { c.x + fillet * std::cos(degrees * VDegToRad),
                         c.y + fillet * std::sin(degrees * VDegToRad) };
    };
    QByteArray text;
    for (int k = 0; k < 6; ++k) {
        const VPointD c = centre(k);
        const double start = std::fmod(60.0 * k - 30.0 + 360.0, 360.0);
        text += pair(0, "ARC") + pair(8, "cut") + pair(10, number(c.x)) + pair(20, number(c.y))
            + pair(40, number(fillet)) + pair(50, number(start))
            + pair(51, number(60.0 * k + 30.0));
        const VPointD from = on(c, 60.0 * k + 30.0);
        const VPointD to = on(centre(k + 1), 60.0 * k + 30.0);
        text += pair(0, "LINE") + pair(8, "cut") + pair(10, number(from.x))
            + pair(20, number(from.y)) + pair(11, number(to.x)) + pair(21, number(to.y));
    }
    return text;
}

// A sheet of 25 plates at 25 m, each a filleted hexagon with three filleted hexagonal holes:
// every hexagon reads as one closed contour, and cutting inner contours first cuts every
// hole before its plate. Ends rounded from a rounded centre would miss the lines' ends by a
// float step (0.002 there) and open the contours.
TEST_F(VFileDxfTest, FilletedContoursStayClosedFarFromTheOrigin)
{
    constexpr int Plates = 5;
    constexpr double Pitch = 100;
    const VPointD origin { 25034.0, 25000.0 };
    const auto plateCentre = [&](int i, int j) {
        return VPointD { origin.x + Pitch * i, origin.y + Pitch * j };
    };
    QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
    for (int i = 0; i < Plates; ++i) {
        for (int j = 0; j < Plates; ++j) {
            const VPointD c = plateCentre(i, j);
            text += filletedHexagon(c.x, c.y, 40, 5);
            for (int h = 0; h < 3; ++h) {
                const double a = (90.0 + 120.0 * h) * VDegToRad;
                text += filletedHexagon(c.x + 18 * std::cos(a), c.y + 18 * std::sin(a), 8, 2);
            }
        }
    }
    text += "  0\nENDSEC\n  0\nEOF\n";
    auto g = loadBytes(text);
    ASSERT_EQ(live(*g).size(), 100 * 12);

    VContourSort sorter(g.get());
    ASSERT_TRUE(sorter.sortByContours(VCamOptions::LayersAny));
    int closed = 0;
    for (const VContourSort::contStruct &record : sorter.cont) {
        if (record.first && record.last && record.first != record.last
            && samePoint(record.first->x1, record.first->y1, record.last->x2, record.last->y2))
            ++closed;
    }
    EXPECT_EQ(sorter.cont.size(), 100u);
    EXPECT_EQ(closed, 100);

    ASSERT_TRUE(sorter.sortBySize());
    // List places of each plate's own elements and of its holes' elements.
    std::vector<qsizetype> firstOfPlate(Plates * Plates, g->elements.size());
    std::vector<qsizetype> lastOfHoles(Plates * Plates, -1);
    for (qsizetype n = 0; n < g->elements.size(); ++n) {
        const VElement *e = g->elements.at(n);
        const int i = int(std::lround((e->x1 - origin.x) / Pitch));
        const int j = int(std::lround((e->y1 - origin.y) / Pitch));
        ASSERT_TRUE(i >= 0 && i < Plates && j >= 0 && j < Plates);
        const VPointD c = plateCentre(i, j);
        const size_t plate = size_t(i * Plates + j);
        if (std::hypot(e->x1 - c.x, e->y1 - c.y) > 30)
            firstOfPlate[plate] = std::min(firstOfPlate[plate], n);
        else
            lastOfHoles[plate] = std::max(lastOfHoles[plate], n);
    }
    int cutLoose = 0;
    for (size_t plate = 0; plate < firstOfPlate.size(); ++plate)
        cutLoose += lastOfHoles[plate] > firstOfPlate[plate] ? 1 : 0;
    EXPECT_EQ(cutLoose, 0) << "plates cut before their holes";
}

// Far from the origin, every polyline segment starts where the one before it ends, and a
// closed polyline ends where it started: bulge arcs keep the vertices as their end points.
TEST_F(VFileDxfTest, PolylineJointsStayJoinedFarFromTheOrigin)
{
    const auto expectJoined
        = [](const QList<const VElement *> &segments, bool closed, const QString &name) {
              ASSERT_GT(segments.size(), 1) << qPrintable(name);
              for (int i = 0; i < segments.size(); ++i) {
                  const VElement *a = segments[i];
                  const VElement *b = segments[(i + 1) % segments.size()];
                  if (i + 1 == segments.size() && !closed)
                      break;
                  EXPECT_TRUE(samePoint(a->x2, a->y2, b->x1, b->y1))
                      << qPrintable(name) << " joint " << i << ": (" << a->x2 << ", " << a->y2
                      << ") against (" << b->x1 << ", " << b->y1 << ")";
              }
          };
    const auto byLayer = [](const VGraphic &g, const char *layer) {
        QList<const VElement *> result;
        for (const VElement *e : live(g)) {
            if (g.getLayerName(e->layer) == QLatin1String(layer))
                result << e;
        }
        return result;
    };

    auto fixture = load(testDataPath(QStringLiteral("dxf/drawingscale.dxf")));
    expectJoined(byLayer(*fixture, "lw"), true, QStringLiteral("fixture lw"));
    expectJoined(byLayer(*fixture, "classic"), true, QStringLiteral("fixture classic"));

    // Seeded polylines of 60 vertices with bulges from -1 to 1, 5,000 to 30,000 out.
    std::mt19937 random(20260611);
    std::uniform_real_distribution<double> bulgeOf(-1.0, 1.0);
    std::uniform_real_distribution<double> jitter(-3.0, 3.0);
    for (const double centre : { 5000.0, 12500.0, 25000.0, -30000.0 }) {
        std::vector<QByteArray> values;
        Pairs pairs { { 0, "LWPOLYLINE" }, { 8, "p" }, { 70, "1" } };
        values.reserve(3 * 60);
        for (int i = 0; i < 60; ++i) {
            const double angle = i * 6.0 * VDegToRad;
            values.push_back(
                QByteArray::number(centre + 40 * std::cos(angle) + jitter(random), 'f', 4));
            values.push_back(
                QByteArray::number(centre + 40 * std::sin(angle) + jitter(random), 'f', 4));
            values.push_back(QByteArray::number(i % 5 == 0 ? 0.0 : bulgeOf(random), 'f', 6));
        }
        for (size_t i = 0; i < values.size(); i += 3) {
            pairs.emplace_back(10, values[i].constData());
            pairs.emplace_back(20, values[i + 1].constData());
            pairs.emplace_back(42, values[i + 2].constData());
        }
        auto g = loadBytes(dxf(pairs));
        const auto segments = byLayer(*g, "p");
        EXPECT_EQ(segments.size(), 60) << centre;
        expectJoined(segments, true, QStringLiteral("seeded at ") + QString::number(centre));
    }
}

// The layer for entities that name none is kept when one came or the file names it, in any
// letter case; else an open would add it to every file, and each save would keep it.
TEST_F(VFileDxfTest, FallbackLayerKeptOnlyWhenUsedOrNamed)
{
    const struct
    {
        const char *name;
        std::vector<std::pair<int, const char *>> pairs;
        const char *layers;
    } cases[] = {
        { "neither", { { 0, "POINT" }, { 8, "A" }, { 10, "1" }, { 20, "0" } }, "LAYERS A" },
        { "an entity without a layer", { { 0, "POINT" }, { 10, "25000" }, { 20, "0" } }, "LAYERS default" },
        { "named in the table",
          { { 0, "LAYER" }, { 2, "default" }, { 0, "POINT" }, { 8, "A" }, { 10, "1" }, { 20, "0" } },
          "LAYERS default A" },
        { "named in capitals in the table",
          { { 0, "LAYER" }, { 2, "DEFAULT" }, { 0, "POINT" }, { 8, "A" }, { 10, "1" }, { 20, "0" } },
          "LAYERS default A" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto g = loadBytes(dxf(c.pairs));
        EXPECT_EQ(describe(*g).first().toStdString(), c.layers);
    }
}

TEST_F(VFileDxfTest, RepeatedLayerNamesAddNoLayer)
{
    auto g = loadBytes(
        dxf({ { 0, "LAYER" }, { 2, "B" },     { 70, "0" }, { 0, "LAYER" }, { 2, "B" },
              { 0, "POINT" }, { 8, "B" },     { 10, "1" }, { 20, "0" }, { 0, "POINT" }, { 8, "A" },
              { 10, "2" }, { 20, "0" },    { 0, "POINT" }, { 8, "A" },  { 10, "3" }, { 20, "0" },    { 0, "POINT" },
              { 10, "4" }, { 20, "0" },    { 0, "POINT" }, { 8, "B" },  { 10, "5" }, { 20, "0" },    { 0, "POINT" },
              { 8, "C" },     { 10, "6" }, { 20, "0" } }));
    EXPECT_EQ(g->countLayers(), 3);
    // Numbers in the order the names first appear, each the lowest one free after the one
    // the reader holds for entities without a layer (none came, so it went again).
    EXPECT_EQ(g->getLayerNumber(QStringLiteral("default")), 0);
    EXPECT_EQ(g->getLayerNumber(QStringLiteral("B")), 2);
    EXPECT_EQ(g->getLayerNumber(QStringLiteral("A")), 3);
    EXPECT_EQ(g->getLayerNumber(QStringLiteral("C")), 4);

    const struct
    {
        const char *name;
        float x;
        const char *layer;
    } cases[] = {
        { "first use of a table layer", 1, "B" },
        { "new name", 2, "A" },
        { "same name again", 3, "A" },
        { "no group 8 keeps the layer before", 4, "A" },
        { "an earlier name after others", 5, "B" },
        { "new name after repeats", 6, "C" },
    };
    const auto points = live(*g, VElement::POINT);
    for (const auto &c : cases) {
        const VElement *point = nullptr;
        for (const VElement *p : points) {
            if (std::fabs(p->x1 - c.x) < 0.001)
                point = p;
        }
        ASSERT_NE(point, nullptr) << c.name;
        EXPECT_EQ(g->getLayerName(point->layer), QLatin1String(c.layer)) << c.name;
    }
}

TEST_F(VFileDxfTest, OnlyExactUpperCaseKeywordsAreEntities)
{
    const struct
    {
        const char *name;
        const char *keyword;
    } cases[] = {
        { "lower case", "line" },        { "mixed case", "Line" },   { "after V", "XLINE" },
        { "after V circle", "ZCIRCLE" }, { "longer word", "LINES" }, { "shorter word", "LIN" },
    };
    for (const auto &c : cases) {
        // An unknown entity is passed over whole; the entity after it is still read.
        auto g = loadBytes(dxf({ { 0, c.keyword },
                                 { 8, "wrong" },
                                 { 10, "0" },
                                 { 20, "0" },
                                 { 11, "5" },
                                 { 21, "5" },
                                 { 40, "3" },
                                 { 0, "POINT" },
                                 { 8, "right" },
                                 { 10, "7" },
                                 { 20, "8" } }));
        const QStringList expected { QStringLiteral("LAYERS right"),
                                     QStringLiteral("POINT right 7 8") };
        EXPECT_EQ(describe(*g), expected) << c.name;
    }
}

// ---------------------------------------------------------------------------------------
// Hostile input: a clear result, finite elements, no crash or hang.

TEST_F(VFileDxfTest, HostileInputIsReadSafely)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool dxf = true; // read as a DXF text; otherwise refused as none
    } cases[] = {
        { "code without value", "  0\nLINE\n 10\n" },
        { "odd line count", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10\n1\n 20" },
        { "code out of range", "99999999999999\nLINE\n 10\n5\n  0\nEOF\n", false },
        { "non-finite and huge numbers",
          dxf({ { 0, "LINE" },  { 10, "1e308" }, { 20, "-1e400" }, { 11, "inf" },
                { 21, "NaN" },  { 0, "CIRCLE" }, { 40, "1e38" },   { 0, "ARC" },
                { 40, "1e30" }, { 50, "1e30" },  { 51, "-1e30" },  { 0, "LWPOLYLINE" },
                { 10, "0" },    { 20, "0" },     { 42, "1e300" },  { 10, "1" },
                { 20, "0" },    { 42, "1e9" },   { 10, "2" },      { 20, "0" },
                { 0, "TEXT" },  { 40, "1e39" },  { 50, "nan" },    { 7, "normal_ro#1e999" },
                { 1, "x" } }) },
        { "ellipse with a huge ratio and parameters",
          dxf({ { 0, "ELLIPSE" },
                { 11, "1e9" },
                { 21, "1e9" },
                { 40, "1e9" },
                { 41, "-1e9" },
                { 42, "1e9" } }) },
        { "polyline never ended",
          dxf({ { 0, "POLYLINE" },
                { 70, "1" },
                { 0, "VERTEX" },
                { 10, "1" },
                { 0, "VERTEX" },
                { 42, "-0.5" },
                { 10, "2" } }) },
        { "keyword at the very end", "  0\nSPLINE" },
        { "binary noise", QByteArray("\0\xff\n\x01\n  0\n\0LINE\n", 16), false },
        { "only line ends", "\n\n\n\n\r\r\r\n", false },
    };
    for (const auto &c : cases) {
        bool ok = false;
        auto g = loadBytes(c.bytes, &ok);
        EXPECT_EQ(ok, c.dxf) << c.name;
        EXPECT_TRUE(allFiniteElements(*g)) << c.name;
    }
}

TEST_F(VFileDxfTest, HostileSplineIsBounded)
{
    VIni::instance()->dxfSplineSegments = 10000;
    QByteArray text = "  0\nSPLINE\n 73\n99999999\n";
    for (int i = 0; i < 200000; ++i)
        text += " 10\n" + QByteArray::number(i % 2 ? 0 : 1000) + "\n 20\n" + QByteArray::number(i)
            + "\n";
    text += "  0\nEOF\n";
    auto g = loadBytes(text);
    const qsizetype lines = live(*g, VElement::LINE).size();
    EXPECT_GT(lines, 0);
    EXPECT_LE(lines, VFileDxf::MaxSplineLines + 1);
    VIni::instance()->dxfSplineSegments = 16;
}

// ---------------------------------------------------------------------------------------
// Real files written by other programs.

class VFileDxfRealFiles : public VFileDxfTest
{
protected:
    void SetUp() override
    {
        if (!QFileInfo(OpenScadDxf).isDir())
            VANTREL_SKIP_MISSING("the DXF files of openscad-testing-data");
    }
    std::unique_ptr<VGraphic> real(const char *name)
    {
        bool ok = false;
        auto g = load(OpenScadDxf + QLatin1Char('/') + QLatin1String(name), &ok);
        EXPECT_TRUE(ok) << name;
        return g;
    }
    static int count(const VGraphic &g, int type) { return int(live(g, type).size()); }
};

TEST_F(VFileDxfRealFiles, EveryFileLoads)
{
    const QStringList files = QDir(OpenScadDxf).entryList({ QStringLiteral("*.dxf") }, QDir::Files);
    ASSERT_GT(files.size(), 20);
    for (const QString &name : files) {
        bool ok = false;
        auto g = load(OpenScadDxf + QLatin1Char('/') + name, &ok);
        EXPECT_TRUE(ok) << qPrintable(name);
        EXPECT_TRUE(allFiniteElements(*g)) << qPrintable(name);
        if (name != QLatin1String("nothing-decimal-comma-separated.dxf")) {
            EXPECT_FALSE(live(*g).isEmpty()) << qPrintable(name);
        }
    }
}

TEST_F(VFileDxfRealFiles, ArcAndLines)
{
    auto g = real("arc.dxf");
    ASSERT_EQ(count(*g, VElement::ARC), 1);
    EXPECT_EQ(count(*g, VElement::LINE), 2);
    const VElement *arc = live(*g, VElement::ARC).first();
    EXPECT_NEAR(arc->cx, 0, 0.001);
    EXPECT_NEAR(arc->cr, 100, 0.001);
    EXPECT_NEAR(arc->a1, 0, 0.001);
    EXPECT_NEAR(arc->a2, 90, 0.001);
}

TEST_F(VFileDxfRealFiles, Circles)
{
    auto g = real("circle.dxf");
    ASSERT_EQ(count(*g, VElement::CIRCLE), 1);
    EXPECT_NEAR(live(*g, VElement::CIRCLE).first()->cr, 100, 0.001);
    EXPECT_EQ(count(*real("circle-advanced.dxf"), VElement::CIRCLE), 9);
}

TEST_F(VFileDxfRealFiles, ClosedLightweightPolyline)
{
    auto g = real("lwpolyline-closed.dxf");
    const auto lines = live(*g, VElement::LINE);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_NEAR(lines[0]->x1, 50, 0.001);
    EXPECT_NEAR(lines[0]->y1, 50, 0.001);
    EXPECT_NEAR(lines[2]->x2, 50, 0.001);
    EXPECT_NEAR(lines[2]->y2, 50, 0.001);
}

TEST_F(VFileDxfRealFiles, FullAndReversedEllipses)
{
    VIni::instance()->dxfEllipseSegmentAngle = 5.0f;
    auto full = real("ellipse.dxf");
    const auto lines = live(*full, VElement::LINE);
    ASSERT_EQ(lines.size(), 72);
    EXPECT_TRUE(isChain(lines));
    EXPECT_NEAR(lines[18]->x1, 0, 0.001); // parameter 90 degrees
    EXPECT_NEAR(lines[18]->y1, 50, 0.001);

    // The first ellipse runs from 90 to 0 degrees: three quarters through 180 and 270.
    auto reverse = real("ellipse-reverse.dxf");
    QList<const VElement *> first;
    for (const VElement *e : live(*reverse, VElement::LINE)) {
        if (first.isEmpty()
            || (std::fabs(e->x1 - first.last()->x2) < 0.001
                && std::fabs(e->y1 - first.last()->y2) < 0.001))
            first << e;
        else
            break;
    }
    ASSERT_EQ(first.size(), 54);
    EXPECT_NEAR(first.first()->x1, 0, 0.001);
    EXPECT_NEAR(first.first()->y1, 50, 0.001);
    EXPECT_NEAR(first[18]->x1, -100, 0.001);
    EXPECT_NEAR(first.last()->x2, 100, 0.001);
    EXPECT_NEAR(first.last()->y2, 0, 0.001);
}

TEST_F(VFileDxfRealFiles, LayersAndDecimalCommas)
{
    auto g = real("multiple-layers.dxf");
    EXPECT_GT(g->countLayers(), 1);
    EXPECT_EQ(count(*g, VElement::CIRCLE), 1);
    // Decimal commas are not numbers: every line there collapses to a point and is dropped.
    EXPECT_TRUE(live(*real("nothing-decimal-comma-separated.dxf")).isEmpty());
}

} // namespace
