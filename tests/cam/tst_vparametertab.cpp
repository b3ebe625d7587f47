/*
 * Tests VParameterTab, the page that edits a generator's parameters, by driving its widgets with
 * keys and clicks and by answering the dialogs it opens through runWithModals scripts. A typical
 * test loads parameters with updateParameterFromGenerator, often parsed from section lines by
 * VGeneratorFile, then edits fields or picks entries. It then checks parameterEntries,
 * parametersChanged, storeFields and the section text that VGeneratorFile writes from
 * parameters(). Each scripted answer records the dialog's object name in shown and its text in
 * questions, so a test can check which dialogs came and in what order.
 */
#include "cam/vparametertab.h"

#include "cam/vcombobox.h"
#include "cam/vgeneratorfile.h"
#include "cam/vinputdialog.h"
#include "camtestsupport.h"
#include "core/vini.h"
#include "modalscript.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"
#include "widgets/vyesnodialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QMessageBox>
#include <QTest>

#include <memory>

namespace {

QString text(int number)
{
    // Widget texts are compared with these numbered texts rather than with literals, so the
    // expectations follow whichever language texts the fixture loaded.
    return VIni::instance()->getText(number);
}

// A generator's parameters as VGeneratorFile reads them from the lines of both sections.
QList<VGeneratorParameter> readParameters(const QByteArray &parameters,
                                          const QByteArray &layerParameters = QByteArray())
{
    VGeneratorFile file;
    // Only the parameter list of the parsed file is returned; the other parts of the generator
    // text are dropped.
    file.parse(generatorText(QByteArray(), parameters, layerParameters));
    return file.parameters;
}

// The [Parameter] and [LayerParameter] sections that the editor writes for the parameters.
QByteArray writtenSections(const QList<VGeneratorParameter> &parameters)
{
    VGeneratorFile file;
    file.parameters = parameters;
    const QByteArray text = file.toText();
    // The slice runs from "[Parameter]" up to, but not including, "[Code]". It therefore holds
    // both parameter sections with their trailing blank lines, as the expected strings such as
    // "[Parameter]\n\n[LayerParameter]\n\n" show.
    const qsizetype from = text.indexOf("[Parameter]");
    return text.mid(from, text.indexOf("[Code]") - from);
}

// The parameters after a round trip through the file.
QList<VGeneratorParameter> reread(const QList<VGeneratorParameter> &parameters)
{
    VGeneratorFile file;
    file.parameters = parameters;
    VGeneratorFile again;
    // Writing and then parsing checks that what the page stored survives the file format, for
    // example that a long description does not merge into the values.
    again.parse(file.toText());
    return again.parameters;
}

class ParameterTabTest : public CamFolderTest
{
protected:
    template<typename T> T *child(const char *name)
    {
        T *widget = page->findChild<T *>(QString::fromLatin1(name));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void. A missing widget fails the test and the caller gets nullptr.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    VComboBox *list() { return child<VComboBox>("mbParameter"); }
    VLineEdit *code() { return child<VLineEdit>("eCode"); }
    VLineEdit *description() { return child<VLineEdit>("eDescription"); }
    VLineEdit *valueList() { return child<VLineEdit>("eValueList"); }
    VLineEdit *standardValue() { return child<VLineEdit>("eStandardValue"); }
    QCheckBox *layer() { return child<QCheckBox>("cblayer"); }
    QCheckBox *fix() { return child<QCheckBox>("cbfix"); }

    // Replaces a field's text as the user does: select all, then type.
    static void retype(VLineEdit *edit, const QString &typed)
    {
        // Clearing with Backspace and then typing sends key events, so the page sees the change as
        // typed input. Tests that call setText instead set a field without going through typing.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
    }
    // Picks the list entry with that text as the user does.
    void pick(const QString &entry)
    {
        const int index = list()->findItem(entry);
        ASSERT_GE(index, 0) << qPrintable(entry);
        // setCurrentIndex alone does not emit QComboBox::activated, which Qt sends only for user
        // choices, so the signal is emitted by hand. A missing entry fails the ASSERT, which
        // returns from this helper without picking.
        list()->setCurrentIndex(index);
        emit list()->activated(index);
    }
    // Answers the letter dialog with the letter.
    std::function<void(QWidget *)> letter(const QString &typed)
    {
        return [this, typed](QWidget *top) {
            // The object name is noted before any check, so even an unexpected dialog shows up in
            // shown.
            shown << top->objectName();
            auto *dialog = qobject_cast<VInputDialog *>(top);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->promptLabel()->text(), text(165));
            // The typed text goes into the dialog's line edit before OK, as a user's answer would.
            QTest::keyClicks(dialog->lineEdit(), typed);
            dialog->okButton()->click();
        };
    }
    // Answers a yes/no question.
    std::function<void(QWidget *)> answer(bool yes)
    {
        return [this, yes](QWidget *top) {
            shown << top->objectName();
            auto *dialog = qobject_cast<VYesNoDialog *>(top);
            ASSERT_NE(dialog, nullptr) << top->objectName().toStdString();
            // Both the yes and the no answer note the question text, so tests can compare what was
            // asked.
            questions << dialog->textLabel()->text();
            (yes ? dialog->yesButton() : dialog->noButton())->click();
        };
    }
    // Takes a message box and notes its text.
    std::function<void(QWidget *)> message()
    {
        return [this](QWidget *top) {
            shown << top->objectName();
            auto *box = qobject_cast<QMessageBox *>(top);
            ASSERT_NE(box, nullptr) << top->objectName().toStdString();
            questions << box->text();
            // Accepting closes the box, so the code that opened it can go on.
            box->accept();
        };
    }
    int add(const std::vector<std::function<void(QWidget *)>> &steps)
    {
        // The scripted answers are used in turn for the dialogs the click opens. The returned
        // count is what tests compare with the number of dialogs they expect, for example 0 when
        // deleting from an empty page.
        return runWithModals([this] { child<VPushButton>("bAddParameter")->click(); }, steps);
    }
    int remove(bool yes)
    {
        // Deleting opens at most the one confirmation question, answered yes or no.
        return runWithModals([this] { child<VPushButton>("bDelParameter")->click(); },
                             { answer(yes) });
    }

