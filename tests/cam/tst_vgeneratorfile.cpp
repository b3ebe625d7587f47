/*
 * Checks the generator file model against its own defaults and against the NC writer's reading of
 * the same text. Each test either parses bytes or reads a file into a VGeneratorFile, then
 * compares its values, parameters and orders with expected text. Several tests also feed the same
 * text to VFileNc::readFormat and require both readers to agree. The helpers writerOrders,
 * drawingOptions and editorOptions reduce each reader's result to a string list or map so the two
 * can be compared directly. Size limits (MaxFileSize, MaxParameters, MaxOrderText) are checked
 * with oversized and endless input.
 */
#include "cam/vgeneratorfile.h"
#include "core/vdrawing.h"
#include "core/vstring.h"
#include "files/vfilenc.h"
#include "files/vgeneratorformat.h"

#include "testsupport.h"

#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing shipped generator shows up as
// an empty array that the callers assert against.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(VGeneratorFile, DefaultTemplateIsExactlyTheNewGenerator)
{
    const QByteArray text = VGeneratorFile::defaultTemplate(QStringLiteral("mill"));
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_GE(lines.size(), 32);
    EXPECT_EQ(lines.at(0), "[Description]");
    EXPECT_EQ(lines.at(1), "{mill}");
    EXPECT_EQ(lines.at(4), "Extension            = NC");
    EXPECT_EQ(lines.at(13), "MaxArcAngle          = 0.0");
    EXPECT_EQ(lines.at(16), "Factor               =  1");
    EXPECT_EQ(lines.at(23), "PointingMaxLength    = 100.0");
    EXPECT_EQ(lines.at(29), "[Code]");
    EXPECT_EQ(lines.at(30), "OrderRapidMove");
    EXPECT_EQ(lines.at(31), "  {}");
    EXPECT_TRUE(text.endsWith("ProgramEnd\n  {}\n\n//EOF\n"));
    // Every order of a new generator is written with an empty body, 16 in all, the last being
    // ProgramEnd.
    EXPECT_EQ(text.count("  {}\n"), 16);

    // The template holds no parameter lines and no code, so the parse must give empty templates
    // and no parameters; the key values checked below come from the text or the reader's defaults.
    VGeneratorFile file;
    file.parse(text);
    EXPECT_EQ(file.orderNames(), VGeneratorFile::defaultOrderNames());
    for (const VGeneratorOrder &order : file.orders)
        EXPECT_TRUE(order.code.isEmpty()) << qPrintable(order.name);
    EXPECT_EQ(file.value(QStringLiteral("Extension")), QStringLiteral("NC"));
    EXPECT_EQ(file.value(QStringLiteral("Tolerance")), QStringLiteral("0.001"));
    EXPECT_EQ(file.value(QStringLiteral("Pointing")), QStringLiteral("0"));
    EXPECT_EQ(file.value(QStringLiteral("PointingAngle")), QStringLiteral("60.0"));
    EXPECT_TRUE(file.parameters.isEmpty());
}

