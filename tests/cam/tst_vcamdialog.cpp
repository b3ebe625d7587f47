/*
 * Tests VCamDialog, which lists the generator files of the machines folder and fills rows of
 * parameters and per-layer parameters for a drawing. Each test writes generator files with
 * generatorText and builds the dialog on the fixture's three-layer VGraphic. It works the widgets
 * as a user would, then checks what accept() stores in the drawing: the generator path, extension,
 * sorting, direction, optimization, and the parameter letters and values. Values pass between
 * generators, the drawing and the dialog by letter, and the layer entry switches between one layer
 * and all of them. The later tests check that every text shows whole at several sizes and that OK
 * refuses values that are not numbers where a number is wanted.
 */
#include "cam/vcamdialog.h"

#include "cam/vcombobox.h"
#include "camtestsupport.h"
#include "core/vcamoptions.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A fixture with iso chosen in the settings and a drawing whose layer rows are cut (0), engrave
// (1) and drill (2).
class VCamDialogTest : public CamFolderTest
{
protected:
    void SetUp() override
    {
        CamFolderTest::SetUp();
        // savedLayerName belongs to the class, not to a dialog, so it is cleared to keep a name
        // left by an earlier test from reaching this one.
        VCamDialog::savedLayerName.clear();
        // A bare name without folder or extension; the dialog looks for it in the machines folder.
        ini->machineGenerator = "iso";
        for (const char *name : { "cut", "engrave", "drill" })
            drawing.addLayer(QLatin1String(name));
    }

    // Looks up a widget by object name; when none is found the test records the name and null
    // comes back.
    template<typename T> static T *child(const QDialog &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The texts of all entries in order, empty ones included, so whole lists can be compared.
    static QStringList items(const QComboBox *box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    // Chooses an entry of a combo as the user does, so that its activated() slot runs.
    static void choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << qPrintable(text);
        box->setCurrentIndex(index);
        // Qt emits activated only for user actions, not for setCurrentIndex, so it is sent by hand
        // after the index is set and the slot reads the new entry.
        emit box->activated(index);
    }

    // The drawing the dialog reads from and stores into.
    VGraphic drawing;
};

TEST_F(VCamDialogTest, ListsTheGeneratorsAndReadsTheChosenOne)
{
    // Extension tap and alphabetic sorting differ from iso's ngc and no sorting, so switching to
    // this generator shows that the options are read again.
    writeFile("machines/Mill.vmg", generatorText("Extension = tap\nSorting = a\n", "", ""));
    VCamDialog dialog(&drawing);
    auto *machine = child<VComboBox>(dialog, "mbmachine");
    // Upper case sorts first.
    EXPECT_EQ(items(machine), QStringList({ "mill", "iso" }));
    EXPECT_EQ(machine->currentText(), "iso");
    EXPECT_EQ(dialog.windowTitle(), "Quorrel");
    // The extension, the optimization check and the sorting and direction buttons come from the
    // shipped iso.vmg.
    EXPECT_EQ(dialog.extension(), "ngc");
    EXPECT_EQ(dialog.machineFilePath(), machinePath("iso.vmg"));
    EXPECT_TRUE(child<QCheckBox>(dialog, "cboptimization")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "cbcontcenter")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbnosort")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbnodirection")->isChecked());

    // One row per letter of parameterLetters, in order: t is row 0, n row 1, f row 2, p row 3 and
    // s row 4, and later tests address rows by these numbers.
    ASSERT_EQ(dialog.parameterCount(), 5);
    EXPECT_EQ(dialog.parameterLetters(), "tnfps");
    EXPECT_EQ(dialog.parameterLabel(0)->text(), "Tool number");
    EXPECT_EQ(dialog.parameterLabel(0)->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(dialog.parameterCombo(0)->isEditable());
    EXPECT_EQ(items(dialog.parameterCombo(0)), QStringList({ "1", "2", "3", "4", "5", "6" }));
    EXPECT_EQ(dialog.parameterCombo(1)->currentText(), "12000");
    ASSERT_EQ(dialog.layerParameterCount(), 1);
    EXPECT_EQ(dialog.layerParameterLetters(), "d");
    // A layer row starts with an empty entry, so a layer can be left without a value; the
    // parameter row above has none.
    EXPECT_EQ(items(dialog.layerParameterCombo(0)),
              QStringList({ "", "-1", "-0.5", "-2", "-3", "-5" }));
    EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), "-1");
    // The layer names follow the drawing's order after [All Layers], which stands for every layer
    // at once.
    EXPECT_EQ(items(child<VComboBox>(dialog, "mblayer")),
              QStringList({ "[All Layers]", "cut", "engrave", "drill" }));

    // Another generator re-reads options and rows; the file was found whatever its case.
    choose(machine, "mill");
    // Found although the file is named Mill.vmg and the entry reads mill.
    EXPECT_EQ(dialog.machineFilePath(), machinePath("Mill.vmg"));
    EXPECT_EQ(dialog.extension(), "tap");
    EXPECT_TRUE(child<QRadioButton>(dialog, "rbalphasort")->isChecked());
    EXPECT_EQ(dialog.parameterCount(), 0);
    // With no rows there is no combo, and a row index past the end gives null.
    EXPECT_EQ(dialog.parameterCombo(0), nullptr);

    EXPECT_TRUE(dialog.activateMachineGenerator(machinePath("Mill.vmg")));
    // The entry is matched by the file's name alone, whatever its folder or case, so
    // /elsewhere/ISO.VMG picks iso; a name with no listed file returns false and leaves the choice
    // as it was.
    EXPECT_TRUE(dialog.activateMachineGenerator("/elsewhere/ISO.VMG"));
    EXPECT_EQ(machine->currentText(), "iso");
    EXPECT_FALSE(dialog.activateMachineGenerator("lathe"));
    EXPECT_EQ(machine->currentText(), "iso");
}

