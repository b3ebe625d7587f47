/*
 * Builds and runs the parameter page of the generator editor: a list of entries of the form "$c
 * (description)", Add and Delete buttons, and the fields of the chosen parameter. m_letters and
 * m_parameters run in parallel, one letter per parameter at the same index, while the list box
 * shows them grouped by section. m_shown and m_shownEntry name the parameter the fields currently
 * belong to. Before another parameter is shown, refusal checks the fields and presaveParameter
 * writes them back. m_reactions is false while code fills the fields, so the textChanged handlers
 * ignore those changes.
 */
#include "cam/vparametertab.h"

#include "cam/vcombobox.h"
#include "cam/vinputdialog.h"
#include "core/vini.h"
#include "widgets/vcheckbox.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vpushbutton.h"
#include "widgets/vyesnodialog.h"

#include <QFrame>
#include <QGridLayout>
#include <QMessageBox>

namespace {

// Text numbers looked up through VIni; addLabel takes a label's tool tip from the number after its
// caption, so each caption here is followed by its Tip.
enum Text {
    TextYes = 46,
    TextNo = 47,
    TextParameter = 138,
    TextParameterTip = 139,
    TextAdd = 140,
    TextAddTip = 141,
    TextDelete = 142,
    TextDeleteTip = 143,
    TextCode = 144,
    TextCodeTip = 145,
    TextLayer = 146,
    TextLayerTip = 147,
    TextFix = 148,
    TextFixTip = 149,
    TextDescription = 150,
    TextDescriptionTip = 151,
    TextValueList = 152,
    TextValueListTip = 153,
    TextStandardValue = 154,
    TextStandardValueTip = 155,
    TextNewLetter = 165,
    TextLetterTaken = 166,
    TextDeleteQuestion = 167,
    TextDeleteYes = 168,
    TextNoBlank = 484,
    TextNotEmpty = 485,
};

// Rows 0, 2 and 10 of the grid stretch by 1 and the others by 2, so the fields sit between
// flexible margins and the separator.
constexpr int GridRows = 11;
constexpr int Border = 7;

QString text(int number)
{
    return VIni::instance()->getText(number);
}

// Only ASCII letters count, so a letter always survives toLatin1. An accented letter is refused
// here, even though QChar::isLetter would accept it.
bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Any Unicode white space counts, tabs and line breaks included, not only the blank.
bool hasSpace(const QString &text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            return true;
    }
    return false;
}

// Every white-space character as a blank: the file holds the description as one word, its
// blanks written as '_' and read back as blanks.
QString oneWordDescription(const QString &text)
{
    // Truncates first, then turns every white-space character and '_' into a blank. For example,
    // "drill_depth\tmm" becomes "drill depth mm".
    QString result = text.left(VParameterTab::MaxDescriptionLength);
    for (QChar &c : result) {
        if (c.isSpace() || c == QLatin1Char('_'))
            c = QLatin1Char(' ');
    }
    return result;
}

// An empty text becomes the fallback, for example "" with "-" gives "-". Any non-empty text is
// returned unchanged.
QString orDefault(const QString &text, const char *fallback)
{
    return text.isEmpty() ? QString::fromLatin1(fallback) : text;
}

} // namespace

VParameterTab::VParameterTab(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("wparameter"));
    buildPage();
}

VParameterTab::~VParameterTab() = default;

// Requires buildPage to have set the page's QGridLayout already, because layout() is cast to
// QGridLayout without a check. The tool tip is the text numbered one past the caption.
VLabel *VParameterTab::addLabel(const QString &name, int textNumber, int row, int column,
                                int columns)
{
    auto *label = new VLabel(text(textNumber), this, name);
    label->setToolTip(text(textNumber + 1));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    static_cast<QGridLayout *>(layout())->addWidget(label, row, column, 1, columns);
    return label;
}

