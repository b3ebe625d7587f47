/*
 * Checks the text dialog and its multi-line editor from outside: the frame and its language texts,
 * how the drawing's text settings fill the fields, how OK writes them back or refuses them, and
 * how text files are loaded and saved. The fixture installs a stroke-font provider with two fonts
 * for every test and removes it afterwards, so the font list and the spacing factors are known
 * numbers. Each dialog is built on the fixture's VGraphic, which is both where the start values
 * come from and what OK writes into, so tests inspect its fields after the dialog returns. Modal
 * steps are scripted with runWithModals as a list of actions that press buttons or close message
 * boxes, and pressOk bundles the usual script.
 */
#include "widgets/vfontdialog.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vstrokefonts.h"
#include "modalscript.h"
#include "testsupport.h"
#include "widgets/vcheckbox.h"
#include "widgets/vlineedit.h"
#include "widgets/vmultilineedit.h"
#include "widgets/vpushbutton.h"
#include "widgets/vtoolbutton.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <functional>

namespace {

// Two fonts with their own spacing factors; the second has the defaults.
class TwoFonts : public VStrokeFonts
{
public:
    // Two fonts, so the dialog's font combo has exactly two entries, as FrameAsTheUserSeesIt
    // checks.
    int numFonts() const override { return 2; }
    QString getFontName(int font) const override
    {
        // Any number other than 0 or 1 gets a null name.
        return font == 0 ? QStringLiteral("normal")
            : font == 1  ? QStringLiteral("cursive")
                         : QString();
    }
    int getFontNumber(const QString &name) const override
    {
        // An unknown name falls back to font 0 rather than failing.
        return name == QLatin1String("cursive") ? 1 : 0;
    }
    // Font 1's factors times the default height of 10 give the spacings 2, 6 and 14 of a new
    // drawing; font 0's factors at height 5 give 2.5, 5 and 10.
    float getLetterSpacingFactor(int font) const override { return font == 0 ? 0.5f : 0.2f; }
    float getWordSpacingFactor(int font) const override { return font == 0 ? 1.0f : 0.6f; }
    float getLineDistanceFactor(int font) const override { return font == 0 ? 2.0f : 1.4f; }
};

// The function-local static is built once, on the first call, and stays alive for as long as the
// provider is installed.
const VStrokeFonts *twoFonts()
{
    static const TwoFonts fonts;
    return &fonts;
}

class TextDialogTest : public ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        useShippedLanguage();
        // Installed before any dialog is built, so every dialog in a test sees these two fonts and
        // their factors.
        VStrokeFonts::setProvider(twoFonts);
    }
    void TearDown() override
    {
        // Removed so that later tests do not pick up these test factors.
        VStrokeFonts::setProvider(nullptr);
        ProgramFolderTest::TearDown();
    }
    // Collected in Field order: height, letter spacing, word spacing, line distance, angle,
    // radius. This is the same order the written arrays below index by Field, so mid(1, 3) is the
    // three spacings.
    QStringList fieldTexts(const VFontDialog &dialog) const
    {
        QStringList texts;
        for (int f = 0; f < VFontDialog::FieldCount; ++f)
            texts << dialog.field(VFontDialog::Field(f))->text();
        return texts;
    }
    // OK pressed; the text of every refusal shown is collected, and each is closed.
    static int pressOk(VFontDialog &dialog, QStringList *refusals)
    {
        // Stays -1 if exec never returns a result.
        int result = -1;
        // Only message boxes are recorded and accepted; any other window passed to this step is
        // left alone.
        const auto close = [refusals](QWidget *top) {
            if (auto *box = qobject_cast<QMessageBox *>(top)) {
                refusals->append(box->text());
                box->accept();
            }
        };
        // The script clicks OK. If OK refuses, the message box that appears is recorded and
        // closed, and the dialog is then rejected, so a refused OK ends as Rejected with one
        // collected text.
        runWithModals([&] { result = dialog.exec(); },
                      { [&dialog](QWidget *) { dialog.okButton()->click(); }, close,
                        [&dialog](QWidget *) { dialog.reject(); } });
        return result;
    }
    // A failed open or a short write is reported as a test failure, but the path is returned
    // anyway so the row can still run.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return path;
    }
    // The marker makes an absent file differ from any expected contents, including empty ones.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Records the questions asked and answers them with shell.answer, as the save tests use it.
    TestShell shell;
    // Shared by the tests in a fixture: dialogs read their start values from it, and OK writes
    // into it.
    VGraphic graphic;
};

