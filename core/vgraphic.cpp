#include "core/vgraphic.h"

#include "core/vdecimal.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vsnapper.h"
#include "core/vstrokefonts.h"

#include <QByteArray>
#include <QCursor>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// A whole plain decimal number; false for anything else, so a bad entry falls back to the
// getter's default instead of 0.
bool parseNumber(const QString &text, int *value)
{
    const QByteArray bytes = text.toLatin1();
    return VDecimal::toInt(std::string_view(bytes.constData(), size_t(bytes.size())), *value);
}

bool parseNumber(const QString &text, float *value)
{
    const QByteArray bytes = text.toLatin1();
    double number = 0.0;
    if (!VDecimal::toDouble(std::string_view(bytes.constData(), size_t(bytes.size())), number)
        || !std::isfinite(float(number)))
        return false;
    *value = float(number);
    return true;
}

// The factory every new document calls for its commands; none until one is installed.
VCommandFactory &commandFactory()
{
    static VCommandFactory factory = nullptr;
    return factory;
}

int lookUpDefaultFont()
{
    const int number = VStrokeFonts::instance()->getFontNumber(QStringLiteral("normal"));
    return number < 0 ? 0 : number;
}

} // namespace

VGraphic::VGraphic(QWidget *parent, const QString &name, Qt::WindowFlags flags)
    : QFrame(parent, flags)
    , VFlags(ShowGrid | ShowGridLabel | ShowZeroPoint)
{
    setObjectName(name);
    std::fill(std::begin(undoRegister), std::end(undoRegister), '0');

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(pal);
    setAutoFillBackground(true);
    // The canvas covers the whole widget: no background fill before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(2);
    setMouseTracking(true);

    tempElement = new VElement(this);
    previewElement = new VElement(this);
    lastSnapElement = new VElement(this);
    if (commandFactory())
        commandFactory()(this);

    machineGenerator = VIni::instance()->machineGenerator;
    textFont = lookUpDefaultFont();

    clearParameters();
    clearLayerParameters();
}

VGraphic::~VGraphic()
{
    // No signals from a document that is going away.
    emitGraphicChanged = false;
    emitUpdateLayers = false;
    forgetAllElements();
    qDeleteAll(elements);
    elements.clear();
    qDeleteAll(layers);
    layers.clear();
    qDeleteAll(previewList);
    previewList.clear();
    delete tempElement;
    delete previewElement;
    delete lastSnapElement;
    for (VCommand *&command : commands) {
        delete command;
        command = nullptr;
    }
    actZoom = nullptr;
    actDraw = nullptr;
    actEdit = nullptr;
    actTag = nullptr;
    actCam = nullptr;
    delete snapService;
    snapService = nullptr;
    snapper = nullptr;
    delete savedCursor;
}

void VGraphic::setCommandFactory(VCommandFactory factory)
{
    commandFactory() = factory;
}

void VGraphic::setCommand(CommandSlot slot, VCommand *command)
{
    if (slot < 0 || slot >= CommandSlots || commands[slot] == command)
        return;
    delete commands[slot];
    commands[slot] = command;
}

void VGraphic::setSnapper(VSnapper *newSnapper)
{
    if (snapService == newSnapper)
        return;
    delete snapService;
    snapService = newSnapper;
}

// --- copying ---

bool VGraphic::copyFrom(VGraphic *source)
{
    if (!copyParametersFrom(source) || !copyElementsFrom(source) || !copyLayersFrom(source))
        return false;
    graphicHasChanged();
    return true;
}

