/*
 * Edits one generator file in a fixed-size modal dialog with options, parameters and orders tabs.
 * The options tab is built from the Options table, and m_optionRows holds one row per entry in
 * table order, so loadStandards, optionValue and collectGenerator pair Options[i] with
 * m_optionRows[i]. The constructor reads the file into m_file and records in m_readFailure any
 * reason the file must not be overwritten. OK runs okDialog, saveMachine and collectGenerator:
 * parameters are stored, each option is checked by optionRefusal, orders are stored, and only then
 * is the file written. On any failure a warning is shown and the dialog stays open.
 */
#include "cam/vconfigmach.h"

#include "cam/vcombobox.h"
#include "cam/vmachinefolder.h"
#include "cam/vordertab.h"
#include "cam/vparametertab.h"
#include "core/vini.h"
#include "core/vsavefile.h"
#include "core/vstring.h"
#include "widgets/vlabel.h"
#include "widgets/vpushbutton.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

// Numbers of language texts fetched through text(); the option labels and tips use the further
// numbers given in the Options table.
enum Text {
    TextNoLimit = 102,
    TextCaption = 103,
    TextOn = 108,
    TextOff = 109,
    TextSortNone = 97,
    TextSortAlpha = 94,
    TextSortLayer = 95,
    TextSortContour = 96,
    TextDirectionNone = 98,
    TextDirection2 = 99,
    TextDirection3 = 100,
    TextDirectionSmallest = 101,
    TextOptionsTab = 162,
    TextParameterTab = 163,
    TextOrderTab = 164,
    TextNotRead = 475,
    TextNotSaved = 476,
    TextNotPlain = 481,
    TextTooLarge = 482,
    TextBadWhole = 500,
    TextBadDecimal = 501,
    TextBadExtension = 502,
    TextNotAGenerator = 497,
    TextOutOfRange = 425,
};

constexpr int DialogWidth = 620;
constexpr int DialogHeight = 350;

// Every caption, item and message of the dialog comes from the language file by number.
QString text(int number)
{
    return VIni::instance()->getText(number);
}

// How an option's box stands for its value in the file.
enum class Kind {
    Value, // the box's text is the value
    Switch, // item "on" is 1, "off" 0
    Sorting, // items stand for the letters of SortingCodes
    Direction, // items stand for the letters of DirectionCodes
};

// Item i of a Sorting box shows SortingTexts[i] and stands for SortingCodes[i], e.g. the third
// item means 'l'; both arrays keep the same order and the four entries that optionValue's % 4
// counts on.
const char SortingCodes[] = "nalc";
const int SortingTexts[] = { TextSortNone, TextSortAlpha, TextSortLayer, TextSortContour };
// Direction boxes pair DirectionTexts[i] with DirectionCodes[i] the same way, also with four
// entries.
const char DirectionCodes[] = "n23s";
const int DirectionTexts[]
    = { TextDirectionNone, TextDirection2, TextDirection3, TextDirectionSmallest };

// One row of the options tab: key is the name in the generator file, label and box are the object
// names of its widgets, row and column give its grid cell (the box goes one column right of the
// label), and text and tip are the language texts of caption and tooltip.
struct OptionEntry
{
    const char *key;
    const char *label;
    const char *box;
    int row;
    int column;
    int text;
    int tip;
    Kind kind;
    bool editable;
    const char *items; // of a Value box, separated by '|'
    const char *initial; // the value in the file's form; null: language text 102
};