TEST_F(VCamDialogTest, OptionsOfTheGeneratorFile)
{
    // Each case writes one generator, case.vmg, whose keys set one option. Sorting takes the word
    // layer as well as the letter c, and empty sorting is none. Optimization On unchecks the box
    // while 2 checks it. With no Extension key the extension is NC, and $t stays as written. Keys
    // in a section other than [Standards] leave the defaults.
    const struct
    {
        const char *name;
        QByteArray standards;
        QByteArray pointing; // extra lines after [Pointing]
        const char *radio; // the sorting or direction button that is on
        bool optimization;
        const char *extension;
    } cases[] = {
        { "layer in full", "Sorting = layer\n", "", "rblayersort", true, "NC" },
        { "empty sorting", "Sorting =\n", "", "rbnosort", true, "NC" },
        { "contour", "Sorting = c\n", "", "rbcontsort", true, "NC" },
        { "optimization On", "Optimization = On\n", "", "rbnosort", false, "NC" },
        { "optimization 2", "Optimization = 2\n", "", "rbnosort", true, "NC" },
        { "clockwise", "Direction = 2\n", "", "rbcwdirection", true, "NC" },
        { "side", "Direction = side\n", "", "rbsidedirection", true, "NC" },
        { "reference", "Extension = $t\n", "", "rbnosort", true, "$t" },
        { "keys elsewhere", "Extension = nc\n", "[Other]\nSorting = a\nDirection = 3\n",
          "rbnodirection", true, "nc" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The extra lines are appended after the generator text, in a section of their own.
        writeFile("machines/case.vmg", generatorText(c.standards, "", "") + c.pointing);
        ini->machineGenerator = "case";
        drawing.camOptionsSet = false; // a new drawing: the dialog reads the generator
        VCamDialog dialog(&drawing);
        EXPECT_TRUE(child<QRadioButton>(dialog, c.radio)->isChecked());
        EXPECT_EQ(child<QCheckBox>(dialog, "cboptimization")->isChecked(), c.optimization);
        EXPECT_EQ(dialog.extension(), c.extension);
        // accept stores the extension as the dialog shows it, so the drawing gets NC or $t
        // unchanged.
        dialog.accept();
        EXPECT_EQ(drawing.extension, c.extension);
    }
}

TEST_F(VCamDialogTest, OkStoresTheRunInTheDrawingAndCancelChangesNothing)
{
    {
        VCamDialog dialog(&drawing);
        child<QCheckBox>(dialog, "cbcontcenter")->setChecked(true);
        child<QRadioButton>(dialog, "rblayersort")->setChecked(true);
        child<QRadioButton>(dialog, "rbccwdirection")->setChecked(true);
        dialog.parameterCombo(2)->setCurrentText("750");
        // The buttons are taken in the order findChildren returns them: the first is OK, the
        // second Cancel.
        QTest::mouseClick(dialog.findChildren<QPushButton *>().at(0), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(drawing.camOptionsSet);
    // The drawing keeps the generator's full path, not the bare name iso from the settings.
    EXPECT_EQ(drawing.machineGenerator, machinePath("iso.vmg"));
    EXPECT_EQ(drawing.extension, "ngc");
    EXPECT_TRUE(drawing.optimization);
    EXPECT_TRUE(drawing.contourCenter);
    EXPECT_EQ(drawing.sorting, VCamOptions::SortLayer);
    EXPECT_EQ(drawing.direction, VCamOptions::DirectionCounterClockwise);
    EXPECT_EQ(drawing.parameterString, "tnfps");
    EXPECT_EQ(drawing.parameter[2], "750");
    // Row 4, s, was not touched and keeps the 5 the dialog showed.
    EXPECT_EQ(drawing.parameter[4], "5");
    EXPECT_EQ(drawing.layerParameterString, "d");
    // The depth row was left at -1 in the all-layers view, and accept writes it to each of the
    // three layers.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(drawing.layerParameter[row][0], "-1") << row;

    // Cancel after changing options and rows leaves every field as it was.
    VGraphic before;
    // A snapshot of the stored CAM values before the cancelled run, to compare against afterwards.
    before.copyParametersFrom(&drawing);
    {
        VCamDialog dialog(&drawing);
        child<QCheckBox>(dialog, "cboptimization")->setChecked(false);
        child<QRadioButton>(dialog, "rbalphasort")->setChecked(true);
        dialog.parameterCombo(0)->setCurrentText("9");
        dialog.layerParameterCombo(0)->setCurrentText("-3");
        QTest::mouseClick(dialog.findChildren<QPushButton *>().at(1), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(drawing.optimization, before.optimization);
    // SortLayer from the first run stays, although the alphabetic button was pressed.
    EXPECT_EQ(drawing.sorting, VCamOptions::SortLayer);
    EXPECT_EQ(drawing.parameterString, before.parameterString);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(drawing.parameter[i], before.parameter[i]);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(drawing.layerParameter[row][0], "-1");

    // The third button is connected to nothing.
    VCamDialog dialog(&drawing);
    QTest::mouseClick(dialog.findChildren<QPushButton *>().at(2), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(VCamDialogTest, StoredValuesAreMatchedByLetter)
{
    // Set up before, with the values in another order than the generator's rows.
    drawing.camOptionsSet = true;
    drawing.machineGenerator = machinePath("iso.vmg");
    drawing.sorting = VCamOptions::SortLayer;
    drawing.optimization = false;
    for (const char *pair : { "s9", "f450", "t3" })
        drawing.setParameter(QLatin1Char(pair[0]), QLatin1String(pair + 1));
    // x is no letter of the iso generator; it is stored, but no row shows it.
    drawing.setLayerParameter(0, 'x', "unused");
    drawing.setLayerParameter(0, 'd', "-0.5");
    drawing.setLayerParameter(2, 'd', "-4");

    VCamDialog dialog(&drawing);
    EXPECT_TRUE(child<QRadioButton>(dialog, "rblayersort")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(dialog, "cboptimization")->isChecked());
    EXPECT_EQ(dialog.parameterCombo(0)->currentText(), "3"); // t
    // n: not stored, so the generator's standard value; OK takes no empty number.
    EXPECT_EQ(dialog.parameterCombo(1)->currentText(), "12000");
    EXPECT_EQ(dialog.parameterCombo(2)->currentText(), "450"); // f
    EXPECT_EQ(dialog.parameterCombo(4)->currentText(), "9"); // s
    // The layers hold -0.5, nothing and -4, which differ, so the all-layers entry shows empty
    // while each layer keeps its own value.
    EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), "");
    EXPECT_EQ(dialog.layerParameter(0, 0), "-0.5");
    EXPECT_EQ(dialog.layerParameter(1, 0), "");
    EXPECT_EQ(dialog.layerParameter(2, 0), "-4");
    // -4 is not among iso's depth entries; the stored value is added to the list so that it can
    // show.
    EXPECT_TRUE(items(dialog.layerParameterCombo(0)).contains("-4"));

    dialog.accept();
    EXPECT_EQ(drawing.parameterString, "tnfps");
    EXPECT_EQ(drawing.parameter[0], "3");
    // n showed the standard 12000, and accept stores what each row shows.
    EXPECT_EQ(drawing.parameter[1], "12000");
    EXPECT_EQ(drawing.parameter[2], "450");
    EXPECT_EQ(drawing.parameter[4], "9");
    EXPECT_EQ(drawing.layerParameterString, "d");
    EXPECT_EQ(drawing.layerParameter[0][0], "-0.5");
    EXPECT_EQ(drawing.layerParameter[1][0], "");
    EXPECT_EQ(drawing.layerParameter[2][0], "-4");
}

TEST_F(VCamDialogTest, LayerParametersForAllLayersOrOne)
{
    drawing.camOptionsSet = true;
    drawing.machineGenerator = "iso";
    // Rows get -1, -2 and -3: cut -1, engrave -2, drill -3.
    for (int row = 0; row < 3; ++row)
        drawing.setLayerParameter(row, 'd', QString::number(-row - 1));

    {
        // All layers, a row left empty: every layer keeps its own value.
        VCamDialog dialog(&drawing);
        // The all-layers entry is empty because the layers differ, and accepting it writes nothing
        // over them.
        dialog.accept();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(drawing.layerParameter[row][0], QString::number(-row - 1));
    }
    {
        // One layer chosen, then a value: that layer only. Back to the layer, its value shows.
        VCamDialog dialog(&drawing);
        auto *layer = child<VComboBox>(dialog, "mblayer");
        choose(layer, "engrave");
        EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), "-2");
        dialog.layerParameterCombo(0)->setCurrentText("-5");
        choose(layer, "[All Layers]");
        // Back on [All Layers] the values differ again (-1, -5, -3), so the entry is empty.
        EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), "");
        // The -5 typed for engrave was held while another entry showed, and it shows again.
        choose(layer, "engrave");
        EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), "-5");
        dialog.accept();
        EXPECT_EQ(drawing.layerParameter[0][0], "-1");
        EXPECT_EQ(drawing.layerParameter[1][0], "-5");
        EXPECT_EQ(drawing.layerParameter[2][0], "-3");
    }
    {
        // One layer, its row emptied: that layer's value is erased.
        VCamDialog dialog(&drawing);
        choose(child<VComboBox>(dialog, "mblayer"), "drill");
        // Emptying the entry while one layer shows clears that layer only; in the all-layers view
        // an empty entry means keep.
        dialog.layerParameterCombo(0)->setCurrentText("");
        dialog.accept();
        EXPECT_EQ(drawing.layerParameter[1][0], "-5");
        EXPECT_EQ(drawing.layerParameter[2][0], "");
    }
    {
        // A value in the all-layers view goes to every layer.
        VCamDialog dialog(&drawing);
        // The all-layers entry starts empty because the values differ; typing -2 there sets all
        // three.
        dialog.layerParameterCombo(0)->setCurrentText("-2");
        dialog.accept();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(drawing.layerParameter[row][0], "-2");
    }
    {
        // Another generator with the same letter while one layer is shown: each layer keeps
        // its value, the shown one included.
        drawing.setLayerParameter(0, 'd', "-1");
        // other.vmg has one layer row, letter d, with standard value 7; the letter matches, so the
        // stored values outlive the switch.
        writeFile("machines/other.vmg", generatorText("", "", "LayerParameter free $d D 7 8\n"));
        VCamDialog dialog(&drawing);
        choose(child<VComboBox>(dialog, "mblayer"), "cut");
        choose(child<VComboBox>(dialog, "mbmachine"), "other");
        // cut was showing and keeps -1, not other.vmg's 7.
        EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), "-1");
        dialog.accept();
        EXPECT_EQ(drawing.layerParameter[0][0], "-1");
        EXPECT_EQ(drawing.layerParameter[1][0], "-2");
        EXPECT_EQ(drawing.layerParameter[2][0], "-2");
    }
    {
        // A generator without that letter: its own standard value on every layer.
        writeFile("machines/third.vmg", generatorText("", "", "LayerParameter free $z Z 7 8\n"));
        VCamDialog dialog(&drawing);
        choose(child<VComboBox>(dialog, "mblayer"), "cut");
        choose(child<VComboBox>(dialog, "mbmachine"), "third");
        EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), "7");
        dialog.accept();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(drawing.getLayerParameter(row, 0), "7") << row;
        EXPECT_EQ(drawing.layerParameterString, "z");
    }
}