TEST_F(TextDialogTest, FrameAsTheUserSeesIt)
{
    VFontDialog dialog(&graphic);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quorrel"));
    EXPECT_TRUE(dialog.isModal());
    // The minimum size and the starting size are the same, 500 by 350.
    EXPECT_EQ(dialog.minimumSize(), QSize(500, 350));
    EXPECT_EQ(dialog.size(), QSize(500, 350));

    QGridLayout *grid = dialog.grid();
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->contentsMargins(), QMargins(7, 7, 7, 7));
    // Expected stretch per grid row, top to bottom.
    const int rowStretch[] = { 4, 30, 9, 9, 4 };
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(grid->rowStretch(row), rowStretch[row]) << row;
    EXPECT_EQ(grid->columnStretch(0), 2);
    EXPECT_EQ(grid->columnStretch(1), 3);

    // Every language text of the dialog is there and shown.
    QStringList shown;
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        shown << label->text();
    for (const QGroupBox *box : dialog.findChildren<QGroupBox *>())
        shown << box->title();
    shown << dialog.proportionalBox()->text();
    // Each text is checked to be non-empty first, so that an empty language text cannot match an
    // empty label in the shown list.
    for (const int n : { 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 325 }) {
        EXPECT_FALSE(ini->getText(n).isEmpty()) << n;
        EXPECT_TRUE(shown.contains(ini->getText(n))) << n;
    }
    // Six tool buttons, whose tool tips are the language texts 317 to 322 in button order; asking
    // for a seventh gives nullptr.
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(dialog.toolButton(i)->icon().isNull()) << i;
        EXPECT_EQ(dialog.toolButton(i)->toolTip(), ini->getText(317 + i)) << i;
    }
    EXPECT_EQ(dialog.toolButton(6), nullptr);
    EXPECT_EQ(dialog.okButton()->text(), ini->getText(46));
    EXPECT_EQ(dialog.cancelButton()->text(), ini->getText(47));
    EXPECT_EQ(dialog.helpButton()->text(), ini->getText(48));
    EXPECT_EQ(dialog.okButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Return));
    EXPECT_EQ(dialog.helpButton()->shortcut(), QKeySequence(Qt::Key_F1));

    // Both fonts of the installed provider, with the name of font 1 second.
    EXPECT_EQ(dialog.fontCombo()->count(), 2);
    EXPECT_EQ(dialog.fontCombo()->itemText(1), QStringLiteral("cursive"));
    EXPECT_TRUE(dialog.text().isEmpty());
}

TEST_F(TextDialogTest, ANewDrawingsSettingsFillTheFields)
{
    // Font 1 has the default factors, which give the start values of a new drawing.
    graphic.textFont = 1;
    VFontDialog dialog(&graphic);
    // Height 10 with font 1's factors 0.2, 0.6 and 1.4 gives the spacings 2, 6 and 14; angle and
    // radius start at 0.
    EXPECT_EQ(fieldTexts(dialog), QStringList({ "10", "2", "6", "14", "0", "0" }));
    EXPECT_TRUE(dialog.proportionalBox()->isChecked());
    EXPECT_TRUE(dialog.field(VFontDialog::Height)->isEnabled());
    // Proportional spacing is on, so only the height can be edited and the three spacing fields
    // are disabled.
    for (auto f : { VFontDialog::LetterSpacing, VFontDialog::WordSpacing, VFontDialog::LineDistance })
        EXPECT_FALSE(dialog.field(f)->isEnabled()) << f;
    EXPECT_TRUE(dialog.alignmentButton(VFontDialog::Left)->isChecked());
    EXPECT_TRUE(dialog.layoutButton(VFontDialog::Straight)->isChecked());
    EXPECT_EQ(dialog.fontCombo()->currentText(), QStringLiteral("cursive"));
}

