#include "core/vgraphic.h"

#include "core/veditpainter.h"
#include "core/velement.h"
#include "core/vlayer.h"

// Undoing and redoing steps, which the view follows at once; the register's bookkeeping
// lives in vdrawingundo.cpp.

namespace {

// The highest step marked 'u', 0 when there is none.
int highestUndoable(const char *reg, int limit)
{
    for (int s = limit; s >= 1; --s) {
        if (reg[s] == 'u')
            return s;
    }
    return 0;
}

// Whether a used layer carries the number.
bool layerExists(const QList<VLayer *> &layers, int number)
{
    for (const VLayer *layer : layers) {
        if (layer->hasFlags(VLayer::USED) && layer->number == number)
            return true;
    }
    return false;
}

// Hides the element as deleted.
void hideElement(VElement *element)
{
    element->clearFlags(VElement::VISIBLE | VElement::TAGGED);
    element->setFlags(VElement::DELETED);
}

// Brings an undone deletion or a redone creation back. It returns to its layer, or to the
// fallback layer ("default") when its own is gone, and is shown only when that layer is shown, so
// that a hidden layer stays hidden to the view and to the CAM copy.
// It comes back untagged, end marks too: a tag it carried while hidden would let the next
// edit take it along although the user never tagged it.
void restoreElement(VGraphic &graphic, VElement *element)
{
    element->clearFlags(VElement::DELETED | VElement::TAGGED | VElement::TAGSTP | VElement::TAGEND);
    if (!layerExists(graphic.layers, element->layer))
        element->layer = quint8(graphic.fallbackLayer());
    element->setFlags(VElement::VISIBLE, graphic.isLayerVisible(element->layer));
}

} // namespace

void VGraphic::undo()
{
    // A running simulation keeps the drawing it shows as it is.
    if (undoStep == 0 || simulating)
        return;
    {
        // The views hear of the step once, at the end.
        VQuietChanges quiet(this, true, ElementsChanged);
        const quint8 step = undoStep;
        // The layers first: the step's elements return to their own.
        undoLayerChanges(step);
        // An element made and deleted within the step did not exist before it either.
        switchStep(step, [step](const VElement *e) { return e->createdStep == step; },
                   [step](const VElement *e) {
                       return e->deletedStep == step && e->createdStep != step;
                   });
        undoRegister[step] = 'r';
        redoStep = step;
        setModified(true);
        undoStep = quint8(highestUndoable(undoRegister, UndoStepLimit));
        if (undoStep == UndoStepLimit)
            compactUndo();
    }
    update();
}

void VGraphic::redo()
{
    if (redoStep == 0 || simulating)
        return;
    {
        // The views hear of the step once, at the end.
        VQuietChanges quiet(this, true, ElementsChanged);
        const quint8 step = redoStep;
        switchStep(step, [step](const VElement *e) { return e->deletedStep == step; },
                   [step](const VElement *e) {
                       return e->createdStep == step && e->deletedStep != step;
                   });
        redoLayerChanges(step);
        undoRegister[step] = 'u';
        redoStep = quint8(step + 1);
        setModified(true);
        undoStep = quint8(highestUndoable(undoRegister, UndoStepLimit));
        if (undoStep == UndoStepLimit)
            compactUndo();
        // The next step to redo: the nearest one above, else the nearest one below.
        int next = redoStep;
        while (next <= UndoStepLimit && undoRegister[next] != 'r')
            ++next;
        if (next > UndoStepLimit) {
            next = undoStep;
            while (next > 0 && undoRegister[next] != 'r')
                --next;
        }
        redoStep = quint8(next);
    }
    update();
}

void VGraphic::switchStep(quint8 step, const std::function<bool(const VElement *)> &goes,
                          const std::function<bool(const VElement *)> &returns)
{
    // The view follows at once: what goes is wiped off, then what comes back is drawn. One
    // walk of the list finds both.
    VEditPainter painter(this, true);
    QList<VElement *> back;
    quint32 hidden = 0;
    // Elements that died with their layer stay dead.
    for (VElement *element : std::as_const(elements)) {
        if (!element->hasFlags(VElement::ACTIVE))
            continue;
        if (goes(element)) {
            painter.erase(element);
            hideElement(element);
            forgetElement(element);
            ++hidden;
        } else if (returns(element)) {
            back.append(element);
        }
    }
    for (VElement *element : std::as_const(back)) {
        restoreElement(*this, element);
        painter.draw(element);
    }
    // What the step now holds hidden, for the bound of the history.
    undoStepRecords[step] = hidden;
}