// Rows 1 to 9 on the left, 1 to 7 on the right.
const OptionEntry Options[] = {
    { "Extension", "lextension", "mbextension", 1, 0, 104, 105, Kind::Value, true, "", "" },
    { "Optimization", "loptimization", "mboptimization", 2, 0, 106, 107, Kind::Switch, false, "",
      "1" },
    { "ContourCenter", "lContourCenter", "mbContourCenter", 3, 0, 110, 111, Kind::Switch, false, "",
      "0" },
    { "Sorting", "lSorting", "mbSorting", 4, 0, 112, 113, Kind::Sorting, false, "", "n" },
    { "Direction", "lDirection", "mbDirection", 5, 0, 114, 115, Kind::Direction, false, "", "n" },
    { "StartNumber", "lStartNumber", "mbStartNumber", 6, 0, 116, 117, Kind::Value, true, "", "10" },
    { "NumberStep", "lNumberStep", "mbNumberStep", 7, 0, 118, 119, Kind::Value, true, "", "10" },
    { "MaxArcAngle", "lMaxArcAngle", "mbMaxArcAngle", 8, 0, 120, 121, Kind::Value, true, "",
      nullptr },
    { "MaxArcLength", "lMaxArcLength", "mbMaxArcLength", 9, 0, 122, 123, Kind::Value, true, "",
      nullptr },
    { "Tolerance", "lTolerance", "mbTolerance", 1, 2, 124, 125, Kind::Value, true, "", "0.001" },
    { "Factor", "lFactor", "mbFactor", 2, 2, 126, 127, Kind::Value, true, "", "1.0" },
    { "Pointing", "lPointing", "mbPointing", 3, 2, 128, 129, Kind::Switch, false, "", "0" },
    { "PointingAngle", "lPointingAngle", "mbPointingAngle", 4, 2, 130, 131, Kind::Value, true,
      "60.0|90.0", "60.0" },
    { "PointingDepth", "lPointingDepth", "mbPointingDepth", 5, 2, 132, 133, Kind::Value, true,
      "2.0", "0.2" },
    { "PointingLimit", "lPointingLimit", "mbPointingLimit", 6, 2, 134, 135, Kind::Value, true,
      "10.0|5.0|2.5", "5.0" },
    { "PointingMaxLength", "lPointingMaxLength", "mbPointingMaxLength", 7, 2, 136, 137, Kind::Value,
      true, "10.0|20.0|50.0", "20.0" },
};

// The suggestions of the boxes that may also name a parameter; text 102 stands for null.
const struct
{
    // Each key is one of the Options keys, since updateComboBoxes works on the box that optionBox
    // finds for it.
    const char *key;
    std::initializer_list<const char *> suggestions;
} Suggestions[] = {
    { "Extension", { "NC", "CNC", "D" } },
    { "StartNumber", { "1", "5", "10" } },
    { "NumberStep", { "1", "5", "10" } },
    { "MaxArcAngle", { nullptr, "45.0", "90.0", "180.0" } },
    { "MaxArcLength", { nullptr, "2.0", "5.0" } },
    { "Tolerance", { "0.001", "0.002", "0.003", "0.004", "0.005" } },
    { "Factor", { "1.0" } },
};

QString initialValue(const OptionEntry &entry)
{
    // Extension's initial "" gives an empty box, while MaxArcAngle and MaxArcLength, with a null
    // initial value, start at the no-limit text.
    return entry.initial ? QString::fromLatin1(entry.initial) : text(TextNoLimit);
}

// The item of a coded box for a value, by its first letter; the first item otherwise.
int codeIndex(const char *codes, const QString &value)
{
    // The first letter is looked up in the code string: for "nalc", "l" gives 2 and so does
    // "layer". An empty value, an unknown letter, or one outside Latin-1 (which toLatin1 turns
    // into 0 and strchr then finds as the terminator) gives 0.
    if (value.isEmpty())
        return 0;
    const char *found = std::strchr(codes, value.at(0).toLatin1());
    return found && *found ? int(found - codes) : 0;
}

// "$a (Feed)" and "$a" name parameter a.
bool isReference(const QString &value)
{
    // The second character has to be an ASCII letter, so "$a" and "$a (Feed)" qualify but "$1",
    // "$" and "$é" do not.
    return value.size() >= 2 && value.at(0) == QLatin1Char('$') && value.at(1).isLetter()
        && value.at(1).unicode() < 128;
}

} // namespace

