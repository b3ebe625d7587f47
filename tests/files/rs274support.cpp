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

bool near(double a, double b)
{
    return std::fabs(a - b) < Near;
}

bool nearPoint(double x1, double y1, double x2, double y2)
{
    return near(x1, x2) && near(y1, y2);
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
                          e->hasFlags(VElement::REVERSED) ? -1 : 1, depth });
    }
}

// The feed from (x, y) that ends in m cuts the cut as drawn.
bool feedCuts(const ExpectedCut &cut, double x, double y, const Rs274Move &m)
{
    const bool arc = m.kind == Rs274Move::Arc;
    return cut.kind == (arc ? ExpectedCut::Arc : ExpectedCut::Line)
        && nearPoint(cut.x1, cut.y1, x, y) && nearPoint(cut.x2, cut.y2, m.x, m.y)
        && (!arc || (nearPoint(cut.cx, cut.cy, m.cx, m.cy) && (cut.turn > 0) == (m.turn > 0)));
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
                        double bridge)
{
    QStringList problems;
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
    double x = 0, y = 0, z = 0;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        const Rs274Move &m = moves.at(i);
        // The interpreter keeps the position of a plunge exactly; any other change moves.
        const bool inPlane = m.x != x || m.y != y || m.kind == Rs274Move::Arc;
        if (m.kind == Rs274Move::Rapid) {
            if (inPlane && (z <= 0 || m.z <= 0))
                problems << QStringLiteral("rapid inside the work to ") + where(m.x, m.y, m.z);
        } else if (inPlane) {
            if (z >= 0 || m.z >= 0)
                problems << QStringLiteral("feed above the work to ") + where(m.x, m.y, m.z);
            const bool arc = m.kind == Rs274Move::Arc;
            const qsizetype c
                = find([&](const ExpectedCut &cut) { return feedCuts(cut, x, y, m); });
            const bool bridging = !arc && bridge > 0 && std::fabs(m.x - x) < bridge + Near
                && std::fabs(m.y - y) < bridge + Near;
            // A bridge closes a gap between two elements; one from an element's end straight
            // back to its start cuts that element again.
            const bool back = c < 0 && bridging
                && std::any_of(cuts.cbegin(), cuts.cend(), [&](const ExpectedCut &cut) {
                       return cut.kind != ExpectedCut::Drill && nearPoint(cut.x2, cut.y2, x, y)
                           && nearPoint(cut.x1, cut.y1, m.x, m.y);
                   });
            if (back) {
                problems << QStringLiteral("cut back to its start, from ") + where(x, y, z)
                        + QStringLiteral(" to ") + where(m.x, m.y, m.z);
            } else if (c < 0 && !bridging) {
                problems << QStringLiteral("a cut the drawing does not hold, from ")
                        + where(x, y, z) + QStringLiteral(" to ") + where(m.x, m.y, m.z);
            } else if (c >= 0) {
                if (++made[c] > 1)
                    problems << QStringLiteral("cut twice, to ") + where(m.x, m.y, m.z);
                if (!near(m.z, cuts.at(c).depth))
                    problems << QStringLiteral("cut at depth %1 instead of %2, to ")
                                    .arg(m.z)
                                    .arg(cuts.at(c).depth)
                            + where(m.x, m.y, m.z);
            }
        } else if (m.z < z - Near) {
            // A plunge: a drill when the tool comes up again at once, else a contour's start.
            const bool drill = i + 1 < moves.size() && moves.at(i + 1).z > m.z + Near
                && nearPoint(moves.at(i + 1).x, moves.at(i + 1).y, m.x, m.y);
            if (drill) {
                const qsizetype c = find([&](const ExpectedCut &cut) {
                    return cut.kind == ExpectedCut::Drill && nearPoint(cut.x1, cut.y1, m.x, m.y);
                });
                if (c < 0)
                    problems << QStringLiteral("a plunge that cuts nothing at ")
                            + where(m.x, m.y, m.z);
                else if (++made[c] > 1)
                    problems << QStringLiteral("drilled twice at ") + where(m.x, m.y, m.z);
                else if (!near(m.z, cuts.at(c).depth))
                    problems << QStringLiteral("drilled at depth %1 instead of %2 at ")
                                    .arg(m.z)
                                    .arg(cuts.at(c).depth)
                            + where(m.x, m.y, m.z);
            }
        }
        x = m.x;
        y = m.y;
        z = m.z;
    }
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        if (made.at(i) == 0)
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
                      const QList<ExpectedCut> &heights)
{
    QStringList problems;
    // The cut the tool left last; -1 after a rapid, or before the first cut.
    qsizetype last = -1;
    double x = 0, y = 0, z = 0;
    for (qsizetype i = 0; i < moves.size() && cuts.size() == heights.size(); ++i) {
        const Rs274Move &m = moves.at(i);
        const bool inPlane = m.x != x || m.y != y || m.kind == Rs274Move::Arc;
        if (m.kind == Rs274Move::Rapid && inPlane) {
            if (last >= 0 && m.z < heights.at(last).depth - Near)
                problems << QStringLiteral("rapid at %1 below the safe height %2 of the layer "
                                           "just cut, to ")
                                .arg(m.z)
                                .arg(heights.at(last).depth)
                        + where(m.x, m.y, m.z);
            last = -1;
        } else if (m.kind != Rs274Move::Rapid && inPlane) {
            for (qsizetype c = 0; c < cuts.size(); ++c) {
                if (feedCuts(cuts.at(c), x, y, m))
                    last = c;
            }
        } else if (m.z < z - Near) {
            for (qsizetype c = 0; c < cuts.size(); ++c) {
                if (cuts.at(c).kind == ExpectedCut::Drill
                    && nearPoint(cuts.at(c).x1, cuts.at(c).y1, m.x, m.y))
                    last = c;
            }
        }
        x = m.x;
        y = m.y;
        z = m.z;
    }
    return problems;
}
