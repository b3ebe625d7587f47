// The generator editor as a whole: its options page, what OK writes and refuses, and that a
// generator saved unchanged writes the very NC programs it wrote before.
#include "cam/vconfigmach.h"

#include "cam/vcombobox.h"
#include "cam/vgeneratorfile.h"
#include "cam/vordertab.h"
#include "cam/vparametertab.h"
#include "camtestsupport.h"
#include "core/vini.h"
#include "modalscript.h"
#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTabWidget>

namespace {

// Language text by number from the ini, so expectations follow whichever texts are loaded.
QString text(int number)
{
    return VIni::instance()->getText(number);
}

// Reads a whole file; a path that cannot be opened gives a marker, so a missing file does not
// compare equal to an empty one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Item texts of a box in index order.
QStringList items(const VComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// The key lines of one section of a written generator, blanks around '=' dropped.
QStringList keyLines(const QByteArray &file, const QByteArray &section)
{
    QStringList lines;
    bool inside = false;
    // Lines are split on '\n' and trimmed, so a trailing "\r" goes too.
    for (QByteArray line : file.split('\n')) {
        line = line.trimmed();
        // Each header switches inside on or off, so only lines between the wanted header and the
        // next header count. After trimming the header must match exactly. All blanks are removed,
        // including those inside a value: "Sorting = l" becomes "Sorting=l", and "5 0" would
        // become "50".
        if (line.startsWith('['))
            inside = line == section;
        else if (inside && line.contains('='))
            lines << QString::fromLatin1(line).remove(QLatin1Char(' '));
    }
    return lines;
}

// Adds pressOk and the message texts it gathered to the temporary generator folder of
// CamFolderTest.
class ConfigMachTest : public CamFolderTest
{
protected:
    // Presses OK with the message boxes that come up noted and closed; whether the editor
    // ended with OK.
    bool pressOk(VConfigMach &editor)
    {
        // Cleared so each press reports only its own message boxes.
        messages.clear();
        bool accepted = false;
        // The connection ends with this call.
        QObject scope;
        // The lambda writes a local by reference; tying the connection to scope drops it at
        // return, so a later accepted signal cannot reach the dead local.
        QObject::connect(&editor, &QDialog::accepted, &scope, [&accepted] { accepted = true; });
        // Records the text of a top-level QMessageBox and accepts it so the click can return;
        // other windows are not touched.
        const auto noteBox = [this](QWidget *top) {
            if (auto *box = qobject_cast<QMessageBox *>(top)) {
                messages << box->text();
                box->accept();
            }
        };
        // One handler is given for each of up to two modal boxes; the tests then check how many
        // texts were noted.
        runWithModals([&] { editor.okButton()->click(); }, { noteBox, noteBox });
        return accepted;
    }

    // Texts of the message boxes shown during the last pressOk, in the order they came up.
    QStringList messages;
};

TEST_F(ConfigMachTest, OptionsPageAsTheUserSeesItWithoutAGenerator)
{
    // Empty generator name: the title shows the text followed by two quotes with nothing between
    // them.
    VConfigMach editor(QString(), nullptr, QStringLiteral("configmach"));
    EXPECT_EQ(editor.objectName(), QStringLiteral("configmach"));
    EXPECT_EQ(editor.windowTitle(), text(103) + QStringLiteral(" ''"));
    EXPECT_EQ(editor.size(), QSize(620, 350));
    EXPECT_TRUE(editor.isModal());
    ASSERT_EQ(editor.tabWidget()->count(), 3);
    EXPECT_EQ(editor.tabWidget()->tabText(0), text(162));
    EXPECT_EQ(editor.tabWidget()->tabText(1), text(163));
    EXPECT_EQ(editor.tabWidget()->tabText(2), text(164));
    EXPECT_EQ(editor.optionsPage()->objectName(), QStringLiteral("woptions"));
    EXPECT_EQ(editor.parameterTab()->objectName(), QStringLiteral("wparameter"));
    EXPECT_EQ(editor.okButton()->text(), text(46));
    EXPECT_EQ(editor.defaultsButton()->text(), text(48));
    EXPECT_EQ(editor.cancelButton()->text(), text(47));

    // Label, box, language texts, and what the box shows when no file says otherwise.
    const struct
    {
        const char *key;
        const char *label;
        const char *box;
        // Number of the label's text; the box's tooltip is the text with the next number.
        int text;
        bool editable;
        // What the box shows before any file is read, e.g. "10" for StartNumber.
        QString shown;
    } rows[] = {
        { "Extension", "lextension", "mbextension", 104, true, QString() },
        { "Optimization", "loptimization", "mboptimization", 106, false, text(108) },
        { "ContourCenter", "lContourCenter", "mbContourCenter", 110, false, text(109) },
        { "Sorting", "lSorting", "mbSorting", 112, false, text(97) },
        { "Direction", "lDirection", "mbDirection", 114, false, text(98) },
        { "StartNumber", "lStartNumber", "mbStartNumber", 116, true, "10" },
        { "NumberStep", "lNumberStep", "mbNumberStep", 118, true, "10" },
        { "MaxArcAngle", "lMaxArcAngle", "mbMaxArcAngle", 120, true, text(102) },
        { "MaxArcLength", "lMaxArcLength", "mbMaxArcLength", 122, true, text(102) },
        { "Tolerance", "lTolerance", "mbTolerance", 124, true, "0.001" },
        { "Factor", "lFactor", "mbFactor", 126, true, "1.0" },
        { "Pointing", "lPointing", "mbPointing", 128, false, text(109) },
        { "PointingAngle", "lPointingAngle", "mbPointingAngle", 130, true, "60.0" },
        { "PointingDepth", "lPointingDepth", "mbPointingDepth", 132, true, "0.2" },
        { "PointingLimit", "lPointingLimit", "mbPointingLimit", 134, true, "5.0" },
        { "PointingMaxLength", "lPointingMaxLength", "mbPointingMaxLength", 136, true, "20.0" },
    };
    // For each option: the box is found by its key, and its name, editability, shown default and
    // tooltip are checked, along with the right-aligned label's text.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        VComboBox *box = editor.optionBox(QString::fromLatin1(row.key));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->objectName(), QLatin1String(row.box));
        EXPECT_EQ(box->isEditable(), row.editable);
        EXPECT_EQ(box->currentText(), row.shown);
        EXPECT_EQ(box->toolTip(), text(row.text + 1));
        auto *label = editor.optionsPage()->findChild<VLabel *>(QLatin1String(row.label));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), text(row.text));
        EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    }
    // Fixed choice lists; the first item is the default shown in the table above.
    EXPECT_EQ(items(editor.optionBox("Sorting")),
              QStringList({ text(97), text(94), text(95), text(96) }));
    EXPECT_EQ(items(editor.optionBox("Direction")),
              QStringList({ text(98), text(99), text(100), text(101) }));
    EXPECT_EQ(items(editor.optionBox("MaxArcAngle")),
              QStringList({ text(102), "45.0", "90.0", "180.0" }));
    EXPECT_EQ(items(editor.optionBox("PointingLimit")), QStringList({ "10.0", "5.0", "2.5" }));

    // Without a generator OK writes nothing and ends the editor.
    const QStringList before = QDir(machinePath(QString())).entryList(QDir::Files);
    // With no generator, OK accepts without any message box.
    EXPECT_TRUE(pressOk(editor));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(QDir(machinePath(QString())).entryList(QDir::Files), before);
}

