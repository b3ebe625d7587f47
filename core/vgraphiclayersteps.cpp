#include "core/vgraphic.h"

#include "core/velement.h"
#include "core/vlayer.h"

#include <array>

// The layer panel's changes of the layer table as undo steps. The elements a removed layer
// takes along are deleted by the step as an edit deletes them, so that undo brings them back
// onto the layer, which the step's layer change has put back first.

namespace {

// Live and not deleted: what the user sees on its layer (or would, were the layer shown).
bool isShown(const VElement *element)
{
    return element->hasFlags(VElement::ACTIVE) && !element->hasFlags(VElement::DELETED);
}

} // namespace

bool VGraphic::removeLayerAsStep(const QString &name)
{
    const int number = getLayerNumber(name);
    if (number == 0 || simulating)
        return false;
    {
        VQuietChanges quiet(this, true);
        for (VElement *element : std::as_const(elements)) {
            if (element->layer == number && isShown(element))
                markEditDeleted(element);
        }
        removeLayerInStep(getLayerIndex(number), nextUndoStep);
    }
    startUndoStep();
    return true;
}

bool VGraphic::renameLayerAsStep(const QString &oldName, const QString &newName)
{
    if (simulating || !renameLayerInStep(getLayerNumber(oldName), newName, nextUndoStep))
        return false;
    startUndoStep();
    return true;
}

bool VGraphic::removeEmptyLayersAsStep()
{
    if (simulating)
        return false;
    // Deleted elements do not keep a layer: the user sees none on it.
    std::array<int, 256> count {};
    for (const VElement *element : std::as_const(elements)) {
        if (isShown(element))
            ++count[element->layer];
    }
    bool removed = false;
    {
        VQuietChanges quiet(this, true, LayersChanged);
        for (int i = int(layers.size()) - 1; i >= 0; --i) {
            const int number = layers.at(i)->number;
            if (number >= 1 && number < int(count.size()) && count[size_t(number)] > 0)
                continue;
            removeLayerInStep(i, nextUndoStep);
            removed = true;
        }
    }
    if (removed)
        startUndoStep();
    return removed;
}
