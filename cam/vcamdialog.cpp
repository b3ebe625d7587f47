// The CAM dialog as a whole: its widgets, the choice of generator, the options, OK, and the
// window geometry. The parameter rows are in vcamdialogparameters.cpp.
#include "cam/vcamdialog.h"

#include "cam/vcombobox.h"
#include "cam/vgeneratorfile.h"
#include "cam/vmachinefolder.h"
#include "widgets/vprogramfont.h"
#include "core/vcamoptions.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vstring.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace {

// Language texts of the dialog.
enum Text {
    // Each number picks a text from the settings' language table. newRadio reads a button's tip at
    // its number plus one, and buildOptions steps by two from TextNoSort and TextNoDirection. So
    // the sorting buttons take 61, 63, 65 and 67, with tips 62 to 68, and the direction buttons
    // take 70 to 76.
    TextOk = 46,
    TextCancel = 47,
    TextHelp = 48,
    TextMachine = 49,
    TextMachineTip = 50,
    TextParameters = 51,
    TextLayer = 52,
    TextLayerTip = 53,
    TextLayerParameters = 54,
    TextOptimization = 55,
    TextShortestWay = 56,
    TextShortestWayTip = 57,
    TextContourCenter = 58,
    TextContourCenterTip = 59,
    TextSorting = 60,
    TextNoSort = 61,
    TextDirection = 69,
    TextNoDirection = 70,
    TextPointing = 78,
};

// The choices as stored in the drawing, in the order of their buttons.
const char SortingCodes[] = { VCamOptions::SortNone, VCamOptions::SortAlpha, VCamOptions::SortLayer,
                              VCamOptions::SortContour };
// Index i here, in DirectionNames and in m_direction is the same button. setDirection maps a
// stored code to its index, and accept maps the checked index back to a code.
const char DirectionCodes[]
    = { VCamOptions::DirectionNone, VCamOptions::DirectionClockwise,
        VCamOptions::DirectionCounterClockwise, VCamOptions::DirectionSide };
// Object names of the radio buttons, in the order of SortingCodes and DirectionCodes.
const char *const SortingNames[] = { "rbnosort", "rbalphasort", "rblayersort", "rbcontsort" };
const char *const DirectionNames[]
    = { "rbnodirection", "rbcwdirection", "rbccwdirection", "rbsidedirection" };

QString text(int n)
{
    return VIni::instance()->getText(n);
}

// Integer value of a key as the option lines give it: 0 when it is no whole number.
int intValue(const QString &value)
{
    // The prefix turns the bare value into a key=value line, the form getIntValue parses.
    return getIntValue(QStringLiteral("value=") + value);
}

} // namespace

QString VCamDialog::savedLayerName;
bool VCamDialog::s_savedAllLayers = false;

// m_layerParameter holds 256 x 64 = 16,384 strings, one per layer row and parameter column,
// allocated here for the dialog's whole life.
VCamDialog::VCamDialog(VDrawing *drawing, QWidget *parent, const QString &name)
    : QDialog(parent)
    , m_drawing(drawing)
    , m_layerParameter(size_t(LayerRows) * MaxRows)
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(QStringLiteral("Quorrel"));
    setFont(programFont());

    // Every widget exists before the lists are filled and the data is set below, since those steps
    // write into the radio buttons, check boxes and combos.
    buildButtons();

    m_machineLabel = newLabel(TextMachine, QStringLiteral("lmachine"));
    m_machine = new VComboBox(this, QStringLiteral("mbmachine"));
    m_machine->setToolTip(text(TextMachineTip));
    // activated fires only on a choice by the user, not on setCurrentIndex. Filling the dialog
    // through activateMachineGenerator therefore never runs changeGenerator.
    connect(m_machine, &QComboBox::activated, this, &VCamDialog::changeGenerator);
    buildArea(m_parameters, QStringLiteral("parameter"), TextParameters);

    m_layerLabel = newLabel(TextLayer, QStringLiteral("llayer"));
    m_layer = new VComboBox(this, QStringLiteral("mblayer"));
    m_layer->setToolTip(text(TextLayerTip));
    connect(m_layer, &QComboBox::activated, this, &VCamDialog::updateLayerParametersFromPresaved);
    buildArea(m_layerParameters, QStringLiteral("layerparameter"), TextLayerParameters);

    buildOptions();

    VIni *ini = VIni::instance();
    // A stored size is used only when both the width and the height are positive. With no stored
    // size the dialog later takes its minimum size.
    m_sized = ini->camDialogWindowWidth > 0 && ini->camDialogWindowHeight > 0;
    if (m_sized)
        resize(ini->camDialogWindowWidth, ini->camDialogWindowHeight);
    // The position is applied only when both coordinates were stored; either one still at NotSet
    // keeps the placement Qt chooses.
    if (ini->camDialogWindowX > VIni::NotSet && ini->camDialogWindowY > VIni::NotSet)
        move(ini->camDialogWindowX, ini->camDialogWindowY);

    // The generator list must be filled before setDialogData*, because activateMachineGenerator
    // searches it.
    m_machine->fillInMachineGenerators(true);
    if (m_layer->fillInLayers(m_drawing, true, true))
        presaveLayerParameters();
    // Only the camOptionsSet flag, which accept sets, chooses the source. The return values are
    // not checked, so a drawing whose generator is not listed gets no fallback to the settings.
    if (m_drawing && m_drawing->camOptionsSet)
        setDialogDataFromGraphic();
    else
        setDialogDataFromIni();
    // A size kept from an earlier run may be too small for these rows; without one the
    // dialog takes the smallest size that shows everything.
    updateMinimumSize();
    // From here on the flag is set whether or not the settings gave a size.
    m_sized = true;
}

