#include "rs274support.h"

#include "core/vdrawing.h"
#include "core/velement.h"
#include "core/vmath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QList<Rs274Move> canonicalMoves(const QByteArray &output)
{
    static const QRegularExpression call(
        QStringLiteral("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED|USE_LENGTH_UNITS|SELECT_PLANE)"
                       "\\(([^)]*)\\)"));
    QList<Rs274Move> moves;
    // The interpreter speaks in the program's units; the moves are kept in millimetres.
    double unit = 1.0;
    Rs274Move::Plane plane = Rs274Move::XY;
    for (const QByteArray &line : output.split('\n')) {
        const QRegularExpressionMatch m = call.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == QLatin1String("USE_LENGTH_UNITS")) {
            unit = m.captured(2).contains(QLatin1String("INCHES")) ? 25.4 : 1.0;
            continue;
        }
        if (m.captured(1) == QLatin1String("SELECT_PLANE")) {
            plane = m.captured(2).endsWith(QLatin1String("XZ")) ? Rs274Move::XZ
                : m.captured(2).endsWith(QLatin1String("YZ"))   ? Rs274Move::YZ
                                                                : Rs274Move::XY;
            continue;
        }
        QList<double> v;
        for (const QString &part : m.captured(2).split(QLatin1Char(',')))
            v.append(part.trimmed().toDouble() * unit);
        // An arc's end is given on its plane's first and second axis, then the axis across.
        if (m.captured(1) == QLatin1String("ARC_FEED") && v.size() >= 6) {
            const double x = plane == Rs274Move::XZ ? v[1] : plane == Rs274Move::YZ ? v[5] : v[0];
            const double y = plane == Rs274Move::XZ ? v[5] : plane == Rs274Move::YZ ? v[0] : v[1];
            const double z = plane == Rs274Move::XZ ? v[0] : plane == Rs274Move::YZ ? v[1] : v[5];
            moves.append({ Rs274Move::Arc, x, y, z, v[2], v[3], qRound(v[4] / unit), plane });
        } else if (m.captured(1) != QLatin1String("ARC_FEED") && v.size() >= 3)
            moves.append({ m.captured(1) == QLatin1String("STRAIGHT_FEED") ? Rs274Move::Feed
                                                                           : Rs274Move::Rapid,
                           v[0], v[1], v[2] });
    }
    return moves;
}

QString rs274Program()
{
    return QStandardPaths::findExecutable(QStringLiteral("rs274"));
}

