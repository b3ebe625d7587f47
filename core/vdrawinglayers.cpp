#include "core/vdrawing.h"

#include "core/velement.h"
#include "core/vlayer.h"
#include "core/vshell.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <utility>

namespace {

// How long the status line shows that the layer list is full.
constexpr int LayerFullMessageTime = 5000;

const QString &defaultLayerName()
{
    static const QString name = QStringLiteral("default");
    return name;
}

bool isUsed(const VLayer *layer)
{
    return layer->hasFlags(VLayer::USED);
}

bool isLive(const VElement *element)
{
    return element->hasFlags(VElement::ACTIVE);
}

// Live and not deleted: what the user sees on its layer (or would, were the layer shown).
bool isShown(const VElement *element)
{
    return isLive(element) && !element->hasFlags(VElement::DELETED);
}

// A deleted element on a layer that goes stays for the undo step that can bring it back. It
// loses the number, which a new layer may take: brought back, it goes to the fallback layer
// as every element whose layer is gone.
void releaseLayer(VElement *element)
{
    element->layer = 0;
}

// The layer of the number stands in for the name from now on; every other layer for none.
void standInFor(const QList<VLayer *> &layers, int number, const QString &name)
{
    for (VLayer *layer : layers) {
        if (layer->number == number)
            layer->standIn = name;
        else if (!layer->standIn.isEmpty())
            layer->standIn.clear();
    }
}

} // namespace

// --- layers ---

int VDrawing::addLayer(const QString &name)
{
    if (name.isEmpty())
        return 0;
    standInFor(layers, 0, QString());
    if (const int existing = getLayerNumber(name))
        return existing;

    // Elements keep the layer number in one byte, so the list holds at most MaxLayers.
    // The last place is kept for "default", where everything lands that finds no place.
    const bool isDefault = name == defaultLayerName();
    const bool full = layers.size() >= MaxLayers
        || (!isDefault && layers.size() >= MaxLayers - 1
            && getLayerNumber(defaultLayerName()) == 0);
    if (full) {
        int fallback = 0;
        if (!isDefault && getLayerNumber(defaultLayerName()) == 0 && layers.size() < MaxLayers)
            fallback = addLayer(defaultLayerName());
        else if (!isDefault && getLayerNumber(defaultLayerName()) != 0)
            fallback = getLayerNumber(defaultLayerName());
        else
            VShell::instance()->showMessage(
                QStringLiteral("The drawing holds %1 layers, as many as it can: no layer "
                               "\"%2\" was made; its elements go to layer \"%3\".")
                    .arg(MaxLayers)
                    .arg(name, getLayerName(lastUsedLayer())),
                LayerFullMessageTime);
        // The elements made next are on no layer of their own: a read names them at the end.
        standInFor(layers, fallback, name);
        return fallback;
    }

    // The lowest number no layer carries, used or not, nor a removed layer that undo can
    // bring back. With every number so held, the oldest such layer gives its number up.
    std::bitset<MaxLayers + 2> taken;
    for (const VLayer *layer : std::as_const(layers)) {
        if (layer->number >= 1 && layer->number <= MaxLayers + 1)
            taken.set(size_t(layer->number));
    }
    std::bitset<MaxLayers + 2> reserved = taken;
    for (const VLayerChange &change : std::as_const(layerChanges)) {
        if (change.kind == VLayerChange::Removed && change.number >= 1
            && change.number <= MaxLayers + 1)
            reserved.set(size_t(change.number));
    }
    int number = 1;
    while (reserved.test(size_t(number)))
        ++number;
    if (number > MaxLayers) {
        number = 1;
        while (taken.test(size_t(number)))
            ++number;
        dropLayerChanges([number](const VLayerChange &change) {
            return change.kind == VLayerChange::Removed && change.number == number;
        });
    }

    layers.append(new VLayer(name, number, VLayer::VISIBLE | VLayer::USED));
    setModified(true);
    layersHaveChanged();
    return number;
}

int VDrawing::usedLayerAnyCase(const QString &name) const
{
    if (const int exact = getLayerNumber(name))
        return exact;
    for (const VLayer *layer : std::as_const(layers)) {
        if (isUsed(layer) && layer->name.compare(name, Qt::CaseInsensitive) == 0)
            return layer->number;
    }
    return 0;
}

int VDrawing::addLayerAnyCase(const QString &name)
{
    if (const int existing = usedLayerAnyCase(name)) {
        standInFor(layers, 0, QString());
        return existing;
    }
    return addLayer(name);
}