VConfigMach::VConfigMach(const QString &generatorName, QWidget *parent, const QString &name)
    : QDialog(parent)
    , m_generatorName(generatorName)
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(QStringLiteral("%1 '%2'").arg(text(TextCaption), generatorName));
    setFixedSize(DialogWidth, DialogHeight);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    buildOptionsTab();
    m_parameters = new VParameterTab(m_tabs);
    m_orders = new VOrderTab(m_tabs);

    // OK, the defaults button (which has nothing to do) and Cancel.
    const VDialogButtons buttons = makeDialogButtons(this);
    // The help button of makeDialogButtons serves as the defaults button; no slot is connected to
    // it here.
    m_ok = buttons.ok;
    m_defaults = buttons.help;
    m_cancel = buttons.cancel;
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_ok);
    buttonRow->addWidget(m_defaults);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttonRow);
    // OK closes only when the file was written.
    disconnect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ok, &QPushButton::clicked, this, &VConfigMach::okDialog);

    // An empty name skips reading and m_file keeps its defaults. A name whose file does not exist
    // is no failure either, so the dialog shows the defaults and OK creates the file.
    if (!generatorName.isEmpty()) {
        const QString path = VMachineFolder::generatorPath(generatorName);
        QString error;
        bool tooLarge = false;
        // The defaults stand in for a file that is there but cannot be read; OK must not
        // write them over it.
        if (!m_file.read(path, &error, &tooLarge) && QFileInfo::exists(path))
            m_readFailure
                = QStringLiteral("%1 '%2'").arg(text(tooLarge ? TextTooLarge : TextNotRead), path)
                + (error.isEmpty() ? QString() : QLatin1Char('\n') + error);
        // Nor over a file that was read but gave nothing the editor knows: it would be lost.
        else if (!m_file.recognised())
            m_readFailure = QStringLiteral("%1 '%2'").arg(text(TextNotAGenerator), path);
    }
    // The parameter tab is filled first because updateComboBoxes offers its entries; loadStandards
    // can then select a parameter entry by text, and the order tab receives the parameters before
    // its orders are loaded.
    m_parameters->updateParameterFromGenerator(m_file.parameters);
    updateComboBoxes();
    loadStandards();
    m_orders->setParameters(m_parameters->parameters());
    m_orders->loadOrders(m_file.orders);

    m_tabs->addTab(m_options, text(TextOptionsTab));
    m_tabs->addTab(m_parameters, text(TextParameterTab));
    m_tabs->addTab(m_orders, text(TextOrderTab));
    // Tabs are told apart by their titles, so tabSelected compares against the same language texts
    // used here.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { tabSelected(m_tabs->tabText(index)); });
}

VConfigMach::~VConfigMach() = default;

void VConfigMach::buildOptionsTab()
{
    m_options = new QWidget(m_tabs);
    m_options->setObjectName(QStringLiteral("woptions"));
    auto *grid = new QGridLayout(m_options);
    grid->setContentsMargins(5, 5, 5, 5);
    // Columns 0 and 2 hold labels and columns 1 and 3 hold boxes. Rows 0 and 10 stay empty and, at
    // half the stretch of rows 1 to 9, act as margins above and below.
    const int columnStretch[] = { 5, 6, 5, 6 };
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, columnStretch[column]);
    for (int row = 0; row < 11; ++row)
        grid->setRowStretch(row, row == 0 || row == 10 ? 1 : 2);

    for (const OptionEntry &entry : Options) {
        Option option;
        option.key = QString::fromLatin1(entry.key);
        option.label = new VLabel(text(entry.text), m_options, QString::fromLatin1(entry.label));
        option.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        option.label->setToolTip(text(entry.tip));
        option.box = new VComboBox(entry.editable, m_options, QString::fromLatin1(entry.box));
        option.box->setToolTip(text(entry.tip));
        switch (entry.kind) {
        case Kind::Value:
            // SkipEmptyParts makes an empty items string give no item, as for Extension.
            for (const QString &item :
                 QString::fromLatin1(entry.items).split(QLatin1Char('|'), Qt::SkipEmptyParts))
                option.box->insertUnique(item);
            break;
        case Kind::Switch:
            // On is item 0 and off is item 1; loadStandards and optionValue rely on this order.
            option.box->insertUnique(text(TextOn));
            option.box->insertUnique(text(TextOff));
            break;
        case Kind::Sorting:
            for (const int item : SortingTexts)
                option.box->insertUnique(text(item));
            break;
        case Kind::Direction:
            for (const int item : DirectionTexts)
                option.box->insertUnique(text(item));
            break;
        }
        grid->addWidget(option.label, entry.row, entry.column);
        grid->addWidget(option.box, entry.row, entry.column + 1);
        // Appended in table order, so row i of m_optionRows belongs to Options[i].
        m_optionRows.append(option);
    }
}

VComboBox *VConfigMach::optionBox(const QString &key) const
{
    // A linear search by file key; null for a key that no option has.
    for (const Option &option : m_optionRows) {
        if (option.key == key)
            return option.box;
    }
    return nullptr;
}