TEST_F(TextDialogTest, LayoutFlagsChooseTheButtonsAndOkWritesThemWhole)
{
    // Each row gives the flags read in, the alignment and layout buttons they select, and the
    // flags OK writes back.
    const struct
    {
        const char *name;
        quint32 flags;
        VFontDialog::Alignment alignment;
        VFontDialog::Layout layout;
        quint32 written;
    } rows[] = {
        { "left straight", 0x12000, VFontDialog::Left, VFontDialog::Straight, 0x12000 },
        { "centre arc clockwise", 0x44000, VFontDialog::Centre, VFontDialog::ArcClockwise, 0x44000 },
        { "right arc counter-clockwise", 0x28000, VFontDialog::Right,
          VFontDialog::ArcCounterClockwise, 0x28000 },
        // Several bits at once: right before centre before left, ccw before cw before straight.
        { "all bits", 0x7E000, VFontDialog::Right, VFontDialog::ArcCounterClockwise, 0x28000 },
        { "centre and left", 0x56000, VFontDialog::Centre, VFontDialog::ArcClockwise, 0x44000 },
        // Bits outside the layout are dropped; none of them gives left and straight.
        { "no layout bits", 0x1, VFontDialog::Left, VFontDialog::Straight, 0x12000 },
    };
    // A fresh dialog for each row, because textFlags is read when the dialog is built.
    for (const auto &row : rows) {
        graphic.textFlags = row.flags;
        VFontDialog dialog(&graphic);
        EXPECT_TRUE(dialog.alignmentButton(row.alignment)->isChecked()) << row.name;
        EXPECT_TRUE(dialog.layoutButton(row.layout)->isChecked()) << row.name;
        QStringList refusals;
        EXPECT_EQ(pressOk(dialog, &refusals), QDialog::Accepted) << row.name;
        EXPECT_TRUE(refusals.isEmpty()) << row.name;
        // OK writes exactly one alignment bit and one layout bit: for example, 0x7E000 selects
        // right and counter-clockwise and is written back as 0x28000, the same as the plain right
        // counter-clockwise row.
        EXPECT_EQ(graphic.textFlags, row.written) << row.name;
    }
}

TEST_F(TextDialogTest, ProportionalSpacingFollowsTheHeightAndTheFont)
{
    graphic.textFont = 1;
    VFontDialog dialog(&graphic);
    // Height 5 with font 1: 0.2 × 5 = 1, 0.6 × 5 = 3 and 1.4 × 5 = 7.
    dialog.field(VFontDialog::Height)->setText(QStringLiteral("5"));
    EXPECT_EQ(fieldTexts(dialog).mid(1, 3), QStringList({ "1", "3", "7" }));

    // Another font brings its own factors.
    dialog.fontCombo()->setCurrentIndex(0);
    // The slot is called directly after the index change, so the recompute is tested without
    // relying on the combo's signal.
    dialog.fontChanged(0);
    EXPECT_EQ(fieldTexts(dialog).mid(1, 3), QStringList({ "2.5", "5", "10" }));

    // Off: the fields open and keep their values; the height no longer moves them.
    dialog.proportionalBox()->setChecked(false);
    for (auto f : { VFontDialog::LetterSpacing, VFontDialog::WordSpacing, VFontDialog::LineDistance })
        EXPECT_TRUE(dialog.field(f)->isEnabled()) << f;
    // With proportional spacing off, even a large height leaves the spacings at 2.5, 5 and 10.
    dialog.field(VFontDialog::Height)->setText(QStringLiteral("30000"));
    EXPECT_EQ(fieldTexts(dialog).mid(1, 3), QStringList({ "2.5", "5", "10" }));

    // On again: worked out at once, at drawing scale.
    dialog.proportionalBox()->setChecked(true);
    // Font 0 at height 30000: 0.5, 1 and 2 times 30000 give 15000, 30000 and 60000, with no upper
    // limit below those values.
    EXPECT_EQ(fieldTexts(dialog).mid(1, 3), QStringList({ "15000", "30000", "60000" }));
}

TEST_F(TextDialogTest, OkWritesTheSettingsAndCancelNothing)
{
    graphic.textProportional = false;
    graphic.textFont = 0;
    // Cancel first, then OK, with the same changes made.
    for (const bool ok : { false, true }) {
        VFontDialog dialog(&graphic);
        dialog.setText(QStringLiteral("Gear A\nÄußere Ecke"));
        const char *values[] = { "12.5", "1.25", "4", "20", "-45", "300" };
        for (int f = 0; f < VFontDialog::FieldCount; ++f)
            dialog.field(VFontDialog::Field(f))->setText(QString::fromLatin1(values[f]));
        dialog.alignmentButton(VFontDialog::Right)->setChecked(true);
        dialog.layoutButton(VFontDialog::ArcClockwise)->setChecked(true);
        dialog.fontCombo()->setCurrentIndex(1);
        int result = -1;
        runWithModals([&] { result = dialog.exec(); }, { [&](QWidget *) {
                          (ok ? dialog.okButton() : dialog.cancelButton())->click();
                      } });
        EXPECT_EQ(result, ok ? QDialog::Accepted : QDialog::Rejected) << ok;
        EXPECT_EQ(dialog.text(), ok ? QStringLiteral("Gear A\nÄußere Ecke") : QString()) << ok;
        const float expected[] = { 12.5f, 1.25f, 4.0f, 20.0f, -45.0f, 300.0f };
        // The values of a new drawing; the flags stay at 0x12000, which is left and straight.
        const float unchanged[] = { 10.0f, 2.0f, 6.0f, 14.0f, 0.0f, 0.0f };
        const float got[] = { graphic.textHeight,       graphic.textLetterSpacing,
                              graphic.textWordSpacing,  graphic.textLineDistance,
                              graphic.textAngle,        graphic.textRadius };
        for (int f = 0; f < VFontDialog::FieldCount; ++f)
            EXPECT_EQ(got[f], ok ? expected[f] : unchanged[f]) << ok << " field " << f;
        EXPECT_EQ(graphic.textFlags,
                  ok ? quint32(VElement::TEXTRIGHT | VElement::TEXTARCCW) : quint32(0x12000))
            << ok;
        EXPECT_EQ(graphic.textFont, ok ? 1 : 0) << ok;
        // Neither round turns proportional spacing on, because the dialog is never asked to.
        EXPECT_FALSE(graphic.textProportional) << ok;
    }
}