int VDrawing::fallbackLayer()
{
    // "Default" renamed in letter case only is still the one: a second would clash with it.
    if (const int number = usedLayerAnyCase(defaultLayerName()))
        return number;
    if (layers.size() < MaxLayers)
        return addLayer(defaultLayerName());
    return lastUsedLayer();
}

int VDrawing::lastUsedLayer() const
{
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        if (isUsed(*it))
            return (*it)->number;
    }
    return 0;
}

int VDrawing::getCurrentLayer(int layer)
{
    if (layer != 0)
        return layer;
    if (currentLayer != 0)
        return currentLayer;
    return fallbackLayer();
}

int VDrawing::getLayerNumber(const QString &name) const
{
    for (const VLayer *layer : layers) {
        if (isUsed(layer) && layer->name == name)
            return layer->number;
    }
    return 0;
}

QString VDrawing::getLayerName(int number) const
{
    const int index = getLayerIndex(number);
    return index >= 0 ? layers.at(index)->name : QString();
}

int VDrawing::getLayerIndex(int number) const
{
    for (int i = 0; i < layers.size(); ++i) {
        if (isUsed(layers.at(i)) && layers.at(i)->number == number)
            return i;
    }
    return -1;
}

VLayer *VDrawing::getLayerAt(int index) const
{
    if (index < 0 || index > MaxLayers || index >= layers.size())
        return nullptr;
    return layers.at(index);
}

bool VDrawing::isLayerVisible(int number) const
{
    const int index = getLayerIndex(number);
    return index >= 0 && layers.at(index)->hasFlags(VLayer::VISIBLE);
}

bool VDrawing::setLayerVisible(int number, bool visible)
{
    const int index = getLayerIndex(number);
    if (index < 0)
        return false;
    layers.at(index)->setFlags(VLayer::VISIBLE, visible);
    // The file keeps which layers are hidden.
    setModified(true);
    // Every element follows the layer, whatever state it was left in before.
    for (VElement *element : std::as_const(elements)) {
        if (element->layer == number && isShown(element))
            element->setFlags(VElement::VISIBLE, visible);
    }
    return true;
}

int VDrawing::countLayers() const
{
    return int(std::count_if(layers.cbegin(), layers.cend(), isUsed));
}

int VDrawing::countElements() const
{
    return int(std::count_if(elements.cbegin(), elements.cend(), [](const VElement *e) {
        return isLive(e) && e->type != VElement::RAPID;
    }));
}

bool VDrawing::hasElements() const
{
    return std::any_of(elements.cbegin(), elements.cend(), [](const VElement *e) {
        return isLive(e) && e->type != VElement::RAPID;
    });
}

int VDrawing::countLayerElements(int number) const
{
    if (number < 1)
        return -1;
    return int(std::count_if(elements.cbegin(), elements.cend(), [number](const VElement *e) {
        return isShown(e) && e->layer == number;
    }));
}

int VDrawing::countLayerElements(const QString &name) const
{
    return countLayerElements(getLayerNumber(name));
}

bool VDrawing::renameLayer(int number, const QString &newName)
{
    bool renamed = false;
    for (VLayer *layer : std::as_const(layers)) {
        if (layer->number == number) {
            renamed = layer->name != newName;
            layer->name = newName;
            break;
        }
    }
    if (renamed)
        setModified(true);
    layersHaveChanged();
    return renamed;
}

bool VDrawing::renameLayer(const QString &oldName, const QString &newName)
{
    const int number = getLayerNumber(oldName);
    if (number == 0) {
        layersHaveChanged();
        return false;
    }
    return renameLayer(number, newName);
}

void VDrawing::removeLayerAt(int index)
{
    delete layers.takeAt(index);
    // The parameter rows belong to the layers: the rows behind the gap move up with them.
    for (int row = index; row < LayerParameterRows - 1; ++row)
        std::swap(layerParameter[row], layerParameter[row + 1]);
    for (QString &value : layerParameter[LayerParameterRows - 1])
        value.clear();
}

bool VDrawing::removeLayer(int number, bool killElements)
{
    bool removed = false;
    for (int i = 0; i < layers.size(); ++i) {
        if (layers.at(i)->number == number) {
            removeLayerAt(i);
            removed = true;
            break;
        }
    }
    if (removed) {
        // New elements must not go to a layer that is gone.
        if (currentLayer == number)
            currentLayer = 0;
        for (VElement *element : std::as_const(elements)) {
            if (element->layer != number || !isLive(element))
                continue;
            if (element->hasFlags(VElement::DELETED)) {
                releaseLayer(element);
            } else if (killElements) {
                element->clearFlags(VElement::VISIBLE | VElement::ACTIVE);
                forgetElement(element);
            }
        }
        setModified(true);
    }
    layersHaveChanged();
    return removed;
}

