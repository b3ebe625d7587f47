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

// The step that holds a kept hidden element: the one that deleted it while that step is done
// or still open, else the undone one that made it.
int holdingStep(const VDrawing &graphic, const VElement *element)
{
    const int gone = element->deletedStep;
    if (gone != 0
        && (graphic.undoRegister[gone] == 'u' || gone == graphic.undoStep
            || gone >= graphic.nextUndoStep))
        return gone;
    return element->createdStep;
}

} // namespace

void VDrawing::startUndoStep()
{
    // A new change after an undo starts a new history: the undone steps can no longer be
    // redone beside it, and what they made is lost.
    dropLayerChanges([this](const VLayerChange &change) {
        return undoRegister[change.step] == 'r';
    });
    for (int s = 0; s < UndoRegisterSize; ++s) {
        if (undoRegister[s] != 'r')
            continue;
        undoRegister[s] = '0';
        lostUndoRecords += undoStepRecords[s];
        undoStepRecords[s] = 0;
    }
    redoStep = 0;
    undoStep = nextUndoStep;
    nextUndoNumber();
    markUndoRedo();
    boundUndoRecords();
    setModified(true);
}

void VDrawing::clearUndoHistory()
{
    for (VElement *element : std::as_const(elements)) {
        element->createdStep = 0;
        element->deletedStep = 0;
    }
    dropLayerChanges([](const VLayerChange &) { return true; });
    std::fill(std::begin(undoRegister), std::end(undoRegister), '0');
    std::fill(std::begin(undoStepRecords), std::end(undoStepRecords), 0);
    undoStep = 0;
    redoStep = 0;
    nextUndoStep = 1;
    // With no step left, no deleted element can come back.
    dropLostElements();
    lostUndoRecords = 0;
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

qint64 VDrawing::undoRecords() const
{
    qint64 held = lostUndoRecords;
    for (const quint32 records : undoStepRecords)
        held += records;
    return held;
}

void VDrawing::boundUndoRecords()
{
    const qint64 held = undoRecords();
    if (held <= undoRecordLimit)
        return;
    // Oldest first, down to three quarters of the bound; the step just closed always stays,
    // so that the last edit can be undone however large it was. The lost records go anyway.
    qint64 left = held - lostUndoRecords;
    int steps = 0;
    while (steps + 1 < undoStep && left > undoRecordLimit / 4 * 3) {
        ++steps;
        left -= undoStepRecords[steps];
    }
    compactUndo(steps);
}

void VDrawing::compactUndo(int steps)
{
    steps = std::clamp(steps, 0, UndoStepLimit - 1);
    const auto lower = [steps](quint8 step) { return quint8(step > steps ? step - steps : 0); };
    if (steps > 0) {
        for (VElement *element : std::as_const(elements)) {
            element->createdStep = lower(element->createdStep);
            element->deletedStep = lower(element->deletedStep);
        }
    }
    for (int s = 1; s < UndoStepLimit; ++s) {
        const bool kept = s + steps <= UndoStepLimit;
        undoRegister[s] = kept ? undoRegister[s + steps] : '0';
        undoStepRecords[s] = kept ? undoStepRecords[s + steps] : 0;
    }
    if (steps > 0) {
        dropLayerChanges([steps](const VLayerChange &change) { return change.step <= steps; });
        for (VLayerChange &change : layerChanges)
            change.step -= steps;
    }
    undoStep = lower(undoStep);
    redoStep = lower(redoStep);
    nextUndoStep = nextUndoStep > steps ? quint8(nextUndoStep - steps) : 1;
    dropLostElements();
}

void VDrawing::dropLostElements()
{
    // The simulation and a repaint walk the list while they let events through.
    if (isListBusy())
        return;
    std::fill(std::begin(undoStepRecords), std::end(undoStepRecords), 0);
    lostUndoRecords = 0;
    qsizetype kept = 0;
    for (VElement *element : std::as_const(elements)) {
        if (isKept(*this, element)) {
            elements[kept++] = element;
            if (element->hasFlags(VElement::DELETED))
                ++undoStepRecords[holdingStep(*this, element)];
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
