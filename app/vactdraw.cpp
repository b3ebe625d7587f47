/*
 * Gathers the steps every construction command uses, and routes each event of the current document
 * to the command method chosen by its number. A command calls begin, which sets actionStep to 1,
 * picks the draw cursor and shows its hints. It then takes and tracks points through the current
 * snapper, adds each element with drawAdded and startUndoStep, goes back on a right click with
 * stepBack, and leaves through end. Typed values come from the input panel and are checked against
 * ±VMaxCoordinate. The parallel distance and bisector length live in one DrawValues that every
 * document shares.
 */
#include "app/vactdraw.h"

#include "app/vactdrawsupport.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "cam/vinputdialog.h"
#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vpointbehavior.h"
#include "core/vrange.h"
#include "core/vshell.h"
#include "widgets/vinputpanel.h"
#include "widgets/vlineedit.h"
#include "widgets/vstatuspanel.h"

#include <QCursor>

// The steps every construction command shares: begin, marker, taking points, the preview,
// adding elements as one undo step, and the end.

namespace VDrawSteps {

DrawValues &values()
{
    // Created on the first call and kept while the program runs, so a distance typed in one
    // document is the value every other document starts from.
    static DrawValues shared;
    return shared;
}

QString text(int number)
{
    return VIni::instance()->getText(number);
}

void showReason(int number)
{
    // Held: the pointer's coordinates, written on every move, would wipe it at once.
    VShell::instance()->showHint(text(number), ReasonTime);
}

void setHints(int first, int third)
{
    VAction::showHints(first, third);
}

void setFirstHint(int first)
{
    VAction::showHint1(first);
}

void useDrawCursor(VGraphic *graphic)
{
    if (const QCursor *cursor = VAppWin::getAppWin()->drawCursor)
        graphic->setCursor(*cursor);
}

void begin(VGraphic *graphic, bool snapPanel, int first, int third)
{
    if (snapPanel)
        VAppWin::getAppWin()->changeMenu(VAppWin::SnapPanel, false);
    graphic->actionStep = 1;
    useDrawCursor(graphic);
    setHints(first, third);
}

void end(VGraphic *graphic, bool inputPanel)
{
    VAction::endCommand(graphic);
    if (inputPanel) {
        if (VInputPanel *input = VAction::inputPanel()) {
            input->reset();
            input->hide();
        }
    }
}

void showMarker()
{
    if (VSnap *snap = VAction::currentSnap())
        snap->snapPoint(nullptr, nullptr, false);
}

bool takePoint(float *x, float *y)
{
    VSnap *snap = VAction::currentSnap();
    // Without a snapper no point is taken, and the caller leaves its step as it was.
    return snap && snap->snapPoint(x, y, true);
}

bool trackPoint(float *x, float *y)
{
    VSnap *snap = VAction::currentSnap();
    return snap && snap->snapPoint(x, y, false);
}

void showPreview(VGraphic *graphic, bool changed)
{
    if (changed)
        graphic->drawPreviewElement(true, false);
}

void stopSnapper()
{
    if (VSnap *snap = VAction::currentSnap())
        snap->stop();
}

void stepBack(VGraphic *graphic, int step, int hint)
{
    // The snapper stops before the step changes, and then the marker is shown again for the
    // earlier step.
    stopSnapper();
    graphic->actionStep = step;
    showMarker();
    setFirstHint(hint);
}

void drawAdded(VGraphic *graphic, int index)
{
    // A failed addition (out of memory) has no element to draw.
    if (index < 0 || index >= graphic->elements.size())
        return;
    // On a hidden layer the new element is hidden too, as a restored one is.
    VElement *element = graphic->elements.at(index);
    const bool shown = graphic->isLayerVisible(element->layer);
    element->setFlags(VElement::VISIBLE, shown);
    if (shown)
        graphic->drawElementAt(index);
    else
        graphic->graphicHasChanged();
}

void addOne(VGraphic *graphic, const VElement *element)
{
    stopSnapper();
    // drawAdded skips a negative index from addElement, and startUndoStep runs either way.
    drawAdded(graphic, graphic->addElement(element, true));
    graphic->startUndoStep();
}

void armNextElement(VGraphic *graphic, int typeGroup, VElement *exclude)
{
    graphic->setBehavior(VPointBehavior::SnapNextElement);
    // The filter is set only when it narrows something: GROUP_ALL with no element to exclude
    // leaves the current filter as it is.
    if (typeGroup != VElement::GROUP_ALL || exclude)
        graphic->setSnapFilter(typeGroup, exclude);
}

VElement *foundElement(VGraphic *graphic)
{
    VSnap *snap = VAction::currentSnap();
    VElement *element = snap ? snap->foundElement() : nullptr;
    // The snapper's find counts only if shownElement accepts it, so an element of another
    // document, or an invisible one, reads as none.
    return shownElement(graphic, element);
}

VElement *shownElement(VGraphic *graphic, VElement *element)
{
    if (!element || element->graphic != graphic || !element->hasFlags(VElement::VISIBLE))
        return nullptr;
    return element;
}

float mouseX(const VGraphic *graphic)
{
    return float(graphic->screenToRealX(graphic->mouseX));
}

float mouseY(const VGraphic *graphic)
{
    return float(graphic->screenToRealY(graphic->mouseY));
}

void showInput(VGraphic *graphic, int label, float value)
{
    VInputPanel *input = VAction::inputPanel();
    if (!input)
        return;
    input->reset();
    input->setGraphic(graphic);
    input->addLineEdit(text(label), false);
    input->setValue(0, value);
    input->adjustSize();
    input->show();
}

float inputValue(int row, float fallback)
{
    VInputPanel *input = VAction::inputPanel();
    VLineEdit *field = input ? input->lineEdit(row) : nullptr;
    double value = 0.0;
    // refusal returns an empty string when the text is a number within ±VMaxCoordinate, and puts
    // that number in value. No panel, no field or any refused text gives the fallback quietly,
    // with no hint.
    if (!field
        || !VInputDialog::refusal(field->text(), -VMaxCoordinate, VMaxCoordinate, value).isEmpty())
        return fallback;
    return float(value);
}

bool takeInput(int row, float *value)
{
    VInputPanel *input = VAction::inputPanel();
    VLineEdit *field = input ? input->lineEdit(row) : nullptr;
    // No field to read counts as accepted and leaves *value as it was.
    if (!field)
        return true;
    double typed = 0.0;
    const QString reason
        = VInputDialog::refusal(field->text(), -VMaxCoordinate, VMaxCoordinate, typed);
    if (reason.isEmpty()) {
        *value = float(typed);
        return true;
    }
    // On refusal *value keeps its old value, and false tells the caller to stay at its step.
    VShell::instance()->showHint(reason, ReasonTime);
    // Asked again: the refused text is ready to be typed over.
    field->setFocus();
    field->selectAll();
    return false;
}

} // namespace VDrawSteps

