/*
 * Tests VComboBox's list helpers: unique insertion and lookup, setting the current text on
 * read-only and editable boxes, and filling the list from generator files, drawing layers,
 * generator parameters and orders, order-template tags, word lists, another box and the font list.
 * Each test builds a fresh box, fills it and compares the item texts gathered by items() with an
 * expected list. The folder tests use CamFolderTest for a temporary program folder written with
 * writeFile. A fill with nothing to read returns false; depending on the method the box is then
 * left empty or keeps its earlier items.
 */
#include "cam/vcombobox.h"

#include "camtestsupport.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "files/vfonts.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Collects every item text in index order, so a whole list can be checked with one EXPECT_EQ.
QStringList items(const QComboBox &box)
{
    QStringList list;
    for (int i = 0; i < box.count(); ++i)
        list << box.itemText(i);
    return list;
}

TEST(VComboBox, InsertUniqueKeepsItemsAndCurrentText)
{
    VComboBox box;
    EXPECT_FALSE(box.isEditable());
    box.insertUnique("a");
    box.insertUnique("b");
    EXPECT_EQ(box.currentText(), "a");
    // Inserting "c" at index 0 moves "a" to index 1, yet "a" stays current: insertUnique keeps the
    // current text, not the current index.
    box.insertUnique("c", 0);
    EXPECT_EQ(items(box), QStringList({ "c", "a", "b" }));
    EXPECT_EQ(box.currentText(), "a");
    // "b" is already present, so this insert changes neither the order nor the current item.
    box.insertUnique("b", 0);
    EXPECT_EQ(items(box), QStringList({ "c", "a", "b" }));
    EXPECT_EQ(box.currentText(), "a");
    EXPECT_EQ(box.findItem("b"), 2);
    // findItem matches case-sensitively.
    EXPECT_EQ(box.findItem("B"), -1);
    // "b " with a trailing blank is a separate item, and removeText("b") removes only the exact
    // match, so "b " is kept.
    box.insertUnique("b ");
    box.removeText("b");
    EXPECT_EQ(items(box), QStringList({ "c", "a", "b " }));
}

TEST(VComboBox, SetCurrentTextOnReadOnlyAndEditableBoxes)
{
    VComboBox box;
    box.insertUnique("1");
    box.insertUnique("2");
    // On a non-editable box a text that is not among the items is ignored and "1" stays current.
    box.setCurrentText("3");
    EXPECT_EQ(box.currentText(), "1");
    box.setCurrentText("2");
    EXPECT_EQ(box.currentText(), "2");

    VComboBox editable(true, nullptr, "e");
    EXPECT_EQ(editable.objectName(), "e");
    editable.insertUnique("1");
    editable.insertUnique("2");
    // An editable box shows any typed text without adding it to the items.
    editable.setCurrentText("7.5");
    EXPECT_EQ(editable.currentText(), "7.5");
    EXPECT_EQ(items(editable), QStringList({ "1", "2" }));
}

TEST(VComboBox, SelectTextTakesTheEntryOfAReference)
{
    VComboBox box;
    box.insertUnique(VComboBox::parameterEntry('a', "Feed rate"));
    box.insertUnique(VComboBox::parameterEntry('b', "Depth"));
    // Given only the reference "$b", selectText picks the entry built from it; a null string
    // afterwards leaves that selection.
    box.selectText("$b");
    EXPECT_EQ(box.currentText(), "$b (Depth)");
    box.selectText(QString());
    EXPECT_EQ(box.currentText(), "$b (Depth)");
}

// Gives these tests the temporary program folder and writeFile of CamFolderTest.
class VComboBoxFolderTest : public CamFolderTest
{
};