    // Built after the language texts are loaded.
    void SetUp() override
    {
        CamFolderTest::SetUp();
        // Each test gets a new page, and the page is destroyed with the fixture.
        page = std::make_unique<VParameterTab>();
    }

    std::unique_ptr<VParameterTab> page;
    // These lists are kept for the whole test, so table-driven tests clear them before each row.
    QStringList shown;
    QStringList questions;
};

TEST_F(ParameterTabTest, PageAsTheUserSeesIt)
{
    // Checks the object names, the grid's size, spans, texts and alignment, and the length limits
    // of the fields.
    EXPECT_EQ(page->objectName(), QStringLiteral("wparameter"));
    auto *grid = qobject_cast<QGridLayout *>(page->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->contentsMargins(), QMargins(7, 7, 7, 7));
    EXPECT_EQ(grid->rowCount(), 11);
    EXPECT_EQ(grid->columnCount(), 8);
    for (int row = 0; row < 11; ++row)
        EXPECT_EQ(grid->rowStretch(row), row == 0 || row == 2 || row == 10 ? 1 : 2) << row;

    struct Cell
    {
        const char *name;
        int row, column, columns;
        int textNumber; // 0: no text of its own
    };
    // Each cell gives a widget's name, row, column, column span and text number; for example the
    // delete button sits at row 1, column 6, spanning 2 columns, with text 142.
    const Cell cells[] = {
        { "lparameter", 1, 0, 1, 138 },    { "mbParameter", 1, 1, 2, 0 },
        { "bAddParameter", 1, 4, 2, 140 }, { "bDelParameter", 1, 6, 2, 142 },
        { "fsep1", 2, 0, 8, 0 },           { "lCode", 3, 2, 2, 144 },
        { "eCode", 3, 4, 1, 0 },           { "cblayer", 4, 4, 2, 146 },
        { "cbfix", 5, 4, 2, 148 },         { "lDescription", 6, 2, 2, 150 },
        { "eDescription", 6, 4, 3, 0 },    { "lValueList", 7, 1, 3, 152 },
        { "eValueList", 7, 4, 3, 0 },      { "lStandardValue", 8, 2, 2, 154 },
        { "eStandardValue", 8, 4, 1, 0 },
    };
    for (const Cell &cell : cells) {
        SCOPED_TRACE(cell.name);
        QWidget *widget = child<QWidget>(cell.name);
        ASSERT_NE(widget, nullptr);
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rows, &columns);
        EXPECT_EQ(row, cell.row);
        EXPECT_EQ(column, cell.column);
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(columns, cell.columns);
        if (!cell.textNumber)
            continue;
        // A widget with text number n shows text n as its text and text n + 1 as its tool tip; for
        // example lparameter uses 138 and 139.
        EXPECT_EQ(widget->property("text").toString(), text(cell.textNumber));
        EXPECT_EQ(widget->toolTip(), text(cell.textNumber + 1));
        // Only widgets that are VLabels are checked for right alignment.
        if (auto *label = qobject_cast<VLabel *>(widget)) {
            EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    auto *separator = child<QFrame>("fsep1");
    EXPECT_EQ(separator->frameShape(), QFrame::HLine);
    EXPECT_EQ(separator->frameShadow(), QFrame::Sunken);
    EXPECT_FALSE(list()->isEditable());
    // The fields take no more than the file keeps.
    EXPECT_EQ(code()->maxLength(), 1);
    EXPECT_EQ(description()->maxLength(), 127);
    EXPECT_EQ(standardValue()->maxLength(), 63);
    EXPECT_EQ(valueList()->maxLength(), 255);
}

TEST_F(ParameterTabTest, AddedParameterStartsFreeWithDefaults)
{
    // An empty page, then one added parameter whose letter is typed into the letter dialog.
    page->updateParameterFromGenerator({});
    EXPECT_EQ(add({ letter(QStringLiteral("f")) }), 1);
    EXPECT_EQ(shown, QStringList { QStringLiteral("inpLetter") });
    // A new parameter shows "-" as its description in the entry, and adding marks the parameters
    // changed.
    EXPECT_EQ(page->parameterEntries(), QStringList { QStringLiteral("$f (-)") });
    EXPECT_TRUE(page->parametersChanged());
    EXPECT_EQ(code()->text(), QStringLiteral("f"));
    QString reason;
    ASSERT_TRUE(page->storeFields(&reason)) << qPrintable(reason);
    const QList<VGeneratorParameter> parameters = page->parameters();
    ASSERT_EQ(parameters.size(), 1);
    EXPECT_FALSE(parameters[0].layerParameter);
    EXPECT_TRUE(parameters[0].free);
    EXPECT_EQ(parameters[0].code, 'f');
    EXPECT_EQ(parameters[0].description, QStringLiteral("-"));
    EXPECT_EQ(parameters[0].standardValue, QStringLiteral("0"));
    EXPECT_EQ(parameters[0].list, QStringLiteral("0"));
    // Defaults are written as "free", a "-" description, standard value 0 and value list 0, all
    // under [Parameter].
    EXPECT_EQ(writtenSections(parameters),
              QByteArray("[Parameter]\nParameter free $f - 0 0\n\n[LayerParameter]\n\n"));
}

TEST_F(ParameterTabTest, LayerFixedAndTwoWordDescriptionAreWrittenUnderLayerParameter)
{
    page->updateParameterFromGenerator({});
    add({ letter(QStringLiteral("f")) });
    // Layer plus fixed moves the line to [LayerParameter], written with "fixed".
    layer()->click();
    fix()->click();
    retype(description(), QStringLiteral("two words"));
    // The entry shows the description with its blank, while the file writes the blank as an
    // underscore ("two_words").
    EXPECT_EQ(page->parameterEntries(), QStringList { QStringLiteral("$f (two words)") });
    QString reason;
    ASSERT_TRUE(page->storeFields(&reason)) << qPrintable(reason);
    const QList<VGeneratorParameter> parameters = page->parameters();
    ASSERT_EQ(parameters.size(), 1);
    EXPECT_TRUE(parameters[0].layerParameter);
    EXPECT_FALSE(parameters[0].free);
    EXPECT_EQ(parameters[0].description, QStringLiteral("two words"));
    EXPECT_EQ(
        writtenSections(parameters),
        QByteArray("[Parameter]\n\n[LayerParameter]\nLayerParameter fixed $f two_words 0 0\n\n"));
}

TEST_F(ParameterTabTest, PickingAnotherParameterKeepsTheEdits)
{
    page->updateParameterFromGenerator(
        readParameters("Parameter free $a first 1 1 2\nParameter fixed $b second 5 5 6\n"));
    ASSERT_EQ(page->parameterEntries(),
              QStringList({ QStringLiteral("$a (first)"), QStringLiteral("$b (second)") }));
    EXPECT_EQ(code()->text(), QStringLiteral("a"));
    // Loading alone does not count as a change.
    EXPECT_FALSE(page->parametersChanged());
    retype(description(), QStringLiteral("edited a"));
    retype(standardValue(), QStringLiteral("7"));
    retype(valueList(), QStringLiteral("7 8 9"));
    fix()->click();

    // Switching to $b must keep the edits made to $a; $b's own fields then show its loaded values.
    pick(QStringLiteral("$b (second)"));
    EXPECT_EQ(code()->text(), QStringLiteral("b"));
    EXPECT_EQ(description()->text(), QStringLiteral("second"));
    EXPECT_EQ(standardValue()->text(), QStringLiteral("5"));
    EXPECT_TRUE(fix()->isChecked());

    // The entry's text already follows the retyped description, so $a has to be picked by its new
    // text.
    pick(QStringLiteral("$a (edited a)"));
    EXPECT_EQ(description()->text(), QStringLiteral("edited a"));
    EXPECT_EQ(standardValue()->text(), QStringLiteral("7"));
    EXPECT_EQ(valueList()->text(), QStringLiteral("7 8 9"));
    EXPECT_TRUE(fix()->isChecked());

    // Going through the file checks that the kept edits are also what gets written; $b keeps
    // standard value 5.
    const QList<VGeneratorParameter> parameters = reread(page->parameters());
    ASSERT_EQ(parameters.size(), 2);
    EXPECT_EQ(parameters[0].description, QStringLiteral("edited a"));
    EXPECT_EQ(parameters[0].standardValue, QStringLiteral("7"));
    EXPECT_EQ(parameters[0].list, QStringLiteral("7 8 9"));
    EXPECT_FALSE(parameters[0].free);
    EXPECT_EQ(parameters[1].standardValue, QStringLiteral("5"));
}

TEST_F(ParameterTabTest, RenamingTakesOnlyAFreeLetter)
{
    struct Row
    {
        const char *name;
        const char *typed;
        QStringList entries; // after typing
        const char *codes; // the letters of parameters() after storing
    };
    // Each row has a name, the typed letter, the entries shown after typing, and the letters of
    // parameters() after storing.
    const Row rows[] = {
        { "a free letter renames", "c", { "$c (first)", "$b (second)" }, "cb" },
        { "a taken letter changes nothing", "b", { "$a (first)", "$b (second)" }, "ab" },
        { "a non-letter changes nothing", "1", { "$a (first)", "$b (second)" }, "ab" },
    };
    // The page is reloaded for each row, so the rows do not affect one another.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        page->updateParameterFromGenerator(
            readParameters("Parameter free $a first 1 1\nParameter free $b second 2 2\n"));
        retype(code(), QString::fromLatin1(row.typed));
        // The field keeps what was typed even when the page does not use it as the new letter.
        EXPECT_EQ(code()->text(), QString::fromLatin1(row.typed));
        EXPECT_EQ(page->parameterEntries(), row.entries);
        QString reason;
        // Storing succeeds in all three rows; a refused letter simply leaves the old letter in
        // place.
        EXPECT_TRUE(page->storeFields(&reason)) << qPrintable(reason);
        QString codes;
        for (const VGeneratorParameter &p : page->parameters())
            codes += QLatin1Char(p.code);
        EXPECT_EQ(codes, QString::fromLatin1(row.codes));
    }
}

