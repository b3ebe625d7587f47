#include "files/vfiledxf.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "drawingdescription.h"
#include "files/vdxfspline.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// Where the reader puts curves: entities seen from below (extrusion -z) and splines, compared
// with the figures ezdxf gives for the same files (tests/data/dxfgeo/makefixtures.py); arcs
// that a save and a reopen must leave on their lines.

namespace {

using DrawingDescription::live;

// ezdxf's figures of one layer: points along its curves, and texts.
struct ReferenceText
{
    VPointD at;
    double angle = 0;
};

struct ReferenceLayer
{
    std::vector<VPointD> points;
    std::vector<ReferenceText> texts;
};

using Reference = QHash<QString, ReferenceLayer>;

bool readReference(const QString &path, Reference *reference)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    ReferenceLayer *current = nullptr;
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(u' ', Qt::SkipEmptyParts);
        if (f.size() == 2 && f[0] == QLatin1String("LAYER"))
            current = &(*reference)[f[1]];
        else if (current && f.size() == 3 && f[0] == QLatin1String("P"))
            current->points.push_back(VPointD { f[1].toDouble(), f[2].toDouble() });
        else if (current && f.size() == 4 && f[0] == QLatin1String("T"))
            current->texts.push_back(
                ReferenceText { VPointD { f[1].toDouble(), f[2].toDouble() }, f[3].toDouble() });
    }
    return !reference->isEmpty();
}

