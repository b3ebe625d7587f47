#include "core/vdrawing.h"

#include "core/velement.h"
#include "core/vlayer.h"

#include <algorithm>
#include <utility>

// Removing and renaming layers are undo steps. Elements carry their steps themselves; what a
// step did to the layer table is kept here, one VLayerChange per layer, and taken back before
// the step's elements return, so that they find their own layer again. A removed layer keeps
// its number (addLayer passes over it) while a step can bring it back.

namespace {

int layerPosition(const QList<VLayer *> &layers, int number)
{
    for (int i = 0; i < layers.size(); ++i) {
        if (layers.at(i)->number == number)
            return i;
    }
    return -1;
}

} // namespace

void VDrawing::removeLayerInStep(int index, int step)
{
    if (index < 0 || index >= layers.size())
        return;
    const VLayer *layer = layers.at(index);
    VLayerChange change;
    change.kind = VLayerChange::Removed;
    change.step = step;
    change.number = layer->number;
    change.name = layer->name;
    change.flags = layer->flags;
    change.position = index;
    if (index < LayerParameterRows)
        change.parameters = QList<QString>(std::begin(layerParameter[index]),
                                           std::end(layerParameter[index]));
    change.wasCurrent = currentLayer == layer->number;
    layerChanges.append(change);
    removeLayerAt(index);
    if (change.wasCurrent)
        currentLayer = 0;
    setModified(true);
    layersHaveChanged();
}

bool VDrawing::renameLayerInStep(int number, const QString &newName, int step)
{
    const int index = getLayerIndex(number);
    if (index < 0 || layers.at(index)->name == newName)
        return false;
    VLayerChange change;
    change.kind = VLayerChange::Renamed;
    change.step = step;
    change.number = number;
    change.name = layers.at(index)->name;
    change.newName = newName;
    layerChanges.append(change);
    layers.at(index)->name = newName;
    setModified(true);
    layersHaveChanged();
    return true;
}

void VDrawing::undoLayerChanges(int step)
{
    bool changed = false;
    // Last change first: each removed layer goes back to the place it had then.
    for (auto it = layerChanges.crbegin(); it != layerChanges.crend(); ++it) {
        const VLayerChange &change = *it;
        if (change.step != step)
            continue;
        const int at = layerPosition(layers, change.number);
        if (change.kind == VLayerChange::Renamed) {
            if (at >= 0) {
                layers.at(at)->name = change.name;
                changed = true;
            }
            continue;
        }
        // The number stays reserved while the change is held; a full list takes nothing.
        if (at >= 0 || layers.size() >= MaxLayers)
            continue;
        const int position = std::clamp(change.position, 0, int(layers.size()));
        layers.insert(position, new VLayer(change.name, change.number, change.flags));
        // The rows behind the place move down with their layers.
        if (position < LayerParameterRows) {
            for (int row = LayerParameterRows - 1; row > position; --row)
                std::swap(layerParameter[row], layerParameter[row - 1]);
            for (int i = 0; i < ParameterCount; ++i)
                layerParameter[position][i] = change.parameters.value(i);
        }
        if (change.wasCurrent && currentLayer == 0)
            currentLayer = change.number;
        changed = true;
    }
    if (changed)
        layersHaveChanged();
}

void VDrawing::redoLayerChanges(int step)
{
    bool changed = false;
    for (const VLayerChange &change : std::as_const(layerChanges)) {
        if (change.step != step)
            continue;
        const int at = layerPosition(layers, change.number);
        if (at < 0)
            continue;
        if (change.kind == VLayerChange::Renamed) {
            layers.at(at)->name = change.newName;
        } else {
            removeLayerAt(at);
            if (currentLayer == change.number)
                currentLayer = 0;
        }
        changed = true;
    }
    if (changed)
        layersHaveChanged();
}

void VDrawing::dropLayerChanges(const std::function<bool(const VLayerChange &)> &pick)
{
    QList<int> freed;
    qsizetype kept = 0;
    for (qsizetype i = 0; i < layerChanges.size(); ++i) {
        if (!pick(layerChanges.at(i))) {
            if (kept != i)
                layerChanges[kept] = std::move(layerChanges[i]);
            ++kept;
            continue;
        }
        const VLayerChange &change = layerChanges.at(i);
        if (change.kind == VLayerChange::Removed && getLayerIndex(change.number) < 0)
            freed.append(change.number);
    }
    layerChanges.resize(kept);
    if (freed.isEmpty())
        return;
    // Deleted elements still on a freed number would come back on whatever layer takes it.
    for (VElement *element : std::as_const(elements)) {
        if (element->hasFlags(VElement::DELETED) && freed.contains(element->layer)
            && getLayerIndex(element->layer) < 0)
            element->layer = 0;
    }
}