// OK gives the text back as it was given where the user did not touch it: a non-breaking
// space (as other programs write "20 mm"), a line separator (U+2028) and a paragraph separator
// stay what they are, whether nothing was edited or a letter typed elsewhere.
TEST_F(TextDialogTest, OkKeepsEveryCharacterTheUserDidNotTouch)
{
    // A non-breaking space, a line separator and a paragraph separator, none of which may be
    // replaced by a plain space or a newline on OK.
    const QString given = QStringLiteral("\u00d820\u00a0mm\u2028second\u00a0line\u2029third\nlast");
    const struct
    {
        const char *name;
        std::function<void(QTextCursor &)> edit;
        QString expected;
    } cases[] = {
        { "nothing edited", [](QTextCursor &) {}, given },
        { "typed at the end",
          [](QTextCursor &c) {
              c.movePosition(QTextCursor::End);
              c.insertText(QStringLiteral("!"));
          },
          given + QStringLiteral("!") },
        { "typed at the start",
          [](QTextCursor &c) {
              c.movePosition(QTextCursor::Start);
              c.insertText(QStringLiteral("M"));
          },
          QStringLiteral("M") + given },
        { "one letter replaced in the middle",
          [](QTextCursor &c) {
              c.movePosition(QTextCursor::Start);
              // Seven positions from the start (Ø, 2, 0, the non-breaking space, m, m, the line
              // separator) put the cursor before the "s" of "second". The next move selects that
              // one letter, so the text typed in replaces it.
              c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 7);
              c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 1);
              c.insertText(QStringLiteral("S"));
          },
          QStringLiteral("\u00d820\u00a0mm\u2028Second\u00a0line\u2029third\nlast") },
        { "a new line typed after the last",
          [](QTextCursor &c) {
              c.movePosition(QTextCursor::End);
              c.insertText(QStringLiteral("\nmore"));
          },
          given + QStringLiteral("\nmore") },
    };
    // A fresh dialog for each case, each given the same text.
    for (const auto &c : cases) {
        VFontDialog dialog(&graphic);
        dialog.setText(given);
        // Edits go through a cursor on the editor's document, so they change the text as typing
        // would and not through setText.
        QTextCursor cursor(dialog.editor()->document());
        c.edit(cursor);
        QStringList refusals;
        EXPECT_EQ(pressOk(dialog, &refusals), QDialog::Accepted) << c.name;
        EXPECT_EQ(dialog.text(), c.expected) << c.name << ": " << qPrintable(dialog.text());
    }
}

// The fields show a height of 9.3 as 9.3 however the float came about, and OK with the field
// as shown keeps the exact value.
TEST_F(TextDialogTest, FieldsShowNoFloatNoise)
{
    graphic.textProportional = false;
    // 9.3f and its neighbouring floats below and above must all be shown as 9.3.
    for (const float height : { 9.3f, std::nextafter(9.3f, 0.0f), std::nextafter(9.3f, 10.0f) }) {
        graphic.textHeight = height;
        // The product is shown as 4.662. Because that field is left as shown, OK must write back
        // the exact stored float and not the value read from the rounded text.
        graphic.textLineDistance = 1.4f * 3.33f;
        VFontDialog dialog(&graphic);
        EXPECT_EQ(dialog.field(VFontDialog::Height)->text(), QStringLiteral("9.3")) << height;
        EXPECT_EQ(dialog.field(VFontDialog::LineDistance)->text(), QStringLiteral("4.662"));
        dialog.setText(QStringLiteral("x"));
        QStringList refusals;
        EXPECT_EQ(pressOk(dialog, &refusals), QDialog::Accepted);
        EXPECT_EQ(graphic.textHeight, height);
        EXPECT_EQ(graphic.textLineDistance, 1.4f * 3.33f);
    }
}

