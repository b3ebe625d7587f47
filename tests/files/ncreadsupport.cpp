/*
 * Checks what VFileNc reads from a G-code program against the canonical calls that the RS274
 * interpreter prints for it. machineMoves parses those calls into machine coordinates in
 * millimetres while tracking units, plane and offsets. expectMovesOfTheInterpreter walks these
 * moves in order beside the visible cut elements of the read drawing. It expects one line per
 * feed, one element per arc turn, and one line per flat piece from flatPieces for arcs outside XY,
 * and it checks that each rapid mark has a rapid move ending there. describe writes the read
 * drawing in golden form, with cutter-offset and direction marks.
 */
#include "ncreadsupport.h"

#include "core/vdrawing.h"
#include "core/velement.h"
#include "drawingdescription.h"
#include "files/vfilenc.h"
#include "testsupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Programs round to three decimals, and floats at 30 m are 0.002 apart.
bool near(double a, double b)
{
    // The test is strict, so values exactly 0.002 apart are not near.
    return std::fabs(a - b) < 0.002;
}

QString num(double v)
{
    return goldenNumber(v);
}

struct Segment
{
    double x1, y1, x2, y2;
};

// The XY path of an arc of the interpreter in the XZ or YZ plane from (x, y, z), found by
// walking it in small steps: the pieces between its ends and the places where it turns back.
std::vector<Segment> flatPieces(const Rs274Move &m, double x, double y, double z)
{
    const bool xz = m.plane == Rs274Move::XZ;
    // Start and end on the plane's first and second axis, and across it.
    const double a0 = xz ? z : y, b0 = xz ? x : z, a1 = xz ? m.z : m.y, b1 = xz ? m.x : m.z;
    const double across0 = xz ? y : x, across1 = xz ? m.y : m.x;
    // The radius is the start's distance from the centre, which the move gives on the plane's
    // first and second axis.
    const double r = std::hypot(a0 - m.cx, b0 - m.cy);
    const double start = std::atan2(b0 - m.cy, a0 - m.cx);
    double sweep = std::atan2(b1 - m.cy, a1 - m.cx) - start;
    const double turn = 2 * M_PI;
    // When start and end coincide, the sweep is first set to zero, so the sign rule below makes a
    // full-circle move one whole turn: a turn of 1 gives +2π.
    if (near(a0, a1) && near(b0, b1))
        sweep = 0;
    // atan2 leaves the sweep anywhere in (-2π, 2π); a negative turn forces it negative and a
    // positive turn forces it positive.
    if (m.turn < 0 && sweep >= 0)
        sweep -= turn;
    if (m.turn > 0 && sweep <= 0)
        sweep += turn;
    // Turns beyond the first.
    if (std::abs(m.turn) > 1)
        sweep += (m.turn < 0 ? -turn : turn) * (std::abs(m.turn) - 1);
    // done runs from 0 to 1: the angle and the axis across the plane move linearly, so a helix
    // seen from above runs along one line.
    const auto at = [&](double done) {
        const double angle = start + done * sweep;
        const double along = xz ? m.cy + r * std::sin(angle) : m.cx + r * std::cos(angle);
        const double other = across0 + done * (across1 - across0);
        return xz ? std::pair(along, other) : std::pair(other, along);
    };
    std::vector<std::pair<double, double>> points { at(0) };
    // Each turn is walked in 20000 steps.
    const int steps = 20000 * std::max(1, std::abs(m.turn));
    auto last = at(0);
    double direction = 0;
    // A point is recorded just before each sign change of the motion along the arc's XY axis;
    // direction keeps the last non-zero step, so a step of exactly zero at the turn does not hide
    // it.
    for (int i = 1; i <= steps; ++i) {
        const auto p = at(double(i) / steps);
        const double step = xz ? p.first - last.first : p.second - last.second;
        if (step * direction < 0)
            points.push_back(last);
        if (step != 0)
            direction = step;
        last = p;
    }
    // The end is the move's own X and Y rather than at(1), so the last piece ends exactly where
    // the move does.
    points.push_back({ m.x, m.y });
    std::vector<Segment> pieces;
    for (size_t i = 1; i < points.size(); ++i) {
        const Segment s { points[i - 1].first, points[i - 1].second, points[i].first,
                          points[i].second };
        // A piece that is near on both axes is dropped, so a turn point close to an end adds no
        // extra line.
        if (!near(s.x1, s.x2) || !near(s.y1, s.y2))
            pieces.push_back(s);
    }
    return pieces;
}