double segmentDistance(const VPointD &p, const VPointD &a, const VPointD &b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Counter-clockwise from one angle (degrees) to another, in [0, 360).
double ccw(double from, double to)
{
    const double d = std::fmod(to - from, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Distance of a point from what an element draws, in double.
double distance(const VPointD &p, const VElement &e)
{
    switch (e.type) {
    case VElement::LINE:
        return segmentDistance(p, VPointD { e.x1, e.y1 }, VPointD { e.x2, e.y2 });
    case VElement::CIRCLE:
        return std::fabs(std::hypot(p.x - e.cx, p.y - e.cy) - e.cr);
    case VElement::ARC: {
        // An arc runs counter-clockwise from a1 to a2, reversed from a2 to a1.
        const bool reversed = e.hasFlags(VElement::REVERSED);
        const double from = reversed ? e.a2 : e.a1;
        const double to = reversed ? e.a1 : e.a2;
        const double angle = radToDeg(std::atan2(p.y - e.cy, p.x - e.cx));
        if (ccw(from, angle) <= ccw(from, to))
            return std::fabs(std::hypot(p.x - e.cx, p.y - e.cy) - e.cr);
        return std::min(std::hypot(p.x - e.x1, p.y - e.y1), std::hypot(p.x - e.x2, p.y - e.y2));
    }
    default:
        return std::numeric_limits<double>::infinity();
    }
}

double distance(const VPointD &p, const QList<const VElement *> &elements)
{
    double best = std::numeric_limits<double>::infinity();
    for (const VElement *e : elements)
        best = std::min(best, distance(p, *e));
    return best;
}

double distance(const VPointD &p, const std::vector<VPointD> &polyline)
{
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < polyline.size(); ++i)
        best = std::min(best, segmentDistance(p, polyline[i - 1], polyline[i]));
    return best;
}

// Points of what an element draws: its ends and, for an arc, its middle.
std::vector<VPointD> pointsOf(const VElement &e)
{
    if (e.type == VElement::CIRCLE)
        return { VPointD { e.cx + e.cr, double(e.cy) }, VPointD { double(e.cx), e.cy + e.cr } };
    std::vector<VPointD> points { VPointD { e.x1, e.y1 }, VPointD { e.x2, e.y2 } };
    if (e.type == VElement::ARC) {
        const bool reversed = e.hasFlags(VElement::REVERSED);
        const double from = reversed ? e.a2 : e.a1;
        const double middle = degToRad(from + ccw(from, reversed ? e.a1 : e.a2) / 2);
        points.push_back(VPointD { e.cx + e.cr * std::cos(middle), e.cy + e.cr * std::sin(middle) });
    }
    return points;
}

// Float steps at 25 m are 0.002, and the elements' centres and radii are floats too; ezdxf's
// points are 0.005 off their curve at most.
constexpr double FloatStep = 0.006;
constexpr double Flattening = 0.005;
// How far a chain of 16 steps a knot span strays from the curves of the fixture between its
// corners.
constexpr double SplineChordError = 0.2;
// How far a chain of half-degree steps strays from the largest ellipse of the fixtures.
constexpr double EllipseChordError = 0.004;

class VFileDxfGeometryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
        // What the reader passed over is named in language texts.
        ASSERT_TRUE(VIni::instance()->loadLanguage());
    }

    void SetUp() override
    {
        m_segments = VIni::instance()->dxfSplineSegments;
        m_ellipseStep = VIni::instance()->dxfEllipseSegmentAngle;
    }
    void TearDown() override
    {
        VIni::instance()->dxfSplineSegments = m_segments;
        VIni::instance()->dxfEllipseSegmentAngle = m_ellipseStep;
    }

    static std::unique_ptr<VGraphic> load(const QString &path, bool *ok = nullptr,
                                          QString *passedOver = nullptr)
    {
        auto graphic = std::make_unique<VGraphic>();
        VFileDxf file(path, graphic.get());
        const bool loaded = file.load();
        if (ok)
            *ok = loaded;
        if (passedOver)
            *passedOver = file.passedOver();
        return graphic;
    }

    std::unique_ptr<VGraphic> loadBytes(const QByteArray &bytes, QString *passedOver = nullptr)
    {
        return load(DrawingDescription::writeFile(dir.filePath(QStringLiteral("in.dxf")), bytes),
                    nullptr, passedOver);
    }

    // Elements by layer name.
    static QHash<QString, QList<const VElement *>> byLayer(const VGraphic &g)
    {
        QHash<QString, QList<const VElement *>> layers;
        for (const VElement *e : live(g))
            layers[g.getLayerName(e->layer)] << e;
        return layers;
    }

    // Every point ezdxf gives lies within along of the layer's elements, and every end (and
    // arc middle) of the elements within onCurve of ezdxf's curve.
    static void expectCurves(const QString &file, double along, double onCurve,
                             QString *passedOver = nullptr)
    {
        const QString base = testDataPath(QStringLiteral("dxfgeo/")) + file;
        Reference reference;
        if (!readReference(base + QLatin1String(".reference"), &reference))
            VANTREL_SKIP_MISSING(qPrintable(base + QStringLiteral(".reference")));
        bool ok = false;
        auto g = load(base + QLatin1String(".dxf"), &ok, passedOver);
        ASSERT_TRUE(ok) << qPrintable(base);
        const auto layers = byLayer(*g);
        for (auto it = reference.cbegin(); it != reference.cend(); ++it) {
            if (it->points.empty())
                continue;
            SCOPED_TRACE(qPrintable(it.key()));
            const QList<const VElement *> elements = layers.value(it.key());
            ASSERT_FALSE(elements.isEmpty());
            double worstAlong = 0;
            for (const VPointD &p : it->points)
                worstAlong = std::max(worstAlong, distance(p, elements));
            EXPECT_LE(worstAlong, along);
            double worstOn = 0;
            for (const VElement *e : elements) {
                for (const VPointD &p : pointsOf(*e))
                    worstOn = std::max(worstOn, distance(p, it->points));
            }
            EXPECT_LE(worstOn, onCurve);
        }
    }

    // Every text of the fixture's layers stands where ezdxf puts the text that reads
    // backwards: it comes in as the text that reads forward over the same place,
    // right-aligned there.
    static void expectMirroredTexts(const QString &file, const QStringList &names)
    {
        const QString base = testDataPath(QStringLiteral("dxfgeo/")) + file;
        Reference reference;
        if (!readReference(base + QLatin1String(".reference"), &reference))
            VANTREL_SKIP_MISSING(qPrintable(base + QStringLiteral(".reference")));
        auto g = load(base + QLatin1String(".dxf"));
        const auto layers = byLayer(*g);
        for (const QString &name : names) {
            SCOPED_TRACE(qPrintable(name));
            const auto &texts = reference.value(name).texts;
            ASSERT_EQ(texts.size(), 1u);
            const auto elements = layers.value(name);
            ASSERT_EQ(elements.size(), 1);
            const VElement *e = elements.first();
            EXPECT_NEAR(e->x1, texts[0].at.x, FloatStep);
            EXPECT_NEAR(e->y1, texts[0].at.y, FloatStep);
            EXPECT_NEAR(ccw(texts[0].angle + 180.0, e->a1 + 0.0005), 0.0005, 0.001);
            EXPECT_TRUE(e->hasFlags(VElement::TEXTRIGHT));
            EXPECT_FALSE(e->hasFlags(VElement::TEXTLEFT));
        }
    }

    QTemporaryDir dir;

private:
    int m_segments = 0;
    float m_ellipseStep = 0;
};

QString text(int number)
{
    return VIni::instance()->getText(number);
}

// ---------------------------------------------------------------------------------------
// Seen from below

// Circles, arcs (one through 0 degrees), bulged polylines of both kinds and a block's
// entities with extrusion (0, 0, -1), near the origin and 25 m out: where ezdxf puts them,
// arcs turning as ezdxf turns them.
TEST_F(VFileDxfGeometryTest, EntitiesSeenFromBelowAreMirrored)
{
    expectCurves(QStringLiteral("mirrored"), FloatStep, FloatStep + Flattening);
}

