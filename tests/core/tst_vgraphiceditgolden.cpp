#include "core/vgraphic.h"
#include "core/vini.h"
#include "editsupport.h"
#include "files/vfonts.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

// Golden edits: each tests/data/edit/<name>.edit holds a small drawing and a script of tag
// and edit commands; <name>.expected beside it holds the whole element list after every
// command. After the script, undoing every step gives the drawing back, and redoing them
// all gives the final drawing again. VANTREL_UPDATE_GOLDEN=1 writes the expected files.

namespace {

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            lines << line;
    }
    return lines;
}

void expectLines(const QStringList &actual, const QStringList &expected, const QString &what)
{
    const QString both = QStringLiteral("\nactual:\n  ") + actual.join(QStringLiteral("\n  "))
        + QStringLiteral("\nexpected:\n  ") + expected.join(QStringLiteral("\n  "));
    EXPECT_EQ(actual, expected) << qPrintable(what) << qPrintable(both);
}

class EditGolden : public ::testing::TestWithParam<const char *>
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
    }
};

TEST_P(EditGolden, ElementListsAfterEachEditAndTheRoundTrip)
{
    const QString name = QString::fromLatin1(GetParam());
    const QStringList input = readLines(testDataPath(QStringLiteral("edit/") + name + ".edit"));
    ASSERT_FALSE(input.isEmpty()) << qPrintable(name);
    const qsizetype split = input.indexOf(QStringLiteral("--"));
    ASSERT_GT(split, 0) << "no drawing before the \"--\" line";

    VGraphic g;
    VQuietChanges quiet(&g);
    g.resize(400, 300);
    g.zoomAuto();
    for (qsizetype i = 0; i < split; ++i)
        ASSERT_TRUE(EditSupport::addFromLine(g, input[i])) << qPrintable(input[i]);
    g.zoomAuto();
    g.renderCanvas();
    const QStringList start = EditSupport::describeShown(g);

    QStringList actual;
    for (qsizetype i = split + 1; i < input.size(); ++i) {
        ASSERT_TRUE(EditSupport::runEdit(g, input[i])) << qPrintable(input[i]);
        actual << QStringLiteral("> ") + input[i] << EditSupport::describeAll(g);
    }
    const QString expectedPath = testDataPath(QStringLiteral("edit/") + name + ".expected");
    if (qEnvironmentVariableIsSet("VANTREL_UPDATE_GOLDEN")) {
        QFile out(expectedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
        out.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    expectLines(actual, readLines(expectedPath), name);

    // Undo to the drawing as it was loaded, then redo to the end of the script.
    const QStringList end = EditSupport::describeShown(g);
    const bool endIsLast = !g.canRedo();
    int steps = 0;
    while (g.canUndo() && steps < 200) {
        g.undo();
        ++steps;
    }
    expectLines(EditSupport::describeShown(g), start, name + " after undoing every step");
    while (g.canRedo() && steps > 0) {
        g.redo();
        --steps;
    }
    if (endIsLast)
        expectLines(EditSupport::describeShown(g), end, name + " after redoing every step");
}

INSTANTIATE_TEST_SUITE_P(Drawings, EditGolden,
                         ::testing::Values("tagging", "transforms", "trimcut", "roundbevel",
                                           "drawingscale"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