TEST_F(TextDialogTest, OkRefusesWhatTheDrawingCannotKeep)
{
    // Exactly MaxLineLength characters, the longest line OK accepts; one more character gets a
    // refusal.
    const QString longest(VMultiLineEdit::MaxLineLength, QLatin1Char('x'));
    const struct
    {
        const char *name;
        const char *height;
        QString text;
        int refusal; // language text of the message; 0 when OK takes it
    } rows[] = {
        { "plain", "10", QStringLiteral("A"), 0 },
        { "longest line", "10", QStringLiteral("a\n") + longest + QStringLiteral("\nb"), 0 },
        { "line one longer", "10", QStringLiteral("a\n") + longest + QStringLiteral("x\nb"), 472 },
        { "last line too long", "10", longest + QStringLiteral("\n") + longest + QStringLiteral("x"),
          472 },
        { "height 0", "0", QStringLiteral("A"), 473 },
        { "height below 0", "-2.5", QStringLiteral("A"), 473 },
        { "height no number", "abc", QStringLiteral("A"), 461 },
        { "height not finite", "nan", QStringLiteral("A"), 461 },
        { "smallest height", "0.001", QStringLiteral("A"), 0 },
    };
    // The angle is typed as 30 in every row, so a refused OK shows that nothing at all was
    // written: the angle stays 0 as well as the height.
    for (const auto &row : rows) {
        graphic.textHeight = 10.0f;
        graphic.textAngle = 0.0f;
        graphic.textProportional = false;
        VFontDialog dialog(&graphic);
        dialog.setText(row.text);
        dialog.field(VFontDialog::Height)->setText(QString::fromLatin1(row.height));
        dialog.field(VFontDialog::Angle)->setText(QStringLiteral("30"));
        QStringList refusals;
        const int result = pressOk(dialog, &refusals);
        if (row.refusal) {
            EXPECT_EQ(result, QDialog::Rejected) << row.name;
            ASSERT_EQ(refusals.size(), 1) << row.name;
            // startsWith, because the message may carry more after the language text.
            EXPECT_TRUE(refusals[0].startsWith(ini->getText(row.refusal))) << row.name;
            EXPECT_TRUE(dialog.text().isEmpty()) << row.name;
            EXPECT_EQ(graphic.textAngle, 0.0f) << row.name;
            EXPECT_EQ(graphic.textHeight, 10.0f) << row.name;
        } else {
            EXPECT_EQ(result, QDialog::Accepted) << row.name;
            EXPECT_TRUE(refusals.isEmpty()) << row.name;
            EXPECT_EQ(dialog.text(), row.text) << row.name;
            EXPECT_EQ(graphic.textAngle, 30.0f) << row.name;
        }
    }
}