TEST(VGeneratorFile, ReadsSectionsKeysParametersAndOrders)
{
    VGeneratorFile file;
    // Only the exact "[Standards]" sections count: "Factor = 9" under [Description] and "Factor =
    // 8" under the lower-case section are ignored. The CRLF after the header is still accepted,
    // and "  Factor   =  2.5  " is trimmed.
    file.parse("[Description]\nFactor = 9\n[standards]\nFactor = 8\n"
               "[Standards]\r\n  Factor   =  2.5  \nTolerance\n"
               "[Pointing]\nPointingAngle = 45\n"
               "[Parameter]\nParameter free $f Feed_rate 600 300 600\nno parameter here\n"
               "Parameter fixed f-without-dollar 1 2\n"
               "[LayerParameter]\nLayerParameter fixed $d Depth -1 -1 -2\n"
               "[Code]\n// comment\nOrderLine\n  {G1 X<X2Abs>\n Y<Y2Abs>}\n\n"
               "//EOF\nOrderCut\n  {A}B}\nstray\n{C}\nOpen\n  {never closed\nrest\n");
    EXPECT_EQ(file.value(QStringLiteral("Factor")), QStringLiteral("2.5"));
    // A key named without '=' still sets the key, to an empty value.
    EXPECT_EQ(file.value(QStringLiteral("Tolerance")), QString());
    EXPECT_EQ(file.value(QStringLiteral("PointingAngle")), QStringLiteral("45"));
    // No line sets Pointing, so the reader's default stays.
    EXPECT_EQ(file.value(QStringLiteral("Pointing")), QStringLiteral("0"));

    // "no parameter here" and the line whose code lacks '$' are skipped, leaving the free $f and
    // the layer $d.
    ASSERT_EQ(file.parameters.size(), 2);
    EXPECT_EQ(file.parameters.at(0).code, 'f');
    EXPECT_TRUE(file.parameters.at(0).free);
    // Underscores in the description are read as spaces; the first number is the standard value
    // and the rest form the list.
    EXPECT_EQ(file.parameters.at(0).description, QStringLiteral("Feed rate"));
    EXPECT_EQ(file.parameters.at(0).standardValue, QStringLiteral("600"));
    EXPECT_EQ(file.parameters.at(0).list, QStringLiteral("300 600"));
    EXPECT_TRUE(file.parameters.at(1).layerParameter);
    EXPECT_FALSE(file.parameters.at(1).free);
    EXPECT_EQ(file.parameters.at(1).code, 'd');

    // A line that starts with its brace joins the name before it, as the NC writer reads it.
    ASSERT_EQ(file.orderNames(), QStringList({ "OrderLine", "OrderCut", "stray{C}", "Open" }));
    // The prefix keeps the name and the blanks up to the brace, so writing back can restore them.
    EXPECT_EQ(file.orders.at(0).prefix, QStringLiteral("OrderLine\n  "));
    EXPECT_EQ(file.orders.at(0).code, QStringLiteral("G1 X<X2Abs>\n Y<Y2Abs>"));
    // A template ends at its first brace; the rest of that line is lost.
    EXPECT_EQ(file.orders.at(1).code, QStringLiteral("A"));
    EXPECT_EQ(file.orders.at(2).code, QStringLiteral("C"));
    // A template never closed runs to the end of the text, without the final line feed.
    EXPECT_EQ(file.orders.at(3).code, QStringLiteral("never closed\nrest"));
}

TEST(VGeneratorFile, WritesTheEditorsFileAndReadsItBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("g.vmg"));
    VGeneratorFile file;
    // Fields of the appended parameters, as the written lines below show: layer flag, free flag,
    // code letter, description, standard value, list.
    file.parse(VGeneratorFile::defaultTemplate(QStringLiteral("g")));
    file.setValue(QStringLiteral("Extension"), QString());
    file.setValue(QStringLiteral("ContourStartInHeader"), QStringLiteral("1"));
    file.parameters.append({ false, true, 'c', QString(), QString(), QString() });
    file.parameters.append({ true, false, 'd', QStringLiteral("Cut depth"), QStringLiteral("-1"),
                             QStringLiteral("-1 -2") });
    // Index 2 of the default orders is OrderLine, as the written text below shows.
    file.orders[2].code = QStringLiteral("G1 X<X2Abs>\nY<Y2Abs><NewLine>");
    ASSERT_TRUE(file.write(path));

    const QByteArray text = readAll(path);
    EXPECT_TRUE(
        text.startsWith("[Description]\n{g}\n\n[Standards]\nContourStartInHeader = 1\n"));
    EXPECT_FALSE(text.contains("Extension"));
    // Without a standard value the line ends after the description.
    EXPECT_TRUE(text.contains("\n[Parameter]\nParameter free $c -\n"));
    EXPECT_TRUE(text.contains("\n[LayerParameter]\nLayerParameter fixed $d Cut_depth -1 -1 -2\n"));
    EXPECT_TRUE(text.contains("OrderLine\n  {G1 X<X2Abs>\nY<Y2Abs><NewLine>}\n\n"));
    // The written file ends at "//EOF" with no final line feed.
    EXPECT_TRUE(text.endsWith("}\n\n\n\n//EOF"));

    VGeneratorFile back;
    ASSERT_TRUE(back.read(path));
    // The description section is kept as its lines, braces included.
    EXPECT_EQ(back.description, QStringList { QStringLiteral("{g}") });
    // A missing Extension line keeps the reader's default.
    EXPECT_EQ(back.value(QStringLiteral("Extension")), QStringLiteral("NC"));
    EXPECT_EQ(back.value(QStringLiteral("ContourStartInHeader")), QStringLiteral("1"));
    EXPECT_EQ(back.parameters.at(1).description, QStringLiteral("Cut depth"));
    EXPECT_EQ(back.orders.at(2).code, file.orders.at(2).code);
    // Clearing Extension again undoes the default the read filled in, so the text written now
    // matches the file byte for byte.
    back.setValue(QStringLiteral("Extension"), QString());
    EXPECT_EQ(back.toText(), text);
}