// What a file's option lines show, and what OK writes back for them unchanged.
TEST_F(ConfigMachTest, OptionsAreShownAndWrittenBackAsTheyWere)
{
    const struct
    {
        const char *name;
        QByteArray standards;
        QByteArray pointing; // null: no [Pointing] section at all
        const char *key;
        QString shown;
        QStringList written; // lines of [Standards] or [Pointing] that must be there
        // Lines that must not be written.
        QStringList absent;
    } rows[] = {
        { "sorting by layer",
          "Sorting = l\n",
          "Pointing = 0\n",
          "Sorting",
          text(95),
          { "Sorting=l" },
          {} },
        { "no optimization",
          "Optimization = 0\n",
          "Pointing = 0\n",
          "Optimization",
          text(109),
          { "Optimization=0" },
          {} },
        { "pointing on", "", "Pointing = 1\n", "Pointing", text(108), { "Pointing=1" }, {} },
        { "pointing depth",
          "",
          "PointingDepth = 2.2\n",
          "PointingDepth",
          "2.2",
          { "PointingDepth=2.2" },
          {} },
        { "no pointing section",
          "",
          QByteArray(),
          "PointingDepth",
          "0.2",
          { "PointingDepth=0.2", "PointingAngle=60.0", "Pointing=0" },
          {} },
        { "arc angle without limit",
          "",
          "",
          "MaxArcAngle",
          text(102),
          { "MaxArcAngle=" + text(102) },
          {} },
        { "header starts kept",
          "ContourStartInHeader = 1\nLayerStartInHeader = 1\n",
          "",
          "Sorting",
          text(97),
          { "ContourStartInHeader=1", "LayerStartInHeader=1" },
          {} },
        { "direction both ways",
          "Direction = 3\n",
          "",
          "Direction",
          text(100),
          { "Direction=3" },
          {} },
        { "extension from a parameter",
          "Extension = $e\n",
          "",
          "Extension",
          "$e",
          { "Extension=$e" },
          {} },
        { "no extension", "", "", "Extension", QString(), {}, { "Extension=NC" } },
    };
    // Each row writes a fresh t.vmg holding the row's [Standards] text, an optional [Pointing]
    // section, a parameter $e and one order, then opens it and presses OK with nothing changed.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        QByteArray file = "[Description]\n{t}\n\n[Standards]\n" + row.standards;
        // A null pointing leaves the section out; an empty one, as in "arc angle without limit",
        // writes the header with no keys.
        if (!row.pointing.isNull())
            file += "\n[Pointing]\n" + row.pointing;
        file += "\n[Parameter]\nParameter free $e Extension ngc ngc tap\n\n[Code]\n"
                "OrderLine\n  {G1 X<X2Abs><NewLine>}\n";
        const QString path = writeFile(QStringLiteral("machines/t.vmg"), file);
        VConfigMach editor(QStringLiteral("t"));
        // The shown value is checked before OK, so a row fails on reading as well as on writing.
        EXPECT_EQ(editor.optionBox(QString::fromLatin1(row.key))->currentText(), row.shown);
        // On failure the noted message texts are printed.
        ASSERT_TRUE(pressOk(editor)) << messages.join('\n').toStdString();
        const QByteArray written = contents(path);
        // Both sections are merged so a key counts wherever it was written; "no pointing section"
        // expects PointingDepth=0.2, PointingAngle=60.0 and Pointing=0 although the file had none
        // of them.
        const QStringList lines
            = keyLines(written, "[Standards]") + keyLines(written, "[Pointing]");
        for (const QString &line : row.written)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << written.data();
        for (const QString &line : row.absent)
            EXPECT_FALSE(lines.contains(line)) << line.toStdString();
        // The rest of the file came back as well.
        EXPECT_TRUE(written.contains("OrderLine\n  {G1 X<X2Abs><NewLine>}")) << written.data();
        // The description and the order text come back as they were read.
        EXPECT_TRUE(written.startsWith("[Description]\n{t}\n")) << written.data();
    }
}