// A text seen from below reads backwards from its mirrored insertion point: it comes in as
// the text that reads forward over the same place, right-aligned there.
TEST_F(VFileDxfGeometryTest, TextSeenFromBelowCoversItsMirroredPlace)
{
    expectMirroredTexts(QStringLiteral("mirrored"), { QStringLiteral("text"), QStringLiteral("textfar") });
}

// A text in a block placed by a reference mirrored in x, or in y and turned, stands as the
// same text mirrored by its own extrusion does: neither upside down nor a height away.
TEST_F(VFileDxfGeometryTest, TextInAMirroredBlockCoversItsMirroredPlace)
{
    expectMirroredTexts(QStringLiteral("blocktexts"),
                        { QStringLiteral("xmirror"), QStringLiteral("xmirrorfar"),
                          QStringLiteral("ymirror"), QStringLiteral("ymirrorfar") });
}

// ---------------------------------------------------------------------------------------
// Tilted out of the drawing plane

// Circles, arcs (one tipped below the plane, one tilted by a hair so that the arbitrary-axis
// rule takes its other branch), polylines with bulges at an elevation, ellipses (one tilted,
// one seen from below by a normal a hair short of -1, one in a vertical plane) and a block
// placed by a tilted, turned and unevenly scaled reference, near the origin and 25 m out:
// drawn where ezdxf projects them; those edge-on as the line they cover. A text of a tilted
// plane stands where ezdxf projects it, unless it would come out slanted: then it is passed
// over and named.
TEST_F(VFileDxfGeometryTest, TiltedEntitiesAreDrawnAsTheirProjection)
{
    VIni::instance()->dxfEllipseSegmentAngle = 0.5f;
    QString passedOver;
    expectCurves(QStringLiteral("tilted"), FloatStep + EllipseChordError,
                 FloatStep + Flattening, &passedOver);
    EXPECT_EQ(passedOver, QStringLiteral("TEXT 2 (%1)").arg(text(820)));
    auto g = load(testDataPath(QStringLiteral("dxfgeo/tilted.dxf")));
    const auto layers = byLayer(*g);
    Reference reference;
    ASSERT_TRUE(readReference(testDataPath(QStringLiteral("dxfgeo/tilted.reference")), &reference));
    for (const char *name : { "ttext", "ttextfar" }) {
        SCOPED_TRACE(name);
        const auto &texts = reference.value(QLatin1String(name)).texts;
        ASSERT_EQ(texts.size(), 1u);
        const auto elements = layers.value(QLatin1String(name));
        ASSERT_EQ(elements.size(), 1);
        EXPECT_NEAR(elements.first()->x1, texts[0].at.x, FloatStep);
        EXPECT_NEAR(elements.first()->y1, texts[0].at.y, FloatStep);
        EXPECT_NEAR(ccw(texts[0].angle, elements.first()->a1 + 0.0005), 0.0005, 0.001);
    }
    EXPECT_TRUE(layers.value(QStringLiteral("ttextslanted")).isEmpty());
    EXPECT_TRUE(layers.value(QStringLiteral("ttextslantedfar")).isEmpty());
    for (const char *name : { "tedgecircle", "tedgearc", "tellipsevertical" }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(layers.value(QLatin1String(name)).size(), 1);
    }
}