TEST_F(ParameterTabTest, FieldsTypedUnderATakenLetterAreStoredNowhere)
{
    page->updateParameterFromGenerator(
        readParameters("Parameter free $a first 1 1\nParameter free $b second 2 2\n"));
    // "b" is taken, so the following edit belongs to no parameter.
    retype(code(), QStringLiteral("b"));
    retype(standardValue(), QStringLiteral("9"));
    pick(QStringLiteral("$b (second)"));
    pick(QStringLiteral("$a (first)"));
    // After switching away and back, $a still shows its stored 1 and $b still has 2, so the 9 was
    // dropped.
    EXPECT_EQ(standardValue()->text(), QStringLiteral("1"));
    EXPECT_EQ(page->parameters()[1].standardValue, QStringLiteral("2"));
}

TEST_F(ParameterTabTest, DeletingAsksAndRemovesTheCurrentParameter)
{
    struct Row
    {
        const char *name;
        QByteArray lines;
        bool yes;
        QStringList entries;
        QByteArray written;
    };
    // Each row has a name, the loaded lines, the answer given, the entries after deleting, and the
    // sections written afterwards.
    const Row rows[] = {
        { "the only parameter",
          "Parameter free $a first 1 1\n",
          true,
          {},
          "[Parameter]\n\n[LayerParameter]\n\n" },
        { "answered no",
          "Parameter free $a first 1 1\n",
          false,
          { "$a (first)" },
          "[Parameter]\nParameter free $a first 1 1\n\n[LayerParameter]\n\n" },
        { "the first of two",
          "Parameter free $a first 1 1\nParameter free $b second 2 2\n",
          true,
          { "$b (second)" },
          "[Parameter]\nParameter free $b second 2 2\n\n[LayerParameter]\n\n" },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        page->updateParameterFromGenerator(readParameters(row.lines));
        // The flag is cleared so that it shows only what the deletion did.
        page->clearParametersChanged();
        shown.clear();
        questions.clear();
        EXPECT_EQ(remove(row.yes), 1);
        // The question is a yes/no dialog named "ynd" whose text is text 167 followed by the
        // current letter in quotes.
        EXPECT_EQ(shown, QStringList { QStringLiteral("ynd") });
        EXPECT_EQ(questions, QStringList { text(167) + QStringLiteral(" 'a'?") });
        EXPECT_EQ(page->parameterEntries(), row.entries);
        // Only a yes answer removes the shown parameter and marks the parameters changed; with two
        // parameters the first one, being shown, is removed.
        EXPECT_EQ(page->parametersChanged(), row.yes);
        QString reason;
        EXPECT_TRUE(page->storeFields(&reason)) << qPrintable(reason);
        EXPECT_EQ(writtenSections(page->parameters()), row.written);
    }
    // An empty page: nothing to delete, nothing asked.
    page->updateParameterFromGenerator({});
    EXPECT_EQ(remove(true), 0);
}

