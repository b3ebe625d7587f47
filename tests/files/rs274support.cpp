#include "rs274support.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vmath.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

QList<Rs274Move> canonicalMoves(const QByteArray &output)
{
    static const QRegularExpression call(
        QStringLiteral("(STRAIGHT_TRAVERSE|STRAIGHT_FEED|ARC_FEED)\\(([^)]*)\\)"));
    QList<Rs274Move> moves;
    for (const QByteArray &line : output.split('\n')) {
        const QRegularExpressionMatch m = call.match(QString::fromLatin1(line));
        if (!m.hasMatch())
            continue;
        QList<double> v;
        for (const QString &part : m.captured(2).split(QLatin1Char(',')))
            v.append(part.trimmed().toDouble());
        if (m.captured(1) == QLatin1String("ARC_FEED") && v.size() >= 6)
            moves.append({ Rs274Move::Arc, v[0], v[1], v[5], v[2], v[3], int(v[4]) });
        else if (v.size() >= 3)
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

bool runOnce(const QString &program, QByteArray &output, QByteArray &errors,
             const QString &workingDirectory)
{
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
    // Interpreters started at the same moment by parallel tests now and then disturb each
    // other; a second run tells such a clash from a program the interpreter refuses.
    return runOnce(program, output, errors, workingDirectory)
        || runOnce(program, output, errors, workingDirectory);
}

QList<const VElement *> cutElements(const VGraphic &g)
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