// What an entity's extrusion says is tested one way for every kind: a normal whose z is a
// hair short of -1 is seen from below, for an ellipse as for an arc; a normal of no length
// (zero, or a number beyond range or none) places nothing and is named.
TEST_F(VFileDxfGeometryTest, ExtrusionIsReadAlikeByEveryEntity)
{
    const QByteArray hair = "230\n-0.9999999999999998\n";
    auto g = loadBytes("  0\nSECTION\n  2\nENTITIES\n"
                       "  0\nARC\n  8\narc\n 10\n5\n 20\n1\n 40\n2\n 50\n0\n 51\n90\n" + hair
                       + "  0\nELLIPSE\n  8\nellipse\n 10\n5\n 20\n1\n 11\n2\n 21\n0\n 40\n1\n"
                         " 41\n0\n 42\n1.5707963267948966\n" + hair
                       + "  0\nENDSEC\n  0\nEOF\n");
    const auto layers = byLayer(*g);
    // Seen from below the quarter from 0 to 90 degrees runs from 90 to 180 about the arc's
    // mirrored centre; the ellipse's centre and major axis are world coordinates, and its
    // quarter turns clockwise from the major axis.
    const auto arc = layers.value(QStringLiteral("arc"));
    ASSERT_EQ(arc.size(), 1);
    EXPECT_NEAR(arc.first()->x2, -7, 1e-5);
    const auto chain = layers.value(QStringLiteral("ellipse"));
    ASSERT_FALSE(chain.isEmpty());
    EXPECT_NEAR(chain.first()->x1, 7, 1e-5);
    EXPECT_NEAR(chain.first()->y1, 1, 1e-5);
    EXPECT_NEAR(chain.last()->x2, 5, 1e-5);
    EXPECT_NEAR(chain.last()->y2, -1, 1e-5);

    const struct
    {
        const char *name;
        const char *extrusion;
        int why; // the language text of the reason
        QString first; // the remark on the first value that is no number
    } hostile[] = {
        { "zero", "210\n0\n220\n0\n230\n0\n", 580, {} },
        { "zero below", "210\n-0\n220\n0\n230\n-0.0\n", 580, {} },
        { "beyond range", "210\n1e300\n220\n0\n230\n1\n", 580, {} },
        // Named as a value that is no number, the first one with its line.
        { "not a number", "210\nnan\n220\ninf\n230\n0\n", 910,
          text(911) + QStringLiteral(" 44: \"nan\"") },
    };
    const char *entities[] = {
        "ARC\n 10\n5\n 20\n1\n 40\n2\n 50\n0\n 51\n90\n",
        "CIRCLE\n 10\n5\n 20\n1\n 40\n2\n",
        "ELLIPSE\n 10\n5\n 20\n1\n 11\n2\n 21\n0\n 40\n0.5\n 41\n0\n 42\n6\n",
        "LWPOLYLINE\n 90\n2\n 10\n0\n 20\n0\n 42\n1\n 10\n5\n 20\n0\n",
        "POLYLINE\n 70\n0\n",
        "TEXT\n 10\n5\n 20\n1\n 40\n2\n  1\nHH\n",
        "INSERT\n  2\nB\n 10\n5\n 20\n1\n",
    };
    for (const auto &h : hostile) {
        SCOPED_TRACE(h.name);
        const QString why = QStringLiteral(" 1 (%1)").arg(text(h.why));
        QByteArray file = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n"
                          "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n  0\nENDBLK\n  0\nENDSEC\n"
                          "  0\nSECTION\n  2\nENTITIES\n";
        QStringList kinds;
        for (const char *entity : entities) {
            file += QByteArray("  0\n") + entity + h.extrusion;
            kinds << QString::fromLatin1(entity).section(u'\n', 0, 0) + why;
        }
        file += "  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n3\n 20\n3\n  0\nSEQEND\n";
        file += "  0\nENDSEC\n  0\nEOF\n";
        QString passedOver;
        auto hostileDrawing = loadBytes(file, &passedOver);
        EXPECT_TRUE(live(*hostileDrawing).isEmpty());
        if (!h.first.isEmpty())
            kinds << h.first;
        kinds.sort();
        EXPECT_EQ(passedOver, kinds.join(QStringLiteral(", ")));
    }
}

// The texts that a tilted and turned reference places would come out slanted: each is
// passed over and named, the block's other elements drawn projected.
TEST_F(VFileDxfGeometryTest, TextsOfATiltedReferenceAreNamed)
{
    QString passedOver;
    auto g = loadBytes("  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n"
                       "  0\nTEXT\n 10\n0\n 20\n0\n 40\n2\n  1\nHH\n"
                       "  0\nTEXT\n 10\n0\n 20\n5\n 40\n2\n  1\nHH\n"
                       "  0\nLINE\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n  0\nENDBLK\n  0\nENDSEC\n"
                       "  0\nSECTION\n  2\nENTITIES\n"
                       "  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n 50\n30\n"
                       "210\n0.6\n220\n0\n230\n0.8\n"
                       "  0\nENDSEC\n  0\nEOF\n",
                       &passedOver);
    EXPECT_EQ(passedOver, QStringLiteral("TEXT 2 (%1)").arg(text(820)));
    const auto lines = live(*g, VElement::LINE);
    ASSERT_EQ(lines.size(), 1);
    // The x axis of that plane is world y, its y axis shrinks to 0.8 of world -x: the line
    // turned by 30 degrees in it ends at 10 (-0.8 sin 30, cos 30).
    EXPECT_NEAR(lines.first()->x2, -4, 1e-5);
    EXPECT_NEAR(lines.first()->y2, 10 * std::cos(degToRad(30.0)), 1e-5);
}