// Every value field reads the whole typed text as the program's other number fields do: a
// decimal point, or a decimal comma where the text holds no other comma. Anything else is
// refused with its reason, and the field is offered again with its text selected; nothing
// is written meanwhile.
TEST_F(TextDialogTest, ValueFieldsReadTheWholeTextOrSayWhy)
{
    using F = VFontDialog::Field;
    // Each row gives one field, the text typed into it, and either the value written on OK or the
    // language text of the refusal.
    const struct
    {
        const char *name;
        F field;
        const char *typed;
        float taken; // the value written on OK, when refusal is 0
        int refusal;
    } rows[] = {
        { "HeightWithADecimalComma", F::Height, "2,5", 2.5f, 0 },
        { "TwoDigitHeightWithAComma", F::Height, "12,5", 12.5f, 0 },
        { "HeightWithBlanks", F::Height, " 0,25 ", 0.25f, 0 },
        { "AngleWithADecimalComma", F::Angle, "22,5", 22.5f, 0 },
        { "NegativeAngleWithAComma", F::Angle, "-0,75", -0.75f, 0 },
        { "LetterSpacingWithAComma", F::LetterSpacing, "1,5", 1.5f, 0 },
        { "RadiusAtDrawingScale", F::Radius, "25000,5", 25000.5f, 0 },
        { "HeightWithAThousandsPoint", F::Height, "1.234,5", 0, 461 },
        { "AngleOfLetters", F::Angle, "abc", 0, 461 },
        { "EmptyAngle", F::Angle, "", 0, 461 },
        { "WordSpacingWithAUnit", F::WordSpacing, "3x", 0, 461 },
        { "LineDistanceWithACommaAndAPoint", F::LineDistance, "1,000.5", 0, 461 },
        { "RadiusWithTwoCommas", F::Radius, "2,5,0", 0, 461 },
        { "AngleBeyondTheDrawingsRange", F::Angle, "1e30", 0, 463 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Indexed by Field, so written[row.field] is the member that field writes.
        float *written[] = { &graphic.textHeight,       &graphic.textLetterSpacing,
                             &graphic.textWordSpacing,  &graphic.textLineDistance,
                             &graphic.textAngle,        &graphic.textRadius };
        // Reset for each row, because accepted rows write into the shared graphic.
        const float start[] = { 10, 2, 6, 14, 0, 0 };
        for (int f = 0; f < VFontDialog::FieldCount; ++f)
            *written[f] = start[f];
        // Off, so every spacing field is enabled and keeps the text typed into it rather than
        // being recomputed from the height.
        graphic.textProportional = false;
        VFontDialog dialog(&graphic);
        dialog.setText(QStringLiteral("A"));
        VLineEdit *field = dialog.field(row.field);
        field->setText(QString::fromLatin1(row.typed));
        QString told;
        bool selected = false;
        int result = -1;
        runWithModals([&] { result = dialog.exec(); },
                      { [&](QWidget *) { dialog.okButton()->click(); },
                        [&](QWidget *top) {
                            auto *box = qobject_cast<QMessageBox *>(top);
                            ASSERT_TRUE(box);
                            told = box->text();
                            box->accept();
                        },
                        [&](QWidget *) {
                            // Asked again: the refused text is ready to be overwritten.
                            selected = field->hasSelectedText()
                                && field->selectedText() == field->text();
                            dialog.reject();
                        } });
        if (!row.refusal) {
            EXPECT_EQ(result, QDialog::Accepted);
            // An accepted row shows no message box, so nothing is recorded.
            EXPECT_TRUE(told.isEmpty()) << told.toStdString();
            EXPECT_EQ(*written[row.field], row.taken);
            continue;
        }
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(told.startsWith(ini->getText(row.refusal))) << told.toStdString();
        // The refusal ends with the text exactly as typed, so the user sees what was not read.
        EXPECT_TRUE(told.endsWith(QString::fromLatin1(row.typed))) << told.toStdString();
        // An empty field has nothing to select, so the selection is checked only for typed text.
        if (*row.typed)
            EXPECT_TRUE(selected);
        for (int f = 0; f < VFontDialog::FieldCount; ++f)
            EXPECT_EQ(*written[f], start[f]) << f;
        EXPECT_TRUE(dialog.text().isEmpty());
    }
}

// Proportional spacings follow the whole typed height; a height that is no number leaves
// them as they are.
TEST_F(TextDialogTest, ProportionalSpacingReadsTheWholeHeight)
{
    graphic.textFont = 1;
    graphic.textProportional = true;
    VFontDialog dialog(&graphic);
    dialog.field(VFontDialog::Height)->setText(QStringLiteral("12,5"));
    // "12,5" is read as 12.5; font 1 gives 0.2, 0.6 and 1.4 times that, which is 2.5, 7.5 and
    // 17.5.
    EXPECT_EQ(fieldTexts(dialog).mid(1, 3), QStringList({ "2.5", "7.5", "17.5" }));
    dialog.field(VFontDialog::Height)->setText(QStringLiteral("12,5mm"));
    // "12,5mm" cannot be read as a whole, so the spacings keep the values from 12.5.
    EXPECT_EQ(fieldTexts(dialog).mid(1, 3), QStringList({ "2.5", "7.5", "17.5" }));
    dialog.field(VFontDialog::Height)->setText(QStringLiteral("2500,5"));
    // 2500.5 times 0.2, 0.6 and 1.4 is 500.1, 1500.3 and 3500.7.
    EXPECT_EQ(fieldTexts(dialog).mid(1, 3), QStringList({ "500.1", "1500.3", "3500.7" }));
}

TEST_F(TextDialogTest, TextFilesLoadAsUtf8OrLatin1)
{
    QByteArray sized;
    // Exactly the largest file: short lines.
    while (sized.size() < VMultiLineEdit::MaxFileSize)
        sized += QByteArray(63, 'a') + '\n';
    // Built from 64-byte lines and cut to exactly MaxFileSize, so the last line may be partial;
    // adding one more byte gives the refused row.
    sized.truncate(VMultiLineEdit::MaxFileSize);
    const QByteArray longest(VMultiLineEdit::MaxLineLength, 'x');
    const struct
    {
        const char *name;
        QByteArray bytes;
        // A null loaded string marks a refused file, while an empty one is the accepted empty
        // file, so isNull and not isEmpty tells them apart.
        QString loaded; // null: refused, editor unchanged
    } rows[] = {
        { "utf-8", "Gr\xc3\xbc\xc3\x9f" "e\n\xe2\x8c\x80 12", QStringLiteral("Grüße\n⌀ 12") },
        { "byte-order mark", "\xef\xbb\xbfSchl\xc3\xbcssel", QStringLiteral("Schlüssel") },
        { "latin-1", "Gr\xfc\xdf" "e\n\xb0", QStringLiteral("Grüße\n°") },
        { "mark before latin-1", "\xef\xbb\xbf" "\xfc", QStringLiteral("ü") },
        { "carriage returns", "a\r\nb\rc\n\rd", QStringLiteral("a\nb\nc\nd") },
        { "empty", "", QStringLiteral("") },
        { "largest", sized, QString::fromLatin1(sized) },
        { "one byte larger", sized + 'a', QString() },
        { "longest line", longest, QString::fromLatin1(longest) },
        { "line too long", "a\n" + longest + "x", QString() },
        // Counted in characters: two-byte letters fit where their bytes would not.
        { "longest line of umlauts", QString(VMultiLineEdit::MaxLineLength, QChar(0xfc)).toUtf8(),
          QString(VMultiLineEdit::MaxLineLength, QChar(0xfc)) },
    };
    for (const auto &row : rows) {
        // A fresh editor holding "before" for each row, so a refused load can be seen leaving the
        // old text in place.
        VMultiLineEdit editor;
        editor.setPlainText(QStringLiteral("before"));
        // The same file name is overwritten for each row.
        const QString path = write(QStringLiteral("in.txt"), row.bytes);
        QString reason;
        const bool loaded = editor.loadFile(path, &reason);
        EXPECT_EQ(loaded, !row.loaded.isNull()) << row.name;
        EXPECT_EQ(editor.toPlainText(), row.loaded.isNull() ? QStringLiteral("before") : row.loaded)
            << row.name;
        // A reason is given exactly when the load fails, and it names the file's path.
        EXPECT_EQ(reason.isEmpty(), loaded) << row.name;
        if (!loaded) {
            EXPECT_TRUE(reason.contains(path)) << row.name;
        }
    }
}

TEST_F(TextDialogTest, WhatIsNoTextFileIsRefusedWithItsReason)
{
    const struct
    {
        const char *name;
        QString path;
        int reason;
    } rows[] = {
        { "missing", dir.filePath(QStringLiteral("none.txt")), 475 },
        { "folder", dir.path(), 475 },
        { "device", QStringLiteral("/dev/zero"), 475 },
        { "too large", write(QStringLiteral("big.txt"), QByteArray(3 << 20, '\n')), 474 },
    };
    for (const auto &row : rows) {
        VMultiLineEdit editor;
        editor.setPlainText(QStringLiteral("kept"));
        QString reason;
        EXPECT_FALSE(editor.loadFile(row.path, &reason)) << row.name;
        EXPECT_TRUE(reason.startsWith(ini->getText(row.reason))) << row.name;
        EXPECT_EQ(editor.toPlainText(), QStringLiteral("kept")) << row.name;
    }
}

TEST_F(TextDialogTest, SavingNamesTheFileAndAsksBeforeReplacingOne)
{
    // A folder name with a point in it, for the row that checks only the file name decides the
    // extension.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("parts.v2")));
    const struct
    {
        const char *name;
        QString chosen;
        QString written;
    } rows[] = {
        { "no point", QStringLiteral("notes"), QStringLiteral("notes.txt") },
        { "point in the name", QStringLiteral("notes.text"), QStringLiteral("notes.text") },
        // Only the file name counts, not a point in a folder.
        { "point in the folder", QStringLiteral("parts.v2/notes"), QStringLiteral("parts.v2/notes.txt") },
        { "point at the end", QStringLiteral("notes."), QStringLiteral("notes.") },
    };
    // No chosen file exists yet, so no replace question may be asked; ".txt" is added only when
    // the file name has no point at all.
    for (const auto &row : rows) {
        VMultiLineEdit editor;
        editor.setPlainText(QStringLiteral("Grüße\nline 2"));
        EXPECT_TRUE(editor.saveFile(dir.filePath(row.chosen))) << row.name;
        EXPECT_EQ(read(dir.filePath(row.written)), QByteArray("Gr\xc3\xbc\xc3\x9f" "e\nline 2"))
            << row.name;
        EXPECT_TRUE(shell.questions.isEmpty()) << row.name;
        // What was saved loads back as it was.
        VMultiLineEdit back;
        EXPECT_TRUE(back.loadFile(dir.filePath(row.written))) << row.name;
        EXPECT_EQ(back.toPlainText(), editor.toPlainText()) << row.name;
    }

    // An existing file: asked once, by its full name; no keeps it, yes replaces it.
    const QString path = write(QStringLiteral("old.txt"), "old");
    for (const bool yes : { false, true }) {
        shell.questions.clear();
        shell.answer = yes;
        VMultiLineEdit editor;
        editor.setPlainText(QStringLiteral("new"));
        EXPECT_EQ(editor.saveFile(dir.filePath(QStringLiteral("old"))), yes);
        ASSERT_EQ(shell.questions.size(), 1);
        // The question starts with language text 327, then the full path in quotes on its own
        // line.
        EXPECT_TRUE(shell.questions[0].startsWith(ini->getText(327) + QStringLiteral("\n'") + path
                                                  + QStringLiteral("'\n")));
        // No leaves the old contents, and saveFile returns false; yes writes the new ones.
        EXPECT_EQ(read(path), yes ? QByteArray("new") : QByteArray("old"));
    }
}

TEST_F(TextDialogTest, AFailedSaveSaysWhyOnceAndKeepsWhatWasThere)
{
    // The user runs as any user, root too: make the write fail by the target itself.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.txt/inside")));
    const struct
    {
        const char *name;
        QString path;
    } rows[] = {
        { "missing folder", dir.filePath(QStringLiteral("missing/notes.txt")) },
        { "a folder in the way", dir.filePath(QStringLiteral("taken.txt")) },
    };
    // Every replace question is answered yes, so each failure comes from the write itself and not
    // from the answer.
    shell.answer = true;
    for (const auto &row : rows) {
        VMultiLineEdit editor;
        editor.setPlainText(QStringLiteral("new"));
        QStringList shown;
        bool saved = true;
        runWithModals([&] { saved = editor.saveFile(row.path); }, { [&](QWidget *top) {
                          if (auto *box = qobject_cast<QMessageBox *>(top)) {
                              shown << box->text();
                              box->accept();
                          }
                      } });
        EXPECT_FALSE(saved) << row.name;
        // The failure is shown once, in a single message box that starts with language text 476
        // and contains the path.
        ASSERT_EQ(shown.size(), 1) << row.name;
        EXPECT_TRUE(shown[0].startsWith(ini->getText(476))) << row.name;
        EXPECT_TRUE(shown[0].contains(row.path)) << row.name;
    }
    // The failed save leaves the folder and its contents in place.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("taken.txt/inside"))).isDir());
}

TEST_F(TextDialogTest, SizeAndPlaceAreKeptInTheSettings)
{
    {
        VFontDialog dialog(&graphic);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.resize(610, 400);
        dialog.move(120, 80);
        QCoreApplication::processEvents();
        // The settings follow the resize and the move as soon as the events are processed, while
        // the dialog is still open.
        EXPECT_EQ(ini->fontDialogWindowWidth, 610);
        EXPECT_EQ(ini->fontDialogWindowHeight, 400);
        EXPECT_EQ(ini->fontDialogWindowX, dialog.x());
        EXPECT_EQ(ini->fontDialogWindowY, dialog.y());
        // At width 610 the three 80-wide buttons run from 360 to 600, leaving 10 at the right; 368
        // plus 22 is 390, leaving 10 at the bottom of 400.
        EXPECT_EQ(dialog.okButton()->geometry(), QRect(360, 368, 80, 22));
        EXPECT_EQ(dialog.cancelButton()->geometry(), QRect(440, 368, 80, 22));
        EXPECT_EQ(dialog.helpButton()->geometry(), QRect(520, 368, 80, 22));
    }
    // The next one opens where the last one was left.
    ini->fontDialogWindowX = 150;
    ini->fontDialogWindowY = 90;
    VFontDialog next(&graphic);
    EXPECT_EQ(next.size(), QSize(610, 400));
    EXPECT_EQ(next.pos(), QPoint(150, 90));
}

} // namespace