VActDraw::VActDraw() = default;

VActDraw::~VActDraw() = default;

void VActDraw::serveEvent(int behavior, int code)
{
    // Without a current document the event is dropped; the command methods use currentGraphic
    // without checking it.
    if (!currentGraphic())
        return;
    // A number with no case here falls to default and does nothing.
    switch (behavior) {
    case 21:
        pointsSingle(code);
        break;
    case 41:
        linesNormal(code);
        break;
    case 42:
        linesRect(code);
        break;
    case 43:
    case 53:
        // A parallel arc is the parallel of an arc.
        linesPara(code);
        break;
    case 44:
        linesBisector(code);
        break;
    case 45:
        linesTan1(code);
        break;
    case 46:
        linesTan2(code);
        break;
    case 51:
        arcsCRAA(code);
        break;
    case 52:
        arcsPPP(code);
        break;
    case 61:
        circlesCR(code);
        break;
    case 71:
        textsNormal(code);
        break;
    default:
        break;
    }
}

// The document tells only its own command objects: the element remembered is its own.
void VActDraw::forgetElement(const VDrawing *, const VElement *element)
{
    // The bisector's first line is the only element pointer kept here between events; once that
    // element is forgotten, the pointer is cleared so it cannot be used.
    if (m_lines.bisectorFirstLine == element)
        m_lines.bisectorFirstLine = nullptr;
}

void VActDraw::forgetDrawing(const VDrawing *)
{
    // Cleared whichever drawing is passed.
    m_lines.bisectorFirstLine = nullptr;
}

float VActDraw::parallelDistance()
{
    // Reads the shared DrawValues, so the result is the same from any document.
    return VDrawSteps::values().parallelDistance;
}

float VActDraw::bisectorLength()
{
    return VDrawSteps::values().bisectorLength;
}