bool VGraphic::copyParametersFrom(VGraphic *source)
{
    if (!source)
        return false;
    fileName = source->fileName;
    menuId = NoMenuId;
    zoom = source->zoom;
    offsetX = source->offsetX;
    offsetY = source->offsetY;
    camOptionsSet = source->camOptionsSet;
    machineGenerator = source->machineGenerator;
    extension = source->getExtension();
    camMode = source->camMode;
    optimization = source->optimization;
    contourCenter = source->contourCenter;
    sorting = source->sorting;
    direction = source->direction;
    pointing = source->pointing;
    contourStartInHeader = source->contourStartInHeader;
    layerStartInHeader = source->layerStartInHeader;
    // The copy holds the resolved numbers, not references to parameters.
    startNumber = QString::number(source->getStartNumber());
    numberStep = QString::number(source->getNumberStep());
    decimals = QString::number(source->getDecimals());
    maxArcAngle = QString::number(double(source->getMaxArcAngle()), 'f', 6);
    maxArcLength = QString::number(double(source->getMaxArcLength()), 'f', 6);
    tolerance = QString::number(double(source->getTolerance()), 'f', 6);
    factor = QString::number(double(source->getFactor()), 'f', 6);
    pointingAngle = source->pointingAngle;
    pointingDepth = source->pointingDepth;
    pointingLimit = source->pointingLimit;
    pointingMaxLength = source->pointingMaxLength;
    contourCount = source->contourCount;
    parameterString = source->parameterString;
    for (int i = 0; i < ParameterCount; ++i)
        parameter[i] = source->getParameter(i);
    layerParameterString = source->layerParameterString;
    for (int row = 0; row < LayerParameterRows; ++row) {
        for (int i = 0; i < ParameterCount; ++i)
            layerParameter[row][i] = source->getLayerParameter(row, i);
    }
    return true;
}

bool VGraphic::copyElementsFrom(const VGraphic *source)
{
    // Copying a document into itself would append to the list being walked.
    if (!source || source == this)
        return false;
    for (const VElement *src : source->elements) {
        if (!src->hasFlags(VElement::VISIBLE | VElement::ACTIVE))
            continue;
        VElement *element = newElement();
        if (!element)
            continue;
        element->copyGeometryFrom(src);
        elements.append(element);
    }
    graphicHasChanged();
    return true;
}

bool VGraphic::copyLayersFrom(const VGraphic *source)
{
    if (!source || source == this)
        return false;
    bool copied = false;
    for (int i = 0; i < source->layers.size() && layers.size() < MaxLayers; ++i) {
        const VLayer *src = source->layers.at(i);
        if (!src->hasFlags(VLayer::USED))
            continue;
        // The parameter row belongs to the layer, wherever it lands in this list.
        const int row = layers.size();
        if (i < LayerParameterRows) {
            for (int k = 0; k < ParameterCount; ++k)
                layerParameter[row][k] = source->layerParameter[i][k];
        }
        layers.append(new VLayer(src->name, src->number, src->flags));
        copied = true;
    }
    return copied;
}

// --- element list ---

bool VGraphic::setElements(const QList<VElement *> &list)
{
    // The simulation walks the list while it lets events through.
    if (simulating)
        return false;
    if (!elements.isEmpty()) {
        forgetAllElements();
        qDeleteAll(elements);
        elements.clear();
    }
    if (list.isEmpty())
        return false;
    for (VElement *element : list) {
        if (element && element->hasFlags(VElement::VISIBLE)) {
            element->graphic = this;
            elements.append(element);
        }
    }
    graphicHasChanged();
    return true;
}

void VGraphic::deleteElements()
{
    if (simulating)
        return;
    forgetAllElements();
    qDeleteAll(elements);
    elements.clear();
    graphicHasChanged();
}

int VGraphic::findElement(const VElement *element) const
{
    return element ? int(elements.indexOf(element)) : -1;
}

void VGraphic::exchangeElements(VElement *a, VElement *b)
{
    if (!a || !b)
        return;
    tempElement->copyGeometryFrom(a);
    a->copyGeometryFrom(b);
    b->copyGeometryFrom(tempElement);
    graphicHasChanged();
}

void VGraphic::resetConvFlags()
{
    for (VElement *element : std::as_const(elements))
        element->clearFlags(VElement::CONV);
    for (VLayer *layer : std::as_const(layers))
        layer->clearFlags(VLayer::TAKEN);
}

