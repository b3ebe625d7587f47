#include "files/vfiledxf.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "drawingdescription.h"
#include "files/vdxfblocks.h"
#include "files/vfonts.h"
#include "files/vreadnote.h"
#include "testsupport.h"

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// Files the reader draws otherwise than their writers mean them, or cannot hold: each a golden
// case in tests/data/dxfread (written by makefixtures.py there), its elements and open message
// beside it in <name>.expected, and compared layer by layer with what ezdxf draws of the same
// file (tests/files/dxforacle.py).

namespace {

using namespace DrawingDescription;

const char *const Cases[] = { "ellipseratio", "flatbulge",     "flatarc",
                              "splinefit",    "tiltedheights", "scaledtexts",
                              "badnumbers",   "blocktree",     "defaultvalues",
                              "missingvalues" };

QString casePath(const char *name, const char *suffix)
{
    return testDataPath(QStringLiteral("dxfread/")) + QLatin1String(name) + QLatin1String(suffix);
}

class VFileDxfOracleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
        // What the open names is in language texts.
        ASSERT_TRUE(VIni::instance()->loadLanguage());
    }

    // What the reader makes of the case: its elements, the note and what it names.
    static QStringList read(const char *name, VGraphic *g)
    {
        VFileDxf file(casePath(name, ".dxf"), g);
        const bool ok = file.load();
        QStringList lines = describe(*g);
        lines << QStringLiteral("LOADED %1").arg(ok ? 1 : 0)
              << QStringLiteral("NOTE %1").arg(file.note())
              << QStringLiteral("PASSED %1").arg(file.passedOver());
        return lines;
    }
};

class VFileDxfOracleGolden : public VFileDxfOracleTest,
                             public ::testing::WithParamInterface<const char *>
{
};

TEST_P(VFileDxfOracleGolden, ReadsAsExpected)
{
    VGraphic g;
    const QStringList actual = read(GetParam(), &g);
    QStringList expected;
    ASSERT_TRUE(readExpectedLines(casePath(GetParam(), ".expected"), &expected));
    expectDescription(actual, expected, GetParam());
    EXPECT_TRUE(allFiniteElements(g));
}

INSTANTIATE_TEST_SUITE_P(Cases, VFileDxfOracleGolden, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param); });

// Whatever the reader draws the writer keeps: a save over the file offers to drop nothing.
TEST_F(VFileDxfOracleTest, SaveKeepsEverythingRead)
{
    QTemporaryDir dir;
    for (const char *name : Cases) {
        SCOPED_TRACE(name);
        VGraphic g;
        read(name, &g);
        const qsizetype drawn = live(g).size();
        VFileDxf out(dir.filePath(QLatin1String(name) + QLatin1String(".dxf")), &g);
        ASSERT_TRUE(out.save());
        EXPECT_TRUE(out.notKept().isEmpty()) << out.notKept().size() << " of " << drawn;
    }
}

// ---------------------------------------------------------------------------------------
// ezdxf's drawing of the same files.

using Path = std::vector<VPointD>;

struct OracleText
{
    VPointD at;
    double height = 0, rotation = 0, oblique = 0, width = 1;
};

struct OracleFile
{
    QString refused; // why ezdxf refuses the file; empty when it reads it
    double count = 0; // entities that exploding every reference gives
    QHash<QString, std::vector<Path>> paths; // by layer
    QHash<QString, std::vector<OracleText>> texts;
};