TEST_F(ConfigMachTest, AParameterEntryIsWrittenAsItsReference)
{
    // A generator with one free parameter $a named Start, whose values make it an entry of the
    // StartNumber box.
    const QString path = writeFile(
        QStringLiteral("machines/t.vmg"),
        "[Parameter]\nParameter free $a Start 100 100 200\n[Code]\nProgramStart\n  {}\n");
    VConfigMach editor(QStringLiteral("t"));
    VComboBox *start = editor.optionBox(QStringLiteral("StartNumber"));
    const QString entry = VComboBox::parameterEntry('a', QStringLiteral("Start"));
    // On failure all items are printed, joined by '|'.
    ASSERT_GE(start->findItem(entry), 0) << items(start).join('|').toStdString();
    start->setCurrentText(entry);
    // The extension is cleared, so no Extension line may be written (checked at the end).
    editor.optionBox(QStringLiteral("Extension"))->setCurrentText(QString());
    ASSERT_TRUE(pressOk(editor));
    const QStringList lines = keyLines(contents(path), "[Standards]");
    // The chosen entry "$a (Start)" is written as the bare reference "$a".
    EXPECT_TRUE(lines.contains(QStringLiteral("StartNumber=$a"))) << lines.join('|').toStdString();
    EXPECT_FALSE(lines.join('|').contains(QStringLiteral("Extension")));
}

