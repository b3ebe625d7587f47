// A generator opened in the editor and saved unchanged writes the very NC programs it wrote
// before, byte for byte: the shipped generator, the generator fixtures of the tests and a new
// generator, on the golden drawings.
#include "cam/vconfigmach.h"

#include "cam/vgeneratorfile.h"
#include "camtestsupport.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/ncgoldendrawings.h"
#include "files/rs274support.h"
#include "files/vfilenc.h"
#include "files/vfonts.h"
#include "modalscript.h"
#include "widgets/vpushbutton.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <memory>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Program
{
    bool written = false;
    QByteArray bytes;
    // How the interpreter took the program: refused, or the cuts that differ from the
    // drawing's; empty when it cut the drawing exactly.
    QStringList problems;
    bool operator==(const Program &other) const
    {
        return written == other.written && bytes == other.bytes;
    }
};

class ConfigMachRoundTrip : public CamFolderTest
{
protected:
    void SetUp() override
    {
        CamFolderTest::SetUp();
        // The text drawing needs the shipped fonts, read once per process from this folder.
        ASSERT_TRUE(QFile::link(sourceDataPath(QStringLiteral("fonts")),
                                dir.filePath(QStringLiteral("fonts"))));
        fonts();
    }

    // The drawing with the generator's standard parameters, as the CAM dialog would set them.
    std::unique_ptr<VDrawing> makeDrawing(const ncgolden::Drawing &d, const QString &generator)
    {
        auto g = std::make_unique<VDrawing>();
        d.build(*g);
        g->machineGenerator = generator;
        VGeneratorFile file;
        EXPECT_TRUE(file.read(generator));
        setStandardParameters(*g, file);
        for (const auto &[name, depth] : d.depths)
            g->setLayerParameter(g->getLayerIndex(g->getLayerNumber(name)), QLatin1Char('d'),
                                 depth);
        return g;
    }

    // The programs of the golden drawings; checked by the interpreter when asked (cuts
    // compared with the drawing only at scale 1).
    QList<Program> programs(const QString &generator, bool interpret = false,
                            bool compareCuts = true)
    {
        QList<Program> list;
        for (const ncgolden::Drawing &d : ncgolden::drawings) {
            auto g = makeDrawing(d, generator);
            const QString path = dir.filePath(QStringLiteral("out.ngc"));
            QFile::remove(path);
            Program p;
            p.written = VFileNc(path, g.get()).save();
            p.bytes = contents(path);
            if (interpret && p.written && !rs274Program().isEmpty()) {
                QByteArray output, errors;
                if (!runRs274(path, output, errors, dir.path()))
                    p.problems << QStringLiteral("refused: ") + QString::fromLatin1(errors);
                else if (compareCuts)
                    p.problems += cutProblems(canonicalMoves(output), expectedCuts(*g));
            }
            list.append(p);
        }
        return list;
    }

    // Opens the generator in the editor and presses OK; whether it was saved.
    static bool saveUnchanged(const QString &name, QStringList *messages)
    {
        VConfigMach editor(name);
        bool accepted = false;
        QObject::connect(&editor, &QDialog::accepted, [&accepted] { accepted = true; });
        runWithModals([&] { editor.okButton()->click(); }, { [messages](QWidget *top) {
                          if (auto *box = qobject_cast<QMessageBox *>(top)) {
                              *messages << box->text();
                              box->accept();
                          }
                      } });
        return accepted;
    }
};

