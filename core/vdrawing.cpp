/*
 * Holds a drawing's elements, layers and NC settings and derives values from them. Settings such
 * as start number, step, decimals and tolerances are kept as text that is either a number or '$'
 * and a parameter letter; resolveNumber looks the letter up in parameterString and parses that
 * parameter's text, falling back to each getter's default on anything unreadable. Changes are
 * reported through graphicHasChanged and layersHaveChanged, which call drawingChanged only while
 * emitGraphicChanged or emitUpdateLayers is set; VQuietChanges clears those flags for its lifetime
 * and may report once at its end. Copying keeps only visible, active elements and used layers.
 */
#include "core/vdrawing.h"

#include "core/vdecimal.h"
#include "core/velement.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vmath.h"
#include "core/vstrokefonts.h"

#include <QApplication>
#include <QByteArray>
#include <QMessageBox>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// A whole plain decimal number; false for anything else, so a bad entry falls back to the
// getter's default instead of 0.
bool parseNumber(const QString &text, int *value)
{
    // Latin-1 keeps one byte per character for the byte-based reader; a character outside Latin-1
    // becomes '?', which no number contains, so the text is refused.
    const QByteArray bytes = text.toLatin1();
    return VDecimal::toInt(std::string_view(bytes.constData(), size_t(bytes.size())), *value);
}

bool parseNumber(const QString &text, float *value)
{
    const QByteArray bytes = text.toLatin1();
    double number = 0.0;
    // A double that fits no float, say 1e40, would become infinity when narrowed, so it counts as
    // unreadable and the getter's default holds.
    if (!VDecimal::toDouble(std::string_view(bytes.constData(), size_t(bytes.size())), number)
        || !std::isfinite(float(number)))
        return false;
    *value = float(number);
    return true;
}

int lookUpDefaultFont()
{
    // A missing "normal" font, given as a negative number, falls back to font 0.
    const int number = VStrokeFonts::instance()->getFontNumber(QStringLiteral("normal"));
    return number < 0 ? 0 : number;
}

// An extent of (nearly) no width or height is widened, so that a zoom can fit it.
void widenFlat(float *low, float *high)
{
    // Example: low and high both 5 give 5 - 10 = -5 and 5 + 10 = 15, an extent 20 wide.
    if (*high - VTolerance <= *low) {
        *low -= 10.0f;
        *high += 10.0f;
    }
}

// Grows the box by the element's own extent fields; top is the larger y and bottom the smaller.
void widenBy(const VElement *element, float *left, float *top, float *right, float *bottom)
{
    *left = std::min(*left, element->left);
    *right = std::max(*right, element->right);
    *bottom = std::min(*bottom, element->bottom);
    *top = std::max(*top, element->top);
}

} // namespace

VDrawing::VDrawing()
{
    // The undo register starts filled with the character '0' and the step records with 0;
    // deleteElements clears the step records the same way.
    std::fill(std::begin(undoRegister), std::end(undoRegister), '0');
    std::fill(std::begin(undoStepRecords), std::end(undoStepRecords), 0);
    machineGenerator = VIni::instance()->machineGenerator;
    textFont = lookUpDefaultFont();
    clearParameters();
    clearLayerParameters();
}

VDrawing::~VDrawing()
{
    // The drawing owns its elements and layers and frees them here.
    qDeleteAll(elements);
    elements.clear();
    qDeleteAll(layers);
    layers.clear();
}

// --- change reports ---

void VDrawing::graphicHasChanged()
{
    // The contour flag is set even while emitGraphicChanged holds the report back.
    contoursChanged = true;
    if (emitGraphicChanged)
        drawingChanged(ElementsChanged);
}

void VDrawing::layersHaveChanged()
{
    if (emitUpdateLayers)
        drawingChanged(LayersChanged);
}

void VDrawing::drawingChanged(Change change)
{
    Q_UNUSED(change); // no view listens
}