// The numbers are checked by the NC writer's rules: what it would refuse, or replace by a
// default, is refused here. A reference names a parameter (not a layer parameter) whose
// standard value, when it has one, passes those rules too.
TEST(ConfigMachRefusals, OptionValues)
{
    // One parameter for each kind of reference: a valid standard value, no standard value, a
    // standard value "0" that a factor refuses, and a layer parameter.
    QList<VGeneratorParameter> parameters(4);
    parameters[0].code = 'n';
    parameters[0].standardValue = QStringLiteral("5");
    parameters[1].code = 'v'; // without a standard value: the CAM dialog asks for one
    parameters[2].code = 'z';
    parameters[2].standardValue = QStringLiteral("0");
    parameters[3].code = 'l';
    parameters[3].layerParameter = true;
    parameters[3].standardValue = QStringLiteral("1");
    const struct
    {
        const char *key;
        const char *value;
        // Whether optionRefusal returns an empty string, i.e. accepts the value.
        bool taken;
    } rows[] = {
        { "StartNumber", "10", true },
        { "StartNumber", "0", true },
        { "StartNumber", "-5", false }, // no block number
        { "StartNumber", "99999999999", false }, // was taken as 10
        { "StartNumber", "1.5", false },
        { "StartNumber", "10a", false },
        { "NumberStep", "$n", true },
        { "NumberStep", "$v", true },
        { "NumberStep", "-10", false }, // N0, N-10, ...
        { "NumberStep", "$", false },
        { "NumberStep", "$1", false },
        { "NumberStep", "$m", false }, // no such parameter
        { "NumberStep", "$l", false }, // a layer parameter
        { "Tolerance", "0.001", true },
        { "Tolerance", "1e-3", true },
        { "Tolerance", "1,5", false },
        { "Tolerance", "-1", false },
        { "Tolerance", "2", false },
        { "Factor", "100.", true }, // the writer reads 100
        { "Factor", "2.54", true },
        { "Factor", "-.5", false },
        { "Factor", "0", false },
        { "Factor", "1e39", false }, // beyond a float
        { "Factor", "$f", false }, // no such parameter
        { "Factor", "$z", false }, // its standard value is out of range
        { "MaxArcAngle", "90", true },
        { "MaxArcAngle", "ninety", false },
        { "MaxArcAngle", "-45", false },
        { "MaxArcLength", "5 0", false },
        { "Extension", "ngc", true },
        { "Extension", "my_nc-2", true },
        { "Extension", "$e", true },
        { "Extension", "n c", false },
        { "Extension", "../x", false },
        { "Extension", "abcdefghijklmnopq", false },
        { "Extension", "abcdefghijklmnop", true },
        { "Extension", "", true }, // no line: the writer's default
        { "PointingAngle", "anything", true },
    };
    // Each value is checked on its own with the field name "Field". "Factor" "$z" is refused
    // because z's standard value "0" is refused as a factor, just as the row "Factor" "0" is.
    for (const auto &row : rows) {
        const QString refusal
            = VConfigMach::optionRefusal(QString::fromLatin1(row.key), QString::fromLatin1(row.value),
                                         QStringLiteral("Field"), parameters);
        EXPECT_EQ(refusal.isEmpty(), row.taken) << row.key << " " << row.value;
        if (!refusal.isEmpty()) {
            // A refusal starts with the field name and the quoted value, e.g. "Field: '1,5'".
            EXPECT_TRUE(refusal.startsWith(QStringLiteral("Field: '") + row.value + "'"))
                << refusal.toStdString();
        }
    }
}

