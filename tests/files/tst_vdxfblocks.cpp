// Block references of DXF drawings: what a reference places, checked against ezdxf's
// explosion of the same files; block definitions that draw nothing by themselves; hostile
// references that end; and what a file holds that the reader passes over.
#include "files/vdxfblocks.h"
#include "files/vfiledxf.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vmath.h"
#include "drawingdescription.h"
#include "files/vfonts.h"
#include "files/vreadnote.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <vector>

namespace {

using namespace DrawingDescription;

const QString Python = QStringLiteral("/usr/bin/python3");
const QString TransformInsert
    = QStringLiteral("/usr/share/openscad/testdata/dxf/transform-insert.dxf");
// Places compared with ezdxf's, printed with six decimals: within a float step 25 m out.
constexpr double Near = 0.004;

class VDxfBlocksTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
        fonts();
        // The names of refused references and meshes are language texts.
        ASSERT_TRUE(VIni::instance()->loadLanguage());
    }

    std::unique_ptr<VGraphic> read(const QString &path, int *note = nullptr,
                                   QString *passedOver = nullptr)
    {
        auto g = std::make_unique<VGraphic>();
        VFileDxf file(path, g.get());
        EXPECT_TRUE(file.load()) << qPrintable(path);
        if (note)
            *note = file.note();
        if (passedOver)
            *passedOver = file.passedOver();
        return g;
    }
    std::unique_ptr<VGraphic> readBytes(const QByteArray &bytes, int *note = nullptr,
                                        QString *passedOver = nullptr)
    {
        return read(writeFile(dir.filePath(QStringLiteral("in.dxf")), bytes), note, passedOver);
    }

    // A DXF text of block definitions and entities, each given as its pairs.
    static QByteArray dxf(const QByteArray &blocks, const QByteArray &entities)
    {
        return "  0\nSECTION\n  2\nBLOCKS\n" + blocks + "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
            + entities + "  0\nENDSEC\n  0\nEOF\n";
    }
    static QByteArray block(const char *name, const QByteArray &entities)
    {
        return QByteArray("  0\nBLOCK\n  8\n0\n  2\n") + name + "\n 10\n0\n 20\n0\n" + entities
            + "  0\nENDBLK\n";
    }
    static QByteArray insert(const char *name, const QByteArray &more = QByteArray())
    {
        return QByteArray("  0\nINSERT\n  8\n0\n  2\n") + name + "\n 10\n0\n 20\n0\n" + more;
    }
    static QByteArray line(double length)
    {
        return "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n" + QByteArray::number(length)
            + "\n 21\n0\n";
    }

    QTemporaryDir dir;
};

// A kind the reader names with a language text, and its count, as the list says it.
QString named(int text, int count)
{
    return VIni::instance()->getText(text) + QLatin1Char(' ') + QString::number(count);
}
// How the list names references that place more than a drawing takes.
QString cutShort()
{
    return VIni::instance()->getText(918);
}
// The language texts of refused references and of meshes.
constexpr int UnknownBlock = 507;
constexpr int InItself = 508;
constexpr int TooDeep = 509;
constexpr int Polyface = 505;
constexpr int Polygon = 506;
QString outOfRange()
{
    return VIni::instance()->getText(580);
}

// ---------------------------------------------------------------------------------------
// As ezdxf explodes them.

struct Reference
{
    QStringList lines, arcs, circles;
    int ellipses = 0;
    double extent[4] = { 0, 0, 0, 0 };
};

// What tests/files/dxfexplode.py prints for each file.
QMap<QString, Reference> explode(const QStringList &paths)
{
    const QString script = QDir::cleanPath(testDataPath(QStringLiteral("../files/dxfexplode.py")));
    QProcess process;
    process.start(Python, QStringList { script } + paths);
    EXPECT_TRUE(process.waitForFinished(120000)) << "ezdxf did not finish";
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0)
        << qPrintable(output) << qPrintable(QString::fromUtf8(process.readAllStandardError()));
    QMap<QString, Reference> result;
    Reference *current = nullptr;
    for (const QString &row : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = row.split(QLatin1Char(' '));
        const QString &kind = parts.first();
        if (kind == QLatin1String("FILE")) {
            current = &result[parts.mid(1).join(QLatin1Char(' '))];
        } else if (!current) {
            continue;
        } else if (kind == QLatin1String("LINE")) {
            current->lines << row;
        } else if (kind == QLatin1String("ARC")) {
            current->arcs << row;
        } else if (kind == QLatin1String("CIRCLE")) {
            current->circles << row;
        } else if (kind == QLatin1String("ELLIPSE")) {
            ++current->ellipses;
        } else if (kind == QLatin1String("EXTENT")) {
            for (int i = 0; i < 4; ++i)
                current->extent[i] = parts.value(i + 1).toDouble();
        }
    }
    return result;
}