// Values typed, then another generator chosen: what it shares with the one before by letter
// and kind stays, the rest takes the new generator's standard values. With the dialog's
// layer entry on one layer or on all, and with values from the drawing or typed anew.
TEST_F(VCamDialogTest, AnotherGeneratorKeepsTheValuesOfTheParametersItShares)
{
    // A derived copy: tool and feed as before, the spindle speed now per layer, a new
    // plunge feed, no safe height; the depth per layer as before.
    writeFile("machines/copy.vmg",
              generatorText("",
                            "Parameter free $t Tool_number 1 1 2 3\n"
                            "Parameter free $f Feed_mm/min 800 300 800\n"
                            "Parameter free $q Plunge_feed 150 150 300\n",
                            "LayerParameter free $d Cutting_depth -1 -1 -2\n"
                            "LayerParameter free $n Spindle_1/min 9000 9000\n"));
    // The cases differ in where the first values come from and which layer entry shows when the
    // generator changes; the results afterwards must be the same in each case.
    const struct
    {
        const char *name;
        bool fromDrawing;
        const char *shownLayer;
    } cases[] = {
        { "typed, all layers shown", false, "[All Layers]" },
        { "typed, one layer shown", false, "engrave" },
        { "from the drawing, one layer shown", true, "drill" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Values from earlier cases are cleared, so each case starts from iso's standard values or
        // from what it sets here.
        drawing.clearParameters();
        drawing.clearLayerParameters();
        drawing.camOptionsSet = c.fromDrawing;
        drawing.machineGenerator = "iso";
        if (c.fromDrawing) {
            drawing.setParameter('t', "4");
            drawing.setParameter('f', "555");
            drawing.setParameter('n', "24000");
            for (int row = 0; row < 3; ++row)
                drawing.setLayerParameter(row, 'd', row == 1 ? "-0.5" : "-3");
        }
        VCamDialog dialog(&drawing);
        auto *layer = child<VComboBox>(dialog, "mblayer");
        ASSERT_EQ(dialog.parameterLetters(), "tnfps");
        // Rows 0, 1 and 2 are iso's t, n and f.
        if (!c.fromDrawing) {
            dialog.parameterCombo(0)->setCurrentText("4");
            dialog.parameterCombo(1)->setCurrentText("24000");
            dialog.parameterCombo(2)->setCurrentText("555");
            // -3 on every layer, then -0.5 on "engrave".
            dialog.layerParameterCombo(0)->setCurrentText("-3");
            // Leaving the all-layers view holds -3 for each layer before engrave gets -0.5.
            choose(layer, "engrave");
            dialog.layerParameterCombo(0)->setCurrentText("-0.5");
        }
        choose(layer, QLatin1String(c.shownLayer));
        choose(child<VComboBox>(dialog, "mbmachine"), "copy");
        // copy.vmg keeps t and f, drops n, p and s, and adds q; n comes back as a layer row after
        // d.
        ASSERT_EQ(dialog.parameterLetters(), "tfq");
        ASSERT_EQ(dialog.layerParameterLetters(), "dn");
        EXPECT_EQ(dialog.parameterCombo(0)->currentText(), "4");
        EXPECT_EQ(dialog.parameterCombo(1)->currentText(), "555");
        // q is new, so it takes copy.vmg's standard 150.
        EXPECT_EQ(dialog.parameterCombo(2)->currentText(), "150");
        // The entry shown: the values of every layer differ, one layer shows its own.
        const QString shownDepth = QLatin1String(c.shownLayer) == "engrave" ? "-0.5"
            : QLatin1String(c.shownLayer) == "drill"                        ? "-3"
                                                                            : "";
        EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), shownDepth);
        // n was a parameter in iso and is a layer parameter here, which is another kind, so 24000
        // is not carried over and each layer gets 9000.
        EXPECT_EQ(dialog.layerParameterCombo(1)->currentText(), "9000");
        dialog.accept();
        EXPECT_EQ(drawing.machineGenerator, machinePath("copy.vmg"));
        EXPECT_EQ(drawing.parameterString, "tfq");
        EXPECT_EQ(drawing.getParameter(0), "4");
        EXPECT_EQ(drawing.getParameter(1), "555");
        EXPECT_EQ(drawing.getParameter(2), "150");
        EXPECT_EQ(drawing.layerParameterString, "dn");
        for (int row = 0; row < 3; ++row) {
            // Row 1, engrave, keeps -0.5 and the other two keep -3, whichever layer was showing.
            EXPECT_EQ(drawing.getLayerParameter(row, 0), row == 1 ? "-0.5" : "-3") << row;
            EXPECT_EQ(drawing.getLayerParameter(row, 1), "9000") << row;
        }
    }
}