TEST_F(ConfigMachTest, ARefusedValueKeepsTheEditorOpenAndTheFileAsItWas)
{
    const QString path = machinePath(QStringLiteral("iso.vmg"));
    const QByteArray before = contents(path);
    VConfigMach editor(QStringLiteral("iso"));
    // Starts on another tab to show that a refusal switches back to the options page.
    editor.tabWidget()->setCurrentIndex(1);
    editor.optionBox(QStringLiteral("Tolerance"))->setCurrentText(QStringLiteral("1,5"));
    EXPECT_FALSE(pressOk(editor));
    ASSERT_EQ(messages.size(), 1);
    // The message starts with the Tolerance label text and the quoted value.
    EXPECT_TRUE(messages.at(0).startsWith(text(124) + QStringLiteral(": '1,5'")))
        << messages.at(0).toStdString();
    EXPECT_EQ(editor.tabWidget()->currentWidget(), editor.optionsPage());
    // The refused OK wrote nothing: the bytes are the ones read before.
    EXPECT_EQ(contents(path), before);

    // The same editor accepts once the value is corrected.
    editor.optionBox(QStringLiteral("Tolerance"))->setCurrentText(QStringLiteral("0.01"));
    EXPECT_TRUE(pressOk(editor));
    EXPECT_TRUE(keyLines(contents(path), "[Standards]").contains(QStringLiteral("Tolerance=0.01")));
}