VCamDialog::~VCamDialog() = default;

QLabel *VCamDialog::newLabel(int n, const QString &name)
{
    auto *label = new QLabel(text(n), this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

void VCamDialog::buildButtons()
{
    // Without autoDefault, a push button with focus does not become the default. Return then goes
    // to OK only.
    const auto button = [this](int n) {
        auto *b = new QPushButton(text(n), this);
        b->setAutoDefault(false);
        return b;
    };
    // Return and Escape reach the dialog's own key handling (OK is its default button, Escape
    // cancels) only when nothing else takes them: in an open drop-down list Return chooses the
    // item and Escape closes the list. Shortcuts would act on them there too.
    m_ok = button(TextOk);
    m_ok->setDefault(true);
    m_cancel = button(TextCancel);
    m_help = button(TextHelp);
    m_help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(m_ok, &QPushButton::clicked, this, &VCamDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &VCamDialog::reject);
}

// Object names are built from the suffix, such as "grparameter", "scparameter" and "wdparameter".
// The inner widget keeps the size it is given rather than following the viewport. The vertical bar
// is always shown, so the viewport width does not change with the number of rows.
void VCamDialog::buildArea(Area &area, const QString &suffix, int title)
{
    area.group = new QGroupBox(text(title), this);
    area.group->setObjectName(QStringLiteral("gr") + suffix);
    area.scroll = new QScrollArea(this);
    area.scroll->setObjectName(QStringLiteral("sc") + suffix);
    area.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.scroll->setWidgetResizable(false);
    area.inner = new QWidget;
    area.inner->setObjectName(QStringLiteral("wd") + suffix);
    area.scroll->setWidget(area.inner);
}

// Adding the button to an exclusive QButtonGroup keeps at most one button of the group checked.
QRadioButton *VCamDialog::newRadio(QGroupBox *group, QButtonGroup *buttons, int n,
                                   const QString &name)
{
    auto *radio = new QRadioButton(text(n), group);
    radio->setObjectName(name);
    radio->setToolTip(text(n + 1));
    buttons->addButton(radio);
    return radio;
}

void VCamDialog::buildOptions()
{
    m_optimizationGroup = new QGroupBox(text(TextOptimization), this);
    m_optimizationGroup->setObjectName(QStringLiteral("groptimization"));
    m_optimization = new QCheckBox(text(TextShortestWay), m_optimizationGroup);
    m_optimization->setObjectName(QStringLiteral("cboptimization"));
    m_optimization->setToolTip(text(TextShortestWayTip));
    m_contourCenter = new QCheckBox(text(TextContourCenter), m_optimizationGroup);
    m_contourCenter->setObjectName(QStringLiteral("cbcontcenter"));
    m_contourCenter->setToolTip(text(TextContourCenterTip));

    m_sortingGroup = new QGroupBox(text(TextSorting), this);
    m_sortingGroup->setObjectName(QStringLiteral("grsorting"));
    m_sortingButtons = new QButtonGroup(m_sortingGroup);
    for (int i = 0; i < 4; ++i)
        m_sorting[i] = newRadio(m_sortingGroup, m_sortingButtons, TextNoSort + 2 * i,
                                QLatin1String(SortingNames[i]));

    m_directionGroup = new QGroupBox(text(TextDirection), this);
    m_directionGroup->setObjectName(QStringLiteral("grdirection"));
    m_directionButtons = new QButtonGroup(m_directionGroup);
    for (int i = 0; i < 4; ++i)
        m_direction[i] = newRadio(m_directionGroup, m_directionButtons, TextNoDirection + 2 * i,
                                  QLatin1String(DirectionNames[i]));

    // The pointing group gets no buttons here.
    m_pointingGroup = new QGroupBox(text(TextPointing), this);
    m_pointingGroup->setObjectName(QStringLiteral("grpointing"));
}

// --- choice of generator ---

bool VCamDialog::setDialogDataFromGraphic()
{
    if (!m_drawing || !activateMachineGenerator(m_drawing->machineGenerator))
        return false;
    if (updateOptionsFromGenerator())
        updateParametersFromGenerator();
    updateParametersFromGraphic();
    updateOptionsFromGraphic();
    return true;
}

bool VCamDialog::setDialogDataFromIni()
{
    // The && stops at the first failure: the parameters are read only when the options were.
    if (!activateMachineGenerator(VIni::instance()->machineGenerator))
        return false;
    return updateOptionsFromGenerator() && updateParametersFromGenerator();
}

bool VCamDialog::activateMachineGenerator(const QString &generator)
{
    const QString key = VMachineFolder::generatorKey(generator);
    const int index = m_machine->findItem(key);
    if (index < 0)
        return false;
    // Like any setCurrentIndex, this leaves the options and rows as they were. The caller must
    // load them.
    m_machine->setCurrentIndex(index);
    return true;
}

QString VCamDialog::machineFilePath() const
{
    if (!m_machine)
        return QString();
    return VMachineFolder::generatorPath(m_machine->currentText());
}

bool VCamDialog::updateAllFromGenerator()
{
    // The minimum size is recomputed even when reading failed, since the options were reset to
    // their defaults in any case.
    const bool read = updateOptionsFromGenerator() && updateParametersFromGenerator();
    // Other descriptions may need more room.
    updateMinimumSize();
    return read;
}

bool VCamDialog::updateAllFromGraphic()
{
    // The generator's options are not reloaded here: the drawing's options replace whatever is
    // shown. The parameters come first from the generator and then from the drawing.
    return updateParametersFromGenerator() && updateParametersFromGraphic()
        && updateOptionsFromGraphic();
}

// --- options ---

void VCamDialog::setSorting(char sorting)
{
    // A code not in the table falls back to the first button. For example, the '\0' that an empty
    // value gives ends the loop at i = 4, so no sorting is checked.
    int i = 0;
    while (i < 4 && SortingCodes[i] != sorting)
        ++i;
    m_sorting[i < 4 ? i : 0]->setChecked(true);
}

void VCamDialog::setDirection(char direction)
{
    int i = 0;
    while (i < 4 && DirectionCodes[i] != direction)
        ++i;
    m_direction[i < 4 ? i : 0]->setChecked(true);
}

bool VCamDialog::updateOptionsFromGenerator()
{
    // Defaults first: if the file cannot be read, the extension is empty, optimisation is on,
    // contour centre is off, and there is no sorting or direction.
    m_extension.clear();
    m_optimization->setChecked(true);
    m_contourCenter->setChecked(false);
    setSorting(VCamOptions::SortNone);
    setDirection(VCamOptions::DirectionNone);

    VGeneratorFile generator;
    if (!generator.read(machineFilePath()))
        return false;
    m_extension = generator.value(QStringLiteral("Extension"));
    m_optimization->setChecked(intValue(generator.value(QStringLiteral("Optimization"))) != 0);
    m_contourCenter->setChecked(intValue(generator.value(QStringLiteral("ContourCenter"))) != 0);
    // Only the first character of the choices counts.
    const auto first = [&generator](const char *key) {
        const QString value = generator.value(QLatin1String(key));
        // QChar::toLatin1 gives 0 for a character above Latin-1, which setSorting and setDirection
        // then treat as their first choice.
        return value.isEmpty() ? '\0' : value.at(0).toLatin1();
    };
    setSorting(first("Sorting"));
    setDirection(first("Direction"));
    return true;
}

bool VCamDialog::updateOptionsFromGraphic()
{
    if (!m_drawing)
        return false;
    // The extension is not taken from the drawing; it stays as the generator gave it.
    m_optimization->setChecked(m_drawing->optimization);
    m_contourCenter->setChecked(m_drawing->contourCenter);
    setSorting(m_drawing->sorting);
    setDirection(m_drawing->direction);
    return true;
}

void VCamDialog::accept()
{
    // A value that is no number where the generator wants one would give a program the
    // machine refuses: the dialog stays open until it is mended.
    const QString refusal = refusedValue();
    // The modal box shows the refusal, and the early return keeps the dialog open with nothing
    // written to the drawing.
    if (!refusal.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), refusal, QMessageBox::Ok, this);
        box.exec();
        return;
    }
    // Without a drawing, OK closes the dialog as accepted but stores nothing.
    if (m_drawing) {
        m_drawing->extension = m_extension;
        // The drawing stores the generator's path, not the text shown in the list.
        m_drawing->machineGenerator = machineFilePath();
        m_drawing->optimization = m_optimization->isChecked();
        m_drawing->contourCenter = m_contourCenter->isChecked();
        // No button on leaves the choice as it was.
        for (int i = 0; i < 4; ++i) {
            if (m_sorting[i]->isChecked())
                m_drawing->sorting = SortingCodes[i];
            if (m_direction[i]->isChecked())
                m_drawing->direction = DirectionCodes[i];
        }
        writeParametersToGraphic();
        // Set last, so that the next dialog opened on this drawing fills from these fields instead
        // of the settings.
        m_drawing->camOptionsSet = true;
    }
    QDialog::accept();
}