TEST_F(VComboBoxFolderTest, MachineGeneratorsAreListedByFileNameInLowerCase)
{
    writeFile("machines/a.vmg", "");
    writeFile("machines/Bz.vmg", "");
    writeFile("machines/ISO.vmg", "");
    writeFile("machines/old.vm_", "");
    writeFile("machines/notes.txt", "");
    // A directory named like a generator is not listed, and neither are the ".vm_" and ".txt"
    // files.
    QDir(dir.path()).mkpath("machines/folder.vmg");
    VComboBox box;
    // "stale" must be gone after the fill, so filling replaces earlier items.
    box.insertUnique("stale");
    ASSERT_TRUE(box.fillInMachineGenerators(true));
    // Upper case sorts first; "ISO.vmg" and "iso.vmg" give one entry.
    EXPECT_EQ(items(box), QStringList({ "bz", "iso", "a" }));

    // With the program folder set to a missing path the fill returns false and leaves the box
    // empty.
    ini->setProgramFolder(dir.filePath("nowhere"));
    EXPECT_FALSE(box.fillInMachineGenerators(true));
    EXPECT_EQ(box.count(), 0);
}

TEST_F(VComboBoxFolderTest, LayersWithTheAllLayersEntryOnTop)
{
    VGraphic drawing;
    drawing.addLayer("cut");
    drawing.addLayer("engrave");
    drawing.addLayer("drill");
    // The third layer now shares the name "cut", and the list below shows that name once.
    drawing.layers[2]->name = "cut"; // two layers of one name
    VComboBox box;
    // With the second argument true, "[All Layers]" is put on top and becomes the current item.
    ASSERT_TRUE(box.fillInLayers(&drawing, true, true));
    EXPECT_EQ(items(box), QStringList({ "[All Layers]", "cut", "engrave" }));
    EXPECT_EQ(box.currentIndex(), 0);
    ASSERT_TRUE(box.fillInLayers(&drawing, false, true));
    EXPECT_EQ(items(box), QStringList({ "cut", "engrave" }));
    // A null drawing returns false and keeps the two items of the previous fill.
    EXPECT_FALSE(box.fillInLayers(nullptr, true, true));
    EXPECT_EQ(box.count(), 2);
}

TEST_F(VComboBoxFolderTest, ParametersAndOrdersOfAGenerator)
{
    // One free parameter $a, whose underscore shows as a blank, a commented line that adds
    // nothing, a layer parameter $d, and a [Code] section whose comment line is not taken as an
    // order.
    writeFile("machines/Mill.vmg",
              generatorText("Extension = nc\n",
                            "Parameter free $a Two_words 1 2 3\n// no Parameter here\n",
                            "LayerParameter fixed $d Depth -1 -2\n")
                  + "[Code]\n// a comment\nOrderArcCW\n  {G2<NewLine>}\n");
    VComboBox box(true, nullptr);
    box.setCurrentText("kept");
    // With the second argument false only the free parameter is listed; true adds the layer
    // parameter $d. The editable box keeps its typed text across the refill.
    ASSERT_TRUE(box.fillInParameters("mill", false, true));
    EXPECT_EQ(items(box), QStringList({ "$a (Two words)" }));
    EXPECT_EQ(box.currentText(), "kept");
    ASSERT_TRUE(box.fillInParameters("mill", true, false));
    EXPECT_EQ(items(box), QStringList({ "$a (Two words)", "$d (Depth)" }));

    // A missing generator returns false and keeps the previous two items.
    EXPECT_FALSE(box.fillInParameters("missing", true, true));
    EXPECT_EQ(box.count(), 2);

    VComboBox orders;
    // "MILL" finds the same Mill.vmg that "mill" found above.
    ASSERT_TRUE(orders.fillInOrders("MILL", true));
    EXPECT_EQ(items(orders), QStringList({ "OrderLine", "OrderArcCW" }));
    EXPECT_FALSE(orders.fillInOrders("missing", true));
    EXPECT_EQ(orders.count(), 2);
}