namespace {

// Interpreters running at the same time crash each other now and then (a bus error), in
// whatever folders they run: the test processes take turns through a lock file.
class InterpreterTurn
{
public:
    InterpreterTurn()
    {
        const QString path = QDir::temp().filePath(QStringLiteral("vantrel-rs274.lock"));
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            ::flock(m_fd, LOCK_EX);
    }
    ~InterpreterTurn()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    InterpreterTurn(const InterpreterTurn &) = delete;
    InterpreterTurn &operator=(const InterpreterTurn &) = delete;

private:
    int m_fd = -1;
};

bool runOnce(const QString &program, QByteArray &output, QByteArray &errors,
             const QString &workingDirectory)
{
    const InterpreterTurn turn;
    QProcess process;
    process.setWorkingDirectory(workingDirectory.isEmpty() ? QFileInfo(program).absolutePath()
                                                           : workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(rs274Program(), { QStringLiteral("-g"), program });
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        errors = "rs274 did not finish";
        return false;
    }
    output = process.readAllStandardOutput();
    errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

bool runRs274(const QString &program, QByteArray &output, QByteArray &errors,
              const QString &workingDirectory)
{
    // A second run tells any other clash from a program the interpreter refuses.
    return runOnce(program, output, errors, workingDirectory)
        || runOnce(program, output, errors, workingDirectory);
}

QList<const VElement *> cutElements(const VDrawing &g)
{
    QList<const VElement *> result;
    for (const VElement *e : g.elements) {
        if (!e->hasFlags(VElement::VISIBLE | VElement::ACTIVE))
            continue;
        if ((e->type == VElement::LINE && !samePoint(e->x1, e->y1, e->x2, e->y2))
            || e->isCircular())
            result << e;
    }
    return result;
}

namespace {

// Programs round to three decimals, and floats at 30 m are 0.002 apart.
constexpr double Near = 0.004;

// How near a move comes to the drawing in a program written in steps of written mm.
double nearFor(const CutCheck &check)
{
    return std::max(Near, check.written / 2 + Near * 0.75);
}

bool nearPoint(double x1, double y1, double x2, double y2, double near)
{
    return std::fabs(x1 - x2) < near && std::fabs(y1 - y2) < near;
}

void addCut(QList<ExpectedCut> &cuts, const VElement *e, double depth)
{
    if (e->type == VElement::POINT) {
        cuts.append({ ExpectedCut::Drill, e->x1, e->y1, e->x1, e->y1, 0, 0, 0, depth });
    } else if (e->type == VElement::LINE) {
        if (!samePoint(e->x1, e->y1, e->x2, e->y2))
            cuts.append({ ExpectedCut::Line, e->x1, e->y1, e->x2, e->y2, 0, 0, 0, depth });
    } else if (e->isCircular()) {
        // An arc of almost a full turn has its ends on one point, and is cut all the same.
        const bool degenerate = std::fabs(e->cr) < VTolerance
            || double(e->getAngleLength()) * VDegToRad * std::fabs(double(e->cr)) < VTolerance;
        if (!degenerate)
            cuts.append({ ExpectedCut::Arc, e->x1, e->y1, e->x2, e->y2, e->cx, e->cy,
                          e->hasFlags(VElement::REVERSED) ? -1 : 1, depth,
                          e->type == VElement::CIRCLE ? 360.0 : double(e->getAngleLength()) });
    }
}

// The angle in degrees an arc move from (x, y) turns through, whole turns included.
double arcSweep(double x, double y, const Rs274Move &m)
{
    const double from = std::atan2(y - m.cy, x - m.cx);
    const double to = std::atan2(m.y - m.cy, m.x - m.cx);
    double sweep = (m.turn < 0 ? from - to : to - from) * VRadToDeg;
    sweep -= 360.0 * std::floor(sweep / 360.0);
    // From a point to the same point: the interpreter goes round.
    if (m.x == x && m.y == y)
        sweep = 0;
    if (sweep == 0)
        sweep = 360.0;
    return sweep + 360.0 * (std::max(std::abs(m.turn), 1) - 1);
}

// The arc move from (x, y) is part of the cut's arc: its sense, its ends on the cut's circle
// and, where the radius is more than a few written steps, its centre. A centre given
// relative to the written start is off by the rounding of both.
bool onArc(const ExpectedCut &cut, double x, double y, const Rs274Move &m, double near,
           double written)
{
    const double radius = std::hypot(cut.x1 - cut.cx, cut.y1 - cut.cy);
    const auto onCircle = [&](double px, double py) {
        return std::fabs(std::hypot(px - cut.cx, py - cut.cy) - radius) < 3 * near;
    };
    return cut.kind == ExpectedCut::Arc && m.kind == Rs274Move::Arc
        && (cut.turn > 0) == (m.turn > 0) && onCircle(x, y) && onCircle(m.x, m.y)
        && (radius < 4 * written || nearPoint(cut.cx, cut.cy, m.cx, m.cy, 2 * near));
}

// The arc length between two sweeps of the cut's radius is within reach of the moves. An arc
// whose radius is a few written steps has no angles to tell.
bool sameSweep(const ExpectedCut &cut, double sweep, double near, double written)
{
    const double radius = std::hypot(cut.x1 - cut.cx, cut.y1 - cut.cy);
    return radius < 4 * written || std::fabs(sweep - cut.sweep) * VDegToRad * radius < 4 * near;
}

// The feed from (x, y) that ends in m cuts the cut as drawn.
bool feedCuts(const ExpectedCut &cut, double x, double y, const Rs274Move &m, double near,
              double written, double goesOnWithin = 0.0)
{
    const bool arc = m.kind == Rs274Move::Arc;
    return cut.kind == (arc ? ExpectedCut::Arc : ExpectedCut::Line)
        && nearPoint(cut.x1, cut.y1, x, y, arc ? near : std::max(near, goesOnWithin))
        && nearPoint(cut.x2, cut.y2, m.x, m.y, near)
        && (!arc || (onArc(cut, x, y, m, near, written) && sameSweep(cut, arcSweep(x, y, m), near, written)));
}

// The cut is a line, or an arc of at most half a turn, whose ends may be one point as
// written: within two steps, since the machine may stand a step off the cut's start.
bool writtenAsNothing(const ExpectedCut &cut, const CutCheck &check)
{
    return cut.kind != ExpectedCut::Drill && (cut.kind == ExpectedCut::Line || cut.sweep <= 180)
        && std::fabs(cut.x2 - cut.x1) < 2 * check.written
        && std::fabs(cut.y2 - cut.y1) < 2 * check.written;
}

// (x, y) lies on the line cut: between its ends, or on one of them too.
bool onLine(const ExpectedCut &cut, double x, double y, double near, bool ends = false)
{
    const double dx = cut.x2 - cut.x1;
    const double dy = cut.y2 - cut.y1;
    const double length = std::hypot(dx, dy);
    if (cut.kind != ExpectedCut::Line || length < near)
        return false;
    const double along = ((x - cut.x1) * dx + (y - cut.y1) * dy) / length;
    const double across = ((x - cut.x1) * dy - (y - cut.y1) * dx) / length;
    return std::fabs(across) < near && along > (ends ? -near : near) && along < length + near;
}

// How far the move from (x1, y1) to (x2, y2), taken along the line cut, runs over it: a
// bridge of a written step past a line's end lies on it within reach, and cuts none of it.
double overlap(const ExpectedCut &cut, double x1, double y1, double x2, double y2)
{
    const double dx = cut.x2 - cut.x1;
    const double dy = cut.y2 - cut.y1;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return 0;
    const double a = ((x1 - cut.x1) * dx + (y1 - cut.y1) * dy) / length;
    const double b = ((x2 - cut.x1) * dx + (y2 - cut.y1) * dy) / length;
    return std::min(std::max(a, b), length) - std::max(std::min(a, b), 0.0);
}

QString where(double x, double y, double z)
{
    return QStringLiteral("(%1, %2, %3)").arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(z, 0, 'f', 3);
}

} // namespace

QList<ExpectedCut> expectedCuts(const VDrawing &g, QChar depthLetter)
{
    QList<ExpectedCut> cuts;
    const int position = int(g.layerParameterString.indexOf(depthLetter));
    const auto depthOf = [&](const VElement *e) {
        const int row = g.getLayerIndex(e->layer);
        return row < 0 ? 0.0 : g.getLayerParameter(row, position).toDouble();
    };
    for (const VElement *e : g.elements) {
        if (!e->hasFlags(VElement::VISIBLE))
            continue;
        if (e->type != VElement::TEXT) {
            addCut(cuts, e, depthOf(e));
            continue;
        }
        VDrawing strokes;
        strokes.textToElements(e);
        for (const VElement *stroke : std::as_const(strokes.elements))
            addCut(cuts, stroke, depthOf(e));
    }
    return cuts;
}

QStringList cutProblems(const QList<Rs274Move> &moves, const QList<ExpectedCut> &cuts,
                        double bridge, const CutCheck &check)
{
    QStringList problems;
    const double near = nearFor(check);
    QList<int> made(cuts.size(), 0);
    // The first match not yet made, else the first made one (to tell a cut made twice).
    const auto find = [&](auto matches) {
        qsizetype again = -1;
        for (qsizetype i = 0; i < cuts.size(); ++i) {
            if (!matches(cuts.at(i)))
                continue;
            if (made.at(i) == 0)
                return i;
            if (again < 0)
                again = i;
        }
        return again;
    };
    const auto depthAt = [&](qsizetype c, const Rs274Move &m) {
        if (std::fabs(m.z - cuts.at(c).depth) >= near)
            problems << QStringLiteral("cut at depth %1 instead of %2, to ")
                            .arg(m.z)
                            .arg(cuts.at(c).depth)
                    + where(m.x, m.y, m.z);
    };
    double x = 0, y = 0, z = 0;
    // After a plunge, before the tool moves in the plane: where the way in of the
    // contour-centre option starts.
    bool plunged = false;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const Rs274Move &m = moves.at(i);
        // The interpreter keeps the position of a plunge exactly; any other change moves.
        const bool inPlane = m.x != x || m.y != y || m.kind == Rs274Move::Arc;
        if (m.kind == Rs274Move::Arc && m.x == x && m.y == y) {
            const bool circle = std::any_of(cuts.cbegin(), cuts.cend(), [&](const ExpectedCut &c) {
                return c.sweep == 360.0 && feedCuts(c, x, y, m, near, check.written);
            });
            if (!circle)
                problems << QStringLiteral("an arc from a point to itself, a full circle at ")
                        + where(m.x, m.y, m.z);
        }
        if (m.kind == Rs274Move::Rapid) {
            if (inPlane && (z <= 0 || m.z <= 0))
                problems << QStringLiteral("rapid inside the work to ") + where(m.x, m.y, m.z);
            plunged = plunged && !inPlane;
        } else if (inPlane) {
            if (z >= 0 || m.z >= 0)
                problems << QStringLiteral("feed above the work to ") + where(m.x, m.y, m.z);
            const bool arc = m.kind == Rs274Move::Arc;
            qsizetype c
                = find([&](const ExpectedCut &cut) {
                      return feedCuts(cut, x, y, m, near, check.written, check.goesOnWithin);
                  });
            // An arc cut in pieces: arc moves about its centre from its start to its end.
            qsizetype last = i;
            if (c < 0 && arc) {
                for (qsizetype k = 0; k < cuts.size() && c < 0; ++k) {
                    const ExpectedCut &cut = cuts.at(k);
                    if (made.at(k) != 0 || !nearPoint(cut.x1, cut.y1, x, y, near)
                        || !onArc(cut, x, y, m, near, check.written))
                        continue;
                    // The last piece that ends the cut: a piece too short to tell may follow.
                    double px = x, py = y, sweep = 0;
                    for (qsizetype j = i; j < moves.size() && onArc(cut, px, py, moves.at(j), near, check.written);
                         ++j) {
                        sweep += arcSweep(px, py, moves.at(j));
                        px = moves.at(j).x;
                        py = moves.at(j).y;
                        if (nearPoint(cut.x2, cut.y2, px, py, near) && sameSweep(cut, sweep, near, check.written)) {
                            c = k;
                            last = j;
                        }
                    }
                }
            }
            const bool bridging = !arc && bridge > 0 && std::fabs(m.x - x) < bridge + near
                && std::fabs(m.y - y) < bridge + near;
            // A bridge closes a gap between two elements; one from an element's end straight
            // back to its start, or along a line, cuts that element again.
            const bool back = c < 0 && bridging
                && std::any_of(cuts.cbegin(), cuts.cend(), [&](const ExpectedCut &cut) {
                       return (cut.kind != ExpectedCut::Drill
                               && nearPoint(cut.x2, cut.y2, x, y, near)
                               && nearPoint(cut.x1, cut.y1, m.x, m.y, near))
                           || (onLine(cut, x, y, near, true) && onLine(cut, m.x, m.y, near, true)
                               && overlap(cut, x, y, m.x, m.y) > near);
                   });
            // The way in ends at a cut's start; it must not run along that cut.
            const auto leadsTo = [&](const ExpectedCut &cut) {
                return cut.kind != ExpectedCut::Drill && nearPoint(cut.x1, cut.y1, m.x, m.y, near);
            };
            const bool approach = c < 0 && !arc && check.approaches && plunged
                && std::any_of(cuts.cbegin(), cuts.cend(), leadsTo);
            if (back) {
                problems << QStringLiteral("cut back along a cut, from ") + where(x, y, z)
                        + QStringLiteral(" to ") + where(m.x, m.y, m.z);
            } else if (approach) {
                if (std::any_of(cuts.cbegin(), cuts.cend(), [&](const ExpectedCut &cut) {
                        return leadsTo(cut) && onLine(cut, x, y, near);
                    }))
                    problems << QStringLiteral("a way in along the cut it leads to, from ")
                            + where(x, y, z) + QStringLiteral(" to ") + where(m.x, m.y, m.z);
            } else if (c < 0 && !bridging) {
                problems << QStringLiteral("a cut the drawing does not hold, from ")
                        + where(x, y, z) + QStringLiteral(" to ") + where(m.x, m.y, m.z);
            } else if (c >= 0) {
                if (++made[c] > 1)
                    problems << QStringLiteral("cut twice, to ") + where(m.x, m.y, m.z);
                for (qsizetype j = i; j <= last; ++j)
                    depthAt(c, moves.at(j));
                i = last;
            }
            plunged = false;
        } else if (m.z < z - near) {
            plunged = true;
            // A plunge: a drill when the tool next comes up where it went down, else a
            // contour's start. Feeds that go nowhere go nowhere.
            qsizetype next = i + 1;
            while (next < moves.size() && moves.at(next).kind != Rs274Move::Arc
                   && moves.at(next).x == m.x && moves.at(next).y == m.y
                   && moves.at(next).z == m.z)
                ++next;
            const bool drill = next < moves.size() && moves.at(next).z > m.z + near
                && nearPoint(moves.at(next).x, moves.at(next).y, m.x, m.y, near);
            if (drill) {
                const qsizetype c = find([&](const ExpectedCut &cut) {
                    return cut.kind == ExpectedCut::Drill
                        && nearPoint(cut.x1, cut.y1, m.x, m.y, near);
                });
                if (c < 0)
                    problems << QStringLiteral("a plunge that cuts nothing at ")
                            + where(m.x, m.y, m.z);
                else if (++made[c] > 1)
                    problems << QStringLiteral("drilled twice at ") + where(m.x, m.y, m.z);
                else if (std::fabs(m.z - cuts.at(c).depth) >= near)
                    problems << QStringLiteral("drilled at depth %1 instead of %2 at ")
                                    .arg(m.z)
                                    .arg(cuts.at(c).depth)
                            + where(m.x, m.y, m.z);
            }
        }
        const Rs274Move &reached = moves.at(i);
        x = reached.x;
        y = reached.y;
        z = reached.z;
    }
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        if (made.at(i) == 0 && !writtenAsNothing(cuts.at(i), check))
            problems << QStringLiteral("not cut: from ")
                    + where(cuts.at(i).x1, cuts.at(i).y1, cuts.at(i).depth) + QStringLiteral(" to ")
                    + where(cuts.at(i).x2, cuts.at(i).y2, 0);
    }
    return problems;
}

