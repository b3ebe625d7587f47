// A generator opened in the editor and saved unchanged writes the very NC programs it wrote
// before, byte for byte: the shipped generator, the generator fixtures of the tests and a new
// generator, on the golden drawings.
#include "testsupport.h"
#include "cam/vconfigmach.h"

#include "cam/vgeneratorfile.h"
#include "camtestsupport.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "files/ncgoldendrawings.h"
#include "files/rs274support.h"
#include "files/vfilenc.h"
#include "files/vfonts.h"
#include "files/vgeneratorformat.h"
#include "modalscript.h"
#include "widgets/vpushbutton.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>

#include <algorithm>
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
// (the writer takes a key wherever a line names it), a template longer than the writer takes,
// no-break spaces and NELs that are no blanks to the writer, values after long runs of
// blanks. Saved unchanged, each writes the same programs, twice over, and the interpreter
// takes them.
TEST_F(ConfigMachRoundTrip, HostileGeneratorsWriteTheSameProgramsAfterAnUnchangedOk)
{
    VANTREL_SKIP_WITHOUT_RS274();
    const QByteArray iso = contents(sourceDataPath(QStringLiteral("machines/iso.vmg")));
    ASSERT_FALSE(iso.isEmpty());
    const auto replaced = [&iso](const QByteArray &from, const QByteArray &to) {
        QByteArray text = iso;
        EXPECT_TRUE(text.contains(from)) << from.toStdString();
        return text.replace(from, to);
    };
    // A program end followed by 3,000 comment lines: the writer takes the first 32,759
    // characters of the template, its lines joined. The comment on the end's line is as long
    // as makes the cut fall between two comment lines.
    constexpr qsizetype Unit = 16; // "  (end)<NewLine>"
    QByteArray ending = "N<Number> M5<NewLine>N<Number> M30 (";
    while ((VGeneratorFormat::MaxOrderText - ending.size() - qsizetype(sizeof(")<NewLine>") - 1))
               % Unit
           != 0)
        ending += 'x';
    ending += ")<NewLine>";
    for (int i = 0; i < 3000; ++i)
        ending += "\n  (end)<NewLine>";
    // A later definition of OrderLine that the writer never takes: it is part of the order
    // before it, or it has another name.
    const QByteArray feed9999 = "\n  {N<Number> G1 X<X2Abs> Y<Y2Abs> F9999<NewLine>}\n";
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
        { "longtemplate",
          replaced("ProgramEnd\n  {N<Number> M5<NewLine>N<Number> M30<NewLine>}",
                   "ProgramEnd\n  {" + ending + "\n  }"),
          true },
        { "nbspcomment", replaced("//EOF", "\xA0// spare\nOrderLine" + feed9999 + "//EOF"), true },
        { "nelcomment", replaced("//EOF", "\x85// spare\nOrderLine" + feed9999 + "//EOF"), true },
        { "nbspname", replaced("//EOF", "OrderLine\xA0" + feed9999 + "//EOF"), true },
        { "nelname", replaced("//EOF", "OrderLine\x85" + feed9999 + "//EOF"), true },
        // Past the switch's 16 characters the writer finds no value: off.
        { "switchblanks",
          replaced("ContourStartInHeader =  1",
                   "ContourStartInHeader =" + QByteArray(16, ' ') + "1"),
          true },
        // Past 1,024 characters the writer finds no factor: 1.
        { "factorblanks",
          replaced("Factor               =  1", "Factor =" + QByteArray(1100, ' ') + "2"), true },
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

// A parameter read without a standard value is saved without one: the writer refused the
// generator's programs before ("F$f" without its value) and still does, where a standard
// value of 0 made it write F0, which no machine can feed at.
TEST_F(ConfigMachRoundTrip, AParameterWithoutAStandardValueIsSavedAsRead)
{
    QByteArray generator = contents(sourceDataPath(QStringLiteral("machines/iso.vmg")));
    const QByteArray feed = "Parameter free $f Feed_mm/min 600 300 600 1200";
    ASSERT_TRUE(generator.contains(feed));
    generator.replace(feed, "Parameter free $f Feed_mm/min");
    const QString original = writeFile(QStringLiteral("original/free.vmg"), generator);
    const QString path = writeFile(QStringLiteral("machines/free.vmg"), generator);
    const QList<Program> before = programs(original);
    for (const Program &p : before)
        ASSERT_FALSE(p.written);
    for (const int round : { 1, 2 }) {
        SCOPED_TRACE(round);
        QStringList messages;
        ASSERT_TRUE(saveUnchanged(QStringLiteral("free"), &messages))
            << qPrintable(messages.join('\n'));
        VGeneratorFile saved;
        ASSERT_TRUE(saved.read(path));
        const auto f = std::find_if(saved.parameters.cbegin(), saved.parameters.cend(),
                                    [](const VGeneratorParameter &p) { return p.code == 'f'; });
        ASSERT_NE(f, saved.parameters.cend());
        EXPECT_TRUE(f->standardValue.isEmpty()) << qPrintable(f->standardValue);
        EXPECT_TRUE(contents(path).contains("Parameter free $f Feed_mm/min\n"));
        const QList<Program> after = programs(path, true);
        ASSERT_EQ(after.size(), before.size());
        for (int i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(ncgolden::drawings[i].name);
            EXPECT_FALSE(after[i].written) << after[i].bytes.left(400).toStdString();
        }
    }
}

} // namespace