void VGraphic::resetContourFlags()
{
    for (VElement *element : std::as_const(elements))
        element->clearFlags(VElement::CONTBEG | VElement::CONTEND);
}

void VGraphic::forgetElement(const VElement *element)
{
    if (!element)
        return;
    if (highlighted == element || lastHighlighted == element) {
        highlighted = nullptr;
        lastHighlighted = nullptr;
        highlightShown = false;
        // An equal element that comes back must be found and highlighted again.
        lastSnapElement->reset();
    }
    if (snapFilterElement == element)
        snapFilterElement = nullptr;
    if (snapService && snapService->foundElement() == element)
        snapService->setFoundElement(nullptr);
}

void VGraphic::forgetAllElements()
{
    highlighted = nullptr;
    lastHighlighted = nullptr;
    highlightShown = false;
    if (lastSnapElement)
        lastSnapElement->reset();
    snapFilterElement = nullptr;
    if (snapService)
        snapService->setFoundElement(nullptr);
}

// --- NC numbers ---

int VGraphic::parameterPosition(QChar letter) const
{
    const qsizetype position = parameterString.indexOf(letter, 0, Qt::CaseSensitive);
    return position >= 0 && position < ParameterCount ? int(position) : -1;
}

template<typename T> T VGraphic::resolveNumber(const QString &field, T fallback) const
{
    if (field.isEmpty())
        return fallback;
    const QString *text = &field;
    if (field.startsWith(QLatin1Char('$'))) {
        if (field.size() < 2)
            return fallback;
        const int position = parameterPosition(field.at(1));
        if (position < 0 || parameter[position].isEmpty())
            return fallback;
        text = &parameter[position];
    }
    T value;
    return parseNumber(*text, &value) ? value : fallback;
}

int VGraphic::getStartNumber() const
{
    return resolveNumber(startNumber, 10);
}

int VGraphic::getNumberStep() const
{
    return resolveNumber(numberStep, 10);
}

float VGraphic::getMaxArcAngle() const
{
    return resolveNumber(maxArcAngle, 0.0f);
}

float VGraphic::getMaxArcLength() const
{
    return resolveNumber(maxArcLength, 0.0f);
}

float VGraphic::getTolerance() const
{
    return resolveNumber(tolerance, 0.001f);
}

int VGraphic::getDecimals() const
{
    return resolveNumber(decimals, 3);
}

float VGraphic::getFactor() const
{
    return resolveNumber(factor, 1.0f);
}

QString VGraphic::getExtension()
{
    if (extension.size() >= 2 && extension.at(0) == QLatin1Char('$')) {
        const int position = parameterPosition(extension.at(1));
        if (position >= 0)
            extension = parameter[position];
    }
    return extension;
}

QString VGraphic::getParameter(int index) const
{
    return index >= 0 && index < ParameterCount ? parameter[index] : QString();
}

QString VGraphic::getLayerParameter(int row, int index) const
{
    if (row < 0 || row >= LayerParameterRows || index < 0 || index >= ParameterCount)
        return QString();
    return layerParameter[row][index];
}

// --- view switches and change notification ---

void VGraphic::applyDisplayFlag(quint32 flag, bool on)
{
    setFlags(flag, on);
    if (!painting && autoRepaint)
        renderCanvas();
}

void VGraphic::setRapid(bool on)
{
    applyDisplayFlag(ShowRapid, on);
}

void VGraphic::setDetails(bool on)
{
    applyDisplayFlag(ShowDetails, on);
}

void VGraphic::setBroken(bool on)
{
    applyDisplayFlag(ShowBroken, on);
}

void VGraphic::setGrid(bool on)
{
    applyDisplayFlag(ShowGrid, on);
}

void VGraphic::graphicHasChanged()
{
    contoursChanged = true;
    if (emitGraphicChanged)
        emit graphicChanged();
}

void VGraphic::resetHighlighting()
{
    for (VElement *element : std::as_const(elements)) {
        if (element->hasFlags(VElement::VISIBLE))
            element->clearFlags(VElement::BROKEN);
    }
}