void VParameterTab::buildPage()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(Border, Border, Border, Border);
    for (int row = 0; row < GridRows; ++row)
        grid->setRowStretch(row, row == 0 || row == 2 || row == 10 ? 1 : 2);

    addLabel(QStringLiteral("lparameter"), TextParameter, 1, 0, 1);
    m_list = new VComboBox(this, QStringLiteral("mbParameter"));
    grid->addWidget(m_list, 1, 1, 1, 2);
    m_add = new VPushButton(text(TextAdd), this, QStringLiteral("bAddParameter"));
    m_add->setToolTip(text(TextAddTip));
    grid->addWidget(m_add, 1, 4, 1, 2);
    m_delete = new VPushButton(text(TextDelete), this, QStringLiteral("bDelParameter"));
    m_delete->setToolTip(text(TextDeleteTip));
    grid->addWidget(m_delete, 1, 6, 1, 2);

    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("fsep1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    grid->addWidget(separator, 2, 0, 1, 8);

    m_codeLabel = addLabel(QStringLiteral("lCode"), TextCode, 3, 2, 2);
    m_code = new VLineEdit(this, QStringLiteral("eCode"));
    // The letter field holds one character, so typed.at(0) in parameterCodeChanged is the whole
    // text.
    m_code->setMaxLength(1);
    grid->addWidget(m_code, 3, 4);
    m_layer = new VCheckBox(text(TextLayer), this, QStringLiteral("cblayer"));
    m_layer->setToolTip(text(TextLayerTip));
    grid->addWidget(m_layer, 4, 4, 1, 2);
    m_fix = new VCheckBox(text(TextFix), this, QStringLiteral("cbfix"));
    m_fix->setToolTip(text(TextFixTip));
    grid->addWidget(m_fix, 5, 4, 1, 2);
    addLabel(QStringLiteral("lDescription"), TextDescription, 6, 2, 2);
    m_description = new VLineEdit(this, QStringLiteral("eDescription"));
    m_description->setMaxLength(MaxDescriptionLength);
    grid->addWidget(m_description, 6, 4, 1, 3);
    addLabel(QStringLiteral("lValueList"), TextValueList, 7, 1, 3);
    m_valueList = new VLineEdit(this, QStringLiteral("eValueList"));
    m_valueList->setMaxLength(MaxValueListLength);
    grid->addWidget(m_valueList, 7, 4, 1, 3);
    m_standardValueLabel = addLabel(QStringLiteral("lStandardValue"), TextStandardValue, 8, 2, 2);
    m_standardValue = new VLineEdit(this, QStringLiteral("eStandardValue"));
    m_standardValue->setMaxLength(MaxStandardValueLength);
    grid->addWidget(m_standardValue, 8, 4);

    // activated fires only when the user chooses an entry, not on setCurrentIndex. Programmatic
    // selection therefore never runs parameterChanged; delParameter calls it directly instead.
    connect(m_list, &QComboBox::activated, this, &VParameterTab::parameterChanged);
    connect(m_add, &QPushButton::clicked, this, &VParameterTab::addParameter);
    connect(m_delete, &QPushButton::clicked, this, &VParameterTab::delParameter);
    // textChanged also fires on setText, so both text handlers check m_reactions first.
    connect(m_code, &QLineEdit::textChanged, this, &VParameterTab::parameterCodeChanged);
    connect(m_description, &QLineEdit::textChanged, this,
            &VParameterTab::parameterDescriptionChanged);
}

void VParameterTab::clearFields()
{
    // The previous m_reactions value is restored rather than set to true, so a caller that has
    // switched reactions off keeps them off.
    const bool reactions = m_reactions;
    m_reactions = false;
    m_layer->setChecked(false);
    m_fix->setChecked(false);
    m_description->clear();
    m_valueList->clear();
    m_standardValue->clear();
    m_code->clear();
    m_reactions = reactions;
}