QList<Rs274Move> entriesIntoWork(const QList<Rs274Move> &moves)
{
    QList<Rs274Move> entries;
    double z = 0;
    for (const Rs274Move &m : moves) {
        if (z >= 0 && m.z < 0)
            entries << m;
        z = m.z;
    }
    return entries;
}

QStringList lowRapids(const QList<Rs274Move> &moves, const QList<ExpectedCut> &cuts,
                      const QList<ExpectedCut> &heights, const CutCheck &check)
{
    QStringList problems;
    const double near = nearFor(check);
    // The cut the tool left last; -1 after a rapid, or before the first cut.
    qsizetype last = -1;
    double x = 0, y = 0, z = 0;
    for (qsizetype i = 0; i < moves.size() && cuts.size() == heights.size(); ++i) {
        const Rs274Move &m = moves.at(i);
        const bool inPlane = m.x != x || m.y != y || m.kind == Rs274Move::Arc;
        if (m.kind == Rs274Move::Rapid && inPlane) {
            if (last >= 0 && m.z < heights.at(last).depth - near)
                problems << QStringLiteral("rapid at %1 below the safe height %2 of the layer "
                                           "just cut, to ")
                                .arg(m.z)
                                .arg(heights.at(last).depth)
                        + where(m.x, m.y, m.z);
            last = -1;
        } else if (m.kind != Rs274Move::Rapid && inPlane) {
            // A feed that ends a cut, or the last piece of an arc cut.
            for (qsizetype c = 0; c < cuts.size(); ++c) {
                if (feedCuts(cuts.at(c), x, y, m, near, check.written)
                    || (nearPoint(cuts.at(c).x2, cuts.at(c).y2, m.x, m.y, near)
                        && onArc(cuts.at(c), x, y, m, near, check.written)))
                    last = c;
            }
        } else if (m.z < z - near) {
            for (qsizetype c = 0; c < cuts.size(); ++c) {
                if (cuts.at(c).kind == ExpectedCut::Drill
                    && nearPoint(cuts.at(c).x1, cuts.at(c).y1, m.x, m.y, near))
                    last = c;
            }
        }
        x = m.x;
        y = m.y;
        z = m.z;
    }
    return problems;
}