// The CAM dialog takes a parameter by the section it stands in, whatever the line's first
// word says: so does the page, and a generator saved unchanged keeps what it writes.
TEST_F(ParameterTabTest, KindIsTheSectionTheLineStandsIn)
{
    // The first line says LayerParameter but stands in [Parameter], and the last says
    // LayerParameter in [LayerParameter].
    page->updateParameterFromGenerator(readParameters("LayerParameter free $l depth 1 1 2\n"
                                                      "Parameter free $p speed 3 3\n",
                                                      "LayerParameter free $q feed 4 4\n"));
    EXPECT_EQ(page->parameterEntries(),
              QStringList({ QStringLiteral("$l (depth)"), QStringLiteral("$p (speed)"),
                            QStringLiteral("$q (feed)") }));
    // The first entry, $l, is shown after loading; its layer box is unchecked because of the
    // section it stands in.
    EXPECT_FALSE(layer()->isChecked());
    pick(QStringLiteral("$q (feed)"));
    EXPECT_TRUE(layer()->isChecked());
    QString reason;
    ASSERT_TRUE(page->storeFields(&reason)) << qPrintable(reason);
    // Writing puts the first word in line with the section, so $l is written as "Parameter".
    EXPECT_EQ(
        writtenSections(page->parameters()),
        QByteArray("[Parameter]\nParameter free $l depth 1 1 2\nParameter free $p speed 3 3\n\n"
                   "[LayerParameter]\nLayerParameter free $q feed 4 4\n\n"));
}