// Extrusion +z, or none, places as before; only the entity that names -z is mirrored.
TEST_F(VFileDxfGeometryTest, MirroringBelongsToItsOwnEntity)
{
    auto g = loadBytes("  0\nSECTION\n  2\nENTITIES\n"
                       "  0\nCIRCLE\n  8\nbelow\n 10\n5\n 20\n1\n 40\n2\n230\n-1\n"
                       "  0\nCIRCLE\n  8\nplain\n 10\n5\n 20\n1\n 40\n2\n"
                       "  0\nARC\n  8\nup\n 10\n5\n 20\n1\n 40\n2\n 50\n0\n 51\n90\n230\n1\n"
                       "  0\nARC\n  8\ndown\n 10\n5\n 20\n1\n 40\n2\n 50\n0\n 51\n90\n230\n-1\n"
                       "  0\nENDSEC\n  0\nEOF\n");
    const auto layers = byLayer(*g);
    ASSERT_EQ(layers.value(QStringLiteral("below")).size(), 1);
    EXPECT_NEAR(layers.value(QStringLiteral("below")).first()->cx, -5, 1e-6);
    EXPECT_NEAR(layers.value(QStringLiteral("plain")).first()->cx, 5, 1e-6);
    const VElement *up = layers.value(QStringLiteral("up")).first();
    EXPECT_NEAR(up->x1, 7, 1e-5);
    EXPECT_NEAR(up->y2, 3, 1e-5);
    // Seen from below the quarter from 0 to 90 degrees runs from 90 to 180.
    const VElement *down = layers.value(QStringLiteral("down")).first();
    EXPECT_NEAR(down->cx, -5, 1e-6);
    EXPECT_NEAR(down->x1, -5, 1e-5);
    EXPECT_NEAR(down->y1, 3, 1e-5);
    EXPECT_NEAR(down->x2, -7, 1e-5);
    EXPECT_NEAR(down->y2, 1, 1e-5);
}

// ---------------------------------------------------------------------------------------
// Splines

// Clamped, degree 2, rational, uneven knots, closed, through a control frame, and through
// fit points (with and without end tangents), near the origin and 25 m out: every corner of
// the chain lies on ezdxf's curve, and the chain stays within its chord error of it.
TEST_F(VFileDxfGeometryTest, SplinesFollowTheCurveTheirGroupsDefine)
{
    VIni::instance()->dxfSplineSegments = 16;
    expectCurves(QStringLiteral("splines"), SplineChordError, FloatStep + Flattening);
}

