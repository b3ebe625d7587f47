// The test plots of the hp2xx package read by the plotter reader, and what hp2xx draws of them.

#include "files/vfileplt.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "drawingdescription.h"
#include "hp2xxsupport.h"
#include "pltsupport.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DrawingDescription;
using namespace Hp2xxSupport;

const QString Hp2xxTests = QStringLiteral("/usr/share/doc/hp2xx/hp-tests");

QStringList hp2xxPlots()
{
    QStringList result;
    const QStringList filters { "*.hp", "*.hpg", "*.plt", "*.hp.gz", "*.hpg.gz", "*.plt.gz" };
    for (const QString &name : QDir(Hp2xxTests).entryList(filters, QDir::Files, QDir::Name))
        result << QDir(Hp2xxTests).filePath(name);
    return result;
}

TEST_F(VFilePltTest, ReadsEveryHp2xxTestPlot)
{
    const QStringList plots = hp2xxPlots();
    if (plots.isEmpty())
        VANTREL_SKIP_MISSING(qPrintable(Hp2xxTests + QStringLiteral(" (package hp2xx)")));
    int elements = 0;
    for (const QString &plot : plots) {
        const QString path = plainPlot(plot, QDir(dir.path()));
        ASSERT_FALSE(path.isEmpty()) << qPrintable(plot);
        bool ok = false;
        auto g = load(path, &ok);
        EXPECT_TRUE(ok) << qPrintable(plot);
        EXPECT_TRUE(allFiniteElements(*g)) << qPrintable(plot);
        elements += int(live(*g).size());
    }
    EXPECT_GT(elements, 1000);
}

// Every test plot of hp2xx gives the elements the reader gave before it read encoded
// polylines (the list beside the golden files holds their number and the MD5 of their
// description).
TEST_F(VFilePltTest, Hp2xxTestPlotsReadAsBefore)
{
    if (hp2xxPlots().isEmpty())
        VANTREL_SKIP_MISSING(qPrintable(Hp2xxTests + QStringLiteral(" (package hp2xx)")));
    QStringList expected;
    ASSERT_TRUE(readExpectedLines(testDataPath(QStringLiteral("plt/hp2xxplots.expected")),
                                  &expected));
    QStringList missing;
    for (const QString &line : expected) {
        const QStringList fields = line.split(QLatin1Char(' '));
        ASSERT_EQ(fields.size(), 3) << qPrintable(line);
        QString source = QDir(Hp2xxTests).filePath(fields[0]);
        if (!QFileInfo::exists(source))
            source += QLatin1String(".gz");
        if (!QFileInfo::exists(source)) {
            missing << fields[0];
            continue;
        }
        const QString path = plainPlot(source, QDir(dir.path()));
        ASSERT_FALSE(path.isEmpty()) << qPrintable(fields[0]);
        auto g = load(path);
        const QStringList description = describe(*g);
        EXPECT_EQ(QString::number(description.size() - 1), fields[1]) << qPrintable(fields[0]);
        const QByteArray md5 = QCryptographicHash::hash(
            description.join(QLatin1Char('\n')).toUtf8(), QCryptographicHash::Md5);
        EXPECT_EQ(QString::fromLatin1(md5.toHex()), fields[2]) << qPrintable(fields[0]);
    }
    if (!missing.isEmpty())
        VANTREL_SKIP_MISSING(qPrintable(missing.join(QStringLiteral(", "))));
}

// The polylines of an xfig file as segments (zero-length ones left out).
std::vector<Segment> figSegments(const QByteArray &fig)
{
    std::vector<Segment> result;
    const QList<QByteArray> lines = fig.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> head = lines[i].simplified().split(' ');
        if (head.size() != 16 || head[0] != "2")
            continue;
        const int count = head[15].toInt();
        std::vector<double> values;
        while (int(values.size()) < 2 * count && ++i < lines.size()) {
            for (const QByteArray &v : lines[i].simplified().split(' '))
                values.push_back(v.toDouble());
        }
        for (int p = 1; p < count && 2 * p + 1 < int(values.size()); ++p) {
            const Segment s { values[2 * p - 2], values[2 * p - 1], values[2 * p],
                              values[2 * p + 1] };
            if (s.x1 != s.x2 || s.y1 != s.y2)
                result.push_back(s);
        }
    }
    return result;
}

// For plots made of straight pen moves only, our lines are the lines hp2xx draws, up to the
// scale of each axis (hp2xx honours scaling commands that this reader passes over).
TEST_F(VFilePltTest, LinesMatchWhatHp2xxDraws)
{
    const QString hp2xx = QStandardPaths::findExecutable(QStringLiteral("hp2xx"));
    if (hp2xx.isEmpty() || hp2xxPlots().isEmpty())
        VANTREL_SKIP_MISSING("hp2xx or its test plots (package hp2xx)");
    const QStringList names { "colors.hp", "acad.hp.gz", "inter.hp.gz" };
    for (const QString &name : names) {
        const QString path = plainPlot(QDir(Hp2xxTests).filePath(name), QDir(dir.path()));
        ASSERT_FALSE(path.isEmpty()) << qPrintable(name);
        QProcess process;
        process.start(hp2xx,
                      { QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("fig"),
                        QStringLiteral("-f"), QStringLiteral("-"), path });
        ASSERT_TRUE(process.waitForFinished(60000)) << qPrintable(name);
        std::vector<Segment> theirs = figSegments(process.readAllStandardOutput());
        ASSERT_FALSE(theirs.empty()) << qPrintable(name);

        auto g = load(path);
        std::vector<Segment> ours;
        for (const VElement *e : live(*g)) {
            if (e->type == VElement::LINE)
                ours.push_back({ e->x1, e->y1, e->x2, e->y2 });
        }
        ASSERT_EQ(ours.size(), live(*g).size()) << qPrintable(name) << ": lines only";
        normalise(theirs, true);
        normalise(ours, false);
        // hp2xx writes whole units of 1/1200 inch: a few ten-thousandths of the extent.
        const double tolerance = 0.002;
        // Dots (a pen lowered without moving) are no lines to us; and a stray segment of a
        // few thousand, where hp2xx clips at its window, is no difference of reading.
        dropShort(ours, tolerance);
        dropShort(theirs, tolerance);
        EXPECT_GE(matched(ours, theirs, tolerance), 0.99 * double(ours.size())) << qPrintable(name);
        EXPECT_GE(matched(theirs, ours, tolerance), 0.99 * double(theirs.size()))
            << qPrintable(name);
    }
}