// A missing standard value stays missing: 0 would be fed to the machine where the CAM
// dialog asks for a value.
TEST_F(ParameterTabTest, EmptyFieldsOfTheFileShowTheirDefaults)
{
    // A line holding only the kind and the letter.
    page->updateParameterFromGenerator(readParameters("Parameter fixed $a\n"));
    EXPECT_EQ(code()->text(), QStringLiteral("a"));
    EXPECT_EQ(description()->text(), QStringLiteral("-"));
    EXPECT_EQ(standardValue()->text(), QString());
    // The description and the value list show their defaults "-" and "0", but the standard value
    // stays empty.
    EXPECT_EQ(valueList()->text(), QStringLiteral("0"));
    EXPECT_TRUE(fix()->isChecked());
    QString reason;
    ASSERT_TRUE(page->storeFields(&reason)) << qPrintable(reason);
    // Only the letter and the "-" description are written; no values follow.
    EXPECT_EQ(writtenSections(page->parameters()),
              QByteArray("[Parameter]\nParameter fixed $a -\n\n[LayerParameter]\n\n"));

    // A value list needs a standard value before it: the line would read it as one.
    valueList()->setText(QStringLiteral("1 2"));
    EXPECT_FALSE(page->storeFields(&reason));
    // The refusal reason is text 485, a blank, and then the standard value label's text 154.
    EXPECT_EQ(reason, text(485) + QStringLiteral(" ") + text(154));
}