void VConfigMach::loadStandards()
{
    for (int i = 0; i < m_optionRows.size(); ++i) {
        const OptionEntry &entry = Options[i];
        VComboBox *box = m_optionRows.at(i).box;
        const QString key = m_optionRows.at(i).key;
        // A key missing from the file takes the table's initial value, e.g. Tolerance shows
        // "0.001".
        const QString value = m_file.contains(key) ? m_file.value(key) : initialValue(entry);
        switch (entry.kind) {
        case Kind::Value:
            box->setCurrentText(value);
            break;
        case Kind::Switch:
            // The value is prefixed with "value=" for getIntValue; a result of 0 selects off (item
            // 1), and any other result selects on (item 0).
            box->setCurrentIndex(getIntValue(QStringLiteral("value=") + value) != 0 ? 0 : 1);
            break;
        case Kind::Sorting:
            // A code letter such as 'a' selects its matching item; anything else falls back to the
            // first item.
            box->setCurrentIndex(codeIndex(SortingCodes, value));
            break;
        case Kind::Direction:
            box->setCurrentIndex(codeIndex(DirectionCodes, value));
            break;
        }
    }
}

void VConfigMach::updateComboBoxes()
{
    // Entries like "$a (Feed)" for the current parameters are appended after the fixed suggestions
    // of each box that may name a parameter.
    const QStringList entries = m_parameters->parameterEntries();
    for (const auto &suggestion : Suggestions) {
        VComboBox *box = optionBox(QString::fromLatin1(suggestion.key));
        // The text is kept across clear() and restored, so a typed value or a chosen entry
        // survives the refill; an editable box gets it back in its edit field even when no item
        // has it any more.
        const QString current = box->currentText();
        box->clear();
        for (const char *item : suggestion.suggestions)
            box->insertUnique(item ? QString::fromLatin1(item) : text(TextNoLimit));
        for (const QString &entry : entries)
            box->insertUnique(entry);
        box->setCurrentText(current);
    }
    // Resetting the flag makes tabSelected rebuild the boxes again only after the next parameter
    // change.
    m_parameters->clearParametersChanged();
}

QString VConfigMach::optionValue(int option) const
{
    const OptionEntry &entry = Options[option];
    const VComboBox *box = m_optionRows.at(option).box;
    switch (entry.kind) {
    case Kind::Switch:
        // Item 0 is on and is written as "1"; any other index, no selection included, is written
        // as "0".
        return box->currentIndex() == 0 ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Sorting:
        // No selection (-1) is taken as item 0, 'n'; % 4 keeps the index inside the four codes.
        return QString(QLatin1Char(SortingCodes[qMax(0, box->currentIndex()) % 4]));
    case Kind::Direction:
        return QString(QLatin1Char(DirectionCodes[qMax(0, box->currentIndex()) % 4]));
    case Kind::Value:
        break;
    }
    const QString value = box->currentText().trimmed();
    // A parameter entry "$a (Feed)" is written as its reference.
    if (value.startsWith(QLatin1Char('$')))
        return value.left(2);
    return value;
}

QString VConfigMach::optionRefusal(const QString &key, const QString &value, const QString &label,
                                  const QList<VGeneratorParameter> &parameters)
{
    // An extension is 1 to 16 letters, digits, '_' or '-': "NC" passes, while "N.C" and a
    // 17-character extension do not.
    static const QRegularExpression extension(QStringLiteral("^[A-Za-z0-9_-]{1,16}$"));
    const auto refused = [&](int reason) {
        // The message names the field and the value, then gives the reason on a line of its own.
        return QStringLiteral("%1: '%2'\n%3").arg(label, value, text(reason));
    };
    // An empty field writes no line: the NC writer takes its default.
    if (value.isEmpty())
        return QString();
    const QByteArray fileKey = key.toLatin1();
    // Only exactly two characters count as a reference; "$ab" goes on to the number check as it
    // stands.
    const bool reference = isReference(value) && value.size() == 2;
    // Extension is checked by the pattern alone; a reference passes without its parameter being
    // looked up.
    if (key == QLatin1String("Extension"))
        return reference || extension.match(value).hasMatch() ? QString()
                                                              : refused(TextBadExtension);
    // Keys outside VGeneratorFormat's checked keys accept any value.
    if (!VGeneratorFormat::checkedKeys().contains(fileKey))
        return QString();
    QString number = value;
    if (reference) {
        // The writer looks the letter up among the parameters, not the layer parameters.
        const auto found = std::find_if(parameters.cbegin(), parameters.cend(),
                                        [&value](const VGeneratorParameter &p) {
                                            return !p.layerParameter
                                                && QLatin1Char(p.code) == value.at(1);
                                        });
        // A letter that names no parameter is no parameter reference: neither a number nor
        // a parameter, as the writer would find.
        if (found == parameters.cend())
            return refused(VGeneratorFormat::checkValue(fileKey, value)
                                   == VGeneratorFormat::ValueNotWhole
                               ? TextBadWhole
                               : TextBadDecimal);
        // Without a standard value the CAM dialog asks for one, and the writer checks that.
        if (found->standardValue.isEmpty())
            return QString();
        // The parameter's standard value is what gets checked, e.g. "$a" with standard value "100"
        // is judged as "100".
        number = found->standardValue;
    }
    // A value the writer would read only in part is none.
    if (number.size() > VGeneratorFormat::valueWidth(fileKey))
        return refused(TextOutOfRange);
    // ValueOutOfRange breaks out to the refusal after the switch, which also catches any other
    // result.
    switch (VGeneratorFormat::checkValue(fileKey, number)) {
    case VGeneratorFormat::ValueUsable:
        return QString();
    case VGeneratorFormat::ValueNotWhole:
        return refused(TextBadWhole);
    case VGeneratorFormat::ValueNotDecimal:
        return refused(TextBadDecimal);
    case VGeneratorFormat::ValueOutOfRange:
        break;
    }
    return refused(TextOutOfRange);
}

