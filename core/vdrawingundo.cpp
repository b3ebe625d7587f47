#include "core/vdrawing.h"

#include "core/velement.h"

#include <algorithm>
#include <iterator>

// Undo and redo never copy the drawing: every element carries the step that created it
// and the step that deleted it, and a deleted element stays in the list, hidden, marked
// DELETED. undoRegister[s] is 'u' when step s can be undone, 'r' when it can be redone.
// The register's bookkeeping lives here; undoing and redoing, which the view follows at
// once, in vgraphicundo.cpp.

namespace {

// Whether a remaining step can still bring the element back, or it is alive. A deleted one
// comes back by undoing the step that deleted it, or by redoing the one that made it
// (never when one step did both). The step being closed (its mark is set after the
// compaction) and any step still open count as remaining.
bool isKept(const VDrawing &graphic, const VElement *element)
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

void VDrawing::startUndoStep()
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
    setModified(true);
}

void VDrawing::clearUndoHistory()
{
    for (VElement *element : std::as_const(elements)) {
        element->createdStep = 0;
        element->deletedStep = 0;
    }
    std::fill(std::begin(undoRegister), std::end(undoRegister), '0');
    undoStep = 0;
    redoStep = 0;
    nextUndoStep = 1;
    // With no step left, no deleted element can come back.
    dropLostElements();
}

void VDrawing::setModified(bool on)
{
    if (modified == on)
        return;
    modified = on;
    reportModified();
}

void VDrawing::nextUndoNumber()
{
    ++nextUndoStep;
    if (nextUndoStep >= UndoStepLimit)
        compactUndo();
}

void VDrawing::markUndoRedo()
{
    if (undoStep != 0)
        undoRegister[undoStep] = 'u';
    if (redoStep != 0)
        undoRegister[redoStep] = 'r';
}

void VDrawing::compactUndo()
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

void VDrawing::dropLostElements()
{
    // The simulation and a repaint walk the list while they let events through.
    if (isListBusy())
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