// ezdxf's drawing of the files, by base name.
QHash<QString, OracleFile> runOracle(const QStringList &paths, bool *missing)
{
    const QString script = QDir::cleanPath(testDataPath(QStringLiteral("../files/dxforacle.py")));
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList { script } + paths);
    EXPECT_TRUE(process.waitForFinished(300000)) << "ezdxf did not finish";
    *missing = process.exitCode() == 3;
    QHash<QString, OracleFile> result;
    OracleFile *current = nullptr;
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString &row : output.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = row.split(u' ', Qt::SkipEmptyParts);
        if (f[0] == QLatin1String("FILE")) {
            current = &result[QFileInfo(f.value(1)).completeBaseName()];
        } else if (!current) {
            continue;
        } else if (f[0] == QLatin1String("REFUSED")) {
            current->refused = f.mid(1).join(u' ');
        } else if (f[0] == QLatin1String("COUNT")) {
            current->count = f.value(1).toDouble();
        } else if (f[0] == QLatin1String("PATH") && f.size() >= 4) {
            Path path;
            for (qsizetype i = 2; i + 1 < f.size(); i += 2)
                path.push_back(VPointD { f[i].toDouble(), f[i + 1].toDouble() });
            current->paths[f[1]].push_back(path);
        } else if (f[0] == QLatin1String("TEXT") && f.size() == 8) {
            current->texts[f[1]].push_back(OracleText { VPointD { f[2].toDouble(), f[3].toDouble() },
                                                        f[4].toDouble(), f[5].toDouble(),
                                                        f[6].toDouble(), f[7].toDouble() });
        } else {
            ADD_FAILURE() << "ezdxf: " << qPrintable(row.left(200));
        }
    }
    return result;
}

QHash<QString, OracleFile> runOracle(bool *missing)
{
    QStringList paths;
    for (const char *name : Cases)
        paths << casePath(name, ".dxf");
    return runOracle(paths, missing);
}

