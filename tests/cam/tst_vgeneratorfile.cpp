#include "cam/vgeneratorfile.h"
#include "files/vgeneratorformat.h"

#include "testsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(text.count("  {}\n"), 16);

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
    file.parse("[Description]\nFactor = 9\n[standards]\nFactor = 8\n"
               "[Standards]\r\n  Factor   =  2.5  \nTolerance\n"
               "[Pointing]\nPointingAngle = 45\n"
               "[Parameter]\nParameter free $f Feed_rate 600 300 600\nno parameter here\n"
               "Parameter fixed f-without-dollar 1 2\n"
               "[LayerParameter]\nLayerParameter fixed $d Depth -1 -1 -2\n"
               "[Code]\n// comment\nOrderLine\n  {G1 X<X2Abs>\n Y<Y2Abs>}\n\n"
               "//EOF\nOrderCut\n  {A}B}\nstray\n{C}\nOpen\n  {never closed\nrest\n");
    EXPECT_EQ(file.value(QStringLiteral("Factor")), QStringLiteral("2.5"));
    EXPECT_EQ(file.value(QStringLiteral("Tolerance")), QString());
    EXPECT_EQ(file.value(QStringLiteral("PointingAngle")), QStringLiteral("45"));
    EXPECT_EQ(file.value(QStringLiteral("Pointing")), QStringLiteral("0"));

    ASSERT_EQ(file.parameters.size(), 2);
    EXPECT_EQ(file.parameters.at(0).code, 'f');
    EXPECT_TRUE(file.parameters.at(0).free);
    EXPECT_EQ(file.parameters.at(0).description, QStringLiteral("Feed rate"));
    EXPECT_EQ(file.parameters.at(0).standardValue, QStringLiteral("600"));
    EXPECT_EQ(file.parameters.at(0).list, QStringLiteral("300 600"));
    EXPECT_TRUE(file.parameters.at(1).layerParameter);
    EXPECT_FALSE(file.parameters.at(1).free);
    EXPECT_EQ(file.parameters.at(1).code, 'd');

    ASSERT_EQ(file.orderNames(), QStringList({ "OrderLine", "OrderCut", "stray", "Open" }));
    EXPECT_EQ(file.orders.at(0).prefix, QStringLiteral("OrderLine\n  "));
    EXPECT_EQ(file.orders.at(0).code, QStringLiteral("G1 X<X2Abs>\n Y<Y2Abs>"));
    // A template ends at its first brace; the rest of that line is lost.
    EXPECT_EQ(file.orders.at(1).code, QStringLiteral("A"));
    EXPECT_EQ(file.orders.at(2).code, QStringLiteral("C"));
    EXPECT_EQ(file.orders.at(3).code, QStringLiteral("never closed\nrest"));
}

TEST(VGeneratorFile, WritesTheEditorsFileAndReadsItBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("g.vmg"));
    VGeneratorFile file;
    file.parse(VGeneratorFile::defaultTemplate(QStringLiteral("g")));
    file.setValue(QStringLiteral("Extension"), QString());
    file.setValue(QStringLiteral("ContourStartInHeader"), QStringLiteral("1"));
    file.parameters.append({ false, true, 'c', QString(), QString(), QString() });
    file.parameters.append({ true, false, 'd', QStringLiteral("Cut depth"), QStringLiteral("-1"),
                             QStringLiteral("-1 -2") });
    file.orders[2].code = QStringLiteral("G1 X<X2Abs>\nY<Y2Abs><NewLine>");
    ASSERT_TRUE(file.write(path));

    const QByteArray text = readAll(path);
    EXPECT_TRUE(
        text.startsWith("[Description]\n{g}\n\n[Standards]\nContourStartInHeader = 1\n"));
    EXPECT_FALSE(text.contains("Extension"));
    EXPECT_TRUE(text.contains("\n[Parameter]\nParameter free $c - 0 0\n"));
    EXPECT_TRUE(text.contains("\n[LayerParameter]\nLayerParameter fixed $d Cut_depth -1 -1 -2\n"));
    EXPECT_TRUE(text.contains("OrderLine\n  {G1 X<X2Abs>\nY<Y2Abs><NewLine>}\n\n"));
    EXPECT_TRUE(text.endsWith("}\n\n\n\n//EOF"));

    VGeneratorFile back;
    ASSERT_TRUE(back.read(path));
    EXPECT_EQ(back.description, QStringList { QStringLiteral("{g}") });
    // A missing Extension line keeps the reader's default.
    EXPECT_EQ(back.value(QStringLiteral("Extension")), QStringLiteral("NC"));
    EXPECT_EQ(back.value(QStringLiteral("ContourStartInHeader")), QStringLiteral("1"));
    EXPECT_EQ(back.parameters.at(1).description, QStringLiteral("Cut depth"));
    EXPECT_EQ(back.orders.at(2).code, file.orders.at(2).code);
    back.setValue(QStringLiteral("Extension"), QString());
    EXPECT_EQ(back.toText(), text);
}

TEST(VGeneratorFile, FailedReadKeepsDefaultsAndFailedWriteKeepsTheFile)
{
    VGeneratorFile file;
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
    text += "[Code]\nA {" + QByteArray(100000, 'x') + "\n";
    for (int i = 0; i < 10000; ++i)
        text += "B\n";
    file.parse(text);
    EXPECT_EQ(file.parameters.size(), VGeneratorFile::MaxParameters);
    ASSERT_EQ(file.orders.size(), 1);
    EXPECT_LE(file.orders.at(0).code.size(), VGeneratorFormat::MaxOrderText);
}

TEST(VGeneratorFile, ShippedIsoGeneratorReads)
{
    VGeneratorFile file;
    ASSERT_TRUE(file.read(sourceDataPath(QStringLiteral("machines/iso.vmg"))));
    EXPECT_EQ(file.value(QStringLiteral("Extension")), QStringLiteral("ngc"));
    for (const char *name :
         { "ProgramStart", "ProgramEnd", "OrderLine", "OrderArcCW", "OrderArcCCW", "OrderPoint",
           "OrderContourStart", "OrderContourEnd" }) {
        const VGeneratorOrder *order = file.order(QString::fromLatin1(name));
        ASSERT_NE(order, nullptr) << name;
        EXPECT_FALSE(order->code.isEmpty()) << name;
    }
    EXPECT_GE(file.parameters.size(), 6);
}

} // namespace
