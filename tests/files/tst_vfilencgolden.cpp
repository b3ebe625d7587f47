// Small drawings written through the shipped ISO generator, compared with the programs kept
// beside the tests and run through a G-code interpreter whose moves must be the drawing's.
#include "cam/vgeneratorfile.h"
#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vini.h"
#include "files/vfilenc.h"
#include "files/vfonts.h"
#include "isogeneratortext.h"
#include "ncgoldendrawings.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

using namespace ncgolden;

class NcGoldenTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The shipped fonts and generator.
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }

    void SetUp() override
    {
        // The font list is read once per process (each test runs in its own under ctest).
        ASSERT_GT(fonts()->numFonts(), 0) << "the fonts were read from another folder before";
    }

    // The drawing with the generator's standard parameters, as the CAM dialog would set them.
    std::unique_ptr<VDrawing> makeDrawing(const Drawing &d,
                                          const QString &generatorPath = QString())
    {
        auto g = std::make_unique<VDrawing>();
        d.build(*g);
        g->machineGenerator = generatorPath.isEmpty()
            ? sourceDataPath(QStringLiteral("machines/iso.vmg"))
            : generatorPath;
        VGeneratorFile generator;
        EXPECT_TRUE(generator.read(g->machineGenerator));
        setStandardParameters(*g, generator);
        for (const auto &[name, depth] : d.depths)
            g->setLayerParameter(g->getLayerIndex(g->getLayerNumber(name)), QLatin1Char('d'),
                                 depth);
        return g;
    }

    // Writes the drawing's program and returns it ("" when the writer failed).
    QByteArray program(VDrawing &g, const QString &path)
    {
        VFileNc nc(path, &g);
        if (!nc.save())
            return QByteArray();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

QByteArray normalised(QByteArray text)
{
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

TEST_F(NcGoldenTest, ProgramsMatchTheGoldenFiles)
{
    const bool rewrite = qEnvironmentVariableIsSet("VANTREL_WRITE_GOLDEN");
    for (const Drawing &d : drawings) {
        const auto g = makeDrawing(d);
        const QByteArray text
            = program(*g, dir.filePath(QString::fromLatin1(d.name) + QStringLiteral(".ngc")));
        ASSERT_FALSE(text.isEmpty()) << d.name;
        EXPECT_FALSE(text.contains('$')) << d.name << ": unresolved parameter";
        EXPECT_FALSE(text.contains("nan") || text.contains("inf")) << d.name;
        const QString golden = testDataPath(QStringLiteral("nc/%1.ngc").arg(d.name));
        if (rewrite) {
            QFile out(golden);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text);
            continue;
        }
        QFile file(golden);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(golden);
        EXPECT_EQ(normalised(text), normalised(file.readAll())) << d.name;
    }
}

TEST_F(NcGoldenTest, SaveReportsFailures)
{
    TestShell shell;
    auto g = makeDrawing(drawings[0]);
    const QString path = dir.filePath(QStringLiteral("x.ngc"));
    const QString generatorPath = dir.filePath(QStringLiteral("new.vmg"));
    const auto writeGenerator = [&](const QByteArray &text) {
        QFile file(generatorPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Each failure keeps the previous program, and its reason says what failed and what it
    // concerns; the caller shows it, the writer itself shows nothing.
    const struct
    {
        const char *name;
        std::function<void()> setUp;
        int text;
        QString concerns;
    } cases[] = {
        { "no generator", [&] { g->machineGenerator.clear(); }, VFileNc::TextNoGenerator, {} },
        { "unreadable generator",
          [&] { g->machineGenerator = dir.filePath(QStringLiteral("missing.vmg")); },
          VFileNc::TextGeneratorUnreadable, QStringLiteral("missing.vmg") },
        // The default template writes nothing for a drawing that holds elements.
        { "empty program",
          [&] {
              g->machineGenerator = generatorPath;
              ASSERT_TRUE(
                  VGeneratorFile::writeDefaultTemplate(generatorPath, QStringLiteral("new")));
          },
          VFileNc::TextEmptyProgram,
          {} },
        { "orders that call each other",
          [&] {
              writeGenerator("[Code]\nProgramStart\n  {A<OrderLine>}\nOrderLine\n"
                             "  {<ProgramStart>}\n");
          },
          VFileNc::TextRunawayOrders, QStringLiteral("OrderLine") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile previous(path);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("old");
        previous.close();
        c.setUp();
        VFileNc nc(path, g.get());
        EXPECT_FALSE(nc.save());
        EXPECT_EQ(nc.error(), c.text);
        EXPECT_TRUE(nc.errorString().startsWith(VIni::instance()->getText(c.text)))
            << qPrintable(nc.errorString());
        EXPECT_TRUE(nc.errorString().contains(c.concerns)) << qPrintable(nc.errorString());
        ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
        EXPECT_EQ(previous.readAll(), "old");
    }
    EXPECT_TRUE(shell.messages.isEmpty()) << qPrintable(shell.messages.join('|'));

    // A folder that is not there cannot take the program.
    g->machineGenerator = QStringLiteral("iso");
    const QString nowhere = dir.filePath(QStringLiteral("no/such/folder/x.ngc"));
    VFileNc lost(nowhere, g.get());
    EXPECT_FALSE(lost.save());
    EXPECT_EQ(lost.error(), VFileNc::TextCannotWrite);
    EXPECT_TRUE(lost.errorString().contains(nowhere)) << qPrintable(lost.errorString());
    // Without a document there is nothing to write.
    VFileNc none(path, nullptr);
    EXPECT_FALSE(none.save());
    EXPECT_EQ(none.error(), VFileNc::TextNoDocument);

    // The settings' default generator is found by its name in the machines folder; a
    // success leaves no reason behind.
    shell.progressStarts = shell.progressEnds = 0;
    VFileNc good(path, g.get());
    EXPECT_TRUE(good.save());
    EXPECT_TRUE(good.errorString().isEmpty());
    EXPECT_EQ(shell.progressStarts, 1);
    EXPECT_EQ(shell.progressEnds, 1);
    EXPECT_EQ(shell.lastProgressTotal, 4);
}

// The shipped generator with one line of its standards replaced.
QByteArray isoWith(const QByteArray &key, const QByteArray &value)
{
    return isogenerator::withStandard(isogenerator::text(), key, value);
}

// A tolerance that parts every element or joins every contour, a factor that is no usable
// number, and line numbers or arc limits the writer would replace or misuse stop the program
// (by the rules the generator editor checks on OK); the reason names the value.
TEST_F(NcGoldenTest, GeneratorValuesOutOfRangeStopTheProgram)
{
    const struct
    {
        const char *key;
        const char *value;
        bool written;
    } cases[] = {
        { "Tolerance", "-0.001", false }, { "Tolerance", "1e30", false },
        { "Tolerance", "1.5", false },    { "Tolerance", "some", false },
        { "Tolerance", "$s", false }, // the safe height, 5
        { "Tolerance", "0", true },       { "Tolerance", "1", true },
        { "Factor", "1e308", false },     { "Factor", "nan", false },
        { "Factor", "inf", false },       { "Factor", "0", false },
        { "Factor", "-1", false },        { "Factor", "25.4", true },
        { "Factor", "$f", true }, // the feed, 600
        // Taken as 10 once, without a word.
        { "StartNumber", "99999999999", false },
        { "StartNumber", "-5", false },   { "StartNumber", "0", true },
        { "NumberStep", "-10", false }, // N0, N-10, N-20 once
        { "NumberStep", "5", true },      { "NumberStep", "$q", false }, // no such parameter
        { "MaxArcAngle", "-45", false },  { "MaxArcLength", "ninety", false },
        { "MaxArcLength", "2.5", true },
    };
    const QString generator = dir.filePath(QStringLiteral("values.vmg"));
    const QString path = dir.filePath(QStringLiteral("values.ngc"));
    for (const auto &c : cases) {
        const QString row
            = QStringLiteral("%1 = %2").arg(QLatin1String(c.key), QLatin1String(c.value));
        SCOPED_TRACE(qPrintable(row));
        QFile file(generator);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(isoWith(c.key, c.value));
        file.close();
        QFile::remove(path);
        auto g = makeDrawing(drawings[0]);
        g->machineGenerator = generator;
        VFileNc nc(path, g.get());
        EXPECT_EQ(nc.save(), c.written) << qPrintable(nc.errorString());
        EXPECT_EQ(QFile::exists(path), c.written);
        if (c.written)
            continue;
        EXPECT_EQ(nc.error(), VFileNc::TextValueOutOfRange);
        EXPECT_TRUE(nc.errorString().contains(row)) << qPrintable(nc.errorString());
    }
}

// A layer without its depth would give "G1 Z F200": the program is not written.
TEST_F(NcGoldenTest, AnEmptyDepthStopsTheProgram)
{
    auto g = makeDrawing(drawings[0]);
    g->setLayerParameter(g->getLayerIndex(g->getLayerNumber(QStringLiteral("cut"))),
                         QLatin1Char('d'), QString());
    const QString path = dir.filePath(QStringLiteral("nodepth.ngc"));
    VFileNc nc(path, g.get());
    EXPECT_FALSE(nc.save());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(nc.error(), VFileNc::TextWordWithoutValue);
    EXPECT_TRUE(nc.errorString().endsWith(QLatin1String("Z$d in OrderToolDown")))
        << qPrintable(nc.errorString());
}

// A shuffled plate with a hole, far out on a sheet, sorted and written with the
// contour-centre option: the program starts on the way in from the plate's centre, and every
// contour is entered from its own centre.
TEST_F(NcGoldenTest, SortedContoursAreApproachedFromTheirCentres)
{
    auto g = makeDrawing({ "plate",
                           [](VDrawing &d) {
                               const int l = layer(d, "cut");
                               d.addLine(25040, 12000, 25040, 12030, l, false);
                               d.addCircle(25020, 12015, 5, 0, 0, false, l, false);
                               d.addLine(25000, 12030, 25000, 12000, l, false);
                               d.addLine(25000, 12000, 25040, 12000, l, false);
                               d.addLine(25040, 12030, 25000, 12030, l, false);
                           },
                           {} });
    g->contourCenter = true;
    g->camOptionsSet = true; // as the CAM dialog leaves it: the generator's standard stays out
    const QString path = dir.filePath(QStringLiteral("plate.ngc"));
    VFileNc nc(path, g.get());
    ASSERT_TRUE(nc.sort());
    ASSERT_TRUE(nc.save());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The plate's centre (the average of its corners) and the hole's are where the tool goes
    // down; from there it cuts in to the contour's start.
    EXPECT_EQ(text.count("G0 X25020.000 Y12015.000"), 2) << text.constData();
    EXPECT_EQ(text.count("G1 Z-1"), 2) << text.constData();
    EXPECT_TRUE(text.contains("G1 X25025.000 Y12015.000")) << text.constData();
    EXPECT_FALSE(text.contains("G0 X25000.000 Y12000.000")) << text.constData();
}

// --- the interpreter ---

// What the drawing asks the tool to do: a plunge at every contour start and point, and
// one cut per line, arc or circle, in the order of the drawing.
struct Step
{
    bool plunge;
    const VElement *element;
    double x, y;
};

QList<Step> expectedSteps(const QList<VElement *> &elements)
{
    QList<Step> steps;
    const VElement *previous = nullptr;
    for (const VElement *e : elements) {
        if (e->type == VElement::POINT) {
            steps.append({ true, e, e->x1, e->y1 });
            previous = nullptr;
            continue;
        }
        if (!previous || std::fabs(previous->x2 - e->x1) > 0.001
            || std::fabs(previous->y2 - e->y1) > 0.001)
            steps.append({ true, e, e->x1, e->y1 });
        steps.append({ false, e, e->x2, e->y2 });
        previous = e;
    }
    return steps;
}

bool near(double a, double b)
{
    return std::fabs(a - b) < 0.002;
}

TEST_F(NcGoldenTest, InterpreterAcceptsThemAndMovesAlongTheDrawing)
{
    if (rs274Program().isEmpty()) {
        if (qEnvironmentVariableIsSet("VANTREL_NO_RS274"))
            VANTREL_SKIP_MISSING("rs274 (package linuxcnc-uspace)");
        FAIL() << "rs274 is not installed: scripts/setup.sh installs linuxcnc-uspace "
                  "(set VANTREL_NO_RS274 to skip this test)";
    }
    // The interpreter instances disturb each other, so they run one after the other here.
    for (const Drawing &d : drawings) {
        SCOPED_TRACE(d.name);
        const auto g = makeDrawing(d);
        const QString path = dir.filePath(QString::fromLatin1(d.name) + QStringLiteral(".ngc"));
        ASSERT_FALSE(program(*g, path).isEmpty());

        QByteArray output;
        QByteArray errors;
        ASSERT_TRUE(runRs274(path, output, errors, dir.path())) << errors.constData();
        EXPECT_EQ(errors.trimmed(), "executing");
        EXPECT_TRUE(output.contains("CHANGE_TOOL(1)"));
        EXPECT_TRUE(output.contains("START_SPINDLE_CLOCKWISE"));
        EXPECT_TRUE(output.contains("PROGRAM_END()"));

        // The elements as written: texts as their strokes.
        VDrawing strokes;
        for (const VElement *e : std::as_const(g->elements)) {
            if (e->type == VElement::TEXT)
                strokes.textToElements(e);
            else
                strokes.addElement(e, false);
        }
        ASSERT_FALSE(strokes.elements.isEmpty());
        const QList<Step> steps = expectedSteps(strokes.elements);

        double x = 0, y = 0, z = 0;
        qsizetype next = 0;
        for (const Rs274Move &m : canonicalMoves(output)) {
            const bool inPlane = !near(m.x, x) || !near(m.y, y) || m.kind == Rs274Move::Arc;
            // Rapids never cross the work: they run at the safe height.
            if (m.kind == Rs274Move::Rapid && inPlane) {
                EXPECT_TRUE(near(z, 5) && near(m.z, 5)) << "rapid at z " << z;
            }
            if (m.kind != Rs274Move::Rapid && (inPlane || m.z < z - 0.001)) {
                ASSERT_LT(next, steps.size()) << "a move the drawing does not hold";
                const Step &s = steps.at(next++);
                const int row = g->getLayerIndex(s.element->layer);
                const double depth = g->getLayerParameter(row, 0).toDouble();
                if (s.plunge) {
                    EXPECT_FALSE(inPlane) << "expected a plunge at step " << next;
                    EXPECT_TRUE(near(m.x, s.x) && near(m.y, s.y)) << "plunge at step " << next;
                } else {
                    EXPECT_TRUE(inPlane) << "expected a cut at step " << next;
                    EXPECT_TRUE(near(m.x, s.x) && near(m.y, s.y))
                        << "cut " << next << " ends at " << m.x << ", " << m.y;
                    const bool circular = s.element->isCircular();
                    EXPECT_EQ(m.kind == Rs274Move::Arc, circular) << "step " << next;
                    if (circular) {
                        EXPECT_TRUE(near(m.cx, s.element->cx) && near(m.cy, s.element->cy));
                        EXPECT_EQ(m.turn, s.element->hasFlags(VElement::REVERSED) ? -1 : 1);
                    }
                }
                EXPECT_TRUE(near(m.z, depth)) << "cut at z " << m.z << ", depth " << depth;
            }
            x = m.x;
            y = m.y;
            z = m.z;
        }
        EXPECT_EQ(next, steps.size()) << "moves missing";
        EXPECT_TRUE(near(z, 5)) << "the program ends with the tool down";
    }
}

// --- variants of the generator ---

using isogenerator::withLine;
using isogenerator::withOrder;
using isogenerator::withStandard;

struct GeneratorVariant
{
    const char *name;
    QByteArray text;
    // The tolerance the variant asks for: feeds shorter than it join ends taken for one point.
    double bridge = 0.0;
};

QList<GeneratorVariant> generatorVariants()
{
    const QByteArray iso = isogenerator::text();
    // A lift height per layer, which only the layer's own elements know.
    const QByteArray lifts
        = withLine(iso, "[LayerParameter]", "LayerParameter free $h Lift 8 8 12");
    return {
        { "the shipped generator", iso },
        { "contour start in the header", withStandard(iso, "ContourStartInHeader", "0") },
        { "layer start in the header", withStandard(iso, "LayerStartInHeader", "0") },
        { "contour and layer start in the header",
          withStandard(withStandard(iso, "ContourStartInHeader", "0"), "LayerStartInHeader", "0") },
        { "layer end lifts to the layer's height",
          withOrder(lifts, "OrderLayerEnd", "N<Number> G0 Z$h<NewLine>") },
        { "contour end goes over the element's end",
          withOrder(iso, "OrderContourEnd",
                    "<OrderToolUp>N<Number> G0 X<X2Abs> Y<Y2Abs><NewLine>") },
        { "program end goes over the element's start",
          withOrder(iso, "ProgramEnd",
                    "N<Number> G0 X<X1Abs> Y<Y1Abs><NewLine>N<Number> M5<NewLine>"
                    "N<Number> M30<NewLine>") },
        { "tolerance 0.01", withStandard(iso, "Tolerance", "0.01"), 0.01 },
        { "tolerance 0.1", withStandard(iso, "Tolerance", "0.1"), 0.1 },
        { "tolerance 0.1, contour start in the header",
          withStandard(withStandard(iso, "Tolerance", "0.1"), "ContourStartInHeader", "0"), 0.1 },
    };
}


// Every drawing, written through each variant, is taken by the interpreter and cut exactly
// once at its layers' depths: the header's orders, the closing orders and the tolerance
// neither add nor lose a cut.
TEST_F(NcGoldenTest, GeneratorVariantsCutEveryDrawingExactlyOnce)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const QString generator = dir.filePath(QStringLiteral("variant.vmg"));
    for (const GeneratorVariant &v : generatorVariants()) {
        QFile file(generator);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(v.text);
        file.close();
        for (const Drawing &d : drawings) {
            SCOPED_TRACE(QStringLiteral("%1, %2")
                             .arg(QLatin1String(v.name), QLatin1String(d.name))
                             .toStdString());
            const auto g = makeDrawing(d, generator);
            const QString path = dir.filePath(QStringLiteral("variant.ngc"));
            QFile::remove(path);
            VFileNc nc(path, g.get());
            ASSERT_TRUE(nc.save()) << qPrintable(nc.errorString());
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            const QByteArray text = written.readAll();
            EXPECT_FALSE(text.contains('$')) << "unresolved parameter:\n" << text.constData();
            QByteArray output, errors;
            ASSERT_TRUE(runRs274(path, output, errors, dir.path())) << errors.constData() << "\n"
                                                                    << text.constData();
            const QStringList problems
                = cutProblems(canonicalMoves(output), expectedCuts(*g), v.bridge);
            EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.mid(0, 10).join('\n')) << "\n"
                                            << text.constData();
        }
    }
}

// The orders that close the program see the last element written, as the orders inside it
// see theirs: its layer's parameters and its coordinates.
TEST_F(NcGoldenTest, ClosingOrdersSeeTheLastElement)
{
    const QByteArray iso = isogenerator::text();
    const QString generator = dir.filePath(QStringLiteral("closing.vmg"));
    const QString path = dir.filePath(QStringLiteral("closing.ngc"));
    const struct
    {
        const char *name;
        QByteArray generator;
        const char *drawing;
        const char *ending;
    } cases[] = {
        // Square on the shallow layer, then the circle on the deep one.
        { "layer end with the depth", withOrder(iso, "OrderLayerEnd", "(layer end $d)<NewLine>"),
          "layers", "(layer end -3)\nN" },
        { "contour end with the coordinates",
          withOrder(iso, "OrderContourEnd", "(contour end <X2Abs> <Y2Abs>)<NewLine>"), "square",
          "(contour end 0.000 0.000)\nN" },
        { "far out", withOrder(iso, "OrderContourEnd", "(contour end <X2Abs> <Y2Abs>)<NewLine>"),
          "contour", "(contour end 20000.000 10000.000)\nN" },
        { "program end after a point",
          withOrder(iso, "ProgramEnd", "(end <X1Abs> <Y1Abs> $d)<NewLine>M30<NewLine>"), "points",
          "(end 25.000 5.000 -1)\nM30\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(generator);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.generator);
        file.close();
        const Drawing *d
            = std::find_if(std::begin(drawings), std::end(drawings),
                           [&](const Drawing &x) { return qstrcmp(x.name, c.drawing) == 0; });
        ASSERT_NE(d, std::end(drawings));
        const auto g = makeDrawing(*d, generator);
        VFileNc nc(path, g.get());
        ASSERT_TRUE(nc.save()) << qPrintable(nc.errorString());
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        const QByteArray ending(c.ending);
        // The last occurrence: the closing order, not one inside the program.
        const qsizetype at = text.lastIndexOf(ending.left(ending.indexOf(' ')));
        ASSERT_GE(at, 0) << text.constData();
        EXPECT_TRUE(text.mid(at).startsWith(ending)) << text.constData();
    }
}

} // namespace
