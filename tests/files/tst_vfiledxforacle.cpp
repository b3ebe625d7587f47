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

const char *const Cases[] = { "ellipseratio", "flatbulge", "flatarc",   "splinefit",
                              "tiltedheights", "scaledtexts", "badnumbers", "blocktree" };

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

QHash<QString, OracleFile> runOracle(bool *missing)
{
    QStringList paths;
    for (const char *name : Cases)
        paths << casePath(name, ".dxf");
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

TEST_F(VFileDxfOracleTest, DrawsAsEzdxfOrNamesWhy)
{
    bool missing = false;
    const QHash<QString, OracleFile> oracle = runOracle(&missing);
    if (missing)
        VANTREL_SKIP_MISSING("ezdxf (package python3-ezdxf)");

    enum Rule {
        Same, // both draw the layer alike, within the tolerance
        Named, // ezdxf draws it, the reader draws nothing there and names why
        Refused, // ezdxf refuses the file; the reader names what it did not take
        TooMany, // ezdxf counts more elements than a drawing takes; the reader says so
        SameText, // a text at the same place, height and angle
        PlainText, // the same, where ezdxf's is stretched or slanted and the reader names it
    };
    const auto outOfRange = [](int text) { return VIni::instance()->getText(text); };
    const struct
    {
        const char *name;
        const char *file;
        QString layer;
        Rule rule;
        double tolerance; // for Same
        QString named; // in the open message, for every rule but Same
    } cases[] = {
        { "ellipse ratio beyond 1", "ellipseratio", "ellipse", Named, 0, outOfRange(912) },
        { "ellipse ratio beyond 1, far out", "ellipseratio", "ellipsefar", Named, 0,
          outOfRange(912) },
        { "line beside the ellipse", "ellipseratio", "line", Same, 1e-4, {} },
        // The chord of a 40 m segment bulging 0.1 mm in its middle.
        { "bulge beyond range as its chord", "flatbulge", "flat", Same, 0.11, outOfRange(913) },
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
          outOfRange(914) },
        { "text in a block scaled unequally, far out", "scaledtexts", "unequalfar", Named, 0,
          outOfRange(914) },
        { "text in a block scaled equally", "scaledtexts", "equal", SameText, 0, {} },
        { "text with a width factor", "scaledtexts", "wide", PlainText, 0, outOfRange(915) },
        { "text with an oblique angle", "scaledtexts", "oblique", PlainText, 0, outOfRange(916) },
        { "values that are no number", "badnumbers", "word", Refused, 0, outOfRange(910) },
        { "ten to the twelve lines", "blocktree", "tree", TooMany, 0, outOfRange(918) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(oracle.contains(QLatin1String(c.file)));
        const OracleFile &o = oracle[QLatin1String(c.file)];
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
}

} // namespace