std::vector<double> numbers(const QString &row)
{
    std::vector<double> values;
    for (const QString &part : row.split(QLatin1Char(' ')).mid(1))
        values.push_back(part.toDouble());
    return values;
}

bool near(double a, double b)
{
    return std::fabs(a - b) <= Near;
}

// The element that the reference row names: a line either way round, an arc by its centre,
// radius and end points (a mirrored arc runs the other way), a circle by centre and radius.
bool matches(const VElement *e, const QString &row)
{
    const std::vector<double> v = numbers(row);
    switch (e->type) {
    case VElement::LINE:
        return v.size() == 4
            && ((near(e->x1, v[0]) && near(e->y1, v[1]) && near(e->x2, v[2]) && near(e->y2, v[3]))
                || (near(e->x1, v[2]) && near(e->y1, v[3]) && near(e->x2, v[0])
                    && near(e->y2, v[1])));
    case VElement::ARC: {
        if (v.size() != 7 || !near(e->cx, v[0]) || !near(e->cy, v[1]) || !near(e->cr, v[2]))
            return false;
        // The arc's counter-clockwise start and end.
        const bool reversed = e->hasFlags(VElement::REVERSED);
        const double sx = reversed ? e->x2 : e->x1, sy = reversed ? e->y2 : e->y1;
        const double ex = reversed ? e->x1 : e->x2, ey = reversed ? e->y1 : e->y2;
        return (near(sx, v[3]) && near(sy, v[4]) && near(ex, v[5]) && near(ey, v[6]))
            || (near(sx, v[5]) && near(sy, v[6]) && near(ex, v[3]) && near(ey, v[4]));
    }
    case VElement::CIRCLE:
        return v.size() == 3 && near(e->cx, v[0]) && near(e->cy, v[1]) && near(e->cr, v[2]);
    default:
        return false;
    }
}

// Every reference row finds an element of its kind of its own, and no element is left.
void expectSameElements(const VGraphic &g, int type, const QStringList &rows, const QString &name)
{
    QList<const VElement *> left = live(g, type);
    EXPECT_EQ(left.size(), rows.size()) << qPrintable(name) << " type " << type;
    for (const QString &row : rows) {
        const auto found = std::find_if(left.begin(), left.end(),
                                        [&](const VElement *e) { return matches(e, row); });
        if (found == left.end()) {
            ADD_FAILURE() << qPrintable(name) << ": nothing drawn for " << qPrintable(row);
            continue;
        }
        left.erase(found);
    }
}