// What the NC writer would refuse, or silently replace, is refused on OK: the message names
// the field and the value, the editor stays open on the options and the file is untouched.
TEST_F(ConfigMachTest, OkRefusesWhatTheWriterRefusesOrReplaces)
{
    const QString path = machinePath(QStringLiteral("iso.vmg"));
    const QByteArray before = contents(path);
    const struct
    {
        const char *name;
        const char *key;
        const char *value;
        int label;
        int reason;
    } rows[] = {
        { "a negative tolerance", "Tolerance", "-1", 124, 425 },
        { "a zero factor", "Factor", "0", 126, 425 },
        { "a factor beyond a float", "Factor", "1e39", 126, 425 },
        { "a factor from no parameter", "Factor", "$g", 126, 501 },
        { "a step from no parameter", "NumberStep", "$g", 118, 500 },
        { "a start number beyond an int", "StartNumber", "99999999999", 116, 425 },
        { "a negative number step", "NumberStep", "-10", 118, 425 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        VConfigMach editor(QStringLiteral("iso"));
        // Starts on the last tab, so the switch back to the options page can be seen.
        editor.tabWidget()->setCurrentIndex(2);
        editor.optionBox(QString::fromLatin1(row.key))->setCurrentText(QString::fromLatin1(row.value));
        EXPECT_FALSE(pressOk(editor));
        EXPECT_NE(editor.result(), int(QDialog::Accepted));
        ASSERT_EQ(messages.size(), 1);
        // The whole message is checked: label, colon, quoted value, line break, reason. A missing
        // parameter gives a different reason for Factor than for NumberStep.
        EXPECT_EQ(messages.at(0),
                  QStringLiteral("%1: '%2'\n%3").arg(text(row.label), QLatin1String(row.value),
                                                     text(row.reason)));
        EXPECT_EQ(editor.tabWidget()->currentWidget(), editor.optionsPage());
        // Every refused row leaves iso.vmg byte for byte as it was.
        EXPECT_EQ(contents(path), before);
    }
}

TEST_F(ConfigMachTest, AFailedWriteSaysWhyOnceAndKeepsTheOldFileAndTheEditor)
{
    const QString path = machinePath(QStringLiteral("iso.vmg"));
    const QByteArray before = contents(path);
    VConfigMach editor(QStringLiteral("iso"));
    editor.optionBox(QStringLiteral("Tolerance"))->setCurrentText(QStringLiteral("0.01"));
    {
        // The block limits the guard's lifetime to the first press, so the second press below runs
        // without it.
        FileSizeLimited tiny;
        ASSERT_TRUE(tiny.set());
        EXPECT_FALSE(pressOk(editor));
    }
    ASSERT_EQ(messages.size(), 1);
    // Exactly one message, starting with the text the editor shows for a failed write.
    EXPECT_TRUE(messages.at(0).startsWith(text(476))) << messages.at(0).toStdString();
    EXPECT_EQ(contents(path), before);
    // Hidden files are listed too, so any file left beside iso.vmg would fail this check.
    EXPECT_EQ(QDir(machinePath(QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList({ QStringLiteral("iso.vmg") }));
    // The edit is still there: the next OK writes it.
    EXPECT_TRUE(pressOk(editor));
    EXPECT_TRUE(keyLines(contents(path), "[Standards]").contains(QStringLiteral("Tolerance=0.01")));
}

TEST_F(ConfigMachTest, AFullDiskKeepsTheOldFileAndTheEditor)
{
    // The machines folder is a small file system of its own.
    const QString folder = machinePath(QString());
    // The bytes are kept and the file is written again after mounting, so the editor reads a file
    // that lives on the small disk.
    const QByteArray iso = contents(machinePath(QStringLiteral("iso.vmg")));
    QFile::remove(machinePath(QStringLiteral("iso.vmg")));
    SmallDisk disk(folder);
    // Skipped, with the reason, where the small disk cannot be mounted.
    if (!disk.mounted())
        GTEST_SKIP() << qPrintable(disk.why());
    const QString path = writeFile(QStringLiteral("machines/iso.vmg"), iso);
    VConfigMach editor(QStringLiteral("iso"));
    editor.optionBox(QStringLiteral("Tolerance"))->setCurrentText(QStringLiteral("0.01"));
    // The disk is filled only after the editor has read the file, so only the write fails.
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(pressOk(editor));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.at(0).startsWith(text(476))) << messages.at(0).toStdString();
    EXPECT_EQ(contents(path), iso);
    // Besides the filler, only the unchanged generator remains.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({ QStringLiteral("filler"), QStringLiteral("iso.vmg") }));
}

TEST_F(ConfigMachTest, NothingIsWrittenThroughALinkOutOfTheFolder)
{
    // A generator outside the machines folder, reached through the link link.vmg inside it.
    const QString outside = writeFile(QStringLiteral("outside.vmg"),
                                      contents(machinePath(QStringLiteral("iso.vmg"))));
    const QByteArray before = contents(outside);
    ASSERT_TRUE(QFile::link(outside, machinePath(QStringLiteral("link.vmg"))));
    VConfigMach editor(QStringLiteral("link"));
    editor.optionBox(QStringLiteral("Tolerance"))->setCurrentText(QStringLiteral("0.01"));
    EXPECT_FALSE(pressOk(editor));
    ASSERT_EQ(messages.size(), 1);
    // The single message contains text 481; the file outside keeps its bytes.
    EXPECT_TRUE(messages.at(0).contains(text(481))) << qPrintable(messages.at(0));
    EXPECT_EQ(contents(outside), before);
    // link.vmg is still a link and was not replaced by a regular file.
    EXPECT_TRUE(QFileInfo(machinePath(QStringLiteral("link.vmg"))).isSymLink());
}

// A generator that is there but cannot be read opens with the defaults; OK never writes them
// over it, and says why.
TEST_F(ConfigMachTest, AFileThatCouldNotBeReadIsNotWrittenOver)
{
    // Larger than any generator: a sparse file takes no room.
    const QString large = machinePath(QStringLiteral("large.vmg"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // resize makes a 17 MiB file without writing its bytes.
        ASSERT_TRUE(file.resize(qint64(17) * 1024 * 1024));
    }
    // A directory named like a generator, which cannot be read as one.
    ASSERT_TRUE(QDir().mkpath(machinePath(QStringLiteral("folder.vmg"))));
    const struct
    {
        const char *name;
        int reason;
    } rows[] = { { "large", 482 }, { "folder", 475 } };
    // Each opens with the defaults (Tolerance 0.001); OK is refused with one message giving the
    // write failure and the reason.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        VConfigMach editor(QString::fromLatin1(row.name));
        EXPECT_EQ(editor.optionBox(QStringLiteral("Tolerance"))->currentText(), "0.001");
        EXPECT_FALSE(pressOk(editor));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.at(0).startsWith(text(476))) << qPrintable(messages.at(0));
        EXPECT_TRUE(messages.at(0).contains(text(row.reason))) << qPrintable(messages.at(0));
    }
    // Neither the large file nor the directory was touched.
    EXPECT_EQ(QFileInfo(large).size(), qint64(17) * 1024 * 1024);
    EXPECT_TRUE(QFileInfo(machinePath(QStringLiteral("folder.vmg"))).isDir());
}

// A file that was read but gave no generator section (saved as UTF-16 by another editor, or
// binary junk) is never written over with the defaults the editor shows for it; an empty
// file is a new generator and is written.
TEST_F(ConfigMachTest, AFileWithoutAGeneratorSectionIsNotWrittenOver)
{
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    // iso.vmg re-encoded as UTF-16LE with a byte order mark.
    const QByteArray wide
        = utf16(QString::fromLatin1(contents(machinePath(QStringLiteral("iso.vmg")))));
    QByteArray junk(2 * 1024 * 1024, Qt::Uninitialized);
    // Fixed seed 2, so each run writes the same 2 MiB of junk.
    QRandomGenerator random(2);
    for (char &c : junk)
        c = char(random.bounded(256));
    const struct
    {
        const char *name;
        QByteArray bytes;
    } rows[] = { { "wide", wide }, { "junk", junk } };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = writeFile(QStringLiteral("machines/%1.vmg").arg(row.name), row.bytes);
        VConfigMach editor(QString::fromLatin1(row.name));
        EXPECT_FALSE(pressOk(editor));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.at(0).startsWith(text(476))) << qPrintable(messages.at(0));
        EXPECT_TRUE(messages.at(0).contains(text(497))) << qPrintable(messages.at(0));
        // The refused OK left the bytes exactly as written.
        EXPECT_EQ(contents(path), row.bytes);
    }
    // An empty file counts as a new generator: OK accepts and writes it with a [Code] section.
    const QString empty = writeFile(QStringLiteral("machines/empty.vmg"), QByteArray());
    VConfigMach editor(QStringLiteral("empty"));
    EXPECT_TRUE(pressOk(editor)) << qPrintable(messages.join('\n'));
    EXPECT_TRUE(contents(empty).contains("[Code]"));
}

TEST_F(ConfigMachTest, CancelLeavesTheFileAsItWas)
{
    const QString path = machinePath(QStringLiteral("iso.vmg"));
    const QByteArray before = contents(path);
    VConfigMach editor(QStringLiteral("iso"));
    editor.optionBox(QStringLiteral("Tolerance"))->setCurrentText(QStringLiteral("0.01"));
    // Cancel ends the editor as Rejected and writes nothing, although a value was edited.
    editor.cancelButton()->click();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(contents(path), before);
}

} // namespace
