#include "core/vdrawing.h"

#include "core/velement.h"
#include "core/vini.h"
#include "core/vlayer.h"
#include "core/vshell.h"

#include <algorithm>
#include <utility>

// Removing and renaming layers are undo steps. Elements carry their steps themselves; what a
// step did to the layer table is kept here, one VLayerChange per layer, and taken back before
// the step's elements return, so that they find their own layer again. A removed layer keeps
// its number (addLayer passes over it) while a step can bring it back. Its name is not kept:
// a layer that comes back, or takes a name again, while another carries the name in any
// letter case gets a free one, and the user is told, since a file would merge the two.

namespace {

int layerPosition(const QList<VLayer *> &layers, int number)
{
    for (int i = 0; i < layers.size(); ++i) {
        if (layers.at(i)->number == number)
            return i;
    }
    return -1;
}

// Language text: a layer that came back under another name.
constexpr int TextLayerRenamedBack = 720;

// The layer that becomes current when the current one is removed: "default" when the drawing
// has it, where new elements would go anyway, else the first used layer; 0 when none is left.
int successorLayer(const VDrawing &drawing)
{
    if (const int fallback = drawing.getLayerNumber(QStringLiteral("default")))
        return fallback;
    for (const VLayer *layer : drawing.layers) {
        if (layer->hasFlags(VLayer::USED) && !layer->name.isNull())
            return layer->number;
    }
    return 0;
}
// How long the status panel shows it.
constexpr int RenamedBackMessageTime = 8000;
// Layer names are kept to this many characters.
constexpr int MaxNameLength = 255;

// Tells which layers came back under another name ("'old' -> 'new'").
void sayRenamedBack(const QStringList &renamed)
{
    if (renamed.isEmpty())
        return;
    VShell::instance()->showMessage(QStringLiteral("%1 %2").arg(
                                        VIni::instance()->getText(TextLayerRenamedBack),
                                        renamed.join(QStringLiteral(", "))),
                                    RenamedBackMessageTime);
}

} // namespace

QString VDrawing::freeLayerName(const QString &name, int number) const
{
    const auto taken = [this, number](const QString &candidate) {
        return std::any_of(layers.cbegin(), layers.cend(), [&](const VLayer *layer) {
            return layer->hasFlags(VLayer::USED) && layer->number != number
                && layer->name.compare(candidate, Qt::CaseInsensitive) == 0;
        });
    };
    QString candidate = name;
    for (int n = 2; taken(candidate); ++n) {
        const QString suffix = QStringLiteral(" (%1)").arg(n);
        candidate = name.left(MaxNameLength - suffix.size()) + suffix;
    }
    return candidate;
}

void VDrawing::giveLayerName(VLayer *layer, const QString &name, QStringList *renamed) const
{
    layer->name = freeLayerName(name, layer->number);
    if (layer->name != name)
        renamed->append(QStringLiteral("'%1' -> '%2'").arg(name, layer->name));
}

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
    // Some layer is marked current as long as there is one.
    if (change.wasCurrent)
        currentLayer = successorLayer(*this);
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
    QStringList renamed;
    // Last change first: each removed layer goes back to the place it had then.
    for (auto it = layerChanges.crbegin(); it != layerChanges.crend(); ++it) {
        const VLayerChange &change = *it;
        if (change.step != step)
            continue;
        const int at = layerPosition(layers, change.number);
        if (change.kind == VLayerChange::Renamed) {
            if (at >= 0) {
                giveLayerName(layers.at(at), change.name, &renamed);
                changed = true;
            }
            continue;
        }
        // The number stays reserved while the change is held; a full list takes nothing.
        if (at >= 0 || layers.size() >= MaxLayers)
            continue;
        const int position = std::clamp(change.position, 0, int(layers.size()));
        // The layer its removal made current, as long as the layer was not back.
        const int successor = successorLayer(*this);
        auto *layer = new VLayer(QString(), change.number, change.flags);
        giveLayerName(layer, change.name, &renamed);
        layers.insert(position, layer);
        // The rows behind the place move down with their layers.
        if (position < LayerParameterRows) {
            for (int row = LayerParameterRows - 1; row > position; --row)
                std::swap(layerParameter[row], layerParameter[row - 1]);
            for (int i = 0; i < ParameterCount; ++i)
                layerParameter[position][i] = change.parameters.value(i);
        }
        // The removed layer is current again, unless the user chose another since.
        if (change.wasCurrent && (currentLayer == 0 || currentLayer == successor))
            currentLayer = change.number;
        changed = true;
    }
    if (changed)
        layersHaveChanged();
    sayRenamedBack(renamed);
}

void VDrawing::redoLayerChanges(int step)
{
    bool changed = false;
    QStringList renamed;
    for (const VLayerChange &change : std::as_const(layerChanges)) {
        if (change.step != step)
            continue;
        const int at = layerPosition(layers, change.number);
        if (at < 0)
            continue;
        if (change.kind == VLayerChange::Renamed) {
            giveLayerName(layers.at(at), change.newName, &renamed);
        } else {
            removeLayerAt(at);
            if (currentLayer == change.number)
                currentLayer = successorLayer(*this);
        }
        changed = true;
    }
    if (changed)
        layersHaveChanged();
    sayRenamedBack(renamed);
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
    // A number that a kept step still holds for its removed layer stays reserved: the layer was
    // brought back and removed again, and the later step returns it with its elements.
    for (const VLayerChange &change : std::as_const(layerChanges)) {
        if (change.kind == VLayerChange::Removed)
            freed.removeAll(change.number);
    }
    if (freed.isEmpty())
        return;
    // Deleted elements still on a freed number would come back on whatever layer takes it.
    for (VElement *element : std::as_const(elements)) {
        if (element->hasFlags(VElement::DELETED) && freed.contains(element->layer)
            && getLayerIndex(element->layer) < 0)
            element->layer = 0;
    }
}