TEST_F(VCamDialogTest, HundredLayersKeepTheirValuesThroughOk)
{
    // Layers 3 to 99 join cut, engrave and drill for 100 in all; each gets its own row number as
    // depth, so any mix-up of rows shows.
    for (int i = 3; i < 100; ++i)
        drawing.addLayer(QStringLiteral("layer%1").arg(i));
    ASSERT_EQ(drawing.countLayers(), 100);
    drawing.camOptionsSet = true;
    drawing.machineGenerator = "iso";
    for (int row = 0; row < 100; ++row)
        drawing.setLayerParameter(row, 'd', QString::number(row));
    VCamDialog dialog(&drawing);
    dialog.accept();
    for (int row = 0; row < 100; ++row)
        EXPECT_EQ(drawing.layerParameter[row][0], QString::number(row)) << row;
}

TEST_F(VCamDialogTest, RowsOfParameterLines)
{
    // Free rows are editable; fixed rows and rows of any other kind are not. A comment with no
    // $letter gives no row, and a Parameter line among the layer lines is no layer row.
    writeFile("machines/rows.vmg",
              generatorText("",
                            "Parameter free $a Two_words 1 2 3\n"
                            "Parameter fixed $b Fixed 1 1 2\n"
                            "Parameter other $c Other 0 0\n"
                            "// a Parameter comment without a letter\n",
                            "LayerParameter fixed $d Depth -1 -2 -3\n"
                            "Parameter free $e Not_a_layer_line 0 0\n"));
    ini->machineGenerator = "rows";
    VCamDialog dialog(&drawing);
    ASSERT_EQ(dialog.parameterLetters(), "abc");
    // Underscores in the description become blanks in the label.
    EXPECT_EQ(dialog.parameterLabel(0)->text(), "Two words");
    EXPECT_TRUE(dialog.parameterCombo(0)->isEditable());
    EXPECT_EQ(items(dialog.parameterCombo(0)), QStringList({ "1", "2", "3" }));
    EXPECT_EQ(dialog.parameterCombo(0)->currentText(), "1");
    EXPECT_FALSE(dialog.parameterCombo(1)->isEditable());
    // The repeated 1 of "Fixed 1 1 2" is listed once, giving the entries 1 and 2.
    EXPECT_EQ(items(dialog.parameterCombo(1)), QStringList({ "1", "2" }));
    EXPECT_FALSE(dialog.parameterCombo(2)->isEditable());
    ASSERT_EQ(dialog.layerParameterLetters(), "d");
    EXPECT_FALSE(dialog.layerParameterCombo(0)->isEditable());
    EXPECT_EQ(items(dialog.layerParameterCombo(0)), QStringList({ "", "-1", "-2", "-3" }));
    EXPECT_EQ(dialog.layerParameterCombo(0)->currentText(), "-1");
}