// What a file gets wrong falls back to what it most likely meant, and is never a crash: knots
// that do not fit, weights of 0, a degree beyond the points, a single fit point.
TEST_F(VFileDxfGeometryTest, FaultySplinesFallBackOrMakeNothing)
{
    const struct
    {
        const char *name;
        const char *groups;
        int lines; // -1: some
    } cases[] = {
        { "knots falling", " 71\n3\n 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n2\n 40\n1\n 40\n1\n"
          " 40\n1\n 40\n1\n 73\n5\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n 10\n2\n 20\n0\n 10\n3\n"
          " 20\n1\n 10\n4\n 20\n0\n", -1 },
        // Passed over and named, as any entity holding a value that is no number.
        { "knots not a number", " 71\n1\n 40\nnan\n 40\n0\n 40\n1\n 40\n1\n 73\n2\n 10\n0\n"
          " 20\n0\n 10\n1\n 20\n1\n", 0 },
        { "weights of zero", " 71\n2\n 41\n0\n 41\n0\n 41\n0\n 73\n3\n 10\n0\n 20\n0\n"
          " 10\n1\n 20\n1\n 10\n2\n 20\n0\n", -1 },
        { "degree beyond the points", " 71\n99999\n 73\n2\n 10\n0\n 20\n0\n 10\n5\n 20\n0\n", 1 },
        { "degree below one", " 71\n-3\n 73\n2\n 10\n0\n 20\n0\n 10\n5\n 20\n0\n", 1 },
        { "one fit point", " 74\n1\n 11\n3\n 21\n3\n", 0 },
        { "fit points all alike", " 11\n3\n 21\n3\n 11\n3\n 21\n3\n 11\n3\n 21\n3\n", 0 },
        { "two fit points", " 11\n0\n 21\n0\n 11\n7\n 21\n0\n", 1 },
        { "two fit points, one tangent", " 12\n0\n 22\n1\n 11\n0\n 21\n0\n 11\n7\n 21\n0\n", -1 },
        { "two fit points, the other tangent", " 13\n0\n 23\n1\n 11\n0\n 21\n0\n 11\n7\n 21\n0\n",
          -1 },
        { "fit points on a line", " 11\n0\n 21\n0\n 11\n1\n 21\n0\n 11\n2\n 21\n0\n 11\n3\n"
          " 21\n0\n", -1 },
        { "zero tangents", " 12\n0\n 22\n0\n 13\n0\n 23\n0\n 11\n0\n 21\n0\n 11\n1\n 21\n1\n"
          " 11\n2\n 21\n0\n", -1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto g = loadBytes(QByteArray("  0\nSECTION\n  2\nENTITIES\n  0\nSPLINE\n") + c.groups
                           + "  0\nENDSEC\n  0\nEOF\n");
        const auto lines = live(*g, VElement::LINE);
        if (c.lines < 0)
            EXPECT_GT(lines.size(), 1);
        else
            EXPECT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(DrawingDescription::isChain(lines));
    }
}

// A closed spline written periodic (four control points listed once, eight knots on even
// steps) runs round all its four spans; a spline through two fit points with end tangents
// is the arch they give: near the origin and 25 m out, on ezdxf's curves.
TEST_F(VFileDxfGeometryTest, PeriodicAndTwoPointSplinesFollowTheirCurves)
{
    VIni::instance()->dxfSplineSegments = 16;
    QString passedOver;
    expectCurves(QStringLiteral("periodic"), SplineChordError, FloatStep + Flattening,
                 &passedOver);
    EXPECT_EQ(passedOver, QString());
}

// A spline whose knots do not fit its control points is drawn on even knots, and the open
// names it; one whose knots fit is not named.
TEST_F(VFileDxfGeometryTest, SplineDrawnOnGuessedKnotsIsNamed)
{
    const QByteArray points = " 73\n5\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n 10\n2\n 20\n0\n"
                              " 10\n3\n 20\n1\n 10\n4\n 20\n0\n";
    const struct
    {
        const char *name;
        QByteArray knots;
        bool named;
    } cases[] = {
        { "knots fit", " 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n1\n 40\n2\n 40\n2\n 40\n2\n 40\n2\n",
          false },
        { "knots falling", " 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n2\n 40\n1\n 40\n1\n 40\n1\n"
          " 40\n1\n", true },
        { "a knot short", " 40\n0\n 40\n0\n 40\n0\n 40\n0\n 40\n1\n 40\n1\n 40\n1\n 40\n1\n",
          true },
        { "no knots", "", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString passedOver;
        auto g = loadBytes("  0\nSECTION\n  2\nENTITIES\n  0\nSPLINE\n 71\n3\n" + c.knots + points
                               + "  0\nSPLINE\n 71\n3\n" + c.knots + points + "  0\nENDSEC\n  0\nEOF\n",
                           &passedOver);
        EXPECT_GT(live(*g, VElement::LINE).size(), 2);
        EXPECT_EQ(passedOver, c.named ? QStringLiteral("SPLINE 2 (%1)").arg(text(821)) : QString());
    }
}

// The curve through fit points passes through every one of them.
TEST_F(VFileDxfGeometryTest, FitPointCurvePassesThroughItsPoints)
{
    VDxfSpline::Groups groups;
    groups.fitPoints = { { 0, 40 }, { 15, 55 }, { 30, 45 }, { 45, 60 }, { 60, 40 } };
    VDxfSpline spline;
    ASSERT_TRUE(spline.build(groups));
    const auto &knots = spline.knots();
    for (size_t i = 0; i < groups.fitPoints.size(); ++i) {
        const VPointD p = spline.pointAt(knots[3 + 3 * i]);
        EXPECT_NEAR(p.x, groups.fitPoints[i].x, 1e-9) << i;
        EXPECT_NEAR(p.y, groups.fitPoints[i].y, 1e-9) << i;
    }
}

// ---------------------------------------------------------------------------------------
// Arcs after a save

// The rows ezdxf gives of the file, "ARC cx cy r sx sy ex ey" (tests/files/dxfexplode.py), in
// the order of the file; false when ezdxf is missing.
bool ezdxfArcs(const QString &path, std::vector<QStringList> *arcs)
{
    const QString script = QDir::cleanPath(testDataPath(QStringLiteral("../files/dxfexplode.py")));
    QProcess ezdxf;
    ezdxf.start(QStringLiteral("/usr/bin/python3"), { script, path });
    EXPECT_TRUE(ezdxf.waitForFinished(60000));
    if (ezdxf.exitCode() == 3)
        return false;
    for (const QString &row : QString::fromUtf8(ezdxf.readAllStandardOutput()).split(u'\n')) {
        const QStringList f = row.split(u' ');
        if (f.size() == 8 && f[0] == QLatin1String("ARC"))
            arcs->push_back(f);
    }
    return true;
}

// Saves the drawing of arcs each between two lines that start on its ends, reopens it and
// checks that every arc still meets its lines within the tolerance, as read back and as
// ezdxf reads the file.
void expectArcsMeetLinesAfterSave(const VGraphic &g, const QString &path, qsizetype count)
{
    VFileDxf out(path, const_cast<VGraphic *>(&g));
    ASSERT_TRUE(out.save());
    bool ok = false;
    auto back = DrawingDescription::readInto<VFileDxf, VGraphic>(path, &ok);
    ASSERT_TRUE(ok);
    const auto arcs = live(*back, VElement::ARC);
    const auto lines = live(*back, VElement::LINE);
    ASSERT_EQ(arcs.size(), count);
    const auto meetsALine = [&lines](const VPointD &end) {
        return std::any_of(lines.begin(), lines.end(), [&](const VElement *l) {
            return samePoint(float(end.x), float(end.y), l->x1, l->y1);
        });
    };
    for (const VElement *arc : arcs) {
        for (const VPointD &end : { VPointD { arc->x1, arc->y1 }, VPointD { arc->x2, arc->y2 } })
            EXPECT_TRUE(meetsALine(end)) << arc->cr << ' ' << end.x << ' ' << end.y;
    }

    // Other programs see the same: ezdxf's arcs of the file end on the lines too.
    std::vector<QStringList> theirs;
    if (!ezdxfArcs(path, &theirs))
        VANTREL_SKIP_MISSING("ezdxf (package python3-ezdxf)");
    for (const QStringList &f : theirs) {
        EXPECT_TRUE(meetsALine(VPointD { f[4].toDouble(), f[5].toDouble() })) << qPrintable(f.join(u' '));
        EXPECT_TRUE(meetsALine(VPointD { f[6].toDouble(), f[7].toDouble() })) << qPrintable(f.join(u' '));
    }
    EXPECT_EQ(qsizetype(theirs.size()), count);
}

// An arc of the radius whose chord runs halfChord each side of its middle, about a centre
// offset from r below the place, clockwise and not; with a line down from each end.
void addArcsBetweenLines(VGraphic *g, double r, double halfChord, const VPointD &at,
                         const VPointD &offset = {})
{
    for (const bool reversed : { false, true }) {
        const double half = radToDeg(std::asin(halfChord / r));
        const double a1 = 90.0 - half;
        const double a2 = 90.0 + half * (reversed ? 0.6 : 1.0);
        const int arc = g->addArc(at.x + offset.x, at.y - r + (reversed ? 50 : 0) + offset.y, r,
                                  reversed ? a2 : a1, reversed ? a1 : a2, reversed, 0, false);
        ASSERT_GE(arc, 0);
        const VElement *e = g->elements.at(arc);
        g->addLine(e->x1, e->y1, e->x1, e->y1 - 30, 0, false);
        g->addLine(e->x2, e->y2, e->x2, e->y2 - 30, 0, false);
    }
}

// Line, arc, line with radii of 20 m and 100 m, near the origin and 25 m out: after a save
// and a reopen the arc still meets its lines within the tolerance.
TEST_F(VFileDxfGeometryTest, LargeArcsStayOnTheirLinesAfterSaveAndReopen)
{
    const double radii[] = { 20000, 100000 };
    const VPointD places[] = { { 0, 0 }, { 25000, -12000 } };
    VGraphic g;
    for (const double r : radii) {
        for (const VPointD &at : places)
            addArcsBetweenLines(&g, r, 37.3, at);
    }
    expectArcsMeetLinesAfterSave(g, dir.filePath(QStringLiteral("arcs.dxf")), 8);
}

// Arcs of 1 to 5 km, whose centres a float holds only to its step there (0.06 to 0.25 mm),
// near the origin and 25 m out: after a save and a reopen each still meets its lines.
TEST_F(VFileDxfGeometryTest, KilometreArcsStayOnTheirLinesAfterSaveAndReopen)
{
    const struct
    {
        const char *name;
        double radius;
        double halfChord;
    } rows[] = {
        { "1 km, 2 m of chord", 1e6, 1000 },  { "2 km, 2 m of chord", 2e6, 1000 },
        { "5 km, 2 m of chord", 5e6, 1000 },  { "1 km, 75 mm of chord", 1e6, 37.3 },
        { "3 km, 40 m of chord", 3e6, 20000 },
    };
    const VPointD places[] = { { 0, 0 }, { 25000, -12000 } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        VGraphic g;
        for (const VPointD &at : places)
            addArcsBetweenLines(&g, row.radius, row.halfChord, at, VPointD { 0.3, 0.37 });
        expectArcsMeetLinesAfterSave(g, dir.filePath(QStringLiteral("kmarcs.dxf")), 4);
    }
}

// ARCs just short of a whole turn, their gap as wide as ezdxf puts it: an arc whose ends lie
// beyond the tolerance apart keeps its gap, one whose ends meet is a circle. The gaps lie
// near the origin and 25 m out.
TEST_F(VFileDxfGeometryTest, NearlyFullArcsKeepTheirGap)
{
    const struct
    {
        const char *name;
        double radius;
        double gap; // degrees missing from the whole turn
        bool far;
        bool circle;
    } rows[] = {
        { "10 m, 0.0009 degrees short: 0.16 mm", 1e4, 0.0009, false, false },
        { "10 m, 0.0005 degrees short: 0.087 mm", 1e4, 0.0005, false, false },
        { "1 km, 0.0009 degrees short: 15.7 mm", 1e6, 0.0009, false, false },
        { "1 km, 0.0005 degrees short, far out", 1e6, 0.0005, true, false },
        { "100 m, 0.0007 degrees short, far out", 1e5, 0.0007, true, false },
        { "10 mm, 0.0009 degrees short: ends meet", 10, 0.0009, false, true },
        { "5 m, 0.00001 degrees short: ends meet, far out", 5000, 0.00001, true, true },
        { "a whole turn", 1e4, 0, false, true },
    };
    QByteArray text = "  0\nSECTION\n  2\nENTITIES\n";
    for (const auto &row : rows) {
        const VPointD at = row.far ? VPointD { 25000, -12000 } : VPointD {};
        // The gap lies at 90 degrees, at the place: the centre is a radius below it.
        const QByteArray start = QByteArray::number(90.0 + row.gap / 2, 'f', 9);
        const QByteArray end = QByteArray::number(row.gap > 0 ? 90.0 - row.gap / 2 : 450.0, 'f', 9);
        text += "  0\nARC\n  8\n0\n 10\n" + QByteArray::number(at.x, 'f', 6) + "\n 20\n"
            + QByteArray::number(at.y - row.radius, 'f', 6) + "\n 40\n"
            + QByteArray::number(row.radius, 'f', 6) + "\n 50\n" + start + "\n 51\n" + end
            + "\n";
    }
    text += "  0\nENDSEC\n  0\nEOF\n";
    const QString path
        = DrawingDescription::writeFile(dir.filePath(QStringLiteral("nearfull.dxf")), text);
    bool ok = false;
    auto g = DrawingDescription::readInto<VFileDxf, VGraphic>(path, &ok);
    ASSERT_TRUE(ok);
    const auto elements = live(*g);
    ASSERT_EQ(elements.size(), qsizetype(std::size(rows)));
    std::vector<QStringList> theirs;
    if (!ezdxfArcs(path, &theirs))
        VANTREL_SKIP_MISSING("ezdxf (package python3-ezdxf)");
    ASSERT_EQ(theirs.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const VElement *e = elements[qsizetype(i)];
        const QStringList &f = theirs[i];
        const VPointD from { f[4].toDouble(), f[5].toDouble() };
        const VPointD to { f[6].toDouble(), f[7].toDouble() };
        // ezdxf's ends lie apart as the reader decides.
        EXPECT_EQ(samePoint(float(from.x), float(from.y), float(to.x), float(to.y)), rows[i].circle);
        if (rows[i].circle) {
            EXPECT_EQ(e->type, VElement::CIRCLE);
            continue;
        }
        ASSERT_EQ(e->type, VElement::ARC);
        EXPECT_TRUE(samePoint(float(from.x), float(from.y), e->x1, e->y1))
            << from.x << ' ' << from.y << ' ' << e->x1 << ' ' << e->y1;
        EXPECT_TRUE(samePoint(float(to.x), float(to.y), e->x2, e->y2))
            << to.x << ' ' << to.y << ' ' << e->x2 << ' ' << e->y2;
    }
}

// A small arc is written as before: six decimals.
TEST_F(VFileDxfGeometryTest, SmallArcsKeepSixDecimals)
{
    VGraphic g;
    g.addArc(1, 2, 10, 30, 120, false, 0, false);
    const QString path = dir.filePath(QStringLiteral("small.dxf"));
    VFileDxf out(path, &g);
    ASSERT_TRUE(out.save());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("\n 10\n1.000000\n 20\n2.000000\n 40\n10.000000\n 50\n30.000000\n"
                              " 51\n120.000000\n"))
        << text.constData();
}

// ---------------------------------------------------------------------------------------
// Carets

// A caret in a text is written as a caret and a blank, which other programs read as the
// caret; a caret and a blank in a file is a caret.
TEST_F(VFileDxfGeometryTest, CaretsInTextsSurviveASave)
{
    VGraphic g;
    g.addText(0, 0, 0, QStringLiteral("a^2 b^ c^"), VElement::TEXTSTRAIGHT | VElement::TEXTLEFT,
              5, 0, 0, 1, 3, 7, 0, false);
    const QString path = dir.filePath(QStringLiteral("caret.dxf"));
    VFileDxf out(path, &g);
    ASSERT_TRUE(out.save());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\n  1\na^ 2 b^  c^ \n"));
    auto back = load(path);
    const auto texts = live(*back, VElement::TEXT);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.first()->text, QStringLiteral("a^2 b^ c^"));

    auto read = loadBytes("  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n 10\n0\n 20\n0\n 40\n5\n"
                          "  1\nx^ 2^Iy\n  0\nENDSEC\n  0\nEOF\n");
    const auto readTexts = live(*read, VElement::TEXT);
    ASSERT_EQ(readTexts.size(), 1);
    EXPECT_EQ(readTexts.first()->text, QStringLiteral("x^2 y"));
}

} // namespace