// Starts from a copy of m_file, so values the dialog does not edit are written back as they were
// read; each failing step shows its tab and leaves the reason set.
bool VConfigMach::collectGenerator(VGeneratorFile *generator, QString *reason)
{
    *generator = m_file;
    // The parameters as they will be saved: the options may refer to them.
    if (!m_parameters->storeFields(reason)) {
        m_tabs->setCurrentWidget(m_parameters);
        return false;
    }
    const QList<VGeneratorParameter> parameters = m_parameters->parameters();
    // The first refused option stops the loop and gets focus; options before it were already set
    // on the copy, which saveMachine then drops.
    for (int i = 0; i < m_optionRows.size(); ++i) {
        const QString value = optionValue(i);
        const QString refusal = optionRefusal(m_optionRows.at(i).key, value,
                                              m_optionRows.at(i).label->text(), parameters);
        if (!refusal.isEmpty()) {
            *reason = refusal;
            m_tabs->setCurrentWidget(m_options);
            m_optionRows.at(i).box->setFocus();
            return false;
        }
        generator->setValue(m_optionRows.at(i).key, value);
    }
    // Parameters are set only after all options passed, from the same list the options were
    // checked against.
    generator->parameters = parameters;
    // Orders are stored last, so a parameter or option refusal is reported before any order
    // problem.
    if (!m_orders->storeOrders(reason)) {
        m_tabs->setCurrentWidget(m_orders);
        return false;
    }
    generator->orders = m_orders->orders();
    return true;
}

void VConfigMach::showFailure(const QString &message)
{
    // Titled like the dialog; exec() blocks until the warning is closed.
    QMessageBox box(QMessageBox::Warning, windowTitle(), message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("failure"));
    box.exec();
}

bool VConfigMach::saveMachine()
{
    if (m_generatorName.isEmpty())
        return false;
    VGeneratorFile generator;
    QString reason;
    if (!collectGenerator(&generator, &reason)) {
        showFailure(reason);
        return false;
    }
    const QString path = VMachineFolder::generatorPath(m_generatorName);
    // A read failure noted by the constructor blocks every save from this dialog, whatever was
    // edited.
    QString why = m_readFailure;
    // Only a plain file of the machines folder that was read is replaced, and only by a
    // complete one.
    if (why.isEmpty() && !VMachineFolder::isPlainInFolder(path))
        why = QStringLiteral("%1 '%2'").arg(text(TextNotPlain), path);
    // A read failure or a file that is not plain skips the write entirely; otherwise write reports
    // its reason through why, which is shown below the not-saved line.
    if (!why.isEmpty() || !generator.write(path, &why)) {
        QString message = QStringLiteral("%1 '%2'").arg(text(TextNotSaved), path);
        if (!why.isEmpty())
            message += QLatin1Char('\n') + why;
        showFailure(message);
        return false;
    }
    // Keeping what was written makes a later save start from the saved state.
    m_file = generator;
    return true;
}

void VConfigMach::okDialog()
{
    // Without a generator there is nothing to write, and nothing went wrong.
    if (m_generatorName.isEmpty() || saveMachine())
        accept();
}

void VConfigMach::tabSelected(const QString &title)
{
    // The suggestion boxes are rebuilt only when the parameter list changed since the last
    // rebuild.
    if (title == text(TextOptionsTab) && m_parameters->parametersChanged())
        updateComboBoxes();
    // The order tab gets the current parameters every time it is shown.
    if (title == text(TextOrderTab))
        m_orders->setParameters(m_parameters->parameters());
    // The order tab is told of every tab change, its own and the others.
    m_orders->tabSelected(title);
}