TEST_F(VCamDialogTest, GeneratorNotListedAndNoDrawing)
{
    // lathe has no file, so the entry shows iso but none of its options are read: no sorting
    // button is on, there are no rows, and accept stores an empty extension.
    ini->machineGenerator = "lathe";
    VCamDialog dialog(&drawing);
    EXPECT_EQ(child<VComboBox>(dialog, "mbmachine")->currentText(), "iso");
    EXPECT_FALSE(child<QRadioButton>(dialog, "rbnosort")->isChecked());
    EXPECT_EQ(dialog.parameterCount(), 0);
    dialog.accept();
    EXPECT_EQ(drawing.machineGenerator, machinePath("iso.vmg"));
    EXPECT_EQ(drawing.extension, "");
    EXPECT_EQ(drawing.sorting, VCamOptions::SortNone);
    EXPECT_EQ(drawing.parameterString, "");

    ini->machineGenerator = "iso";
    // Without a drawing the layer list is empty, while the generator's rows still fill and OK
    // still accepts.
    VCamDialog empty(nullptr);
    EXPECT_EQ(child<VComboBox>(empty, "mblayer")->count(), 0);
    EXPECT_EQ(empty.parameterCount(), 5);
    empty.accept();
    EXPECT_EQ(empty.result(), QDialog::Accepted);
}