// The height a layer's name gives, in millimetres; false for a name that gives none.
bool layerHeight(const QString &name, double unit, double &height)
{
    // Apart from "default", the name must start with Z and parse after it: "Z-1.5" in inches gives
    // -38.1. height is set even when false is returned.
    if (name == QLatin1String("default")) {
        height = 0;
        return true;
    }
    bool ok = false;
    height = name.mid(1).toDouble(&ok) * unit;
    return name.startsWith(QLatin1Char('Z')) && ok;
}

} // namespace

namespace NcReadSupport {

QStringList describe(const VDrawing &g)
{
    QStringList out { DrawingDescription::layerLine(g) };
    for (const VElement *e : DrawingDescription::live(g)) {
        // Invisible elements are left out, unlike DrawingDescription::describe.
        if (!e->hasFlags(VElement::VISIBLE))
            continue;
        const QString layer = g.getLayerName(e->layer);
        QStringList f;
        switch (e->type) {
        case VElement::LINE:
            f << "LINE" << layer << num(e->x1) << num(e->y1) << num(e->x2) << num(e->y2);
            // The cutter-offset marks follow in the fixed order L, R, O.
            if (e->hasFlags(VElement::TOOLOFFL))
                f << "L";
            if (e->hasFlags(VElement::TOOLOFFR))
                f << "R";
            if (e->hasFlags(VElement::TOOLOFFO))
                f << "O";
            break;
        case VElement::ARC:
        case VElement::CIRCLE:
            f << (e->type == VElement::ARC ? "ARC" : "CIRCLE") << layer << num(e->cx) << num(e->cy)
              << num(e->cr);
            if (e->type == VElement::ARC)
                f << num(e->a1) << num(e->a2);
            if (e->hasFlags(VElement::REVERSED))
                f << "CW";
            break;
        // A rapid is written by its end point only.
        case VElement::RAPID:
            f << "RAPID" << layer << num(e->x1) << num(e->y1);
            break;
        default:
            f << "TYPE" << QString::number(e->type);
        }
        out << f.join(QLatin1Char(' '));
    }
    return out;
}

QList<MachineMove> machineMoves(const QByteArray &output)
{
    // Only the first matching call on a line is used, and the pattern is built once.
    static const QRegularExpression call(
        QStringLiteral("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|USE_LENGTH_UNITS|SELECT_PLANE|"
                       "SET_G5X_OFFSET|SET_G92_OFFSET)\\(([^)]*)\\)"));
    QList<MachineMove> moves;
    // Until the output says otherwise, units are millimetres, the plane is XY and the offsets are
    // zero.
    double unit = 1.0;
    Rs274Move::Plane plane = Rs274Move::XY;
    // The offsets in the program's units, X, Y and Z.
    std::array<double, 3> work {}, shift {};
    for (const QByteArray &line : output.split('\n')) {
        const QRegularExpressionMatch m = call.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        const QString what = m.captured(1);
        if (what == QLatin1String("USE_LENGTH_UNITS")) {
            // Any argument that does not contain INCHES means millimetres.
            unit = m.captured(2).contains(QLatin1String("INCHES")) ? 25.4 : 1.0;
            continue;
        }
        if (what == QLatin1String("SELECT_PLANE")) {
            plane = m.captured(2).endsWith(QLatin1String("XZ")) ? Rs274Move::XZ
                : m.captured(2).endsWith(QLatin1String("YZ"))   ? Rs274Move::YZ
                                                                : Rs274Move::XY;
            continue;
        }
        QList<double> v;
        for (const QString &part : m.captured(2).split(QLatin1Char(',')))
            v.append(part.trimmed().toDouble());
        // The first value of the G5X call is skipped, and the next three are taken as X, Y and Z.
        if (what == QLatin1String("SET_G5X_OFFSET") && v.size() >= 4) {
            work = { v[1], v[2], v[3] };
            continue;
        }
        if (what == QLatin1String("SET_G92_OFFSET") && v.size() >= 3) {
            shift = { v[0], v[1], v[2] };
            continue;
        }
        // The offsets are added in program units and the sum is scaled: X 1 with a G5X X of 2 in
        // inches gives (1 + 2) × 25.4 = 76.2.
        const auto machine = [&](int axis, double value) {
            return (value + work[size_t(axis)] + shift[size_t(axis)]) * unit;
        };
        // The code reads the arguments as the end on the first and second axis, the centre on the
        // first and second axis, the turn count, then the end across the plane; the turn count is
        // rounded to an integer.
        if (what == QLatin1String("ARC_FEED") && v.size() >= 6) {
            // The end on the plane's first and second axis, then the axis across.
            const int first = plane == Rs274Move::XZ ? 2 : plane == Rs274Move::YZ ? 1 : 0;
            const int second = plane == Rs274Move::XZ ? 0 : plane == Rs274Move::YZ ? 2 : 1;
            // The axis indices 0, 1 and 2 sum to 3, so the third axis is what remains: in XZ first
            // is 2, second is 0 and across is 1.
            const int across = 3 - first - second;
            std::array<double, 3> end {};
            end[size_t(first)] = machine(first, v[0]);
            end[size_t(second)] = machine(second, v[1]);
            end[size_t(across)] = machine(across, v[5]);
            moves.append({ { Rs274Move::Arc, end[0], end[1], end[2], machine(first, v[2]),
                             machine(second, v[3]), int(std::lround(v[4])), plane },
                           unit });
        } else if (what != QLatin1String("ARC_FEED") && v.size() >= 3) {
            moves.append(
                { { what == QLatin1String("STRAIGHT_FEED") ? Rs274Move::Feed : Rs274Move::Rapid,
                    machine(0, v[0]), machine(1, v[1]), machine(2, v[2]) },
                  unit });
        }
    }
    return moves;
}

void expectMovesOfTheInterpreter(const QString &path, const QString &workingDirectory, bool heights)
{
    QByteArray output;
    QByteArray errors;
    // Without the interpreter's output there is nothing to compare, so the test stops and shows
    // its errors.
    ASSERT_TRUE(runRs274(path, output, errors, workingDirectory)) << errors.constData();
    auto g = std::make_unique<VDrawing>();
    VFileNc file(path, g.get());
    ASSERT_TRUE(file.load());
    QList<const VElement *> cuts;
    QList<const VElement *> rapids;
    // Visible elements split into rapid marks and cuts, both kept in drawing order; the cuts must
    // then follow the order of the moves.
    for (const VElement *e : DrawingDescription::live(*g)) {
        if (e->hasFlags(VElement::VISIBLE))
            (e->type == VElement::RAPID ? rapids : cuts) << e;
    }
    const QList<MachineMove> moves = machineMoves(output);
    // The cut is on the layer of the move's height.
    const auto expectHeight = [&](const VElement *e, const MachineMove &m) {
        double height = 0;
        if (heights && layerHeight(g->getLayerName(e->layer), m.unit, height))
            EXPECT_TRUE(near(height, m.move.z))
                << qPrintable(e->description()) << " on layer "
                << qPrintable(g->getLayerName(e->layer)) << ", cut at z " << m.move.z;
    };
    // found needs some move ending at the mark that is a rapid; atHeight needs some move there, or
    // the move after it, at the layer's height, and these need not be the same move. A layer
    // without a height always passes.
    for (const VElement *r : std::as_const(rapids)) {
        bool found = false;
        bool atHeight = false;
        double height = 0;
        for (qsizetype i = 0; i < moves.size(); ++i) {
            const Rs274Move &m = moves.at(i).move;
            if (!near(m.x, r->x1) || !near(m.y, r->y1))
                continue;
            found = found || m.kind == Rs274Move::Rapid;
            if (layerHeight(g->getLayerName(r->layer), moves.at(i).unit, height)) {
                atHeight = atHeight || near(m.z, height)
                    || (i + 1 < moves.size() && near(moves.at(i + 1).move.z, height));
            } else {
                atHeight = true;
            }
        }
        EXPECT_TRUE(found) << "no rapid move ends at the mark " << r->x1 << ", " << r->y1;
        if (heights)
            EXPECT_TRUE(atHeight) << "no move at the height of the mark " << r->x1 << ", " << r->y1
                                  << " on " << qPrintable(g->getLayerName(r->layer));
    }
    // The position starts at 0, 0, 0, so a first feed is expected to run from the origin.
    double x = 0, y = 0, z = 0;
    qsizetype next = 0;
    for (const MachineMove &machine : moves) {
        const Rs274Move &m = machine.move;
        // Each flat piece of a non-XY arc takes the next cut in turn.
        if (m.kind == Rs274Move::Arc && m.plane != Rs274Move::XY) {
            // Seen from above, the arc runs along a line: one line to each place it turns.
            for (const Segment &piece : flatPieces(m, x, y, z)) {
                ASSERT_LT(next, cuts.size())
                    << "the read-back lacks the flattened arc to " << m.x << ", " << m.y;
                const VElement *e = cuts.at(next++);
                EXPECT_EQ(e->type, VElement::LINE) << qPrintable(e->description());
                EXPECT_TRUE(near(e->x1, piece.x1) && near(e->y1, piece.y1) && near(e->x2, piece.x2)
                            && near(e->y2, piece.y2))
                    << qPrintable(e->description()) << " for " << piece.x1 << ", " << piece.y1
                    << " to " << piece.x2 << ", " << piece.y2;
                expectHeight(e, machine);
            }
            x = m.x;
            y = m.y;
            z = m.z;
            continue;
        }
        // A feed that changes only Z makes no element; an arc always counts.
        const bool inPlane = !near(m.x, x) || !near(m.y, y) || m.kind == Rs274Move::Arc;
        if (m.kind != Rs274Move::Rapid && inPlane) {
            // The turns beyond the first come as whole circles before the arc.
            const int pieces = m.kind == Rs274Move::Arc ? std::max(1, std::abs(m.turn)) : 1;
            for (int piece = 0; piece < pieces; ++piece) {
                ASSERT_LT(next, cuts.size())
                    << "the read-back lacks the move to " << m.x << ", " << m.y;
                const VElement *e = cuts.at(next++);
                if (m.kind == Rs274Move::Feed) {
                    EXPECT_EQ(e->type, VElement::LINE) << qPrintable(e->description());
                    EXPECT_TRUE(near(e->x1, x) && near(e->y1, y) && near(e->x2, m.x)
                                && near(e->y2, m.y))
                        << qPrintable(e->description()) << " to " << m.x << ", " << m.y;
                } else {
                    EXPECT_TRUE(e->isCircular()) << qPrintable(e->description());
                    if (piece + 1 < pieces)
                        EXPECT_EQ(e->type, VElement::CIRCLE) << qPrintable(e->description());
                    EXPECT_TRUE(near(e->cx, m.cx) && near(e->cy, m.cy))
                        << qPrintable(e->description()) << " centre " << m.cx << ", " << m.cy;
                    EXPECT_EQ(e->hasFlags(VElement::REVERSED), m.turn < 0);
                }
                expectHeight(e, machine);
            }
        }
        // The position follows every move, rapids and Z-only feeds included.
        x = m.x;
        y = m.y;
        z = m.z;
    }
    // Every cut must be consumed, so extra read-back elements fail here.
    EXPECT_EQ(next, cuts.size()) << "the read-back holds moves the interpreter does not";
}

} // namespace NcReadSupport
