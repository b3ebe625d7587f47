// The parameter and layer-parameter rows of the CAM dialog: built from the generator, loaded
// from the drawing, kept per layer while the dialog is open, and written back on OK.
#include "cam/vcamdialog.h"

#include "cam/vcombobox.h"
#include "cam/vgeneratorfile.h"
#include "core/velement.h"
#include "core/vdrawing.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vstring.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int RowHeight = 22;
constexpr int RowTop = 10;
constexpr int FieldHeight = 20;
// A word of a value list is cut at this length, as a standard value is.
constexpr qsizetype MaxValueLength = 63;

// Language texts of the refusal of a value.
constexpr int TextNotANumber = 461;
constexpr int TextOnLayer = 462;

// The narrowest a description gets before the fields give up showing their values whole.
constexpr int MinimumLabelWidth = 40;

// A value that the NC program can take where a number stands: a plain decimal, or a
// reference to another parameter ("$" and its letter).
bool takesAsNumber(const QString &value)
{
    if (value.size() == 2 && value.at(0) == u'$' && value.at(1).isLetter()
        && value.at(1).unicode() < 128)
        return true;
    return isPlainDecimal(value);
}

} // namespace

VComboBox *VCamDialog::parameterCombo(int row) const
{
    return row >= 0 && row < m_parameterCount ? m_parameters.combos[row] : nullptr;
}

VComboBox *VCamDialog::layerParameterCombo(int row) const
{
    return row >= 0 && row < m_layerParameterCount ? m_layerParameters.combos[row] : nullptr;
}

QLabel *VCamDialog::parameterLabel(int row) const
{
    return row >= 0 && row < m_parameterCount ? m_parameters.labels[row] : nullptr;
}

QLabel *VCamDialog::layerParameterLabel(int row) const
{
    return row >= 0 && row < m_layerParameterCount ? m_layerParameters.labels[row] : nullptr;
}

QString VCamDialog::layerParameter(int row, int column) const
{
    if (row < 0 || row >= LayerRows || column < 0 || column >= MaxRows)
        return QString();
    return m_layerParameter[size_t(row) * MaxRows + size_t(column)];
}

QString &VCamDialog::tableValue(int row, int column)
{
    return m_layerParameter[size_t(row) * MaxRows + size_t(column)];
}

void VCamDialog::clearRows()
{
    for (Area *area : { &m_parameters, &m_layerParameters }) {
        for (int i = 0; i < MaxRows; ++i) {
            delete area->labels[i];
            delete area->combos[i];
            area->labels[i] = nullptr;
            area->combos[i] = nullptr;
            area->standards[i].clear();
        }
    }
    m_parameterCount = 0;
    m_layerParameterCount = 0;
    m_parameterLetters.clear();
    m_layerParameterLetters.clear();
}