TEST_F(VDxfBlocksTest, ReferencesPlaceWhatEzdxfExplodes)
{
    ASSERT_TRUE(QFileInfo(Python).isExecutable()) << "no " << qPrintable(Python);
    const struct
    {
        const char *name;
        QString path;
        // Arcs that a scale in x and y made ellipses are drawn as chains of lines: only the
        // extent is compared then.
        bool ellipses;
    } cases[] = {
        { "array", testDataPath(QStringLiteral("dxf/block-array.dxf")), false },
        { "mirrored", testDataPath(QStringLiteral("dxf/block-mirror.dxf")), true },
        { "nested", testDataPath(QStringLiteral("dxf/block-nested.dxf")), false },
        { "base point", testDataPath(QStringLiteral("dxf/block-base.dxf")), false },
        { "tabs in squares", TransformInsert, false },
    };
    QStringList paths;
    for (const auto &c : cases) {
        if (QFileInfo::exists(c.path))
            paths << c.path;
    }
    const QMap<QString, Reference> references = explode(paths);
    QStringList missing;
    for (const auto &c : cases) {
        if (!QFileInfo::exists(c.path)) {
            // The other program's files are its packages', not ours.
            EXPECT_TRUE(c.path.startsWith(QLatin1String("/usr/share"))) << c.name;
            missing << c.path;
            continue;
        }
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(references.contains(c.path));
        const Reference &reference = references[c.path];
        auto g = read(c.path);
        EXPECT_EQ(reference.ellipses > 0, c.ellipses);
        if (!c.ellipses)
            expectSameElements(*g, VElement::LINE, reference.lines, QLatin1String(c.name));
        expectSameElements(*g, VElement::ARC, reference.arcs, QLatin1String(c.name));
        expectSameElements(*g, VElement::CIRCLE, reference.circles, QLatin1String(c.name));
        float left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(g->extentOf(VElement::ACTIVE, false, &left, &top, &right, &bottom));
        // A chain's corners lie on the ellipse; its extent falls short by a chord's sagitta.
        const double slack = c.ellipses ? 0.01 : Near;
        EXPECT_NEAR(left, reference.extent[0], slack);
        EXPECT_NEAR(bottom, reference.extent[1], slack);
        EXPECT_NEAR(right, reference.extent[2], slack);
        EXPECT_NEAR(top, reference.extent[3], slack);
    }
    if (!missing.isEmpty())
        VANTREL_SKIP_MISSING(qPrintable(missing.join(QStringLiteral(", "))));
}

// The real file in figures, where ezdxf is not at hand to say them.
TEST_F(VDxfBlocksTest, RealFilesHoldWhatTheirReferencesPlace)
{
    const struct
    {
        const char *name;
        QString path;
        int lines;
        float extent[4]; // left, bottom, right, top
    } cases[] = {
        { "tabs in squares", TransformInsert, 60, { -10, -14, 67.071068f, 14 } },
    };
    QStringList missing;
    for (const auto &c : cases) {
        if (!QFileInfo::exists(c.path)) {
            missing << c.path;
            continue;
        }
        SCOPED_TRACE(c.name);
        QString passed;
        auto g = read(c.path, nullptr, &passed);
        EXPECT_EQ(live(*g).size(), c.lines);
        EXPECT_EQ(live(*g, VElement::LINE).size(), c.lines);
        EXPECT_TRUE(passed.isEmpty()) << qPrintable(passed);
        float left = 0, top = 0, right = 0, bottom = 0;
        ASSERT_TRUE(g->extentOf(VElement::ACTIVE, false, &left, &top, &right, &bottom));
        EXPECT_NEAR(left, c.extent[0], Near);
        EXPECT_NEAR(bottom, c.extent[1], Near);
        EXPECT_NEAR(right, c.extent[2], Near);
        EXPECT_NEAR(top, c.extent[3], Near);
    }
    // The files come with openscad-testing-data; without them nothing above was checked.
    if (!missing.isEmpty())
        VANTREL_SKIP_MISSING(qPrintable(missing.join(QStringLiteral(", "))));
}

// ---------------------------------------------------------------------------------------
// Block definitions and hostile references.

TEST_F(VDxfBlocksTest, ADefinitionDrawsOnlyWhereItIsPlaced)
{
    const QByteArray unit = block("UNIT", line(1));
    const struct
    {
        const char *name;
        QByteArray text;
        int lines;
    } cases[] = {
        { "never placed", dxf(unit, QByteArray()), 0 },
        { "placed once", dxf(unit, insert("UNIT")), 1 },
        { "placed twice", dxf(unit, insert("UNIT") + insert("unit", " 10\n5\n")), 2 },
        // Written after the entities that place it.
        { "defined last",
          "  0\nSECTION\n  2\nENTITIES\n" + insert("UNIT")
              + "  0\nENDSEC\n  0\nSECTION\n"
                "  2\nBLOCKS\n"
              + unit + "  0\nENDSEC\n  0\nEOF\n",
          1 },
        { "3 x 2 array", dxf(unit, insert("UNIT", " 70\n3\n 71\n2\n 44\n2\n 45\n2\n")), 6 },
        { "scaled to nothing", dxf(unit, insert("UNIT", " 41\n0\n")), 0 },
        { "array of tiny copies", dxf(unit, insert("UNIT", " 41\n1e-7\n 70\n3\n 71\n2\n")), 0 },
    };
    for (const auto &c : cases) {
        auto g = readBytes(c.text);
        EXPECT_EQ(live(*g, VElement::LINE).size(), c.lines) << c.name;
    }
}

