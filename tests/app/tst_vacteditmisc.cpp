/*
 * Drives the edit commands delete, change layer, text to strokes, edit text and zero point through
 * the main window, the way a user would. Each test builds a small drawing and tags some of it. It
 * then starts a command by its slot name and answers every modal dialog with a callback. The
 * runner returns how many dialogs were shown. The checks then cover the drawing as strings, the
 * command state in action and actionStep, the undo counters and the modified flag. Every test runs
 * twice, once for each NearAndFar value (0 and 25000), so coordinates are given relative to base.
 */
#include "cam/vcombobox.h"
#include "cam/vinputdialog.h"
#include "core/vini.h"
#include "core/vstrokefonts.h"
#include "editcommandfixture.h"
#include "files/vfonts.h"
#include "widgets/vfontdialog.h"
#include "widgets/vmultilineedit.h"
#include "widgets/vstatuspanel.h"

#include <QFile>
#include <QMessageBox>


namespace {

using MiscCommandTest = TaggedEditTest;

// The shipped stroke fonts lay the texts out: texts get their strokes and boxes. (The
// window has read the empty fonts folder of the test's program folder already.)
void useShippedFonts()
{
    // A function-local static loads the fonts once and lives for the rest of the run. The provider
    // lambda can therefore return its address without capturing anything, and that pointer stays
    // valid across tests.
    static const VFonts shipped(sourceDataPath(QStringLiteral("fonts")));
    // An ASSERT in a void helper only returns from the helper. If the folder holds no fonts, the
    // provider is left as it was.
    ASSERT_GT(shipped.numFonts(), 0);
    VStrokeFonts::setProvider([]() -> const VStrokeFonts * { return &shipped; });
}

// Both lines are tagged, then the second is untagged, so delete must take only the first. An
// action and actionStep of -1 show that the command ended by itself without waiting for more
// input.
TEST_P(MiscCommandTest, DeleteRemovesTheTaggedAndUndoBringsThemBack)
{
    addLine(0, 0, 10, 0);
    const int kept = addLine(0, 5, 10, 5);
    graphic->tagAll(false);
    // addLine returns the element's index, so kept picks out the second line in elements.
    graphic->elements.at(kept)->clearFlags(VElement::TAGGED);
    startTagged("editDelete");
    EXPECT_EQ(graphic->action, -1);
    EXPECT_EQ(graphic->actionStep, -1);
    // drawing() gives one string per visible element, with coordinates measured from base.
    EXPECT_EQ(drawing(), QStringList{ "line 0.000,5.000 10.000,5.000" });
    graphic->undo();
    EXPECT_EQ(drawing().size(), 2);
}

// The layer dialog: a typed name, an existing layer, or cancelled.
struct LayerCase
{
    // Label that SCOPED_TRACE prints for a failing case.
    const char *name;
    // Text put into the dialog's combo box before OK.
    const char *answer; // null: cancelled
    // Whether the line must end up on the layer named by answer.
    bool moved;
};

TEST_P(MiscCommandTest, ChangeLayerMovesTheTaggedToTheNamedLayer)
{
    // The name milled is not a layer yet, so accepting it makes a new layer. The name existing is
    // added just below, so that case reuses it. The last case presses Cancel.
    const LayerCase cases[] = {
        { "NewName", "milled", true },
        { "Existing", "existing", true },
        { "Cancelled", nullptr, false },
    };
    graphic->addLayer("existing");
    for (const LayerCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from an emptied drawing holding one tagged line.
        graphic->deleteElements();
        addLine(0, 0, 10, 0);
        graphic->tagAll(false);
        // Kept so the cancelled case can show that no undo step was opened.
        const int step = graphic->nextUndoStep;
        const int shown = runWithModals([&] { startTagged("editLayer"); },
                                        { [&](QWidget *top) {
                                            auto *dialog = qobject_cast<VInputDialog *>(top);
                                            ASSERT_TRUE(dialog);
                                            // The dialog opens with the text default in it,
                                            // whatever layer the line is on.
                                            EXPECT_EQ(dialog->getText(), "default");
                                            if (!c.answer) {
                                                dialog->reject();
                                                return;
                                            }
                                            dialog->comboBox()->setEditText(c.answer);
                                            dialog->accept();
                                        } });
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(graphic->action, -1);
        ASSERT_EQ(drawing().size(), 1);
        const VElement *line = graphic->elements.last();
        if (c.moved) {
            EXPECT_EQ(graphic->getLayerName(line->layer), c.answer);
            EXPECT_FALSE(line->hasFlags(VElement::TAGGED));
            // Undo must put the line back on its former layer, so after undo the layer name
            // differs from the answer.
            graphic->undo();
            EXPECT_NE(graphic->getLayerName(graphic->elements.first()->layer), c.answer);
        } else {
            // A cancelled dialog leaves the undo counter where it was.
            EXPECT_EQ(graphic->nextUndoStep, step);
        }
    }
}

// Change layer and delete with nothing tagged: a message says so before anything is asked;
// no layer is made, no undo step opens and the drawing is not marked changed.
TEST_P(MiscCommandTest, NothingTaggedChangesNothingAndSaysSo)
{
    // Both commands run against the same one-line, untagged drawing, rebuilt for each slot.
    for (const char *slot : { "editLayer", "editDelete" }) {
        SCOPED_TRACE(slot);
        graphic->deleteElements();
        addLine(0, 0, 10, 0);
        graphic->tagNothing(false);
        // Cleared first, so that any change the command made would show up as modified.
        graphic->setModified(false);
        const int step = graphic->nextUndoStep;
        const int layers = graphic->countLayers();
        QString told;
        const int shown = runWithModals([&] { startTagged(slot); },
                                        { [&](QWidget *top) {
                                            auto *box = qobject_cast<QMessageBox *>(top);
                                            ASSERT_TRUE(box);
                                            told = box->text();
                                            box->accept();
                                        } });
        EXPECT_EQ(shown, 1);
        // The message is the one stored under text number 496, the same text the move commands
        // show when nothing is tagged.
        EXPECT_EQ(told, VIni::instance()->getText(496));
        EXPECT_EQ(graphic->action, -1);
        EXPECT_EQ(drawing(), QStringList { "line 0.000,0.000 10.000,0.000" });
        EXPECT_EQ(graphic->nextUndoStep, step);
        EXPECT_FALSE(graphic->isModified());
        EXPECT_EQ(graphic->countLayers(), layers);
    }
}

// The cutting length counts a text as the strokes the tool cuts: the same before and after
// the text is turned into its strokes.
TEST_P(MiscCommandTest, TheCuttingLengthCountsTheStrokesOfTexts)
{
    // Without the shipped fonts the text would have no strokes, and both cutting lengths would
    // miss it.
    useShippedFonts();
    // The line is 30 long, so a result above 40 means the text adds more than 10 to the cutting
    // length.
    addLine(0, -20, 30, -20);
    // By the argument order used in the kept-text test, this is font 0, height 10, angle 0, radius
    // 0, letter spacing 2, word spacing 6, line distance 14, layer 0.
    graphic->addText(base, base, 0, "LV", graphic->textFlags, 10, 0, 0, 2, 6, 14, 0, true);
    graphic->startUndoStep();
    const double asText = graphic->getCuttingWay();
    EXPECT_GT(asText, 30.0 + 10.0);
    graphic->tagAll(false);
    // The line comes first in elements; untagging it leaves only the text to be turned into
    // strokes.
    graphic->elements.first()->clearFlags(VElement::TAGGED);
    startTagged("editTextElements");
    // More than two elements means the line plus at least two strokes replaced the single text.
    ASSERT_GT(drawing().size(), 2);
    // The strokes as lines must add up to what the text counted as, within 0.01.
    EXPECT_NEAR(graphic->getCuttingWay(), asText, 0.01);
}

TEST_P(MiscCommandTest, TextToElementsReplacesTheTaggedTextByStrokes)
{
    useShippedFonts();
    graphic->addText(base, base, 0, "L", graphic->textFlags, 10, 0, 0, 2, 6, 14, 0, true);
    graphic->startUndoStep();
    graphic->tagAll(false);
    startTagged("editTextElements");
    const QStringList strokes = drawing();
    EXPECT_FALSE(strokes.isEmpty());
    for (const QString &s : strokes)
        EXPECT_FALSE(s.startsWith("text")) << s.toStdString();
    // After the conversion the command stays at step 1, waiting, until a right click ends it.
    EXPECT_EQ(graphic->actionStep, 1);
    rightClick();
    EXPECT_EQ(graphic->action, -1);
    graphic->undo();
    // One undo brings back the single text, so the whole conversion was one undo step.
    EXPECT_EQ(drawing(), QStringList{ "text L 0.000,0.000" });
}

TEST_P(MiscCommandTest, EditTextKeepsTheLayerAndIsOneUndoStep)
{
    useShippedFonts();
    const int layer = graphic->addLayer("words");
    graphic->addText(base, base, 0, "old", graphic->textFlags, 10, 0, 0, 2, 6, 14, layer, true);
    graphic->startUndoStep();
    start("editText");
    // Text number 410 is the hint shown while the command waits for a text to be clicked.
    EXPECT_EQ(win->statusPanelWidget()->text1(), VIni::instance()->getText(410));
    // Cancelled first: nothing changes.
    EXPECT_EQ(clickWith(3, 3, { [](QWidget *top) { qobject_cast<QDialog *>(top)->reject(); } }),
              1);
    EXPECT_EQ(drawing(), QStringList{ "text old 0.000,0.000" });
    QString shown;
    EXPECT_EQ(clickWith(3, 3,
                        { [&](QWidget *top) {
                            auto *dialog = qobject_cast<VFontDialog *>(top);
                            ASSERT_TRUE(dialog);
                            // The dialog's editor must show the clicked text as it was before the
                            // change.
                            shown = dialog->editor()->toPlainText();
                            dialog->editor()->setPlainText("new");
                            dialog->okButton()->click();
                        } }),
              1);
    EXPECT_EQ(shown, "old");
    EXPECT_EQ(drawing(), QStringList{ "text new 0.000,0.000" });
    // The edited text keeps the layer words rather than moving to the current layer.
    EXPECT_EQ(graphic->getLayerName(graphic->elements.last()->layer), "words");
    // A click on nothing does nothing.
    EXPECT_EQ(clickWith(300, 300, {}), 0);
    // One undo returns to old, so the edit was a single undo step.
    graphic->undo();
    EXPECT_EQ(drawing(), QStringList{ "text old 0.000,0.000" });
    rightClick();
    EXPECT_EQ(graphic->action, -1);
}

// A text and its own settings; Edit text with OK pressed unchanged must leave it as it was.
struct KeptTextCase
{
    // Trace label.
    const char *name;
    // Font name, looked up among the shipped fonts.
    const char *font;
    const char *text;
    // Text flags, straight or arc, with an alignment, as passed to addText.
    quint32 flags;
    // Given to addText in the order height, angle, radius, letter spacing, word spacing, line
    // distance.
    float height, letterSpacing, wordSpacing, lineDistance, angle, radius;
};

TEST_P(MiscCommandTest, EditTextWithAnUnchangedOkLeavesTheTextAsItWas)
{
    useShippedFonts();
    const quint32 left = VElement::TEXTSTRAIGHT | VElement::TEXTLEFT;
    // Spacings a file gives as fractions of an uneven height, worked out in float.
    const float uneven = 3.33f;
    const KeptTextCase cases[] = {
        { "OwnSpacings", "normal", "PLATE 7", left, 10, 7, 9, 20, 0, 0 },
        { "CursiveLetterSpacing0", "cursive", "Cut here", left, 8, 0, 4.8f, 11.2f, 0, 0 },
        { "SpacingFiveEverywhere", "normal", "SERIAL 0042", left, 12.5f, 5, 5, 5, 0, 0 },
        { "TwoLinesTurnedRightAligned", "normal", "A1\nB2",
          VElement::TEXTSTRAIGHT | VElement::TEXTRIGHT, 6, 1.5f, 4, 9.5f, 33.5f, 0 },
        { "CentredOnAnArc", "cursive", "ROUND", VElement::TEXTARCCW | VElement::TEXTCENTER, 5,
          1, 3, 7, 0, 40 },
        { "FractionsOfAnUnevenHeight", "normal", "M6 x 1", left, uneven, 0.2f * uneven,
          0.6f * uneven, 1.4f * uneven, 0, 0 },
    };
    for (const KeptTextCase &c : cases) {
        SCOPED_TRACE(c.name);
        graphic->deleteElements();
        // The settings for new texts stand elsewhere: they must not leak into the text.
        graphic->textProportional = true;
        const int font = VStrokeFonts::instance()->getFontNumber(c.font);
        // A negative number means the shipped fonts hold no font of that name.
        ASSERT_GE(font, 0);
        const int index = graphic->addText(base, base, font, c.text,
                                           c.flags, c.height, c.angle, c.radius, c.letterSpacing,
                                           c.wordSpacing, c.lineDistance, 0, true);
        graphic->startUndoStep();
        ASSERT_GE(index, 0);
        // A copy of the text taken before the command, to compare every field against afterwards.
        const VElement old(*graphic->elements.at(index));
        // undoStep, not nextUndoStep, is compared, to show that no step was recorded.
        const int stepBefore = graphic->undoStep;
        start("editText");
        // clickWith takes coordinates relative to base, so the centre of the text's box is given
        // less base.
        const int shown
            = clickWith((old.left + old.right) / 2 - base, (old.top + old.bottom) / 2 - base,
                        { [](QWidget *top) {
                            auto *dialog = qobject_cast<VFontDialog *>(top);
                            ASSERT_TRUE(dialog);
                            dialog->okButton()->click();
                        } });
        // Ends the command before the checks, so its state cannot affect them.
        rightClick();
        ASSERT_EQ(shown, 1);
        // The text itself stays, with no new undo step.
        ASSERT_EQ(graphic->elements.size(), 1);
        EXPECT_EQ(graphic->undoStep, stepBefore);
        const VElement *now = graphic->elements.last();
        EXPECT_FALSE(now->hasFlags(VElement::DELETED));
        EXPECT_EQ(now->text, old.text);
        // Only the bits within TEXTFLAGS are compared; other flags such as tagging may differ.
        EXPECT_EQ(now->flags & VElement::TEXTFLAGS, old.flags & VElement::TEXTFLAGS);
        EXPECT_EQ(now->layer, old.layer);
        // Pairs each stored member with the setting its label names. EXPECT_EQ compares the floats
        // exactly, so even one rounding step of drift fails.
        const struct
        {
            const char *field;
            float was, is;
        } fields[] = {
            { "x", old.x1, now->x1 },           { "y", old.y1, now->y1 },
            { "letter", old.x2, now->x2 },      { "height", old.y2, now->y2 },
            { "word", old.cx, now->cx },        { "line", old.cy, now->cy },
            { "radius", old.cr, now->cr },      { "angle", old.a1, now->a1 },
            { "font", old.a2, now->a2 },        { "left", old.left, now->left },
            { "top", old.top, now->top },       { "right", old.right, now->right },
            { "bottom", old.bottom, now->bottom },
        };
        for (const auto &f : fields)
            EXPECT_EQ(f.is, f.was) << f.field;
    }
}

// Texts as another program writes them to a DXF file: no alignment group, or one of its own
// alignments. Edit text with OK pressed unchanged leaves the text as it was: no undo step, and
// the drawing just opened stays unchanged.
TEST_P(MiscCommandTest, EditTextWithAnUnchangedOkLeavesATextFromAnotherProgram)
{
    useShippedFonts();
    const struct
    {
        const char *name;
        // Group code and value lines that follow the insertion point; %1 and %2 stand for base.
        const char *groups; // after the insertion point
    } rows[] = {
        { "NoAlignment", " 40\n5\n  1\nPLATE 7\n" },
        { "TurnedWithAStyle", " 40\n2.5\n 50\n30\n  7\nStandard\n  1\nCut here\n" },
        { "CentredOnTheBaseline", " 40\n5\n 72\n1\n 11\n%1\n 21\n%2\n  1\nM6\n" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString x = QString::number(base, 'f', 1);
        const QString path = dir.filePath(QStringLiteral("%1.dxf").arg(row.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QString groups = QString::fromLatin1(row.groups);
        // Both placeholders get the same x, so group 11 and 21 put the alignment point on the
        // insertion point.
        groups.replace(QStringLiteral("%1"), x).replace(QStringLiteral("%2"), x);
        // A minimal DXF made of an ENTITIES section with one TEXT on layer 0 (group 8), with its
        // insertion point in groups 10 and 20.
        file.write(("  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n  8\n0\n 10\n" + x + "\n 20\n" + x
                    + "\n" + groups + "  0\nENDSEC\n  0\nEOF\n")
                       .toLatin1());
        file.close();
        ASSERT_TRUE(win->fileOpen(path));
        // Opening a file makes a new current graphic, so the test's pointer is replaced and placed
        // again.
        graphic = win->currentGraphic();
        place(graphic);
        ASSERT_EQ(graphic->elements.size(), 1);
        // A drawing just read from a file starts unmodified, so any change by the edit would show.
        ASSERT_FALSE(graphic->isModified());
        const VElement *text = graphic->elements.first();
        const int step = graphic->nextUndoStep;
        start("editText");
        const int shown
            = clickWith((text->left + text->right) / 2 - base, (text->top + text->bottom) / 2 - base,
                        { [](QWidget *top) {
                            auto *dialog = qobject_cast<VFontDialog *>(top);
                            ASSERT_TRUE(dialog);
                            dialog->okButton()->click();
                        } });
        rightClick();
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(graphic->elements.size(), 1);
        EXPECT_FALSE(graphic->elements.first()->hasFlags(VElement::DELETED));
        // No new step, nothing to undo and no modified flag: the unchanged OK recorded nothing.
        EXPECT_EQ(graphic->nextUndoStep, step);
        EXPECT_FALSE(graphic->canUndo());
        EXPECT_FALSE(graphic->isModified());
    }
}

TEST_P(MiscCommandTest, ZeroPointMovesEveryLiveElementHiddenLayersToo)
{
    addLine(10, 5, 20, 5);
    addLine(0, 50, 0, 60, graphic->addLayer("hidden"));
    // Undone, kept for redo: never moved.
    addLine(30, 30, 40, 40);
    // Undoes the third line, which is kept for redo and must not be moved by zero point.
    graphic->undo();
    // Hides the layer hidden; its line must move all the same.
    graphic->switchLayer("hidden");
    start("editZero");
    EXPECT_EQ(win->getCurrentMenu(), VAppWin::SnapPanel);
    EXPECT_EQ(win->statusPanelWidget()->text1(), VIni::instance()->getText(413));
    // Makes (10, 5) the new origin, so every element shifts by (-10, -5): (10, 5)-(20, 5) becomes
    // (0, 0)-(10, 0).
    click(10, 5);
    // The drawing now lies about the origin: look there.
    base = 0;
    graphic->offsetX = 300;
    graphic->offsetY = 300;
    // Judging by these expectations, drawing() appends the word hidden to elements on a hidden
    // layer.
    EXPECT_EQ(drawing(), (QStringList{ "line 0.000,0.000 10.000,0.000",
                                       "line -10.000,45.000 -10.000,55.000 hidden" }));
    // A second zero point at (10, 0) shifts everything by another -10 in x, for example (0,
    // 0)-(10, 0) to (-10, 0)-(0, 0).
    click(10, 0);
    // Shows the layer again, so its line is listed without the hidden mark.
    graphic->switchLayer("hidden");
    EXPECT_EQ(drawing(), (QStringList{ "line -10.000,0.000 0.000,0.000",
                                       "line -20.000,45.000 -20.000,55.000" }));
    // One step for each click.
    graphic->undo();
    // One undo takes back only the second click, returning to the state after the first.
    EXPECT_EQ(drawing().first(), "line 0.000,0.000 10.000,0.000");
    rightClick();
    EXPECT_EQ(graphic->action, -1);
}

// Each test runs with base 0 and with base 25000, so the commands are checked near the origin and
// far from it.
INSTANTIATE_TEST_SUITE_P(NearAndFar, MiscCommandTest, ::testing::Values(0.0, 25000.0));

} // namespace