void VParameterTab::updateParameterFromGenerator(const QList<VGeneratorParameter> &parameters)
{
    m_list->clear();
    clearFields();
    m_letters.clear();
    m_parameters.clear();
    m_shown = 0;
    m_shownEntry = -1;
    // The editor holds the first parameters of the file only; the rest is dropped on save. A
    // parameter without a letter cannot be referred to: it is none.
    QList<VGeneratorParameter> kept;
    // Letter-less parameters are skipped before counting, so they never take one of the
    // MaxParameters places.
    for (const VGeneratorParameter &p : parameters) {
        if (kept.size() < MaxParameters && isLetter(QLatin1Char(p.code)))
            kept.append(p);
    }
    // The list shows the parameters of [Parameter] first, then those of [LayerParameter].
    for (const bool layerSection : { false, true }) {
        for (const VGeneratorParameter &p : kept) {
            if (p.layerParameter == layerSection)
                m_list->insertUnique(
                    VComboBox::parameterEntry(p.code, orDefault(p.description, "-")));
        }
    }
    // p is a copy, so the defaults below change only the stored parameter and not kept.
    for (VGeneratorParameter p : kept) {
        // The kind is the section the line stands in, as the CAM dialog takes it.
        p.layerWord = p.layerParameter;
        p.description = orDefault(p.description, "-");
        // A parameter without a standard value keeps none: the CAM dialog asks for one.
        p.list = orDefault(p.list, "0");
        m_letters.append(QLatin1Char(p.code));
        m_parameters.append(p);
    }
    // m_shown stays 0 when the current entry names no known letter. In that case refusal and
    // presaveParameter have nothing to check or write.
    if (updateParameterValues()) {
        m_shown = currentLetter();
        m_shownEntry = m_list->currentIndex();
    }
}

// Returns -1 for letter 0, which currentLetter returns when no entry is usable. Every caller
// relies on this to skip storing.
int VParameterTab::parameterIndex(char letter) const
{
    return letter ? int(m_letters.indexOf(QLatin1Char(letter))) : -1;
}

// Reads the character after the first '$' in the current entry, for example "$x (depth)" gives
// 'x'. It returns 0 if there is no '$', nothing follows it, or what follows is not an ASCII
// letter.
char VParameterTab::currentLetter() const
{
    const QString entry = m_list->currentText();
    const qsizetype dollar = entry.indexOf(QLatin1Char('$'));
    if (dollar < 0 || dollar + 1 >= entry.size() || !isLetter(entry.at(dollar + 1)))
        return 0;
    return entry.at(dollar + 1).toLatin1();
}

bool VParameterTab::updateParameterValues()
{
    // Filling the fields fires textChanged, and with reactions off those handlers neither rename a
    // parameter nor rewrite its entry.
    m_reactions = false;
    const int index = parameterIndex(currentLetter());
    // On failure the fields keep whatever they held, and reactions are switched back on.
    if (index < 0) {
        m_reactions = true;
        return false;
    }
    const VGeneratorParameter &p = m_parameters.at(index);
    m_layer->setChecked(p.layerParameter);
    m_fix->setChecked(!p.free);
    m_description->setText(p.description);
    m_valueList->setText(p.list);
    m_standardValue->setText(p.standardValue);
    m_code->setText(QString(QLatin1Char(p.code)));
    checkParameterFields();
    m_reactions = true;
    return true;
}

// Fills gaps so that a stored line always has something in each field. An empty letter field takes
// the entry's second character, the one after '$'. An empty description becomes "-", and an empty
// value list becomes "0".
void VParameterTab::checkParameterFields()
{
    const QString entry = m_list->currentText();
    if (m_code->text().isEmpty() && entry.size() > 1)
        m_code->setText(entry.mid(1, 1));
    if (m_description->text().isEmpty())
        m_description->setText(QStringLiteral("-"));
    else if (m_description->text().contains(QLatin1Char('_')))
        m_description->setText(m_description->text().replace(QLatin1Char('_'), QLatin1Char(' ')));
    if (m_valueList->text().isEmpty())
        m_valueList->setText(QStringLiteral("0"));
}