TEST_F(ParameterTabTest, ParameterWithoutALetterIsNone)
{
    QList<VGeneratorParameter> parameters = readParameters("Parameter free $a first 1 1\n");
    ASSERT_EQ(parameters.size(), 1);
    // Prepending '\0', then '1', then ' ' leaves the order ' ', '1', '\0', 'a'.
    for (const char code : { '\0', '1', ' ' }) {
        VGeneratorParameter none = parameters[0];
        none.code = code;
        none.description = QStringLiteral("none");
        parameters.prepend(none);
    }
    page->updateParameterFromGenerator(parameters);
    // Parameters whose code is not a letter are neither listed nor kept, so $a becomes the first
    // and only one.
    EXPECT_EQ(page->parameterEntries(), QStringList { QStringLiteral("$a (first)") });
    EXPECT_EQ(code()->text(), QStringLiteral("a"));
    ASSERT_EQ(page->parameters().size(), 1);
    EXPECT_EQ(page->parameters()[0].code, 'a');
}

TEST_F(ParameterTabTest, FieldsTheFileCannotHoldAreRefusedWithTheFieldName)
{
    struct Row
    {
        const char *name;
        const char *field;
        const char *typed;
        int labelText;
    };
    // Each row has a name, the field to set, the text put into it, and the label text the refusal
    // must name.
    const Row rows[] = {
        { "standard value with a blank", "eStandardValue", "1 2", 154 },
        { "standard value with a tab", "eStandardValue", "1\t2", 154 },
        { "empty letter", "eCode", "", 144 },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        page->updateParameterFromGenerator(readParameters("Parameter free $a first 1 1 2\n"));
        // The description is changed first, so a refused store can be seen to have kept nothing
        // from the form.
        retype(description(), QStringLiteral("kept out"));
        // setText sets the field directly, without the key path.
        child<VLineEdit>(row.field)->setText(QString::fromLatin1(row.typed));
        QString reason;
        EXPECT_FALSE(page->storeFields(&reason));
        // The reason names the refused field by the text of its label.
        EXPECT_TRUE(reason.contains(text(row.labelText))) << qPrintable(reason);
        // Nothing was stored.
        EXPECT_EQ(page->parameters()[0].description, QStringLiteral("first"));
        EXPECT_EQ(page->parameters()[0].standardValue, QStringLiteral("1"));
    }
}

TEST_F(ParameterTabTest, StandardValueWithABlankKeepsTheParameterShown)
{
    page->updateParameterFromGenerator(
        readParameters("Parameter free $a first 1 1\nParameter free $b second 2 2\n"));
    // A standard value with a blank cannot be stored, so switching away must be refused.
    retype(standardValue(), QStringLiteral("1 2"));
    // The refusal arrives as a message box named "mfield" that names the field, and the shown
    // parameter stays on $a with the typed text.
    EXPECT_EQ(runWithModals([this] { pick(QStringLiteral("$b (second)")); }, { message() }), 1);
    EXPECT_EQ(shown, QStringList { QStringLiteral("mfield") });
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].contains(text(154))) << qPrintable(questions[0]);
    EXPECT_EQ(list()->currentText(), QStringLiteral("$a (first)"));
    EXPECT_EQ(standardValue()->text(), QStringLiteral("1 2"));
    // The stored standard value is still the loaded 1.
    EXPECT_EQ(page->parameters()[0].standardValue, QStringLiteral("1"));

    // Adding stores the shown parameter first: refused alike, nothing added.
    shown.clear();
    // The letter dialog comes first and the refusal second, so two dialogs are handled and the
    // count stays at 2.
    EXPECT_EQ(add({ letter(QStringLiteral("c")), message() }), 2);
    EXPECT_EQ(shown, QStringList({ QStringLiteral("inpLetter"), QStringLiteral("mfield") }));
    EXPECT_EQ(page->parameters().size(), 2);
}