// Small plots of separators, lower case, arcs with the pen up and IN: the lines we read are
// the lines hp2xx draws.
TEST_F(VFilePltTest, FixturesDrawWhatHp2xxDraws)
{
    const QString hp2xx = QStandardPaths::findExecutable(QStringLiteral("hp2xx"));
    if (hp2xx.isEmpty())
        VANTREL_SKIP_MISSING("hp2xx (package hp2xx)");
    for (const char *name : { "separators", "lowercase", "penuparcs", "init", "pcl" }) {
        const QString path = testDataPath(QStringLiteral("plt/%1.plt").arg(QLatin1String(name)));
        auto g = load(path);
        const Agreement a = agreement(ourLines(*g), hp2xxSegments(hp2xx, path));
        EXPECT_EQ(int(live(*g).size()), a.ours) << name << ": lines only";
        EXPECT_GT(a.theirs, 0) << name;
        EXPECT_EQ(a.ours, a.theirs) << name;
        EXPECT_EQ(a.oursMatched, a.ours) << name;
        EXPECT_EQ(a.theirsMatched, a.theirs) << name;
    }
}

// hp2xx's test plots that write their commands without separators. hp2xx is given a copy
// without what this reader passes over on purpose: rotation, the clipping window, line types
// and pen widths (which hp2xx draws as many strokes) and the labels' text.
TEST_F(VFilePltTest, PlotsWithoutSeparatorsDrawWhatHp2xxDraws)
{
    const QString hp2xx = QStandardPaths::findExecutable(QStringLiteral("hp2xx"));
    if (hp2xx.isEmpty())
        VANTREL_SKIP_MISSING("hp2xx (package hp2xx)");
    const QStringList names { "iw.hp",
                              "pw.hpg",
                              "thick.hp",
                              "win_1.hp.gz",
                              "la.hp",
                              "286x192.5_lh.hpg.gz",
                              "286x192.5_lq.hpg.gz",
                              "286x192.5_qh.hpg.gz",
                              "286x192.5_qh2.hpg.gz",
                              "286x192.5_qq.hpg.gz" };
    static const QRegularExpression passedOver(
        QStringLiteral("RO *[0-9]+|(IW|LT|PW)[^A-Z]*|LB[^\\x03]*\\x03"));
    QStringList missing;
    for (const QString &name : names) {
        const QString source = QDir(Hp2xxTests).filePath(name);
        if (!QFileInfo::exists(source)) {
            missing << source;
            continue;
        }
        const QString path = plainPlot(source, QDir(dir.path()));
        ASSERT_FALSE(path.isEmpty()) << qPrintable(name);
        QFile plain(path);
        ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
        const QByteArray text = plain.readAll();
        const QString forHp2xx
            = writeFile(dir.filePath(QStringLiteral("hp2xx-") + QFileInfo(path).fileName()),
                        QString::fromLatin1(text).remove(passedOver).toLatin1());
        auto g = load(path);
        const Agreement a = agreement(ourLines(*g), hp2xxSegments(hp2xx, forHp2xx));
        EXPECT_GE(a.ours, 4) << qPrintable(name);
        EXPECT_GE(a.oursMatched, 0.99 * a.ours) << qPrintable(name);
        EXPECT_GE(a.theirsMatched, 0.99 * a.theirs) << qPrintable(name);
    }
    if (!missing.isEmpty())
        VANTREL_SKIP_MISSING(qPrintable(missing.join(QStringLiteral(", "))));
}

// The commands this reader names as passed over are what makes hp2xx draw more than we do:
// without them hp2xx draws our lines, with them it draws more.
TEST_F(VFilePltTest, PassedOverCommandsAreWhatHp2xxDrawsMore)
{
    const QString hp2xx = QStandardPaths::findExecutable(QStringLiteral("hp2xx"));
    if (hp2xx.isEmpty())
        VANTREL_SKIP_MISSING("hp2xx (package hp2xx)");
    const QString path = testDataPath(QStringLiteral("plt/passedover.plt"));
    QFile plain(path);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    static const QRegularExpression named(
        QStringLiteral("(AT|BR|BZ|CI|EA|ER|EW|RA|RO|RR|RT|SC|WG)[^;]*;|LB[^\\x03]*\\x03"));
    const QString withoutThem
        = writeFile(dir.filePath(QStringLiteral("without.plt")),
                    QString::fromLatin1(plain.readAll()).remove(named).toLatin1());
    auto g = load(path);
    const Agreement a = agreement(ourLines(*g), hp2xxSegments(hp2xx, withoutThem));
    EXPECT_EQ(int(live(*g).size()), a.ours) << "lines only";
    EXPECT_EQ(a.ours, a.theirs);
    EXPECT_EQ(a.oursMatched, a.ours);
    EXPECT_EQ(a.theirsMatched, a.theirs);
    EXPECT_GT(hp2xxSegments(hp2xx, path).size(), hp2xxSegments(hp2xx, withoutThem).size() + 20);
}

} // namespace