void VParameterTab::presaveParameter(char letter)
{
    const int index = parameterIndex(letter);
    // When the letter field no longer shows this parameter's letter, the fields are dropped. This
    // happens when a typed letter was taken or was not a letter, because parameterCodeChanged then
    // renamed nothing.
    if (index < 0 || m_code->text() != QString(QLatin1Char(letter)))
        return;
    checkParameterFields();
    VGeneratorParameter &p = m_parameters[index];
    p.layerParameter = m_layer->isChecked();
    p.layerWord = p.layerParameter;
    p.free = !m_fix->isChecked();
    p.code = letter;
    p.description = oneWordDescription(m_description->text());
    p.standardValue = m_standardValue->text().left(MaxStandardValueLength);
    // The list is the rest of its line.
    p.list = m_valueList->text().left(MaxValueListLength);
    // A line break in the list would end the line in the file, so line breaks become blanks.
    p.list.replace(QLatin1Char('\n'), QLatin1Char(' '))
        .replace(QLatin1Char('\r'), QLatin1Char(' '));
}

QString VParameterTab::refusal(bool letterRequired) const
{
    // Nothing is shown, so there is nothing to check.
    if (!m_shown)
        return QString();
    // The empty-letter check runs only when storing for a save (storeFields). Switching or adding
    // a parameter passes false and skips it.
    if (letterRequired && m_code->text().isEmpty())
        return text(TextNotEmpty) + QLatin1Char(' ') + m_codeLabel->text();
    // Fields that are stored nowhere are not checked.
    if (m_code->text() != QString(QLatin1Char(m_shown)))
        return QString();
    if (hasSpace(m_standardValue->text()))
        return text(TextNoBlank) + QLatin1Char(' ') + m_standardValueLabel->text();
    // Without a standard value the line ends after the description: a list would be read as
    // the value.
    const QString list = m_valueList->text().trimmed();
    // For example, an empty standard value with the list "1 2 3" is refused. With the list "0", or
    // a blank list, it passes.
    if (m_standardValue->text().isEmpty() && !list.isEmpty() && list != QLatin1String("0"))
        return text(TextNotEmpty) + QLatin1Char(' ') + m_standardValueLabel->text();
    return QString();
}

void VParameterTab::refuse(const QString &reason)
{
    QMessageBox box(QMessageBox::Warning, window()->windowTitle(), reason, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("mfield"));
    box.exec();
}

bool VParameterTab::storeFields(QString *reason)
{
    // The fields of the shown parameter must pass before they are stored. On refusal nothing is
    // written, and reason may be null.
    const QString why = refusal(true);
    if (!why.isEmpty()) {
        if (reason)
            *reason = why;
        return false;
    }
    presaveParameter(m_shown);
    return true;
}

QList<VGeneratorParameter> VParameterTab::parameters() const
{
    // Parameters come back in the order they were read, with added ones at the end. This is not
    // the section-grouped order of the list box.
    return m_parameters;
}

QStringList VParameterTab::parameterEntries() const
{
    QStringList entries;
    // Entries come back in list-box order, which puts [Parameter] entries before [LayerParameter]
    // entries as loaded, with added entries at the end.
    for (int i = 0; i < m_list->count(); ++i)
        entries << m_list->itemText(i);
    return entries;
}

void VParameterTab::parameterChanged(int)
{
    const char letter = currentLetter();
    if (!letter)
        return;
    // By the time this runs the list already shows the new entry. refusal still checks the fields
    // against m_shown, the parameter they were filled from.
    const QString why = refusal(false);
    if (!why.isEmpty()) {
        // The fields stay on the parameter they belong to.
        m_list->setCurrentIndex(m_shownEntry);
        refuse(why);
        return;
    }
    // The old parameter is stored before the new one's values overwrite the fields.
    presaveParameter(m_shown);
    const bool shown = updateParameterValues();
    m_shown = shown ? letter : 0;
    m_shownEntry = shown ? m_list->currentIndex() : -1;
}