TEST_F(VCamDialogTest, GeometryFromAndToTheSettings)
{
    ini->camDialogWindowWidth = 800;
    ini->camDialogWindowHeight = 500;
    ini->camDialogWindowX = 40;
    ini->camDialogWindowY = 30;
    {
        VCamDialog dialog(&drawing);
        // The kept size from the settings is applied when the dialog is made.
        EXPECT_EQ(dialog.size(), QSize(800, 500));
        dialog.show();
        dialog.resize(900, 600);
        QCoreApplication::processEvents();
        // Once events are processed, resizing the shown dialog writes the new size back to the
        // settings.
        EXPECT_EQ(ini->camDialogWindowWidth, 900);
        EXPECT_EQ(ini->camDialogWindowHeight, 600);
        // The rows follow the column width: (900 - 4 * 14) / 3 = 281.
        EXPECT_EQ(dialog.parameterCombo(0)->geometry(), QRect(150, 10, 100, 20));
        dialog.move(70, 80);
        QCoreApplication::processEvents();
        // The kept position is compared with dialog.x() rather than 70, because the window system
        // may adjust where the dialog lands.
        EXPECT_EQ(ini->camDialogWindowX, dialog.x());
    }
    // Without a kept size the dialog takes its minimum size: 655 x 430 or what its texts
    // need.
    ini->camDialogWindowWidth = 0;
    VCamDialog dialog(&drawing);
    EXPECT_EQ(dialog.size(), dialog.minimumSize());
    EXPECT_GE(dialog.width(), 655);
    EXPECT_GE(dialog.height(), 430);
}

TEST_F(VCamDialogTest, PictureOfTheDialog)
{
    drawing.camOptionsSet = false;
    VCamDialog dialog(&drawing);
    dialog.show();
    QCoreApplication::processEvents();
    // VANTREL_SCREENSHOT_DIR keeps the picture for a look; otherwise it goes with the test.
    const QString out = qEnvironmentVariable("VANTREL_SCREENSHOT_DIR", dir.path());
    // grab renders the dialog's widgets into a pixmap of the dialog's size.
    const QImage image = dialog.grab().toImage();
    EXPECT_EQ(image.size(), dialog.size());
    EXPECT_TRUE(image.save(out + "/camdialog.png"));
}

// The room the combo's edit field gives its text, as the style lays the field out.
int editFieldWidth(const QComboBox *box)
{
    QStyleOptionComboBox option;
    // The option takes the combo's state, so the style measures the field as it lays it out for
    // this combo.
    option.initFrom(box);
    option.editable = box->isEditable();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    // An edit field keeps a margin of its own on either side of the text.
    return field.width() - (box->isEditable() ? 4 : 0);
}

// What in the dialog does not show whole: a value wider than its field, a field or a button
// outside what holds it.
QStringList cutOff(const VCamDialog &dialog)
{
    // Each check adds a text that names the widget and the pixels, so a failure lists every place
    // that is cut off.
    QStringList problems;
    const auto checkValue = [&](const QComboBox *box, const QString &what) {
        // The current text's width in the combo's own font is measured against the field's room; a
        // value 70 pixels wide in a field of 66 gives "needs 70 pixels, has 66".
        const int needed = box->fontMetrics().horizontalAdvance(box->currentText());
        if (needed > editFieldWidth(box))
            problems << QStringLiteral("%1 \"%2\" needs %3 pixels, has %4")
                            .arg(what, box->currentText())
                            .arg(needed)
                            .arg(editFieldWidth(box));
        const QWidget *holder = box->parentWidget();
        if (!holder->rect().contains(box->geometry()))
            problems << what + QStringLiteral(" lies outside its area");
    };
    for (int i = 0; i < dialog.parameterCount(); ++i)
        checkValue(dialog.parameterCombo(i), dialog.parameterLabel(i)->text());
    for (int i = 0; i < dialog.layerParameterCount(); ++i)
        checkValue(dialog.layerParameterCombo(i), dialog.layerParameterLabel(i)->text());
    for (const char *name : { "mbmachine", "mblayer" })
        checkValue(dialog.findChild<QComboBox *>(QLatin1String(name)), QLatin1String(name));
    // A label narrower than its text shows only part of it.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        // A label whose size hint is wider than its width shows only part of its text.
        if (label->sizeHint().width() > label->width())
            problems << QStringLiteral("\"%1\" needs %2 pixels, has %3")
                            .arg(label->text())
                            .arg(label->sizeHint().width())
                            .arg(label->width());
        if (!label->parentWidget()->rect().contains(label->geometry()))
            problems << label->text() + QStringLiteral(" lies outside what holds it");
    }
    for (const QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        const QFontMetrics metrics = group->fontMetrics();
        // The title plus a margin of 16 pixels must fit the group's width, and the font's height
        // plus 4 must fit its height.
        if (metrics.horizontalAdvance(group->title()) + 16 > group->width()
            || metrics.height() + 4 > group->height())
            problems << QStringLiteral("the group %1 is cut").arg(group->title());
        if (!dialog.rect().contains(group->geometry()))
            problems << QStringLiteral("the group %1 lies outside the dialog").arg(group->title());
    }
    for (const QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        for (const QAbstractButton *button : group->findChildren<QAbstractButton *>()) {
            const QRect r = button->geometry();
            // The frame's line runs one pixel inside the group's edge.
            if (r.bottom() >= group->height() - 2 || r.right() >= group->width() - 1)
                problems << button->text() + QStringLiteral(" is cut by its group");
            // A button smaller than its size hint in either direction shows only part of its text.
            if (button->sizeHint().width() > r.width() || button->sizeHint().height() > r.height())
                problems << button->text() + QStringLiteral(" is smaller than its text");
        }
    }
    return problems;
}

