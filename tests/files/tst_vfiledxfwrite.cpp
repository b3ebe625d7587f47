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
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <clocale>
#include <csignal>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>

namespace {

using DrawingDescription::live;

const QString OpenScadDxf = QStringLiteral("/usr/share/openscad/testdata/dxf");
const QString Python = QStringLiteral("/usr/bin/python3");

class VFileDxfWriteTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The shipped fonts give "normal" and "cursive" their numbers.
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    static std::unique_ptr<VGraphic> newDrawing()
    {
        auto graphic = std::make_unique<VGraphic>();
        return graphic;
    }

    static std::unique_ptr<VGraphic> load(const QString &path, bool *ok = nullptr)
    {
        auto graphic = newDrawing();
        VFileDxf file(path, graphic.get());
        const bool result = file.load();
        if (ok)
            *ok = result;
        return graphic;
    }

    static bool save(VGraphic &graphic, const QString &path)
    {
        VFileDxf file(path, &graphic);
        return file.save();
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString temp(const QString &name) const { return dir.filePath(name); }

    // The flags that carry meaning in a file. A text without a layout is straight and one
    // without an alignment is aligned left: a file says so explicitly.
    static quint32 fileFlags(const VElement *e)
    {
        quint32 f = e->flags & (VElement::REVERSED | VElement::TEXTFLAGS);
        if (e->type == VElement::TEXT) {
            if (!(f & (VElement::TEXTSTRAIGHT | VElement::TEXTARCCW | VElement::TEXTARCCCW)))
                f |= VElement::TEXTSTRAIGHT;
            if (!(f & (VElement::TEXTLEFT | VElement::TEXTRIGHT | VElement::TEXTCENTER)))
                f |= VElement::TEXTLEFT;
        }
        return f;
    }

    // A layer name as DXF allows it: the characters that other programs refuse become '_'.
    static QString dxfName(QString name)
    {
        for (QChar &c : name) {
            if (QStringLiteral("<>/\\\":;?*|=`").contains(c) || c.unicode() < 32)
                c = QLatin1Char('_');
        }
        return name;
    }

    // The elements a file can carry: the reader drops a line whose ends are one point.
    static QList<const VElement *> carried(const VGraphic &g)
    {
        QList<const VElement *> result;
        for (const VElement *e : live(g)) {
            if (!(e->type == VElement::LINE && samePoint(e->x1, e->y1, e->x2, e->y2)))
                result << e;
        }
        return result;
    }

    // Where the drawings differ: the same elements in the same order, on layers of the same
    // names, with geometry and text fields within the tolerance. Arcs come back counter-
    // clockwise, so either direction of an arc is the same arc.
    static QStringList differences(const VGraphic &a, const VGraphic &b)
    {
        const QList<const VElement *> ea = carried(a);
        const QList<const VElement *> eb = live(b);
        QStringList out;
        if (ea.size() != eb.size())
            out << QStringLiteral("%1 elements against %2").arg(ea.size()).arg(eb.size());
        for (int i = 0; i < std::min(ea.size(), eb.size()); ++i) {
            VElement x;
            VElement y;
            x.copyGeometryFrom(ea[i]);
            y.copyGeometryFrom(eb[i]);
            x.flags = fileFlags(ea[i]);
            y.flags = fileFlags(eb[i]);
            const bool sameLayer
                = dxfName(a.getLayerName(ea[i]->layer)) == b.getLayerName(eb[i]->layer);
            if (!x.compare(&y, VTolerance, x.type == VElement::ARC) || !sameLayer)
                out << QStringLiteral("#%1: %2 | %3")
                           .arg(i)
                           .arg(ea[i]->description(), eb[i]->description());
            if (out.size() > 5)
                break;
        }
        return out;
    }

    QTemporaryDir dir;
};

// ---------------------------------------------------------------------------------------
// Drawings built in code, written and compared with the file kept beside the test.

using Builder = std::function<void(VGraphic &)>;

void buildEmpty(VGraphic &) { }

// One element of each kind, far from the origin too, with the states a save must not lose
// (tagged, hidden) and those it must drop (deleted, rapid moves).
void buildSmall(VGraphic &g)
{
    g.addLayer(QStringLiteral("default"));
    const int contour = g.addLayer(QStringLiteral("Contour"));
    const int hidden = g.addLayer(QStringLiteral("Hidden"));
    const int normal = fonts()->getFontNumber(QStringLiteral("normal"));
    const int cursive = fonts()->getFontNumber(QStringLiteral("cursive"));
    g.addPoint(1.5, -2.25, contour, false);
    g.addLine(0, 0, 25000.5, -17500.25, contour, false);
    g.addArc(10, 20, 5, 0, 90, false, contour, false);
    g.addArc(10, 20, 5, 10, 80, true, contour, false);
    g.addCircle(-30000, 12000.125, 7.5, 0, 360, false, 1, false);
    // Two straight lines, the second one line distance lower.
    g.addText(100, 50, normal, QStringLiteral("AB\nCD"),
              VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 10, 0, 0, 2, 6, 14, 1, false);
    // An empty first line writes nothing but still moves the second.
    g.addText(100, 0, normal, QStringLiteral("\nright"),
              VElement::TEXTSTRAIGHT | VElement::TEXTRIGHT, 5, 90, 0, 1, 3, 7, 1, false);
    // On an arc: each line has its own radius.
    g.addText(0, 0, cursive, QStringLiteral("in\nout"), VElement::TEXTARCCCW | VElement::TEXTCENTER,
              4, 30, 25, 0.8, 2.4, 5.6, contour, false);
    g.addText(0, 0, normal, QStringLiteral("cw"), VElement::TEXTARCCW | VElement::TEXTLEFT, 4, 0,
              40, 0.8, 2.4, 5.6, contour, false);
    const int tagged = g.addLine(1, 1, 2, 2, 1, false);
    g.elements[tagged]->setFlags(VElement::TAGGED);
    g.addLine(3, 3, 4, 4, hidden, false);
    g.switchLayer(QStringLiteral("Hidden"));
    const int deleted = g.addLine(5, 5, 6, 6, 1, false);
    g.elements[deleted]->clearFlags(VElement::VISIBLE);
    g.elements[deleted]->setFlags(VElement::DELETED);
    g.addRapidPoint(7, 7, 1);
}

struct GoldenCase
{
    const char *name;
    Builder build;
};

class VFileDxfWriteGolden : public VFileDxfWriteTest,
                            public ::testing::WithParamInterface<GoldenCase>
{
};

TEST_P(VFileDxfWriteGolden, WritesTheExpectedFile)
{
    auto g = newDrawing();
    GetParam().build(*g);
    const QString path = temp(QStringLiteral("out.dxf"));
    ASSERT_TRUE(save(*g, path));
    const QByteArray actual = readAll(path);
    const QString expectedPath
        = testDataPath(QStringLiteral("dxfwrite/%1.dxf").arg(QLatin1String(GetParam().name)));
    if (qEnvironmentVariableIsSet("VANTREL_WRITE_GOLDEN")) {
        QFile f(expectedPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(actual);
    }
    const QByteArray expected = readAll(expectedPath);
    ASSERT_FALSE(expected.isEmpty()) << qPrintable(expectedPath);
    EXPECT_EQ(actual.toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Drawings, VFileDxfWriteGolden,
                         ::testing::Values(GoldenCase { "empty", buildEmpty },
                                           GoldenCase { "small", buildSmall }),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(VFileDxfWriteTest, NumbersDoNotFollowTheLocale)
{
    // A comma locale where the system has one; Qt's default locale in any case.
    const char *commaLocales[] = { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE" };
    bool switched = false;
    for (const char *name : commaLocales) {
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto g = newDrawing();
    buildSmall(*g);
    const QString path = temp(QStringLiteral("out.dxf"));
    const bool saved = save(*g, path);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(saved);
    EXPECT_EQ(readAll(path), readAll(testDataPath(QStringLiteral("dxfwrite/small.dxf"))));
    if (!switched)
        std::cout << "note: no comma locale installed; only Qt's default locale was switched\n";
}

// ---------------------------------------------------------------------------------------

TEST_F(VFileDxfWriteTest, TaggedAndHiddenElementsAreSavedDeletedOnesAreNot)
{
    auto g = newDrawing();
    buildSmall(*g);
    const QString path = temp(QStringLiteral("out.dxf"));
    ASSERT_TRUE(save(*g, path));
    bool ok = false;
    auto back = load(path, &ok);
    ASSERT_TRUE(ok);
    auto hasLine = [&](float x1, float y1) {
        for (const VElement *e : live(*back)) {
            if (e->type == VElement::LINE && samePoint(e->x1, e->y1, x1, y1))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(hasLine(1, 1)) << "tagged";
    EXPECT_TRUE(hasLine(3, 3)) << "hidden";
    EXPECT_FALSE(hasLine(5, 5)) << "deleted";
    EXPECT_EQ(back->getLayerName(live(*back).at(0)->layer), QStringLiteral("Contour"));
}

TEST_F(VFileDxfWriteTest, ProgressCountsTheWrittenElements)
{
    TestShell shell;
    auto g = newDrawing();
    buildSmall(*g);
    ASSERT_TRUE(save(*g, temp(QStringLiteral("out.dxf"))));
    EXPECT_EQ(shell.progressStarts, 1);
    EXPECT_EQ(shell.progressEnds, 1);
    EXPECT_EQ(shell.lastProgressTotal, g->countElements());
    // Point, line, two arcs, circle, four texts, tagged and hidden lines.
    EXPECT_EQ(shell.lastProgressStep, 11);
}

// ---------------------------------------------------------------------------------------
// A failed write never touches the file that was there.

TEST_F(VFileDxfWriteTest, WriteErrorFailsTheSaveAndKeepsTheOldFile)
{
    const QString path = temp(QStringLiteral("drawing.dxf"));
    const QByteArray old = "  0\nEOF";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
    }
    auto g = newDrawing();
    g->addLayer(QStringLiteral("default"));
    for (int i = 0; i < 2000; ++i)
        g->addLine(i, 0, i, 100, 1, false);
    // Files may grow to 4 KiB only: the write of the temporary file fails half-way.
    rlimit previous {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = save(*g, path);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readAll(path), old);
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList { QStringLiteral("drawing.dxf") });
    // Without the limit the same save works and replaces the file.
    EXPECT_TRUE(save(*g, path));
    EXPECT_GT(readAll(path).size(), 4096);
}

TEST_F(VFileDxfWriteTest, UnwritableTargetsFail)
{
    auto g = newDrawing();
    g->addLayer(QStringLiteral("default"));
    g->addLine(0, 0, 1, 1, 1, false);
    EXPECT_FALSE(save(*g, temp(QStringLiteral("missing/folder/out.dxf"))));
    EXPECT_FALSE(QFileInfo::exists(temp(QStringLiteral("missing"))));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dxf")));
    EXPECT_FALSE(save(*g, temp(QStringLiteral("folder.dxf"))));
    EXPECT_TRUE(QFileInfo(temp(QStringLiteral("folder.dxf"))).isDir());
}

// ---------------------------------------------------------------------------------------

TEST_F(VFileDxfWriteTest, LayerTableDeclaresEveryLayerOnce)
{
    auto g = newDrawing();
    const int gone = g->addLayer(QStringLiteral("gone"));
    const int a = g->addLayer(QStringLiteral("A"));
    const int odd = g->addLayer(QStringLiteral("x:y<z>"));
    const int same = g->addLayer(QStringLiteral("a"));
    g->addLine(0, 0, 1, 0, a, false);
    g->addLine(0, 1, 1, 1, odd, false);
    g->addLine(0, 2, 1, 2, same, false);
    // An element whose layer is gone goes to "default".
    const int orphan = g->addLine(0, 3, 1, 3, a, false);
    g->elements[orphan]->layer = 77;
    // The first layer is not used any more.
    g->layers.at(g->getLayerIndex(gone))->clearFlags(VLayer::USED);
    const QString path = temp(QStringLiteral("out.dxf"));
    ASSERT_TRUE(save(*g, path));
    const QByteArray text = readAll(path);
    // Three entries, declared as three: "a" is "A" to other programs.
    EXPECT_TRUE(text.contains("  2\nLAYER\n 70\n     3\n  0\nLAYER\n  2\nA\n")) << text.data();
    EXPECT_EQ(text.count("  0\nLAYER\n"), 3);
    EXPECT_TRUE(text.contains("  0\nLAYER\n  2\nx_y_z_\n"));
    EXPECT_TRUE(text.contains("  0\nLAYER\n  2\ndefault\n"));
    auto back = load(path);
    const QList<const VElement *> elements = live(*back);
    ASSERT_EQ(elements.size(), 4);
    EXPECT_EQ(back->getLayerName(elements[0]->layer), QStringLiteral("A"));
    EXPECT_EQ(back->getLayerName(elements[1]->layer), QStringLiteral("x_y_z_"));
    // Read back, "a" is the one layer "A", as other programs read it.
    EXPECT_EQ(back->getLayerName(elements[2]->layer), QStringLiteral("A"));
    EXPECT_EQ(back->getLayerName(elements[3]->layer), QStringLiteral("default"));
}

// A name changed for the file never becomes the name of another layer: layers that differ
// only in characters DXF refuses come back as layers of their own. The names that needed no
// change keep them; a changed one that meets a taken name gets a number.
TEST_F(VFileDxfWriteTest, ChangedLayerNamesStayApart)
{
    const struct
    {
        const char *name;
        QStringList layers; // in the document's order, one line on each
        QStringList written; // the names the lines come back on, in the same order
    } cases[] = {
        { "slash next to underscore", { "a/b", "a_b" }, { "a_b_2", "a_b" } },
        { "three that map alike", { "a/b", "a:b", "a_b" }, { "a_b_2", "a_b_3", "a_b" } },
        { "the numbered name is taken too", { "a/b", "a_b", "a_b_2" }, { "a_b_3", "a_b", "a_b_2" } },
        { "case counts as one name", { "A/B", "a_b" }, { "A_B_2", "a_b" } },
        { "nothing to meet", { "p<1>", "q" }, { "p_1_", "q" } },
    };
    for (const auto &c : cases) {
        auto g = newDrawing();
        for (int i = 0; i < c.layers.size(); ++i)
            g->addLine(0, i, 10, i, g->addLayer(c.layers[i]), false);
        const QString path = temp(QStringLiteral("layers.dxf"));
        ASSERT_TRUE(save(*g, path)) << c.name;
        EXPECT_EQ(readAll(path).count("  0\nLAYER\n"), c.layers.size()) << c.name;
        auto back = load(path);
        const QList<const VElement *> lines = live(*back);
        ASSERT_EQ(lines.size(), c.layers.size()) << c.name;
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(back->getLayerName(lines[i]->layer), c.written[i]) << c.name << " " << i;
    }
}

TEST_F(VFileDxfWriteTest, LineBreaksInNamesAndTextsKeepThePairing)
{
    auto g = newDrawing();
    const int layer = g->addLayer(QStringLiteral("two\rlines"));
    g->addText(5, 5, 0, QStringLiteral("tab\there"), VElement::TEXTSTRAIGHT, 3, 0, 0, 1, 2, 4,
               layer, false);
    g->addLine(0, 0, 9, 9, layer, false);
    const QString path = temp(QStringLiteral("out.dxf"));
    ASSERT_TRUE(save(*g, path));
    auto back = load(path);
    const QList<const VElement *> elements = live(*back);
    ASSERT_EQ(elements.size(), 2);
    EXPECT_EQ(elements[0]->text, QStringLiteral("tab here"));
    EXPECT_EQ(back->getLayerName(elements[1]->layer), QStringLiteral("two_lines"));
}

TEST_F(VFileDxfWriteTest, NothingNonFiniteReachesTheFile)
{
    auto g = newDrawing();
    g->addLayer(QStringLiteral("default"));
    g->addLine(0, 0, 1, 1, 1, false);
    const int broken = g->addLine(0, 0, 2, 2, 1, false);
    g->addArc(0, 0, 5, 0, 90, false, 1, false);
    g->elements[broken]->x2 = std::numeric_limits<float>::quiet_NaN();
    g->elements.last()->cr = std::numeric_limits<float>::infinity();
    const QString path = temp(QStringLiteral("out.dxf"));
    ASSERT_TRUE(save(*g, path));
    const QByteArray text = readAll(path).toLower();
    EXPECT_FALSE(text.contains("nan"));
    EXPECT_FALSE(text.contains("inf"));
    EXPECT_EQ(live(*load(path)).size(), 1);
}

TEST_F(VFileDxfWriteTest, TextLinesFollowTheirLayout)
{
    auto g = newDrawing();
    g->addLayer(QStringLiteral("default"));
    // Straight at 90 degrees: the next line lies one line distance to the right.
    g->addText(10, 20, 0, QStringLiteral("a\nb"), VElement::TEXTSTRAIGHT, 5, 90, 0, 1, 3, 7, 1,
               false);
    // Clockwise on an arc: the radius shrinks per line, and a line left without a positive
    // radius is straight.
    g->addText(0, 0, 0, QStringLiteral("c\nd\ne"), VElement::TEXTARCCW, 5, 0, 10, 1, 3, 6, 1,
               false);
    const QString path = temp(QStringLiteral("out.dxf"));
    ASSERT_TRUE(save(*g, path));
    auto back = load(path);
    const QList<const VElement *> t = live(*back);
    ASSERT_EQ(t.size(), 5);
    EXPECT_TRUE(samePoint(t[1]->x1, t[1]->y1, 17, 20));
    EXPECT_TRUE(t[2]->hasFlags(VElement::TEXTARCCW));
    EXPECT_FLOAT_EQ(t[2]->cr, 10);
    EXPECT_TRUE(t[3]->hasFlags(VElement::TEXTARCCW));
    EXPECT_FLOAT_EQ(t[3]->cr, 4);
    EXPECT_TRUE(t[4]->hasFlags(VElement::TEXTSTRAIGHT));
}

// ---------------------------------------------------------------------------------------
// Round trips: read, write, read back into an equal drawing; a second write gives the same
// file.

QStringList roundTripFiles()
{
    QStringList files;
    const QDir fixtures(testDataPath(QStringLiteral("dxf")));
    for (const QString &name : fixtures.entryList({ QStringLiteral("*.dxf") }, QDir::Files))
        files << fixtures.filePath(name);
    const QDir real(OpenScadDxf);
    for (const QString &name : real.entryList({ QStringLiteral("*.dxf") }, QDir::Files))
        files << real.filePath(name);
    return files;
}

TEST_F(VFileDxfWriteTest, RoundTripsGiveEqualDrawings)
{
    const QStringList files = roundTripFiles();
    ASSERT_GT(files.size(), 10);
    if (!QFileInfo(OpenScadDxf).isDir())
        std::cout << "note: openscad-testing-data is not installed\n";
    for (const QString &source : files) {
        SCOPED_TRACE(qPrintable(source));
        bool ok = false;
        auto first = load(source, &ok);
        ASSERT_TRUE(ok);
        const QString once = temp(QStringLiteral("once.dxf"));
        const QString twice = temp(QStringLiteral("twice.dxf"));
        const QString thrice = temp(QStringLiteral("thrice.dxf"));
        ASSERT_TRUE(save(*first, once));
        auto second = load(once, &ok);
        ASSERT_TRUE(ok);
        const QStringList diff = differences(*first, *second);
        EXPECT_TRUE(diff.isEmpty()) << qPrintable(diff.join('\n'));
        // What was read back from our own file is written again byte for byte.
        ASSERT_TRUE(save(*second, twice));
        auto third = load(twice, &ok);
        ASSERT_TRUE(ok);
        ASSERT_TRUE(save(*third, thrice));
        EXPECT_EQ(readAll(twice), readAll(thrice));
    }
}

// ---------------------------------------------------------------------------------------
// What we write passes ezdxf's audit, and ezdxf sees every entity we wrote.

// The entities of a drawing's file as the audit script counts them: one TEXT per line of
// text that holds anything.
QString entityCounts(const VGraphic &g)
{
    QMap<QString, int> counts;
    for (const VElement *e : g.elements) {
        if (!e->hasFlags(VElement::ACTIVE) || e->hasFlags(VElement::DELETED))
            continue;
        static const QMap<int, QString> names { { VElement::POINT, QStringLiteral("POINT") },
                                                { VElement::LINE, QStringLiteral("LINE") },
                                                { VElement::ARC, QStringLiteral("ARC") },
                                                { VElement::CIRCLE, QStringLiteral("CIRCLE") },
                                                { VElement::TEXT, QStringLiteral("TEXT") } };
        if (!names.contains(e->type))
            continue;
        int n = 1;
        if (e->type == VElement::TEXT) {
            n = 0;
            for (int i = 0; i < e->getNumberOfTextLines(); ++i)
                n += e->textLine(i).isEmpty() ? 0 : 1;
        }
        if (n > 0)
            counts[names[e->type]] += n;
    }
    QStringList parts;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + QString::number(it.value());
    return parts.join(QLatin1Char(' '));
}

TEST_F(VFileDxfWriteTest, WrittenFilesPassTheAudit)
{
    ASSERT_TRUE(QFileInfo(Python).isExecutable()) << "no " << qPrintable(Python);
    const QString script = QDir::cleanPath(testDataPath(QStringLiteral("../files/dxfaudit.py")));
    ASSERT_TRUE(QFileInfo::exists(script)) << qPrintable(script);

    // path -> expected entity counts as the script prints them
    QStringList paths;
    QMap<QString, QString> expected;
    auto add = [&](VGraphic &g, const QString &name, const QString &counts) {
        const QString path = temp(name);
        ASSERT_TRUE(save(g, path));
        paths << path;
        expected[path] = counts;
    };
    auto empty = newDrawing();
    add(*empty, QStringLiteral("empty.dxf"), QString());
    auto small = newDrawing();
    buildSmall(*small);
    add(*small, QStringLiteral("small.dxf"),
        QStringLiteral("ARC=2 CIRCLE=1 LINE=3 POINT=1 TEXT=6"));
    auto odd = newDrawing();
    const int layer = odd->addLayer(QStringLiteral("a:b/c"));
    odd->addLayer(QStringLiteral("A:B/C"));
    odd->addLine(0, 0, 1, 1, layer, false);
    const int orphan = odd->addLine(0, 0, 2, 1, layer, false);
    odd->elements[orphan]->layer = 200;
    odd->addText(0, 0, 99, QStringLiteral("no font"), VElement::TEXTARCCCW, 3, 0, 12, 1, 2, 4,
                 layer, false);
    add(*odd, QStringLiteral("odd.dxf"), QStringLiteral("LINE=2 TEXT=1"));
    // Hidden layers, names and letters outside the code page, texts with their settings.
    auto kept = newDrawing();
    const int cyrillic = kept->addLayer(QStringLiteral("Слой/1"));
    kept->addLine(0, 0, 1, 1, cyrillic, false);
    kept->addText(25000, -25000, 0, QStringLiteral("5€ Ω Łódź"), VElement::TEXTARCCW, 3, 0, 12,
                  0, 2, 4, cyrillic, false);
    kept->addText(1, 2, 1, QStringLiteral("%%c 100%"), VElement::TEXTRIGHT, 3, 0, 0, 5, 2, 4,
                  kept->addLayer(QStringLiteral("Größe")), false);
    kept->switchLayer(QStringLiteral("Слой/1"));
    add(*kept, QStringLiteral("kept.dxf"), QStringLiteral("LINE=1 TEXT=2"));
    int n = 0;
    for (const QString &source : roundTripFiles()) {
        auto g = load(source);
        add(*g, QStringLiteral("trip%1.dxf").arg(n++), entityCounts(*g));
    }

    QProcess process;
    process.start(Python, QStringList { script } + paths);
    ASSERT_TRUE(process.waitForFinished(120000)) << "the audit did not finish";
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    ASSERT_NE(process.exitCode(), 3) << "python3-ezdxf is missing: " << qPrintable(output);
    EXPECT_EQ(process.exitCode(), 0)
        << qPrintable(output) << qPrintable(QString::fromUtf8(process.readAllStandardError()));
    for (const QString &line : output.split('\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(' ');
        if (parts.size() < 2 || !expected.contains(parts[1]))
            continue;
        EXPECT_EQ(parts.mid(2).join(' '), expected[parts[1]]) << qPrintable(line);
    }
    const QStringList passed
        = output.split('\n').filter(QRegularExpression(QStringLiteral("^OK ")));
    EXPECT_EQ(passed.size(), paths.size()) << qPrintable(output);
}

} // namespace
