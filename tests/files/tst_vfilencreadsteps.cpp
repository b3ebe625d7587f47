// Reading NC programs written in steps too short to draw one by one: the steps are joined from
// the last drawn point, a run that goes straight is one line, a curve a chain of lines, and the
// chain follows the interpreter's moves on the same program.
#include "core/velement.h"
#include "core/vgraphic.h"
#include "drawingdescription.h"
#include "files/vfilenc.h"
#include "ncreadsupport.h"
#include "rs274support.h"
#include "testsupport.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using DrawingDescription::expectDescription;
using DrawingDescription::writeFile;
using NcReadSupport::describe;

struct Point
{
    double x, y;
};

// Distance of p from the segment a-b.
double distanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t
        = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The blocks of a program: a start in rapid, then one block per step.
QByteArray program(Point start, const QList<QByteArray> &steps)
{
    QByteArray text = "G21 G90 G17 F100\nG0 X" + QByteArray::number(start.x, 'f', 4) + " Y"
        + QByteArray::number(start.y, 'f', 4) + "\n";
    for (const QByteArray &step : steps)
        text += step + '\n';
    return text + "M2\n";
}

QByteArray xy(const char *code, double x, double y, const QByteArray &more = QByteArray())
{
    return QByteArray(code) + " X" + QByteArray::number(x, 'f', 4) + " Y"
        + QByteArray::number(y, 'f', 4) + more;
}

// Steps along a line from start, each (dx, dy).
QList<QByteArray> straightSteps(Point start, double dx, double dy, int count)
{
    QList<QByteArray> steps;
    for (int i = 1; i <= count; ++i)
        steps << xy("G1", start.x + dx * i, start.y + dy * i);
    return steps;
}

// Steps round a quarter circle of radius r about centre, counter-clockwise from angle 0, each
// turning by the angle step (radians): as lines, or as arcs about the centre.
QList<QByteArray> curvedSteps(Point centre, double r, double step, bool arcs)
{
    QList<QByteArray> steps;
    const int count = int(std::ceil(M_PI / 2 / step));
    Point last { centre.x + r, centre.y };
    for (int i = 1; i <= count; ++i) {
        const double a = std::min(M_PI / 2, i * step);
        const Point p { centre.x + r * std::cos(a), centre.y + r * std::sin(a) };
        steps << (arcs ? xy("G3", p.x, p.y,
                            " I" + QByteArray::number(centre.x - last.x, 'f', 4) + " J"
                                + QByteArray::number(centre.y - last.y, 'f', 4))
                       : xy("G1", p.x, p.y));
        last = { std::round(p.x * 1e4) / 1e4, std::round(p.y * 1e4) / 1e4 };
    }
    return steps;
}

struct StepsCase
{
    const char *name;
    std::function<QByteArray()> program;
    // The lines expected, where the program runs straight; empty: a chain along a curve.
    QStringList expected;
};

class NcReadStepsTest : public ProgramFolderTest, public ::testing::WithParamInterface<StepsCase>
{
};

// The read-back: its description, the open's message empty.
TEST_P(NcReadStepsTest, DrawsThePathOfShortSteps)
{
    const StepsCase &c = GetParam();
    const QString path = writeFile(dir.filePath(QStringLiteral("steps.ngc")), c.program());
    VGraphic g;
    VFileNc nc(path, &g);
    ASSERT_TRUE(nc.load());
    EXPECT_EQ(nc.passedOver(), QString());
    if (!c.expected.isEmpty()) {
        QStringList lines = describe(g);
        lines.removeFirst();
        lines = lines.filter(QStringLiteral("LINE"));
        expectDescription(lines, c.expected, c.name);
    }
}