double segmentDistance(const VPointD &p, const VPointD &a, const VPointD &b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distance(const VPointD &p, const std::vector<Path> &paths)
{
    double best = std::numeric_limits<double>::infinity();
    for (const Path &path : paths) {
        if (path.size() == 1)
            best = std::min(best, std::hypot(p.x - path[0].x, p.y - path[0].y));
        for (size_t i = 1; i < path.size(); ++i)
            best = std::min(best, segmentDistance(p, path[i - 1], path[i]));
    }
    return best;
}

// What an element draws as points along it: a line its ends, an arc or circle points at most
// half a degree apart (off the curve by r (1 - cos 0.25 deg), 1e-5 r).
Path pathOf(const VElement &e)
{
    if (e.type == VElement::POINT)
        return { VPointD { e.x1, e.y1 } };
    if (e.type == VElement::LINE)
        return { VPointD { e.x1, e.y1 }, VPointD { e.x2, e.y2 } };
    double from = 0;
    double span = 360;
    if (e.type == VElement::ARC) {
        const bool reversed = e.hasFlags(VElement::REVERSED);
        from = reversed ? e.a2 : e.a1;
        span = std::fmod(double(reversed ? e.a1 : e.a2) - from + 720.0, 360.0);
    }
    const int steps = std::max(2, int(std::ceil(span * 2)));
    Path path;
    for (int i = 0; i <= steps; ++i) {
        const double a = degToRad(from + span * i / steps);
        path.push_back(VPointD { e.cx + e.cr * std::cos(a), e.cy + e.cr * std::sin(a) });
    }
    return path;
}

// What the reader drew on the layer, as paths; texts apart.
std::vector<Path> drawnOn(const VGraphic &g, const QString &layer,
                          QList<const VElement *> *texts = nullptr)
{
    std::vector<Path> paths;
    for (const VElement *e : live(g)) {
        if (g.getLayerName(e->layer) != layer)
            continue;
        if (e->type == VElement::TEXT) {
            if (texts)
                texts->append(e);
        } else {
            paths.push_back(pathOf(*e));
        }
    }
    return paths;
}

// The farthest any point of one drawing lies from the other, both ways.
double farthest(const std::vector<Path> &a, const std::vector<Path> &b)
{
    double worst = 0;
    for (const auto &[from, to] : { std::pair { &a, &b }, std::pair { &b, &a } }) {
        for (const Path &path : *from) {
            for (const VPointD &p : path)
                worst = std::max(worst, distance(p, *to));
        }
    }
    return worst;
}

// How the reader's drawing of one layer of a case stands to ezdxf's.
enum Rule {
    Same, // both draw the layer alike, within the tolerance
    Named, // ezdxf draws it, the reader draws nothing there and names why
    Refused, // ezdxf refuses the file; the reader names what it did not take
    TooMany, // ezdxf counts more elements than a drawing takes; the reader says so
    SameText, // a text at the same place, height and angle
    PlainText, // the same, where ezdxf's is stretched or slanted and the reader names it
};

struct OracleRow
{
    const char *name;
    const char *file;
    QString layer;
    Rule rule;
    double tolerance; // for Same
    QString named; // in the open message, for every rule but Same
};

QString languageText(int number)
{
    return VIni::instance()->getText(number);
}

// An ellipse is drawn as a chain of lines 5 degrees of its parameter apart, which lie off it
// by up to 0.062 at semi-axes 28 and 57 and 0.068 for the other programs' ellipses below.
constexpr double EllipseTolerance = 0.075;
// ezdxf draws circles as cubic curves, which lie up to 0.00027 r off them: 0.0024 at r 9.
constexpr double CircleTolerance = 0.003;

void expectAsOracle(const OracleRow &c, const OracleFile &o)
{
    VGraphic g;
    VFileDxf file(casePath(c.file, ".dxf"), &g);
    const bool loaded = file.load();
    if (!c.named.isEmpty())
        EXPECT_TRUE(file.passedOver().contains(c.named)) << qPrintable(file.passedOver());
    QList<const VElement *> texts;
    const std::vector<Path> drawn = drawnOn(g, c.layer, &texts);
    switch (c.rule) {
    case Same: {
        // Every row is checked, whatever the rows before it found.
        const std::vector<Path> theirs = o.paths.value(c.layer);
        EXPECT_TRUE(o.refused.isEmpty()) << qPrintable(o.refused);
        EXPECT_FALSE(theirs.empty());
        EXPECT_FALSE(drawn.empty());
        if (!theirs.empty() && !drawn.empty())
            EXPECT_LE(farthest(drawn, theirs), c.tolerance);
        break;
    }
    case Named:
        EXPECT_TRUE(drawn.empty() && texts.isEmpty());
        EXPECT_TRUE(o.paths.contains(c.layer) || o.texts.contains(c.layer));
        break;
    case Refused:
        EXPECT_TRUE(loaded);
        EXPECT_FALSE(o.refused.isEmpty());
        EXPECT_TRUE(drawn.empty());
        break;
    case TooMany:
        EXPECT_GT(o.count, double(VDxfBlocks::MaxElements));
        EXPECT_EQ(file.note(), VReadNote::BlocksCutShort);
        break;
    case SameText:
    case PlainText: {
        const std::vector<OracleText> theirs = o.texts.value(c.layer);
        EXPECT_EQ(theirs.size(), size_t(1));
        EXPECT_EQ(texts.size(), 1);
        if (theirs.size() != 1 || texts.size() != 1)
            break;
        const OracleText &t = theirs.front();
        const VElement *e = texts.first();
        EXPECT_NEAR(e->x1, t.at.x, 1e-3);
        EXPECT_NEAR(e->y1, t.at.y, 1e-3);
        EXPECT_NEAR(e->y2, t.height, 1e-3);
        EXPECT_NEAR(std::remainder(e->a1 - t.rotation, 360.0), 0.0, 1e-3);
        // What ezdxf follows and the text element cannot: named.
        EXPECT_EQ(c.rule == PlainText,
                  std::fabs(t.oblique) > 1e-6 || std::fabs(t.width - 1.0) > 1e-6);
        break;
    }
    }
}

TEST_F(VFileDxfOracleTest, DrawsAsEzdxfOrNamesWhy)
{
    bool missing = false;
    const QHash<QString, OracleFile> oracle = runOracle(&missing);
    if (missing)
        VANTREL_SKIP_MISSING("ezdxf (package python3-ezdxf)");

    const OracleRow cases[] = {
        // A ratio above 1 makes the other axis the longer one, the arc's parameters alike.
        { "ellipse ratio above 1", "ellipseratio", "ellipse", Same, EllipseTolerance, {} },
        { "ellipse ratio above 1, far out", "ellipseratio", "ellipsefar", Same,
          EllipseTolerance, {} },
        { "elliptic arc ratio above 1", "ellipseratio", "ellipsearc", Same, EllipseTolerance,
          {} },
        { "elliptic arc ratio above 1, far out", "ellipseratio", "ellipsearcfar", Same,
          EllipseTolerance, {} },
        // ezdxf takes the size of a negative ratio; it makes no ellipse.
        { "ellipse ratio below 0", "ellipseratio", "negative", Named, 0, languageText(601) },
        { "ellipse ratio below 0, far out", "ellipseratio", "negativefar", Named, 0,
          languageText(601) },
        { "ellipse axis beyond range", "ellipseratio", "beyond", Named, 0, languageText(580) },
        { "ellipse axis beyond range, far out", "ellipseratio", "beyondfar", Named, 0,
          languageText(580) },
        { "line beside the ellipse", "ellipseratio", "line", Same, 1e-4, {} },
        // The chord of a 40 m segment bulging 0.1 mm in its middle.
        { "bulge beyond range as its chord", "flatbulge", "flat", Same, 0.11, languageText(913) },
        { "bulge that makes an arc", "flatbulge", "round", Same, 0.001, {} },
        { "bulge flatter than an arc", "flatbulge", "chord", Same, 0.001, {} },
        { "flat arc as its chord", "flatarc", "arc", Same, 0.001, {} },
        { "flat arc as its chord, far out", "flatarc", "arcfar", Same, 0.001, {} },
        { "line before the flat arc", "flatarc", "before", Same, 0.001, {} },
        { "line after the flat arc", "flatarc", "after", Same, 0.001, {} },
        // Fitted vertices 1/24 of the curve apart: the chords stay within 0.05 of it.
        { "spline-fit polyline without its frame", "splinefit", "fit", Same, 0.05, {} },
        { "spline-fit polyline, far out", "splinefit", "fitfar", Same, 0.05, {} },
        // Circles of radius 3 as lines 5 degrees apart: 3 (1 - cos 2.5 deg) = 0.003 off, and
        // far out the elements' floats add up to 0.002 (a step of a float near 2e4).
        { "block content at a height, tilted", "tiltedheights", "tilted", Same, 0.005, {} },
        { "block content at a height, tilted, far out", "tiltedheights", "tiltedfar", Same, 0.005,
          {} },
        { "nested tilted reference at a height", "tiltedheights", "nested", Same, 0.005, {} },
        { "nested tilted reference, far out", "tiltedheights", "nestedfar", Same, 0.005, {} },
        { "text in a block scaled unequally", "scaledtexts", "unequal", Named, 0,
          languageText(914) },
        { "text in a block scaled unequally, far out", "scaledtexts", "unequalfar", Named, 0,
          languageText(914) },
        { "text in a block scaled equally", "scaledtexts", "equal", SameText, 0, {} },
        { "text with a width factor", "scaledtexts", "wide", PlainText, 0, languageText(915) },
        { "text with an oblique angle", "scaledtexts", "oblique", PlainText, 0, languageText(916) },
        { "values that are no number", "badnumbers", "word", Refused, 0, languageText(910) },
        { "ten to the twelve lines", "blocktree", "tree", TooMany, 0, languageText(918) },
        // A point given by one coordinate alone, a vertex or reference without its place.
        { "circle centre without its y", "missingvalues", "circlex", Refused, 0, languageText(602) },
        { "line start without its y", "missingvalues", "liney", Refused, 0, languageText(602) },
        { "line end without its y", "missingvalues", "lineendx", Refused, 0, languageText(602) },
        { "arc centre without its y", "missingvalues", "arcx", Refused, 0, languageText(602) },
        { "polyline vertex without its y", "missingvalues", "lwy", Refused, 0, languageText(602) },
        { "spline point without its y", "missingvalues", "spliney", Refused, 0, languageText(602) },
        { "ellipse axis without its y", "missingvalues", "ellipsey", Refused, 0, languageText(602) },
        { "block reference without its place", "missingvalues", "insertnone", Refused, 0,
          languageText(602) },
    };
    for (const OracleRow &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(oracle.contains(QLatin1String(c.file)));
        expectAsOracle(c, oracle[QLatin1String(c.file)]);
    }
}

// Groups an entity leaves out take DXF's defaults, never the values of the entity of its kind
// before it: at the top and in a block.
TEST_F(VFileDxfOracleTest, MissingGroupsTakeTheDefaults)
{
    bool missing = false;
    const QHash<QString, OracleFile> oracle = runOracle(&missing);
    if (missing)
        VANTREL_SKIP_MISSING("ezdxf (package python3-ezdxf)");
    ASSERT_TRUE(oracle.contains(QStringLiteral("defaultvalues")));
    const OracleFile &o = oracle[QStringLiteral("defaultvalues")];
    const struct
    {
        const char *layer;
        Rule rule;
        double tolerance;
    } layers[] = {
        { "linefull", Same, 0.001 },     { "lineopen", Same, 0.001 },
        { "arcfull", Same, CircleTolerance },    { "arcturn", Same, CircleTolerance },
        { "arcunit", Same, CircleTolerance },    { "circlefull", Same, CircleTolerance },
        { "circleunit", Same, CircleTolerance },   { "ellipsefull", Same, EllipseTolerance },
        { "ellipseround", Same, EllipseTolerance }, { "pointfull", Same, 0.001 },
        { "pointorigin", Same, 0.001 },  { "textfull", SameText, 0 },
        { "textdefault", SameText, 0 },
    };
    for (const char *where : { "", "block" }) {
        for (const auto &l : layers) {
            const QString layer = QLatin1String(l.layer) + QLatin1String(where);
            SCOPED_TRACE(qPrintable(layer));
            expectAsOracle(OracleRow { l.layer, "defaultvalues", layer, l.rule, l.tolerance, {} },
                           o);
        }
    }
}

// Ellipses of other programs whose axis ratio is above 1, whole and as arcs, turned: drawn as
// ezdxf draws them.
TEST_F(VFileDxfOracleTest, EllipsesOfRatioAbove1AsOtherProgramsWriteThem)
{
    const QString folder = QStringLiteral("/usr/share/openscad/testdata/dxf/");
    const char *const files[] = { "ellipse-rot", "ellipse-arc-rot" };
    QStringList paths;
    for (const char *name : files)
        paths << folder + QLatin1String(name) + QLatin1String(".dxf");
    if (!QFileInfo::exists(paths.first()))
        VANTREL_SKIP_MISSING("the DXF files of openscad-testing-data");
    bool missing = false;
    const QHash<QString, OracleFile> oracle = runOracle(paths, &missing);
    if (missing)
        VANTREL_SKIP_MISSING("ezdxf (package python3-ezdxf)");
    for (qsizetype i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(files[i]);
        const OracleFile &o = oracle.value(QLatin1String(files[i]));
        ASSERT_FALSE(o.paths.isEmpty());
        VGraphic g;
        VFileDxf file(paths[i], &g);
        ASSERT_TRUE(file.load());
        EXPECT_TRUE(file.passedOver().isEmpty()) << qPrintable(file.passedOver());
        for (auto layer = o.paths.cbegin(); layer != o.paths.cend(); ++layer) {
            SCOPED_TRACE(qPrintable(layer.key()));
            const std::vector<Path> drawn = drawnOn(g, layer.key());
            ASSERT_FALSE(drawn.empty());
            EXPECT_LE(farthest(drawn, layer.value()), EllipseTolerance);
        }
    }
}

} // namespace
