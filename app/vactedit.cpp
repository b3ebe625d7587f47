/*
 * Routes each event to the edit command whose behaviour number is running, and clears the element
 * pointers remembered by trim and round when the document drops an element or the whole drawing.
 */
#include "app/vactedit.h"

#include "core/vgraphic.h"

VActEdit::VActEdit() = default;

VActEdit::~VActEdit() = default;

void VActEdit::serveEvent(int behavior, int code)
{
    // Without a current graphic the event is ignored.
    if (!currentGraphic())
        return;
    using Handler = void (VActEdit::*)(int);
    // Behaviours 201 to 217 in order.
    static constexpr Handler handlers[] = {
        &VActEdit::editMove,         &VActEdit::editRotate,   &VActEdit::editScale,
        &VActEdit::editMirror,       &VActEdit::editMoveRotate, &VActEdit::editRotateRotate,
        &VActEdit::editTrim,         &VActEdit::editTrim2,    &VActEdit::editCut,
        &VActEdit::editStretch,      &VActEdit::editRound,    &VActEdit::editBevel,
        &VActEdit::editTextElements, &VActEdit::editText,     &VActEdit::editDelete,
        &VActEdit::editLayer,        &VActEdit::editZero,
    };
    constexpr int First = 201;
    // Behaviour 207 gives index 6, which is editTrim. Numbers outside the table's range are
    // ignored.
    const int index = behavior - First;
    if (index >= 0 && index < int(std::size(handlers)))
        (this->*handlers[index])(code);
}

// The document tells only its own command objects: every element remembered is its own.
void VActEdit::forgetElement(const VDrawing *, const VElement *element)
{
    if (m_trim.first == element)
        m_trim.first = nullptr;
    if (m_trim.cut == element)
        m_trim.cut = nullptr;
    // Both round picks are cleared together, so a pair never remains with one element missing.
    if (m_round.first == element || m_round.second == element) {
        m_round.first = nullptr;
        m_round.second = nullptr;
    }
}

void VActEdit::forgetDrawing(const VDrawing *)
{
    // Only element pointers are cleared, while the points stored in m_points and the trim
    // coordinates stay as they were.
    m_trim.first = nullptr;
    m_trim.cut = nullptr;
    m_round.first = nullptr;
    m_round.second = nullptr;
}
