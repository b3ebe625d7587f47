#include "core/vgraphic.h"

#include "core/veditpainter.h"
#include "core/velement.h"
#include "core/vlayer.h"

// Undo and redo never copy the drawing: every element carries the step that created it
// and the step that deleted it, and a deleted element stays in the list, hidden, marked
// DELETED. undoRegister[s] is 'u' when step s can be undone, 'r' when it can be redone.

void VGraphic::startUndoStep()
{
    // A new change after an undo starts a new history: the undone steps can no longer be
    // redone beside it.
    for (char &mark : undoRegister) {
        if (mark == 'r')
            mark = '0';
    }
    redoStep = 0;
    undoStep = nextUndoStep;
    nextUndoNumber();
    markUndoRedo();
}

void VGraphic::nextUndoNumber()
{
    ++nextUndoStep;
    if (nextUndoStep >= UndoStepLimit)
        compactUndo();
}

void VGraphic::markUndoRedo()
{
    if (undoStep != 0)
        undoRegister[undoStep] = 'u';
    if (redoStep != 0)
        undoRegister[redoStep] = 'r';
}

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

// Whether a remaining step can still bring the element back, or it is alive. A deleted one
// comes back by undoing the step that deleted it, or by redoing the one that made it
// (never when one step did both). The step being closed (its mark is set after the
// compaction) and any step still open count as remaining.
bool isKept(const VGraphic &graphic, const VElement *element)
{
    // Elements that died with their layer never come back.
    if (!element->hasFlags(VElement::ACTIVE))
        return false;
    if (!element->hasFlags(VElement::DELETED))
        return true;
    const int made = element->createdStep;
    const int gone = element->deletedStep;
    if (made >= graphic.nextUndoStep || gone >= graphic.nextUndoStep)
        return true;
    if (gone != 0 && gone != made
        && (graphic.undoRegister[gone] == 'u' || gone == graphic.undoStep))
        return true;
    return made != 0 && made != gone && graphic.undoRegister[made] == 'r';
}

} // namespace

void VGraphic::undo()
{
    // A running simulation keeps the drawing it shows as it is.
    if (undoStep == 0 || simulating)
        return;
    emitGraphicChanged = false;
    const quint8 step = undoStep;
    {
        // The view follows at once: what goes is wiped off, what comes back is drawn.
        VEditPainter painter(this, true);
        // Elements that died with their layer stay dead.
        for (VElement *element : std::as_const(elements)) {
            if (element->hasFlags(VElement::ACTIVE) && element->createdStep == step) {
                painter.erase(element);
                hideElement(element);
                forgetElement(element);
            }
        }
        for (VElement *element : std::as_const(elements)) {
            // An element made and deleted within the step did not exist before it either.
            if (!element->hasFlags(VElement::ACTIVE) || element->deletedStep != step
                || element->createdStep == step)
                continue;
            restoreElement(*this, element);
            painter.draw(element);
        }
    }
    undoRegister[step] = 'r';
    redoStep = step;
    undoStep = quint8(highestUndoable(undoRegister, UndoStepLimit));
    if (undoStep == UndoStepLimit)
        compactUndo();
    emitGraphicChanged = true;
    graphicHasChanged();
    update();
}

void VGraphic::redo()
{
    if (redoStep == 0 || simulating)
        return;
    emitGraphicChanged = false;
    const quint8 step = redoStep;
    {
        VEditPainter painter(this, true);
        for (VElement *element : std::as_const(elements)) {
            if (element->hasFlags(VElement::ACTIVE) && element->deletedStep == step) {
                painter.erase(element);
                hideElement(element);
                forgetElement(element);
            }
        }
        for (VElement *element : std::as_const(elements)) {
            if (!element->hasFlags(VElement::ACTIVE) || element->createdStep != step
                || element->deletedStep == step)
                continue;
            restoreElement(*this, element);
            painter.draw(element);
        }
    }
    undoRegister[step] = 'u';
    redoStep = quint8(step + 1);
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
    emitGraphicChanged = true;
    graphicHasChanged();
    update();
}

void VGraphic::compactUndo()
{
    for (VElement *element : std::as_const(elements)) {
        element->createdStep
            = element->createdStep > UndoCompactBy ? element->createdStep - UndoCompactBy : 0;
        element->deletedStep
            = element->deletedStep > UndoCompactBy ? element->deletedStep - UndoCompactBy : 0;
    }
    for (int s = 1; s < UndoStepLimit; ++s)
        undoRegister[s]
            = s + UndoCompactBy <= UndoStepLimit ? undoRegister[s + UndoCompactBy] : '0';
    undoStep = undoStep > UndoCompactBy ? undoStep - UndoCompactBy : 0;
    redoStep = redoStep > UndoCompactBy ? redoStep - UndoCompactBy : 0;
    nextUndoStep = nextUndoStep > UndoCompactBy ? nextUndoStep - UndoCompactBy : 1;
    dropLostElements();
}

void VGraphic::dropLostElements()
{
    // The simulation and a repaint walk the list while they let events through.
    if (simulating || painting)
        return;
    qsizetype kept = 0;
    for (VElement *element : std::as_const(elements)) {
        if (isKept(*this, element)) {
            elements[kept++] = element;
            continue;
        }
        forgetElement(element);
        delete element;
    }
    if (kept == elements.size())
        return;
    elements.resize(kept);
    elements.squeeze();
}