void VParameterTab::parameterCodeChanged(const QString &typed)
{
    const QString entry = m_list->currentText();
    if (!m_reactions || entry.size() < 2 || typed.isEmpty())
        return;
    m_reactions = false;
    // The entry starts with "$" and its letter, so at(1) is the letter the parameter has now.
    const char oldLetter = entry.at(1).toLatin1();
    const QChar newLetter = typed.at(0);
    const int index = parameterIndex(oldLetter);
    // A taken letter or a non-letter changes nothing; the fields are then stored nowhere until
    // the letter field holds the parameter's own letter again.
    if (index >= 0 && isLetter(newLetter) && parameterIndex(newLetter.toLatin1()) < 0) {
        m_letters[index] = newLetter;
        m_parameters[index].code = newLetter.toLatin1();
        m_shown = newLetter.toLatin1();
        checkParameterFields();
        m_list->setItemText(m_list->currentIndex(),
                            VComboBox::parameterEntry(m_shown, m_description->text()));
    }
    m_reactions = true;
    m_parametersChanged = true;
}

void VParameterTab::parameterDescriptionChanged(const QString &description)
{
    if (!m_reactions || m_code->text().isEmpty() || description.isEmpty())
        return;
    // The entry keeps naming its own parameter, whatever the letter field holds meanwhile.
    const char letter = currentLetter();
    if (!letter)
        return;
    m_list->setItemText(m_list->currentIndex(), VComboBox::parameterEntry(letter, description));
    m_parametersChanged = true;
}

void VParameterTab::addParameter()
{
    QString typed;
    // Asks until the user cancels, gives an empty or untaken letter, or declines to try again
    // after a taken one. A non-Latin-1 character gives letter 0, which is never taken, so the loop
    // ends and isLetter rejects it below.
    for (;;) {
        VInputDialog input(text(TextNewLetter), 1, QString(), this, QStringLiteral("inpLetter"));
        if (input.exec() != QDialog::Accepted)
            return;
        typed = input.getText();
        if (typed.isEmpty() || parameterIndex(typed.at(0).toLatin1()) < 0)
            break;
        VYesNoDialog again(text(TextLetterTaken), text(TextYes), text(TextNo), this,
                           QStringLiteral("rmes"));
        if (again.exec() != QDialog::Accepted)
            return;
    }
    if (m_parameters.size() >= MaxParameters || typed.isEmpty() || !isLetter(typed.at(0)))
        return;
    // An entry is current only when one is chosen, and the shown parameter must pass refusal and
    // be stored before the new one takes the fields.
    if (m_list->currentText().size() >= 2) {
        const QString why = refusal(false);
        if (!why.isEmpty()) {
            refuse(why);
            return;
        }
        presaveParameter(m_shown);
    }
    const char letter = typed.at(0).toLatin1();
    VGeneratorParameter p;
    p.free = true;
    p.code = letter;
    p.description = QStringLiteral("-");
    p.standardValue = QStringLiteral("0");
    p.list = QStringLiteral("0");
    m_letters.append(QLatin1Char(letter));
    m_parameters.append(p);
    m_list->addItem(VComboBox::parameterEntry(letter, p.description));
    m_list->setCurrentIndex(m_list->count() - 1);
    // After the fields are filled from the defaults, presaveParameter writes them straight back.
    // This normalizes the new parameter the same way a stored one is normalized.
    updateParameterValues();
    m_shown = letter;
    m_shownEntry = m_list->currentIndex();
    presaveParameter(letter);
    m_parametersChanged = true;
}

void VParameterTab::delParameter()
{
    const char letter = currentLetter();
    if (!letter)
        return;
    const QString question
        = QStringLiteral("%1 '%2'?").arg(text(TextDeleteQuestion), QString(QLatin1Char(letter)));
    VYesNoDialog ask(question, text(TextDeleteYes), text(TextNo), this, QStringLiteral("ynd"));
    if (ask.exec() != QDialog::Accepted)
        return;
    // The letter is looked up again after the question, which is modal, and only a letter still
    // present removes an entry from all three lists.
    const int index = parameterIndex(letter);
    if (index >= 0) {
        m_letters.remove(index, 1);
        m_parameters.removeAt(index);
        m_list->removeItem(m_list->currentIndex());
        m_list->setCurrentIndex(m_list->count() > 0 ? 0 : -1);
    }
    // The deleted parameter is no longer shown: nothing is stored into it.
    m_shown = 0;
    m_shownEntry = -1;
    if (m_list->count() == 0)
        clearFields();
    else
        parameterChanged(0);
    m_parametersChanged = true;
}