void VDrawing::forgetElement(const VElement *element)
{
    Q_UNUSED(element); // nothing remembered without a view
}

void VDrawing::forgetAllElements() { }

void VDrawing::drawTextStroke(VElement &stroke, VPainter *painter)
{
    Q_UNUSED(stroke);
    Q_UNUSED(painter);
}

void VDrawing::reportOutOfMemory()
{
    // Without a view to carry the message, a window of its own when there are windows.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // A message box needs a widget application; under a plain core application nothing is
        // shown.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorrel"),
                        QStringLiteral("Too few memory!\nSave your work and exit the program "
                                       "please!"),
                        QMessageBox::Ok);
        box.exec();
    }
}

// --- copying ---

bool VDrawing::copyFrom(VDrawing *source)
{
    // Stops at the first part that fails, keeping what earlier parts copied; a source with no used
    // layer, or a full layer list, makes the whole copy return false after its elements were
    // added.
    if (!copyParametersFrom(source) || !copyElementsFrom(source) || !copyLayersFrom(source))
        return false;
    graphicHasChanged();
    return true;
}

bool VDrawing::copyParametersFrom(VDrawing *source)
{
    if (!source)
        return false;
    fileName = source->fileName;
    camOptionsSet = source->camOptionsSet;
    machineGenerator = source->machineGenerator;
    // getExtension resolves a '$' reference in the source, and stores the result there, before it
    // is copied.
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

bool VDrawing::copyElementsFrom(const VDrawing *source)
{
    // Copying a document into itself would append to the list being walked.
    if (!source || source == this)
        return false;
    // Elements failing hasFlags for VISIBLE | ACTIVE are skipped; each copy is a fresh element
    // from newElement that takes only the geometry, and a null from newElement skips that element.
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

bool VDrawing::copyLayersFrom(const VDrawing *source)
{
    if (!source || source == this)
        return false;
    bool copied = false;
    // Stops once this drawing holds MaxLayers layers; unused source layers are skipped, so source
    // and target positions can differ.
    for (int i = 0; i < source->layers.size() && layers.size() < MaxLayers; ++i) {
        const VLayer *src = source->layers.at(i);
        if (!src->hasFlags(VLayer::USED))
            continue;
        // The parameter row belongs to the layer, wherever it lands in this list.
        const int row = layers.size();
        // Only source layers inside the parameter rows carry parameters. Example: into an empty
        // list, with source layer 0 unused and layer 1 used, layer 1's row lands in row 0.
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

bool VDrawing::setElements(const QList<VElement *> &list)
{
    // The simulation walks the list while it lets events through.
    if (simulating)
        return false;
    // Old elements are freed before the new list is looked at, so an empty list leaves the drawing
    // empty and returns false.
    if (!elements.isEmpty()) {
        forgetAllElements();
        qDeleteAll(elements);
        elements.clear();
    }
    if (list.isEmpty())
        return false;
    for (VElement *element : list) {
        // Null and invisible entries are left out of the list; each kept one gets this drawing as
        // its graphic.
        if (element && element->hasFlags(VElement::VISIBLE)) {
            element->graphic = this;
            elements.append(element);
        }
    }
    graphicHasChanged();
    return true;
}

void VDrawing::deleteElements()
{
    if (simulating)
        return;
    // Forgetting comes before freeing, so whatever remembers elements drops them while they still
    // exist.
    forgetAllElements();
    qDeleteAll(elements);
    elements.clear();
    // The history holds nothing any more.
    std::fill(std::begin(undoStepRecords), std::end(undoStepRecords), 0);
    lostUndoRecords = 0;
    graphicHasChanged();
}

int VDrawing::findElement(const VElement *element) const
{
    // indexOf compares pointers: -1 for null or for an element that is not in this drawing.
    return element ? int(elements.indexOf(element)) : -1;
}

void VDrawing::exchangeElements(VElement *a, VElement *b)
{
    if (!a || !b)
        return;
    // Both elements keep their places in the list; only what copyGeometryFrom copies changes
    // hands, by way of a temporary element.
    VElement swap;
    swap.copyGeometryFrom(a);
    a->copyGeometryFrom(b);
    b->copyGeometryFrom(&swap);
    graphicHasChanged();
}

void VDrawing::resetConvFlags()
{
    // Clears the CONV marks of all elements and the TAKEN marks of all layers, so both can be
    // marked afresh.
    for (VElement *element : std::as_const(elements))
        element->clearFlags(VElement::CONV);
    for (VLayer *layer : std::as_const(layers))
        layer->clearFlags(VLayer::TAKEN);
}

void VDrawing::resetContourFlags()
{
    for (VElement *element : std::as_const(elements))
        element->clearFlags(VElement::CONTBEG | VElement::CONTEND);
}

void VDrawing::reorderElements(const QList<VElement *> &order, const QList<VElement *> &dropped)
{
    // The simulation walks the list while it lets events through.
    if (simulating)
        return;
    // Dropped elements are forgotten, then freed; order becomes the whole list, so it must hold
    // every kept element and none of the dropped ones.
    for (VElement *element : dropped)
        forgetElement(element);
    qDeleteAll(dropped);
    elements = order;
    graphicHasChanged();
}

// --- NC numbers ---

int VDrawing::parameterPosition(QChar letter) const
{
    // Only the first ParameterCount letters count; an absent letter, or one found beyond them,
    // gives -1.
    const qsizetype position = parameterString.indexOf(letter, 0, Qt::CaseSensitive);
    return position >= 0 && position < ParameterCount ? int(position) : -1;
}

template<typename T> T VDrawing::resolveNumber(const QString &field, T fallback) const
{
    if (field.isEmpty())
        return fallback;
    const QString *text = &field;
    // Example: "$b" with parameterString "ab" and parameter[1] "25" reads "25" and gives 25; "$"
    // alone, an unknown letter or an empty parameter give the fallback.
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

int VDrawing::getStartNumber() const
{
    return resolveNumber(startNumber, 10);
}

int VDrawing::getNumberStep() const
{
    return resolveNumber(numberStep, 10);
}

float VDrawing::getMaxArcAngle() const
{
    return resolveNumber(maxArcAngle, 0.0f);
}

float VDrawing::getMaxArcLength() const
{
    return resolveNumber(maxArcLength, 0.0f);
}

float VDrawing::getTolerance() const
{
    return resolveNumber(tolerance, 0.001f);
}

int VDrawing::getDecimals() const
{
    return resolveNumber(decimals, 3);
}

float VDrawing::getFactor() const
{
    return resolveNumber(factor, 1.0f);
}

QString VDrawing::getExtension()
{
    // Unlike the number getters, a resolved '$' reference is written back into extension, so later
    // calls return the parameter's text; an unknown letter leaves the text as it is.
    if (extension.size() >= 2 && extension.at(0) == QLatin1Char('$')) {
        const int position = parameterPosition(extension.at(1));
        if (position >= 0)
            extension = parameter[position];
    }
    return extension;
}

QString VDrawing::getParameter(int index) const
{
    return index >= 0 && index < ParameterCount ? parameter[index] : QString();
}

QString VDrawing::getLayerParameter(int row, int index) const
{
    if (row < 0 || row >= LayerParameterRows || index < 0 || index >= ParameterCount)
        return QString();
    return layerParameter[row][index];
}

// --- extent ---

bool VDrawing::extentOf(quint32 flags, bool fromOrigin, float *left, float *top, float *right,
                        float *bottom) const
{
    // From the empty box unless the origin must lie inside: a part beyond 32,768 keeps its
    // own edges.
    constexpr float Empty = std::numeric_limits<float>::infinity();
    // Example: with fromOrigin, one element from (5, 5) to (8, 9) gives left 0, bottom 0, right 8
    // and top 9.
    float l = fromOrigin ? 0.0f : Empty;
    float b = fromOrigin ? 0.0f : Empty;
    float r = fromOrigin ? 0.0f : -Empty;
    float t = fromOrigin ? 0.0f : -Empty;
    bool any = false;
    for (const VElement *element : elements) {
        if (!element->hasFlags(flags))
            continue;
        widenBy(element, &l, &t, &r, &b);
        any = true;
    }
    // Without any matching element the outputs stay untouched.
    if (!any)
        return false;
    widenFlat(&l, &r);
    widenFlat(&b, &t);
    *left = l;
    *top = t;
    *right = r;
    *bottom = b;
    return true;
}

void VDrawing::getBorders(float *left, float *top, float *right, float *bottom) const
{
    // The view's extent always takes in the origin; a drawing without visible elements gets this
    // fixed window.
    if (!extentOf(VElement::VISIBLE, true, left, top, right, bottom)) {
        *left = -20.0f;
        *bottom = -20.0f;
        *right = 300.0f;
        *top = 200.0f;
    }
}

// --- way sums ---

float VDrawing::cutLength(const VElement *element) const
{
    if (element->type != VElement::TEXT)
        return element->getLength();
    // A text is cut as the strokes of its font. Laying it out changes nothing of the drawing.
    double sum = 0.0;
    // layOutText is not const, so the cast lets this const method use it; the callback only adds
    // up the stroke lengths.
    const_cast<VDrawing *>(this)->layOutText(
        element, false, [&](VElement &stroke) { sum += double(stroke.getLength()); });
    return float(sum);
}

float VDrawing::getCuttingWay() const
{
    float sum = 0.0f;
    for (const VElement *element : elements) {
        // Rapid moves cut nothing, and invisible elements are left out.
        if (element->hasFlags(VElement::VISIBLE) && element->type != VElement::RAPID)
            sum += cutLength(element);
    }
    return sum;
}

float VDrawing::getTotalWay() const
{
    float x = 0.0f;
    float y = 0.0f;
    float sum = 0.0f;
    for (const VElement *element : elements) {
        if (!element->hasFlags(VElement::VISIBLE))
            continue;
        // The straight move from where the tool stands to the element's start.
        if (!samePoint(element->x1, element->y1, x, y))
            sum += getDistance(x, y, element->x1, element->y1);
        // Example: from (0, 0), a line from (3, 4) to (3, 10) adds 5 for the move and 6 for the
        // cut, leaving the tool at (3, 10).
        sum += cutLength(element);
        // A text leaves the tool at its start point x1, y1 rather than at an end point.
        if (element->type == VElement::TEXT) {
            x = element->x1;
            y = element->y1;
        } else {
            x = element->x2;
            y = element->y2;
        }
    }
    return sum;
}

// The flags are saved before those named in heldChanges are cleared, so nested scopes each restore
// their own state.
VQuietChanges::VQuietChanges(VDrawing *quieted, bool report, int heldChanges)
    : drawing(quieted)
    , reportAtEnd(report)
    , held(heldChanges)
    , elementsWereHeard(quieted && quieted->emitGraphicChanged)
    , layersWereHeard(quieted && quieted->emitUpdateLayers)
{
    if (!drawing)
        return;
    if (held & VDrawing::ElementsChanged)
        drawing->emitGraphicChanged = false;
    if (held & VDrawing::LayersChanged)
        drawing->emitUpdateLayers = false;
}

VQuietChanges::~VQuietChanges()
{
    if (!drawing)
        return;
    if (held & VDrawing::ElementsChanged)
        drawing->emitGraphicChanged = elementsWereHeard;
    if (held & VDrawing::LayersChanged)
        drawing->emitUpdateLayers = layersWereHeard;
    // Reports come only after the flags are restored, so an outer silencing scope still swallows
    // them; layers are reported before elements.
    if (!reportAtEnd)
        return;
    if (held & VDrawing::LayersChanged)
        drawing->layersHaveChanged();
    if (held & VDrawing::ElementsChanged)
        drawing->graphicHasChanged();
}
