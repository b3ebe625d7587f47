/*
 * Keeps the drawing's layer list and its CAM parameter tables. Layers are owned pointers in list
 * order, and lookups by name or number only see those flagged USED. Elements refer to a layer by
 * number, and 0 always means "no layer". Each layer parameter row belongs to the layer at the same
 * list position, so removing or sorting layers moves the rows with them. updateLayers is emitted
 * only while emitUpdateLayers is set, which lets removeEmptyLayers hold it back and emit once at
 * the end.
 */
#include "core/vgraphic.h"

#include "core/velement.h"
#include "core/vlayer.h"

#include <algorithm>
#include <bitset>
#include <utility>

namespace {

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

} // namespace

// --- layers ---

int VGraphic::addLayer(const QString &name)
{
    // An empty name gets 0, the "no layer" answer of every lookup.
    if (name.isEmpty())
        return 0;
    // A name already in use returns its number, so no duplicate layer is made.
    if (const int existing = getLayerNumber(name))
        return existing;

    // Elements keep the layer number in one byte, so the list holds at most MaxLayers.
    // The last place is kept for "default", where everything lands that finds no place.
    const bool isDefault = name == defaultLayerName();
    // Example: one place short of MaxLayers, with no "default" yet, a new name is refused and
    // "default" takes that last place instead.
    const bool full = layers.size() >= MaxLayers
        || (!isDefault && layers.size() >= MaxLayers - 1
            && getLayerNumber(defaultLayerName()) == 0);
    if (full) {
        // The recursion ends: for "default" either there is room, or the branch below returns.
        if (!isDefault)
            return addLayer(defaultLayerName());
        // "default" can't exist here, or the name lookup above would have found it, so its
        // elements go to the first used layer.
        for (const VLayer *layer : std::as_const(layers)) {
            if (isUsed(layer))
                return layer->number;
        }
        return 0;
    }

    // The lowest number no layer carries, used or not.
    std::bitset<MaxLayers + 2> taken;
    for (const VLayer *layer : std::as_const(layers)) {
        if (layer->number >= 1 && layer->number <= MaxLayers + 1)
            taken.set(size_t(layer->number));
    }
    int number = 1;
    while (taken.test(size_t(number)))
        ++number;

    layers.append(new VLayer(name, number, VLayer::VISIBLE | VLayer::USED));
    if (emitUpdateLayers)
        emit updateLayers();
    return number;
}

// A layer of 0 means "not given". The explicit layer wins, then the selected one, and then
// "default", which is created on first need.
int VGraphic::getCurrentLayer(int layer)
{
    if (layer != 0)
        return layer;
    if (currentLayer != 0)
        return currentLayer;
    return addLayer(defaultLayerName());
}

void VGraphic::selectLayer(const QString &name)
{
    // An unknown name selects 0, so the next getCurrentLayer falls back to "default".
    currentLayer = getLayerNumber(name);
}

int VGraphic::getLayerNumber(const QString &name) const
{
    for (const VLayer *layer : layers) {
        if (isUsed(layer) && layer->name == name)
            return layer->number;
    }
    return 0;
}

QString VGraphic::getLayerName(int number) const
{
    const int index = getLayerIndex(number);
    return index >= 0 ? layers.at(index)->name : QString();
}

int VGraphic::getLayerIndex(int number) const
{
    for (int i = 0; i < layers.size(); ++i) {
        if (isUsed(layers.at(i)) && layers.at(i)->number == number)
            return i;
    }
    return -1;
}

VLayer *VGraphic::getLayerAt(int index) const
{
    if (index < 0 || index > MaxLayers || index >= layers.size())
        return nullptr;
    return layers.at(index);
}

bool VGraphic::isLayerVisible(int number) const
{
    const int index = getLayerIndex(number);
    return index >= 0 && layers.at(index)->hasFlags(VLayer::VISIBLE);
}

int VGraphic::countLayers() const
{
    return int(std::count_if(layers.cbegin(), layers.cend(), isUsed));
}

int VGraphic::countElements() const
{
    // Rapid moves are links between elements, not drawing elements, so they are not counted.
    return int(std::count_if(elements.cbegin(), elements.cend(), [](const VElement *e) {
        return isLive(e) && e->type != VElement::RAPID;
    }));
}

int VGraphic::countLayerElements(int number) const
{
    // Gives -1 for a number below 1, so it can't be taken for an empty layer's 0.
    if (number < 1)
        return -1;
    return int(std::count_if(elements.cbegin(), elements.cend(), [number](const VElement *e) {
        return isLive(e) && e->layer == number;
    }));
}

int VGraphic::countLayerElements(const QString &name) const
{
    return countLayerElements(getLayerNumber(name));
}

void VGraphic::switchLayer(const QString &name)
{
    const int index = getLayerIndex(getLayerNumber(name));
    if (index < 0)
        return;
    VLayer *layer = layers.at(index);
    layer->toggleFlags(VLayer::VISIBLE);
    // Every element follows the layer, whatever state it was left in before.
    const bool visible = layer->hasFlags(VLayer::VISIBLE);
    for (VElement *element : std::as_const(elements)) {
        if (element->layer == layer->number && isLive(element)
            && !element->hasFlags(VElement::DELETED))
            element->setFlags(VElement::VISIBLE, visible);
    }
}