// Five-digit values in every field, at the default size, at 1280 x 800 and on a second run:
// each shows whole what the program will get.
TEST_F(VCamDialogTest, EveryValueShowsWhole)
{
    // The standard values are five digits wide and the depth is -12.75, as wide as the fields must
    // hold.
    writeFile("machines/wide.vmg",
              generatorText("",
                            "Parameter free $t Tool_number 12345 1 12345\n"
                            "Parameter free $n Spindle_1/min 12000 6000 12000 24000\n"
                            "Parameter free $f Feed_mm/min 10000 300 10000\n"
                            "Parameter free $p Plunge_feed 20000 20000\n"
                            "Parameter free $s Safe_height 25000.5 5 25000.5\n",
                            "LayerParameter free $d Cutting_depth -12.75 -12.75 -0.5\n"));
    ini->machineGenerator = "wide";
    // The smallest size kept from an earlier run, and a size that fills a 1280 x 800 screen.
    const QSize sizes[] = { QSize(655, 430), QSize(1280, 800) };
    for (const QSize &size : sizes) {
        SCOPED_TRACE(qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        ini->camDialogWindowWidth = size.width();
        ini->camDialogWindowHeight = size.height();
        // Reset so each size starts from the generator's values, not from those the previous size
        // stored.
        drawing.camOptionsSet = false;
        {
            VCamDialog dialog(&drawing);
            dialog.show();
            QCoreApplication::processEvents();
            // A kept size too small for the texts grows to the dialog's minimum.
            ASSERT_EQ(dialog.size(), size.expandedTo(dialog.minimumSize()));
            EXPECT_EQ(dialog.parameterCombo(1)->currentText(), "12000");
            const QStringList problems = cutOff(dialog);
            EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
            dialog.accept();
        }
        // A second run shows the values the first one stored: the same depth on every layer
        // shows in the all-layers entry, as it will be written.
        ASSERT_TRUE(drawing.camOptionsSet);
        VCamDialog again(&drawing);
        again.show();
        QCoreApplication::processEvents();
        // All three layers got -12.75 in the first run, so the all-layers entry shows it instead
        // of staying empty.
        EXPECT_EQ(again.layerParameterCombo(0)->currentText(), "-12.75");
        EXPECT_EQ(again.parameterCombo(4)->currentText(), "25000.5");
        const QStringList problems = cutOff(again);
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
        again.accept();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(drawing.layerParameter[row][0], "-12.75") << row;
    }
}

// The shipped generator's descriptions under a name of six letters: at the size the dialog
// takes by itself, at the smallest size kept from an earlier run, and at the sizes a user
// makes of it on screens of 1280 x 800 and 1600 x 1000, every description, name, value,
// button and group shows whole.
TEST_F(VCamDialogTest, EveryTextShowsWhole)
{
    writeFile("machines/mymill.vmg",
              generatorText("",
                            "Parameter free $t Tool_number 1 1 2 3 4 5 6\n"
                            "Parameter free $n Spindle_1/min 12000 6000 12000 18000 24000\n"
                            "Parameter free $f Feed_mm/min 600 300 600 1200\n"
                            "Parameter free $p Plunge_feed 200 100 200 400\n"
                            "Parameter free $s Safe_height 5 2 5 10 20\n",
                            "LayerParameter free $d Cutting_depth -1 -0.5 -1 -2 -3 -5\n"));
    ini->machineGenerator = "mymill";
    // A long layer name puts the width of the layer entry to the test.
    drawing.addLayer(QStringLiteral("a_layer_with_a_long_name"));
    const struct
    {
        const char *name;
        QSize kept; // from the settings; none when empty
    } cases[] = {
        { "its own size", QSize() },
        { "the smallest size kept", QSize(655, 430) },
        { "1280 x 800", QSize(1200, 720) },
        { "1600 x 1000", QSize(1500, 900) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty kept size stores 0, so the dialog takes its own size.
        ini->camDialogWindowWidth = c.kept.isEmpty() ? 0 : c.kept.width();
        ini->camDialogWindowHeight = c.kept.isEmpty() ? 0 : c.kept.height();
        drawing.camOptionsSet = false;
        VCamDialog dialog(&drawing);
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(child<VComboBox>(dialog, "mbmachine")->currentText(), "mymill");
        if (!c.kept.isEmpty()) {
            // A kept size is a floor; the dialog may be larger when its texts need it.
            EXPECT_GE(dialog.width(), c.kept.width());
            EXPECT_GE(dialog.height(), c.kept.height());
        }
        const QStringList problems = cutOff(dialog);
        EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join('\n'));
        // Another generator with other rows: still whole.
        choose(child<VComboBox>(dialog, "mbmachine"), "iso");
        QCoreApplication::processEvents();
        const QStringList after = cutOff(dialog);
        EXPECT_TRUE(after.isEmpty()) << qPrintable(after.join('\n'));
    }
}

// Presses OK; a message box that shows is read and closed. Its text, empty when none showed.
QString pressOk(VCamDialog &dialog)
{
    QString message;
    // The timer keeps firing while a modal box waits, reads its text and closes it; when no box is
    // open it does nothing.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        }
    });
    closer.start(5);
    for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
        // Text 46 is OK's caption, and the button is found by it rather than by position.
        if (button->text() == VIni::instance()->getText(46))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    return message;
}