// The drawn lines follow the interpreter's feed moves: they join end to start from where the
// first feed starts to where the last ends, every end of a move lies on them, and every end of
// a line is an end of a move.
TEST_P(NcReadStepsTest, FollowsTheInterpretersMoves)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const StepsCase &c = GetParam();
    const QString path = writeFile(dir.filePath(QStringLiteral("steps.ngc")), c.program());
    QByteArray output, errors;
    ASSERT_TRUE(runRs274(path, output, errors, dir.path())) << errors.constData();
    QList<Point> path274;
    for (const NcReadSupport::MachineMove &m : NcReadSupport::machineMoves(output)) {
        if (m.move.kind == Rs274Move::Rapid)
            path274 = { { m.move.x, m.move.y } };
        else
            path274 << Point { m.move.x, m.move.y };
    }
    VGraphic g;
    VFileNc nc(path, &g);
    ASSERT_TRUE(nc.load());
    QList<const VElement *> lines;
    for (const VElement *e : cutElements(g)) {
        EXPECT_EQ(e->type, VElement::LINE) << qPrintable(e->description());
        lines << e;
    }
    ASSERT_FALSE(lines.isEmpty());
    ASSERT_GE(path274.size(), 2);
    // Floats at 25 m are 0.002 apart; the tolerance joins steps up to one float step and a half.
    const double magnitude = std::max(std::fabs(path274.first().x), std::fabs(path274.first().y));
    const double near = magnitude > 8192 ? 0.004 : 0.0015;
    const auto at = [near](double x, double y, Point p) {
        return std::fabs(x - p.x) < near && std::fabs(y - p.y) < near;
    };
    EXPECT_TRUE(at(lines.first()->x1, lines.first()->y1, path274.first()));
    EXPECT_TRUE(at(lines.last()->x2, lines.last()->y2, path274.last()));
    for (qsizetype i = 1; i < lines.size(); ++i)
        EXPECT_TRUE(at(lines[i]->x1, lines[i]->y1, { lines[i - 1]->x2, lines[i - 1]->y2 }))
            << qPrintable(lines[i]->description()) << " after "
            << qPrintable(lines[i - 1]->description());
    for (const Point &p : path274) {
        double nearest = 1e9;
        for (const VElement *e : lines)
            nearest = std::min(nearest, distanceToSegment(p, { e->x1, e->y1 }, { e->x2, e->y2 }));
        EXPECT_LT(nearest, near) << "the move's end " << p.x << ", " << p.y << " is off the lines";
    }
    for (const VElement *e : lines) {
        for (const Point end : { Point { e->x1, e->y1 }, Point { e->x2, e->y2 } }) {
            bool found = false;
            for (const Point &p : path274)
                found = found || at(end.x, end.y, p);
            EXPECT_TRUE(found) << qPrintable(e->description()) << " ends where no move does";
        }
    }
}

const StepsCase stepsCases[] = {
    // A 5 mm feed in 5,000 steps of 0.001: one line.
    { "StraightNearTheOrigin",
      [] { return program({ 0, 0 }, straightSteps({ 0, 0 }, 0.001, 0, 5000)); },
      { "LINE default 0 0 5 0" } },
    { "StraightFarOut",
      [] { return program({ 25000, 12000 }, straightSteps({ 25000, 12000 }, 0.001, 0.001, 3000)); },
      { "LINE default 25000 12000 25003 12003" } },
    // Short steps that turn a corner: one line each way.
    { "CornerOfShortSteps",
      [] {
          QList<QByteArray> steps = straightSteps({ 0, 0 }, 0.0005, 0, 4000);
          steps << straightSteps({ 2, 0 }, 0, 0.0008, 2500);
          return program({ 0, 0 }, steps);
      },
      { "LINE default 0 0 2 0", "LINE default 2 0 2 2" } },
    // A short step and a long one after it: joined from the last drawn point.
    { "ShortStepJoinsTheNextLine",
      [] { return program({ 1, 1 }, { "G1 X1.0004", "G1 Y1.0006", "G1 X11 Y1" }); },
      { "LINE default 1 1 11 1" } },
    // Steps that go forth and back along one line are drawn both ways.
    { "ForthAndBack",
      [] {
          QList<QByteArray> steps = straightSteps({ 0, 0 }, 0.0008, 0, 2500);
          steps << straightSteps({ 2, 0 }, -0.0008, 0, 1250);
          return program({ 0, 0 }, steps);
      },
      { "LINE default 0 0 2 0", "LINE default 2 0 1 0" } },
    // Steps along a curve: a chain of lines on it.
    { "CurveOfShortLines",
      [] { return program({ 12, 0 }, curvedSteps({ 10, 0 }, 2, 0.0004, false)); },
      {} },
    { "CurveOfShortArcsFarOut",
      [] {
          return program({ 25012, 12000 }, curvedSteps({ 25010, 12000 }, 2, 0.0004, true));
      },
      {} },
};

INSTANTIATE_TEST_SUITE_P(Cases, NcReadStepsTest, ::testing::ValuesIn(stepsCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A step that is no move at all draws nothing, nor does a run of steps shorter than the
// tolerance in all.
TEST(NcReadShortSteps, StepsThatGoNowhereDrawNothing)
{
    const QByteArray programs[] = {
        "G1 X0 Y0\nG1 X0\nG1 Y0",
        "G0 X25000 Y12000\nG1 X25000\nG1 X25000.0005\nG1 X25000",
        "G1 X0.0004\nG1 X0.0008\nG0 X5",
    };
    for (const QByteArray &text : programs) {
        VGraphic g;
        VFileNc nc(QStringLiteral("nowhere.ngc"), &g);
        nc.setFileText(text);
        nc.splitLines('\r', '\n');
        nc.parseNc();
        EXPECT_TRUE(describe(g).filter(QStringLiteral("LINE")).isEmpty()) << text.constData();
    }
}

} // namespace