bool VDrawing::removeLayer(const QString &name, bool killElements)
{
    const int number = getLayerNumber(name);
    if (number == 0) {
        layersHaveChanged();
        return false;
    }
    return removeLayer(number, killElements);
}

bool VDrawing::removeEmptyLayers()
{
    // One pass counts the live elements of every layer number, a second drops the empty
    // layers and closes the gaps of the layer list and of the parameter rows at once:
    // removing and recounting layer by layer took seconds on large drawings.
    // Deleted elements do not keep a layer: the user sees none on it.
    std::array<int, 256> count {};
    for (const VElement *element : std::as_const(elements)) {
        if (isShown(element))
            ++count[element->layer];
    }
    std::bitset<256> removedNumber;
    std::bitset<LayerParameterRows> removedRow;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < layers.size(); ++i) {
        VLayer *layer = layers.at(i);
        const int number = layer->number;
        if (number >= 1 && number <= MaxLayers && count[size_t(number)] > 0) {
            layers[kept++] = layer;
            continue;
        }
        if (i < LayerParameterRows)
            removedRow.set(size_t(i));
        if (number >= 0 && number < 256)
            removedNumber.set(size_t(number));
        if (currentLayer == number)
            currentLayer = 0;
        delete layer;
    }
    const bool anyRemoved = kept < layers.size();
    layers.resize(kept);
    if (anyRemoved) {
        for (VElement *element : std::as_const(elements)) {
            if (isLive(element) && removedNumber.test(element->layer))
                releaseLayer(element);
        }
        setModified(true);
    }
    // Rows follow their layers, as removeLayerAt moves them: the rows behind each gap move up
    // and the freed rows at the end are emptied.
    int row = 0;
    for (int from = 0; from < LayerParameterRows; ++from) {
        if (removedRow.test(size_t(from)))
            continue;
        if (row != from)
            std::swap(layerParameter[row], layerParameter[from]);
        ++row;
    }
    for (; row < LayerParameterRows; ++row) {
        for (QString &value : layerParameter[row])
            value.clear();
    }
    layersHaveChanged();
    return anyRemoved;
}

void VDrawing::clearLayers()
{
    // No step can bring back a layer of a table that is gone.
    dropLayerChanges([](const VLayerChange &) { return true; });
    qDeleteAll(layers);
    layers.clear();
    currentLayer = 0;
    // Rows of layers that are gone must not pass to the next layers at their places.
    for (auto &row : layerParameter) {
        for (QString &value : row)
            value.clear();
    }
    layersHaveChanged();
}

void VDrawing::sortLayers()
{
    // Bubble sort of the used neighbours by name in byte order (case-sensitive). A layer
    // moves as a whole, with its flags and its parameter row.
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < layers.size(); ++i) {
            VLayer *a = layers.at(i);
            VLayer *b = layers.at(i + 1);
            if (!isUsed(a) || !isUsed(b))
                continue;
            if (QString::compare(a->name, b->name, Qt::CaseSensitive) > 0) {
                layers.swapItemsAt(i, i + 1);
                if (i + 1 < LayerParameterRows)
                    std::swap(layerParameter[i], layerParameter[i + 1]);
                exchanged = true;
            }
        }
    }
}

// --- CAM parameters ---

void VDrawing::clearParameters()
{
    const int used = std::min(int(parameterString.size()), int(ParameterCount));
    for (int i = 0; i < used; ++i)
        parameter[i].clear();
    parameterString.clear();
}

void VDrawing::setParameter(QChar letter, const QString &value)
{
    // The table has ParameterCount places; a further letter would have no value.
    const int position = int(parameterString.size());
    if (position >= ParameterCount)
        return;
    parameterString.append(letter);
    parameter[position] = value;
}

void VDrawing::clearLayerParameters()
{
    const int rows = std::min(int(layers.size()), int(LayerParameterRows));
    const int used = std::min(int(layerParameterString.size()), int(ParameterCount));
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < used; ++i)
            layerParameter[row][i].clear();
    }
    layerParameterString.clear();
}

void VDrawing::setLayerParameter(int row, QChar letter, const QString &value)
{
    if (row < 0 || row >= LayerParameterRows)
        return;
    qsizetype position = layerParameterString.indexOf(letter, 0, Qt::CaseSensitive);
    if (position < 0) {
        position = layerParameterString.size();
        layerParameterString.append(letter);
    }
    if (position < ParameterCount)
        layerParameter[row][position] = value;
}