void VCamDialog::addRow(Area &area, int row, bool layerRow, bool editable,
                        const QString &description, const QString &standardValue,
                        const QString &list)
{
    auto *combo = new VComboBox(editable, area.inner);
    auto *label = new QLabel(description, area.inner);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A narrow dialog cuts long descriptions: the tool tip keeps them readable.
    label->setToolTip(description);
    combo->setToolTip(description);
    combo->show();
    label->show();

    combo->insertUnique(standardValue);
    // The empty item of a layer row stands for "no value for this layer".
    if (layerRow)
        combo->insertUnique(QString(""), 0);
    for (const QString &word : list.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        combo->insertUnique(word.left(MaxValueLength));
    combo->setCurrentText(standardValue);

    area.labels[row] = label;
    area.combos[row] = combo;
    area.standards[row] = standardValue;
    // The values decide how wide the fields of the area are.
    const int c = (width() - 4 * (width() / 61)) / 3;
    placeRows(area, row + 1, c);
}

bool VCamDialog::updateParametersFromGenerator()
{
    clearRows();
    VGeneratorFile generator;
    if (!generator.read(machineFilePath())) {
        adjustSizeOfParameterWidget();
        adjustSizeOfLayerParameterWidget();
        return false;
    }
    for (const VGeneratorParameter &p : std::as_const(generator.parameters)) {
        if (!p.layerParameter) {
            if (m_parameterCount >= MaxRows)
                continue;
            m_parameterLetters.append(QLatin1Char(p.code));
            addRow(m_parameters, m_parameterCount++, false, p.free, p.description, p.standardValue,
                   p.list);
        } else if (p.layerWord) {
            if (m_layerParameterCount >= MaxRows)
                continue;
            m_layerParameterLetters.append(QLatin1Char(p.code));
            addRow(m_layerParameters, m_layerParameterCount++, true, p.free, p.description,
                   p.standardValue, p.list);
        }
    }
    adjustSizeOfParameterWidget();
    adjustSizeOfLayerParameterWidget();
    return true;
}

VCamDialog::RowPlaces VCamDialog::rowPlaces(const Area &area, int rows, int c) const
{
    // The fields take the right half of the column, wider where a value needs it; the
    // descriptions stand right-aligned before them. The dialog's minimum size gives both room
    // (updateMinimumSize); in less, the values show whole and the descriptions give way
    // (their tool tips keep them readable).
    RowPlaces places;
    int field = c / 2 - 40;
    int label = MinimumLabelWidth;
    for (int n = 0; n < rows; ++n) {
        field = std::max(field, area.combos[n]->widthForItems());
        label = std::max(label, area.labels[n]->sizeHint().width());
    }
    places.fieldNeeded = field;
    places.labelNeeded = label;
    // The inner widget's width as the column's layout gives it.
    const int room = c - 4 - area.scroll->verticalScrollBar()->sizeHint().width() - 10;
    places.field = std::min(field, room - 10 - MinimumLabelWidth - 10);
    // Left of the middle where the descriptions need it.
    places.left = std::min(std::max(c / 2 + 10, label + 20), room - places.field);
    return places;
}

void VCamDialog::placeRows(const Area &area, int rows, int c)
{
    const RowPlaces places = rowPlaces(area, rows, c);
    for (int n = 0; n < rows; ++n) {
        area.labels[n]->setGeometry(10, RowHeight * n + RowTop, places.left - 20, FieldHeight);
        area.combos[n]->setGeometry(places.left, RowHeight * n + RowTop, places.field, FieldHeight);
    }
}

void VCamDialog::placeAllRows()
{
    const int c = (width() - 4 * (width() / 61)) / 3;
    placeRows(m_parameters, m_parameterCount, c);
    placeRows(m_layerParameters, m_layerParameterCount, c);
}

void VCamDialog::adjustArea(const Area &area, int rows)
{
    area.inner->setFixedHeight(qMax(RowHeight * rows + 20, area.scroll->viewport()->height()));
    area.scroll->verticalScrollBar()->setSingleStep(RowHeight);
}

void VCamDialog::adjustSizeOfParameterWidget()
{
    adjustArea(m_parameters, m_parameterCount);
}

void VCamDialog::adjustSizeOfLayerParameterWidget()
{
    adjustArea(m_layerParameters, m_layerParameterCount);
}

// --- values of the drawing; parameters are matched by letter ---

bool VCamDialog::updateParametersFromGraphic()
{
    if (!m_drawing)
        return false;
    for (int i = 0; i < m_parameterCount; ++i) {
        const qsizetype position = m_drawing->parameterString.indexOf(m_parameterLetters.at(i));
        const QString value = m_drawing->getParameter(int(position));
        // A parameter the drawing does not hold yet (the generator has grown one) starts at
        // its standard value.
        const QString shown = value.isNull() ? m_parameters.standards[i] : value;
        m_parameters.combos[i]->insertUnique(shown);
        m_parameters.combos[i]->setCurrentText(shown);
    }
    // The layer parameters' values are shown next, and then all rows are placed.
    return updateLayerParametersFromGraphic();
}

bool VCamDialog::updateLayerParametersFromGraphic()
{
    if (!m_drawing)
        return false;
    const int rows = qMin(m_drawing->countLayers(), int(LayerRows));
    for (int i = 0; i < m_layerParameterCount; ++i) {
        const int column
            = int(m_drawing->layerParameterString.indexOf(m_layerParameterLetters.at(i)));
        VComboBox *combo = m_layerParameters.combos[i];
        for (int row = 0; row < rows; ++row) {
            QString value = m_drawing->getLayerParameter(row, column);
            if (value.isNull())
                value = QString("");
            combo->insertUnique(value);
            combo->insertUnique(QString(""), 0);
            tableValue(row, i) = value;
        }
        // The all-layers entry is shown.
        combo->setCurrentText(commonLayerValue(i));
    }
    placeAllRows();
    return true;
}

QString VCamDialog::commonLayerValue(int column) const
{
    // What every layer will get: their one value when they share it; when they differ, the
    // empty field, which keeps each layer's own.
    const int rows = m_drawing ? qMin(m_drawing->countLayers(), int(LayerRows)) : 0;
    if (rows == 0)
        return QString("");
    const QString value = layerParameter(0, column);
    for (int row = 1; row < rows; ++row) {
        if (layerParameter(row, column) != value)
            return QString("");
    }
    return value.isNull() ? QString("") : value;
}

int VCamDialog::layerRowOf(const QString &entry) const
{
    if (!m_drawing)
        return -1;
    return m_drawing->getLayerIndex(m_drawing->getLayerNumber(entry));
}

bool VCamDialog::isAllLayersEntry() const
{
    // The all-layers entry is the first one (fillInLayers puts it on top).
    return m_layer->currentIndex() == 0;
}

void VCamDialog::presaveLayerParameters()
{
    if (!m_drawing)
        return;
    if (s_savedAllLayers) {
        // A row left empty keeps every layer's own value.
        const int rows = qMin(m_drawing->countLayers(), int(LayerRows));
        for (int i = 0; i < m_layerParameterCount; ++i) {
            const QString value = m_layerParameters.combos[i]->currentText();
            if (value.isEmpty())
                continue;
            for (int row = 0; row < rows; ++row)
                tableValue(row, i) = value;
        }
    } else if (!savedLayerName.isEmpty()) {
        const int row = layerRowOf(savedLayerName);
        if (row >= 0 && row < LayerRows) {
            for (int i = 0; i < m_layerParameterCount; ++i)
                tableValue(row, i) = m_layerParameters.combos[i]->currentText();
        }
    }
    savedLayerName = m_layer->currentText();
    s_savedAllLayers = isAllLayersEntry();
}

bool VCamDialog::updateLayerParametersFromPresaved()
{
    if (!m_drawing)
        return false;
    presaveLayerParameters();
    showLayerEntry();
    return true;
}

void VCamDialog::showLayerEntry()
{
    if (isAllLayersEntry()) {
        for (int i = 0; i < m_layerParameterCount; ++i)
            m_layerParameters.combos[i]->setCurrentText(commonLayerValue(i));
        return;
    }
    const int row = layerRowOf(m_layer->currentText());
    if (m_drawing && row >= 0 && row < qMin(m_drawing->countLayers(), int(LayerRows))) {
        for (int i = 0; i < m_layerParameterCount; ++i) {
            m_layerParameters.combos[i]->insertUnique(tableValue(row, i));
            m_layerParameters.combos[i]->setCurrentText(tableValue(row, i));
        }
    }
}

bool VCamDialog::changeGenerator()
{
    // What the rows show now, by letter; the per-layer values of every layer.
    presaveLayerParameters();
    QHash<QChar, QString> values;
    for (int i = 0; i < m_parameterCount; ++i)
        values.insert(m_parameterLetters.at(i), m_parameters.combos[i]->currentText());
    const QString oldLayerLetters = m_layerParameterLetters;
    const std::vector<QString> oldTable = m_layerParameter;
    const int rows = m_drawing ? qMin(m_drawing->countLayers(), int(LayerRows)) : 0;
    // Without a drawing only the shown values count.
    QHash<QChar, QString> shownLayerValues;
    for (int i = 0; i < m_layerParameterCount; ++i)
        shownLayerValues.insert(oldLayerLetters.at(i), m_layerParameters.combos[i]->currentText());

    const bool read = updateAllFromGenerator();

    // A value is kept where the new row takes it: any value in a free field, else one of its
    // list.
    const auto takes = [](const VComboBox *combo, const QString &value) {
        return combo->isEditable() || combo->findText(value) >= 0;
    };
    for (int i = 0; i < m_parameterCount; ++i) {
        VComboBox *combo = m_parameters.combos[i];
        const auto kept = values.constFind(m_parameterLetters.at(i));
        if (kept != values.cend() && takes(combo, *kept)) {
            combo->insertUnique(*kept);
            combo->setCurrentText(*kept);
        }
    }
    for (int i = 0; i < m_layerParameterCount; ++i) {
        VComboBox *combo = m_layerParameters.combos[i];
        const qsizetype old = oldLayerLetters.indexOf(m_layerParameterLetters.at(i));
        for (int row = 0; row < rows; ++row) {
            const QString value
                = old < 0 ? QString() : oldTable[size_t(row) * MaxRows + size_t(old)];
            // The others start at the new generator's standard value.
            tableValue(row, i)
                = old >= 0 && takes(combo, value) ? value : m_layerParameters.standards[i];
            combo->insertUnique(tableValue(row, i));
        }
        if (!m_drawing && old >= 0) {
            const QString shown = shownLayerValues.value(oldLayerLetters.at(old));
            if (takes(combo, shown)) {
                combo->insertUnique(shown);
                combo->setCurrentText(shown);
            }
        }
    }
    // Columns the new generator does not have hold nothing.
    for (int row = 0; row < rows; ++row) {
        for (int i = m_layerParameterCount; i < MaxRows; ++i)
            tableValue(row, i).clear();
    }
    if (m_drawing)
        showLayerEntry();
    placeAllRows();
    return read;
}

void VCamDialog::writeParametersToGraphic()
{
    m_drawing->clearParameters();
    for (int i = 0; i < m_parameterCount; ++i)
        m_drawing->setParameter(m_parameterLetters.at(i), m_parameters.combos[i]->currentText());
    presaveLayerParameters();
    m_drawing->clearLayerParameters();
    const int rows = qMin(m_drawing->countLayers(), int(LayerRows));
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < m_layerParameterCount; ++i)
            m_drawing->setLayerParameter(row, m_layerParameterLetters.at(i), tableValue(row, i));
    }
}

