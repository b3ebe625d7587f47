// Small drawings written through the shipped ISO generator, compared with the programs kept
// beside the tests and run through a G-code interpreter whose moves must be the drawing's.
#include "cam/vgeneratorfile.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "files/vfilenc.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// The depth of each layer, by layer name; other layers cut at the generator's standard.
struct Drawing
{
    const char *name;
    std::function<void(VGraphic &)> build;
    QList<QPair<QString, QString>> depths;
};

int layer(VGraphic &g, const char *name)
{
    return g.addLayer(QString::fromLatin1(name));
}

void square(VGraphic &g, double x, double y, double w, double h, int l)
{
    g.addLine(x, y, x + w, y, l, false);
    g.addLine(x + w, y, x + w, y + h, l, false);
    g.addLine(x + w, y + h, x, y + h, l, false);
    g.addLine(x, y + h, x, y, l, false);
}

// Lines and arcs both ways round, at drawing scale.
void contour(VGraphic &g, double x, double y, int l)
{
    g.addLine(x, y, x + 30, y, l, false);
    g.addArc(x + 30, y + 10, 10, 270, 90, false, l, false);
    g.addLine(x + 30, y + 20, x + 20, y + 20, l, false);
    g.addArc(x + 10, y + 20, 10, 0, 180, true, l, false);
    g.addLine(x, y + 20, x, y, l, false);
}

const Drawing drawings[] = {
    { "square", [](VGraphic &g) { square(g, 0, 0, 40, 30, layer(g, "cut")); }, {} },
    { "circle",
      [](VGraphic &g) { g.addCircle(20, 20, 10, 0, 0, false, layer(g, "cut"), false); },
      {} },
    { "arcs",
      [](VGraphic &g) {
          const int l = layer(g, "cut");
          g.addArc(0, 0, 20, 30, 300, false, l, false);
          g.addArc(60, 0, 20, 300, 30, true, l, false);
      },
      {} },
    { "contour", [](VGraphic &g) { contour(g, 20000, 10000, layer(g, "cut")); }, {} },
    { "layers",
      [](VGraphic &g) {
          square(g, 0, 0, 40, 30, layer(g, "shallow"));
          g.addCircle(20, 15, 8, 90, 90, true, layer(g, "deep"), false);
      },
      { { "shallow", "-0.5" }, { "deep", "-3" } } },
    { "points",
      [](VGraphic &g) {
          const int l = layer(g, "drill");
          g.addPoint(5, 5, l, false);
          g.addPoint(15, 5, l, false);
          g.addLine(0, 10, 20, 10, l, false);
          g.addPoint(25, 5, l, false);
      },
      {} },
    { "text",
      [](VGraphic &g) {
          g.addText(0, 0, fonts()->getFontNumber(QStringLiteral("normal")), QStringLiteral("VT"),
                    VElement::TEXTSTRAIGHT | VElement::TEXTLEFT, 10, 0, 0, 2, 6, 14,
                    layer(g, "text"), false);
      },
      {} },
};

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
    std::unique_ptr<VGraphic> makeDrawing(const Drawing &d)
    {
        auto g = std::make_unique<VGraphic>();
        g->emitGraphicChanged = false;
        g->emitUpdateLayers = false;
        d.build(*g);
        g->machineGenerator = sourceDataPath(QStringLiteral("machines/iso.vmg"));
        VGeneratorFile generator;
        EXPECT_TRUE(generator.read(g->machineGenerator));
        g->clearParameters();
        g->clearLayerParameters();
        for (const VGeneratorParameter &p : generator.parameters) {
            if (!p.layerParameter) {
                g->setParameter(QLatin1Char(p.code), p.standardValue);
                continue;
            }
            for (int row = 0; row < g->layers.size(); ++row)
                g->setLayerParameter(row, QLatin1Char(p.code), p.standardValue);
        }
        for (const auto &[name, depth] : d.depths)
            g->setLayerParameter(g->getLayerIndex(g->getLayerNumber(name)), QLatin1Char('d'),
                                 depth);
        return g;
    }

    // Writes the drawing's program and returns it ("" when the writer failed).
    QByteArray program(VGraphic &g, const QString &path)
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
    // No generator, or an unreadable one: nothing is written.
    const QString path = dir.filePath(QStringLiteral("x.ngc"));
    g->machineGenerator.clear();
    EXPECT_FALSE(VFileNc(path, g.get()).save());
    g->machineGenerator = dir.filePath(QStringLiteral("missing.vmg"));
    EXPECT_FALSE(VFileNc(path, g.get()).save());
    EXPECT_FALSE(QFile::exists(path));
    // The default template writes nothing for a drawing that holds elements: a failure.
    g->machineGenerator = dir.filePath(QStringLiteral("new.vmg"));
    ASSERT_TRUE(VGeneratorFile::writeDefaultTemplate(g->machineGenerator, QStringLiteral("new")));
    EXPECT_FALSE(VFileNc(path, g.get()).save());
    // A generator whose orders call themselves keeps the previous program and says why.
    QFile previous(path);
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.write("old");
    previous.close();
    QFile loop(g->machineGenerator);
    ASSERT_TRUE(loop.open(QIODevice::WriteOnly));
    loop.write("[Code]\nProgramStart\n  {A<OrderLine>}\nOrderLine\n  {<ProgramStart>}\n");
    loop.close();
    EXPECT_FALSE(VFileNc(path, g.get()).save());
    ASSERT_EQ(shell.messages.size(), 1);
    EXPECT_EQ(shell.messages.at(0), VIni::instance()->getText(VFileNc::TextRunawayOrders));
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_EQ(previous.readAll(), "old");
    // The settings' default generator is found by its name in the machines folder.
    g->machineGenerator = QStringLiteral("iso");
    shell.progressStarts = shell.progressEnds = 0;
    EXPECT_TRUE(VFileNc(path, g.get()).save());
    EXPECT_EQ(shell.progressStarts, 1);
    EXPECT_EQ(shell.progressEnds, 1);
    EXPECT_EQ(shell.lastProgressTotal, 4);
}