TEST(VGeneratorFile, FailedReadKeepsDefaultsAndFailedWriteKeepsTheFile)
{
    VGeneratorFile file;
    // The path's folder does not exist, so the read fails and the defaults (StartNumber 10) stay;
    // writing there fails as well.
    EXPECT_FALSE(file.read(QStringLiteral("/nonexistent/x.vmg")));
    EXPECT_EQ(file.value(QStringLiteral("StartNumber")), QStringLiteral("10"));
    EXPECT_FALSE(file.write(QStringLiteral("/nonexistent/x.vmg")));
    EXPECT_FALSE(VGeneratorFile::writeDefaultTemplate(QStringLiteral("/nonexistent/x.vmg"),
                                                      QStringLiteral("x")));
}

TEST(VGeneratorFile, OversizedOrEndlessFilesAreNoGenerator)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray head = "[Standards]\nStartNumber = 7\n";
    // Writes the head, then resizes the file, which pads it with zero bytes up to the given size.
    const auto sized = [&](const char *name, qint64 size) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        const bool written = file.open(QIODevice::WriteOnly) && file.write(head) == head.size()
            && file.resize(size);
        EXPECT_TRUE(written) << name;
        return path;
    };
    struct SizeCase
    {
        const char *name;
        QString path;
        bool reads;
    };
    const SizeCase cases[] = {
        { "at the size limit", sized("limit.vmg", VGeneratorFormat::MaxFileSize), true },
        { "one byte more", sized("larger.vmg", VGeneratorFormat::MaxFileSize + 1), false },
        { "a device without end", QStringLiteral("/dev/zero"), false },
    };
    for (const SizeCase &c : cases) {
        VGeneratorFile file;
        EXPECT_EQ(file.read(c.path), c.reads) << c.name;
        // A refused file leaves every value at its default, so StartNumber shows the head's 7 only
        // when the read succeeds.
        EXPECT_EQ(file.value(QStringLiteral("StartNumber")),
                  c.reads ? QStringLiteral("7") : QStringLiteral("10"))
            << c.name;
    }
}

TEST(VGeneratorFile, HostileFilesStayBounded)
{
    VGeneratorFile file;
    QByteArray text = "[Parameter]\n";
    for (int i = 0; i < 200; ++i)
        text += "Parameter free $a x 1 1\n";
    // The brace of A is never closed, so A's template takes in all of the 10,000 "B" lines and no
    // further order starts.
    text += "[Code]\nA {" + QByteArray(100000, 'x') + "\n";
    for (int i = 0; i < 10000; ++i)
        text += "B\n";
    file.parse(text);
    // The 200 parameter lines are capped at MaxParameters.
    EXPECT_EQ(file.parameters.size(), VGeneratorFile::MaxParameters);
    ASSERT_EQ(file.orders.size(), 1);
    EXPECT_LE(file.orders.at(0).code.size(), VGeneratorFormat::MaxOrderText);
}