std::vector<bool> VCamDialog::rowsWithElements() const
{
    std::vector<bool> rows(LayerRows, false);
    for (const VElement *e : std::as_const(m_drawing->elements)) {
        if (!e || !e->hasAnyFlag(VElement::ACTIVE) || e->hasAnyFlag(VElement::DELETED)
            || e->type == VElement::RAPID)
            continue;
        const int row = m_drawing->getLayerIndex(e->layer);
        if (row >= 0 && row < LayerRows)
            rows[size_t(row)] = true;
    }
    return rows;
}

QString VCamDialog::refusedValue()
{
    const QString notANumber = VIni::instance()->getText(TextNotANumber);
    for (int i = 0; i < m_parameterCount; ++i) {
        if (isPlainDecimal(m_parameters.standards[i])
            && !takesAsNumber(m_parameters.combos[i]->currentText())) {
            m_parameters.combos[i]->setFocus();
            return notANumber + QLatin1Char(' ') + m_parameters.labels[i]->text();
        }
    }
    if (!m_drawing) {
        // Nothing is stored; an empty row stands for no value.
        for (int i = 0; i < m_layerParameterCount; ++i) {
            const QString value = m_layerParameters.combos[i]->currentText();
            if (isPlainDecimal(m_layerParameters.standards[i]) && !value.isEmpty()
                && !takesAsNumber(value)) {
                m_layerParameters.combos[i]->setFocus();
                return notANumber + QLatin1Char(' ') + m_layerParameters.labels[i]->text();
            }
        }
        return QString();
    }
    presaveLayerParameters();
    const int rows = qMin(m_drawing->countLayers(), int(LayerRows));
    const std::vector<bool> cut = rowsWithElements();
    for (int i = 0; i < m_layerParameterCount; ++i) {
        if (!isPlainDecimal(m_layerParameters.standards[i]))
            continue;
        for (int row = 0; row < rows; ++row) {
            const QString &value = tableValue(row, i);
            // A layer without value writes nothing as long as it holds nothing to cut.
            const bool refused = value.isEmpty() ? bool(cut[size_t(row)]) : !takesAsNumber(value);
            if (refused) {
                m_layerParameters.combos[i]->setFocus();
                const VLayer *layer = m_drawing->getLayerAt(row);
                return QStringLiteral("%1 %2 %3 %4")
                    .arg(notANumber, m_layerParameters.labels[i]->text(),
                         VIni::instance()->getText(TextOnLayer), layer ? layer->name : QString());
            }
        }
    }
    return QString();
}