// A shuffled plate with a hole, far out on a sheet, sorted and written with the
// contour-centre option: the program starts on the way in from the plate's centre, and every
// contour is entered from its own centre.
TEST_F(NcGoldenTest, SortedContoursAreApproachedFromTheirCentres)
{
    auto g = makeDrawing({ "plate",
                           [](VGraphic &d) {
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

// One move of the interpreter's canonical output.
struct Move
{
    enum Kind { Rapid, Feed, Arc } kind;
    double x, y, z;
    double cx = 0, cy = 0;
    int turn = 0;
};

QList<Move> canonicalMoves(const QByteArray &output)
{
    static const QRegularExpression call(
        QStringLiteral("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)"));
    QList<Move> moves;
    for (const QByteArray &line : output.split('\n')) {
        const QRegularExpressionMatch m = call.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        QList<double> v;
        for (const QString &part : m.captured(2).split(QLatin1Char(',')))
            v.append(part.trimmed().toDouble());
        if (m.captured(1) == QLatin1String("ARC_FEED") && v.size() >= 6)
            moves.append({ Move::Arc, v[0], v[1], v[5], v[2], v[3], int(v[4]) });
        else if (v.size() >= 3)
            moves.append(
                { m.captured(1) == QLatin1String("STRAIGHT_FEED") ? Move::Feed : Move::Rapid, v[0],
                  v[1], v[2] });
    }
    return moves;
}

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
    const QString rs274 = QStandardPaths::findExecutable(QStringLiteral("rs274"));
    if (rs274.isEmpty()) {
        if (qEnvironmentVariableIsSet("VANTREL_NO_RS274"))
            GTEST_SKIP() << "rs274 is not installed";
        FAIL() << "rs274 is not installed: scripts/setup.sh installs linuxcnc-uspace "
                  "(set VANTREL_NO_RS274 to skip this test)";
    }
    // The interpreter instances disturb each other, so they run one after the other here.
    for (const Drawing &d : drawings) {
        SCOPED_TRACE(d.name);
        const auto g = makeDrawing(d);
        const QString path = dir.filePath(QString::fromLatin1(d.name) + QStringLiteral(".ngc"));
        ASSERT_FALSE(program(*g, path).isEmpty());

        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(rs274, { QStringLiteral("-g"), path });
        ASSERT_TRUE(process.waitForFinished(60000));
        const QByteArray output = process.readAllStandardOutput();
        const QByteArray errors = process.readAllStandardError();
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(process.exitCode(), 0) << errors.constData();
        EXPECT_EQ(errors.trimmed(), "executing");
        EXPECT_TRUE(output.contains("CHANGE_TOOL(1)"));
        EXPECT_TRUE(output.contains("START_SPINDLE_CLOCKWISE"));
        EXPECT_TRUE(output.contains("PROGRAM_END()"));

        // The elements as written: texts as their strokes.
        VGraphic strokes;
        strokes.emitGraphicChanged = false;
        strokes.emitUpdateLayers = false;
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
        for (const Move &m : canonicalMoves(output)) {
            const bool inPlane = !near(m.x, x) || !near(m.y, y) || m.kind == Move::Arc;
            // Rapids never cross the work: they run at the safe height.
            if (m.kind == Move::Rapid && inPlane) {
                EXPECT_TRUE(near(z, 5) && near(m.z, 5)) << "rapid at z " << z;
            }
            if (m.kind != Move::Rapid && (inPlane || m.z < z - 0.001)) {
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
                    EXPECT_EQ(m.kind == Move::Arc, circular) << "step " << next;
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

} // namespace