TEST(VComboBox, OrderTagsOfTemplatesThenTheFixedTags)
{
    VComboBox box;
    const QStringList templates = {
        "OrderLine\n  {G1 X<X2Abs> Y<Y2Abs><if:poschanged1> F</if><Own>}",
        "Other {<Second><X1Abs>}",
    };
    // The list has one item more than fixedOrderTags(): "<Second>" is the only added tag. "<Own>",
    // given as the tag to leave out, does not appear, "<if:poschanged1>" is listed as "<if:>",
    // closing tags are not listed, and "<X1Abs>" appears once.
    ASSERT_TRUE(box.fillInOrderTags(templates, "<Own>", true));
    const QStringList list = items(box);
    ASSERT_GE(list.size(), 4);
    EXPECT_EQ(list.at(0), "<X2Abs>");
    EXPECT_EQ(list.at(1), "<Y2Abs>");
    EXPECT_EQ(list.at(2), "<if:>");
    EXPECT_EQ(list.last(), "<Second>");
    EXPECT_FALSE(list.contains("<Own>"));
    EXPECT_FALSE(list.contains("<if:poschanged1>"));
    EXPECT_FALSE(list.contains("</if>"));
    EXPECT_EQ(list.count("<X1Abs>"), 1);
    EXPECT_EQ(list.size(), VComboBox::fixedOrderTags().size() + 1);

    // The fixed tag given to leave out is left out too.
    ASSERT_TRUE(box.fillInOrderTags({ "A {}" }, "<NewLine>", true));
    EXPECT_FALSE(items(box).contains("<NewLine>"));
    // An empty template list returns false and empties the box.
    EXPECT_FALSE(box.fillInOrderTags({}, QString(), true));
    EXPECT_EQ(box.count(), 0);
}

TEST(VComboBox, WordsStringsAndPositionConditions)
{
    // fillInWords splits on any run of blanks and line breaks, drops repeats and cuts a word to
    // 127 characters; the 200 'w' word gives 127.
    const struct
    {
        const char *name;
        QString words;
        QStringList expected;
    } cases[] = {
        { "digits", "0 1 2 3 4 5 6 7 8 9", { "0", "1", "2", "3", "4", "5", "6", "7", "8", "9" } },
        { "blanks and breaks", "a   b\nc\r\nd", { "a", "b", "c", "d" } },
        { "repeated", "x y x", { "x", "y" } },
        { "empty", "", {} },
        { "long word", QString(200, 'w'), { QString(127, 'w') } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        VComboBox box;
        EXPECT_TRUE(box.fillInWords(c.words, true));
        EXPECT_EQ(items(box), c.expected);
    }
    VComboBox box;
    // A null string returns false, while the empty but non-null "" case above returned true with
    // no items.
    EXPECT_FALSE(box.fillInWords(QString(), true));

    box.insertUnique("poschanged1");
    box.insertUnique("other");
    // "poschanged2" is appended after the existing items, and "poschanged1" is not added again.
    EXPECT_TRUE(box.fillInPosChanged(false));
    EXPECT_EQ(items(box), QStringList({ "poschanged1", "other", "poschanged2" }));

    VComboBox copy(true, nullptr);
    copy.setCurrentText("typed");
    // fillInStrings copies the items of another box and keeps the editable box's typed text.
    EXPECT_TRUE(copy.fillInStrings(&box, true));
    EXPECT_EQ(items(copy), items(box));
    EXPECT_EQ(copy.currentText(), "typed");
    // A null source still returns true and leaves the copied items as they are.
    EXPECT_TRUE(copy.fillInStrings(nullptr, true));
    EXPECT_EQ(items(copy), items(box));
}

TEST(VComboBox, FontsOfTheFontsFolder)
{
    // The font list is read once per process, from the folder set at the first use: run on
    // its own (as CTest does) this test reads the shipped fonts; after tests whose folder
    // held none it sees the empty list.
    VIni::instance()->setProgramFolder(QDir::cleanPath(sourceDataPath(QString())));
    const VFonts *list = fonts();
    VComboBox box;
    box.insertUnique("old");
    // With no fonts the fill returns false and also removes "old".
    if (list->numFonts() == 0) {
        EXPECT_FALSE(box.fillInFonts(true));
        EXPECT_EQ(box.count(), 0);
        return;
    }
    ASSERT_TRUE(box.fillInFonts(true));
    // Otherwise the items are the font names, one for one and in order.
    ASSERT_EQ(box.count(), list->numFonts());
    for (int i = 0; i < list->numFonts(); ++i)
        EXPECT_EQ(box.itemText(i), list->getFontName(i));
}

} // namespace