bool VGraphic::renameLayer(int number, const QString &newName)
{
    bool renamed = false;
    // Matches by number alone, USED or not.
    for (VLayer *layer : std::as_const(layers)) {
        if (layer->number == number) {
            layer->name = newName;
            renamed = true;
            break;
        }
    }
    // Emitted even when no layer had the number.
    if (emitUpdateLayers)
        emit updateLayers();
    return renamed;
}

bool VGraphic::renameLayer(const QString &oldName, const QString &newName)
{
    const int number = getLayerNumber(oldName);
    if (number == 0) {
        if (emitUpdateLayers)
            emit updateLayers();
        return false;
    }
    return renameLayer(number, newName);
}

void VGraphic::removeLayerAt(int index)
{
    // The caller must pass a valid index. The layer is deleted here.
    delete layers.takeAt(index);
    // The parameter rows belong to the layers: the rows behind the gap move up with them.
    for (int row = index; row < LayerParameterRows - 1; ++row)
        std::swap(layerParameter[row], layerParameter[row + 1]);
    for (QString &value : layerParameter[LayerParameterRows - 1])
        value.clear();
}

bool VGraphic::removeLayer(int number, bool killElements)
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
        if (killElements) {
            for (VElement *element : std::as_const(elements)) {
                if (element->layer == number && isLive(element)) {
                    // Without ACTIVE the element drops out of every count and lookup.
                    // forgetElement then releases it from the graphic's other records.
                    element->clearFlags(VElement::VISIBLE | VElement::ACTIVE);
                    forgetElement(element);
                }
            }
        }
    }
    if (emitUpdateLayers)
        emit updateLayers();
    return removed;
}

bool VGraphic::removeLayer(const QString &name, bool killElements)
{
    const int number = getLayerNumber(name);
    if (number == 0) {
        if (emitUpdateLayers)
            emit updateLayers();
        return false;
    }
    return removeLayer(number, killElements);
}

bool VGraphic::removeEmptyLayers()
{
    emitUpdateLayers = false;
    bool anyRemoved = false;
    bool removed = true;
    // The scan starts again after each removal, because removeLayerAt shifts later layers down.
    // The loop ends after a pass that removes nothing.
    while (removed) {
        removed = false;
        for (int i = 0; i < layers.size(); ++i) {
            const int number = layers.at(i)->number;
            // Only live elements count, so a layer holding only deleted or killed elements is
            // removed. So is any layer with a number below 1.
            if (number < 1 || countLayerElements(number) == 0) {
                removeLayerAt(i);
                if (currentLayer == number)
                    currentLayer = 0;
                removed = anyRemoved = true;
                break;
            }
        }
    }
    emitUpdateLayers = true;
    // Emitted even when nothing was removed, because the flag held back the per-layer signals.
    emit updateLayers();
    return anyRemoved;
}

void VGraphic::clearLayers()
{
    // The list owns its layers.
    qDeleteAll(layers);
    layers.clear();
    currentLayer = 0;
    // Rows of layers that are gone must not pass to the next layers at their places.
    for (auto &row : layerParameter) {
        for (QString &value : row)
            value.clear();
    }
    if (emitUpdateLayers)
        emit updateLayers();
}

void VGraphic::sortLayers()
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
                // Rows exist only for the first LayerParameterRows positions. A swap further down
                // moves the layers but no rows.
                if (i + 1 < LayerParameterRows)
                    std::swap(layerParameter[i], layerParameter[i + 1]);
                exchanged = true;
            }
        }
    }
}

// --- CAM parameters ---

void VGraphic::clearParameters()
{
    // Only the first parameterString.size() slots hold values. Example: letters "XYF" mean slots 0
    // to 2.
    const int used = std::min(int(parameterString.size()), int(ParameterCount));
    for (int i = 0; i < used; ++i)
        parameter[i].clear();
    parameterString.clear();
}

void VGraphic::setParameter(QChar letter, const QString &value)
{
    // The table has ParameterCount places; a further letter would have no value.
    const int position = int(parameterString.size());
    if (position >= ParameterCount)
        return;
    parameterString.append(letter);
    parameter[position] = value;
}

void VGraphic::clearLayerParameters()
{
    // Only rows of existing layers and slots of known letters can hold values.
    const int rows = std::min(int(layers.size()), int(LayerParameterRows));
    const int used = std::min(int(layerParameterString.size()), int(ParameterCount));
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < used; ++i)
            layerParameter[row][i].clear();
    }
    layerParameterString.clear();
}

void VGraphic::setLayerParameter(int row, QChar letter, const QString &value)
{
    if (row < 0 || row >= LayerParameterRows)
        return;
    // A letter keeps one column for every row. Example: with "XF", F writes column 1 and a new S
    // is appended as column 2.
    qsizetype position = layerParameterString.indexOf(letter, 0, Qt::CaseSensitive);
    if (position < 0) {
        position = layerParameterString.size();
        layerParameterString.append(letter);
    }
    // A letter beyond ParameterCount is still recorded, but its value is dropped.
    if (position < ParameterCount)
        layerParameter[row][position] = value;
}