TEST_F(ParameterTabTest, LongDescriptionNeverSpillsIntoTheValues)
{
    // A standard value of 5 and a value list of "5 6 7".
    page->updateParameterFromGenerator(readParameters("Parameter free $a first 5 5 6 7\n"));
    QString longText;
    // The text is built from words with blanks between them, such as "word0 word1 ", until it
    // reaches 200 characters.
    for (int i = 0; longText.size() < 200; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    retype(description(), longText.left(200));
    // The field's length limit cuts the 200 typed characters down to 127.
    EXPECT_EQ(description()->text().size(), 127);
    QString reason;
    ASSERT_TRUE(page->storeFields(&reason)) << qPrintable(reason);
    const QList<VGeneratorParameter> parameters = reread(page->parameters());
    ASSERT_EQ(parameters.size(), 1);
    // The reread description is exactly those 127 characters, and the values after it are
    // unchanged.
    EXPECT_EQ(parameters[0].description, longText.left(127));
    EXPECT_EQ(parameters[0].standardValue, QStringLiteral("5"));
    EXPECT_EQ(parameters[0].list, QStringLiteral("5 6 7"));
}

TEST_F(ParameterTabTest, TakenLetterOnAddAsksForAnother)
{
    struct Row
    {
        const char *name;
        bool yes;
        QStringList shown;
        QStringList entries;
    };
    // Each row has a name, the yes/no answer, the dialogs shown in order, and the entries at the
    // end.
    const Row rows[] = {
        { "yes asks again",
          true,
          { "inpLetter", "rmes", "inpLetter" },
          { "$a (first)", "$g (-)" } },
        { "no stops", false, { "inpLetter", "rmes" }, { "$a (first)" } },
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        page->updateParameterFromGenerator(readParameters("Parameter free $a first 1 1\n"));
        shown.clear();
        questions.clear();
        // "a" is taken, so the page asks the "rmes" question with text 166. Yes opens the letter
        // dialog again, where "g" is accepted; no ends the adding, leaving the third scripted
        // answer unused.
        add({ letter(QStringLiteral("a")), answer(row.yes), letter(QStringLiteral("g")) });
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(questions, QStringList { text(166) });
        EXPECT_EQ(page->parameterEntries(), row.entries);
    }
}

TEST_F(ParameterTabTest, LettersOnlyAndAtMostSixtyFourParameters)
{
    // 70 lines of both sections, letters repeating: the page keeps the first 64.
    QByteArray lines[2];
    for (int i = 0; i < 70; ++i)
        lines[i / 40] += "Parameter free $" + QByteArray(1, char('a' + i % 26)) + " p"
            + QByteArray::number(i) + " 0 0\n";
    ASSERT_EQ(readParameters(lines[0], lines[1]).size(), 70);
    page->updateParameterFromGenerator(readParameters(lines[0], lines[1]));
    EXPECT_EQ(page->parameters().size(), 64);
    EXPECT_EQ(page->parameterEntries().size(), 64);
    // At 64 parameters the letter dialog is still answered, but nothing is added and the
    // parameters are not marked changed.
    EXPECT_EQ(add({ letter(QStringLiteral("Z")) }), 1);
    EXPECT_EQ(page->parameters().size(), 64);
    EXPECT_FALSE(page->parametersChanged());

    page->updateParameterFromGenerator({});
    // A digit, an underscore and an empty answer each end after the letter dialog with nothing
    // added.
    for (const char *typed : { "1", "_", "" }) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(add({ letter(QString::fromLatin1(typed)) }), 1);
        EXPECT_TRUE(page->parameters().isEmpty());
    }
}

} // namespace