TEST_F(ConfigMachRoundTrip, SavedUnchangedWritesTheSamePrograms)
{
    QMap<QString, QByteArray> generators;
    generators.insert(QStringLiteral("iso"),
                      contents(sourceDataPath(QStringLiteral("machines/iso.vmg"))));
    generators.insert(QStringLiteral("new"),
                      VGeneratorFile::defaultTemplate(QStringLiteral("new")));
    const QDir fixtures(testDataPath(QStringLiteral("generators")));
    for (const QString &file : fixtures.entryList({ QStringLiteral("*.vmg") }, QDir::Files))
        generators.insert(QFileInfo(file).baseName(), contents(fixtures.filePath(file)));
    ASSERT_GE(generators.size(), 5);

    for (auto it = generators.cbegin(); it != generators.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_FALSE(it.value().isEmpty());
        const QString original
            = writeFile(QStringLiteral("original/") + it.key() + ".vmg", it.value());
        const QString path = writeFile(QStringLiteral("machines/") + it.key() + ".vmg", it.value());
        const QList<Program> before = programs(original);
        {
            VConfigMach editor(it.key());
            bool accepted = false;
            QObject::connect(&editor, &QDialog::accepted, [&accepted] { accepted = true; });
            QStringList messages;
            runWithModals([&] { editor.okButton()->click(); }, { [&messages](QWidget *top) {
                              if (auto *box = qobject_cast<QMessageBox *>(top)) {
                                  messages << box->text();
                                  box->accept();
                              }
                          } });
            ASSERT_TRUE(accepted) << messages.join('\n').toStdString();
        }
        const QByteArray saved = contents(path);
        EXPECT_NE(saved, it.value()) << "the editor did not write the file";
        const QList<Program> after = programs(path);
        ASSERT_EQ(after.size(), before.size());
        int written = 0;
        for (int i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(ncgolden::drawings[i].name);
            EXPECT_EQ(after[i].written, before[i].written);
            EXPECT_EQ(after[i].bytes.toStdString(), before[i].bytes.toStdString())
                << "saved generator:\n"
                << saved.toStdString();
            written += before[i].written ? 1 : 0;
        }
        // The shipped generator and the one with every construct write every program.
        if (it.key() == QLatin1String("iso") || it.key() == QLatin1String("features")) {
            EXPECT_EQ(written, before.size());
        }

        // A second round writes them again (an empty value read as "no line" now shows and
        // writes the default the writer took for it).
        {
            VConfigMach editor(it.key());
            runWithModals([&] { editor.okButton()->click(); }, {});
        }
        EXPECT_TRUE(programs(path) == before);
    }
}

// Valid generators that use what the editor read wrongly before: "<>" for a line feed, an
// order defined twice (the NC writer takes the later one), a comment line that names two keys
// (the writer takes a key wherever a line names it). Saved unchanged, each writes the same
// programs, twice over, and the interpreter takes them.
TEST_F(ConfigMachRoundTrip, HostileGeneratorsWriteTheSameProgramsAfterAnUnchangedOk)
{
    if (rs274Program().isEmpty())
        GTEST_SKIP() << "rs274 is missing";
    const QByteArray iso = contents(sourceDataPath(QStringLiteral("machines/iso.vmg")));
    ASSERT_FALSE(iso.isEmpty());
    const auto replaced = [&iso](const QByteArray &from, const QByteArray &to) {
        QByteArray text = iso;
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        return text.replace(from, to);
    };
    const struct
    {
        const char *name;
        QByteArray generator;
        // Coordinates at scale 1: the cuts are compared with the drawing.
        bool atScale;
    } rows[] = {
        { "linefeeds", replaced("<NewLine>", "<>"), true },
        // The first OrderLine feeds at 9999 and never reaches a program.
        { "twice",
          replaced("[Code]\n",
                   "[Code]\nOrderLine\n  {N<Number> G1 X<X2Abs> Y<Y2Abs> F9999<NewLine>}\n\n"),
          true },
        { "commentkeys",
          replaced("Factor               =  1\n",
                   "Factor               =  2\n// Sorting, Factor = 3\n"),
          false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        const QString original = writeFile(QStringLiteral("original/") + name + ".vmg",
                                           row.generator);
        const QString path = writeFile(QStringLiteral("machines/") + name + ".vmg", row.generator);
        const QList<Program> before = programs(original, true, row.atScale);
        for (const Program &p : before) {
            ASSERT_TRUE(p.written);
            EXPECT_TRUE(p.problems.isEmpty()) << qPrintable(p.problems.join('\n'));
        }
        for (const int round : { 1, 2 }) {
            SCOPED_TRACE(round);
            QStringList messages;
            ASSERT_TRUE(saveUnchanged(name, &messages)) << qPrintable(messages.join('\n'));
            EXPECT_TRUE(messages.isEmpty());
            const QList<Program> after = programs(path, true, row.atScale);
            ASSERT_EQ(after.size(), before.size());
            for (int i = 0; i < before.size(); ++i) {
                SCOPED_TRACE(ncgolden::drawings[i].name);
                EXPECT_TRUE(after[i].written);
                EXPECT_EQ(after[i].bytes.toStdString(), before[i].bytes.toStdString())
                    << "saved generator:\n"
                    << contents(path).toStdString();
                EXPECT_TRUE(after[i].problems.isEmpty())
                    << qPrintable(after[i].problems.join('\n'));
            }
        }
    }
}

} // namespace