TEST_F(VCamDialogTest, OkRefusesAValueThatIsNoNumberWhereTheGeneratorWantsOne)
{
    // The iso generator: feed (row 2) and the cutting depth of each layer are numbers.
    writeFile("machines/words.vmg", generatorText("", "Parameter free $w Coolant On Off\n", ""));
    // Only engrave holds an element, so an empty depth is refused there but allowed on drill. A
    // value that is no number is refused on any layer, and cut, the first layer, is named.
    drawing.addLine(0, 0, 30000, 0, drawing.getLayerNumber("engrave"), false);
    const QString feed = "Feed mm/min";
    const QString depth = "Cutting depth";
    // names holds the parameter's description as it appears after text 461 in the message; empty
    // means OK must go through.
    const struct
    {
        const char *name;
        const char *generator;
        int row; // parameter row; -1: the depth of the layer below
        const char *layer; // the layer whose depth is set, or [All Layers]
        const char *value;
        QString names; // what the message names; empty: accepted
    } cases[] = {
        { "emptied depth", "iso", -1, "engrave", "", depth + " on layer engrave" },
        { "decimal comma", "iso", -1, "engrave", "-1,5", depth + " on layer engrave" },
        { "comma for all layers", "iso", -1, "[All Layers]", "-1,5", depth + " on layer cut" },
        { "emptied feed", "iso", 2, "", "", feed },
        { "feed with a comma", "iso", 2, "", "1,5", feed },
        { "trailing point", "iso", 2, "", "100.", feed },
        { "blank inside", "iso", 2, "", "10 0", feed },
        { "two signs", "iso", 2, "", "--5", feed },
        { "bare exponent", "iso", 2, "", "1e", feed },
        { "word", "iso", 2, "", "fast", feed },
        { "decimal", "iso", 2, "", "-1.5", "" },
        { "sign", "iso", 2, "", "+2", "" },
        { "leading point", "iso", 2, "", ".5", "" },
        { "exponent", "iso", 2, "", "1.5E-3", "" },
        { "reference", "iso", 2, "", "$t", "" },
        { "depth", "iso", -1, "engrave", "-0.25", "" },
        // A layer without elements writes nothing: its depth may stay empty.
        { "empty depth of an empty layer", "iso", -1, "drill", "", "" },
        { "standard value no number", "words", 0, "", "any text, even 1,5", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ini->machineGenerator = QLatin1String(c.generator);
        // Cleared so no layer name kept by the previous case reaches this dialog.
        VCamDialog::savedLayerName.clear();
        drawing.camOptionsSet = false;
        // Cleared so the checks below can tell that a refused OK stored nothing.
        drawing.parameterString.clear();
        VCamDialog dialog(&drawing);
        if (c.row >= 0) {
            dialog.parameterCombo(c.row)->setCurrentText(QLatin1String(c.value));
        } else {
            choose(child<VComboBox>(dialog, "mblayer"), QLatin1String(c.layer));
            dialog.layerParameterCombo(0)->setCurrentText(QLatin1String(c.value));
        }
        const QString message = pressOk(dialog);
        if (c.names.isEmpty()) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(drawing.camOptionsSet);
            continue;
        }
        // Refused with a message that names the parameter; the dialog stays and the drawing
        // is as it was.
        EXPECT_EQ(message, ini->getText(461) + " " + c.names);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(drawing.camOptionsSet);
        EXPECT_EQ(drawing.parameterString, "");
        // Mended, OK goes through.
        if (c.row >= 0)
            dialog.parameterCombo(c.row)->setCurrentText("7");
        else
            dialog.layerParameterCombo(0)->setCurrentText("-2");
        EXPECT_EQ(pressOk(dialog), "");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(drawing.camOptionsSet);
    }
}

TEST_F(VCamDialogTest, KeysInAnOpenListActOnTheListOnly)
{
    // Each case opens the feed's list, moves its highlight to 1200 and presses one key. The dialog
    // must stay open, and only the list reacts.
    const struct
    {
        const char *name;
        Qt::Key key;
        const char *chosen; // the feed afterwards
    } cases[] = {
        { "Return chooses the item", Qt::Key_Return, "1200" },
        { "Enter chooses the item", Qt::Key_Enter, "1200" },
        { "Escape closes the list", Qt::Key_Escape, "600" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VCamDialog dialog(&drawing);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        VComboBox *combo = dialog.parameterCombo(2);
        ASSERT_EQ(combo->currentText(), "600");
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
        // Moves the list's highlight to 1200 without choosing it, so the key decides.
        list->setCurrentIndex(list->model()->index(combo->findText("1200"), 0));
        QTest::keyClick(list, c.key);
        QTest::qWait(200); // a button's click by key comes a little later
        EXPECT_TRUE(dialog.isVisible());
        // The key reached the open list only: the dialog neither closed nor accepted.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(combo->currentText(), QLatin1String(c.chosen));
        EXPECT_FALSE(drawing.camOptionsSet);
        EXPECT_FALSE(list->isVisible());
    }
    // With the list closed Return presses OK and Escape cancels, wherever the focus is.
    for (const auto &[key, result] : { std::pair { Qt::Key_Return, QDialog::Accepted },
                                       std::pair { Qt::Key_Escape, QDialog::Rejected } }) {
        VCamDialog dialog(&drawing);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // -1 is no result the dialog sets by itself, so the result afterwards shows which button
        // the key reached.
        dialog.setResult(-1);
        dialog.parameterCombo(2)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), key);
        QTest::qWait(200);
        EXPECT_EQ(dialog.result(), result) << key;
    }
}

} // namespace