TEST_F(VDxfBlocksTest, HostileReferencesEnd)
{
    // A chain of blocks each placing the next, deeper than references nest.
    QByteArray chain;
    const int links = VDxfBlocks::MaxDepth + 8;
    for (int i = 0; i < links; ++i) {
        const QByteArray next = "B" + QByteArray::number(i + 1);
        chain += block(("B" + QByteArray::number(i)).constData(),
                       line(1) + (i + 1 < links ? insert(next.constData()) : QByteArray()));
    }
    // Ten levels of ten references each: ten thousand million lines.
    QByteArray fan;
    for (int i = 0; i < 10; ++i) {
        QByteArray places;
        for (int k = 0; k < 10; ++k)
            places += insert(("F" + QByteArray::number(i + 1)).constData());
        fan += block(("F" + QByteArray::number(i)).constData(), places);
    }
    fan += block("F10", line(1));
    const struct
    {
        const char *name;
        QByteArray text;
        int note;
        QString passedOver; // as VFileDxf says it
        qsizetype fewest, most; // lines drawn
    } cases[] = {
        { "block placing itself", dxf(block("SELF", line(1) + insert("SELF")), insert("SELF")),
          VReadNote::None, named(InItself, 1), 1, 1 },
        { "blocks placing each other",
          dxf(block("PING", line(1) + insert("PONG")) + block("PONG", line(2) + insert("PING")),
              insert("PING")),
          VReadNote::None, named(InItself, 1), 2, 2 },
        { "nested too deep", dxf(chain, insert("B0")), VReadNote::None, named(TooDeep, 1),
          VDxfBlocks::MaxDepth, VDxfBlocks::MaxDepth },
        { "unknown block", dxf(QByteArray(), insert("NONE")), VReadNote::None,
          named(UnknownBlock, 1), 0, 0 },
        { "huge array",
          dxf(block("UNIT", line(1)), insert("UNIT", " 70\n30000\n 71\n30000\n 44\n2\n 45\n2\n")),
          VReadNote::BlocksCutShort, cutShort(), VDxfBlocks::MaxElements / 2,
          VDxfBlocks::MaxElements + 1 },
        { "huge array of nothing",
          dxf(block("EMPTY", QByteArray()), insert("EMPTY", " 70\n30000\n 71\n30000\n")),
          VReadNote::None, QString(), 0, 0 },
        // The blocks themselves spend what references may make before the drawing places any.
        // Said with what was passed over too: this one draws nothing, and the open says why.
        { "references fanning out", dxf(fan, insert("F0")), VReadNote::BlocksCutShort, cutShort(), 0,
          VDxfBlocks::MaxElements + 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int note = -1;
        QString passed;
        auto g = readBytes(c.text, &note, &passed);
        EXPECT_EQ(note, c.note);
        EXPECT_EQ(passed, c.passedOver);
        const qsizetype lines = live(*g, VElement::LINE).size();
        EXPECT_GE(lines, c.fewest);
        EXPECT_LE(lines, c.most);
        EXPECT_TRUE(allFiniteElements(*g));
    }
}

// The fixture of references that cannot be placed draws what can be, and says the rest.
TEST_F(VDxfBlocksTest, ReferencesThatCannotBePlacedAreNamed)
{
    int note = -1;
    QString passed;
    auto g = read(testDataPath(QStringLiteral("dxf/block-self.dxf")), &note, &passed);
    EXPECT_EQ(note, VReadNote::None);
    // In the order of the names.
    QStringList expected { named(InItself, 2), named(UnknownBlock, 1) };
    expected.sort();
    EXPECT_EQ(passed, expected.join(QStringLiteral(", ")));
    // SELF's line; PING's and PONG's; the line of the drawing itself.
    EXPECT_EQ(live(*g, VElement::LINE).size(), 4);
}

// A reference draws the same whatever the file placed before it: every reference within the
// nesting limit whole, a deeper one cut short at the limit and named.
TEST_F(VDxfBlocksTest, WhatAReferenceDrawsDoesNotHangOnWhatCameBefore)
{
    // B0 places B1 ... places B19, each with a line of its own: B<i> holds 20 - i levels.
    constexpr int Links = 20;
    QByteArray chain;
    for (int i = 0; i < Links; ++i) {
        const QByteArray next = "B" + QByteArray::number(i + 1);
        chain += block(("B" + QByteArray::number(i)).constData(),
                       line(i + 1) + (i + 1 < Links ? insert(next.constData()) : QByteArray()));
    }
    const auto levels = [](int i) { return qMin(Links - i, VDxfBlocks::MaxDepth); };
    const auto references = [](std::initializer_list<int> blocks) {
        QByteArray places;
        for (int i : blocks)
            places += insert(("B" + QByteArray::number(i)).constData());
        return places;
    };
    // The references of each case, and the lines they draw together.
    const auto deepestFirst = [&] {
        QByteArray places;
        int lines = 0;
        for (int i = Links - 1; i >= 0; --i) {
            places += references({ i });
            lines += levels(i);
        }
        return std::pair { places, lines };
    }();
    const auto shallowestFirst = [&] {
        QByteArray places;
        int lines = 0;
        for (int i = 0; i < Links; ++i) {
            places += references({ i });
            lines += levels(i);
        }
        return std::pair { places, lines };
    }();
    const struct
    {
        const char *name;
        QByteArray text;
        qsizetype lines;
        bool cut; // a reference met the nesting limit
    } cases[] = {
        { "15 levels alone", dxf(chain, references({ 5 })), 15, false },
        { "15 levels after 20", dxf(chain, references({ 0, 5 })), levels(0) + 15, true },
        { "15 levels before 20", dxf(chain, references({ 5, 0 })), levels(0) + 15, true },
        { "16 levels after 20", dxf(chain, references({ 0, 4 })), 2 * VDxfBlocks::MaxDepth, true },
        { "17 levels after 14", dxf(chain, references({ 6, 3 })), 14 + VDxfBlocks::MaxDepth,
          true },
        { "every block deepest first", dxf(chain, deepestFirst.first), deepestFirst.second, true },
        { "every block shallowest first", dxf(chain, shallowestFirst.first),
          shallowestFirst.second, true },
        // A block met inside itself is refused where it is met, not for later references.
        { "two blocks placing each other, both placed",
          dxf(block("PING", line(1) + insert("PONG")) + block("PONG", line(2) + insert("PING")),
              insert("PING") + insert("PONG")),
          4, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString passed;
        auto g = readBytes(c.text, nullptr, &passed);
        EXPECT_EQ(live(*g, VElement::LINE).size(), c.lines);
        EXPECT_EQ(passed.contains(VIni::instance()->getText(TooDeep)), c.cut) << qPrintable(passed);
    }
    // The lines of a 15-level reference are its own blocks' lines, 6 to 20 long.
    auto g = readBytes(dxf(chain, references({ 0, 5 })));
    QList<double> lengths;
    for (const VElement *e : live(*g, VElement::LINE))
        lengths << double(e->x2 - e->x1);
    for (int length = 6; length <= Links; ++length)
        EXPECT_GE(lengths.count(double(length)), 1) << length;
}

// An array whose copies make nothing costs the elements each copy walks: a million copies
// of a block of a thousand lines scaled to nothing end after a million elements walked, cut
// short and said so, instead of walking a thousand million.
TEST_F(VDxfBlocksTest, AnArrayOfCopiesThatMakeNothingEndsSoon)
{
    QByteArray lines;
    for (int i = 0; i < 1000; ++i)
        lines += line(1);
    int note = -1;
    auto g = readBytes(dxf(block("UNITS", lines),
                           insert("UNITS", " 41\n1e-7\n 42\n1e-7\n 70\n1000\n 71\n1000\n")
                               + line(25000)),
                       &note);
    EXPECT_EQ(note, VReadNote::BlocksCutShort);
    // The line after the array is read all the same.
    EXPECT_EQ(live(*g, VElement::LINE).size(), 1);
}

// ---------------------------------------------------------------------------------------
// What is passed over.

TEST_F(VDxfBlocksTest, WhatIsPassedOverIsNamedWithItsCount)
{
    const QByteArray face = "  0\n3DFACE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n";
    const QByteArray dimension = "  0\nDIMENSION\n  8\n0\n  2\n*D1\n";
    const QByteArray leader = "  0\nLEADER\n  8\n0\n";
    // A polyline (flags: 64 polyface, 16 polygon mesh) of two vertices 25 m out.
    const auto mesh = [](int flags) {
        return "  0\nPOLYLINE\n  8\nmesh\n 66\n1\n 70\n" + QByteArray::number(flags)
            + "\n  0\nVERTEX\n  8\nmesh\n 10\n25000\n 20\n25000\n 70\n192\n"
              "  0\nVERTEX\n  8\nmesh\n 10\n25010\n 20\n25000\n 70\n192\n"
              "  0\nSEQEND\n  8\nmesh\n";
    };
    const QByteArray header = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n"
                              "  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLTYPE\n"
                              "  0\nLTYPE\n  2\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n";
    const struct
    {
        const char *name;
        QByteArray text;
        QString passedOver;
        qsizetype lines;
    } cases[] = {
        { "faces only", dxf(QByteArray(), face + face + face), QStringLiteral("3DFACE 3"), 0 },
        { "dimensions and a leader among lines",
          dxf(QByteArray(), dimension + line(1) + dimension + leader),
          QStringLiteral("DIMENSION 2, LEADER 1"), 1 },
        { "polyface mesh", dxf(QByteArray(), mesh(64) + line(1)), named(Polyface, 1), 1 },
        { "polygon mesh", dxf(QByteArray(), mesh(16)), named(Polygon, 1), 0 },
        { "open polyline", dxf(QByteArray(), mesh(0)), QString(), 1 },
        // Tables, header variables and block definitions are no entities of the drawing.
        { "header and tables", header + dxf(block("UNUSED", face), line(1)), QString(), 1 },
        { "inside a placed block", dxf(block("B", face + line(1)), insert("B") + insert("B")),
          QStringLiteral("3DFACE 1"), 2 },
        // Dropped for a value beyond range, rather than drawn elsewhere: named with why.
        { "line to 1e12",
          dxf(QByteArray(),
              line(1) + "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1e12\n 21\n0\n"),
          QStringLiteral("LINE 1 (%1)").arg(outOfRange()), 1 },
        { "circle of radius 2e9",
          dxf(QByteArray(), "  0\nCIRCLE\n  8\n0\n 10\n0\n 20\n0\n 40\n2e9\n"),
          QStringLiteral("CIRCLE 1 (%1)").arg(outOfRange()), 0 },
        { "references scaled to nothing and turned by 1e300",
          dxf(block("B", line(1)),
              insert("B", " 41\n0\n") + insert("B", " 50\n1e300\n") + insert("B")),
          QStringLiteral("INSERT 2 (%1)").arg(outOfRange()), 1 },
        { "inside a block",
          dxf(block("B", line(1) + "  0\nLINE\n  8\n0\n 10\n-1e10\n 20\n0\n 11\n0\n 21\n0\n"),
              insert("B")),
          QStringLiteral("LINE 1 (%1)").arg(outOfRange()), 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString passed;
        auto g = readBytes(c.text, nullptr, &passed);
        EXPECT_EQ(passed, c.passedOver);
        EXPECT_EQ(live(*g, VElement::LINE).size(), c.lines);
    }
}

// The drawing remembers what its file held beyond what was read, until it is saved.
TEST_F(VDxfBlocksTest, TheDrawingKnowsWhatItsFileHeldUntilSaved)
{
    const QString path = writeFile(dir.filePath(QStringLiteral("dims.dxf")),
                                   dxf(QByteArray(), "  0\nDIMENSION\n  8\n0\n" + line(25000)));
    VGraphic g;
    int note = -1;
    ASSERT_TRUE(g.loadFile(path, &note));
    EXPECT_EQ(note, VReadNote::None);
    EXPECT_EQ(g.passedOver, QStringLiteral("DIMENSION 1"));
    ASSERT_TRUE(g.saveFile(path));
    EXPECT_TRUE(g.passedOver.isEmpty());
    VGraphic back;
    ASSERT_TRUE(back.loadFile(path));
    EXPECT_TRUE(back.passedOver.isEmpty());
    EXPECT_EQ(live(back, VElement::LINE).size(), 1);
}

} // namespace