// The orders of a generator's text as the NC writer's table holds them, "name {code}" with
// the codes compiled, the built-in tags left out.
QStringList writerOrders(const QByteArray &text)
{
    // Used only to read the format, with no path and no drawing; its order table begins with
    // BuiltInTagCount built-in tags, which are skipped.
    VFileNc nc(QString(), nullptr);
    nc.readFormat(text);
    QStringList orders;
    for (qsizetype i = VFileNc::BuiltInTagCount; i < nc.orders.size(); ++i)
        orders << QString::fromLatin1(nc.orders.at(i).name + " {" + nc.orders.at(i).code + '}');
    return orders;
}

// The editor's orders are the NC writer's: the same names, the same templates once their line
// breaks are dropped; written back, they give the writer the same order table.
TEST(VGeneratorFile, OrdersAreReadAsTheNcWriterReadsThem)
{
    // 3,000 lines of about 14 characters each make a template longer than the writer takes.
    QByteArray longTemplate = "OrderLine\n  {";
    for (int i = 0; i < 3000; ++i)
        longTemplate += "\n  G1 X<X2Abs>";
    longTemplate += "\n  }\n";
    const struct
    {
        const char *name;
        QByteArray code; // of [Code]
    } rows[] = {
        { "a template longer than the writer takes", longTemplate },
        { "no-break space before a comment", "A\n  {a}\n\xA0// note\nB\n  {b}\nC {c}\n" },
        { "NEL before a comment", "A\n  {a}\n\x85// note\nB\n  {b}\n" },
        { "no-break space after a name", "OrderLine\xA0\n  {x}\nOrderLine\n  {y}\n" },
        { "NEL after a name", "OrderLine\x85 {x}\n" },
        { "a brace that starts a line", "A\n{a}\nB\n  {b}\n" },
        { "a run of braces", "A {{\n{a}\n" },
        { "no template", "A\nB}\nC\n  {c}\n" },
        { "a brace first", "{a} b\nC {c}\n" },
        { "an unclosed order at the end", "A\n  {a}\nB" },
        { "an unclosed template at the end", "A\n  {a\n  b" },
        { "the closing brace on a line of its own", "A\n  {a\n}\n" },
        { "blanks after the first line", "A   \n  {a  \n  b}\n" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row is its own [Code] section; the editor and the writer read the same bytes.
        const QByteArray text = "[Code]\n" + row.code;
        VGeneratorFile file;
        file.parse(text);
        const QStringList writer = writerOrders(text);
        QStringList names;
        // Each writer entry is "name {code}", so the name is the text before the first " {".
        for (const QString &order : writer)
            names << order.left(order.indexOf(QStringLiteral(" {")));
        EXPECT_EQ(file.orderNames(), names);
        // Checks the round trip: the editor's text, written back, must rebuild the writer's table
        // exactly.
        EXPECT_EQ(writerOrders(file.toText()), writer) << file.toText().left(2000).toStdString();
    }
}

// The option values a drawing holds, by generator key, as text.
QMap<QString, QString> drawingOptions(const VDrawing &g)
{
    // Switches become "1" or "0"; a zero letter becomes an empty string, as the editor holds an
    // unset Sorting or Direction.
    const auto on = [](bool value) { return QString::number(value ? 1 : 0); };
    const auto letter = [](char c) { return c ? QString(QLatin1Char(c)) : QString(); };
    return {
        { "ContourStartInHeader", on(g.contourStartInHeader) },
        { "LayerStartInHeader", on(g.layerStartInHeader) },
        { "StartNumber", g.startNumber },
        { "NumberStep", g.numberStep },
        { "MaxArcAngle", g.maxArcAngle },
        { "MaxArcLength", g.maxArcLength },
        { "Tolerance", g.tolerance },
        { "Factor", g.factor },
        { "Optimization", on(g.optimization) },
        { "ContourCenter", on(g.contourCenter) },
        { "Sorting", letter(g.sorting) },
        { "Direction", letter(g.direction) },
        { "Pointing", on(g.pointing) },
        { "PointingAngle", QString::number(g.pointingAngle) },
        { "PointingDepth", QString::number(g.pointingDepth) },
        { "PointingLimit", QString::number(g.pointingLimit) },
        { "PointingMaxLength", QString::number(g.pointingMaxLength) },
    };
}

// The drawing's options as the NC writer would set them from the values the editor read.
QMap<QString, QString> editorOptions(const VGeneratorFile &file)
{
    // Starts from an untouched drawing, so keys the file does not hold keep the writer's defaults.
    const VDrawing untouched;
    QMap<QString, QString> options = drawingOptions(untouched);
    for (auto it = options.begin(); it != options.end(); ++it) {
        if (!file.contains(it.key()))
            continue;
        // Prefixed with "v=" so the value forms a key line for the same get…Value helpers the
        // writer parses with.
        const QString line = QStringLiteral("v=") + file.value(it.key());
        const QString &key = it.key();
        // Pointing is handled here with the switches; the startsWith branch below therefore only
        // takes the numeric Pointing keys.
        if (key == "ContourStartInHeader" || key == "LayerStartInHeader" || key == "Optimization"
            || key == "ContourCenter" || key == "Pointing")
            it.value() = QString::number(getIntValue(line) != 0 ? 1 : 0);
        else if (key == "Sorting" || key == "Direction")
            it.value() = getCharValue(line) ? QString(QLatin1Char(getCharValue(line))) : QString();
        else if (key.startsWith(QLatin1String("Pointing")))
            it.value() = QString::number(getFloatValue(line));
        else
            it.value() = getStringValue(line);
    }
    return options;
}

// A line of [Standards] or [Pointing] sets the keys the NC writer takes from it, also where
// it names several keys, in a comment too.
TEST(VGeneratorFile, KeysAreFoundAsTheNcWriterFindsThem)
{
    const struct
    {
        const char *name;
        QByteArray standards;
        QByteArray pointing;
        const char *factor; // as the editor reads it
    } rows[] = {
        { "comment naming two keys", "Factor = 2\n// Sorting, Factor = 3\n", "", "3" },
        { "a key of each table", "Tolerance, Direction, Extension = 2\n", "", "1" },
        { "first key in table order", "// Factor, StartNumber = 5\n", "", "1" },
        { "later line wins", "Factor = 4\nFactor and Optimization = 0\n", "", "0" },
        { "pointing names", "", "PointingDepth of Pointing = 4\nPointing = 1\n", "1" },
        { "switches", "ContourStartInHeader = 1\nLayerStartInHeader= 1\nContourCenter=1\n", "",
          "1" },
        { "keys in the other section", "PointingAngle = 30\nFactor = 6\n",
          "Factor = 7\nPointingLimit = 9\n", "6" },
        // The writer reads a switch and a pointing number within 16 characters after '=',
        // other numbers within 1,024.
        { "a switch after 16 blanks",
          "ContourStartInHeader =" + QByteArray(16, ' ') + "1\nOptimization =" + QByteArray(16, ' ')
              + "1\n",
          "", "1" },
        { "a pointing number after 16 blanks", "",
          "PointingAngle =" + QByteArray(16, ' ') + "30\nPointing =" + QByteArray(16, ' ') + "1\n",
          "1" },
        { "a factor after 1,100 blanks", "Factor =" + QByteArray(1100, ' ') + "2\n", "", "" },
        { "a factor after a no-break space", "Factor =\xA0 2\n", "", "2" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // "Factor = 1" comes first, so a row's own lines can override it and a row that sets no
        // factor shows 1.
        const QByteArray text = "[Standards]\nFactor = 1\n" + row.standards + "\n[Pointing]\n"
            + row.pointing + "\n[Code]\nOrderLine\n  {G1 X<X2Abs><NewLine>}\n";
        VGeneratorFile file;
        file.parse(text);
        EXPECT_EQ(file.value(QStringLiteral("Factor")), QString::fromLatin1(row.factor));
        // A fresh drawing per row, so options set by one row cannot leak into the next.
        VDrawing g;
        VFileNc nc(dir.filePath(QStringLiteral("out.nc")), &g);
        nc.readFormat(text);
        EXPECT_EQ(editorOptions(file), drawingOptions(g));
    }
    // Extension is no key of the writer; the editor reads it by the same rule.
    VGeneratorFile file;
    // A line naming Extension and Sorting sets both to the same value in the editor.
    file.parse("[Standards]\n// Extension of Sorting = tap\n");
    EXPECT_EQ(file.value(QStringLiteral("Extension")), QStringLiteral("tap"));
    EXPECT_EQ(file.value(QStringLiteral("Sorting")), QStringLiteral("tap"));
}

// A file that holds something but no line of a generator section is no generator the editor
// understands; an empty file is a new one.
TEST(VGeneratorFile, FilesWithoutAGeneratorSectionAreNotRecognised)
{
    const QByteArray iso = readAll(sourceDataPath(QStringLiteral("machines/iso.vmg")));
    ASSERT_FALSE(iso.isEmpty());
    // Re-encodes the shipped generator as UTF-16 with a byte order mark, so the line text is the
    // same but the bytes are not.
    const auto utf16 = [&iso](QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder(QString::fromLatin1(iso)));
    };
    QByteArray junk(2 * 1024 * 1024, Qt::Uninitialized);
    // A fixed seed makes the junk bytes, and so the result, the same on every run.
    QRandomGenerator random(37);
    for (char &c : junk)
        c = char(random.bounded(256));
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool recognised;
    } rows[] = {
        { "shipped generator", iso, true },
        { "empty", "", true },
        { "blank lines", "\n \r\n\t\n", true },
        { "only a code section", "[Code]\n", true },
        { "only a description", "[Description]\n{mine}\n", true },
        { "UTF-16 little-endian", utf16(QStringConverter::Utf16LE), false },
        { "UTF-16 big-endian", utf16(QStringConverter::Utf16BE), false },
        { "binary junk", junk, false },
        { "text without sections", "Factor = 2\nOrderLine {G1}\n", false },
        { "sections in another case", "[standards]\nFactor = 2\n[CODE]\n", false },
    };
    for (const auto &row : rows) {
        VGeneratorFile file;
        file.parse(row.bytes);
        EXPECT_EQ(file.recognised(), row.recognised) << row.name;
    }
}

TEST(VGeneratorFile, ShippedIsoGeneratorReads)
{
    VGeneratorFile file;
    ASSERT_TRUE(file.read(sourceDataPath(QStringLiteral("machines/iso.vmg"))));
    // The shipped generator sets its own extension in place of the default "NC".
    EXPECT_EQ(file.value(QStringLiteral("Extension")), QStringLiteral("ngc"));
    for (const char *name :
         { "ProgramStart", "ProgramEnd", "OrderLine", "OrderArcCW", "OrderArcCCW", "OrderPoint",
           "OrderContourStart", "OrderContourEnd" }) {
        const VGeneratorOrder *order = file.order(QString::fromLatin1(name));
        ASSERT_NE(order, nullptr) << name;
        EXPECT_FALSE(order->code.isEmpty()) << name;
    }
    // Only a lower bound, so parameters added later to the shipped file do not break this test.
    EXPECT_GE(file.parameters.size(), 6);
}

} // namespace
